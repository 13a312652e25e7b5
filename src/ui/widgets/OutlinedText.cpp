/*
 * Draws the text five times: four black copies, each shifted one pixel, then the coloured one on
 * top.
 */
#include "ui/widgets/OutlinedText.h"

#include "ui/widgets/Skin.h"

#include <QPainter>

void DrawOutlinedText(QPainter &painter, const QRect &rect, int flags, int pointSize, const QColor &colour,
                      const QString &text)
{
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(Skin::AppFont(75, pointSize));
    painter.setPen(QPen(Qt::black, 1));
    for (const QPoint &shift : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
        painter.drawText(rect.translated(shift), flags, text);
    // The painter keeps this pen and the font afterwards; callers set their own again.
    painter.setPen(QPen(colour, 1));
    painter.drawText(rect, flags, text);
}
