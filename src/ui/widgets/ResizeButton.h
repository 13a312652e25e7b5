#pragma once
// The invisible button along a frameless window's edge or corner: dragging it
// resizes the target by the cursor's travel (the target's own minimum and
// maximum sizes are the only limits). While the mouse is over it the game's
// cursor gives way to a resize cursor from the image archive (1378 for the
// vertical shape, 1374 for the diagonal one); leaving puts the game's cursor
// back.

#include <QPoint>
#include <QPushButton>
#include <QSize>

class ResizeButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ResizeButton(QWidget *parent = nullptr);
    ~ResizeButton() override;

    bool IsDragging() const { return dragging; }

    // Written by the owning window after building its form; not owned.
    QWidget *target = nullptr;
    int cursorShape = Qt::SizeVerCursor;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void enterEvent(QEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    QPoint pressCursor{-1, -1};
    QSize targetAtPress;
    bool dragging = false;
    bool ownCursor = false;
};
