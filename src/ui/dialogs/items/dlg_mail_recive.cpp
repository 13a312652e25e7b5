/*
 * Keeps the list of received mails and shows the selected one. m_mails and the rows of listWidget
 * run in parallel, so an insert or a removal has to change both. A change of row runs
 * on_listWidget_currentRowChanged, which refills the date and the 36 cells from that mail's
 * container. The cells also hold their mail's row, because a drag names its source by row and
 * slot; when the shown mail moves in the list they are renumbered, and ItemCellInput is told so
 * that a pending move can follow.
 */
#include "ui/dialogs/items/dlg_mail_recive.h"

#include "base/GameTexts.h"
#include "data/Container.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/items/ItemCellInput.h"
#include "ui/dialogs/items/ItemWindowForm.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"

#include <QDateTime>
#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace {

constexpr int kBackgroundImage = 679;
// 0001-01-01T00:00:00 and 9999-12-31T23:59:59 UTC: the dates with a
// four-digit year, a day either side for the time zones.
constexpr qint64 kEarliestTime = -62135596800 + 86400;
constexpr qint64 kLatestTime = 253402300799 - 86400;

using GameTexts::Text;

} // namespace

// ---------------------------------------------------------------- cell

mailReciveItemWidget::mailReciveItemWidget(QWidget *parent, std::uint8_t slot)
    : ItemCell(parent, Look::Mail), m_slot(slot)
{
    setObjectName(QStringLiteral("mailReciveItemWidget"));
}

// A received item needs two numbers: slot is the mail's row and index the cell within it. The
// third cell of the second mail gives slot 1, index 2.
ItemLocation mailReciveItemWidget::Place(const Item *item) const
{
    ItemLocation place = MakePlace(ItemLocation::MailReceived, item);
    place.slot = m_mailRow;
    place.index = m_slot;
    return place;
}

// ---------------------------------------------------------------- window

dlg_mail_recive::dlg_mail_recive(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    FormParts::MakeFrameless(this, Qt::Tool);
    lbl_title->setText(Text(2136));
    pb_depot->setText(Text(2137));
    // Links the list's currentRowChanged signal as well as the buttons, by object name; from here
    // on a change of row refills the view.
    QMetaObject::connectSlotsByName(this);
}

dlg_mail_recive::~dlg_mail_recive() = default;

void dlg_mail_recive::SetupForm()
{
    setObjectName(QStringLiteral("dlg_mail_recive"));
    setFixedSize(419, 373);
    const QString white = QStringLiteral("color: rgb(255, 255, 255);");
    lbl_background = FormParts::Picture(this, "lbl_background", QRect(0, 0, 419, 373), kBackgroundImage);
    const ItemWindowForm::TitleStrip strip =
        ItemWindowForm::MakeTitleStrip(this, QRect(2, 0, 414, 30), QRect(0, 5, 414, 20), QPoint(396, 9));
    widget = strip.widget;
    lbl_title = strip.title;
    pb_move = strip.move;
    pb_close = strip.close;

    listWidget = new QListWidget(this);
    listWidget->setObjectName(QStringLiteral("listWidget"));
    listWidget->setGeometry(8, 40, 172, 315);
    listWidget->setFrameShape(QFrame::NoFrame);
    listWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listWidget->setStyleSheet(QStringLiteral(
        "QListWidget { background: transparent; color: rgb(180, 180, 180); outline: none; }"
        "QListWidget::item:selected { color: rgb(255, 255, 255); background: rgb(30, 10, 10); }"));
    Skin::PrepareScrollBar(listWidget->verticalScrollBar());

    lbl_time = FormParts::Label(this, "lbl_time", QRect(194, 40, 216, 20), white, false);
    wtt_items = ItemWindowForm::MakeCellGrid(this, "wtt_items", QRect(194, 66, 216, 216), kColumns, kCells / kColumns);
    for (int slot = 0; slot < kCells; ++slot) {
        m_cells[size_t(slot)] = new mailReciveItemWidget(wtt_items, std::uint8_t(slot));
        wtt_items->setCellWidget(slot / kColumns, slot % kColumns, m_cells[size_t(slot)]);
    }
    lbl_items_amout = FormParts::Label(this, "lbl_items_amout", QRect(190, 292, 224, 20), white, false);
    lbl_items_amout->setAlignment(Qt::AlignCenter);
    pb_depot = FormParts::GreyButton(this, "pb_depot", QRect(196, 326, 212, 25), QString());
    // Return in the list is no click: only a click sends a mail's items away.
    pb_depot->setAutoDefault(false);
}

