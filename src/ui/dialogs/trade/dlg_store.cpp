/*
 * Shows the store's catalogue, the player's rewards and the purchase history in one shared table,
 * twg_offers, which switches between a picture grid and a plain text list. Choosing a category
 * builds a cell for each priced offer in it; the current cell then decides which buttons are
 * enabled and what a purchase asks for. Buying goes through a question whose subject is kept in
 * m_question, and it is sent only if the same thing is still current when the answer comes. Server
 * data enters through the Set and Update methods. Rewards and history deselect the category, and a
 * price change uses that to tell whether offers are on display.
 */
#include "ui/dialogs/trade/dlg_store.h"

#include "base/GameTexts.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/character/CharacterWindowParts.h"
#include "ui/dialogs/character/dlg_outfit.h"
#include "ui/dialogs/trade/StoreBalance.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/GameButtonCustom.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/OutlinedText.h"
#include "ui/widgets/RowTable.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/WebPages.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QDateTime>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kTooltipKind = 8;
constexpr int kColumns = 3;
constexpr int kCrystalImage = 206;
// Used twice, for the key routing set up in the constructor and for the test in event(); both must
// name the same shortcut or the key stops closing the window from some places.
constexpr std::uint8_t kStoreShortcut = 18;
// The purchase button carries one of these two captions: buying for offers and history, claiming
// for rewards. Each method that changes the content sets the caption again.
constexpr std::uint32_t kBuyText = 2425;
constexpr std::uint32_t kClaimText = 348;

using GameTexts::Text;

// Gives an empty string for a type the database does not know. The cells replace that with the
// type number, while the history and the questions show it as it is.
QString TypeName(std::uint32_t typeId)
{
    const ItemType *type = ItemTypeDatabase::Instance().FindType(typeId);
    return type ? Text(type->nameTextId) : QString();
}

void Outlined(QPainter &p, const QRect &r, int flags, int pointSize, const QString &text)
{
    DrawOutlinedText(p, r, flags, pointSize, Qt::white, text);
}

void StyleTable(QTableWidget *table)
{
    table->horizontalHeader()->setVisible(false);
    table->verticalHeader()->setVisible(false);
    table->setShowGrid(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; border: none; color: white; "
                                        "selection-background-color: transparent; }"
                                        "QTableWidget::item:selected { background: transparent; }"));
    // A table paints its rows on its viewport, which would otherwise fill its own background and
    // hide the window picture behind the list.
    table->viewport()->setAutoFillBackground(false);
    for (QScrollBar *bar : {table->verticalScrollBar(), table->horizontalScrollBar()}) {
        bar->setStyleSheet(QLatin1String(Skin::VerticalScrollBarStyle()));
        bar->setContextMenuPolicy(Qt::NoContextMenu);
    }
}

} // namespace

// ------------------------------------------------------------------ cells

StoreCategoryItemWidget::StoreCategoryItemWidget(std::uint8_t id, const QString &text, QWidget *parent)
    : QWidget(parent), categoryId(id), name(text)
{
}

// The picture number follows from the category id: id 3 draws image 781. A new category therefore
// needs its picture at the matching place in the skin.
void StoreCategoryItemWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    Skin::DrawAt(p, QPoint(4, 5), 778 + categoryId);
    Outlined(p, QRect(36, 12, 150, 22), Qt::AlignLeft, 8, name);
}

// The callers here pass either an offer or a reward and null for the other; the rest of the class
// tells the two kinds apart by which pointer is set. If both were given the offer would win, and
// with neither the type is 0.
StoreItemWidget::StoreItemWidget(std::shared_ptr<StoreItem> storeOffer, std::shared_ptr<GiftItem> storeReward,
                                 QWidget *parent)
    : QWidget(parent), offer(std::move(storeOffer)), reward(std::move(storeReward))
{
    // Reads the members, not the parameters, which were emptied by the moves in the initialiser
    // list.
    const std::uint32_t type = offer ? offer->itemTypeId : reward ? reward->itemTypeId : 0;
    item = CreateItem(type, 1);
}

