/*
 * Shows the loot container of the game state as a scrolled list, one row widget per filled slot,
 * and turns clicks on it into requests to the server. Rebuild is where rows are made: it drops the
 * old ones, sets title and icon from the container's type and gives every row its slot number and
 * a share of its item. The rows never change the loot themselves; a press starts a move through
 * ItemCellInput, a double-click asks for one item, and the list follows at the next Rebuild.
 */
#include "ui/dialogs/items/dlg_corpse.h"

#include "base/GameTexts.h"
#include "core/GameState.h"
#include "data/Container.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "data/SpriteStore.h"
#include "net/GameConnection.h"
#include "ui/dialogs/items/ItemCellInput.h"
#include "ui/dialogs/items/ItemWindowForm.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/ResizeButton.h"
#include "ui/widgets/Skin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Title text until a corpse is shown, and for a corpse whose type has no name of its own.
constexpr uint32_t kLootTitle = 2678;
constexpr uint8_t kLootLocation = 7;
constexpr int kSpriteSize = 64;

// Loaded at the first paint of a row and then shared, so that later paints do not decode the
// picture again.
const QImage &RowLine()
{
    static const QImage line(QStringLiteral(":/imagens/borda loot.png"));
    return line;
}

} // namespace

// Works in two passes: the first finds the side n of the square, the second draws it. With 2 rows
// and 2 columns, a lone sprite at row 2, column 2 gives n = 1 and a picture of 64 by 64; one more
// at row 1, column 2 gives 2 - 1 + 1 = 2, so 128 by 128. A frame without sprites still gives a
// transparent 64 by 64 picture, not a null one.
QImage ComposeCorpsePicture(const ItemType &type)
{
    const ItemFrame *frame = type.FindFrame('D', 0, 0);
    if (!frame)
        return {};
    const int columns = std::min<int>(type.columns, ItemType::kMaxPictureColumns);
    const int rows = std::min<int>(type.rows, ItemType::kMaxPictureRows);
    // The square reaches from the bottom-right corner to the farthest sprite.
    int n = 1;
    for (int row = 1; row <= rows; ++row) {
        for (int column = 1; column <= columns; ++column) {
            const ItemImage *cell = frame->FindImage(quint8(row), quint8(column), 0);
            if (cell && cell->spriteId != 0)
                n = std::max({n, rows - row + 1, columns - column + 1});
        }
    }
    QImage image(n * kSpriteSize, n * kSpriteSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and cells without a sprite are never drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            // Lines both grids up at the bottom-right corner: with 3 columns and n = 2, i = 1 is
            // column 2. With 1 column and n = 2, i = 1 gives column 0, which is skipped and stays
            // transparent.
            const int column = i + columns - n;
            const int row = j + rows - n;
            if (column < 1 || row < 1)
                continue;
            const ItemImage *cell = frame->FindImage(quint8(row), quint8(column), 0);
            if (!cell || cell->spriteId == 0)
                continue;
            if (const QPixmap *sprite = SpriteStore::Instance().GetPixmap(cell->spriteId))
                painter.drawPixmap(QRect((i - 1) * kSpriteSize, (j - 1) * kSpriteSize, kSpriteSize, kSpriteSize),
                                   *sprite);
        }
    }
    return image;
}

// ---------------------------------------------------------------- row

corpseItemWidget::corpseItemWidget(QWidget *parent, uint8_t lootSlot, const std::shared_ptr<Item> &item)
    : QWidget(parent), m_lootSlot(lootSlot), m_item(item)
{
    setObjectName(QStringLiteral("corpseItemWidget"));
    setFocusPolicy(Qt::NoFocus);
}

corpseItemWidget::~corpseItemWidget() = default;

