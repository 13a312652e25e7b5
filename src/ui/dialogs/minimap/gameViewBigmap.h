#pragma once
// The big map's view: dragging scrolls, a short left click walks to the
// cell, a right press opens the mark menu, keys are swallowed, and every
// scroll asks the window for a block refresh.

#include <QGraphicsView>
#include <QPoint>

class dlg_big_minimap;

class gameViewBigmap : public QGraphicsView
{
    Q_OBJECT

public:
    explicit gameViewBigmap(dlg_big_minimap *window, QWidget *parent = nullptr);

    // A plain viewport stays when no OpenGL context can be made.
    void UseOpenGLViewport();
    bool HasOpenGLViewport() const { return m_openGL; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    dlg_big_minimap *m_window;
    QPoint m_pressPoint;
    bool m_openGL = false;
};
