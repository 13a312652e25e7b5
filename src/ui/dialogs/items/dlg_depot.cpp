/*
 * Shows one page of the depot at a time as a grid of cells and asks the server for pages by
 * category, page number and item name. Selecting a category, searching and paging all end in
 * Query, which only sends; the page number moves on when SetPage brings a page. m_items holds the
 * items of that page and item i belongs to cell i, so one index serves as cell, list position and
 * the slot a move names. Whatever shifts those positions must therefore also tell ItemCellInput
 * about a move under way.
 */
#include "ui/dialogs/items/dlg_depot.h"

#include "base/GameTexts.h"
#include "bestiary/ItemNameSearch.h"
#include "core/GameState.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/items/ItemCellInput.h"
#include "ui/dialogs/items/ItemWindowForm.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

namespace {

constexpr int kBackgroundImage = 198;
constexpr int kPreviousImage = 199;
constexpr int kNextImage = 201;
constexpr std::uint32_t kAllCategoriesText = 359;

// Category ids and their text ids; listed sorted by text, after "all".
constexpr std::pair<std::uint16_t, std::uint32_t> kCategories[] = {
    {2, 319},   {4, 318},   {5, 322},   {6, 315},   {7, 323},   {8, 330},   {9, 321},   {10, 329},  {11, 314},
    {12, 328},  {13, 316},  {15, 324},  {17, 317},  {36, 320},  {39, 308},  {41, 325},  {45, 361},  {49, 313},
    {50, 327},  {52, 309},  {54, 310},  {55, 311},  {56, 2692}, {62, 6575}, {65, 4303}, {67, 6577}, {70, 6576},
    {72, 6578}, {73, 6579},
};

// A page or count of 0 becomes 1, so page 0 of 0 reads 1 / 1 and neither page button sends
// anything.
uint16_t AtLeastOne(uint16_t page) { return std::max<uint16_t>(page, 1); }

using GameTexts::Text;

QPushButton *PageButton(QWidget *parent, const char *name, const QRect &geometry, int imageId)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    button->setStyleSheet(QLatin1String(FormParts::BorderlessStyle()));
    button->setIcon(Skin::Icon(imageId));
    button->setIconSize(geometry.size());
    return button;
}

} // namespace

// ---------------------------------------------------------------- cell

depotItemWidget::depotItemWidget(QWidget *parent, int index) : ItemCell(parent, Look::Icon), m_index(index)
{
    setObjectName(QStringLiteral("depotItemWidget"));
}

// The slot is the cell's index on the page, which is also the item's position in the window's
// list, because RefreshCells puts item i into cell i.
ItemLocation depotItemWidget::Place(const Item *item) const
{
    ItemLocation place = MakePlace(ItemLocation::Depot, item);
    place.slot = m_index;
    return place;
}

// ---------------------------------------------------------------- window

dlg_depot::dlg_depot(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    FormParts::MakeFrameless(this, Qt::Tool);
    // Filled before the slots are connected, so that row changes during the filling send no query.
    FillCategories();
    QMetaObject::connectSlotsByName(this);
}

dlg_depot::~dlg_depot() = default;

