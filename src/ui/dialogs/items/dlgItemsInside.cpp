/*
 * Shows which item types sit inside an item and asks the server to take one out. SetItem rebuilds
 * the name, picture and rows, each row carrying its type id under kTypeRole; a current row enables
 * the remove button, whose click reads that id back and sends it. Nothing is removed locally, so
 * the row stays until SetItem is called with a new list.
 */
#include "ui/dialogs/items/dlgItemsInside.h"

#include "core/GameState.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/items/ItemWindowForm.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

namespace {

constexpr int kBackgroundImage = 963;
const char *const kWhite = "color: rgb(255, 255, 255);";

// The type's picture: its first frame's cell (1, 1), layer 0.
const QPixmap *TypeSprite(const ItemType &type)
{
    // A type without frames, without an image in that cell or with sprite id 0 has no picture;
    // SetItem then leaves the label empty.
    if (type.Frames().size() == 0)
        return nullptr;
    const ItemImage *image = type.Frames()[0].FindImage(1, 1, 0);
    return image && image->spriteId ? SpriteStore::Instance().GetPixmap(image->spriteId) : nullptr;
}

} // namespace

dlgItemsInside::dlgItemsInside(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    FormParts::MakeFrameless(this, Qt::Tool);
    // The texts are fetched once, here. Without a game state they stay blank.
    if (const GameState *state = GameState::Current()) {
        lbl_title->setText(state->GetText(4232));
        lbl_list->setText(state->GetText(4239));
        pb_remove->setText(state->GetText(3865));
        pb_btn_close->setText(state->GetText(147));
    }
    // Has to follow SetupForm, since it pairs children with slots by object name: the clicked
    // signal of pb_remove goes to on_pb_remove_clicked. A child renamed in SetupForm alone loses
    // its slot.
    QMetaObject::connectSlotsByName(this);
}

dlgItemsInside::~dlgItemsInside() = default;

// No layout is at work, so positions have to be kept apart by hand: the list runs from y 140 to
// 434 and the buttons start at 451.
void dlgItemsInside::SetupForm()
{
    setObjectName(QStringLiteral("dlgItemsInside"));
    setFixedSize(285, 496);
    const ItemWindowForm::TitleStrip strip =
        ItemWindowForm::MakeTitleStrip(this, QRect(0, 2, 285, 23), QRect(0, 0, 285, 20), QPoint(270, 1));
    widget = strip.widget;
    lbl_title = strip.title;
    pb_move = strip.move;
    pb_close = strip.close;

    lbl_item = new QLabel(this);
    lbl_item->setObjectName(QStringLiteral("lbl_item"));
    lbl_item->setGeometry(7, 32, 64, 64);
    lbl_item->setAlignment(Qt::AlignCenter);
    lbl_item_name = FormParts::Stroke(this, "lbl_item_name", QRect(81, 29, 191, 20), QLatin1String(kWhite), true);
    lbl_item_name->setTextFormat(Qt::PlainText);
    lbl_item_name->setText(QStringLiteral("Item Name"));
    lbl_list = FormParts::Stroke(this, "lbl_list", QRect(10, 110, 191, 20), QLatin1String(kWhite), true);

    twg_list = new QTableWidget(this);
    twg_list->setObjectName(QStringLiteral("twg_list"));
    twg_list->setGeometry(8, 140, 272, 294);
    ItemWindowForm::SetupItemTable(twg_list);
    // The row the arrow keys make current is the one Remove takes: the list
    // follows it out of view.
    twg_list->setAutoScroll(true);
    twg_list->setColumnCount(1);
    // Leaves 272 - 258 = 14 pixels for the vertical scroll bar, which SetupItemTable keeps shown.
    twg_list->setColumnWidth(0, 258);
    twg_list->verticalHeader()->setDefaultSectionSize(20);
    twg_list->setIconSize(QSize(16, 16));
    twg_list->setWordWrap(false);
    // SetupItemTable turned selection off; this list needs one row picked at a time.
    twg_list->setSelectionMode(QAbstractItemView::SingleSelection);
    twg_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Replaces the sheet of SetupItemTable as a whole, so the transparent background has to be
    // repeated or the list would cover the window's picture.
    twg_list->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; color: rgb(180, 180, 180); }"));
    twg_list->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);

    pb_remove = FormParts::GreyButton(this, "pb_remove", QRect(12, 451, 111, 28), QString());
    pb_remove->setEnabled(false);
    pb_btn_close = FormParts::GreyButton(this, "pb_btn_close", QRect(162, 451, 111, 28), QString());
    // Return in the list is no click: only a click removes a kind.
    pb_remove->setAutoDefault(false);
    pb_btn_close->setAutoDefault(false);
}

