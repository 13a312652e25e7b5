// Drawing helpers of the game view that carry their own layout.
#include "render/GLGameWidget.h"

#include "render/GameViewHost.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

// Value 0 to 100 opens the ring from 225 degrees back to 135, a quarter on the left side filling
// from the bottom; 50 starts at 180. A negative value gives an empty path. The radius comes from
// the width of rect alone.
QPainterPath GLGameWidget::ArcPath(const QRectF &rect, float value, int width)
{
    QPainterPath path;
    const double a1 = 225.0 - double(value) * 0.9;
    if (a1 > 225.0)
        return path;
    const QPointF c = rect.center();
    const double r = rect.width() * 0.5;
    const double toRad = M_PI / 180.0;
    bool first = true;
    for (double a = a1; a <= 225.0; a += 1.0) {
        const QPointF p(c.x() + std::cos(a * toRad) * r, c.y() - std::sin(a * toRad) * r);
        if (first)
            path.moveTo(p);
        else
            path.lineTo(p);
        first = false;
    }
    const double inner = r - width;
    // The inner edge runs back the other way, so closing the path joins the ends without crossing
    // the ring.
    for (double a = 225.0; a >= a1; a -= 1.0)
        path.lineTo(c.x() + std::cos(a * toRad) * inner, c.y() - std::sin(a * toRad) * inner);
    path.closeSubpath();
    return path;
}

// Leaves its pen, brush and antialiasing set on the painter.
void GLGameWidget::DrawArc(QPainter &painter, const QRectF &rect, float value, const QColor &colour,
                           int width, uint8_t outlined)
{
    const QPainterPath path = ArcPath(rect, value, width);
    if (path.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(QBrush(colour, Qt::SolidPattern));
    if (outlined == 1)
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    else
        painter.setPen(Qt::NoPen);
    painter.drawPath(path);
}

// k scales the offset from o and f the image's size. With a view the image goes through Blit and
// may be batched; without one the painter draws it directly.
void GLGameWidget::DrawImageAt(QPainter &painter, const QRectF &o, double k, const QImage *image,
                               double ax, double ay, double f, GLGameWidget *view)
{
    if (!image || image->isNull())
        return;
    const QRectF target(o.left() + ax * k, o.top() + ay * k, image->width() * f, image->height() * f);
    if (view)
        view->Blit(painter, target, *image, QRectF(image->rect()));
    else
        painter.drawImage(target, *image);
}

// Takes 2 pixels off each side for the border: a frame 104 wide at 50 percent gives 50. Below 5
// there is no inside to fill.
int GLGameWidget::BarFillWidth(int frameWidth, int percent)
{
    const int v = percent <= 0 ? 0 : qMin(percent, 100);
    if (frameWidth < 5)
        return 0;
    return (frameWidth - 4) * v / 100;
}

// The fill goes first and the frame over it, 2 units further left and up, so the border surrounds
// the fill.
void GLGameWidget::DrawBar(QPainter &painter, const QRectF &o, double k, const QImage *frame,
                           double ax, double ay, int percent, const QColor &colour, int fillHeight,
                           GLGameWidget *view)
{
    const int fill = BarFillWidth(frame ? frame->width() : 0, percent);
    if (fill > 0) {
        const QRectF bar(o.left() + (ax + 22) * k, o.top() + (ay + 2) * k, fill * k, fillHeight * k);
        if (view)
            view->Fill(painter, bar, colour);
        else
            painter.fillRect(bar, colour);
    }
    DrawImageAt(painter, o, k, frame, ax + 20, ay, k, view);
}

// Gives 0 to 62, or -1 for "draw nothing"; 3000 of 6000 ms gives 31.
int GLGameWidget::TimerBarProgress(int64_t elapsedMs, int64_t durationMs)
{
    if (durationMs <= 0 || elapsedMs > durationMs)
        return -1;
    return int(qMax<int64_t>(0, elapsedMs) * 62 / durationMs);
}

void GLGameWidget::DrawTimerBar(QPainter &painter, float scale, int progress)
{
    if (progress < 0)
        return;
    // Only the position follows the scale; the bar's size is fixed.
    const int x = int(scale * 640), y = int(scale * 448);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter.drawRect(x - 1, y, 64, 6);
    static const QColor rows[4] = {QColor(172, 172, 172), QColor(206, 206, 206), QColor(132, 132, 132),
                                   QColor(132, 132, 132)};
    for (int k = 1; k <= 4; ++k) {
        // Width 0 is Qt's cosmetic pen, one pixel under any transform.
        painter.setPen(QPen(rows[k - 1], 0, Qt::SolidLine));
        painter.drawLine(x + 1, y + k, x + 1 + progress, y + k);
    }
}

// Smallest size holding both: 100x50 with a 40x40 image at (80, 5) gives 120x50.
QSize GLGameWidget::GrowPanelSize(QSize size, const QSize &image, int ax, int ay)
{
    if (image.isEmpty())
        return size;
    return QSize(qMax(size.width(), ax + image.width()), qMax(size.height(), ay + image.height()));
}

void GLGameWidget::DrawCursorMark(QPainter &painter)
{
    const int r = m_host ? m_host->GetCursorMarkRadius() : 0;
    if (r <= 20)
        return;
    // The rings are painted directly, so batched quads must come first to stay beneath them.
    FlushBatch(painter);
    const QPointF c = mapFromGlobal(QCursor::pos());
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawEllipse(c, r, r);
    painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawEllipse(c, r - 5, r - 5);
}
