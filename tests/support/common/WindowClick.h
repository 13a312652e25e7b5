#pragma once
// A left click on the middle of a widget as the system gives it: to the
// widget's window, which finds the widget under the point itself, so that a
// sibling lying over it takes the click instead.

#include <QWidget>
#include <QtTest>

inline bool ClickThroughWindow(QWidget *target)
{
    QWidget *window = target->window();
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return false;
    const QPoint at = target->mapTo(window, target->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    return true;
}