// A type without a name text is shown by its number, so a cell with an item is never nameless:
// type 3031 would read "3031".
QString StoreItemWidget::Name() const
{
    if (!item)
        return QString();
    const QString name = TypeName(item->GetTypeId());
    return name.isEmpty() ? QString::number(item->GetTypeId()) : name;
}

bool StoreItemWidget::event(QEvent *e)
{
    // The test on both pointers comes first because the text is read from the reward whenever
    // there is no offer.
    if (e->type() == QEvent::ToolTip && (offer || reward)) {
        if (GameWindowHost *host = GameWindowHost::Current())
            host->ShowTextTooltip(static_cast<QHelpEvent *>(e)->globalPos(), kTooltipKind,
                                  Text(offer ? offer->tooltipTextId : reward->tooltipTextId));
    }
    return QWidget::event(e);
}

void StoreItemWidget::paintEvent(QPaintEvent *)
{
    if (!GameState::Current())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Offers and rewards have separate frames, each in a plain and a selected form. The selected
    // flag is set by on_twg_offers_currentItemChanged, which also asks for the repaint.
    Skin::DrawAt(p, QPoint(0, 0), offer ? (selected ? 777 : 778) : (selected ? 896 : 895));
    if (item) {
        // A type without a picture is still named.
        if (const QPixmap *picture = item->GetPixmap()) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(QRect(12, 12, 48, 48), *picture);
        }
        Outlined(p, QRect(70, 4, 105, 60), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, 7, Name());
    }
    // A reward is finished here, as it has neither an amount nor a price to draw.
    if (!offer)
        return;
    Outlined(p, QRect(21, 50, 30, 12), Qt::AlignCenter, 7, QStringLiteral("%1").arg(offer->amount));
    const QImage *crystal = Skin::Image(kCrystalImage);
    // The price and the icon are placed from the bottom right by the icon's size. In a 180 by 72
    // cell a 12 by 12 icon lands at (158, 50), and the price box starts at y 49 and ends at x 151,
    // just left of it. Without the image the size is Qt's invalid -1 by -1, which shifts the price
    // by a pixel or so and does no other harm.
    const QSize mark = crystal ? crystal->size() : QSize();
    Skin::DrawAt(p, QPoint(width() - mark.width() - 10, height() - mark.height() - 10), kCrystalImage);
    Outlined(p, QRect(70, height() - mark.height() - 11, 81, 20), Qt::AlignRight, 7,
             QStringLiteral("%L1").arg(offer->price));
}

// ------------------------------------------------------------------ window

dlg_store::dlg_store(QWidget *parent) : QDialog(parent)
{
    // Must run first: every line below that sets a text or a state uses a widget created there,
    // including the balance label filled by ShowBalance.
    SetupForm();
    CharacterWindowParts::RouteCloseKeys(this, kStoreShortcut);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    lbl_title->setText(Text(2418));
    pushButton->setText(Text(4434));
    pb_tryon->setText(Text(3419));
    pb_historic->setText(Text(337));
    pb_get_crystal->setText(Text(2415));
    pb_purchase->setText(Text(kBuyText));
    // No cell is current yet, so there is nothing to try on or buy. Selecting one decides both
    // buttons anew.
    pb_tryon->setEnabled(false);
    pb_purchase->setEnabled(false);
    ShowBalance();
}

dlg_store::~dlg_store() = default;

