/*
 * Lets the player upgrade an item's grade, optionally with a second item, and shows what the
 * result would be. The constructor builds the form once; SetItems then fills both cells, the
 * before and after lines and the list of needed items, while Reset empties them. Confirming only
 * sends a request: the window works out no result itself but shows the stat range and materials it
 * is handed. Status texts run separately through ShowStatus and a timer, so they are independent
 * of the items shown.
 */
#include "ui/dialogs/equipment/dlg_rarity_upgrade.h"

#include "core/GameState.h"
#include "core/ItemLocation.h"
#include "data/Item.h"
#include "data/ItemAttTypeInfo.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/equipment/EquipmentWindowParts.h"
#include "ui/dialogs/equipment/RarityGrade.h"
#include "ui/dialogs/items/ItemCellInput.h"
#include "ui/dialogs/items/wgt_item_move.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>

using EquipmentWindowParts::Text;

namespace {

constexpr int kStatusMs = 3000;
const QString kLight = QStringLiteral("color: rgb(230,230,230);");

// Sets up the name, grade and heading lines alike. ShowGrade later takes the light style off the
// grade labels, while the others keep it.
StrokeLabel *Line(QWidget *parent, const char *name, const QRect &at, int points)
{
    StrokeLabel *label = FormParts::Stroke(parent, name, at, kLight, true);
    label->setFont(Skin::AppFont(QFont::Bold, points));
    return label;
}

// Can be called again on the same label, as SetItems does for the expected grade: each call
// replaces both colour and text. Clearing the label later removes just the text; the colour stays
// until the next call.
void ShowGrade(StrokeLabel *label, int grade)
{
    // A style sheet's colour would win over the palette.
    label->setStyleSheet(QString());
    QPalette palette = label->palette();
    palette.setBrush(QPalette::All, QPalette::WindowText, RarityGrade::Colour(grade));
    label->setPalette(palette);
    label->setText(RarityGrade::Name(grade));
}

// Both cells share one location kind, so the slot tells them apart: 0 for the item to upgrade, 1
// for the second item. They accept drops from equipment slots as well as from container slots.
wgt_item_move *Cell(QWidget *parent, const char *name, const QRect &at, std::uint8_t slot)
{
    auto *cell = new wgt_item_move(parent);
    cell->setObjectName(QLatin1String(name));
    cell->setGeometry(at);
    cell->kind = ItemLocation::RarityUpgrade;
    cell->slot = slot;
    cell->AcceptKind(ItemLocation::ContainerSlot);
    cell->AcceptKind(ItemLocation::EquipmentSlot);
    return cell;
}

} // namespace

dlg_rarity_upgrade::dlg_rarity_upgrade(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    FormParts::MakeFrameless(this, Qt::Tool);
    timer.setObjectName(QStringLiteral("timer"));
    // Connected by hand, since the slot's name does not follow the on_<object name>_<signal>
    // pattern that connectSlotsByName looks for.
    connect(&timer, &QTimer::timeout, this, &dlg_rarity_upgrade::slot_timer_timeout);
}

dlg_rarity_upgrade::~dlg_rarity_upgrade() = default;