void dlg_depot::SetupForm()
{
    setObjectName(QStringLiteral("dlg_depot"));
    setFixedSize(637, 381);
    lbl_background = FormParts::Picture(this, "lbl_background", QRect(0, 0, 637, 381), kBackgroundImage);
    lbl_avatar = new QLabel(this);
    lbl_avatar->setObjectName(QStringLiteral("lbl_avatar"));
    lbl_avatar->setGeometry(0, 0, 138, 156);
    lbl_avatar->setAlignment(Qt::AlignCenter);
    lbl_npc_name = new QLabel(this);
    FormParts::StyleNameLabel(lbl_npc_name, QRect(150, 6, 300, 18));
    lbl_npc_dialog = FormParts::Stroke(this, "lbl_npc_dialog", QRect(150, 28, 470, 52),
                                       QStringLiteral("color: rgb(255, 255, 255);"), false);
    // The keeper's text is shown as it came, without reading any of it as markup.
    lbl_npc_dialog->setTextFormat(Qt::PlainText);
    lbl_npc_dialog->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_npc_dialog->setWordWrap(true);
    // Made after the text label and covering its rectangle, so it lies on top and takes the mouse
    // presses there.
    pb_move = FormParts::Mover(this, "pb_move", QRect(140, 26, 491, 57), this);
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(619, 7, 11, 11));

    wtt_items = ItemWindowForm::MakeCellGrid(this, "wtt_items", QRect(150, 92, 468, 216), kColumns, kRows);
    for (int i = 0; i < kCells; ++i) {
        // Cells run row by row: index kColumns is the first cell of the second row. The table owns
        // the widgets once they are set; m_cells only points to them.
        m_cells[size_t(i)] = new depotItemWidget(wtt_items, i);
        wtt_items->setCellWidget(i / kColumns, i % kColumns, m_cells[size_t(i)]);
    }

    label = new QLabel(this);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(150, 318, 200, 29);
    label->setPixmap(QPixmap(QStringLiteral(":/label001.png")));
    label->setScaledContents(true);
    le_search = new QLineEdit(this);
    le_search->setObjectName(QStringLiteral("le_search"));
    le_search->setGeometry(156, 322, 188, 21);
    le_search->setStyleSheet(QStringLiteral("QLineEdit { color: rgb(255, 255, 255); background: transparent; border: none; }"));
    pb_search = new QPushButton(this);
    pb_search->setObjectName(QStringLiteral("pb_search"));
    pb_search->setGeometry(354, 318, 29, 29);
    pb_search->setFocusPolicy(Qt::NoFocus);
    pb_search->setStyleSheet(QLatin1String(FormParts::GreyButtonStyle()));
    pb_search->setText(QStringLiteral("?"));
    pb_page_preview = PageButton(this, "pb_page_preview", QRect(468, 318, 15, 29), kPreviousImage);
    lbl_page = FormParts::Label(this, "lbl_page", QRect(485, 318, 74, 29), QStringLiteral("color: rgb(230, 230, 230);"),
                                true);
    lbl_page->setAlignment(Qt::AlignCenter);
    lbl_page->setText(QStringLiteral("001 / 001"));
    pb_page_next = PageButton(this, "pb_page_next", QRect(561, 318, 15, 29), kNextImage);
    lbl_total_items = FormParts::Label(this, "lbl_total_items", QRect(150, 352, 300, 20),
                                       QStringLiteral("color: rgb(230, 230, 230);"), false);

    lbl_category = FormParts::Label(this, "lbl_category", QRect(8, 162, 126, 16),
                                    QStringLiteral("color: rgb(230, 230, 230);"), true);
    lwg_category = new QListWidget(this);
    lwg_category->setObjectName(QStringLiteral("lwg_category"));
    lwg_category->setGeometry(6, 180, 130, 192);
    lwg_category->setFrameShape(QFrame::NoFrame);
    lwg_category->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lwg_category->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lwg_category->setStyleSheet(QStringLiteral(
        "QListWidget { background: transparent; color: rgb(180, 180, 180); outline: none; }"
        "QListWidget::item:selected { color: rgb(255, 255, 255); background: rgb(30, 10, 10); }"));
    Skin::PrepareScrollBar(lwg_category->verticalScrollBar());
    setFocusProxy(le_search);
}

