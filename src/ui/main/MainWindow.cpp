#include "ui/main/MainWindow.h"

#include "core/GameState.h"

#include <QCloseEvent>

namespace {
MainWindow *g_mainWindow = nullptr;
}

MainWindow::MainWindow(QWidget *parent, GameState *state) : QMainWindow(parent), m_state(state)
{
    g_mainWindow = this;
}

MainWindow::~MainWindow()
{
    DestroyGameState();
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
}

MainWindow *MainWindow::Instance() { return g_mainWindow; }

// The floating windows are made by the window manager of the full main
// window; until then there is nothing to show.
void MainWindow::ShowChat(bool) {}
void MainWindow::ShowMinimap(bool) {}
void MainWindow::ShowBattle(bool) {}
void MainWindow::ShowParty(bool) {}
void MainWindow::ShowInventory(bool) {}
void MainWindow::ShowVip(bool, bool) {}
void MainWindow::ShowTracker(bool, bool) {}
void MainWindow::ShowTrackerDrop(bool, bool) {}

void MainWindow::UpdateHotkeyButton(uint8_t)
{
    // The hotkey bar is laid out with the rest of the main window.
}

void MainWindow::DestroyGameState()
{
    // The game state saves the options while this window still points to it.
    GameState *state = m_state;
    if (!state)
        return;
    delete state;
    m_state = nullptr;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    DestroyGameState();
    SetRunning(false);
    event->accept();
}