void corpseItemWidget::paintEvent(QPaintEvent *)
{
    ++m_paints;
    if (!m_item)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(Skin::AppFont(75, 7));
    p.drawImage(0, 35, RowLine());
    p.setOpacity(0.6);
    p.fillRect(QRect(0, 0, 34, 34), Qt::black);
    // The 0.6 applies to the dark square alone; left on, it would fade the picture and the texts
    // too.
    p.setOpacity(1.0);
    if (const QPixmap *picture = m_item->GetPixmap())
        p.drawPixmap(QRect(1, 1, 32, 32), *picture);
    const ItemType *type = m_item->GetType();
    const QString name = type ? GameTexts::Text(type->nameTextId) : QString();
    p.setPen(IsHovered() ? QColor(Qt::white) : QColor(180, 180, 180));
    p.drawText(QRect(43, 0, 160, 36), Qt::AlignLeft | Qt::AlignVCenter, name);
    if (type && type->stackable) {
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 31, 33), Qt::AlignRight | Qt::AlignBottom, QString::number(m_item->GetCount()));
    }
}

void corpseItemWidget::mousePressEvent(QMouseEvent *event)
{
    // Accepted whatever the button, so the press does not travel on to the widgets behind the row.
    event->accept();
    if (!m_item || event->button() != Qt::LeftButton)
        return;
    ItemLocation source;
    source.kind = ItemLocation::Loot;
    source.itemType = int32_t(m_item->GetTypeId());
    source.count = int32_t(m_item->GetCount());
    // The container slot, not the row number: empty slots have no row, so with slots 0 and 3
    // filled the second row names slot 3.
    source.index = m_lootSlot;
    ItemCellInput::PressItem(source);
}

// Qt delivers the first click of a double-click as an ordinary press, so PressItem has already run
// when this request goes out.
void corpseItemWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (m_item && event->button() == Qt::LeftButton)
        GameConnection::Instance().SendLootTakeOne(m_lootSlot);
}

// Lit is whatever lies under the pointer when painted: a row the list shows,
// places or scrolls under the pointer, or away from it, gets no enter or
// leave, but is painted again.
bool corpseItemWidget::IsHovered() const
{
    const QWidget *under = QApplication::widgetAt(QCursor::pos());
    return under && (under == this || isAncestorOf(under));
}

void corpseItemWidget::enterEvent(QEvent *) { update(); }

void corpseItemWidget::leaveEvent(QEvent *) { update(); }

// ---------------------------------------------------------------- window

dlg_corpse::dlg_corpse(QWidget *parent) : QWidget(parent) { SetupUi(); }

dlg_corpse::~dlg_corpse() = default;

void dlg_corpse::SetupUi()
{
    const ItemWindowForm::Form form = ItemWindowForm::MakeForm(this, "dlg_corpse", 200, 331);
    wgt_title = form.title.bar;
    lbl_icon = form.title.icon;
    lbl_title = form.title.title;
    pb_close = form.title.close;
    if (const GameState *state = GameState::Current())
        lbl_title->setText(state->GetText(kLootTitle));

    wgt_central = form.central;
    tableWidget = form.table;
    tableWidget->setColumnCount(1);
    tableWidget->setColumnWidth(0, 180);
    tableWidget->verticalHeader()->setDefaultSectionSize(37);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 4, 0, 4);
    pb_take_all = new GameBtn(this);
    pb_take_all->setObjectName(QStringLiteral("pb_take_all"));
    pb_take_all->setMinimumSize(90, 25);
    pb_take_all->setFocusPolicy(Qt::NoFocus);
    pb_take_all->setText(QStringLiteral("Take All"));
    pb_take_all->setStyleSheet(QStringLiteral(
        "QPushButton { color: rgb(230, 230, 230); border: none; outline: none; background-color: rgb(90, 90, 90); "
        "margin: 0px; padding: 0px; }\nQPushButton:pressed { background-color: rgb(60, 60, 60); }"));
    buttons->addStretch();
    buttons->addWidget(pb_take_all);
    buttons->addStretch();
    form.column->addLayout(buttons);

    pb_height = ItemWindowForm::AddHeightButton(this, form.column);
    pb_height->setMaximumWidth(1000);

    // Connects slots such as on_pb_take_all_clicked by object name, so it has to run after the
    // buttons exist; a renamed button would lose its slot.
    QMetaObject::connectSlotsByName(this);
}

