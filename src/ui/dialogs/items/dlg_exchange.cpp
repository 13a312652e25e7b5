/*
 * Drives a trade between two players as a small state machine over two item grids and four amount
 * boxes. Open resets everything to state 0. The trade button sends the amounts and moves to 1, or
 * in state 2 sends the confirmation and moves to 3; state 2 itself is set by a caller through
 * SetTradeState. Items that arrive during the trade go through PutItem, which also ends a move
 * whose source cell has changed. Both buttons that leave, and reject, meet in Cancel, and hiding
 * the window ends the moves that touch the trade.
 */
#include "ui/dialogs/items/dlg_exchange.h"

#include "base/GameTexts.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/Item.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/items/ItemCellInput.h"
#include "ui/dialogs/items/ItemWindowForm.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/StrokeLabel.h"
#include "world/Creature.h"

#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <algorithm>

namespace {

constexpr int kBackgroundImage = 401;
constexpr int kGoldImage = 205;
constexpr int kCrystalImage = 206;
constexpr std::uint32_t kOfferText = 2078;
constexpr std::uint32_t kConfirmText = 2079;
const char *const kWhite = "color: rgb(255, 255, 255);";

using GameTexts::Text;

} // namespace

// ---------------------------------------------------------------- cell

exchangeItemWidget::exchangeItemWidget(QWidget *parent, std::uint8_t cell, std::uint8_t side)
    : ItemCell(parent, Look::Icon), m_cell(cell), m_side(side)
{
    setObjectName(QStringLiteral("exchangeItemWidget"));
}

ItemLocation exchangeItemWidget::Place(const Item *item) const
{
    // The location carries the cell number but not m_side, so cell 5 of either grid gives the same
    // place.
    ItemLocation place = MakePlace(ItemLocation::Trade, item);
    place.index = m_cell;
    return place;
}

// ---------------------------------------------------------------- window

dlg_exchange::dlg_exchange(QWidget *parent) : QDialog(parent)
{
    // The form comes first: the lines below write into its widgets, and connectSlotsByName matches
    // a slot such as on_pb_trade_clicked with an existing child whose object name is pb_trade.
    SetupForm();
    FormParts::MakeFrameless(this, Qt::Tool);
    lbl_title->setText(Text(123));
    pb_cancel->setText(Text(112));
    pb_trade->setText(Text(kOfferText));
    QMetaObject::connectSlotsByName(this);
}

dlg_exchange::~dlg_exchange() = default;

QSpinBox *dlg_exchange::AmountBox(const char *name, const QRect &geometry, int maximum)
{
    auto *box = FormParts::Make<QSpinBox>(this, name, geometry);
    // QSpinBox clamps setValue to this range, so a box never shows a negative amount or one above
    // its maximum.
    box->setRange(0, maximum);
    box->setSingleStep(1);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setStyleSheet(QStringLiteral("QSpinBox { color: rgb(255, 255, 255); background: transparent; }"));
    return box;
}

QTableWidget *dlg_exchange::MakeGrid(const char *name, const QRect &geometry, std::uint8_t side, Grid &cells)
{
    QTableWidget *grid = ItemWindowForm::MakeCellGrid(this, name, geometry, kColumns, kCells / kColumns);
    for (int slot = 0; slot < kCells; ++slot) {
        // The table takes ownership of each cell widget; the array only keeps pointers for access
        // by slot. Slot 12, for example, lands in row 1, column 1.
        cells[size_t(slot)] = new exchangeItemWidget(grid, std::uint8_t(slot), side);
        grid->setCellWidget(slot / kColumns, slot % kColumns, cells[size_t(slot)]);
    }
    return grid;
}

