/*
 * Shows a 6 by 6 grid of pieces put in for dismantling, the scrap they give and the gold. The
 * cells and buttons don't change the grid themselves: drops, presses and double clicks go to
 * ItemCellInput or out as commands over GameConnection, and SetContents lays out cells, scrap rows
 * and gold from the lists it is given. A cell is known to the rest of the program by its index, so
 * a layout that arrives while a piece is held must be checked against the drag source in
 * GameState. SetupForm builds the widgets once, before anything else touches them.
 */
#include "ui/dialogs/equipment/dlg_equip_waste.h"

#include "core/GameState.h"
#include "core/ItemLocation.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/ShowItemTooltipAt.h"
#include "ui/dialogs/equipment/EquipmentWindowParts.h"
#include "ui/dialogs/items/ItemCellInput.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <utility>

using EquipmentWindowParts::Text;

namespace {

constexpr int kGridTooltip = 3;
constexpr int kScrapTooltip = 1;
// Used for the rows too, as the grid is square. Cell i lies at row i / 6, column i % 6, so cell 8
// is row 1, column 2; SetupForm and SetContents must keep to the same mapping, since the index
// goes out in commands.
constexpr int kColumns = 6;
const QString kCaption = QStringLiteral("color: rgb(228,202,187);");

// Common look of both tables. The headers are hidden yet still set the cell sizes through their
// default section sizes. Selection, editing and focus are off, so the table serves as a mere frame
// for its cell widgets.
QTableWidget *Table(QWidget *parent, const char *name, const QRect &at)
{
    auto *table = new QTableWidget(parent);
    table->setObjectName(QLatin1String(name));
    table->setGeometry(at);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setFocusPolicy(Qt::NoFocus);
    table->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; border: none; }"));
    return table;
}

} // namespace

// ---------------------------------------------------------------- cells

equipDismantleItemWidget::equipDismantleItemWidget(std::uint8_t cellIndex, QWidget *parent)
    : QWidget(parent), index(cellIndex), m_tooltip(kGridTooltip)
{
}

void equipDismantleItemWidget::SetItem(const std::shared_ptr<Item> &shown)
{
    // The former piece is held until the end of the method, so that the tooltip can be given both
    // the old and the new one.
    const std::shared_ptr<Item> before = std::exchange(item, shown);
    update();
    // The server lays the grid out again under a pointer at rest: the
    // tooltip tells what the cell holds now, or goes with its piece.
    m_tooltip.Follow(before, item);
}

bool equipDismantleItemWidget::event(QEvent *e)
{
    // The event counts as handled for an empty cell too; otherwise Qt would offer it to the parent
    // widgets next.
    if (e->type() == QEvent::ToolTip) {
        m_tooltip.Show(e, item);
        return true;
    }
    return QWidget::event(e);
}

// While a button is held, Qt keeps the mouse with the widget that was pressed, so the cell under
// the pointer gets its enter event after the release. Plain hovering comes through here as well;
// nothing in this method tells the two apart, and the target is handed on each time.
void equipDismantleItemWidget::enterEvent(QEvent *e)
{
    QWidget::enterEvent(e);
    ItemLocation target;
    target.kind = ItemLocation::Dismantle;
    target.index = index;
    ItemCellInput::Drop(target);
}

// Starts a move out of the grid. The type and index stored here are what SetContents later
// compares with the new layout, so both must describe the cell as it is at the press. An empty
// cell or another button starts nothing.
void equipDismantleItemWidget::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton && item) {
        ItemLocation source;
        source.kind = ItemLocation::Dismantle;
        source.itemType = std::int32_t(item->GetTypeId());
        source.count = item->GetCount();
        source.flag = 0;
        source.index = index;
        ItemCellInput::PressItem(source);
    }
    QWidget::mousePressEvent(e);
}

