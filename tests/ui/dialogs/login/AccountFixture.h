#pragma once
// The account windows as the player meets them in the game: the sample data
// set's texts (in English), images, item types and sprites, a main window
// around a fresh game state, the shared message box, a local player, a
// manual clock, and every request the client sends recorded by a loopback
// server. One per test (the data set is written once per test program);
// grabs the tests keep go beside the test program.

#include "RequestRecorder.h"
#include "SampleStores.h"
#include "WorldWire.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "core/OptionsFile.h"
#include "core/PlayerSession.h"
#include "net/GameConnection.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/dlg_messagebox.h"
#include "world/Creature.h"

#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

struct AccountFixture
{
    AccountFixture()
    {
        m_old = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
        QDir().mkpath(QStringLiteral("data"));
        const QString gamedata = Gamedata();
        state = new GameState();
        opened = !gamedata.isEmpty() && SampleStores::LoadTexts(*state, gamedata);
        OptionsFile::BuildDefaultWindows(state->settings, QSize(1920, 1080));
        window = std::make_unique<MainWindow>(nullptr, state);
        window->resize(1280, 800);
        windows = &window->Windows();
        g_messageBox = new dlg_messagebox();
        player = Creature::Create(0x10000001);
        player->SetName(QStringLiteral("Alba"));
        PlayerSession::Instance().localPlayer = player;
        requests = std::make_unique<RequestRecorder>(GameConnection::Instance());
    }
    ~AccountFixture()
    {
        requests.reset();
        PlayerSession::Instance().localPlayer.reset();
        delete g_messageBox;
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDir::setCurrent(m_old);
    }

    QString Text(quint32 id) const { return state->GetText(id); }

    // The sample data set's folder, written and opened in the stores on
    // first use; empty when that failed.
    static QString Gamedata()
    {
        static QTemporaryDir dir;
        static const bool written = SampleStores::WriteAndOpen(dir.filePath(QStringLiteral("gamedata")));
        return written ? dir.filePath(QStringLiteral("gamedata")) : QString();
    }

    // A request as the recorder lists it.
    static QString Request(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex()); }

    // Answers the shared message box as a click on that button would.
    static void Answer(const char *button)
    {
        QPushButton *b = g_messageBox->findChild<QPushButton *>(QLatin1String(button));
        if (b)
            b->click();
    }

    // Saves a grab of the window beside the test program.
    static void Keep(QWidget *w, const QString &name)
    {
        w->grab().save(QStringLiteral(KV_TEST_OUTPUT_DIR "/%1.png").arg(name));
    }

    ScopedManualClock clock;
    QTemporaryDir m_dir;
    QString m_old;
    bool opened = false;
    GameState *state = nullptr;  // owned by the window
    std::unique_ptr<MainWindow> window;
    WindowManager *windows = nullptr;  // the window's
    std::shared_ptr<Creature> player;
    std::unique_ptr<RequestRecorder> requests;
};