// Builds the widgets by hand, with fixed positions. The object names matter as much as the member
// names, because the slots are found by them at the end.
void dlg_store::SetupForm()
{
    setObjectName(QStringLiteral("dlg_store"));
    setFixedSize(770, 514);
    setFont(Skin::AppFont(QFont::Normal, 8));
    lbl_background = FormParts::Picture(this, "lbl_background", QRect(0, 0, 770, 514), 776);
    lbl_title = FormParts::Label(this, "lbl_title", QRect(0, 9, 767, 16), QStringLiteral("color: rgb(230,230,230);"),
                                 true);
    lbl_title->setAlignment(Qt::AlignCenter);
    pb_move = FormParts::Mover(this, "pb_move", QRect(0, 0, 770, 28), this);
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(752, 9, 11, 11));

    twg_categories = new QTableWidget(this);
    twg_categories->setObjectName(QStringLiteral("twg_categories"));
    twg_categories->setGeometry(10, 40, 180, 391);
    StyleTable(twg_categories);
    twg_categories->setColumnCount(1);
    twg_categories->setColumnWidth(0, 180);
    twg_categories->setSelectionBehavior(QAbstractItemView::SelectRows);
    twg_categories->verticalHeader()->setDefaultSectionSize(36);

    pushButton = new GameButtonCustom(this);
    pushButton->setObjectName(QStringLiteral("pushButton"));
    pushButton->setGeometry(10, 435, 180, 36);
    pushButton->setFixedSize(180, 36);
    pushButton->SetImages(891, 892, 893);

    widget = new QWidget(this);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setGeometry(200, 40, 560, 430);
    widget->setFixedSize(560, 430);
    auto *column = new QVBoxLayout(widget);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(widget);
    frame->setObjectName(QStringLiteral("frame"));
    // With a height of 0 the frame takes no room, and the table below it fills the whole column.
    frame->setFixedHeight(0);
    twg_offers = new QTableWidget(widget);
    twg_offers->setObjectName(QStringLiteral("twg_offers"));
    StyleTable(twg_offers);
    twg_offers->setColumnCount(kColumns);
    // The bar is always shown so that the width left for the columns does not change with the
    // number of rows: 560 less three columns of 180 leaves 20 for it. The list mode's widths also
    // add up to 540.
    twg_offers->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column->addWidget(frame);
    column->addWidget(twg_offers);

    lbl_crystals = FormParts::Stroke(this, "lbl_crystals", QRect(60, 480, 341, 20), QStringLiteral("color: white;"),
                                     true);
    pb_tryon = FormParts::Make<GameBtn>(this, "pb_tryon", QRect(410, 480, 80, 23));
    pb_historic = FormParts::Make<GameBtn>(this, "pb_historic", QRect(500, 480, 80, 23));
    pb_get_crystal = FormParts::Make<GameBtn>(this, "pb_get_crystal", QRect(590, 480, 80, 23));
    pb_purchase = FormParts::Make<GameBtn>(this, "pb_purchase", QRect(680, 480, 80, 23));
    // Return in a list presses none of them: only a click asks for the
    // rewards or the history, opens the shop or asks to buy.
    for (QPushButton *button :
         std::initializer_list<QPushButton *>{pushButton, pb_tryon, pb_historic, pb_get_crystal, pb_purchase})
        button->setAutoDefault(false);
    SetGridMode();
    lbl_background->lower();
    // Connects each slot named on_<object name>_<signal> to the child of that name. It must come
    // after all children exist and are named; a renamed widget still compiles but loses its slot.
    QMetaObject::connectSlotsByName(this);
}

// Prepares the table for picture cells of 180 by 72. It also undoes SetListMode, so every path
// that shows offers or rewards calls it before filling the table.
void dlg_store::SetGridMode()
{
    // Dropping the current cell first lets the change slot unmark the old cell and turn its
    // buttons off while that cell still exists.
    twg_offers->setCurrentItem(nullptr);
    twg_offers->setSelectionMode(QAbstractItemView::SingleSelection);
    twg_offers->verticalHeader()->setMinimumSectionSize(72);
    twg_offers->verticalHeader()->setDefaultSectionSize(72);
    twg_offers->horizontalHeader()->setMinimumSectionSize(180);
    twg_offers->horizontalHeader()->setDefaultSectionSize(180);
    for (int c = 0; c < kColumns; ++c)
        twg_offers->setColumnWidth(c, 180);
}

