/*
 * Shows the items of one container as a grid of cells and turns the mouse into moves, uses and
 * menus. A cell holds no item, just a location, bag index and slot, which FindWindowContainer
 * resolves against the game state when the cell paints or is pressed; a changed slot therefore
 * needs no more than a repaint. Rebuild makes the cells and notes the container they stand for,
 * UpdateSlot refreshes one, and UpdateTimedItems runs the animations and notices when another
 * container has taken the place. A menu, tooltip or held move may still refer to a cell, so
 * content changes also check these. The game state must hold the new contents before Rebuild or
 * UpdateSlot is called.
 */
#include "ui/dialogs/items/dlg_container.h"

#include "core/GameState.h"
#include "data/Container.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/ShowItemTooltipAt.h"
#include "ui/dialogs/items/ItemCellInput.h"
#include "ui/dialogs/items/ItemWindowForm.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/widgets/ResizeButton.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kColumns = 5;
constexpr int kCell = 36;
constexpr int kMinimizedHeight = 28;
// Of these 72 pixels, 6 go to the margins, 21 to the title strip and 5 to the height button; the
// 40 left show one row of cells.
constexpr int kMinimumHeight = 72;
constexpr uint8_t kBagSlotCode = 12;

// The slot picture with its dark ground cut out, made once.
const QImage &SlotPicture()
{
    // ARGB32 makes each pixel one QRgb, which the cast of the scan line and the exact comparison
    // rely on. The ground is cut out because the cell paints the same colour itself, at its own
    // opacity. A picture that fails to load has height 0 and passes through untouched.
    static const QImage picture = [] {
        QImage image = QImage(QStringLiteral(":/slot_container.png")).convertToFormat(QImage::Format_ARGB32);
        const QRgb ground = qRgba(21, 21, 21, 255);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (line[x] == ground)
                    line[x] = qRgba(0, 0, 0, 0);
        }
        return image;
    }();
    return picture;
}

} // namespace

// Location 0 ignores bagIndex, and 1 to 5 are told apart by bagIndex rather than by location:
// location 3 with bagIndex 2 asks for GetSlotContainer(12, 2). Other locations than 0 to 7 give
// null, as does a missing game state, so callers must check.
std::shared_ptr<Container> FindWindowContainer(uint8_t location, uint8_t bagIndex)
{
    const GameState *state = GameState::Current();
    if (!state)
        return {};
    if (location == 0)
        return state->GetSlotContainer(2, 0);
    if (location <= 5)
        return state->GetSlotContainer(kBagSlotCode, bagIndex);
    if (location == 6)
        return state->tileContainer;
    if (location == 7)
        return state->lootContainer;
    return {};
}

// ---------------------------------------------------------------- cell

containerItemWidget::containerItemWidget(QWidget *parent, uint8_t location, uint8_t bagIndex, uint8_t slot,
                                         int opacity)
    : QWidget(parent), m_location(location), m_bagIndex(bagIndex), m_slot(slot),
      m_opacity(std::clamp(opacity, 0, 255))
{
    setObjectName(QStringLiteral("containerItemWidget"));
    setFixedSize(kCell, kCell);
    setFocusPolicy(Qt::NoFocus);
}

containerItemWidget::~containerItemWidget() = default;

void containerItemWidget::SetOpacity(int alpha)
{
    alpha = std::clamp(alpha, 0, 255);
    if (alpha == m_opacity)
        return;
    m_opacity = alpha;
    update();
}

std::shared_ptr<Item> containerItemWidget::GetItem() const
{
    const std::shared_ptr<Container> container = FindWindowContainer(m_location, m_bagIndex);
    return container ? container->GetItem(m_slot) : nullptr;
}

