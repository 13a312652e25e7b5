/*
 * Drags a window by the cursor's whole travel since the press. The press stores the cursor and the
 * target's position, each move starts again from those two, and the release ends the drag;
 * clamping therefore never adds up to a lasting offset between cursor and window.
 */
#include "ui/widgets/MoveButton.h"

#include <QMouseEvent>
#include <QPointer>

namespace {
// Turns null by itself when the window is destroyed; drags are then unbounded.
QPointer<QWidget> g_boundingWindow;
}

MoveButton::MoveButton(QWidget *parent) : QPushButton(parent), target(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

MoveButton::~MoveButton() = default;

void MoveButton::SetBoundingWindow(QWidget *window) { g_boundingWindow = window; }

QWidget *MoveButton::BoundingWindow() { return g_boundingWindow.data(); }

QPoint MoveButton::KeepInside(QPoint pos, const QSize &size, const QRect &area)
{
    // In an area from 0 to 800, a 300-wide window asked to go to 600 stops at 500; a 1000-wide one
    // ends at -200, its right edge on the area's.
    int x = qMax(pos.x(), area.x());
    if (x > area.x() + area.width() - size.width())
        x = area.x() + area.width() - size.width();
    int y = qMax(pos.y(), area.y());
    if (y > area.y() + area.height() - size.height())
        y = area.y() + area.height() - size.height();
    return QPoint(x, y);
}

void MoveButton::mousePressEvent(QMouseEvent *e)
{
    pressCursor = e->globalPos();
    targetAtPress = target ? target->pos() : QPoint();
    dragging = true;
    QPushButton::mousePressEvent(e);
}

void MoveButton::mouseMoveEvent(QMouseEvent *e)
{
    if (dragging && target) {
        QPoint pos = targetAtPress + (e->globalPos() - pressCursor);
        if (const QWidget *bounds = BoundingWindow()) {
            const QRect area(bounds->mapToGlobal(QPoint(0, 0)), bounds->size());
            pos = KeepInside(pos, target->size(), area);
        }
        target->move(pos);
    }
    QPushButton::mouseMoveEvent(e);
}

void MoveButton::mouseReleaseEvent(QMouseEvent *e)
{
    dragging = false;
    QPushButton::mouseReleaseEvent(e);
}
