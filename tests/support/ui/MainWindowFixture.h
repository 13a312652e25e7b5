#pragma once
// A main window around a fresh game state with the default window records,
// in a temporary working folder (closing the window saves the options).

#include "CurrentTemporaryDir.h"

#include "core/ClientGlobals.h"
#include "core/GameState.h"
#include "core/OptionsFile.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <memory>

struct MainWindowFixture
{
    MainWindowFixture()
    {
        QDir().mkpath(QStringLiteral("data"));
        state = new GameState();
        OptionsFile::BuildDefaultWindows(state->settings, QSize(1920, 1080));
        window = std::make_unique<MainWindow>(nullptr, state);
        windows = &window->Windows();
        windows->CreateGameWindows();
    }
    ~MainWindowFixture()
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The window as the play step leaves it in the game: its game widget
    // made, input taken, shown, and its filter seeing every event; false
    // when it was not exposed.
    bool ShowInGame()
    {
        g_inGame = true;
        window->CreateGameWidget();
        window->EnableGameInput();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        qApp->installEventFilter(window.get());
        return true;
    }
    std::shared_ptr<GameWindowOption> Record(uint8_t id) const { return state->GetWindowOption(id); }
    QString Path(const QString &name) const { return m_dir.filePath(name); }

    CurrentTemporaryDir m_dir;  // current while the fixture lives
    GameState *state = nullptr;  // owned by the window
    std::unique_ptr<MainWindow> window;
    WindowManager *windows = nullptr;  // the window's
};
