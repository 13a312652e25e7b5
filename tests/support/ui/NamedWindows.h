#pragma once
// The window manager's windows by a short name ("inventory", "battle",
// "question" for the shared message box…), for tables of cases that open
// and close them; null for a window not made (or an unknown name).

class QString;
class QWidget;
class WindowManager;

QWidget *NamedWindow(const WindowManager &windows, const QString &name);
