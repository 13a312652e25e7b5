/*
 * Resizes a target by the cursor's travel and swaps the application's override cursor while the
 * mouse is over the button. A drag measures from the size and cursor stored at the press, so the
 * steps do not accumulate. Enter and leave work as a pair through ownCursor, which tells whether
 * enter pushed a cursor.
 */
#include "ui/widgets/ResizeButton.h"

#include "core/GameState.h"
#include "ui/widgets/Skin.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>

namespace {
constexpr int VerticalCursorImage = 1378;
constexpr int DiagonalCursorImage = 1374;
} // namespace

ResizeButton::ResizeButton(QWidget *parent) : QPushButton(parent) {}

ResizeButton::~ResizeButton() = default;

void ResizeButton::mousePressEvent(QMouseEvent *e)
{
    dragging = true;
    pressCursor = e->globalPos();
    targetAtPress = target ? target->size() : QSize();
    QPushButton::mousePressEvent(e);
}

void ResizeButton::mouseMoveEvent(QMouseEvent *e)
{
    if (dragging && target) {
        const QPoint travel = e->globalPos() - pressCursor;
        target->resize(targetAtPress.width() + travel.x(), targetAtPress.height() + travel.y());
    }
    QPushButton::mouseMoveEvent(e);
}

void ResizeButton::mouseReleaseEvent(QMouseEvent *e)
{
    dragging = false;
    QPushButton::mouseReleaseEvent(e);
}

void ResizeButton::enterEvent(QEvent *e)
{
    // Override cursors form a stack; taking the top one off first keeps it from growing with each
    // visit.
    QApplication::restoreOverrideCursor();
    const QImage *img = nullptr;
    QPoint hotSpot;
    if (cursorShape == Qt::SizeVerCursor) {
        img = Skin::Image(VerticalCursorImage);
        // The hot spot is the image's left edge at half height: (0, 10) for a 20-pixel-high image.
        if (img)
            hotSpot = QPoint(0, img->height() / 2);
    } else if (cursorShape == Qt::SizeFDiagCursor) {
        img = Skin::Image(DiagonalCursorImage);
        if (img)
            hotSpot = QPoint(img->width() / 2, img->height() / 2);
    }
    ownCursor = img != nullptr;
    if (img)
        QApplication::setOverrideCursor(QCursor(QPixmap::fromImage(*img), hotSpot.x(), hotSpot.y()));
    QPushButton::enterEvent(e);
}

void ResizeButton::leaveEvent(QEvent *e)
{
    GameState *state = GameState::Current();
    // With a game state, setting its current mode again is what brings the game's cursor back; the
    // plain restore serves only when there is none.
    if (state)
        state->SetCursorMode(state->GetCursorMode());
    else if (ownCursor)
        QApplication::restoreOverrideCursor();  // never leave the resize cursor behind
    ownCursor = false;
    QPushButton::leaveEvent(e);
}
