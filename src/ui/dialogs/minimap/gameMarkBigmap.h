#pragma once
// A map mark on the big map: its icon at 16 x 16 pixels at every zoom, with
// the mark's text as tooltip. It looks the mark up in the area's store when
// it first paints, so a mark edited meanwhile shows as it is now.

#include "base/Position.h"

#include <QGraphicsItem>
#include <QPixmap>

class dlg_big_minimap;

class gameMarkBigmap : public QGraphicsItem
{
public:
    gameMarkBigmap(dlg_big_minimap *window, const Position &position);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The next paint looks the mark up again.
    void DropCachedIcon();
    bool HasCachedIcon() const { return !m_icon.isNull(); }

    const Position position;

private:
    dlg_big_minimap *m_window;
    QPixmap m_icon;
};
