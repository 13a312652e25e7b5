#pragma once
// The invisible button over a frameless window's title strip: dragging it
// moves the target window, kept inside the main window's area (a window
// larger than the main window sits against its right or bottom edge).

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
