/*
 * Shows an item with its gem sockets and sends the player's request to remove a set gem or to
 * confirm placed ones. The constructor builds the fixed parts; SetItem then fills the item cell,
 * name and grade and replaces the table's rows with one gemWidget per shown socket. A row shares
 * its socket record and paints its texts from it. Requests go out only after a question is
 * answered with yes, and sending changes nothing on screen: new contents come through another
 * SetItem call.
 */
#include "ui/dialogs/equipment/dlg_gems.h"

#include "core/GameState.h"
#include "core/ItemLocation.h"
#include "data/Item.h"
#include "data/ItemAttTypeInfo.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/equipment/EquipmentWindowParts.h"
#include "ui/dialogs/equipment/RarityGrade.h"
#include "ui/dialogs/items/ItemCellInput.h"
#include "ui/dialogs/items/wgt_item_move.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>

using EquipmentWindowParts::Text;

namespace {

// This id lies within 52..73, which AttributeLine skips, so a gem's grade appears on its own line
// and never as its first attribute.
constexpr std::uint8_t kGradeAttribute = 54;
const QString kLight = QStringLiteral("color: rgb(230,230,230);");

// Empty-socket picture and text by socket kind 1..5.
constexpr struct
{
    int image;
    std::uint32_t text;
} kSocketKinds[] = {{1085, 6003}, {1084, 6006}, {1088, 6007}, {1087, 6004}, {1086, 6005}};

// Guards the lookups at kSocketKinds[kind - 1]: kind 3 reads entry 2, image 1088 with text 6007,
// while 0 or 6 would read outside the five entries.
bool KnownKind(std::uint8_t kind) { return kind >= 1 && kind <= 5; }

// The grade of an item (0 without the attribute).
int Grade(const Item &item) { return int(item.GetAttributeSigned(kGradeAttribute)); }

} // namespace

// ---------------------------------------------------------------- rows

gemWidget::gemWidget(const std::shared_ptr<gemInfo> &socket, std::uint8_t kind, std::uint8_t second,
                     std::int32_t index, QWidget *parent)
    : QWidget(parent), info(socket), socketKind(kind), secondKind(second), socketIndex(index)
{
    cell = new wgt_item_move(this);
    cell->setObjectName(QStringLiteral("wgt_gem"));
    cell->setGeometry(25, 5, 76, 76);
    cell->kind = ItemLocation::GemSocket;
    // Slot 0 belongs to the window's main item cell, which has the same location kind, so socket 0
    // becomes slot 1 and socket 4 slot 5. The removal request uses socketIndex instead, which
    // stays zero-based.
    cell->slot = std::uint8_t(index + 1);
    cell->AcceptKind(ItemLocation::ContainerSlot);
    cell->InsertImage(1089, QRect(9, 9, 59, 59), false);
    btn_remove = FormParts::GreyButton(this, "btn_remove", QRect(305, 37, 80, 30), Text(3865));
    // Hidden first and shown again only for a set gem, so neither a gem that is merely placed nor
    // an empty socket offers removal.
    btn_remove->hide();
    // A null info counts as an empty socket and falls through to the picture for the socket kind.
    // A kind outside 1..5 leaves just the base picture inserted above.
    if (info && info->gem) {
        cell->SetItem(info->gem);
        cell->SetItemRect(QRect(17, 17, 42, 42));
        if (info->set) {
            cell->InsertImage(1090, QRect(0, 0, 76, 76), false);
            btn_remove->show();
        }
    } else if (KnownKind(socketKind)) {
        cell->InsertImage(kSocketKinds[socketKind - 1].image, QRect(9, 9, 59, 59), false);
    }
    // Connected by hand because this class never calls connectSlotsByName; the slot's name alone
    // would not bind it to the button.
    connect(btn_remove, &QPushButton::clicked, this, &gemWidget::on_btn_remove_clicked);
}

