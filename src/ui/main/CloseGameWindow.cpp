/*
 * The show function alone decides which window closes; the widget pointer is used only when there
 * is no main window.
 */
#include "ui/main/CloseGameWindow.h"

#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

#include <QWidget>

void CloseGameWindow(QWidget *window, void (WindowManager::*show)(bool show, bool activate))
{
    if (MainWindow *main = MainWindow::Instance())
        (main->Windows().*show)(false, true);
    else
        window->hide();
}
