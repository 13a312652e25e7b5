/*
 * Shows one item offered for repair beside an NPC's words, its durability and the price, and turns
 * the player's actions into requests. A drop is made by the pointer entering the window, which
 * hands a Repair location to ItemCellInput; the cell itself changes only when SetItem is called.
 * Confirm is enabled by SetItem alone and sends a request that carries no item or price, so the
 * window keeps no item of its own. Escape and the close button share one way out through
 * CloseGameWindow.
 */
#include "ui/dialogs/equipment/dlg_fix_equip.h"

#include "core/GameState.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/equipment/EquipmentWindowParts.h"
#include "ui/dialogs/items/ItemCellInput.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/StrokeLabel.h"

#include <QHideEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

using EquipmentWindowParts::Text;

namespace {

const QString kLight = QStringLiteral("color: rgb(230,230,230);");

} // namespace

dlg_fix_equip::dlg_fix_equip(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    FormParts::MakeFrameless(this, Qt::Tool);
}

dlg_fix_equip::~dlg_fix_equip() = default;

void dlg_fix_equip::SetupForm()
{
    setObjectName(QStringLiteral("dlg_fix_equip"));
    setFixedSize(639, 272);
    lbl_background = FormParts::Picture(this, "lbl_background", QRect(10, 10, 639, 272), 203);
    lbl_avatar = FormParts::Label(this, "lbl_avatar", QRect(0, 2, 138, 156), QString(), false);
    lbl_npc_name = new QLabel(this);
    FormParts::StyleNameLabel(lbl_npc_name, QRect(150, 27, 463, 16));
    lbl_npc_dialog = FormParts::Stroke(this, "lbl_npc_dialog", QRect(150, 44, 463, 35), QStringLiteral("color: white;"),
                                       false);
    lbl_npc_dialog->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_npc_dialog->setWordWrap(true);
    pb_move = FormParts::Mover(this, "pb_move", QRect(140, 26, 491, 57), this);
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(615, 30, 11, 11));
    lbl_item = FormParts::Label(this, "lbl_item", QRect(200, 150, 60, 60), QString(), false);
    lbl_item_name = FormParts::Stroke(this, "lbl_item_name", QRect(370, 104, 241, 16), kLight, false);
    lbl_item_durability = FormParts::Stroke(this, "lbl_item_durability", QRect(370, 124, 241, 16), kLight, false);
    label_value = FormParts::Stroke(this, "label_value", QRect(390, 238, 81, 16), kLight, false);
    label_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_gold = FormParts::Picture(this, "lbl_gold", QRect(366, 238, 16, 16), 205);
    pb_confirm = new GameBtn(this);
    pb_confirm->setObjectName(QStringLiteral("pb_confirm"));
    pb_confirm->setGeometry(502, 222, 116, 41);
    pb_confirm->setText(Text(111));
    // No item lies in the cell yet; SetItem turns the button on once it has found a type.
    pb_confirm->setEnabled(false);
    // Return in the window is no press: only a click pays for a repair.
    pb_confirm->setAutoDefault(false);
    lbl_background->lower();
    // Needs the buttons to exist under their object names: on_pb_confirm_clicked is linked through
    // the name pb_confirm given above, so renaming one without the other loses the click.
    QMetaObject::connectSlotsByName(this);
}

void dlg_fix_equip::SetNpc(std::uint32_t creatureId, std::uint32_t imageId)
{
    if (GameWindowHost::Current())
        FormParts::ShowNpcOrImage(creatureId, imageId, lbl_npc_name, lbl_avatar);
}

void dlg_fix_equip::SetText(const QString &text) { lbl_npc_dialog->setText(text); }

// Clears all that told of the previous item before looking the new type up, so a type that is not
// found leaves an empty cell, price 0 and no confirm. Without a game state or window host nothing
// changes at all.
void dlg_fix_equip::SetItem(std::uint32_t itemTypeId, std::uint16_t durability, std::uint32_t price)
{
    if (!GameState::Current() || !GameWindowHost::Current())
        return;
    lbl_item->clear();
    lbl_item_name->clear();
    lbl_item_durability->clear();
    label_value->setText(QStringLiteral("0"));
    pb_confirm->setEnabled(false);
    const ItemType *type = itemTypeId ? ItemTypeDatabase::Instance().FindType(itemTypeId) : nullptr;
    if (!type)
        return;
    lbl_item_name->setText(QStringLiteral("%1 : %2").arg(Text(355), Text(type->nameTextId)));
    lbl_item_durability->setText(QStringLiteral("%1 : %2/%3").arg(Text(270)).arg(durability).arg(type->durability));
    // %L groups the digits by the default locale: 12500 reads 12,500 in an English one.
    label_value->setText(QStringLiteral("%L1").arg(price));
    // The top left cell of the first frame, not the whole composed picture.
    if (!type->Frames().empty())
        if (const auto cell = type->Frames().front().FindImage(1, 1, 0))
            if (const QPixmap *picture = SpriteStore::Instance().GetPixmap(cell->spriteId))
                lbl_item->setPixmap(*picture);
    // Reached even when no picture was found: a known type is enough to confirm.
    pb_confirm->setEnabled(true);
}

bool dlg_fix_equip::event(QEvent *e)
{
    // QDialog's own answer to Escape is reject(), which would skip CloseGameWindow.
    if (FormParts::IsEscape(e)) {
        on_pb_close_clicked();
        return true;
    }
    return QDialog::event(e);
}

void dlg_fix_equip::enterEvent(QEvent *e)
{
    QDialog::enterEvent(e);
    ItemLocation target;
    target.kind = ItemLocation::Repair;
    // Handed over on each entry; whether a drag is under way is not tested here.
    ItemCellInput::Drop(target);
}

void dlg_fix_equip::leaveEvent(QEvent *e)
{
    QDialog::leaveEvent(e);
    GameState *state = GameState::Current();
    // Leaving ends a running drag, so its item must be picked up again, except for one that began
    // in a trade cell.
    if (state && state->dragInProgress && state->dragSource.kind != ItemLocation::Trade)
        state->dragInProgress = false;
}

// A spontaneous hide comes from the window system, for example on minimising; the window still
// exists then, so a pending amount is kept.
void dlg_fix_equip::hideEvent(QHideEvent *e)
{
    // An amount still being chosen for a drop into the window would go out
    // for a window that is gone.
    if (!e->spontaneous())
        ItemCellInput::DropWindowGone(ItemLocation::Repair);
    QDialog::hideEvent(e);
}

void dlg_fix_equip::on_pb_confirm_clicked() { GameConnection::Instance().SendRepairConfirm(); }

void dlg_fix_equip::on_pb_close_clicked() { CloseGameWindow(this, WindowId::FixEquip); }