// Walks the ids upwards and returns at the first match, so the lowest qualifying id wins even if
// the gem has several attributes. The table is asked only for non-zero values.
QString gemWidget::AttributeLine(const Item &gem)
{
    for (quint32 id = 9; id <= 86; ++id) {
        if (id == 45 || (id >= 52 && id <= 73))
            continue;
        const qint32 v = gem.GetAttributeSigned(quint8(id));
        const auto describe = v != 0 ? GetItemAttTypeInfo(id) : nullptr;
        if (!describe)
            continue;
        const QString name = Text(describe->textId);
        // A scale of 1 prints the raw number. Any other scale means hundredths, printed with two
        // decimals and zero-padded to five characters: 250 gives "02.50" and 1234 gives "12.34".
        const QString value = describe->scale == 1
                                  ? QString::number(v)
                                  : QStringLiteral("%1").arg(double(float(v) * 0.01f), 5, 'f', 2, QLatin1Char('0'));
        // The suffix is appended after arg() has run, so a percent sign in it is never taken for a
        // place marker.
        return QStringLiteral("%1 : %2").arg(name, value) + describe->suffix;
    }
    return QString();
}

void gemWidget::on_btn_remove_clicked()
{
    const Item *gem = info ? info->gem.get() : nullptr;
    const QString question = Text(6348)
                                 .arg(EquipmentWindowParts::Name(gem))
                                 .arg(info ? info->firstRemovalValue : 0)
                                 .arg(info ? info->secondRemovalValue : 0);
    // Copied so that the callback captures a plain number and not this row: SetItem may replace
    // and delete the row while the question is still open.
    const std::uint32_t index = std::uint32_t(socketIndex);
    EquipmentWindowParts::Ask(question, this, [index](bool yes) {
        if (yes)
            GameConnection::Instance().SendGemsRemove(index);
    });
}

void gemWidget::paintEvent(QPaintEvent *)
{
    // Without a current game state the row paints nothing, the same condition under which SetItem
    // does nothing.
    if (!GameState::Current())
        return;
    QPainter p(this);
    Skin::DrawAt(p, QPoint(100, 7), 1094);
    const Item *gem = info ? info->gem.get() : nullptr;
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    // A gem takes up to three lines, at y 9, 29 and 49. The return after them keeps the
    // empty-socket texts from being drawn over it.
    if (gem) {
        EquipmentWindowParts::DrawOutlined(p, QRect(110, 9, 208, 15), flags, 8, true, QColor(250, 250, 250),
                                           EquipmentWindowParts::NameWithLevel(gem), true);
        // Grade 0, which is also what a gem without the attribute yields, still gets its line;
        // only a negative value leaves the line out.
        const int grade = Grade(*gem);
        if (grade >= 0)
            EquipmentWindowParts::DrawOutlined(p, QRect(110, 29, 160, 15), flags, 8, true, RarityGrade::Colour(grade),
                                               RarityGrade::Name(grade), true);
        const QString line = AttributeLine(*gem);
        if (!line.isEmpty())
            EquipmentWindowParts::DrawOutlined(p, QRect(110, 49, 160, 15), flags, 8, true, QColor(200, 200, 200),
                                               line, true);
        return;
    }
    p.setFont(Skin::AppFont(QFont::Bold, 8));
    p.setPen(QColor(230, 230, 230));
    p.drawText(QPoint(110, 20), Text(6018));
    if (KnownKind(socketKind))
        p.drawText(QPoint(110, 40), Text(kSocketKinds[socketKind - 1].text));
}

// ---------------------------------------------------------------- window

dlg_gems::dlg_gems(QWidget *parent) : QWidget(parent)
{
    SetupForm();
    FormParts::MakeFrameless(this, Qt::Tool);
}

dlg_gems::~dlg_gems() = default;

