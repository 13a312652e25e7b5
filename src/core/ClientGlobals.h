#pragma once
// The process-wide state start-up owns: whether a character is in the
// world, whether the crash filter still saves the settings, and the one
// login window and application style. Main thread only (the crash filter
// may read g_saveOnCrash from the thread that crashed).

class CustomStyle;
class dlg_login;

// True while a character is in the world: set when the world is entered,
// cleared by MainWindow::GoOffline.
extern bool g_inGame;
// Cleared at shutdown so that a late crash saves nothing twice.
extern bool g_saveOnCrash;
// The login window, made by start-up after the shared message box.
extern dlg_login *g_loginWindow;
// The application style, made by start-up; lives until exit.
extern CustomStyle *g_customStyle;