// Without an item, itemType and count keep their defaults and the result names just the place, as
// a drop target needs; count matters only with an item.
ItemLocation containerItemWidget::Place(const std::shared_ptr<Item> &item, int32_t count) const
{
    ItemLocation place;
    place.kind = ItemLocation::ContainerSlot;
    if (item) {
        place.itemType = int32_t(item->GetTypeId());
        place.count = count;
    }
    place.place = m_location;
    place.slot = m_slot;
    place.index = m_bagIndex;
    return place;
}

bool containerItemWidget::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const std::shared_ptr<Item> item = GetItem();
        // Noted only once the tooltip is really shown, so that the window can follow it when the
        // slot changes.
        if (ShowItemTooltipAt(event, 3, item)) {
            if (auto *owner = qobject_cast<dlg_container *>(window()))
                owner->NoteTooltip(m_slot, item, static_cast<const QHelpEvent *>(event)->globalPos());
            return true;
        }
    }
    return QWidget::event(event);
}

void containerItemWidget::paintEvent(QPaintEvent *)
{
    ++m_paints;
    QPainter p(this);
    // Source replaces the window's ground under the cell instead of blending with it. Blended, an
    // opacity of 128 over 128 would come out at about 192, and the cells would look denser than
    // the window.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), QColor(21, 21, 21, m_opacity));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(2, 2, SlotPicture());
    if (const std::shared_ptr<Item> item = GetItem())
        item->DrawIcon(&p);
}

void containerItemWidget::mousePressEvent(QMouseEvent *event)
{
    // Accepted even for an empty cell, so the press does not travel on to the table.
    event->accept();
    const std::shared_ptr<Item> item = GetItem();
    // An empty cell neither starts a drag nor takes a waiting use.
    if (!item)
        return;
    if (event->button() == Qt::LeftButton) {
        // A waiting use takes precedence over a drag. It names one item as its target, while a
        // drag starts with the whole stack's count.
        if (ItemCellInput::IsChoosingUseTarget())
            ItemCellInput::UseWith(Place(item, 1));
        else
            ItemCellInput::PressItem(Place(item, int32_t(item->GetCount())));
    } else if (event->button() == Qt::RightButton) {
        RightPress(item, *event);
    }
}

void containerItemWidget::RightPress(const std::shared_ptr<Item> &item, const QMouseEvent &event)
{
    // With Ctrl held the press is for the menu alone: if there is none to show, it ends here
    // rather than falling through to a use.
    if (event.modifiers() & Qt::ControlModifier) {
        GameWindowHost *host = GameWindowHost::Current();
        dlg_menu_context *menu = host ? host->contextMenu : nullptr;
        if (!menu)
            return;
        // CloseMenuOfGoneItem recognises this window's menu by mode 2 and by the location stored
        // as containerIndex, so these must stay in step.
        menu->mode = 2;
        // A bag item lies on no tile: the tile of an earlier map menu must
        // not travel with its entries.
        menu->targetPosition = Position::None();
        menu->containerIndex = m_location;
        menu->slot = m_slot;
        menu->BuildItemMenu(item, true);
        menu->ShowAt(event.globalPos().x(), event.globalPos().y());
        return;
    }
    const ItemType *type = item->GetType();
    // Tested as a bit: a useMode of 5 passes and waits for a target, while 3 does not and the
    // action goes out at once.
    if (type && (type->useMode & 4)) {
        ItemCellInput::ArmUseWith(Place(item, 1));
        return;
    }
    GameConnection::Instance().SendContainerItemAction(item->GetTypeId(), m_location, m_slot);
}

// Qt sends the first press of the pair to mousePressEvent, so a left double click has already gone
// through there; the second press comes here instead. Bags and types without an equipment slot are
// left alone.
void containerItemWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    const std::shared_ptr<Item> item = GetItem();
    const ItemType *type = item ? item->GetType() : nullptr;
    if (!type || !type->IsEquipment())
        return;
    const EquipSlot slot = type->GetEquipSlot();
    if (slot == EquipBag || slot == EquipNone)
        return;
    GameConnection::Instance().SendMoveItemContainerToInventory(item->GetTypeId(), uint8_t(item->GetCount()),
                                                                m_location, m_slot, slot, 0);
}