void dlg_gems::SetupForm()
{
    setObjectName(QStringLiteral("dlg_gems"));
    resize(399, 553);
    lbl_background = FormParts::Picture(this, "lbl_background", QRect(0, 0, 399, 553), 1083);
    wgt_item = new wgt_item_move(this);
    wgt_item->setObjectName(QStringLiteral("wgt_item"));
    wgt_item->setGeometry(2, 5, 131, 131);
    wgt_item->kind = ItemLocation::GemSocket;
    // Slot 0 marks the main item; the socket rows take the slots from 1 upwards.
    wgt_item->slot = 0;
    wgt_item->AcceptKind(ItemLocation::ContainerSlot);
    lbl_item_name = FormParts::Stroke(this, "lbl_item_name", QRect(146, 47, 226, 16), kLight, true);
    lbl_item_name->setFont(Skin::AppFont(QFont::Bold, 9));
    lbl_item_rarity = FormParts::Stroke(this, "lbl_item_rarity", QRect(146, 72, 166, 16), kLight, true);
    lbl_item_rarity->setFont(Skin::AppFont(QFont::Bold, 9));
    // Five rows of 74 pixels make 370, which fits the table's height of 371, so the scroll bars
    // can stay off. A change to kShownSockets or the row height needs the geometry below changed
    // with it.
    twg_gems = new QTableWidget(kShownSockets, 1, this);
    twg_gems->setObjectName(QStringLiteral("twg_gems"));
    twg_gems->setGeometry(5, 125, 401, 371);
    twg_gems->setColumnWidth(0, 385);
    twg_gems->horizontalHeader()->hide();
    twg_gems->verticalHeader()->hide();
    twg_gems->verticalHeader()->setDefaultSectionSize(74);
    twg_gems->setShowGrid(false);
    twg_gems->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    twg_gems->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    twg_gems->setSelectionMode(QAbstractItemView::NoSelection);
    twg_gems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    twg_gems->setFocusPolicy(Qt::NoFocus);
    twg_gems->setDropIndicatorShown(false);
    twg_gems->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; border: none; }"));
    lbl_error = FormParts::Label(this, "lbl_error", QRect(3, 491, 393, 20), QStringLiteral("color: rgb(230,30,30);"),
                                 false);
    lbl_error->setFont(Skin::AppFont(QFont::Normal, 8));
    lbl_error->setAlignment(Qt::AlignCenter);
    pb_confirm = new GameBtn(this);
    pb_confirm->setObjectName(QStringLiteral("pb_confirm"));
    pb_confirm->setGeometry(60, 513, 116, 30);
    pb_confirm->setText(Text(111));
    // Stays disabled until SetItem finds a gem that is placed but not yet set.
    pb_confirm->setEnabled(false);
    pb_close2 = new GameBtn(this);
    pb_close2->setObjectName(QStringLiteral("pb_close2"));
    pb_close2->setGeometry(220, 513, 116, 30);
    pb_close2->setText(Text(147));
    // The title bar lies over the rest.
    lbl_title = FormParts::Label(this, "lbl_title", QRect(0, 2, 399, 20), kLight, false);
    lbl_title->setAlignment(Qt::AlignCenter);
    lbl_title->setText(Text(4303));
    pb_move = FormParts::Mover(this, "pb_move", QRect(0, 0, 399, 25), this);
    // Made after the mover, whose area covers it: later siblings lie on top, so the close button
    // still gets its clicks.
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(383, 6, 11, 11));
    lbl_background->lower();
    // Binds the on_<object name>_clicked slots, so it must come after the buttons exist and have
    // their names. Renaming a button or its slot alone breaks the link without a compile error.
    QMetaObject::connectSlotsByName(this);
}