void dlg_depot::FillCategories()
{
    lbl_category->setText(Text(360));
    for (const auto &category : kCategories) {
        auto *row = new QListWidgetItem(Text(category.second));
        row->setData(kCategoryRole, category.first);
        lwg_category->addItem(row);
    }
    // Sorted by the shown text before the entry for all categories is added, which would otherwise
    // be sorted in among them. That entry carries category 0.
    lwg_category->sortItems(Qt::AscendingOrder);
    auto *all = new QListWidgetItem(Text(kAllCategoriesText));
    all->setData(kCategoryRole, 0);
    lwg_category->insertItem(0, all);
    // No row is current yet, so that Open's choice of row 0 counts as a change and sends the first
    // query.
    lwg_category->setCurrentRow(-1);
}

int dlg_depot::GetCategoryRow() const { return lwg_category->currentRow(); }

depotItemWidget *dlg_depot::GetCell(int index) const
{
    return index >= 0 && index < kCells ? m_cells[size_t(index)] : nullptr;
}

// Turns the typed text into item type ids here, since the query carries ids and not text. An id
// without a type or a name text answers with an empty name; without a game state the list is
// empty.
std::vector<uint32_t> dlg_depot::SearchItemTypes(const QString &text)
{
    const GameState *state = GameState::Current();
    if (!state)
        return {};
    const ItemTypeDatabase &types = ItemTypeDatabase::Instance();
    return ItemNameSearch::Find(text, types.GetHighestId(), [&](std::uint32_t id) {
        const ItemType *type = types.FindType(id);
        return type && type->nameTextId ? state->GetText(type->nameTextId) : QString();
    });
}

// Sends the request and changes nothing shown. With search, the text in the line at this moment is
// trimmed, kept and turned into ids; without it the id list goes out empty. No current row counts
// as category 0, the same as the entry for all.
void dlg_depot::Query(uint16_t page, bool search)
{
    std::vector<uint32_t> ids;
    if (search) {
        m_searchText = le_search->text().trimmed();
        ids = SearchItemTypes(m_searchText);
    }
    const QListWidgetItem *row = lwg_category->currentItem();
    const uint16_t category = row ? uint16_t(row->data(kCategoryRole).toUInt()) : 0;
    GameConnection::Instance().SendDepotQuery(page, category, ids);
}

// A new category starts at page 1 without a name filter. The line is cleared because later paging
// reads it again and would bring the old name back.
void dlg_depot::on_lwg_category_currentRowChanged(int)
{
    le_search->clear();
    Query(1, false);
}

void dlg_depot::on_pb_search_clicked() { Query(1, true); }

void dlg_depot::on_le_search_returnPressed() { Query(1, true); }

// The search goes along, or the request for the next page would carry no name filter.
// m_currentPage moves only when SetPage is called, so two quick clicks on page 3 both ask for page
// 4. Being below m_lastPage, it cannot wrap when 1 is added.
void dlg_depot::on_pb_page_next_clicked()
{
    if (m_currentPage < m_lastPage)
        Query(uint16_t(m_currentPage + 1), true);
}

void dlg_depot::on_pb_page_preview_clicked()
{
    if (m_currentPage >= 2)
        Query(uint16_t(m_currentPage - 1), true);
}

void dlg_depot::on_pb_close_clicked() { CloseGameWindow(this, WindowId::Depot); }

// QDialog calls this on Escape and when the desktop closes the window; without it the dialog would
// just hide and skip CloseGameWindow.
void dlg_depot::reject() { on_pb_close_clicked(); }

void dlg_depot::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    le_search->setFocus();
}

// A spontaneous hide, such as minimising, comes from the window system and leaves the depot's
// moves alone.
void dlg_depot::hideEvent(QHideEvent *event)
{
    // The keeper is gone: an item still dragged out of the depot, or an
    // amount still being chosen for a move into or out of it, would go out
    // for a depot no longer open.
    if (!event->spontaneous())
        ItemCellInput::EndMovesWith(ItemLocation::Depot);
    QDialog::hideEvent(event);
}

