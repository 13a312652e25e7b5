/*
 * Runs the shop window of an NPC: a buy and a sell list shown as rows with amount boxes, their
 * totals and the player's balances. Open takes over the lists, and RefreshRows sorts the shown one
 * and builds its rows. A box writes its number through SetAmount into the ItemTrade line that row
 * and list share, then UpdateTotals and ShowBalances redraw the figures. Boxes find their line by
 * its place in the sorted list, so the rows must be rebuilt whenever a list is reordered.
 * Confirming sends the whole list of the checked tab.
 */
#include "ui/dialogs/trade/dlg_npc_trade.h"

#include "base/Clock.h"
#include "base/GameTexts.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/ShowItemTooltipAt.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/OutlinedText.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

using FormParts::Pixmap;

namespace {

// Used for the row widgets and for the table's section size, which have to agree.
constexpr int kRowHeight = 38;
constexpr int kTooltipKind = 3;
constexpr int kGoldIcon = 390;
constexpr int kSecondIcon = 827;
const QColor kRowText(230, 230, 230);
const QColor kEmptyRowText(90, 90, 90);
const QColor kStockText(79, 173, 33);
const QColor kDisabledEntry(112, 112, 112);

// The picture of the item type a price is paid in, 16 x 16.
QPixmap ItemCurrencyIcon(uint32_t itemType)
{
    // An unknown type or one without a picture gives an empty pixmap, so no icon is drawn.
    const ItemType *type = ItemTypeDatabase::Instance().FindType(itemType);
    const QPixmap *picture = type ? type->GetPixmap() : nullptr;
    return picture ? picture->scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : QPixmap();
}

// The icon of a line's currency in a row.
QPixmap RowCurrencyIcon(const ItemTrade &line)
{
    switch (line.currency) {
    case CurrencyCrystals: return Pixmap(389);
    case CurrencyE: return Pixmap(827);
    case CurrencyT: return Pixmap(1109);
    case CurrencyItem: return ItemCurrencyIcon(line.currencyItemType);
    // Gold comes here, and so does any currency without a case above.
    default: return Pixmap(kGoldIcon);
    }
}

// The name shown in the row, and the sort key in RefreshRows. A type whose text is empty shows its
// id instead, so id 4021 reads "4021"; a line without an item or type has an empty name.
QString ItemName(const ItemTrade &line)
{
    const ItemType *type = line.item ? line.item->GetType() : nullptr;
    if (!type)
        return QString();
    const QString name = GameTexts::Text(type->nameTextId);
    return name.isEmpty() ? QString::number(type->id) : name;
}

// The text at that point size or smaller, so it fits the width.
int FittingPointSize(const QString &text, int pointSize, int width)
{
    // Goes down a point at a time until the text fits. A text too wide at 8 and 7 but not at 6
    // gives 6; at 5 it stops, even if the text is still too wide.
    for (; pointSize > 5; --pointSize) {
        if (QFontMetrics(Skin::AppFont(QFont::Bold, pointSize)).horizontalAdvance(text) <= width)
            break;
    }
    return pointSize;
}

void DrawFitted(QPainter &p, const QRect &r, int flags, int pointSize, const QColor &colour, const QString &text)
{
    DrawOutlinedText(p, r, flags, FittingPointSize(text, pointSize, r.width()), colour, text);
}

// The L in the marker groups the digits by the default locale: 1234567 becomes 1,234,567 in an
// English one.
QString Amount(uint64_t value) { return QStringLiteral("%L1").arg(value); }

StrokeLabel *Stroke(QWidget *parent, const char *name, const QRect &at)
{
    auto *label = new StrokeLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(at);
    label->setTextFormat(Qt::PlainText);
    return label;
}

GameBtn *Button(QWidget *parent, const char *name)
{
    auto *button = new GameBtn(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(116, 41);
    // Return in an amount box is no confirmation: only a click trades. Nor
    // Space, the game's key: a click gave the button the keyboard, and
    // Space after it traded, selected or cleared again.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// ------------------------------------------------------------------ rows

QWidgetTradeItem::QWidgetTradeItem(bool buy, int at, std::shared_ptr<ItemTrade> tradeLine, QWidget *parent)
    : QWidget(parent), isBuy(buy), index(at), line(std::move(tradeLine))
{
    setFixedHeight(kRowHeight);
}

bool QWidgetTradeItem::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip && line)
        ShowItemTooltipAt(e, kTooltipKind, line->item);
    return QWidget::event(e);
}

// Draws straight from the shared line, so a repaint shows its current values without rebuilding
// the row. The amount itself is not drawn here; it is in the box laid over the row.
void QWidgetTradeItem::paintEvent(QPaintEvent *)
{
    if (!line)
        return;
    QPainter p(this);
    Skin::DrawAt(p, QPoint(0, 1), 387);
    if (const QPixmap *picture = line->item ? line->item->GetPixmap() : nullptr)
        p.drawPixmap(QRect(2, 2, 32, 32), *picture);
    const QString name = ItemName(*line);
    // Greys a sell line of which nothing can be sold. A buy line keeps the normal colour even at a
    // limit of 0.
    const QColor nameColour = !isBuy && line->limit == 0 ? kEmptyRowText : kRowText;
    const int h = height();
    // An unlimited line has just its name, centred in the row's height. Otherwise the name moves
    // up to make room for a second line with the remaining time and the remaining number.
    if (line->limit == ItemTrade::kUnlimited) {
        DrawFitted(p, QRect(43, 0, 171, h), Qt::AlignLeft | Qt::AlignVCenter, 8, nameColour, name);
    } else {
        DrawFitted(p, QRect(43, 3, 171, h), Qt::AlignLeft, 8, nameColour, name);
        // End times are shown for buy lines; a sell line has a dash in that place.
        const QString left = isBuy ? dlg_npc_trade::FormatRemainingTime(line->endTime) : QStringLiteral("-");
        DrawFitted(p, QRect(43, 21, 171, h), Qt::AlignLeft, 7, kStockText, left);
        DrawFitted(p, QRect(43, 21, 170, h), Qt::AlignRight, 7, kStockText,
                   QStringLiteral("Restante : %L1").arg(line->limit));
    }
    p.drawPixmap(222, 12, RowCurrencyIcon(*line));
    p.setFont(Skin::AppFont(QFont::Bold, 8));
    p.setPen(kRowText);
    p.drawText(QPoint(240, 24), Amount(line->unitPrice));
    // The pack size is written over the item's picture, and left out for packs of one.
    if (line->packCount > 1) {
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(Skin::AppFont(QFont::Bold, 7));
        p.drawText(QRect(11, 23, 22, 12), Qt::AlignRight, QString::number(line->packCount));
    }
}

QSpinBoxTrade::QSpinBoxTrade(dlg_npc_trade &window, bool buy, int at, QWidget *parent)
    : QSpinBox(parent), isBuy(buy), index(at), m_window(window)
{
    setAlignment(Qt::AlignCenter);
    setFont(Skin::AppFont(QFont::Bold, 8));
    setStyleSheet(QStringLiteral(
        "QSpinBox { color: white; background: transparent; border: none; padding-left: 10px; padding-right: 10px; }"
        "QSpinBox::up-button { subcontrol-origin: border; subcontrol-position: center right; width: 10px; "
        "border: none; image: url(:/imagens/Shop_ButtonRight.png); }"
        "QSpinBox::down-button { subcontrol-origin: border; subcontrol-position: center left; width: 10px; "
        "border: none; image: url(:/imagens/Shop_ButtonLeft.png); }"
        "QSpinBox::up-arrow, QSpinBox::down-arrow { width: 7px; height: 15px; }"));
    // Connected before RefreshRows sets range and value, so the value given there also passes
    // through SetAmount into the line.
    connect(this, QOverload<int>::of(&QSpinBox::valueChanged), this, &QSpinBoxTrade::slot_value_changed);
    // The wheel alone does not pick the box: it scrolls the list it lies in.
    setFocusPolicy(Qt::StrongFocus);
}

void QSpinBoxTrade::slot_value_changed(int value) { m_window.SetAmount(isBuy, index, value); }

void QSpinBoxTrade::wheelEvent(QWheelEvent *event)
{
    // Scrolling the shop list runs the pointer over the rows' boxes; what is
    // bought or sold changes only in the box the player clicked into.
    if (hasFocus()) {
        QSpinBox::wheelEvent(event);
        return;
    }
    // The box lies in a row and the row in the table's viewport, so the first scroll area on the
    // way up is the shop list.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *list = qobject_cast<QAbstractScrollArea *>(w)) {
            QCoreApplication::sendEvent(list->verticalScrollBar(), event);
            event->accept();
            return;
        }
    // With no list around it the box leaves the wheel to its parent.
    event->ignore();
}