// QWidget's own handler would call mousePressEvent, so the base class is deliberately not called
// here.
void equipDismantleItemWidget::mouseDoubleClickEvent(QMouseEvent *e)
{
    // The second press takes the piece out and no more: taken as a press as
    // well, it would pick up the piece it asked out, and letting go beside
    // the cell would ask again.
    e->accept();
    if (e->button() == Qt::LeftButton && item)
        GameConnection::Instance().SendEquipWasteCommand(GameConnection::kEquipWasteTakeOut, index);
}

void equipDismantleItemWidget::paintEvent(QPaintEvent *)
{
    // Decoded once: 36 cells repaint it.
    static const QImage slot(QStringLiteral(":/slot_container.png"));
    QPainter p(this);
    // The slot goes first, as the icon is painted over it; an empty cell shows the slot alone.
    p.drawImage(QPoint(2, 2), slot);
    if (item)
        item->DrawIcon(&p);
}

// A row keeps its item for life: SetContents drops all rows and builds new ones instead of
// changing them.
equipDismantleItemSucataWidget::equipDismantleItemSucataWidget(const std::shared_ptr<Item> &shown, QWidget *parent)
    : QWidget(parent), item(shown)
{
}

bool equipDismantleItemSucataWidget::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        ShowItemTooltipAt(e, kScrapTooltip, item);
        return true;
    }
    return QWidget::event(e);
}

// The row is 34 high, which fits the 32 by 32 picture with one pixel above and below. Without a
// picture the name and count are still drawn; without an item or a current game state the row
// stays blank.
void equipDismantleItemSucataWidget::paintEvent(QPaintEvent *)
{
    if (!GameState::Current() || !item)
        return;
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QPixmap picture = EquipmentWindowParts::ScaledPicture(item.get(), QSize(32, 32), Qt::IgnoreAspectRatio);
    if (!picture.isNull())
        p.drawPixmap(1, 1, picture);
    const QColor white(250, 250, 250);
    EquipmentWindowParts::DrawOutlined(p, QRect(40, 8, 150, 18), Qt::AlignLeft | Qt::AlignVCenter, 8, true, white,
                                       EquipmentWindowParts::Name(item.get()), false);
    // Placed from the right edge: in the 235 wide column the count takes x 209 to 229, clear of
    // the name, which ends at 190.
    EquipmentWindowParts::DrawOutlined(p, QRect(width() - 26, 8, 20, 18), Qt::AlignRight | Qt::AlignVCenter, 8, true,
                                       white, QString::number(item->GetCount()), false);
}

// ---------------------------------------------------------------- window

dlg_equip_waste::dlg_equip_waste(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    FormParts::MakeFrameless(this, Qt::Tool);
}

dlg_equip_waste::~dlg_equip_waste() = default;