// Clears first, then fills in what can be found: item type 0 or an unknown one leaves name and
// picture blank, but the rows are still built. Without a game state the rows lack their text and
// keep ids and icons.
void dlgItemsInside::SetItem(std::uint32_t itemType, const QVector<std::uint32_t> &inside)
{
    lbl_item->clear();
    lbl_item_name->clear();
    pb_remove->setEnabled(false);
    const GameState *state = GameState::Current();
    const ItemTypeDatabase &types = ItemTypeDatabase::Instance();
    if (const ItemType *type = itemType ? types.FindType(itemType) : nullptr) {
        // Both texts go through one arg call, so a name that itself contains %1 is taken
        // literally.
        if (state)
            lbl_item_name->setText(QStringLiteral("%1 : %2").arg(state->GetText(355), state->GetText(type->nameTextId)));
        if (const QPixmap *sprite = TypeSprite(*type))
            lbl_item->setPixmap(*sprite);
    }
    // No row may stay current across the rebuild, or the remove button could act on a choice made
    // in the old list.
    twg_list->setCurrentItem(nullptr);
    twg_list->setRowCount(0);
    // The answer to a removal lists the same item again and stays where the
    // player was; another item's list starts at its top.
    if (itemType != m_shownType)
        twg_list->verticalScrollBar()->setValue(0);
    m_shownType = itemType;
    // Skipped ids make row numbers differ from positions in inside: of known, unknown, known, the
    // third lands in row 1. The id therefore travels with its row.
    for (const std::uint32_t id : inside) {
        const ItemType *type = types.FindType(id);
        if (!type)
            continue;
        auto *row = new QTableWidgetItem(state ? state->GetText(type->nameTextId) : QString());
        row->setData(kTypeRole, id);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (const QPixmap *picture = type->GetPixmap())
            row->setIcon(QIcon(*picture));
        const int at = twg_list->rowCount();
        twg_list->insertRow(at);
        // The table owns the row from here on and deletes it when setRowCount(0) drops it.
        twg_list->setItem(at, 0, row);
    }
}

// current is null when the current row goes away without a successor, which switches the button
// off again.
void dlgItemsInside::on_twg_list_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *)
{
    pb_remove->setEnabled(current != nullptr);
}

// Sends the type id rather than the row number, so the request does not depend on the order shown.
void dlgItemsInside::on_pb_remove_clicked()
{
    const QTableWidgetItem *current = twg_list->currentItem();
    if (!current)
        return;
    GameConnection::Instance().SendItemsInsideRemove(current->data(kTypeRole).toUInt());
}

// Both close buttons and reject end here, so a change to how the window closes is made once.
void dlgItemsInside::Close() { CloseGameWindow(this, WindowId::ItemsInside); }

void dlgItemsInside::on_pb_close_clicked() { Close(); }

void dlgItemsInside::on_pb_btn_close_clicked() { Close(); }

// QDialog calls this on Escape; its own version would merely hide the dialog.
void dlgItemsInside::reject() { Close(); }

// The picture is drawn unscaled from the top left corner, under the child widgets; without an
// image nothing is painted.
void dlgItemsInside::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (const QImage *background = Skin::Image(kBackgroundImage))
        p.drawImage(0, 0, *background);
}