// ------------------------------------------------------------------ window

dlg_npc_trade::dlg_npc_trade(QWidget *parent) : QDialog(parent)
{
    SetupForm();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Tooltips then show even while the window is not the active one, which Qt does not do by
    // default.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setModal(true);
    // The window starts on the buy tab, and these three belong to selling; RefreshRows shows them
    // when they are needed.
    wgt_cbx_storage_type->hide();
    lbl_storage->hide();
    lbl_depot_npc_sell->hide();
    SetTexts();
    // No interval: the remaining times are repainted on every pass.
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &dlg_npc_trade::on_timer_update);
    timer->start();
}

dlg_npc_trade::~dlg_npc_trade() = default;

void dlg_npc_trade::SetupForm()
{
    setObjectName(QStringLiteral("dlg_npc_trade"));
    setFixedSize(680, 580);

    lbl_background = FormParts::Picture(this, "lbl_background", QRect(10, 20, 670, 560), 382);
    lbl_background->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_avatar = new QLabel(this);
    lbl_avatar->setObjectName(QStringLiteral("lbl_avatar"));
    lbl_avatar->setGeometry(0, 0, 138, 156);

    const QString tabStyle = QStringLiteral(
        "QPushButton { color: rgb(130,130,130); border: none; background: transparent; font-size: 9pt; }"
        "QPushButton:checked { color: white; font-weight: bold; }");
    pb_buy = new QPushButton(this);
    pb_buy->setObjectName(QStringLiteral("pb_buy"));
    pb_buy->setGeometry(180, 150, 75, 23);
    pb_sell = new QPushButton(this);
    pb_sell->setObjectName(QStringLiteral("pb_sell"));
    pb_sell->setGeometry(265, 150, 75, 23);
    auto *tabs = new QButtonGroup(this);
    for (QPushButton *tab : {pb_buy, pb_sell}) {
        tab->setCheckable(true);
        tab->setFocusPolicy(Qt::NoFocus);
        tab->setStyleSheet(tabStyle);
        tabs->addButton(tab);
    }
    // With one tab checked at a time, pb_sell->isChecked() alone tells the other methods which
    // list is shown.
    tabs->setExclusive(true);
    pb_buy->setChecked(true);

    tw_items = new QTableWidget(this);
    tw_items->setObjectName(QStringLiteral("tw_items"));
    tw_items->setGeometry(84, 197, 401, 359);
    tw_items->setColumnCount(1);
    // Wider than the table's 401, so a row covers the full width; with the horizontal bar off, the
    // rest is cut away.
    tw_items->setColumnWidth(0, 500);
    tw_items->verticalHeader()->setDefaultSectionSize(kRowHeight);
    tw_items->horizontalHeader()->setVisible(false);
    tw_items->verticalHeader()->setVisible(false);
    tw_items->setShowGrid(false);
    tw_items->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tw_items->setSelectionMode(QAbstractItemView::SingleSelection);
    tw_items->setSelectionBehavior(QAbstractItemView::SelectRows);
    tw_items->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tw_items->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tw_items->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; border: none; }"));
    tw_items->viewport()->setAutoFillBackground(false);
    tw_items->verticalScrollBar()->setStyleSheet(QLatin1String(Skin::VerticalScrollBarStyle()));
    tw_items->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    tw_items->horizontalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);

    pb_close = FormParts::CloseButton(this, "pb_close", QRect(657, 30, 11, 11));

    lbl_name = Stroke(this, "lbl_name", QRect(130, 177, 166, 18));
    lbl_value = Stroke(this, "lbl_value", QRect(309, 176, 74, 20));
    lbl_amount = Stroke(this, "lbl_amount", QRect(393, 180, 72, 13));
    lbl_economy = Stroke(this, "lbl_economy", QRect(526, 266, 121, 16));
    for (StrokeLabel *caption : {lbl_name, lbl_value, lbl_amount, lbl_economy}) {
        caption->setFont(Skin::AppFont(QFont::Bold, 8));
        caption->setStyleSheet(QStringLiteral("color: rgb(230,230,230);"));
    }
    lbl_total = Stroke(this, "lbl_total", QRect(525, 160, 121, 16));
    lbl_total->setFont(Skin::AppFont(QFont::Normal, 10));
    lbl_total->setStyleSheet(QStringLiteral("color: rgb(230,230,230);"));
    lbl_t_gold = FormParts::Picture(this, "lbl_t_gold", QRect(529, 189, 16, 14), kGoldIcon);
    lbl_t_crystal = FormParts::Picture(this, "lbl_t_crystal", QRect(530, 229, 16, 14), kSecondIcon);
    lbl_gold_value_total = Stroke(this, "lbl_gold_value_total", QRect(550, 189, 93, 13));
    lbl_crystal_value_total = Stroke(this, "lbl_crystal_value_total", QRect(550, 229, 93, 13));
    lbl_c_gold = FormParts::Picture(this, "lbl_c_gold", QRect(526, 288, 16, 14), kGoldIcon);
    lbl_c_crystal = FormParts::Picture(this, "lbl_c_crystal", QRect(527, 310, 16, 14), kSecondIcon);
    lbl_gold = Stroke(this, "lbl_gold", QRect(550, 287, 102, 20));
    lbl_crystal = Stroke(this, "lbl_crystal", QRect(550, 309, 102, 20));
    for (StrokeLabel *figure : {lbl_gold_value_total, lbl_crystal_value_total, lbl_gold, lbl_crystal}) {
        figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        figure->setFont(Skin::AppFont(QFont::Bold, 8));
        figure->setStyleSheet(QStringLiteral("color: white;"));
        figure->SetShrinkToWidth(true);
    }

    lbl_npc_name = new QLabel(this);
    FormParts::StyleNameLabel(lbl_npc_name, QRect(150, 27, 501, 16));
    lbl_npc_dialog = Stroke(this, "lbl_npc_dialog", QRect(150, 44, 501, 35));
    lbl_npc_dialog->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_npc_dialog->setWordWrap(true);
    lbl_npc_dialog->setFont(Skin::AppFont(QFont::Bold, 8));
    lbl_npc_dialog->setStyleSheet(QStringLiteral("color: white;"));

    pb_move = FormParts::Mover(this, "pb_move", QRect(140, 26, 513, 57), this);

    auto *buttons = new QWidget(this);
    buttons->setGeometry(528, 410, 118, 151);
    auto *column = new QVBoxLayout(buttons);
    column->setContentsMargins(0, 0, 0, 0);
    pb_confirm = Button(buttons, "pb_confirm");
    pb_select = Button(buttons, "pb_select");
    pb_clear = Button(buttons, "pb_clear");
    for (GameBtn *button : {pb_confirm, pb_select, pb_clear})
        column->addWidget(button);

    wgt_cbx_storage_type = new QWidget(this);
    wgt_cbx_storage_type->setObjectName(QStringLiteral("wgt_cbx_storage_type"));
    wgt_cbx_storage_type->setGeometry(505, 358, 161, 26);
    // Backdrop and combo box share one grid cell. The combo box is transparent and added last, so
    // it lies on top and the three pictures show through as its frame.
    auto *cell = new QGridLayout(wgt_cbx_storage_type);
    cell->setContentsMargins(0, 0, 0, 0);
    auto *backdrop = new QWidget(wgt_cbx_storage_type);
    auto *row = new QHBoxLayout(backdrop);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QLabel *left = FormParts::Picture(backdrop, "lbl_cbx_storage_type_left", QRect(), 1383);
    left->setFixedWidth(5);
    QLabel *centre = FormParts::Picture(backdrop, "lbl_cbx_storage_type_center", QRect(), 1384);
    centre->setScaledContents(true);
    QLabel *right = FormParts::Picture(backdrop, "lbl_cbx_storage_type_right", QRect(), 1385);
    right->setFixedWidth(22);
    row->addWidget(left);
    // The centre takes what the fixed ends leave: 161 - 5 - 22 = 134.
    row->addWidget(centre, 1);
    row->addWidget(right);
    cbx_storage_type = new QComboBox(wgt_cbx_storage_type);
    cbx_storage_type->setObjectName(QStringLiteral("cbx_storage_type"));
    cbx_storage_type->setFixedHeight(22);
    cbx_storage_type->setFocusPolicy(Qt::NoFocus);
    cbx_storage_type->setItemDelegate(new QStyledItemDelegate(cbx_storage_type));
    cbx_storage_type->setStyleSheet(QStringLiteral(
        "QComboBox { color: white; background: transparent; border: none; padding-left: 6px; }"
        "QComboBox QAbstractItemView { color: white; background: rgb(30,24,20); }"));
    // Blank entries for SetTexts to fill, since setItemText does nothing for an index that does
    // not exist.
    cbx_storage_type->addItems({QString(), QString(), QString()});
    cell->addWidget(backdrop, 0, 0);
    cell->addWidget(cbx_storage_type, 0, 0);

    lbl_storage = Stroke(this, "lbl_storage", QRect(503, 339, 121, 16));
    lbl_depot_npc_sell = Stroke(this, "lbl_depot_npc_sell", QRect(170, 110, 481, 20));
    for (StrokeLabel *caption : {lbl_storage, lbl_depot_npc_sell}) {
        caption->setFont(Skin::AppFont(QFont::Bold, 8));
        caption->setStyleSheet(QStringLiteral("color: rgb(230,230,230);"));
    }

    lbl_background->lower();
    // Comes last on purpose: the widgets must exist to be found by name, and adding the entries
    // above moved the combo box's index from -1 to 0, which must not reach a slot that rebuilds
    // the rows while the window is still being built.
    QMetaObject::connectSlotsByName(this);
}

