#pragma once
// One 16 x 16-cell block of the big map's scene: the picture the render
// thread made for it (none until then) and the block revision it shows.

#include <QGraphicsItem>
#include <QPixmap>
#include <cstdint>

class gameItemBigmap : public QGraphicsItem
{
public:
    gameItemBigmap(int gridIndex, uint16_t blockX, uint16_t blockY, uint8_t floor, int ppt);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // A null picture with revision 0 means none.
    void SetPicture(const QPixmap &picture, uint64_t revision);
    bool HasPicture() const { return !picture.isNull(); }

    int gridIndex;
    uint16_t blockX;
    uint16_t blockY;
    uint8_t floor;
    int ppt;
    QPixmap picture;
    uint64_t revision = 0;
};