// Prepares the table for the history: low text lines that cannot be selected, in three columns of
// unequal width.
void dlg_store::SetListMode()
{
    twg_offers->setCurrentItem(nullptr);
    twg_offers->setSelectionMode(QAbstractItemView::NoSelection);
    twg_offers->verticalHeader()->setMinimumSectionSize(20);
    twg_offers->verticalHeader()->setDefaultSectionSize(20);
    // The minimum has to go down before the widths are set. A section is not made narrower than
    // its header's minimum, so with the grid's 180 still in force the columns of 160 and 60 would
    // stay at 180.
    twg_offers->horizontalHeader()->setMinimumSectionSize(10);
    const int widths[kColumns] = {160, 320, 60};
    for (int c = 0; c < kColumns; ++c)
        twg_offers->setColumnWidth(c, widths[c]);
}

// Lays the cells out row by row, three to a row, and hands them to the table, which owns them from
// then on. Callers clear the table first. Since signals are blocked, no selection slot runs, and
// the caller must refresh the purchase button itself.
void dlg_store::FillGrid(const QVector<StoreItemWidget *> &cells)
{
    const QSignalBlocker blocker(twg_offers);
    // Rounds up: 7 cells give (7 + 2) / 3 = 3 rows, and none give 0 rows.
    const int rows = (cells.size() + kColumns - 1) / kColumns;
    twg_offers->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        for (int c = 0; c < kColumns; ++c) {
            const int at = row * kColumns + c;
            auto *cell = new QTableWidgetItem();
            // Places after the last cell get an item that can be neither selected nor enabled.
            // With 7 cells these are the second and third places of the last row.
            if (at >= cells.size())
                cell->setFlags(cell->flags() & ~Qt::ItemIsSelectable & ~Qt::ItemIsEnabled);
            twg_offers->setItem(row, c, cell);
            if (at < cells.size())
                twg_offers->setCellWidget(row, c, cells[at]);
        }
    }
    twg_offers->setCurrentItem(nullptr);
}

// The cell that trying on and buying act on. Null when nothing is current, and also for an unused
// place or a history line, because those hold no StoreItemWidget; callers need no separate test
// for what the table shows.
StoreItemWidget *dlg_store::CurrentCell() const
{
    const int row = twg_offers->currentRow(), column = twg_offers->currentColumn();
    if (row < 0 || column < 0)
        return nullptr;
    return qobject_cast<StoreItemWidget *>(twg_offers->cellWidget(row, column));
}

// Takes a new catalogue and rebuilds the category list. The lists hold shared pointers, so the
// offers are shared with the caller and not duplicated.
void dlg_store::SetCatalogue(const StoreCategoryList &categories, const StoreItemList &items,
                             const StoreOutfitList &outfits)
{
    if (!GameState::Current())
        return;
    m_categories = categories;
    m_items = items;
    m_outfits = outfits;
    {
        // Without the blocker, removing the current category would run its change slot and lay out
        // offers in the middle of the rebuild.
        const QSignalBlocker blocker(twg_categories);
        RowTable::Clear(twg_categories);
    }
    SetGridMode();
    for (const auto &category : m_categories) {
        const int row = twg_categories->rowCount();
        twg_categories->insertRow(row);
        // The empty item only gives the row something to select; what the player sees is painted
        // by the widget set on the next line.
        twg_categories->setItem(row, 0, new QTableWidgetItem());
        twg_categories->setCellWidget(row, 0, new StoreCategoryItemWidget(category->id, Text(category->nameTextId)));
    }
    pb_purchase->setText(Text(kBuyText));
    // With no category current this only empties the grid, so offers of the former catalogue do
    // not stay on display.
    FillOffers();
}

// Rebuilds the grid from the current category. The old cells go first, even when there is no
// category and the method then stops. The rebuild also drops the selection, so the player has to
// pick an offer again.
void dlg_store::FillOffers()
{
    RowTable::Clear(twg_offers);
    const int row = twg_categories->currentRow();
    const auto *category =
        row < 0 ? nullptr : qobject_cast<StoreCategoryItemWidget *>(twg_categories->cellWidget(row, 0));
    if (!category)
        return;
    QVector<StoreItemWidget *> cells;
    for (const auto &offer : m_items) {
        // An offer priced 0 is left out, so setting a price to 0 through SetOfferPrice takes the
        // offer off display.
        if (offer->categoryId == category->categoryId && offer->price != 0)
            cells.push_back(new StoreItemWidget(offer, nullptr));
    }
    FillGrid(cells);
    UpdatePurchaseButton();
}

