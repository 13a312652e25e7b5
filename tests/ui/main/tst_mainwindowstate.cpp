// The main window holds the game state: the options are written only from
// the state it holds, and closing the window saves them. How the options
// file reads and writes is tested in tests/core (tst_optionsfile).
#include "core/GameState.h"
#include "core/OptionsFile.h"
#include "ui/main/MainWindow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty array as an empty file, so a check for
    // contained text fails in both cases.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstMainWindowState : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void writesOnlyThroughMainWindowState();
    void closingMainWindowSavesOptions();

private:
    // Created in init() and deleted in cleanup(), which Qt Test runs around each test function, so
    // no options file carries over between tests.
    QTemporaryDir *m_dir = nullptr;
    QString m_oldCwd;
};

void TstMainWindowState::init()
{
    m_dir = new QTemporaryDir();
    m_oldCwd = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
}

void TstMainWindowState::cleanup()
{
    // Leave the directory before deleting it: some platforms refuse to remove a process's current
    // directory.
    QDir::setCurrent(m_oldCwd);
    delete m_dir;
    m_dir = nullptr;
}

void TstMainWindowState::writesOnlyThroughMainWindowState()
{
    GameState *state = new GameState();
    state->options.Read(*state);
    state->options.Write();
    QVERIFY(!QFile::exists(OptionsFile::OptionsPath()));
    {
        MainWindow window(nullptr, state);
        // Set explicitly so that the text expected below, Checked="0", does not depend on the
        // default.
        state->settings.showFps = false;
        state->options.Write();
        QVERIFY(QFile::exists(OptionsFile::OptionsPath()));
        QVERIFY(ReadFile(OptionsFile::OptionsPath()).contains("<ShowFPS Checked=\"0\"/>"));
    }
    // The inner scope has destroyed the window by now, and the instance pointer must be cleared
    // with it.
    QVERIFY(!MainWindow::Instance());
}

void TstMainWindowState::closingMainWindowSavesOptions()
{
    GameState *state = new GameState();
    state->options.Read(*state);
    // Changed in memory only. No Write() follows here, so the 33 read back by the second state
    // must come from the save on closing.
    state->settings.statusDistance = 33;
    MainWindow window(nullptr, state);
    window.show();
    QVERIFY(window.close());
    QVERIFY(!window.GetGameState());
    QVERIFY(!window.IsRunning());
    GameState b;
    b.options.Read(b);
    QCOMPARE(b.settings.statusDistance, 33);
}

QTEST_MAIN(TstMainWindowState)
#include "tst_mainwindowstate.moc"