void dlg_equip_waste::SetupForm()
{
    setObjectName(QStringLiteral("dlg_equip_waste"));
    resize(535, 395);
    lbl_background = FormParts::Picture(this, "lbl_background", QRect(0, 0, 535, 395), 1173);
    lbl_info = FormParts::Stroke(this, "lbl_info", QRect(20, 29, 501, 51), QStringLiteral("color: white;"), false);
    lbl_info->setWordWrap(true);
    lbl_info->setText(Text(5475));
    lbl_player_name = FormParts::Stroke(this, "lbl_player_name", QRect(22, 90, 107, 20), kCaption, false);
    lbl_player_name->setText(QStringLiteral("Equipamentos"));
    for (StrokeLabel *caption : {lbl_info, lbl_player_name})
        caption->setFont(Skin::AppFont(QFont::Normal, 8));
    wtt_items = Table(this, "wtt_items", QRect(20, 114, 220, 221));
    wtt_items->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    wtt_items->setRowCount(kColumns);
    wtt_items->setColumnCount(kColumns);
    wtt_items->horizontalHeader()->setDefaultSectionSize(36);
    wtt_items->verticalHeader()->setDefaultSectionSize(36);
    // Each cell gets its index for good here, 0 at the top left and counting along the rows. The
    // table takes ownership of the cell widgets.
    for (int i = 0; i < kCells; ++i) {
        wtt_items->setItem(i / kColumns, i % kColumns, new QTableWidgetItem());
        wtt_items->setCellWidget(i / kColumns, i % kColumns, new equipDismantleItemWidget(std::uint8_t(i)));
    }
    lbl_player_name_2 = FormParts::Stroke(this, "lbl_player_name_2", QRect(273, 90, 107, 20), kCaption, false);
    lbl_player_name_2->setText(QStringLiteral("Sucatas"));
    twg_sucata = Table(this, "twg_sucata", QRect(270, 115, 244, 173));
    twg_sucata->setColumnCount(1);
    twg_sucata->setColumnWidth(0, 235);
    twg_sucata->verticalHeader()->setDefaultSectionSize(34);
    twg_sucata->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    twg_sucata->verticalScrollBar()->setStyleSheet(QLatin1String(Skin::VerticalScrollBarStyle()));
    twg_sucata->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    lbl_player_name_3 = FormParts::Stroke(this, "lbl_player_name_3", QRect(270, 302, 91, 20), kCaption, false);
    lbl_player_name_3->setText(QStringLiteral("Gold"));
    lbl_gold_icon = FormParts::Picture(this, "lbl_gold_icon", QRect(369, 305, 10, 16), 205);
    sb_gold = FormParts::Label(this, "sb_gold", QRect(392, 302, 119, 23), QStringLiteral("color: white;"), false);
    sb_gold->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sb_gold->setFont(Skin::AppFont(QFont::Normal, 8));
    sb_gold->setText(QStringLiteral("0"));
    pb_select_all = FormParts::GreyButton(this, "pb_select_all", QRect(20, 347, 101, 31), Text(353));
    pb_reset = FormParts::GreyButton(this, "pb_reset", QRect(139, 347, 101, 31), Text(5478));
    pb_process = FormParts::GreyButton(this, "pb_process", QRect(413, 347, 101, 31), Text(5477));
    for (GameBtn *b : {pb_select_all, pb_reset, pb_process}) {
        b->setStyleSheet(QString());
        // Return in the window is no press: only a click fills, empties or
        // processes the grid.
        b->setAutoDefault(false);
    }
    // The title bar lies over the rest.
    lbl_title = FormParts::Label(this, "lbl_title", QRect(0, 7, 535, 15), QStringLiteral("color: rgb(230,230,230);"),
                                 false);
    lbl_title->setAlignment(Qt::AlignCenter);
    lbl_title->setText(Text(5476));
    pb_move = FormParts::Mover(this, "pb_move", QRect(0, 2, 535, 23), this);
    // Made after the mover, because later siblings lie on top: the mover spans the full width from
    // y 2 to 25 and would otherwise cover this button and take its clicks.
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(516, 9, 11, 11));
    lbl_background->lower();
    // Ties the on_..._clicked slots to children by object name, so it must come after all buttons
    // exist, and renaming a button or its slot breaks the link.
    QMetaObject::connectSlotsByName(this);
}

// Sort key of a scrap row, compared as text: class 2 with tier 3 gives "2 3" and comes before "2
// 4". An unknown type gives "0 0".
QString dlg_equip_waste::ScrapKey(std::uint32_t itemTypeId)
{
    const ItemType *type = ItemTypeDatabase::Instance().FindType(itemTypeId);
    return type ? QStringLiteral("%1 %2").arg(type->tierClass).arg(type->tier) : QStringLiteral("0 0");
}