// Needs the widgets SetupForm made. Without a game state the captions stay empty.
void dlg_npc_trade::SetTexts()
{
    const GameState *state = GameState::Current();
    if (!state)
        return;
    pb_buy->setText(state->GetText(349));
    pb_sell->setText(state->GetText(350));
    lbl_name->setText(state->GetText(355));
    lbl_value->setText(state->GetText(356));
    lbl_amount->setText(state->GetText(357));
    lbl_total->setText(state->GetText(354));
    lbl_economy->setText(state->GetText(351));
    pb_confirm->setText(state->GetText(111));
    pb_select->setText(state->GetText(353));
    pb_clear->setText(state->GetText(352));
    lbl_storage->setText(state->GetText(7781) + QLatin1Char(':'));
    lbl_depot_npc_sell->setText(state->GetText(7908));
    const QString carried = state->GetText(128), depot = state->GetText(7898);
    cbx_storage_type->setItemText(0, carried);
    cbx_storage_type->setItemText(1, depot);
    // The third entry stands for both places, so its text joins the first two.
    cbx_storage_type->setItemText(2, carried + QStringLiteral(" + ") + depot);
}

// The combo box's index is itself the storage type, used by Sellable and sent with a sale. It
// reads 0 when the NPC offers no choice or when nothing is selected.
uint8_t dlg_npc_trade::GetStorageType() const
{
    if (!storageChoice)
        return 0;
    const int index = cbx_storage_type->currentIndex();
    return index == 1 || index == 2 ? uint8_t(index) : 0;
}