void containerItemWidget::mouseMoveEvent(QMouseEvent *event) { event->accept(); }

// Runs whenever the mouse comes over the cell; with no drop pending, Drop does nothing.
void containerItemWidget::enterEvent(QEvent *) { ItemCellInput::Drop(Place(nullptr, 100)); }

// ---------------------------------------------------------------- window

dlg_container::dlg_container(QWidget *parent, int alpha) : QWidget(parent), m_alpha(std::clamp(alpha, 0, 255))
{
    SetupUi();
}

dlg_container::~dlg_container() = default;

void dlg_container::SetupUi()
{
    const ItemWindowForm::Form form = ItemWindowForm::MakeForm(this, "dlg_container", 25, 240);
    wgt_title = form.title.bar;
    lbl_icon = form.title.icon;
    lbl_title = form.title.title;
    lbl_title->setText(QStringLiteral("Container"));
    pb_close = form.title.close;
    pb_minimize = ItemWindowForm::MakeTitleButton(wgt_title, "pb_minimize", 171, ":/imagens/minimize_icon.png");
    pb_minimize->setCheckable(true);
    // The picture for the On state appears by itself while the button is checked. The icon set by
    // MakeTitleButton has no such second picture and is replaced.
    QIcon minimize(QStringLiteral(":/imagens/minimize_icon.png"));
    minimize.addFile(QStringLiteral(":/imagens/maximaze_icon.png"), QSize(), QIcon::Normal, QIcon::On);
    pb_minimize->setIcon(minimize);

    wgt_central = form.central;
    tableWidget = form.table;
    // 5 columns of 36 take 180 of the 200 pixels inside the margins, which leaves 20 for the
    // scroll bar.
    tableWidget->setColumnCount(kColumns);
    tableWidget->horizontalHeader()->setDefaultSectionSize(kCell);
    tableWidget->verticalHeader()->setDefaultSectionSize(kCell);
    tableWidget->setFocusPolicy(Qt::NoFocus);
    pb_height = ItemWindowForm::AddHeightButton(this, form.column);
    pb_height->setFixedWidth(200);

    // Must come last: it finds the title buttons by the names given above.
    QMetaObject::connectSlotsByName(this);
}

// Makes the cells anew from the game state. fit also sets the height to the rows; without it the
// player's height stays. With no container the window is left without rows.
void dlg_container::Rebuild(bool fit)
{
    if (!GameState::Current())
        return;
    tableWidget->setCurrentItem(nullptr);
    tableWidget->setRowCount(0);
    // The table owns the cell widgets and drops them with their rows, so the bare pointers kept
    // here have to go at the same time.
    m_cells.clear();
    CloseMenuOfGoneItem(false);
    FollowTooltip();
    const std::shared_ptr<Container> container = FindWindowContainer(m_location, m_bagIndex);
    // A held move names its item by location and slot, which would now mean a slot of another
    // container. Rebuilding for the same container leaves moves alone.
    if (m_shownContainer.lock() != container)
        EndMovesWithContainer();
    m_shownContainer = container;
    if (!container)
        return;

    const ItemType *type = container->GetType();
    QString name = type ? GameState::Current()->GetText(type->nameTextId) : QString();
    if (name.isEmpty())
        name = QStringLiteral("Container");
    // Bags are numbered from 1 for the player: bag index 2 shows as [3] before the name. The name
    // is inserted last, so a percent sign in it is not expanded.
    lbl_title->setText(m_slotCode == kBagSlotCode ? QStringLiteral("[%1] %2").arg(m_bagIndex + 1).arg(name) : name);
    if (!type || type->typeCode != 'T') {
        const QPixmap *picture = container->GetPixmap();
        lbl_icon->setPixmap(picture ? *picture : QPixmap());
    }

    const int capacity = container->GetCapacity();
    // Rounds up: a capacity of 8 gives (8 + 4) / 5 = 2 rows, with slot 7 at row 1, column 2 and
    // the last two positions empty.
    const int rows = (capacity + kColumns - 1) / kColumns;
    tableWidget->setRowCount(rows);
    m_cells.reserve(size_t(capacity));
    for (int s = 0; s < capacity; ++s) {
        auto *cell = new containerItemWidget(nullptr, m_location, m_bagIndex, uint8_t(s), m_alpha);
        tableWidget->setCellWidget(s / kColumns, s % kColumns, cell);
        m_cells.push_back(cell);
    }

    if (fit) {
        const int lastRow = std::max(rows - 1, 0);
        // One cell more than the rows makes room for the 32 pixels around the list: 2 rows give
        // 108, of which 76 remain for 72 pixels of cells. No rows count as one, so the result
        // never falls below kMinimumHeight. As the maximum, it keeps the window from being pulled
        // taller than its contents.
        const int height = (lastRow + 2) * kCell;
        setMaximumHeight(height);
        // A minimised window stays so; its rows show at this height when
        // it is opened out.
        if (pb_minimize->isChecked()) {
            m_rememberedHeight = height;
            return;
        }
        setMinimumHeight(kMinimumHeight);
        resize(width(), height);
    }
}