void dlg_rarity_upgrade::SetupForm()
{
    setObjectName(QStringLiteral("dlg_rarity_upgrade"));
    resize(556, 408);
    setMinimumSize(556, 408);
    lbl_background = FormParts::Picture(this, "lbl_background", QRect(0, 0, 556, 408), 1091);
    lbl_title = FormParts::Label(this, "lbl_title", QRect(0, 5, 556, 20), kLight, false);
    lbl_title->setAlignment(Qt::AlignCenter);
    lbl_title->setText(Text(4531));
    // The mover covers the top 32 pixels, title included. The close button lies inside that area
    // and is made afterwards, so it stays on top and gets its own clicks.
    pb_move = FormParts::Mover(this, "pb_move", QRect(0, 0, 556, 32), this);
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(536, 10, 11, 11));
    lbl_text = new QTextEdit(this);
    lbl_text->setObjectName(QStringLiteral("lbl_text"));
    lbl_text->setGeometry(155, 46, 384, 47);
    lbl_text->setReadOnly(true);
    lbl_text->setFrameShape(QFrame::NoFrame);
    lbl_text->setFont(Skin::AppFont(QFont::Normal, 8));
    lbl_text->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; color: white; }"));
    lbl_text->verticalScrollBar()->setStyleSheet(QLatin1String(Skin::VerticalScrollBarStyle()));
    lbl_text->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    lbl_text->setPlainText(Text(4532));
    // Has no picture yet; SetItems sets one when there is a first item. It is larger than the cell
    // it surrounds and reaches beneath the text box.
    lbl_item1_back = FormParts::Label(this, "lbl_item1_back", QRect(4, 41, 163, 163), QString(), false);
    wgt_item = Cell(this, "wgt_item", QRect(53, 89, 64, 64), 0);
    lbl_item1_name = Line(this, "lbl_item1_name", QRect(175, 104, 351, 16), 9);
    lbl_item1_rarity = Line(this, "lbl_item1_rarity", QRect(169, 134, 160, 16), 8);
    lbl_item1_rarity2 = Line(this, "lbl_item1_rarity2", QRect(378, 134, 160, 16), 8);
    lbl_item1_att = FormParts::Stroke(this, "lbl_item1_att", QRect(169, 156, 160, 16), kLight, false);
    lbl_item1_att2 = FormParts::Stroke(this, "lbl_item1_att2", QRect(378, 156, 160, 16), kLight, false);
    lbl_item2_back = FormParts::Label(this, "lbl_item2_back", QRect(17, 198, 131, 131), QString(), false);
    wgt_item_change = Cell(this, "wgt_item_change", QRect(50, 230, 64, 64), 1);
    lbl_item2_name = Line(this, "lbl_item2_name", QRect(160, 243, 160, 16), 8);
    lbl_item2_rarity = Line(this, "lbl_item2_rarity", QRect(160, 264, 130, 16), 8);
    lbl_item2_alert = FormParts::Stroke(this, "lbl_item2_alert", QRect(150, 287, 181, 40),
                                        QStringLiteral("color: rgb(230,0,0);"), false);
    lbl_item2_alert->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_item2_alert->setWordWrap(true);
    lbl_item2_alert->setText(Text(7202));
    // The warning's text is fixed here, and SetItems merely shows or hides it depending on whether
    // there is a second item.
    lbl_item2_alert->hide();
    lbl_needed_item = Line(this, "lbl_needed_item", QRect(346, 190, 161, 16), 8);
    lbl_needed_item->setText(Text(2250));
    twg_list = new QTableWidget(this);
    twg_list->setObjectName(QStringLiteral("twg_list"));
    twg_list->setGeometry(342, 215, 202, 141);
    twg_list->setColumnCount(1);
    // The column is 22 pixels narrower than the table, which leaves room for the vertical scroll
    // bar when the list grows long.
    twg_list->setColumnWidth(0, 180);
    twg_list->horizontalHeader()->hide();
    twg_list->verticalHeader()->hide();
    twg_list->verticalHeader()->setDefaultSectionSize(18);
    twg_list->setShowGrid(false);
    twg_list->setFocusPolicy(Qt::NoFocus);
    twg_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    twg_list->setSelectionMode(QAbstractItemView::NoSelection);
    twg_list->setIconSize(QSize(16, 16));
    twg_list->setFont(Skin::AppFont(QFont::Normal, 8));
    twg_list->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; border: none; color: white; }"));
    twg_list->verticalScrollBar()->setStyleSheet(QLatin1String(Skin::VerticalScrollBarStyle()));
    twg_list->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    lbl_error = FormParts::Label(this, "lbl_error", QRect(9, 320, 324, 41), QStringLiteral("color: rgb(230,30,30);"),
                                 false);
    lbl_error->setFont(Skin::AppFont(QFont::Normal, 8));
    lbl_error->setAlignment(Qt::AlignCenter);
    lbl_error->setWordWrap(true);
    pb_confirm = new GameBtn(this);
    pb_confirm->setObjectName(QStringLiteral("pb_confirm"));
    pb_confirm->setGeometry(288, 370, 116, 27);
    pb_confirm->setText(Text(111));
    pb_close2 = new GameBtn(this);
    pb_close2->setObjectName(QStringLiteral("pb_close2"));
    pb_close2->setGeometry(428, 370, 116, 27);
    pb_close2->setText(Text(147));
    // Return in the window is no press: only a click upgrades or closes.
    for (GameBtn *b : {pb_confirm, pb_close2})
        b->setAutoDefault(false);
    // The order matters: each lower() puts its widget beneath all the others, so the background
    // must come last. Lowered earlier, it would end up covering the two item pictures.
    lbl_item1_back->lower();
    lbl_item2_back->lower();
    lbl_background->lower();
    // Needs the buttons to exist under their object names, as it matches those against the
    // on_..._clicked slots. A mismatch leaves a button dead and shows up only at run time.
    QMetaObject::connectSlotsByName(this);
}