void dlg_gems::SetItem(std::uint8_t socketKind, std::uint8_t secondKind, const std::shared_ptr<Item> &item,
                       const gemInfoList &sockets)
{
    if (!GameState::Current())
        return;
    // Disabled before the check for an empty list, so a call without sockets leaves the previous
    // contents visible but nothing to confirm.
    pb_confirm->setEnabled(false);
    if (sockets.empty())
        return;
    wgt_item->ClearImages();
    wgt_item->SetItem(item);
    wgt_item->SetItemRect(QRect(34, 34, 64, 64));
    if (item)
        wgt_item->InsertImage(1093, QRect(1, 1, 131, 131), false);
    lbl_item_name->setText(EquipmentWindowParts::NameWithLevel(item.get()));
    if (item && Grade(*item) >= 0) {
        const int grade = Grade(*item);
        // The light colour given in SetupForm is a style sheet, which would win over the palette's
        // grade colour, so it is removed first.
        lbl_item_rarity->setStyleSheet(QString());
        QPalette palette = lbl_item_rarity->palette();
        palette.setBrush(QPalette::All, QPalette::WindowText, RarityGrade::Colour(grade));
        lbl_item_rarity->setPalette(palette);
        lbl_item_rarity->setText(RarityGrade::Name(grade));
    }
    // Clears all five rows and not just those about to be filled: going from four sockets to two
    // would otherwise leave two old rows standing. deleteLater puts the deletion off to the event
    // loop, so a row whose handler is still running is not destroyed beneath it.
    for (int row = 0; row < kShownSockets; ++row) {
        if (QWidget *old = twg_gems->cellWidget(row, 0)) {
            twg_gems->removeCellWidget(row, 0);
            old->deleteLater();
        }
    }
    bool placed = false;
    // Only five rows exist; further sockets are not made.
    const int shown = int(std::min<size_t>(sockets.size(), kShownSockets));
    for (int i = 0; i < shown; ++i) {
        const auto &socket = sockets[size_t(i)];
        // One gem that is present but not set is enough. With a set gem, a placed gem and an empty
        // socket, the second turns this true and it stays true. Null records are passed over.
        placed = placed || (socket && socket->gem && !socket->set);
        twg_gems->setItem(i, 0, new QTableWidgetItem());
        // The row is made without a parent because setCellWidget hands its ownership to the table.
        // Every row gets the same socket kind; only the record and the index differ.
        twg_gems->setCellWidget(i, 0, new gemWidget(socket, socketKind, secondKind, i));
    }
    pb_confirm->setEnabled(placed);
}

void dlg_gems::on_pb_confirm_clicked()
{
    // Unlike removal, the request carries no socket index, so one yes covers the window as a
    // whole.
    EquipmentWindowParts::Ask(Text(5977), this, [](bool yes) {
        if (yes)
            GameConnection::Instance().SendGemsConfirm();
    });
}

void dlg_gems::on_pb_close_clicked() { Close(); }

void dlg_gems::on_pb_close2_clicked() { Close(); }

void dlg_gems::Close() { CloseGameWindow(this, WindowId::Gems); }

bool dlg_gems::event(QEvent *e)
{
    // Escape is caught here and takes the same path as both close buttons. The return follows at
    // once so that no member is used after Close.
    if (FormParts::IsEscape(e)) {
        Close();
        return false;
    }
    return QWidget::event(e);
}

// The drag flag is shared through the game state, so it is reset as soon as the pointer leaves the
// window; without a current state there is nothing to reset.
void dlg_gems::leaveEvent(QEvent *e)
{
    QWidget::leaveEvent(e);
    if (GameState *state = GameState::Current())
        state->dragInProgress = false;
}

// A spontaneous hide comes from the window system, for example on minimising. The window still
// exists then, so a pending amount is kept.
void dlg_gems::hideEvent(QHideEvent *e)
{
    // An amount still being chosen for a drop into the window would go out
    // for a window that is gone.
    if (!e->spontaneous())
        ItemCellInput::DropWindowGone(ItemLocation::GemSocket);
    QWidget::hideEvent(e);
}

void dlg_gems::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Alpha 153 of 255 makes the black sheet 60 percent opaque.
    FormParts::PaintSheet(p, size(), QColor(0, 0, 0, 153));
}