void dlg_exchange::SetupForm()
{
    setObjectName(QStringLiteral("dlg_exchange"));
    setFixedSize(418, 396);
    const QString white = QLatin1String(kWhite);
    lbl_background = FormParts::Picture(this, "lbl_background", QRect(0, 0, 418, 396), kBackgroundImage);
    pb_move = FormParts::Mover(this, "pb_move", QRect(2, 3, 413, 23), this);
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(401, 7, 11, 11));
    lbl_title = FormParts::Label(this, "lbl_title", QRect(104, 10, 197, 15), QStringLiteral("color: rgb(230, 230, 230);"),
                                 true);
    lbl_title->setAlignment(Qt::AlignCenter);
    // The title lies over pb_move, so the mouse has to pass through it for the window to be
    // dragged there.
    lbl_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    lbl_nameA = FormParts::Stroke(this, "lbl_nameA", QRect(10, 34, 141, 17), white, true);
    // A name is shown letter for letter, even if it contains something that looks like rich text.
    lbl_nameA->setTextFormat(Qt::PlainText);
    lbl_nameB = FormParts::Stroke(this, "lbl_nameB", QRect(11, 201, 141, 16), white, true);
    lbl_nameB->setTextFormat(Qt::PlainText);
    // The boxes start with the widest limits. Open narrows the player's own two to the money at
    // hand, while the partner's two keep these.
    sb_goldA = AmountBox("sb_goldA", QRect(158, 34, 124, 23), kMostGold);
    sb_crystalA = AmountBox("sb_crystalA", QRect(318, 34, 70, 23), kMostCrystals);
    sb_goldB = AmountBox("sb_goldB", QRect(158, 200, 124, 23), kMostGold);
    sb_crystalB = AmountBox("sb_crystalB", QRect(318, 200, 70, 23), kMostCrystals);
    // Read-only stops typing but not setValue, which is how SetPartnerOffer fills these boxes.
    sb_goldB->setReadOnly(true);
    sb_crystalB->setReadOnly(true);
    FormParts::Picture(this, "lbl_goldA", QRect(291, 38, 10, 16), kGoldImage);
    FormParts::Picture(this, "lbl_goldB", QRect(291, 204, 10, 16), kGoldImage);
    FormParts::Picture(this, "lbl_crystalA", QRect(397, 38, 10, 16), kCrystalImage);
    FormParts::Picture(this, "lbl_crystalB", QRect(397, 204, 10, 16), kCrystalImage);
    wtt_itemsA = MakeGrid("wtt_itemsA", QRect(10, 63, 401, 111), 0, m_own);
    wtt_itemsB = MakeGrid("wtt_itemsB", QRect(10, 230, 401, 111), 1, m_partner);
    pb_trade = FormParts::GreyButton(this, "pb_trade", QRect(188, 352, 101, 31), QString());
    pb_trade->setMinimumSize(90, 25);
    pb_cancel = FormParts::GreyButton(this, "pb_cancel", QRect(304, 352, 101, 31), QString());
    pb_cancel->setMinimumSize(90, 25);
    // Return in an amount is no click: only a click offers, confirms or
    // cancels the trade. Nor Space: a click on the offer gave that button
    // the keyboard, and as the offer disabled it the keyboard went on to
    // cancel.
    pb_trade->setAutoDefault(false);
    pb_cancel->setAutoDefault(false);
    pb_trade->setFocusPolicy(Qt::NoFocus);
    pb_cancel->setFocusPolicy(Qt::NoFocus);
    // The close button lies inside the area of pb_move and must stay above it to receive its
    // clicks.
    pb_close->raise();
}

// The limit is applied in 64 bits before narrowing: 5000000000 gold gives 2000000000, whereas
// narrowing to 32 bits first would leave 705032704.
int dlg_exchange::MostGold(std::uint64_t gold) { return int(std::min<std::uint64_t>(gold, kMostGold)); }

int dlg_exchange::MostCrystals(std::uint64_t crystals)
{
    return int(std::min<std::uint64_t>(crystals, kMostCrystals));
}

void dlg_exchange::Open(const QString &partner)
{
    // A trade cell is named by its number alone: a move still held or
    // waiting for its amount would take from the new trade's cell.
    ItemCellInput::EndMovesWith(ItemLocation::Trade);
    const PlayerSession &session = PlayerSession::Instance();
    for (QSpinBox *box : {sb_goldA, sb_crystalA, sb_goldB, sb_crystalB})
        box->setValue(0);
    // The limits are read once, when the trade opens; money that changes later does not move them.
    sb_goldA->setMaximum(MostGold(session.gold));
    sb_crystalA->setMaximum(MostCrystals(session.crystals));
    // The 0 shown gives way to what the player types.
    sb_goldA->selectAll();
    sb_crystalA->selectAll();
    const std::shared_ptr<Creature> player = session.GetLocalPlayer();
    lbl_nameA->setText(player ? player->GetName() : QString());
    lbl_nameB->setText(partner);
    // SetItem is enough here, without the check in PutItem, because moves with the trade were
    // already ended above.
    for (std::uint8_t slot = 0; slot < kCells; ++slot) {
        m_own[slot]->SetItem(nullptr);
        m_partner[slot]->SetItem(nullptr);
    }
    // Unlocks the own amounts and enables the offer button again, whatever state an earlier trade
    // ended in.
    SetTradeState(0);
}

void dlg_exchange::PutItem(exchangeItemWidget *cell, const std::shared_ptr<Item> &item)
{
    // Kept before SetItem replaces it, since the checks below compare the old content with the
    // new.
    const std::shared_ptr<Item> before = cell->GetItem();
    cell->SetItem(item);
    // A cell held by the mouse, or waiting for its amount, is named by its
    // number alone: once the server puts another item or count there, or
    // empties it, letting go would move what the player never took.
    const GameState *state = GameState::Current();
    // The move concerns this cell only if kind, cell number and item type all match what the cell
    // held before.
    if (!state || !before || state->dragSource.kind != ItemLocation::Trade ||
        state->dragSource.index != cell->GetCell() ||
        state->dragSource.itemType != int32_t(before->GetTypeId()))
        return;
    // A stack going from 10 to 7 ends the move; the same type and count sent again leaves it
    // running.
    if (!item || item->GetTypeId() != before->GetTypeId() || item->GetCount() != before->GetCount())
        ItemCellInput::EndMoveFrom(ItemLocation::Trade);
}