void dlg_corpse::Rebuild()
{
    const GameState *state = GameState::Current();
    if (!state)
        return;
    const std::shared_ptr<Container> loot = state->lootContainer;
    // The server's answer to a row taken far down refills the same corpse:
    // the list stays where it was, or the next click would take a row the
    // player did not aim at.
    const bool same = loot && m_shown.lock() == loot;
    const int place = same ? tableWidget->verticalScrollBar()->value() : 0;
    // A row of the corpse shown before, still dragged or waiting for its
    // amount, names its slot: the move would take from this corpse.
    if (!same)
        ItemCellInput::EndMoveFrom(ItemLocation::Loot);
    m_shown = loot;
    tableWidget->setCurrentItem(nullptr);
    // The table deletes the row widgets with its rows, so m_rows is emptied along with it;
    // UpdateTimedItems would otherwise walk dead pointers.
    tableWidget->setRowCount(0);
    m_rows.clear();
    if (!loot)
        return;

    const ItemType *type = loot->GetType();
    QString name = type && type->nameTextId != 0 ? state->GetText(type->nameTextId) : QString();
    if (name.isEmpty())
        name = state->GetText(kLootTitle);
    lbl_title->setText(name);
    if (type && type->typeCode == 'T') {
        m_picture = ComposeCorpsePicture(*type);
        if (!m_picture.isNull())
            lbl_icon->setPixmap(QPixmap::fromImage(m_picture));
    }

    for (int slot = 0; slot < loot->GetCapacity(); ++slot) {
        const std::shared_ptr<Item> item = loot->GetItem(quint8(slot));
        if (!item)
            continue;
        const int row = tableWidget->rowCount();
        tableWidget->insertRow(row);
        // Made without a parent: setCellWidget takes the widget over, and m_rows only points to
        // it.
        auto *widget = new corpseItemWidget(nullptr, uint8_t(slot), item);
        tableWidget->setCellWidget(row, 0, widget);
        m_rows.push_back(widget);
    }
    // Lays the new rows out now, which gives the scroll bar its new range; setValue cuts a value
    // to that range, so a place beyond a shortened list ends at the new maximum.
    tableWidget->doItemsLayout();
    tableWidget->verticalScrollBar()->setValue(place);
    update();
}

void dlg_corpse::UpdateTimedItems(int64_t elapsedUs)
{
    // A negative time turned unsigned would become a huge step: -1 would be 18446744073709551615.
    const quint64 elapsed = quint64(std::max<int64_t>(elapsedUs, 0));
    for (corpseItemWidget *row : m_rows) {
        if (row->GetItem() && ItemWindowForm::TickShowsChange(*row->GetItem(), elapsed))
            row->update();
    }
}

// Tells the server and hides at once, without waiting for an answer. Escape and a close by the
// desktop come through here too.
void dlg_corpse::on_pb_close_clicked()
{
    GameConnection::Instance().SendCloseContainer(kLootLocation);
    hide();
}

void dlg_corpse::on_pb_take_all_clicked()
{
    GameConnection::Instance().SendLootTakeAll();
    hide();
}

void dlg_corpse::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        on_pb_close_clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void dlg_corpse::closeEvent(QCloseEvent *event)
{
    // Closed by the desktop (Alt+F4): as with the close button.
    if (event->spontaneous() && isVisible())
        on_pb_close_clicked();
    QWidget::closeEvent(event);
}

// A spontaneous hide comes from the window system, as when the window is minimised; the corpse is
// still open then, and a pending choice stays.
void dlg_corpse::hideEvent(QHideEvent *event)
{
    // The corpse is closed: an amount still being chosen for a row dragged
    // out of it would go out for loot no longer open.
    if (!event->spontaneous())
        ItemCellInput::DropWindowGone(ItemLocation::Loot);
    QWidget::hideEvent(event);
}

void dlg_corpse::enterEvent(QEvent *)
{
    // Nothing is ever dropped here: a pending drop ends unsent.
    if (GameState *state = GameState::Current())
        state->dragInProgress = false;
}

void dlg_corpse::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    ItemWindowForm::PaintWindow(p, *this, QColor(27, 20, 20, 204));
}