void dlg_rarity_upgrade::SetItems(const std::shared_ptr<Item> &first, const std::shared_ptr<Item> &second,
                                  std::uint32_t rangeLow, std::uint32_t rangeHigh,
                                  const std::vector<RarityMaterial> &materials)
{
    // Without a current game state the call changes nothing, so the earlier contents stay.
    if (!GameState::Current())
        return;
    if (first) {
        lbl_item1_name->setText(EquipmentWindowParts::NameWithLevel(first.get()));
        const int grade = int(first->GetAttributeValue(kGradeAttribute));
        ShowGrade(lbl_item1_rarity, grade);
        // Without a second item the upgrade is shown as one grade up: an item of grade 2 shows 2
        // on the left and 3 on the right. A second item overwrites the right-hand label further
        // down.
        ShowGrade(lbl_item1_rarity2, grade + 1);
        // Which stat is compared depends on the item's equipment type. With a value of 120 and a
        // range of 130 to 150, the left line ends in "120" and the right one in "130~150". An item
        // whose value is 0 gets neither line, whatever the range.
        const std::uint8_t stat = EquipmentWindowParts::StatAttribute(first->GetEquipTypeChar());
        const qint32 v = first->GetAttributeSigned(stat);
        if (v != 0) {
            const QString name = Text(GetItemAttTextId(stat));
            lbl_item1_att->setText(QStringLiteral("%1 : %2").arg(name).arg(v));
            lbl_item1_att2->setText(QStringLiteral("%1 : %2~%3").arg(name).arg(rangeLow).arg(rangeHigh));
        } else {
            lbl_item1_att->clear();
            lbl_item1_att2->clear();
        }
        if (const QImage *back = Skin::Image(1092))
            lbl_item1_back->setPixmap(QPixmap::fromImage(*back));
    } else {
        for (StrokeLabel *label : {lbl_item1_name, lbl_item1_rarity, lbl_item1_rarity2, lbl_item1_att, lbl_item1_att2})
            label->clear();
    }
    // Either pointer may be null here; Reset passes null in the same way to empty a cell.
    wgt_item->SetItem(first);
    wgt_item_change->SetItem(second);
    if (second) {
        lbl_item2_name->setText(EquipmentWindowParts::Name(second.get()));
        const int grade = int(second->GetAttributeValue(kGradeAttribute));
        ShowGrade(lbl_item2_rarity, grade);
        // Must run after the first item's block, which has already written grade + 1 into this
        // label. With a first item of grade 2 and a second of grade 4, the label goes from 3 to 4.
        ShowGrade(lbl_item1_rarity2, grade);
        if (const QImage *back = Skin::Image(1093))
            lbl_item2_back->setPixmap(QPixmap::fromImage(*back));
        lbl_item2_alert->show();
    } else {
        lbl_item2_name->clear();
        lbl_item2_rarity->clear();
        lbl_item2_alert->hide();
    }
    // Rows are appended below, so without this each call would add its materials to those of the
    // call before.
    ClearList();
    for (const RarityMaterial &material : materials) {
        // A material whose type is not in the database is left out, so the list can be shorter
        // than the vector.
        const ItemType *type = ItemTypeDatabase::Instance().FindType(material.itemTypeId);
        if (!type)
            continue;
        // The first arg() fills %1, and the second fills the two markers left, the last with an
        // empty string. A count of 5 thus gives "5x", the item's name and a trailing space.
        const QString text = QStringLiteral("%1x %2 %3").arg(material.count).arg(Text(type->nameTextId), QString());
        auto *row = new QTableWidgetItem(text);
        row->setData(Qt::UserRole + 1, material.itemTypeId);
        row->setData(Qt::UserRole + 2, material.count);
        row->setToolTip(PlainToolTip(text));
        // A type without a picture still gets its row, just with no icon.
        if (const QPixmap *picture = type->GetPixmap())
            row->setIcon(QIcon(*picture));
        // The row has to be inserted first, as setItem only places items at positions inside the
        // table. From then on the table owns the item and deletes it when the row goes.
        const int at = twg_list->rowCount();
        twg_list->insertRow(at);
        twg_list->setItem(at, 0, row);
    }
}