// A slot outside the grid repaints nothing, but the menu and tooltip are still checked.
void dlg_container::UpdateSlot(int slot)
{
    if (slot >= 0 && size_t(slot) < m_cells.size())
        m_cells[size_t(slot)]->update();
    CloseMenuOfGoneItem(false);
    FollowTooltip();
}

void dlg_container::NoteTooltip(uint8_t slot, const std::shared_ptr<Item> &item, const QPoint &anchor)
{
    m_tooltipItem = item;
    m_tooltipSlot = slot;
    m_tooltipAnchor = anchor;
}

void dlg_container::FollowTooltip()
{
    if (m_tooltipItem.expired())
        return;
    const std::shared_ptr<Container> container = FindWindowContainer(m_location, m_bagIndex);
    // An empty slot or missing container is passed on as null. The 3 is the value
    // containerItemWidget::event gives when it opens the tooltip.
    FollowItemTooltip(m_tooltipItem, container ? container->GetItem(m_tooltipSlot) : nullptr, m_tooltipAnchor, 3);
}

// The host has one context menu for its windows, so a menu opened with another mode or for another
// location is left alone. With hidden set, this window's menu closes whatever the cell holds.
void dlg_container::CloseMenuOfGoneItem(bool hidden)
{
    GameWindowHost *host = GameWindowHost::Current();
    dlg_menu_context *menu = host ? host->contextMenu : nullptr;
    if (!menu || !menu->isVisible() || menu->mode != 2 || menu->containerIndex != m_location)
        return;
    // Its entries would act on a cell that no longer holds what it showed.
    const std::shared_ptr<Item> shown = menu->GetItem();
    const std::shared_ptr<Container> container = FindWindowContainer(m_location, m_bagIndex);
    const std::shared_ptr<Item> now = container ? container->GetItem(menu->slot) : nullptr;
    // Compared by type, not by object: the menu survives a changed count or another item of the
    // same type in the slot.
    if (hidden || !shown || !now || now->GetTypeId() != shown->GetTypeId())
        menu->Close();
}

