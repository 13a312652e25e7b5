#include "ui/dialogs/minimap/GameMarkPartyMamber.h"

#include "core/GameState.h"
#include "ui/dialogs/minimap/dlg_big_minimap.h"
#include "ui/widgets/PlainText.h"
#include "world/PartyMember.h"

#include <QPainter>

GameMarkPartyMamber::GameMarkPartyMamber(dlg_big_minimap *window, const std::shared_ptr<PartyMember> &member)
    : member(member), m_window(window)
{
    setFlag(ItemIgnoresTransformations);
}

// The dot (radius 5 around (3, 3)) with its outline: all it paints, so a
// moved marker leaves nothing behind.
QRectF GameMarkPartyMamber::boundingRect() const { return QRectF(-2.5, -2.5, 11, 11); }

void GameMarkPartyMamber::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    GameState *state = GameState::Current();
    if (!state || !m_window->IsShowPartyMembers()) {
        // A hidden marker tells no name; shown again, it tells it anew.
        if (!toolTip().isEmpty())
            setToolTip(QString());
        return;
    }
    if (toolTip().isEmpty())
        setToolTip(PlainToolTip(member->name));
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::black);
    painter->setBrush(state->settings.partyColor);
    painter->drawEllipse(QPointF(3, 3), 5, 5);
}
