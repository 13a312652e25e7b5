/*
 * Builds the small pieces the NPC windows have in common and fills their name and portrait labels
 * from the creature in the current game state. The builders return plain pointers, but each widget
 * is a child of the window passed in, so Qt deletes it with that window. ShowNpc gets its portrait
 * through Picture and writes into labels the caller already owns.
 */
#include "ui/dialogs/trade/NpcWindowParts.h"

#include "core/GameState.h"
#include "data/ItemType.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "world/Creature.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace NpcWindowParts {

QPixmap Picture(int id)
{
    const QImage *image = Skin::Image(id);
    return image ? QPixmap::fromImage(*image) : QPixmap();
}

QPushButton *CloseButton(QWidget *window, const QRect &at)
{
    auto *button = new QPushButton(window);
    button->setObjectName(QStringLiteral("pb_close"));
    button->setGeometry(at);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    button->setIcon(QIcon(QStringLiteral(":/imagens/close_icon.png")));
    button->setIconSize(QSize(11, 11));
    return button;
}

MoveButton *MoveStrip(QWidget *window, const QRect &at)
{
    auto *strip = new MoveButton(window);
    strip->setObjectName(QStringLiteral("pb_move"));
    strip->setGeometry(at);
    strip->setFocusPolicy(Qt::NoFocus);
    strip->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    strip->target = window;
    return strip;
}

void StyleNameLabel(QLabel *label, const QRect &at)
{
    label->setObjectName(QStringLiteral("lbl_npc_name"));
    label->setGeometry(at);
    // With its default setting a QLabel guesses the format, and a name holding markup would be
    // drawn as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(Skin::AppFont(QFont::Bold, 9));
    label->setStyleSheet(QStringLiteral("color: rgb(213,194,53);"));
}

bool ShowNpc(std::uint32_t npcId, QLabel *name, QLabel *avatar)
{
    const GameState *state = GameState::Current();
    const std::shared_ptr<Creature> npc = state ? state->FindCreature(npcId) : nullptr;
    if (!npc)
        return false;
    // The name goes in before the portrait is looked up, so a creature without a picture still
    // gets its name although the result is false.
    name->setText(npc->GetName());
    const ItemType *look = npc->GetOutfitType();
    const QPixmap portrait = look ? Picture(int(look->lookImageId)) : QPixmap();
    if (portrait.isNull())
        return false;
    avatar->setPixmap(portrait);
    return true;
}

bool IsEscape(const QEvent *e)
{
    // The type is tested first, since only a key event may be cast to QKeyEvent.
    return e->type() == QEvent::KeyPress && static_cast<const QKeyEvent *>(e)->key() == Qt::Key_Escape;
}

} // namespace NpcWindowParts