// Expects to be called regularly with the time passed since the last call. An expired weak_ptr
// keeps its owner, whereas lock() would give null for it and make a vanished container look the
// same as none at all.
void dlg_container::UpdateTimedItems(int64_t elapsedUs)
{
    if (m_cells.empty())
        return;
    const std::shared_ptr<Container> container = FindWindowContainer(m_location, m_bagIndex);
    // Compared by owner, so a container gone since counts as a change too.
    const bool sameContainer =
        !m_shownContainer.owner_before(container) && !container.owner_before(m_shownContainer);
    if (!sameContainer && container) {
        // Another bag in the slot: its own name, picture and cells.
        Rebuild(true);
        // Rebuild has noted the new container; its items are ticked from the next call on.
        return;
    }
    if (!sameContainer) {
        EndMovesWithContainer();
        // Noting the empty pointer makes this branch run once. The cells stay in place and repaint
        // without items.
        m_shownContainer = container;
        for (containerItemWidget *cell : m_cells)
            cell->update();
        CloseMenuOfGoneItem(false);
        FollowTooltip();
    }
    if (!container)
        return;
    // A negative time must not reach the unsigned type, where -1 would turn into about 1.8e19
    // microseconds.
    const quint64 elapsed = quint64(std::max<int64_t>(elapsedUs, 0));
    for (containerItemWidget *cell : m_cells) {
        const std::shared_ptr<Item> item = container->GetItem(cell->GetSlot());
        if (!item)
            continue;
        if (ItemWindowForm::TickShowsChange(*item, elapsed))
            cell->update();
    }
}

void dlg_container::SetOpacity(int alpha)
{
    alpha = std::clamp(alpha, 0, 255);
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    // Cells paint over the window's ground with their own alpha, so both have to change together.
    for (containerItemWidget *cell : m_cells)
        cell->SetOpacity(alpha);
    update();
}

// Hiding the window also runs hideEvent, which closes its menu and ends its moves.
void dlg_container::on_pb_close_clicked()
{
    GameConnection::Instance().SendCloseContainer(m_location);
    hide();
}

// A close() called by the program is not spontaneous and sends no request. A window already hidden
// sends none either.
void dlg_container::closeEvent(QCloseEvent *event)
{
    // Closed by the desktop (Alt+F4): as with the close button, or the
    // server would keep the container open behind a hidden window.
    if (event->spontaneous() && isVisible())
        on_pb_close_clicked();
    QWidget::closeEvent(event);
}

void dlg_container::on_pb_minimize_toggled(bool minimized)
{
    if (minimized) {
        // Read before anything shrinks. Rebuild may replace it while the window is minimised.
        m_rememberedHeight = height();
        tableWidget->hide();
        pb_height->setEnabled(false);
        // Lowered before the resize, which would otherwise stop at the old minimum of 72.
        setMinimumHeight(kMinimizedHeight);
        resize(width(), kMinimizedHeight);
    } else {
        setMinimumHeight(kMinimumHeight);
        tableWidget->show();
        pb_height->setEnabled(true);
        // The maximum set by Rebuild still caps this height.
        resize(width(), m_rememberedHeight);
    }
}

// Ends moves that touch this window's location. One waiting for its answer has both ends, so
// either may lie here; one still being dragged has no target yet and counts by its source.
void dlg_container::EndMovesWithContainer()
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    // DropWindowGone is told just the kind, which is the same for each location, so this test has
    // to come first or another container window would lose its move.
    const auto here = [this](const ItemLocation &place) {
        return place.kind == ItemLocation::ContainerSlot && place.place == m_location;
    };
    if (state->dragAwaitsAnswer) {
        if (here(state->dragSource) || here(state->dragTarget))
            ItemCellInput::DropWindowGone(ItemLocation::ContainerSlot);
    } else if (state->dragInProgress && here(state->dragSource)) {
        state->CancelItemDrag();
    }
}

// A spontaneous hide comes from the window system, not from the program; it closes the menu but
// lets a move go on.
void dlg_container::hideEvent(QHideEvent *event)
{
    CloseMenuOfGoneItem(true);
    if (!event->spontaneous())
        EndMovesWithContainer();
    QWidget::hideEvent(event);
}

// The alpha applies to the ground around the cells, since each cell then replaces its own square.
void dlg_container::paintEvent(QPaintEvent *)
{
    ++m_paints;
    QPainter p(this);
    ItemWindowForm::PaintWindow(p, *this, QColor(54, 38, 42, m_alpha));
}
