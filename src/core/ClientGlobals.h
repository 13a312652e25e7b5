#pragma once
// The process-wide state start-up owns: whether a character is in the
// world, and the one login window and application style. Main thread only.

class CustomStyle;
class dlg_login;

// True while a character is in the world: set when the world is entered,
// cleared by MainWindow::GoOffline.
extern bool g_inGame;
// The login window, made by start-up after the shared message box.
extern dlg_login *g_loginWindow;
// The application style, made by start-up; lives until exit.
extern CustomStyle *g_customStyle;
