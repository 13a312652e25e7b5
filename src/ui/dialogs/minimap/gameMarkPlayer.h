#pragma once
// The local player's marker on the big map, blinking between two pictures.

#include <QGraphicsItem>

class gameMarkPlayer : public QGraphicsItem
{
public:
    gameMarkPlayer();

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // 0, 1, 0, ...: the next picture.
    void Blink();

    int blinkFrame = 0;
};