void dlg_store::on_twg_categories_currentItemChanged(QTableWidgetItem *, QTableWidgetItem *)
{
    // The table may still be in list mode from the history.
    SetGridMode();
    if (!GameState::Current())
        return;
    // FillOffers returns without touching the button when no category is current, so it is
    // disabled here beforehand.
    pb_purchase->setEnabled(false);
    pb_purchase->setText(Text(kBuyText));
    FillOffers();
}

// Moves the selected mark from the old cell to the new one and sets both buttons. Either item may
// be null, and either place may hold no widget; widgetOf turns all of these into null.
void dlg_store::on_twg_offers_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous)
{
    pb_tryon->setEnabled(false);
    const auto widgetOf = [this](QTableWidgetItem *cell) {
        return cell ? qobject_cast<StoreItemWidget *>(twg_offers->cellWidget(cell->row(), cell->column())) : nullptr;
    };
    if (StoreItemWidget *before = widgetOf(previous)) {
        before->selected = 0;
        before->update();
    }
    if (StoreItemWidget *now = widgetOf(current)) {
        now->selected = 1;
        now->update();
        if (now->offer) {
            const std::uint32_t type = now->offer->itemTypeId;
            // Trying on needs an outfit entry with the offer's item type. Rewards and unused
            // places keep the button off from the first line.
            pb_tryon->setEnabled(std::any_of(m_outfits.begin(), m_outfits.end(),
                                             [type](const auto &outfit) { return outfit->itemTypeId == type; }));
        }
    }
    UpdatePurchaseButton();
}

// Starts from disabled, so each early exit leaves the button off. An offer needs a balance that
// covers it under its crystalsOnly rule; a reward costs nothing and can be claimed whatever the
// balance.
void dlg_store::UpdatePurchaseButton()
{
    pb_purchase->setEnabled(false);
    const StoreItemWidget *cell = CurrentCell();
    if (!cell)
        return;
    if (cell->offer) {
        const PlayerSession &session = PlayerSession::Instance();
        pb_purchase->setEnabled(StoreBalance::Covers(session.crystals, session.unverifiedCrystals,
                                                     cell->offer->crystalsOnly != 0, cell->offer->price));
    } else if (cell->reward) {
        pb_purchase->setEnabled(true);
    }
}

// Also runs from the constructor, where a game state may not exist; fixed English words then stand
// in for the texts. A total of 1200 with 200 unverified reads "Crystal : 1,200 - unverified [200]"
// where the locale groups digits by commas.
void dlg_store::ShowBalance()
{
    const PlayerSession &session = PlayerSession::Instance();
    const bool texts = GameState::Current() != nullptr;
    lbl_crystals->setText(QStringLiteral("%1 : %L2 - %3 [%L4]")
                              .arg(texts ? Text(2414) : QStringLiteral("Crystal"))
                              .arg(StoreBalance::Total(session.crystals, session.unverifiedCrystals))
                              .arg(texts ? Text(2416) : QStringLiteral("unverified"))
                              .arg(session.unverifiedCrystals));
}

void dlg_store::UpdateBalance()
{
    if (!GameState::Current())
        return;
    // The selected offer may have become affordable, or too dear, without any click.
    UpdatePurchaseButton();
    ShowBalance();
}

