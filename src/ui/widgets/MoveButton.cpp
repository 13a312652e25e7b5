#include "ui/widgets/MoveButton.h"

#include "ui/main/MainWindow.h"

#include <QMouseEvent>

MoveButton::MoveButton(QWidget *parent) : QPushButton(parent), target(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

MoveButton::~MoveButton() = default;

QPoint MoveButton::KeepInside(QPoint pos, const QSize &size, const QRect &area)
{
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
        if (const MainWindow *main = MainWindow::Instance()) {
            const QRect area(main->mapToGlobal(QPoint(0, 0)), main->size());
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
