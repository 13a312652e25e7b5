#pragma once
// The invisible button over a frameless window's title strip: dragging it
// moves the target window, kept inside the area of the bounding window the
// main window registers (a window larger than that sits against its right or
// bottom edge); without one it moves freely.

#include <QPoint>
#include <QPushButton>

class MoveButton : public QPushButton
{
    Q_OBJECT

public:
    explicit MoveButton(QWidget *parent = nullptr);
    ~MoveButton() override;

    // Where a drag may put a window of that size: pos clamped into area,
    // the far edges applied last.
    static QPoint KeepInside(QPoint pos, const QSize &size, const QRect &area);
    // The window every drag keeps its target inside; null for none.
    static void SetBoundingWindow(QWidget *window);
    static QWidget *BoundingWindow();

    bool IsDragging() const { return dragging; }

    // The widget that is moved; not owned. The owning window points it at
    // itself once its form is built.
    QWidget *target = nullptr;

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    bool dragging = false;
    QPoint pressCursor;
    QPoint targetAtPress;
};