// Changes the price in the shared offer itself, so cells already built from it see it too. An
// unknown id changes no price. If a category is current the grid is rebuilt without a selection,
// and a purchase question still open then buys nothing.
void dlg_store::SetOfferPrice(std::uint32_t offerId, std::uint32_t price)
{
    const auto it = std::find_if(m_items.begin(), m_items.end(),
                                 [offerId](const std::shared_ptr<StoreItem> &o) { return o->offerId == offerId; });
    if (it != m_items.end())
        (*it)->price = price;
    // Only a category's offers are laid out again: the rewards or the
    // history the player looks at stay, and the offers show the price when
    // he goes back to them.
    if (twg_categories->currentRow() >= 0)
        FillOffers();
}

// ------------------------------------------------------------------ purchase

void dlg_store::on_pb_purchase_clicked()
{
    StoreItemWidget *cell = CurrentCell();
    if (!GameState::Current() || !cell || !g_messageBox)
        return;
    const QString name = TypeName(cell->item ? cell->item->GetTypeId() : 0);
    QString message;
    // Starting from an empty question ensures that at most one of offer and reward is set, which
    // the answer relies on.
    m_question = Question();
    if (cell->offer) {
        const StoreItem &offer = *cell->offer;
        m_question.offer = cell->offer;
        // The price is copied because SetOfferPrice alters the offer in place: the pointer would
        // still match after a change, and only the copy reveals that the player agreed to another
        // sum.
        m_question.price = offer.price;
        message = Text(2468).arg(QString::number(offer.amount), name, QStringLiteral("%L1").arg(offer.price));
        if (offer.noteTextId != 0)
            message += QStringLiteral("\n\n") + Text(offer.noteTextId);
    } else {
        m_question.reward = cell->reward;
        message = Text(3260).arg(name);
    }
    // m_question must be complete by now, since the answer brings back only the button pressed.
    dlg_messagebox::Ask(this, &dlg_store::slot_send_purchase, Text(189), message,
                        int(MESSAGEBOX_BUTTON::YES) | int(MESSAGEBOX_BUTTON::NO), 0);
}

void dlg_store::slot_send_purchase(MESSAGEBOX_BUTTON button)
{
    // Taken out and cleared whatever the answer was, so one question can lead to at most one
    // request.
    const Question asked = std::exchange(m_question, Question());
    const StoreItemWidget *cell = CurrentCell();
    if (button != MESSAGEBOX_BUTTON::YES || !cell)
        return;
    // Only what the question named, at the price it named: a grid rebuilt
    // under the open question buys nothing unasked.
    if (asked.offer && cell->offer == asked.offer && cell->offer->price == asked.price)
        GameConnection::Instance().SendStorePurchase(asked.offer->offerId);
    else if (asked.reward && cell->reward == asked.reward)
        GameConnection::Instance().SendStoreClaimReward(asked.reward->firstId, asked.reward->itemTypeId);
}

// Looks the outfit up again instead of relying on the button's state, and opens the outfit window
// only once everything it needs has been found.
void dlg_store::on_pb_tryon_clicked()
{
    const StoreItemWidget *cell = CurrentCell();
    if (!cell || !cell->offer)
        return;
    const std::uint32_t type = cell->offer->itemTypeId;
    const auto outfit = std::find_if(m_outfits.begin(), m_outfits.end(),
                                     [type](const auto &o) { return o->itemTypeId == type; });
    const ItemType *itemType = ItemTypeDatabase::Instance().FindType(type);
    GameWindowHost *host = GameWindowHost::Current();
    if (outfit == m_outfits.end() || !itemType || !host)
        return;
    GameWindowHost &windows = *host;
    windows.ShowWindow(WindowId::Outfit, true, false);
    // Read after ShowWindow, which may be what creates the window, and still tested in case there
    // is none.
    if (dlg_outfit *look = windows.outfitWindow)
        look->ShowTryOn(itemType->nameTextId, (*outfit)->maleLook, (*outfit)->femaleLook);
}

// ------------------------------------------------------------------ rewards and history

void dlg_store::on_pushButton_clicked()
{
    // Only the request and the caption happen here; the grid keeps its content until SetRewards is
    // called with the list.
    pb_tryon->setEnabled(false);
    pb_purchase->setText(Text(kClaimText));
    GameConnection::Instance().SendStoreRedeem();
}

