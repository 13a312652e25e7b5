/*
 * Builds the mail-writing form and turns its buttons into requests to the server. The constructor
 * lays out 36 cells in a table, and each cell reports its own slot as the place an item is dragged
 * from or to. SetSlotItem and ClearItems only change what the cells show; they send nothing. Send,
 * cancel, close and reject hide the window first, send one request and end in Close, while
 * hideEvent drops a move that still names this mail.
 */
#include "ui/dialogs/items/dlg_mail.h"

#include "base/GameTexts.h"
#include "core/GameState.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/items/ItemCellInput.h"
#include "ui/dialogs/items/ItemWindowForm.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"

#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

namespace {

constexpr int kBackgroundImage = 678;

using GameTexts::Text;

} // namespace

// ---------------------------------------------------------------- cell

mailSendItemWidget::mailSendItemWidget(QWidget *parent, std::uint8_t slot)
    : ItemCell(parent, Look::Mail), m_slot(slot)
{
    setObjectName(QStringLiteral("mailSendItemWidget"));
}

ItemLocation mailSendItemWidget::Place(const Item *item) const
{
    ItemLocation place = MakePlace(ItemLocation::MailWriting, item);
    place.index = m_slot;
    return place;
}

// ---------------------------------------------------------------- window

dlg_mail::dlg_mail(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    FormParts::MakeFrameless(this, Qt::Tool);
    lbl_title->setText(Text(2107));
    lbl_name->setText(Text(355));
    pb_send->setText(Text(2106));
    pb_cancel->setText(Text(112));
    // Matches the on_..._clicked slots to child widgets by object name, so SetupForm must have
    // named the widgets before this, and a renamed widget loses its slot.
    QMetaObject::connectSlotsByName(this);
}

dlg_mail::~dlg_mail() = default;

void dlg_mail::SetupForm()
{
    setObjectName(QStringLiteral("dlg_mail"));
    setFixedSize(236, 373);
    lbl_background = FormParts::Picture(this, "lbl_background", QRect(0, 0, 236, 373), kBackgroundImage);
    const ItemWindowForm::TitleStrip strip =
        ItemWindowForm::MakeTitleStrip(this, QRect(4, 0, 228, 30), QRect(0, 5, 228, 20), QPoint(206, 9));
    widget = strip.widget;
    lbl_title = strip.title;
    pb_move = strip.move;
    pb_close = strip.close;
    lbl_name = FormParts::Label(this, "lbl_name", QRect(12, 40, 56, 20), QStringLiteral("color: rgb(255, 255, 255);"),
                                false);
    le_name = new QLineEdit(this);
    le_name->setObjectName(QStringLiteral("le_name"));
    le_name->setGeometry(70, 40, 154, 20);
    le_name->setMaxLength(32767);
    le_name->setStyleSheet(QStringLiteral("QLineEdit { color: rgb(255, 255, 255); background: transparent; border: none; }"));
    wtt_items = ItemWindowForm::MakeCellGrid(this, "wtt_items", QRect(10, 72, 216, 216), kColumns, kCells / kColumns);
    // Slots run row by row: slot 15 goes to row 15 / 6 = 2, column 15 % 6 = 3. The table owns the
    // cells once they are set; m_cells only points to them.
    for (int slot = 0; slot < kCells; ++slot) {
        m_cells[size_t(slot)] = new mailSendItemWidget(wtt_items, std::uint8_t(slot));
        wtt_items->setCellWidget(slot / kColumns, slot % kColumns, m_cells[size_t(slot)]);
    }
    pb_send = FormParts::GreyButton(this, "pb_send", QRect(20, 330, 90, 31), QString());
    pb_cancel = FormParts::GreyButton(this, "pb_cancel", QRect(126, 330, 90, 31), QString());
    // Return in the name is no click: only a click sends or cancels the mail.
    pb_send->setAutoDefault(false);
    pb_cancel->setAutoDefault(false);
}

void dlg_mail::ClearItems()
{
    for (mailSendItemWidget *cell : m_cells)
        cell->SetItem(nullptr);
}

void dlg_mail::SetSlotItem(std::uint8_t slot, const std::shared_ptr<Item> &item)
{
    // The slot's type allows 0 to 255 but the array ends at 35, so the check has to come before
    // the index.
    if (slot < kCells)
        m_cells[slot]->SetItem(item);
}

mailSendItemWidget *dlg_mail::GetCell(std::uint8_t slot) const { return slot < kCells ? m_cells[slot] : nullptr; }

void dlg_mail::Close()
{
    hide();
    // With no host the window is only hidden; otherwise the host is told to take it down.
    if (GameWindowHost *host = GameWindowHost::Current())
        host->ShowWindow(WindowId::Mail, false, true);
}

void dlg_mail::on_pb_send_clicked()
{
    // Hiding first lets hideEvent drop a pending move before the request goes out. The name is
    // read before Close, which gives the window up for deletion.
    hide();
    GameConnection::Instance().SendMailSend(le_name->text());
    Close();
}

void dlg_mail::on_pb_cancel_clicked()
{
    hide();
    GameConnection::Instance().SendMailCommand(GameConnection::kMailClose);
    Close();
}

void dlg_mail::on_pb_close_clicked() { on_pb_cancel_clicked(); }

// QDialog calls this for Escape. Its own version would only hide the window, and the server would
// not learn that the mail was cancelled.
void dlg_mail::reject() { on_pb_cancel_clicked(); }

void dlg_mail::leaveEvent(QEvent *event)
{
    // A drag from the mail may come back; one from elsewhere is dropped.
    if (ItemCellInput::IsForeignDrop(ItemLocation::MailWriting))
        GameState::Current()->dragInProgress = false;
    QDialog::leaveEvent(event);
}

// A spontaneous hide comes from the window system, for example on minimising. The mail is still
// open then, so a pending move is kept.
void dlg_mail::hideEvent(QHideEvent *event)
{
    // The mail is sent or gone: an amount still being chosen for a move into
    // or out of it would go out for a mail no longer open.
    if (!event->spontaneous())
        ItemCellInput::DropWindowGone(ItemLocation::MailWriting);
    QDialog::hideEvent(event);
}

void dlg_mail::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    FormParts::PaintSheet(p, size(), QColor(0, 0, 0, 153));
}