mailReciveItemWidget *dlg_mail_recive::GetCell(std::uint8_t slot) const
{
    return slot < kCells ? m_cells[slot] : nullptr;
}

QString dlg_mail_recive::FormatTime(qint64 secondsSinceEpoch)
{
    // Both limits are themselves accepted. Time 0 passes and reads 01-01-1970 00:00:00 on a
    // machine set to UTC.
    if (secondsSinceEpoch < kEarliestTime || secondsSinceEpoch > kLatestTime)
        return QString();
    const QDateTime time = QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, Qt::LocalTime);
    return time.isValid() ? time.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")) : QString();
}

void dlg_mail_recive::ClearView()
{
    lbl_time->clear();
    for (mailReciveItemWidget *cell : m_cells)
        cell->SetItem(nullptr);
}

bool dlg_mail_recive::IsShown(std::uint32_t row) const
{
    // With nothing selected the current row is -1, which as an unsigned number would be
    // 4294967295; the sign is therefore tested before the cast.
    return listWidget->currentRow() >= 0 && std::uint32_t(listWidget->currentRow()) == row;
}

void dlg_mail_recive::SetCellsRow(int row)
{
    for (mailReciveItemWidget *cell : m_cells)
        cell->SetMailRow(std::uint16_t(row));
}

void dlg_mail_recive::on_listWidget_currentRowChanged(int row)
{
    // Clearing before the range check means that row -1, the current row of an empty list, leaves
    // no date or items of an earlier mail behind.
    ClearView();
    if (row < 0 || size_t(row) >= m_mails.size())
        return;
    const Container &mail = *m_mails[size_t(row)];
    // The cells get the row along with the items, so a drag started from them names this mail and
    // not the one shown before.
    SetCellsRow(row);
    for (std::uint8_t slot = 0; slot < kCells; ++slot)
        m_cells[slot]->SetItem(mail.GetItem(slot));
    lbl_time->setText(FormatTime(mail.GetSentTime()));
}

void dlg_mail_recive::SetMails(const MailList &mails)
{
    // The rows name the mails of the list sent before.
    ItemCellInput::EndMoveFrom(ItemLocation::MailReceived);
    m_mails = mails;
    listWidget->clear();
    for (const std::shared_ptr<Container> &mail : m_mails)
        listWidget->addItem(mail->GetCaption());
    // On an empty list this leaves the current row at -1. The direct call below refreshes the view
    // even when the list signals no change of row, and with -1 it just clears it.
    listWidget->setCurrentRow(0);
    on_listWidget_currentRowChanged(listWidget->currentRow());
}

void dlg_mail_recive::InsertMail(std::uint32_t row, const std::shared_ptr<Container> &mail)
{
    // A row equal to the size is allowed and appends; anything beyond it is ignored.
    if (row > m_mails.size() || !mail)
        return;
    // Read before the insert, because the list moves its current row along with the selected item.
    // With row 2 shown and a mail inserted at row 1 or 2, the shown mail ends up in row 3, and the
    // cells are set to 2 + 1.
    const int shown = listWidget->currentRow();
    m_mails.insert(m_mails.begin() + std::ptrdiff_t(row), mail);
    listWidget->insertItem(int(row), mail->GetCaption());
    ItemCellInput::FollowMoveFrom(ItemLocation::MailReceived, row, true);
    // The cells keep showing the same mail, now one row further down.
    if (shown >= 0 && std::uint32_t(shown) >= row)
        SetCellsRow(shown + 1);
}

