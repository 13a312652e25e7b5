/*
 * Turns mouse input on the big map into calls on its window, and leaves hand-drag scrolling to
 * QGraphicsView. A left press records its point, and the release compares against it to tell a
 * click from a drag.
 */
#include "ui/dialogs/minimap/gameViewBigmap.h"

#include "ui/dialogs/minimap/dlg_big_minimap.h"

#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLWidget>

gameViewBigmap::gameViewBigmap(dlg_big_minimap *window, QWidget *parent) : QGraphicsView(parent), m_window(window)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setInteractive(true);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setFrameShape(QFrame::NoFrame);
}

void gameViewBigmap::UseOpenGLViewport()
{
    // A trial context shows whether OpenGL works before the plain viewport is replaced, since
    // setViewport deletes the old one.
    QOpenGLContext probe;
    QOffscreenSurface surface;
    surface.create();
    if (!probe.create() || !probe.makeCurrent(&surface))
        return;
    probe.doneCurrent();
    setViewport(new QOpenGLWidget());
    m_openGL = true;
}

// Accepting the key keeps it from scrolling the view or passing on to the parent widget.
void gameViewBigmap::keyPressEvent(QKeyEvent *event) { event->accept(); }

void gameViewBigmap::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        m_window->ShowContextMenu(mapToScene(event->pos()));
        return;
    }
    if (event->button() == Qt::LeftButton)
        m_pressPoint = event->pos();
    QGraphicsView::mousePressEvent(event);
}

void gameViewBigmap::mouseReleaseEvent(QMouseEvent *event)
{
    // A shift of (1, 0) still counts as a click, while (1, 1) has length 2 and is a drag.
    if (event->button() == Qt::LeftButton && (event->pos() - m_pressPoint).manhattanLength() < 2)
        m_window->WalkToScenePoint(mapToScene(event->pos()));
    // The base class needs the release after a click too, to end the hand drag begun by the press.
    QGraphicsView::mouseReleaseEvent(event);
}

void gameViewBigmap::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    m_window->ScheduleRefresh(false);
}
