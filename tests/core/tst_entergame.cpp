#include "core/GameState.h"
#include "settings/OptionsFile.h"
#include "ui/main/MainWindow.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Remembers which windows it was asked to show; a window shown without
// activation stays hidden, as the real one does.
class RecordingWindow : public MainWindow
{
public:
    using MainWindow::MainWindow;
    void ShowChat(bool show) override { Note("Chat", show); }
    void ShowMinimap(bool show) override { Note("Minimap", show); }
    void ShowBattle(bool show) override { Note("Battle", show); }
    void ShowParty(bool show) override { Note("Party", show); }
    void ShowInventory(bool show) override { Note("Inventory", show); }
    void ShowVip(bool show, bool activate) override { Note("Vip", show && activate); }
    void ShowTracker(bool show, bool activate) override { Note("Tracker", show && activate); }
    void ShowTrackerDrop(bool show, bool activate) override { Note("TrackerDrop", show && activate); }
    QStringList shown;

private:
    void Note(const char *name, bool show)
    {
        if (show)
            shown << QString::fromLatin1(name);
    }
};

} // namespace

class TstEnterGame : public QObject
{
    Q_OBJECT

private slots:
    void reopensWindowsSavedOpen_data();
    void reopensWindowsSavedOpen();
};

void TstEnterGame::reopensWindowsSavedOpen_data()
{
    QTest::addColumn<QStringList>("open");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("defaults") << QStringList() << QStringList{"Chat", "Minimap", "Battle", "Inventory"};
    QTest::newRow("all that reopen") << QStringList{"Party", "Vip", "Tracker", "TrackerDrop"}
                                     << QStringList{"Chat",  "Minimap", "Battle",  "Party",
                                                    "Inventory", "Vip", "Tracker", "TrackerDrop"};
    QTest::newRow("others stay closed") << QStringList{"Bigmap", "Loot", "Info", "Bag1"}
                                        << QStringList{"Chat", "Minimap", "Battle", "Inventory"};
}

void TstEnterGame::reopensWindowsSavedOpen()
{
    QFETCH(QStringList, open);
    QFETCH(QStringList, shown);
    // Closing the window saves the options into the working folder.
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    GameState *state = new GameState();
    OptionsFile::BuildDefaultWindows(state->settings, QSize(1024, 768));
    for (const QString &name : open)
        state->FindWindowOption(name)->open = true;
    RecordingWindow window(nullptr, state);
    state->OnEnterGame();
    QCOMPARE(window.shown, shown);
    window.close();
    QDir::setCurrent(old);
}

QTEST_MAIN(TstEnterGame)
#include "tst_entergame.moc"