// Turns an end time in milliseconds into the time left. 93,784,000 ms ahead is 93,784 s: one day
// of 86,400, then 7,384 s, giving "1d 02:03:04". An end time of 0 or one already past gives "-".
QString dlg_npc_trade::FormatRemainingTime(uint64_t endTime)
{
    const qint64 now = Clock::NowMs();
    const uint64_t from = uint64_t(std::max<qint64>(now, 0));
    if (endTime == 0 || endTime < from)
        return QStringLiteral("-");
    // The check above keeps this unsigned subtraction from wrapping round.
    uint64_t s = (endTime - from) / 1000;
    const uint64_t d = s / 86400;
    QString text;
    if (d > 0) {
        text = QStringLiteral("%1d ").arg(d);
        s -= d * 86400;
    }
    return text + QStringLiteral("%1:%2:%3")
                      .arg(s / 3600, 2, 10, QLatin1Char('0'))
                      .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                      .arg(s % 60, 2, 10, QLatin1Char('0'));
}

void dlg_npc_trade::Open(uint32_t newNpcId, const QString &text, uint32_t newDefaultMaximum,
                         const ItemTradeList &buy, const ItemTradeList &sell, bool newStorageChoice)
{
    // Both flags must be read before npcId and the tabs change below. They let a list sent again
    // by the same NPC leave the player on the sell tab.
    const bool sameNpc = newNpcId == npcId;
    const bool keepSell = sameNpc && pb_sell->isChecked();
    storageChoice = newStorageChoice ? 1 : 0;
    if (auto *model = qobject_cast<QStandardItemModel *>(cbx_storage_type->model())) {
        // Entry 0 stays usable in any case; entries 1 and 2 need the storage choice. Clearing the
        // foreground role gives an entry its normal colour back after it was greyed.
        for (int i = 1; i <= 2; ++i) {
            QStandardItem *entry = model->item(i);
            entry->setEnabled(storageChoice != 0);
            if (storageChoice)
                entry->setData(QVariant(), Qt::ForegroundRole);
            else
                entry->setForeground(kDisabledEntry);
        }
    }
    if (!sameNpc || !storageChoice) {
        // Unblocked, the change would run the slot, which clears the amounts and rebuilds the rows
        // from lists that are about to be replaced.
        const QSignalBlocker blocker(cbx_storage_type);
        cbx_storage_type->setCurrentIndex(0);
    }
    npcId = newNpcId;
    dialogueText = text;
    // Copies the pointers and not the lines, so amounts entered here are written to the same
    // ItemTrade objects the caller's list holds.
    buyList = buy;
    sellList = sell;
    defaultMaximum = newDefaultMaximum;
    const GameState *state = GameState::Current();
    // The new offer is already stored at this point; without a host or state just the display is
    // left as it was.
    if (!GameWindowHost::Current() || !state)
        return;

    lbl_npc_dialog->setText(dialogueText);
    FormParts::ShowNpc(npcId, lbl_npc_name, lbl_avatar);
    pb_buy->setEnabled(!buyList.empty());
    pb_sell->setEnabled(!sellList.empty());
    // The sell tab needs something to sell, and either the player was on it with this same NPC or
    // there is nothing to buy. With both lists empty the buy tab is checked.
    if (!sellList.empty() && (keepSell || buyList.empty()))
        pb_sell->setChecked(true);
    else
        pb_buy->setChecked(true);
    // setChecked sends no clicked signal, so the tab slots do not run and the rows must be built
    // here.
    RefreshRows();
}