void dlg_rarity_upgrade::ClearList()
{
    // Drops the current item before the rows, so the table never points at an item that is being
    // deleted. Setting the row count to 0 deletes the items themselves.
    twg_list->setCurrentItem(nullptr);
    twg_list->setRowCount(0);
}

// Leaves the status line and its timer alone, so a text shown just before the window is emptied
// can still be read for its full time.
void dlg_rarity_upgrade::Reset()
{
    wgt_item->SetItem(nullptr);
    wgt_item_change->SetItem(nullptr);
    for (StrokeLabel *label : {lbl_item1_name, lbl_item1_rarity, lbl_item1_rarity2, lbl_item1_att, lbl_item1_att2,
                               lbl_item2_name})
        label->clear();
    lbl_item2_rarity->clear();
    ClearList();
}

void dlg_rarity_upgrade::ShowStatus(const QString &text)
{
    lbl_error->setText(text);
    // Starting a running timer restarts its countdown. A text set 2 seconds after another
    // therefore stays until second 5 and is not wiped at second 3 by the earlier one.
    timer.start(kStatusMs);
}

// The timer is not single-shot and goes on firing every 3 seconds; clearing a label that is
// already empty changes nothing.
void dlg_rarity_upgrade::slot_timer_timeout() { lbl_error->clear(); }

// Sends at once, without a question first. The cells and the list stay as they are until SetItems
// or Reset is called.
void dlg_rarity_upgrade::on_pb_confirm_clicked() { GameConnection::Instance().SendRarityUpgradeConfirm(); }

void dlg_rarity_upgrade::on_pb_close_clicked() { Close(); }

void dlg_rarity_upgrade::on_pb_close2_clicked() { Close(); }

void dlg_rarity_upgrade::Close() { CloseGameWindow(this, WindowId::RarityUpgrade); }

bool dlg_rarity_upgrade::event(QEvent *e)
{
    // Caught before QDialog sees it, because QDialog answers Escape with reject(), which would
    // hide the dialog without going through CloseGameWindow. The return follows at once so that no
    // member is used after Close.
    if (FormParts::IsEscape(e)) {
        Close();
        return false;
    }
    return QDialog::event(e);
}

// Resets the drag flag that the windows share through the game state, once the base class has
// handled the event.
void dlg_rarity_upgrade::leaveEvent(QEvent *e)
{
    QDialog::leaveEvent(e);
    if (GameState *state = GameState::Current())
        state->dragInProgress = false;
}

// Hides that come from the window system, such as minimising, are spontaneous and leave a pending
// amount alone, since the window is still there.
void dlg_rarity_upgrade::hideEvent(QHideEvent *e)
{
    // An amount still being chosen for a drop into the window would go out
    // for a window that is gone.
    if (!e->spontaneous())
        ItemCellInput::DropWindowGone(ItemLocation::RarityUpgrade);
    QDialog::hideEvent(e);
}