void dlg_exchange::SetOwnItem(const std::shared_ptr<Item> &item, std::uint8_t slot)
{
    if (slot < kCells)
        PutItem(m_own[slot], item);
}

void dlg_exchange::SetPartnerItem(const std::shared_ptr<Item> &item, std::uint8_t slot)
{
    if (slot < kCells)
        PutItem(m_partner[slot], item);
}

std::shared_ptr<Item> dlg_exchange::GetOwnItem(std::uint8_t slot) const
{
    return slot < kCells ? m_own[slot]->GetItem() : nullptr;
}

std::shared_ptr<Item> dlg_exchange::GetPartnerItem(std::uint8_t slot) const
{
    return slot < kCells ? m_partner[slot]->GetItem() : nullptr;
}

exchangeItemWidget *dlg_exchange::GetCell(std::uint8_t side, std::uint8_t slot) const
{
    if (slot >= kCells)
        return nullptr;
    // Every side other than 0 means the partner's grid.
    return side == 0 ? m_own[slot] : m_partner[slot];
}

void dlg_exchange::SetTradeState(int state)
{
    // In effect: 0 offers, 1 waits with the button disabled, 2 confirms, 3 waits again. The own
    // amounts lock in every state but 0.
    m_state = state;
    const bool editing = state == 0;
    sb_goldA->setReadOnly(!editing);
    sb_crystalA->setReadOnly(!editing);
    pb_trade->setText(Text(state == 2 || state == 3 ? kConfirmText : kOfferText));
    pb_trade->setEnabled(state == 0 || state == 2);
}

void dlg_exchange::SetPartnerOffer(std::uint32_t gold, std::uint32_t crystals)
{
    // Compared as unsigned before the cast: 3000000000 would become negative as an int and show as
    // 0, but this way shows the box's maximum.
    sb_goldB->setValue(int(std::min<std::uint32_t>(gold, std::uint32_t(sb_goldB->maximum()))));
    sb_crystalB->setValue(int(std::min<std::uint32_t>(crystals, std::uint32_t(sb_crystalB->maximum()))));
}

int dlg_exchange::OwnGold() const { return sb_goldA->value(); }

int dlg_exchange::OwnCrystal() const { return sb_crystalA->value(); }

void dlg_exchange::on_pb_trade_clicked()
{
    GameConnection &connection = GameConnection::Instance();
    // States 1 and 3 match neither branch, so a click then sends nothing.
    if (m_state == 0) {
        // The button takes no focus, so a box still being typed in has not
        // settled its text: it shows what goes out, not a blank.
        sb_goldA->interpretText();
        sb_crystalA->interpretText();
        connection.SendTradeRequest(GameConnection::kTradeOffer, std::uint32_t(OwnGold()), std::uint32_t(OwnCrystal()));
        // Moves on at once without waiting for an answer, which disables the button and keeps a
        // second click from sending the offer twice.
        SetTradeState(1);
    } else if (m_state == 2) {
        connection.SendTradeRequest(GameConnection::kTradeConfirm);
        SetTradeState(3);
    }
}

void dlg_exchange::Cancel()
{
    // Sent before the window closes. hideEvent sends no cancel itself, so a window closed by
    // another path does not announce one from here.
    GameConnection::Instance().SendTradeRequest(GameConnection::kTradeCancel);
    CloseGameWindow(this, WindowId::Exchange);
}

void dlg_exchange::on_pb_cancel_clicked() { Cancel(); }

void dlg_exchange::on_pb_close_clicked() { Cancel(); }

// QDialog calls this for Escape and for a close request; its own version would hide the window
// without telling the server.
void dlg_exchange::reject() { Cancel(); }

// A spontaneous hide comes from the window system, for example on minimising, and leaves the trade
// and its moves alone.
void dlg_exchange::hideEvent(QHideEvent *event)
{
    // The trade is over: a move into or out of it would go out for a trade
    // that is no more.
    if (!event->spontaneous())
        ItemCellInput::EndMovesWith(ItemLocation::Trade);
    QDialog::hideEvent(event);
}

void dlg_exchange::leaveEvent(QEvent *event)
{
    // Clears the drag mark whatever the source was, unlike the inventory, which spares drags of
    // its own. dragSource stays as it is.
    if (GameState *state = GameState::Current())
        state->dragInProgress = false;
    QDialog::leaveEvent(event);
}