// Rebuilds the rows of the checked tab from its list. The limits come first, because the sort
// order, the boxes' ranges and the amounts depend on them.
void dlg_npc_trade::RefreshRows()
{
    const bool selling = pb_sell->isChecked();
    wgt_cbx_storage_type->setVisible(selling);
    lbl_storage->setVisible(selling);
    lbl_depot_npc_sell->setVisible(selling && !storageChoice);
    const uint8_t storage = GetStorageType();
    // The sell limits follow the chosen storage, and an amount above the new limit is cut: 50 with
    // a limit of 30 becomes 30.
    for (const auto &line : sellList) {
        line->limit = line->Sellable(storage);
        line->amount = std::min(line->amount, line->limit);
    }
    // The row widgets go at once, with their boxes, so a search of the table for boxes finds those
    // of the current rows.
    for (int row = 0; row < tw_items->rowCount(); ++row)
        delete tw_items->cellWidget(row, 0);
    tw_items->setRowCount(0);
    pb_select->setEnabled(selling);

    // A reference, so the sort reorders the member list itself and a row's number is also its
    // line's index in SetAmount.
    ItemTradeList &shown = selling ? sellList : buyList;
    const GameState *state = GameState::Current();
    // Names as texts of the name ids, compared by character code.
    std::stable_sort(shown.begin(), shown.end(), [selling, state](const auto &a, const auto &b) {
        // When selling, lines with something to sell come before those with a limit of 0; within
        // each part the names decide, and equal names keep their order.
        if (selling && (a->limit > 0) != (b->limit > 0))
            return a->limit > 0;
        if (!state)
            return a->TypeId() < b->TypeId();
        return ItemName(*a) < ItemName(*b);
    });
    // Drawn once the rows are in: each row drawn as it came made a long
    // list take seconds.
    tw_items->setUpdatesEnabled(false);
    tw_items->setRowCount(int(shown.size()));
    for (size_t i = 0; i < shown.size(); ++i) {
        const std::shared_ptr<ItemTrade> &line = shown[i];
        const int row = int(i);
        tw_items->setItem(row, 0, new QTableWidgetItem());
        auto *rowWidget = new QWidgetTradeItem(!selling, int(i), line);
        auto *amount = new QSpinBoxTrade(*this, !selling, int(i), rowWidget);
        amount->setGeometry(310, 8, 70, 23);
        // The box never offers more than one line may carry.
        uint64_t maximum = selling ? line->limit : defaultMaximum;
        // A buy line starts from the default maximum, times 100 for a stackable item: 100 becomes
        // 10,000.
        if (!selling && line->item && line->item->IsStackable())
            maximum *= 100;
        // A finite limit replaces the default whether it is lower or higher, so a limit of 40
        // gives 40.
        if (line->limit != ItemTrade::kUnlimited)
            maximum = line->limit;
        // A new box holds 0, which this range keeps, so no signal overwrites the line's amount
        // before it is read below.
        amount->setRange(0, int(std::min<uint64_t>(maximum, ItemTrade::kMaxAmount)));
        // A value other than 0 goes back through SetAmount, so a line whose amount the range cut
        // down stores what the box shows.
        amount->setValue(int(std::min<uint32_t>(line->amount, ItemTrade::kMaxAmount)));
        tw_items->setCellWidget(row, 0, rowWidget);
    }
    // Another list, the other tab's or another NPC's, starts at its first
    // line; the same one anew after a trade stays where it was scrolled.
    if (npcId != rowsNpcId || selling != rowsSelling)
        tw_items->scrollToTop();
    rowsNpcId = npcId;
    rowsSelling = selling;
    tw_items->setUpdatesEnabled(true);
    // Needed even after the boxes' own signals: if all amounts are 0, none was sent and the old
    // totals would still stand.
    UpdateTotals();
}