void dlg_depot::leaveEvent(QEvent *event)
{
    // A drag from the depot may come back; one from elsewhere is dropped,
    // unless it has landed here and waits for its amount.
    if (ItemCellInput::IsForeignDrop(ItemLocation::Depot) && !GameState::Current()->dragAwaitsAnswer)
        GameState::Current()->CancelItemDrag();
    QDialog::leaveEvent(event);
}

// Fills the window for a keeper but does not show it. A change to row 0 runs
// on_lwg_category_currentRowChanged at once, so the query for page 1 of all categories goes out
// before the rest is filled in.
void dlg_depot::Open(uint32_t creatureId, uint32_t imageId, const QString &keeperText, uint32_t used,
                     uint32_t capacity)
{
    m_creatureId = creatureId;
    m_imageId = imageId;
    m_keeperText = keeperText;
    lwg_category->setCurrentRow(0);
    lbl_npc_dialog->setText(keeperText);
    if (const QImage *picture = Skin::Image(int(imageId)))
        lbl_avatar->setPixmap(QPixmap::fromImage(*picture));
    FormParts::ShowNpc(creatureId, lbl_npc_name, lbl_avatar);
    SetCapacity(used, capacity);
    m_searchText.clear();
    le_search->clear();
}

void dlg_depot::SetCapacity(uint32_t used, uint32_t capacity)
{
    m_capacityText = QStringLiteral("%1 : %2/%3").arg(Text(358)).arg(used).arg(capacity);
    lbl_total_items->setText(m_capacityText);
}

void dlg_depot::ShowPageText() { lbl_page->setText(GetPageText()); }

void dlg_depot::SetPageCount(uint16_t count)
{
    m_lastPage = AtLeastOne(count);
    ShowPageText();
}

void dlg_depot::SetPage(uint16_t current, uint16_t count, const std::vector<std::shared_ptr<Item>> &items)
{
    m_currentPage = AtLeastOne(current);
    m_lastPage = AtLeastOne(count);
    ShowPageText();
    // The window's own list may be passed back: it is then neither copied nor taken for a new
    // page, and a move out of it goes on.
    if (&items != &m_items) {
        // The cells name the items of the page shown before.
        ItemCellInput::EndMoveFrom(ItemLocation::Depot);
        m_items = items;
    }
    RefreshCells();
}

// Cells past the end of the list are emptied; items past the last cell stay in the list unshown.
void dlg_depot::RefreshCells()
{
    for (size_t i = 0; i < m_cells.size(); ++i)
        m_cells[i]->SetItem(i < m_items.size() ? m_items[i] : nullptr);
}

// A position equal to the size appends; anything beyond is ignored. An insert at 3 pushes the item
// at 5 to 6, so a move that names its source by position has to be told.
void dlg_depot::InsertItem(const std::shared_ptr<Item> &item, uint32_t position)
{
    if (position > m_items.size())
        return;
    m_items.insert(m_items.begin() + std::ptrdiff_t(position), item);
    ItemCellInput::FollowMoveFrom(ItemLocation::Depot, position, true);
}

// Removes only when the item at that position is of the named type; a removal that does not fit
// the list is ignored.
void dlg_depot::RemoveItem(uint32_t itemType, uint32_t position)
{
    if (position >= m_items.size())
        return;
    // A reference into the list, no longer valid once erase has run.
    const std::shared_ptr<Item> &item = m_items[position];
    if (!item || item->GetTypeId() != itemType)
        return;
    m_items.erase(m_items.begin() + std::ptrdiff_t(position));
    // The reverse of an insert: after a removal at 3, the item that was at 5 is at 4.
    ItemCellInput::FollowMoveFrom(ItemLocation::Depot, position, false);
    RefreshCells();
}

void dlg_depot::UpdateItem(const std::shared_ptr<Item> &item, uint32_t position)
{
    if (position >= m_items.size())
        return;
    m_items[position] = item;
    RefreshCells();
}

QString dlg_depot::GetPageText() const
{
    return QStringLiteral("%1 / %2").arg(m_currentPage).arg(m_lastPage);
}
