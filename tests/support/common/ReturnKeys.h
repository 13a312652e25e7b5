#pragma once
// Return and keypad Enter as a player presses them in a window: each to the
// widget holding the window's focus, then to the window itself, where a
// dialog's default button would take it. Nothing more once the window is gone.

#include <QPointer>
#include <QWidget>
#include <QtTest>

inline void PressReturnAndEnter(QWidget *window)
{
    const QPointer<QWidget> w(window);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        if (QWidget *focus = w ? w->focusWidget() : nullptr)
            QTest::keyClick(focus, key);
        if (w)
            QTest::keyClick(w, key);
    }
}
