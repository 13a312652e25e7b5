#pragma once
// A drag as the system reports it: a press and one move inside the widget
// the drag starts from (the drag starts), and the release to that widget at
// the place of the drop.

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QTest>
#include <QWidget>

namespace SystemDrag {

// Started at a point of the widget.
inline void Drag(QWidget *from, const QPoint &start, const QPoint &toGlobal,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPoint moved = start + QPoint(3, 3);
    QTest::mousePress(from, Qt::LeftButton, modifiers, start);
    QMouseEvent move(QEvent::MouseMove, moved, from->mapToGlobal(moved), Qt::NoButton, Qt::LeftButton, modifiers);
    QCoreApplication::sendEvent(from, &move);
    QTest::mouseRelease(from, Qt::LeftButton, modifiers, from->mapFromGlobal(toGlobal));
}

// Started at the centre of the widget.
inline void Drag(QWidget *from, const QPoint &toGlobal, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    Drag(from, from->rect().center(), toGlobal, modifiers);
}

// Dropped on the centre of a widget, with the modifier keys held.
inline void Drag(QWidget *from, QWidget *onto, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    Drag(from, onto->mapToGlobal(onto->rect().center()), modifiers);
}

} // namespace SystemDrag