// Runs inside a box's valueChanged signal, so it refreshes the figures and leaves the rows alone:
// RefreshRows would delete the box that is still sending. An index outside the list or a negative
// value is ignored.
void dlg_npc_trade::SetAmount(bool buy, int index, int value)
{
    ItemTradeList &list = buy ? buyList : sellList;
    if (index < 0 || size_t(index) >= list.size() || value < 0)
        return;
    list[size_t(index)]->amount = uint32_t(value);
    UpdateTotals();
}

// Sums the shown list into a gold total and one for the lines priced otherwise. One line that
// cannot be costed or added turns both totals into "-" and disables confirming.
void dlg_npc_trade::UpdateTotals()
{
    totalsValid = 1;
    uint64_t goldTotal = 0, otherTotal = 0;
    secondCurrency = CurrencyE;
    secondCurrencyItemType = 0;
    for (const auto &line : pb_sell->isChecked() ? sellList : buyList) {
        uint64_t cost = 0;
        if (!TradeMath::LineCost(line->amount, line->unitPrice, cost)
            || !TradeMath::Add(line->currency == CurrencyGold ? goldTotal : otherTotal, cost))
            totalsValid = 0;
        // The last line not priced in gold decides which balance is shown, even if its amount is
        // 0. With no such line it stays CurrencyE.
        if (line->currency != CurrencyGold) {
            secondCurrency = line->currency;
            secondCurrencyItemType = line->currencyItemType;
        }
    }
    lbl_gold_value_total->setText(totalsValid ? Amount(goldTotal) : QStringLiteral("-"));
    lbl_crystal_value_total->setText(totalsValid ? Amount(otherTotal) : QStringLiteral("-"));
    pb_confirm->setEnabled(totalsValid != 0);
    ShowBalances();
}

