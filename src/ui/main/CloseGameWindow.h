#pragma once
// How a game window with a window id closes itself: through its show
// function on the main window's window manager, which hides, unregisters
// and deletes it.

class QWidget;
class WindowManager;

// Calls show(false, true) on the main window's window manager; without a
// main window (a window made on its own, as in tests) only hides window.
void CloseGameWindow(QWidget *window, void (WindowManager::*show)(bool show, bool activate));
