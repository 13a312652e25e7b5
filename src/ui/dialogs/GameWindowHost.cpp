/*
 * Keeps one host pointer for the whole program, without owning it, and closes windows through that
 * host or, lacking one, directly.
 */
#include "ui/dialogs/GameWindowHost.h"

#include <QWidget>

namespace {

GameWindowHost *g_host = nullptr;

} // namespace

GameWindowHost *GameWindowHost::Current() { return g_host; }

void GameWindowHost::SetCurrent(GameWindowHost *host) { g_host = host; }

void CloseGameWindow(QWidget *window, WindowId windowId)
{
    if (GameWindowHost *host = GameWindowHost::Current())
        host->ShowWindow(windowId, false, true);
    else
        window->hide();
}