void dlg_equip_waste::SetContents(const ItemList &cells, const std::vector<WasteScrap> &scrap, std::uint64_t gold)
{
    // All cells are set, not just those in the list: cells past its end are emptied, and entries
    // beyond the grid are ignored.
    for (int i = 0; i < kCells; ++i) {
        auto *cell = qobject_cast<equipDismantleItemWidget *>(wtt_items->cellWidget(i / kColumns, i % kColumns));
        if (cell)
            cell->SetItem(size_t(i) < cells.size() ? cells[size_t(i)] : nullptr);
    }
    wtt_items->viewport()->update();
    // A piece held out of the grid is named by its cell alone: laid out
    // again, the cell may hold another piece, or none, and letting go
    // would take out that one.
    const GameState *state = GameState::Current();
    if (state && state->dragSource.kind == ItemLocation::Dismantle) {
        const size_t held = state->dragSource.index;
        const std::shared_ptr<Item> now = held < cells.size() ? cells[held] : nullptr;
        // The move goes on if the cell still holds a piece of the type that was picked up.
        if (!now || now->GetTypeId() != quint32(state->dragSource.itemType))
            ItemCellInput::EndMoveFrom(ItemLocation::Dismantle);
    }

    // With sorting on, setting the key could move the new row at once, and the cell widget would
    // then be put on another one.
    twg_sucata->setSortingEnabled(false);
    twg_sucata->setRowCount(0);
    for (const WasteScrap &s : scrap) {
        const int row = twg_sucata->rowCount();
        twg_sucata->insertRow(row);
        // The key sits in the table item beneath the widget. The count is capped at 65535 to fit
        // 16 bits, so 70000 is shown as 65535.
        twg_sucata->setItem(row, 0, new QTableWidgetItem(ScrapKey(s.itemTypeId)));
        twg_sucata->setCellWidget(
            row, 0, new equipDismantleItemSucataWidget(CreateItem(s.itemTypeId, quint16(std::min<quint32>(s.count, 0xFFFF)))));
    }
    twg_sucata->sortItems(0, Qt::AscendingOrder);
    // The keys have done their work once sorted, and their text would show through behind the row
    // widgets. Sorting stays off, so blanking them doesn't reorder the rows.
    for (int row = 0; row < twg_sucata->rowCount(); ++row)
        twg_sucata->item(row, 0)->setText(QString());
    // The L groups the digits as the default locale does, such as 1,234,567 in English.
    sb_gold->setText(QStringLiteral("%L1").arg(gold));
}

void dlg_equip_waste::on_pb_select_all_clicked()
{
    GameConnection::Instance().SendEquipWasteCommand(GameConnection::kEquipWasteSelectAll);
}

void dlg_equip_waste::on_pb_reset_clicked()
{
    GameConnection::Instance().SendEquipWasteCommand(GameConnection::kEquipWasteReset);
}

// Processing is the one button that asks first; a no sends nothing and leaves the grid as it is.
void dlg_equip_waste::on_pb_process_clicked()
{
    EquipmentWindowParts::Ask(Text(5481), this, [this](bool yes) { slot_send_proccess(yes); });
}

void dlg_equip_waste::slot_send_proccess(bool yes)
{
    if (yes)
        GameConnection::Instance().SendEquipWasteCommand(GameConnection::kEquipWasteProcess);
}

void dlg_equip_waste::on_pb_close_clicked() { Close(); }

void dlg_equip_waste::Close() { CloseGameWindow(this, WindowId::EquipWaste); }

bool dlg_equip_waste::event(QEvent *e)
{
    // QDialog is not given the key, as it would reject the dialog on Escape by itself and bypass
    // Close. No member is touched after Close.
    if (FormParts::IsEscape(e)) {
        Close();
        return false;
    }
    return QDialog::event(e);
}

// Ends a drag that came from elsewhere once the pointer leaves the window. One that began in the
// grid goes on, since taking a piece out means carrying it beyond the window.
void dlg_equip_waste::leaveEvent(QEvent *e)
{
    QDialog::leaveEvent(e);
    GameState *state = GameState::Current();
    if (state && state->dragInProgress && state->dragSource.kind != ItemLocation::Dismantle)
        state->dragInProgress = false;
}

// A spontaneous hide comes from the window system, for instance on minimising; the window is still
// open then, so a pending choice is kept.
void dlg_equip_waste::hideEvent(QHideEvent *e)
{
    // An amount still being chosen for a drop into the window would go out
    // for a window that is gone.
    if (!e->spontaneous())
        ItemCellInput::DropWindowGone(ItemLocation::Dismantle);
    QDialog::hideEvent(e);
}

// Nothing to draw here: the background label covers the whole 535 by 395.
void dlg_equip_waste::paintEvent(QPaintEvent *) {}