bool dlg_mail_recive::RemoveMail(std::uint32_t row)
{
    if (row >= m_mails.size())
        return false;
    // Both values are taken before anything is removed, since taking the item out can change the
    // list's current row.
    const bool shown = IsShown(row);
    const int current = listWidget->currentRow();
    m_mails.erase(m_mails.begin() + std::ptrdiff_t(row));
    // Blocked until the method returns, so the list's own choice of a new current row does not
    // refill the view halfway through. The view is brought up to date by hand below.
    const QSignalBlocker block(listWidget);
    // takeItem gives the item up to the caller, so it has to be deleted here.
    delete listWidget->takeItem(int(row));
    ItemCellInput::FollowMoveFrom(ItemLocation::MailReceived, row, false);
    // Removing the shown mail refills the view from row 0, or clears it when no mail is left.
    // Removing one above it only renumbers: with row 4 shown and row 1 removed, the cells keep
    // their items and now name row 3. Removing one below it changes nothing shown.
    if (shown) {
        listWidget->setCurrentRow(m_mails.empty() ? -1 : 0);
        on_listWidget_currentRowChanged(listWidget->currentRow());
    } else if (current > int(row)) {
        listWidget->setCurrentRow(current - 1);
        SetCellsRow(current - 1);
    }
    return true;
}

void dlg_mail_recive::SetMailItem(std::uint32_t row, std::uint8_t slot, const std::shared_ptr<Item> &item)
{
    if (row >= m_mails.size() || slot >= kCells)
        return;
    // The container is updated whether or not its mail is shown, so the item appears when that
    // mail is selected later. The cell is touched only for the shown mail, as the cells are shared
    // by all mails.
    m_mails[row]->SetItem(item, slot);
    if (IsShown(row))
        m_cells[slot]->SetItem(item);
}

bool dlg_mail_recive::RemoveMailItem(std::uint32_t row, std::uint8_t slot)
{
    if (row >= m_mails.size() || slot >= kCells)
        return false;
    m_mails[row]->RemoveItem(slot);
    if (IsShown(row))
        m_cells[slot]->SetItem(nullptr);
    // Also true when the slot was already empty; the result only tells that the row and slot were
    // in range.
    return true;
}

void dlg_mail_recive::SetItemCount(std::uint32_t held, std::uint32_t limit)
{
    // The numbers are filled into the literal before it is joined to the game text, so a percent
    // sign in that text is left alone. With 3 held of 36 the line ends in 3/36.
    lbl_items_amout->setText(Text(358) + QStringLiteral(" : %1/%2").arg(held).arg(limit));
}

void dlg_mail_recive::on_pb_depot_clicked()
{
    const int row = listWidget->currentRow();
    if (row < 0)
        return;
    // Only the row is sent. The list and the cells stay as they are until the server's changes
    // arrive.
    GameConnection::Instance().SendMailReceivedCommand(std::uint16_t(row));
}

void dlg_mail_recive::on_pb_close_clicked()
{
    // Hiding comes first, so hideEvent has dropped a pending move before the server is told that
    // the window is closed.
    hide();
    GameConnection::Instance().SendMailCommand(GameConnection::kMailReceivedClose);
    if (GameWindowHost *host = GameWindowHost::Current())
        host->ShowWindow(WindowId::MailRecive, false, true);
}

// Escape takes the same path as the close button; otherwise the dialog would vanish without the
// server being told.
void dlg_mail_recive::reject() { on_pb_close_clicked(); }

// A hide by the window system, such as minimising, is spontaneous and leaves the mails open, so a
// pending move survives it.
void dlg_mail_recive::hideEvent(QHideEvent *event)
{
    // The mails are closed: an amount still being chosen for an item dragged
    // out of one would go out for a mail no longer open.
    if (!event->spontaneous())
        ItemCellInput::DropWindowGone(ItemLocation::MailReceived);
    QDialog::hideEvent(event);
}