void dlg_store::SetRewards(const GiftItemList &rewards)
{
    m_rewards = rewards;
    {
        // Unblocked, deselecting the category would run its change slot, which restores the buy
        // caption and clears the grid. With no category current, a later SetOfferPrice leaves the
        // rewards in place.
        const QSignalBlocker blocker(twg_categories);
        twg_categories->setCurrentItem(nullptr);
    }
    RowTable::Clear(twg_offers);
    SetGridMode();
    QVector<StoreItemWidget *> cells;
    for (const auto &reward : m_rewards)
        cells.push_back(new StoreItemWidget(nullptr, reward));
    FillGrid(cells);
    pb_purchase->setText(Text(kClaimText));
    // FillGrid leaves nothing current, so this disables the button until a reward is picked.
    UpdatePurchaseButton();
}

void dlg_store::on_pb_historic_clicked() { GameConnection::Instance().SendStoreHistory(); }

// Shows the history as text lines under a heading line. The category is deselected silently, as
// for the rewards, so that a price change does not replace the list.
void dlg_store::SetHistory(const HistoricItemList &history)
{
    if (!GameState::Current())
        return;
    {
        const QSignalBlocker blocker(twg_categories);
        twg_categories->setCurrentItem(nullptr);
    }
    RowTable::Clear(twg_offers);
    SetListMode();
    // One row more than the entries, for the headings in row 0: 5 entries make 6 rows, and the
    // entries start at row 1.
    twg_offers->setRowCount(int(history.size()) + 1);
    const auto put = [this](int row, int column, const QString &text, Qt::Alignment alignment) {
        auto *cell = new QTableWidgetItem(text);
        cell->setTextAlignment(int(alignment | Qt::AlignVCenter));
        twg_offers->setItem(row, column, cell);
    };
    put(0, 0, Text(2397), Qt::AlignLeft);
    put(0, 1, Text(355), Qt::AlignLeft);
    put(0, 2, Text(356), Qt::AlignRight);
    int row = 1;
    for (const auto &line : history) {
        // A time that is no number, or beyond any date, shows the epoch.
        const double seconds = line->timeSeconds;
        // Converting a double that is not finite or does not fit into a 64-bit integer is
        // undefined in C++, so it is tested first. The limit also leaves room for Qt's count in
        // milliseconds: 1e15 seconds are 1e18 ms, below the 64-bit maximum of about 9.2e18.
        // Fractions are cut off, so 1700000000.9 becomes 1700000000.
        const bool dated = std::isfinite(seconds) && std::fabs(seconds) < 1e15;
        const QDateTime when = QDateTime::fromSecsSinceEpoch(dated ? qint64(seconds) : 0);
        put(row, 0, when.toString(Qt::TextDate), Qt::AlignLeft);
        put(row, 1, TypeName(line->itemTypeId), Qt::AlignLeft);
        put(row, 2, QStringLiteral("%L1").arg(line->value), Qt::AlignRight);
        ++row;
    }
    // A history line cannot be bought. The caption is set back because the rewards may have been
    // shown before.
    pb_purchase->setEnabled(false);
    pb_purchase->setText(Text(kBuyText));
}

// ------------------------------------------------------------------ leaving

void dlg_store::on_pb_get_crystal_clicked()
{
    // The shop page is opened in the player's language, which comes from the game state; without
    // one the click does nothing.
    if (const GameState *state = GameState::Current())
        WebPages::OpenShop(state->GetLanguage());
}

void dlg_store::on_pb_close_clicked() { CloseGameWindow(this, WindowId::Store); }

// Catches Escape and the store shortcut before QDialog does. QDialog would answer Escape by
// rejecting and hiding itself, bypassing CloseGameWindow; returning true ends the event here.
bool dlg_store::event(QEvent *e)
{
    if (FormParts::IsEscape(e) || CharacterWindowParts::IsShortcut(e, kStoreShortcut)) {
        on_pb_close_clicked();
        return true;
    }
    return QDialog::event(e);
}