// Works from secondCurrency and secondCurrencyItemType, so those must be set before the call.
void dlg_npc_trade::ShowBalances()
{
    const PlayerSession &session = PlayerSession::Instance();
    lbl_gold->setText(Amount(session.gold));
    // The icon beside the second total and balance is that of the currency
    // the balance shows, whichever line chose it.
    QPixmap icon = Pixmap(kSecondIcon);
    switch (secondCurrency) {
    case CurrencyE: lbl_crystal->setText(Amount(session.value2747)); break;
    case CurrencyT:
        lbl_crystal->setText(Amount(session.value4770));
        icon = Pixmap(1109);
        break;
    case CurrencyCrystals: lbl_crystal->setText(Amount(session.crystals)); break;
    case CurrencyItem: {
        const ItemType *type = ItemTypeDatabase::Instance().FindType(secondCurrencyItemType);
        // An unknown type or a negative count shows as 0; without the clamp a negative count would
        // turn into a huge unsigned number.
        lbl_crystal->setText(Amount(type ? uint64_t(std::max<qint32>(type->OwnedCount(), 0)) : 0));
        icon = ItemCurrencyIcon(secondCurrencyItemType);
        break;
    }
    default: return;  // a currency of its own keeps the text and icon it had
    }
    lbl_t_crystal->setPixmap(icon);
    lbl_c_crystal->setPixmap(icon);
}

// Clears the amounts in both lists and gives a buy line the count found for its type as its new
// limit. Buy lines missing from the map keep theirs, so an empty map clears the amounts alone.
void dlg_npc_trade::UpdateOwnedCounts(const QMap<uint32_t, uint32_t> &counts)
{
    // New counts show the balance of the first line not priced in gold; the
    // refresh of the rows below takes the last one's, so it is kept apart.
    uint32_t currency = CurrencyE, currencyItemType = 0;
    for (const auto &line : pb_sell->isChecked() ? sellList : buyList) {
        if (line->currency != CurrencyGold) {
            currency = line->currency;
            currencyItemType = line->currencyItemType;
            break;
        }
    }
    for (const auto &line : buyList) {
        line->amount = 0;
        const auto it = counts.find(line->TypeId());
        if (it != counts.end())
            line->limit = it.value();
    }
    // Sell limits need no change here, as RefreshRows works them out again.
    for (const auto &line : sellList)
        line->amount = 0;
    RefreshRows();
    // Must follow RefreshRows, whose UpdateTotals sets both values. For lines priced in gold,
    // crystals and E it leaves E, and this puts crystals back.
    secondCurrency = currency;
    secondCurrencyItemType = currencyItemType;
    ShowBalances();
}

