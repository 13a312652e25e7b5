#pragma once
// A party member on the big map: a dot in the party colour, its name as
// tooltip.

#include <QGraphicsItem>
#include <memory>

class PartyMember;
class dlg_big_minimap;

class GameMarkPartyMamber : public QGraphicsItem
{
public:
    GameMarkPartyMamber(dlg_big_minimap *window, const std::shared_ptr<PartyMember> &member);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    const std::shared_ptr<PartyMember> member;

private:
    dlg_big_minimap *m_window;
};
