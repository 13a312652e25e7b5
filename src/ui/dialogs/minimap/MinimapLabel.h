#pragma once
// The drawing surface of the minimap window, 212 x 207: the explored map of
// the current area on a disc around the view position (MinimapComposer,
// recomposed only when something on it changed), the marks, the party
// members on the viewed floor, the player's marker and the round border.
// In the see-through style the map is drawn at 0.65 opacity (twice: the
// frame and the surface) and the main window's input filter hands the mouse
// to the game view. Otherwise a click walks to the cell clicked, a drag
// moves the view, and a release answers the chat's pick of a map cell for
// the goto command. User-interface thread only.

#include "base/Position.h"
#include "minimap/MinimapComposer.h"

#include <QImage>
#include <QOpenGLWidget>
#include <QPoint>
#include <QRect>
#include <QString>
#include <vector>

class QMouseEvent;
class QPainter;

struct MinimapMarkHit
{
    QRect rect;
    QString description;
};

class MinimapLabel : public QOpenGLWidget
{
    Q_OBJECT

public:
    explicit MinimapLabel(QWidget *parent = nullptr);
    ~MinimapLabel() override;

    // Draws the whole surface into painter: what each paint shows. Nothing
    // is drawn without a local player, a main window and its game state.
    void RenderSurface(QPainter &painter);
    // The marks with a text drawn by the last paint.
    const std::vector<MinimapMarkHit> &GetMarkHits() const { return m_hits; }
    const MinimapComposer &GetComposer() const { return m_composer; }

protected:
    void paintGL() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void DrawMarks(QPainter &frame, const Position &view, float zoom);
    void DrawParty(QPainter &frame, const Position &view, float zoom);
    void DrawPlayer(QPainter &frame, const Position &player, const Position &view, float zoom);
    // Whether an icon at (x, y) stays on the disc: inside the map's bounds
    // and the disc under the four points given.
    bool FitsOnDisc(int x, int y, const QPoint (&corners)[4]) const;

    enum DragState { Idle = 0, Pressed = 1, Dragging = 2 };
    int m_dragState = Idle;
    QPoint m_pressPoint;  // global
    Position m_pressView;
    MinimapComposer m_composer;
    QImage m_marker;
    QImage m_frame;
    std::vector<MinimapMarkHit> m_hits;
};