// Tells whether the balances pay for the buy list. Costs are summed by currency, unlike the second
// total on screen, and a cost that cannot be worked out counts as not covered.
bool dlg_npc_trade::BalancesCover() const
{
    QMap<uint32_t, uint64_t> sums;
    for (const auto &line : buyList) {
        uint64_t cost = 0;
        if (!TradeMath::LineCost(line->amount, line->unitPrice, cost) || !TradeMath::Add(sums[line->currency], cost))
            return false;
    }
    const PlayerSession &session = PlayerSession::Instance();
    // 'E' and 'T' are 32-bit balances: a sum that needs more never fits.
    const auto fits32 = [](uint64_t sum, uint32_t balance) { return (sum >> 32) == 0 && uint32_t(sum) <= balance; };
    // A currency that no line uses has a sum of 0 here and so passes.
    return sums.value(CurrencyGold) <= session.gold && sums.value(CurrencyCrystals) <= session.crystals
           && fits32(sums.value(CurrencyE), session.value2747) && fits32(sums.value(CurrencyT), session.value4770);
}

void dlg_npc_trade::on_pb_confirm_clicked()
{
    // The button takes no keyboard, so a box the player emptied still shows
    // nothing while the spin box keeps the last number it read: it buys or
    // sells none.
    for (QSpinBoxTrade *box : tw_items->findChildren<QSpinBoxTrade *>())
        if (!box->hasAcceptableInput())
            box->setValue(box->minimum());
    // Taken again after the boxes were corrected, so the check below judges the amounts that will
    // be sent.
    UpdateTotals();
    if (!totalsValid)
        return;
    // A sale costs the player nothing here, so no balance is checked; the chosen storage goes
    // along with the list.
    if (pb_sell->isChecked()) {
        GameConnection::Instance().SendNpcTrade(false, sellList, GetStorageType());
        return;
    }
    // A purchase the balances do not cover sends nothing and leaves the window as it is.
    if (BalancesCover())
        GameConnection::Instance().SendNpcTrade(true, buyList, 0);
}

// Sets each sell line to its full limit. RefreshRows then brings the boxes up to date, and an
// amount above ItemTrade::kMaxAmount is cut to it on the way.
void dlg_npc_trade::on_pb_select_clicked()
{
    for (const auto &line : sellList)
        line->amount = line->limit;
    RefreshRows();
}

// The empty map sets the amounts to 0 and leaves the buy limits as they are.
void dlg_npc_trade::on_pb_clear_clicked() { UpdateOwnedCounts({}); }

// The button group has already switched the tabs when clicked arrives, so RefreshRows reads the
// new one.
void dlg_npc_trade::on_pb_buy_clicked() { RefreshRows(); }

void dlg_npc_trade::on_pb_sell_clicked() { RefreshRows(); }

// Repaints without rebuilding, so the boxes keep their focus and any half-typed number.
void dlg_npc_trade::on_timer_update() { tw_items->viewport()->update(); }

void dlg_npc_trade::on_cbx_storage_type_currentIndexChanged(int index)
{
    // An index the NPC does not allow goes back to 0, with the signal blocked so that this slot
    // does not run a second time inside itself.
    if (index > 2 || (index != 0 && !storageChoice)) {
        const QSignalBlocker blocker(cbx_storage_type);
        cbx_storage_type->setCurrentIndex(0);
    }
    // Amounts chosen for one storage do not carry over to another, where the limits can differ.
    for (const auto &line : sellList)
        line->amount = 0;
    RefreshRows();
}

void dlg_npc_trade::on_pb_close_clicked() { CloseGameWindow(this, WindowId::NpcTrade); }

bool dlg_npc_trade::event(QEvent *e)
{
    // Escape takes the same way out as the close button and does not reach QDialog, which would
    // hide the window by itself.
    if (FormParts::IsEscape(e)) {
        on_pb_close_clicked();
        return true;
    }
    return QDialog::event(e);
}
