/*
 * Runs the market window: two tabs for browsing and taking offers, one for placing and cancelling
 * the player's own, and one for history. Requests leave through GameConnection, and SetOffers,
 * SetOwnOffers and SetHistory refill the tables from the lists they are given. A row's picture
 * cell holds a share of its offer, which leads from the current row back to the data. Page, page
 * count and sort key are common to both browse tabs. SetAmountControls works with signals blocked,
 * so code that changes an amount through it has to refresh the totals itself.
 */
#include "ui/dialogs/trade/dlg_market.h"

#include "base/Clock.h"
#include "base/GameTexts.h"
#include "bestiary/SearchKey.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/ShowItemTooltipAt.h"
#include "ui/dialogs/trade/MarketOfferTotals.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/MoveButton.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/RowTable.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/StrokeLabel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

using FormParts::Pixmap;

namespace {

constexpr int kTooltipKind = 3;
// Despite its name this role holds a number: the category code or vocation bit of a combo box
// entry, 0 for the entry that stands for all. It has to be Qt::UserRole, where addItem and
// insertItem put their user data.
constexpr int kTextRole = Qt::UserRole;
constexpr int kTypeCharRole = Qt::UserRole + 1;
const QColor kExpired(220, 30, 40);

// The market categories: text id, code sent in searches, item-type character.
struct Category
{
    std::uint16_t textId;
    std::uint8_t code;
    char typeChar;
};
// Each row has two keys for two uses: the code goes out with a search, while the character is
// compared with an item type's typeCode when FillOfferItemList lists items. The five rows with 'K'
// therefore list the same items there but send different codes in a search. The order here does
// not show, as SortWithAll sorts by the translated text.
constexpr Category kCategories[] = {
    {319, 2, 'H'},   {318, 4, 'G'},   {322, 5, 'M'},   {315, 6, 'E'},   {323, 7, 'N'},   {330, 8, 'U'},
    {321, 9, 'L'},   {329, 10, 'W'},  {314, 11, 'B'},  {328, 12, 'S'},  {316, 13, 'C'},  {324, 15, 'O'},
    {317, 17, 'F'},  {320, 36, 'J'},  {308, 39, '4'},  {325, 41, 'P'},  {313, 49, 'A'},  {327, 50, 'R'},
    {309, 52, '6'},  {311, 55, '8'},  {2692, 56, 'X'}, {6575, 62, 'K'}, {4303, 65, '0'}, {6577, 67, 'K'},
    {6576, 70, 'K'}, {6578, 72, 'K'}, {6579, 73, 'K'},
};

using GameTexts::Text;

// The L in %L1 groups digits as the default locale does, so 7000 reads "7.000" under one locale
// and "7,000" under another.
QString Grouped(std::uint64_t value) { return QStringLiteral("%L1").arg(value); }

// Takes milliseconds since 1970 and shows them in the machine's local time. The division drops the
// fraction: 1999 ms counts as second 1.
QString LocalTime(std::uint64_t ms)
{
    return QDateTime::fromSecsSinceEpoch(qint64(ms / 1000)).toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
}

const ItemType *FindType(std::uint32_t id) { return ItemTypeDatabase::Instance().FindType(id); }

QString TypeName(const ItemType *type) { return type ? Text(type->nameTextId) : QString(); }

QTableWidgetItem *Cell(const QString &text, Qt::Alignment alignment)
{
    auto *cell = new QTableWidgetItem(text);
    cell->setTextAlignment(int(alignment | Qt::AlignVCenter));
    return cell;
}

StrokeLabel *Stroke(QWidget *parent, const char *name, const QRect &at)
{
    StrokeLabel *label = FormParts::Stroke(parent, name, at, QStringLiteral("color: rgb(230,230,230);"), true);
    label->setFont(Skin::AppFont(QFont::Bold, 8));
    return label;
}

GameBtn *Button(QWidget *parent, const char *name, const QRect &at)
{
    GameBtn *button = FormParts::Make<GameBtn>(parent, name, at);
    button->setFont(Skin::AppFont(QFont::Normal, 8));
    // Return in a search, an amount or a price presses no button: only a
    // click takes an offer, places or cancels one.
    button->setAutoDefault(false);
    return button;
}

// Headers, pagers and search buttons are made here. Without focus, a click on one leaves the
// keyboard in the field the player was typing in.
QPushButton *FlatButton(QWidget *parent, const QString &name, const QRect &at)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setGeometry(at);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { color: rgb(230,230,230); border: none; font-weight: bold; font-size: 8pt; }"));
    return button;
}

QLineEdit *LineEdit(QWidget *parent, const char *name, const QRect &at)
{
    auto *edit = FormParts::Make<QLineEdit>(parent, name, at);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFont(Skin::AppFont(QFont::Bold, 8));
    return edit;
}

// The amount box is narrow: a long amount ("7.000" and up) takes a smaller
// font rather than scrolling its first digits out of sight.
void FitAmountText(QSpinBox *box, const QString &text)
{
    QLineEdit *edit = box->findChild<QLineEdit *>();
    if (!edit)
        return;
    // The line edit keeps two pixels each side and one for the cursor.
    const int room = edit->contentsRect().width() - 5;
    // Each call starts from the box's own font, which this function leaves alone, so the text
    // grows back once digits are deleted. The half-point steps end at 5 points, even if the text
    // is still too wide.
    QFont font = box->font();
    while (font.pointSizeF() > 5 && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    // On the line edit alone: a new font for the box would put its text
    // anew, cursor and all, in the middle of typing.
    if (font != edit->font())
        edit->setFont(font);
}

QSpinBox *AmountBox(QWidget *parent, const QString &name, const QRect &at)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setGeometry(at);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setGroupSeparatorShown(true);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setFont(Skin::AppFont(QFont::Bold, 8));
    QObject::connect(box, &QSpinBox::textChanged, box, [box](const QString &text) { FitAmountText(box, text); });
    return box;
}

QScrollBar *AmountBar(QWidget *parent, const QString &name, const QRect &at)
{
    auto *bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(name);
    bar->setGeometry(at);
    bar->setContextMenuPolicy(Qt::NoContextMenu);
    return bar;
}

QTableWidget *Table(QWidget *parent, const QString &name, const QRect &at, std::initializer_list<int> widths)
{
    auto *table = new QTableWidget(parent);
    table->setObjectName(name);
    table->setGeometry(at);
    RowTable::Apply(table);
    // As many columns as widths; they must exist before a width can be set on them.
    table->setColumnCount(int(widths.size()));
    int column = 0;
    for (const int width : widths)
        table->setColumnWidth(column++, width);
    table->setWordWrap(false);
    table->setStyleSheet(QStringLiteral("QTableWidget { background: transparent; border: none; color: rgb(230,230,230); font-size: 8pt; "
                                        "selection-background-color: transparent; }"
                                        "QTableWidget::item:selected { background: rgba(200,160,90,90); }"));
    table->viewport()->setAutoFillBackground(false);
    table->verticalScrollBar()->setStyleSheet(QLatin1String(Skin::VerticalScrollBarStyle()));
    return table;
}

// Both controls of an amount at once, without their change handlers.
void SetAmountControls(QScrollBar *bar, QSpinBox *box, int minimum, int maximum, int value, bool enabled)
{
    const QSignalBlocker blockBar(bar), blockBox(box);
    // The range comes before the value because both widgets clamp a value to the range they have
    // at that moment. Coming from 0 to 0, a value of 1 set first would be turned into 0.
    bar->setRange(minimum, maximum);
    box->setRange(minimum, maximum);
    bar->setValue(value);
    box->setValue(value);
    bar->setEnabled(enabled);
    box->setEnabled(enabled);
}

MarketItemWidget *RowWidget(const QTableWidget *table, int row)
{
    // A table without a current cell reports row -1, which ends here as null. The cast also gives
    // null for a row that has no picture widget, so callers need only one test.
    return row < 0 ? nullptr : qobject_cast<MarketItemWidget *>(table->cellWidget(row, 0));
}

// A new last row whose first cell pictures offer; its index.
int AddPictureRow(QTableWidget *table, const std::shared_ptr<MarketOffer> &offer)
{
    const int row = table->rowCount();
    table->insertRow(row);
    // The table takes ownership of the item and of the picture widget. Removing the row deletes
    // the widget and with it the row's share of the offer.
    table->setItem(row, 0, new QTableWidgetItem());
    auto *picture = new MarketItemWidget();
    picture->offer = offer;
    table->setCellWidget(row, 0, picture);
    return row;
}

// The type id an accept request names: the item's own, or the offer's when
// the item is missing.
std::uint32_t OfferTypeId(const MarketOffer &offer)
{
    return offer.item ? offer.item->GetTypeId() : offer.itemTypeId;
}

QPixmap ItemPicture(const std::shared_ptr<Item> &item, int size)
{
    // A missing item or picture gives an empty pixmap, which blanks the label or icon it is set
    // on. The result is always square, stretched if the source is not.
    const QPixmap *picture = item ? item->GetPixmap() : nullptr;
    return picture ? picture->scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : QPixmap();
}

// The account's premium days, as the world list and the session start tell them.
bool PremiumLeft() { return PlayerSession::Instance().privilege != 0; }

} // namespace

// ------------------------------------------------------------------ offer cell

MarketItemWidget::MarketItemWidget(QWidget *parent) : QWidget(parent) {}

bool MarketItemWidget::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip && offer)
        ShowItemTooltipAt(e, kTooltipKind, offer->item);
    return QWidget::event(e);
}

void MarketItemWidget::paintEvent(QPaintEvent *)
{
    const QPixmap *picture = offer && offer->item ? offer->item->GetPixmap() : nullptr;
    if (!picture)
        return;
    // The picture is drawn at 32 x 32 whatever its own size, which fits the 34-pixel rows and
    // 36-pixel first column of the offer tables.
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRect(0, 0, 32, 32), *picture);
}

// ------------------------------------------------------------------ window

dlg_market::dlg_market(QWidget *parent) : QDialog(parent)
{
    // The form comes first: everything below works on widgets that SetupForm creates.
    SetupForm();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // Nineteen digits fit an unsigned 64-bit number but may still exceed
    // MarketOfferTotals::kLimit: 9999999999999999999 passes this validator and is refused by
    // Compute. The validator also lets the field be empty while typing, so an empty price has to
    // be handled there too.
    spx_sell_value->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,19}")), spx_sell_value));
    spx_sell_value->setMaxLength(19);
    for (QComboBox *box : {browse[0].vocation, browse[1].vocation})
        FillVocations(box);
    for (QComboBox *box : {browse[0].category, browse[1].category, cbx_category_offer})
        FillCategories(box);
    SetTexts();
    {
        // Blocked so that choosing the first tab cannot send a search of its own; RequestOffers
        // below sends the opening one.
        const QSignalBlocker blocker(tabWidget);
        tabWidget->setCurrentIndex(0);
    }
    SetAmountControls(hsb_sell_amount, spx_sell_amount, 0, 0, 0, false);
    // The form starts out selling, in step with the Sell box that SetupOfferTab checked.
    ResetOfferForm(1);
    // Last, because the request is read from the current tab, its category, vocation and search
    // text.
    RequestOffers();
}

dlg_market::~dlg_market() = default;

void dlg_market::SetupForm()
{
    setObjectName(QStringLiteral("dlg_market"));
    setFixedSize(642, 536);
    setFont(Skin::AppFont(QFont::Normal, 8));
    lbl_background = FormParts::Picture(this, "lbl_background", QRect(0, 0, 642, 536), 768);
    lbl_title = Stroke(this, "lbl_title", QRect(6, 6, 631, 20));
    lbl_title->setAlignment(Qt::AlignCenter);
    lbl_title->setStyleSheet(QStringLiteral("color: rgb(228,202,187);"));
    pb_move = FormParts::Mover(this, "pb_move", QRect(6, 2, 631, 31), this);
    pb_close = FormParts::CloseButton(this, "pb_close", QRect(621, 10, 11, 11));

    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    tabWidget->setGeometry(6, 40, 628, 488);
    tabWidget->setStyleSheet(QStringLiteral(
        "QTabWidget::pane { border: none; }"
        "QTabBar::tab { width: 100px; height: 26px; color: rgb(150,150,150); background: transparent; }"
        "QTabBar::tab:selected { color: white; font-weight: bold; }"));
    // The object names are out of sequence, but the index is what counts: 0 lists sell offers, 1
    // buy offers, 2 holds the player's own offers and 3 the history. RequestOffers, enterEvent and
    // on_tabWidget_currentChanged compare against these positions, so moving a page means changing
    // them too.
    const char *pageNames[] = {"tab", "tab_4", "tab_2", "tab_3"};
    QWidget *pages[4];
    for (int i = 0; i < 4; ++i) {
        pages[i] = new QWidget();
        pages[i]->setObjectName(QLatin1String(pageNames[i]));
        tabWidget->addTab(pages[i], QString());
    }
    for (int i = 0; i < 2; ++i) {
        browse[std::size_t(i)].page = pages[i];
        SetupBrowseTab(browse[std::size_t(i)], i);
    }
    SetupOfferTab(pages[2]);
    SetupHistoryTab(pages[3]);
    // The tab widget's style sheet keeps the window's font from its pages.
    for (QComboBox *box : findChildren<QComboBox *>())
        box->setFont(font());
    lbl_background->lower();
    // Connects by object name: on_pb_add_offer_clicked is tied to the child called "pb_add_offer".
    // It must come after all children exist and are named. A renamed widget loses its handler at
    // run time, with no compile error.
    QMetaObject::connectSlotsByName(this);
}

// Builds one of the two browse tabs, which differ only in index: 0 lists sell offers and its
// button buys, 1 lists buy offers and its button sells. The handlers are lambdas that carry the
// index, so both tabs run through the same methods and need no named slots.
void dlg_market::SetupBrowseTab(BrowseTab &tab, int index)
{
    QWidget *sheet = tab.page;
    // Keeps object names apart between the tabs: "twg_offers" on the first becomes "twg_offers_2"
    // on the second.
    const QString suffix = index == 0 ? QString() : QStringLiteral("_2");
    const auto name = [&suffix](const char *base) { return QLatin1String(base) + suffix; };
    const auto stroke = [&](const char *base, const QRect &at) {
        StrokeLabel *label = Stroke(sheet, "", at);
        label->setObjectName(name(base));
        return label;
    };
    QLabel *back = FormParts::Picture(sheet, "", QRect(-6, -66, 640, 593), 772);
    back->setObjectName(name("lbl_back_buy"));
    StrokeLabel *categoryLabel = stroke("lbl_category", QRect(13, 9, 64, 20));
    tab.category = new QComboBox(sheet);
    tab.category->setObjectName(name("cbx_category"));
    tab.category->setGeometry(71, 9, 132, 22);
    StrokeLabel *vocationLabel = stroke("lbl_vocation", QRect(213, 9, 58, 20));
    tab.vocation = new QComboBox(sheet);
    tab.vocation->setObjectName(name("cbx_vocation"));
    tab.vocation->setGeometry(269, 9, 82, 22);
    StrokeLabel *searchLabel = stroke("lbl_search", QRect(375, 9, 58, 20));
    tab.search = LineEdit(sheet, "", QRect(436, 10, 137, 20));
    tab.search->setObjectName(name("le_search"));
    QPushButton *search = FlatButton(sheet, name("pb_search"), QRect(587, 6, 28, 28));
    search->setIcon(Skin::Icon(771));
    search->setIconSize(QSize(28, 28));
    // Captions and headers are only noted here with their text ids; SetTexts walks both lists
    // later and writes the words.
    captions.push_back({categoryLabel, 360});
    captions.push_back({vocationLabel, 346});
    captions.push_back({searchLabel, 2388});

    struct Header
    {
        const char *base;
        int x, width;
        std::uint32_t textId;
        std::uint8_t sort;
    };
    // Every column header sorts, and the picture column shares its key with the name. Each x is
    // the previous x plus its width (19 + 36 = 55, 55 + 200 = 255), so a changed width moves all
    // headers to its right and must be matched by the table's column widths below.
    const Header columns[] = {{"pb_menu_item", 19, 36, 2390, SortName},
                              {"pb_menu_name", 55, 200, 355, SortName},
                              {"pb_menu_level", 255, 36, 213, SortLevel},
                              {"pb_menu_seller", 291, 150, std::uint32_t(index == 0 ? 2389 : 3661), SortSeller},
                              {"pb_menu_amount", 441, 70, 357, SortAmount},
                              {"pb_menu_price", 511, 100, 356, SortPrice}};
    for (const Header &h : columns) {
        QPushButton *header = FlatButton(sheet, name(h.base), QRect(h.x, 50, h.width, 23));
        headers.push_back({header, h.textId});
        // Copied so that the lambda holds the value itself; h refers to an array that is gone when
        // the header is clicked.
        const std::uint8_t key = h.sort;
        connect(header, &QPushButton::clicked, this, [this, key] { SortBy(key); });
    }
    tab.table = Table(sheet, name("twg_offers"), QRect(17, 72, 592, 350), {36, 200, 36, 150, 70, 90});
    tab.table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tab.table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tab.table->verticalHeader()->setMinimumSectionSize(34);
    tab.table->verticalHeader()->setDefaultSectionSize(34);

    const struct { const char *base; int x; const char *text; } pagers[] = {
        {"pb_page1", 10, "|<"}, {"pb_page2", 33, "<"}, {"pb_page3", 111, ">"}, {"pb_page4", 134, ">|"}};
    for (int i = 0; i < 4; ++i) {
        QPushButton *pager = FlatButton(sheet, name(pagers[i].base), QRect(pagers[i].x, 429, 21, 23));
        pager->setText(QLatin1String(pagers[i].text));
        connect(pager, &QPushButton::clicked, this, [this, i] {
            // The single steps stop at the ends: on page 1 "<" asks for max(0, 1) = 1, and on page
            // 3 of 3 ">" asks for min(4, 3) = 3. The page is read at the click, not when the
            // button is built.
            switch (i) {
            case 0: SearchFromPage(1); break;
            case 1: SearchFromPage(std::max(this->page - 1, 1)); break;
            case 2: SearchFromPage(std::min(this->page + 1, pageCount)); break;
            default: SearchFromPage(pageCount); break;
            }
        });
    }
    connect(search, &QPushButton::clicked, this, [this] { SearchFromPage(1); });
    tab.pageLabel = stroke("lbl_page", QRect(60, 434, 47, 13));
    tab.pageLabel->setAlignment(Qt::AlignCenter);
    tab.pageLabel->setText(QStringLiteral("0/0"));
    captions.push_back({stroke("lbl_amount", QRect(171, 429, 79, 20)), 357});
    tab.amountBar = AmountBar(sheet, name("hsb_amount"), QRect(256, 432, 125, 15));
    tab.amountBox = AmountBox(sheet, name("sbx_amount"), QRect(383, 429, 35, 22));
    SetAmountControls(tab.amountBar, tab.amountBox, 1, 1000, 1, true);
    tab.total = stroke("lbl_total", QRect(468, 429, 71, 20));
    tab.total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tab.total->SetShrinkToWidth(true);
    tab.total->setText(QStringLiteral("0"));
    tab.take = Button(sheet, index == 0 ? "pb_compra" : "pb_vender", QRect(546, 429, 71, 23));
    tab.take->setText(index == 0 ? QStringLiteral("Comprar") : QStringLiteral("Vender"));
    // The keyboard stays in the amount box: a box the player emptied would
    // give back its last number as the click took the keyboard.
    tab.take->setFocusPolicy(Qt::NoFocus);

    // Emitted as well when the current cell goes away, so ChooseOffer also has to cope with no
    // row.
    connect(tab.table, &QTableWidget::currentItemChanged, this, [this, index] { ChooseOffer(index); });
    // Slider and spin box mirror each other; either one's change shows the total.
    connect(tab.amountBar, &QScrollBar::valueChanged, this, [this, index](int value) { SetAmount(index, value); });
    connect(tab.amountBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this, index](int value) { SetAmount(index, value); });
    connect(tab.take, &QPushButton::clicked, this, [this, index] { TakeOffer(index); });
}

// Builds the tab for the player's own offers: the form for a new one below, the list of current
// ones above. Unlike the browse tabs its controls are served by named slots, so the object names
// given here must match the on_..._ methods exactly.
void dlg_market::SetupOfferTab(QWidget *page)
{
    FormParts::Picture(page, "lbl_back_sell", QRect(4, 33, 622, 427), 773);
    lbl_my_offer = Stroke(page, "lbl_my_offer", QRect(10, 6, 181, 20));
    auto *frame = new QFrame(page);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setGeometry(340, 0, 191, 34);
    auto *row = new QHBoxLayout(frame);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    cbx_offer_option_buy = new QCheckBox(QStringLiteral("Buy"), frame);
    cbx_offer_option_buy->setObjectName(QStringLiteral("cbx_offer_option_buy"));
    cbx_offer_option_sell = new QCheckBox(QStringLiteral("Sell"), frame);
    cbx_offer_option_sell->setObjectName(QStringLiteral("cbx_offer_option_sell"));
    for (QCheckBox *option : {cbx_offer_option_buy, cbx_offer_option_sell}) {
        option->setAutoExclusive(true);
        option->setStyleSheet(QStringLiteral("color: rgb(230,230,230); font-size: 8pt;"));
        row->addWidget(option);
    }
    // Once one of the two exclusive boxes is checked, a click can only move the mark, never remove
    // it. So exactly one is on from here, and BuyMode needs to look at the buy box alone.
    cbx_offer_option_sell->setChecked(true);
    pb_cancel_offer = Button(page, "pb_cancel_offer", QRect(527, 5, 91, 23));

    const struct { const char *name; int x, width; std::uint32_t textId; } columns[] = {
        {"pb_menu_offer_item", 195, 36, 2390},   {"pb_menu_offer_name", 231, 146, 355},
        {"pb_menu_offer_amount", 377, 37, 3617}, {"pb_menu_offer_value", 414, 76, 356},
        {"pb_menu_offer_date", 490, 108, 2397}};
    // These headers are captions only; no click handler is attached and the list is not sorted by
    // them.
    for (const auto &c : columns)
        headers.push_back({FlatButton(page, QLatin1String(c.name), QRect(c.x, 33, c.width, 23)), c.textId});
    twg_myOffers = Table(page, QStringLiteral("twg_myOffers"), QRect(192, 58, 421, 261), {36, 146, 34, 74, 110});
    twg_myOffers->verticalHeader()->setMinimumSectionSize(34);
    twg_myOffers->verticalHeader()->setDefaultSectionSize(34);

    cbx_category_offer = new QComboBox(page);
    cbx_category_offer->setObjectName(QStringLiteral("cbx_category_offer"));
    cbx_category_offer->setGeometry(10, 34, 179, 22);
    le_search_item_offer = new QLineEdit(page);
    le_search_item_offer->setObjectName(QStringLiteral("le_search_item_offer"));
    le_search_item_offer->setGeometry(12, 67, 175, 20);
    twg_items_offer = Table(page, QStringLiteral("twg_items_offer"), QRect(12, 97, 175, 223), {156});
    twg_items_offer->horizontalHeader()->setMinimumSectionSize(156);
    twg_items_offer->horizontalHeader()->setStretchLastSection(true);
    twg_items_offer->setFont(QFont(QStringLiteral("MS Shell Dlg 2"), 8));
    twg_items_offer->setIconSize(QSize(16, 16));
    twg_items_offer->verticalHeader()->setDefaultSectionSize(20);
    twg_items_offer->verticalHeader()->setMinimumSectionSize(20);

    lbl_add_offer = Stroke(page, "lbl_add_offer", QRect(13, 332, 211, 20));
    lbl_item_sell = new QLabel(page);
    lbl_item_sell->setObjectName(QStringLiteral("lbl_item_sell"));
    lbl_item_sell->setGeometry(30, 371, 64, 64);
    lbl_sell_amount = Stroke(page, "lbl_sell_amount", QRect(134, 378, 91, 16));
    hsb_sell_amount = AmountBar(page, QStringLiteral("hsb_sell_amount"), QRect(133, 401, 125, 15));
    spx_sell_amount = AmountBox(page, QStringLiteral("spx_sell_amount"), QRect(265, 397, 43, 22));
    lbl_sell_value = Stroke(page, "lbl_sell_value", QRect(318, 376, 91, 16));
    // A line edit in spite of its name. A spin box holds an int and would end at 2147483647, far
    // below the 19 digits a price may have.
    spx_sell_value = LineEdit(page, "spx_sell_value", QRect(330, 397, 81, 22));
    // The price stays locked until an item is chosen; the item handlers unlock it.
    spx_sell_value->setEnabled(false);
    lbl_sell_total = Stroke(page, "lbl_sell_total", QRect(436, 376, 91, 16));
    lbl_sell_total_value = Stroke(page, "lbl_sell_total_value", QRect(428, 396, 101, 20));
    lbl_sell_tax = Stroke(page, "lbl_sell_tax", QRect(565, 376, 51, 16));
    lbl_sell_tax_value = Stroke(page, "lbl_sell_tax_value", QRect(545, 396, 71, 20));
    for (StrokeLabel *figure : {lbl_sell_total_value, lbl_sell_tax_value}) {
        figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        figure->SetShrinkToWidth(true);
        figure->setText(QStringLiteral("0"));
    }
    cbx_anonymous = new QCheckBox(page);
    cbx_anonymous->setObjectName(QStringLiteral("cbx_anonymous"));
    cbx_anonymous->setGeometry(335, 433, 151, 17);
    cbx_anonymous->setStyleSheet(QStringLiteral("color: rgb(230,230,230); font-size: 8pt;"));
    // Alone in an exclusive group: once checked, a click leaves it checked
    // (a lone auto-exclusive box would still let go).
    auto *alone = new QButtonGroup(page);
    alone->setExclusive(true);
    alone->addButton(cbx_anonymous);
    pb_add_crystal = Button(page, "pb_add_crystal", QRect(133, 430, 111, 23));
    pb_add_offer = Button(page, "pb_add_offer", QRect(507, 430, 111, 23));
    pb_add_offer->setFocusPolicy(Qt::NoFocus);
}

// Builds two read-only lists, buying above selling, under one shared row of headers. The headers
// carry captions only, and their widths repeat the column widths of both tables.
void dlg_market::SetupHistoryTab(QWidget *page)
{
    FormParts::Picture(page, "lbl_back_historic", QRect(14, 11, 592, 24), 769);
    const struct { const char *name; int x, width; std::uint32_t textId; } columns[] = {
        {"pb_menu_his_name", 16, 200, 355},   {"pb_menu_his_amount", 216, 70, 357},
        {"pb_menu_his_value", 286, 70, 356},  {"pb_menu_his_total", 356, 100, 354},
        {"pb_menu_his_date", 456, 150, 2397}};
    for (const auto &c : columns)
        headers.push_back({FlatButton(page, QLatin1String(c.name), QRect(c.x, 11, c.width, 23)), c.textId});
    lbl_historic_buy = Stroke(page, "lbl_historic_buy", QRect(20, 36, 211, 20));
    lbl_historic_sell = Stroke(page, "lbl_historic_sell", QRect(20, 256, 211, 20));
    twg_hitoric_buy = Table(page, QStringLiteral("twg_hitoric_buy"), QRect(15, 57, 603, 170), {200, 70, 70, 100, 150});
    twg_hitoric_sell = Table(page, QStringLiteral("twg_hitoric_sell"), QRect(15, 277, 603, 170), {200, 70, 70, 100, 150});
    for (QTableWidget *table : {twg_hitoric_buy, twg_hitoric_sell}) {
        // Nothing can be done with a history line, so none can be selected. Word wrap, which Table
        // switches off, is turned on again for these two.
        table->setSelectionMode(QAbstractItemView::NoSelection);
        table->setWordWrap(true);
        table->verticalHeader()->setMinimumSectionSize(28);
    }
    twg_hitoric_buy->verticalHeader()->setDefaultSectionSize(28);
    twg_hitoric_sell->verticalHeader()->setDefaultSectionSize(34);
}

void dlg_market::SetTexts()
{
    // Without a game state the texts are left as they are.
    if (!GameState::Current())
        return;
    lbl_title->setText(Text(2387));
    const std::uint32_t tabTexts[] = {349, 350, 3615, 337};
    for (int i = 0; i < 4; ++i)
        tabWidget->setTabText(i, Text(tabTexts[i]));
    // The setup methods filled these lists, so they must have run before.
    for (const auto &caption : captions)
        caption.first->setText(Text(caption.second));
    for (const auto &header : headers)
        header.first->setText(Text(header.second));
    lbl_my_offer->setText(Text(2391));
    pb_cancel_offer->setText(Text(2392));
    lbl_add_offer->setText(Text(2396));
    lbl_sell_amount->setText(Text(357));
    lbl_sell_value->setText(Text(356));
    lbl_sell_total->setText(Text(354));
    lbl_sell_tax->setText(Text(2394));
    cbx_anonymous->setText(Text(4931));
    pb_add_crystal->setText(Text(2421));
    pb_add_offer->setText(Text(2393));
    lbl_historic_buy->setText(Text(3604));
    lbl_historic_sell->setText(Text(3605));
}

void dlg_market::FillCategories(QComboBox *box)
{
    // Each entry carries its code for searches and its character for the item list, set on the
    // entry just appended. Sorting comes last and moves both along with the text.
    for (const Category &c : kCategories) {
        box->addItem(Text(c.textId), int(c.code));
        box->setItemData(box->count() - 1, int(c.typeChar), kTypeCharRole);
    }
    SortWithAll(box);
}

void dlg_market::FillVocations(QComboBox *box)
{
    const std::uint32_t texts[] = {264, 265, 266, 267, 268};
    // Each vocation gets a bit of its own: 1, 2, 4, 8 and 16, in the order of the texts. The bit
    // is stored with the entry, so sorting by name cannot mix them up.
    for (int i = 0; i < 5; ++i)
        box->addItem(Text(texts[i]), 1 << i);
    SortWithAll(box);
}

void dlg_market::SortWithAll(QComboBox *box)
{
    const QSignalBlocker blocker(box);
    // The entry for all goes in after sorting, which keeps it on top whatever its translation. It
    // carries 0 and no type character, and FillOfferItemList asks for no character when the code
    // is 0. Signals are blocked because sorting and inserting move the current index.
    box->model()->sort(0);
    box->insertItem(0, Text(359), 0);
    box->setCurrentIndex(0);
}

// ------------------------------------------------------------------ search

MarketNameIndex::Result dlg_market::MatchNames(const QString &text)
{
    // The index of all item names is built once, at the first search text long enough to need it,
    // so opening the window does not pay for walking every type. Surrounding spaces do not count
    // towards that length.
    if (!nameIndexBuilt && text.trimmed().size() >= MarketNameIndex::kShortestText) {
        const ItemTypeDatabase &types = ItemTypeDatabase::Instance();
        for (quint32 id = 0, last = types.GetHighestId(); id <= last; ++id) {
            if (const ItemType *type = types.FindType(id))
                nameIndex.Add(id, Text(type->nameTextId));
        }
        nameIndexBuilt = true;
    }
    return nameIndex.Match(text);
}

void dlg_market::RequestOffers()
{
    if (!GameState::Current())
        return;
    // Any tab but the second counts as the sell list here. The tab lists what others offer, so the
    // player buys from sell offers and sells to buy offers.
    const bool buyOffers = tabWidget->currentIndex() == 1;
    const BrowseTab &tab = browse[buyOffers ? 1 : 0];
    const std::uint8_t kind = buyOffers ? MarketBuy : MarketSell;
    const std::uint16_t category = std::uint16_t(tab.category->currentData(kTextRole).toInt() & 0xff);
    const std::uint8_t vocation = std::uint8_t(tab.vocation->currentData(kTextRole).toInt() & 0xff);
    const MarketNameIndex::Result names = MatchNames(tab.search->text());
    // A search text that matches no item name is answered on the spot: the tables are emptied, the
    // pager shows 0/0 and nothing is sent. Callers must therefore expect the rows to be gone when
    // RequestOffers returns.
    if (names.filtered && names.ids.isEmpty()) {
        SetOffers(kind, 0, 0, {});
        return;
    }
    GameConnection::Instance().SendMarketSearch(kind, category, std::uint16_t(page), sortKey, vocation, names.ids);
}

void dlg_market::SearchFromPage(int newPage)
{
    // Stored first, since RequestOffers reads the page from the member.
    page = newPage;
    RequestOffers();
}

void dlg_market::SortBy(std::uint8_t key)
{
    // A new order keeps the current page; only the search button and the pagers choose another.
    sortKey = key;
    RequestOffers();
}

void dlg_market::SetPaging(int newPage, int newPageCount)
{
    // Both tabs show the same numbers because they share one page and one page count.
    page = newPage;
    pageCount = newPageCount;
    const QString shown = QStringLiteral("%1/%2").arg(page).arg(pageCount);
    for (BrowseTab &tab : browse)
        tab.pageLabel->setText(shown);
}

// Takes a page of offers and replaces what both tabs show. Both tables are cleared and only the
// one that matches kind is filled, so rows of an earlier search cannot linger on the other tab.
// Another kind leaves both empty.
void dlg_market::SetOffers(std::uint8_t kind, std::uint16_t newPage, std::uint16_t newPageCount,
                           const MarketOfferList &list)
{
    if (!GameState::Current())
        return;
    offers = list;
    SetPaging(newPage, newPageCount);
    for (BrowseTab &tab : browse)
        RowTable::Clear(tab.table);
    if (kind == MarketBuy || kind == MarketSell) {
        QTableWidget *table = browse[kind == MarketBuy ? 1 : 0].table;
        for (const auto &offer : offers)
            AddOfferRow(table, offer);
    }
    for (int index = 0; index < int(browse.size()); ++index) {
        BrowseTab &tab = browse[std::size_t(index)];
        // No offer is chosen after a refill, so nothing can be taken without a fresh click. The
        // controls are reset here and not left to ChooseOffer, because clearing a selection that
        // is already empty emits no signal.
        tab.table->setCurrentItem(nullptr);
        SetAmountControls(tab.amountBar, tab.amountBox, 0, 0, 0, false);
        tab.take->setEnabled(false);
        ShowTotal(index);
    }
}

void dlg_market::AddOfferRow(QTableWidget *table, const std::shared_ptr<MarketOffer> &offer)
{
    const int row = AddPictureRow(table, offer);
    // An unknown type still gets its row, with an empty name and level 0; the offer's other
    // figures do not depend on it.
    const ItemType *type = FindType(offer->itemTypeId);
    table->setItem(row, 1, Cell(TypeName(type), Qt::AlignLeft));
    table->setItem(row, 2, Cell(Grouped(type ? type->requiredLevel : 0), Qt::AlignHCenter));
    table->setItem(row, 3, Cell(offer->sellerName, Qt::AlignLeft));
    table->setItem(row, 4, Cell(Grouped(offer->amount), Qt::AlignRight));
    table->setItem(row, 5, Cell(Grouped(offer->unitPrice), Qt::AlignRight));
}

// The pointer belongs to the picture cell and the stored list. It is good for use right away but
// must not be kept across a refill of the table.
const MarketOffer *dlg_market::CurrentOffer(const QTableWidget *table) const
{
    const MarketItemWidget *cell = RowWidget(table, table->currentRow());
    return cell && cell->offer ? cell->offer.get() : nullptr;
}

void dlg_market::ChooseOffer(int index)
{
    BrowseTab &tab = browse[std::size_t(index)];
    // Reached when the table loses its current cell, for instance while being cleared: everything
    // goes back to 0 and the button is locked.
    if (tab.table->currentRow() < 0) {
        SetAmountControls(tab.amountBar, tab.amountBox, 0, 0, 0, false);
        tab.take->setEnabled(false);
        ShowTotal(index);
        return;
    }
    const MarketOffer *offer = CurrentOffer(tab.table);
    // The accept request carries a u16: the controls stop where it does.
    const int limit = offer ? MarketOfferTotals::AcceptableAmount(offer->amount) : 0;
    // An offer of 100000 pieces gives a range of 1 to 65535. An offer of 0 pieces gives limit 0:
    // the range becomes 1 to 1, but controls and button stay disabled. The total is shown by hand
    // afterwards, since this call emits no change.
    SetAmountControls(tab.amountBar, tab.amountBox, 1, std::max(limit, 1), 1, limit > 0);
    tab.take->setEnabled(limit > 0);
    ShowTotal(index);
}

void dlg_market::SetAmount(int index, int value)
{
    BrowseTab &tab = browse[std::size_t(index)];
    // Both are blocked, or each would answer the other's change and SetAmount would call itself
    // again.
    const QSignalBlocker blockBar(tab.amountBar), blockBox(tab.amountBox);
    // The bar is always brought up to date, as ShowTotal and TakeOffer read the amount from it and
    // not from the box.
    tab.amountBar->setValue(value);
    // Set anew while being typed in, the box would write its digits again
    // with a separator and the cursor one place short: the next digit would
    // land before the last.
    if (tab.amountBox->value() != value)
        tab.amountBox->setValue(value);
    ShowTotal(index);
}

void dlg_market::ShowTotal(int index)
{
    BrowseTab &tab = browse[std::size_t(index)];
    const MarketOffer *offer = CurrentOffer(tab.table);
    if (!offer) {
        tab.total->setText(QStringLiteral("0"));
        return;
    }
    // Three pieces at 250 show 750. The amount is kept from going below 0 before the cast, where a
    // negative number would turn into a huge unsigned one.
    const auto total = MarketOfferTotals::LineTotal(std::uint64_t(std::max(tab.amountBar->value(), 0)),
                                                    offer->unitPrice);
    tab.total->setText(total ? Grouped(*total) : QStringLiteral("-"));
}

void dlg_market::TakeOffer(int index)
{
    BrowseTab &tab = browse[std::size_t(index)];
    const MarketOffer *offer = CurrentOffer(tab.table);
    // A box the player emptied shows no amount while the bar keeps the last
    // one typed: nothing is taken.
    if (!offer || tab.amountBar->value() <= 0 || !tab.amountBox->hasAcceptableInput())
        return;
    // The first tab lists sell offers and sends 1, the second lists buy offers and sends 0. The
    // offer is named by its id together with its time. The cast to 16 bits loses nothing because
    // ChooseOffer limited the bar to 65535.
    GameConnection::Instance().SendMarketAcceptOffer(index == 0 ? 1 : 0, OfferTypeId(*offer),
                                                     std::uint16_t(tab.amountBar->value()), offer->offerId,
                                                     offer->offerTime);
    // Asks for the list anew. The offer must not be touched after this, as an unmatched search
    // text clears the tables at once.
    RequestOffers();
}

// ------------------------------------------------------------------ tabs

void dlg_market::on_tabWidget_currentChanged(int index)
{
    // Every tab asks for its data each time it is opened. The two browse tabs repeat the search
    // with their own filters, and the third asks for the kind of offer its check boxes show.
    switch (index) {
    case 0:
    case 1: RequestOffers(); break;
    case 2:
        le_search_item_offer->setFocus();
        GameConnection::Instance().SendMarketOfferKind(cbx_offer_option_sell->isChecked() ? MarketSell : MarketBuy);
        break;
    case 3: GameConnection::Instance().SendMarketOwnOffers(); break;
    default: break;
    }
}

void dlg_market::on_pb_close_clicked()
{
    // The host is told as well, so that its own record of the window agrees; there may be none.
    hide();
    if (GameWindowHost *host = GameWindowHost::Current())
        host->ShowWindow(WindowId::Market, false, true);
}

bool dlg_market::event(QEvent *e)
{
    // Caught before QDialog sees it, whose own handling of Escape would close the dialog without
    // passing through on_pb_close_clicked.
    if (FormParts::IsEscape(e)) {
        on_pb_close_clicked();
        return true;
    }
    return QDialog::event(e);
}

void dlg_market::leaveEvent(QEvent *e)
{
    // A dragged item that leaves the window is no longer being dragged, unless the drag already
    // awaits an answer; that one is left to finish.
    if (GameState *state = GameState::Current(); state && !state->dragAwaitsAnswer)
        state->dragInProgress = false;
    QDialog::leaveEvent(e);
}

void dlg_market::enterEvent(QEvent *e)
{
    QDialog::enterEvent(e);
    GameState *state = GameState::Current();
    // Entering the window with a dragged item counts as dropping it on the market. That holds only
    // while selling and on the own-offers tab, and not for a drag that already awaits an answer.
    if (!state || !state->dragInProgress || state->dragAwaitsAnswer || cbx_offer_option_buy->isChecked() ||
        tabWidget->currentIndex() != 2)
        return;
    // Only an item from a container slot is put to the server; a drop from
    // anywhere else asks nothing, and the item shown stays the offer's.
    if (state->dragSource.kind == ItemLocation::ContainerSlot)
        chosenType = std::uint32_t(std::max(state->dragSource.itemType, 0));
    ItemLocation target;
    target.kind = ItemLocation::Market;
    target.itemType = 0;
    target.count = 100;
    target.position = Position(2048, 2048, 15);
    // CompleteItemDrag is not handed the target, so it has to be in the state before the call.
    state->dragTarget = target;
    state->CompleteItemDrag(true);
}

// ------------------------------------------------------------------ new offer

bool dlg_market::BuyMode() const { return cbx_offer_option_buy->isChecked(); }

// Empties the form for a new offer. Mode 0 switches it to buying and 1 to selling; any other value
// clears it and leaves the mode alone. The totals are not refreshed here, so the click handlers
// call UpdateOfferTotals afterwards.
void dlg_market::ResetOfferForm(int mode)
{
    chosenType = 0;
    chosenItem.reset();
    lbl_item_sell->clear();
    // Only the numbers are reset; whether the controls are enabled is carried over.
    SetAmountControls(hsb_sell_amount, spx_sell_amount, 0, 0, 0, spx_sell_amount->isEnabled());
    {
        // Without the blockers, resetting the category and the search text would each fill the
        // item list, only for it to be cleared below.
        const QSignalBlocker blockCategory(cbx_category_offer), blockSearch(le_search_item_offer);
        cbx_category_offer->setCurrentIndex(0);
        le_search_item_offer->clear();
    }
    RowTable::Clear(twg_items_offer);
    if (mode == 1 || mode == 0) {
        const bool buying = mode == 0;
        // setChecked does not emit clicked, so the handlers of the two boxes do not run again from
        // here.
        cbx_offer_option_buy->setChecked(buying);
        cbx_offer_option_sell->setChecked(!buying);
        // The category, search and item list serve buying only. When selling, the item comes from
        // a drag or from the crystal button.
        for (QWidget *w : {static_cast<QWidget *>(cbx_category_offer), static_cast<QWidget *>(le_search_item_offer),
                           static_cast<QWidget *>(twg_items_offer)})
            w->setEnabled(buying);
        // A buyer need not own the item, so the amount runs to a fixed 1000 rather than to a count
        // of owned pieces.
        if (buying)
            SetAmountControls(hsb_sell_amount, spx_sell_amount, 1, 1000, 1, spx_sell_amount->isEnabled());
    }
    // The own offers listed belong to the mode just left; the click handlers ask for the other
    // kind next.
    RowTable::Clear(twg_myOffers);
}

void dlg_market::FillOfferItemList()
{
    if (!GameState::Current())
        return;
    // A list searched anew is no other choice: the item chosen stays chosen.
    const QSignalBlocker blocker(twg_items_offer);
    RowTable::Clear(twg_items_offer);
    const int code = cbx_category_offer->currentData(kTextRole).toInt();
    const char typeChar = char(cbx_category_offer->currentData(kTypeCharRole).toInt());
    const QString key = MakeSearchKey(le_search_item_offer->text());
    // With neither a category nor a search text the list stays empty instead of showing every
    // marketable item.
    if (code == 0 && key.isEmpty())
        return;
    // With sorting on, setItem could move the new row at once and the row number in use would
    // point to another line. The list is sorted once, after the loop.
    twg_items_offer->setSortingEnabled(false);
    const ItemTypeDatabase &types = ItemTypeDatabase::Instance();
    for (quint32 id = 0, last = types.GetHighestId(); id <= last; ++id) {
        const ItemType *type = types.FindType(id);
        if (!type || !type->marketable || (code != 0 && type->typeCode != typeChar))
            continue;
        const QString name = Text(type->nameTextId);
        // Both sides go through MakeSearchKey, so the typed text and the name are compared in the
        // same form. The length test only saves work: a shorter name could not contain the key
        // anyway.
        const QString nameKey = MakeSearchKey(name);
        if (nameKey.size() < key.size() || (!key.isEmpty() && !nameKey.contains(key)))
            continue;
        auto *cell = new QTableWidgetItem(name);
        cell->setToolTip(PlainToolTip(name));
        // The row number says nothing about the item after sorting, so the type id travels with
        // the cell.
        cell->setData(RowTable::IdRole, id);
        if (const std::shared_ptr<Item> item = CreateItem(id, 1))
            cell->setIcon(QIcon(ItemPicture(item, 16)));
        const int row = twg_items_offer->rowCount();
        twg_items_offer->insertRow(row);
        twg_items_offer->setItem(row, 0, cell);
    }
    twg_items_offer->sortItems(0, Qt::AscendingOrder);
    twg_items_offer->setCurrentItem(nullptr);
}

// Sets type, item and picture together so that they agree. A null item blanks the picture and
// leaves chosenItem empty, and then on_pb_add_offer_clicked refuses to place the offer.
void dlg_market::ChooseItem(std::uint32_t type, const std::shared_ptr<Item> &item)
{
    chosenType = type;
    chosenItem = item;
    lbl_item_sell->setPixmap(ItemPicture(item, 64));
}

void dlg_market::on_cbx_offer_option_buy_clicked()
{
    // The form is reset first, then the totals are worked out from the new amount and mode, and
    // then the buy offers are requested. The focus goes last, to a search field that the reset has
    // just enabled.
    ResetOfferForm(0);
    UpdateOfferTotals();
    GameConnection::Instance().SendMarketOfferKind(MarketBuy);
    le_search_item_offer->setFocus();
}

void dlg_market::on_cbx_offer_option_sell_clicked()
{
    ResetOfferForm(1);
    UpdateOfferTotals();
    GameConnection::Instance().SendMarketOfferKind(MarketSell);
}

void dlg_market::on_cbx_category_offer_currentIndexChanged(int)
{
    {
        // Clearing the text unblocked would fill the list once through its own handler and then
        // again below.
        const QSignalBlocker blocker(le_search_item_offer);
        le_search_item_offer->clear();
    }
    FillOfferItemList();
}

void dlg_market::on_le_search_item_offer_textChanged(const QString &) { FillOfferItemList(); }

void dlg_market::on_twg_items_offer_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *)
{
    // Everything is dropped first, so a list that loses its current row ends with no item chosen
    // and the price locked. With a row chosen, the controls are enabled again at the end.
    spx_sell_value->setEnabled(false);
    chosenType = 0;
    chosenItem.reset();
    lbl_item_sell->clear();
    if (!current)
        return;
    const std::uint32_t type = twg_items_offer->item(current->row(), 0)->data(RowTable::IdRole).toUInt();
    ChooseItem(type, CreateItem(type, 1));
    spx_sell_value->setEnabled(true);
    hsb_sell_amount->setEnabled(true);
    spx_sell_amount->setEnabled(true);
}

void dlg_market::on_pb_add_crystal_clicked()
{
    chosenType = CrystalItemType;
    // When selling, the crystals are requested like an item moved to the market and the form
    // waits. chosenType is set beforehand because AcceptOfferItem builds the shown item from it.
    // When buying, nothing has to be moved and the choice takes effect at once.
    if (!BuyMode()) {
        GameConnection::Instance().SendMoveItemContainerToMarket(CrystalItemType, 0, 0);
        return;
    }
    // The item of the list is chosen no more: left current, it would still
    // look chosen, and a click on it would not choose it again.
    {
        const QSignalBlocker blocker(twg_items_offer);
        twg_items_offer->setCurrentItem(nullptr);
        twg_items_offer->clearSelection();
    }
    ChooseItem(CrystalItemType, CreateItem(CrystalItemType, 1));
    spx_sell_value->setEnabled(true);
    hsb_sell_amount->setEnabled(true);
    spx_sell_amount->setEnabled(true);
}

// Shows the item to be sold, built from the chosenType that enterEvent or the crystal button left
// behind, and sets the amount and price to their starting values. A type that yields no item
// leaves the form as it is.
void dlg_market::AcceptOfferItem()
{
    const std::shared_ptr<Item> item = CreateItem(chosenType, 1);
    if (!item)
        return;
    ChooseItem(chosenType, item);
    if (item->IsStackable() || chosenType == CrystalItemType) {
        const ItemType *type = item->GetType();
        // Crystals are counted in the session, other items by their type. A missing type or a
        // negative count becomes 0 before the cast to unsigned.
        const std::uint64_t owned = chosenType == CrystalItemType
                                        ? PlayerSession::Instance().crystals
                                        : std::uint64_t(std::max<qint32>(type ? type->OwnedCount() : 0, 0));
        // The range follows what the player owns, up to 1000: 2500 owned gives 1 to 1000, 40 owned
        // gives 1 to 40. With none owned the range is 1 to 1, as the minimum stays 1.
        const int limit = int(std::min<std::uint64_t>(owned, 1000));
        SetAmountControls(hsb_sell_amount, spx_sell_amount, 1, std::max(limit, 1), 1, true);
    } else {
        // An item that does not stack is sold one at a time, so the amount is fixed at 1 and
        // locked.
        SetAmountControls(hsb_sell_amount, spx_sell_amount, 1, 1, 1, false);
    }
    spx_sell_value->setText(QStringLiteral("1"));
    spx_sell_value->setEnabled(true);
    // The amount went back to 1 unseen, and a price already "1" tells nothing.
    UpdateOfferTotals();
}

void dlg_market::ClearOfferItem()
{
    chosenType = 0;
    chosenItem.reset();
    lbl_item_sell->clear();
    {
        const QSignalBlocker blocker(spx_sell_amount), blockBar(hsb_sell_amount);
        // The box clamps to its minimum: with a range of 1 to 40 it ends at 1 and not at 0. That
        // is why the bar below copies the box instead of being set to 0 as well.
        spx_sell_amount->setValue(0);
        // The bar says what the box says.
        hsb_sell_amount->setValue(spx_sell_amount->value());
    }
    spx_sell_amount->setEnabled(false);
    // Clearing a price runs UpdateOfferTotals through textChanged, and an empty price gives no
    // totals, so both figures turn to "-". The amount is reset before this, so it is already the
    // new one.
    spx_sell_value->clear();
    spx_sell_value->setEnabled(false);
}

// The bar only passes its value on. The box then reports the change, and its handler refreshes the
// totals, so both controls end in the same place.
void dlg_market::on_hsb_sell_amount_valueChanged(int value) { spx_sell_amount->setValue(value); }

void dlg_market::on_spx_sell_amount_valueChanged(int value)
{
    {
        // Blocked so that the bar does not send the value back to the box, which may still be in
        // the middle of typing.
        const QSignalBlocker blocker(hsb_sell_amount);
        hsb_sell_amount->setValue(value);
    }
    UpdateOfferTotals();
}

void dlg_market::on_spx_sell_value_textChanged(const QString &) { UpdateOfferTotals(); }

std::optional<MarketOfferTotals> dlg_market::ComputeOfferTotals(std::uint8_t kind) const
{
    // An amount box the player emptied holds no amount, whatever number the
    // spin box read last.
    const int amount = spx_sell_amount->hasAcceptableInput() ? spx_sell_amount->value() : 0;
    return MarketOfferTotals::Compute(kind, spx_sell_value->text(), amount, PremiumLeft());
}

// Called after every change to price, amount or mode. A refused input shows "-" for both figures,
// never an old total beside a new price.
void dlg_market::UpdateOfferTotals()
{
    const auto totals = ComputeOfferTotals(BuyMode() ? MarketBuy : MarketSell);
    lbl_sell_total_value->setText(totals ? Grouped(totals->total) : QStringLiteral("-"));
    lbl_sell_tax_value->setText(totals ? Grouped(totals->fee) : QStringLiteral("-"));
}

void dlg_market::on_pb_add_offer_clicked()
{
    // A mode change keeps the price and amount but chooses no item.
    if (chosenType == 0 || !chosenItem)
        return;
    const std::uint8_t kind = BuyMode() ? MarketBuy : MarketSell;
    // Worked out again at the click, since the labels hold only text. Input that gives no totals
    // sends nothing, by the same rules that show "-" in the form.
    const auto totals = ComputeOfferTotals(kind);
    if (!totals)
        return;
    // The box never has a range beyond 1000, so the cast to 16 bits keeps the amount whole. The
    // price sent is the one Compute read from the text, and the form stays filled in.
    GameConnection::Instance().SendMarketAddOffer(kind, chosenType, std::uint16_t(spx_sell_amount->value()),
                                                  totals->unitPrice, cbx_anonymous->isChecked());
}

// ------------------------------------------------------------------ own offers and history

void dlg_market::SetOwnOffers(std::uint8_t, const MarketOfferList &list)
{
    if (!GameState::Current())
        return;
    // The list is kept beside the rows, and RemoveOwnOffer has to take an offer out of both.
    ownOffers = list;
    RowTable::Clear(twg_myOffers);
    const qint64 now = Clock::NowMs();
    for (const auto &offer : ownOffers) {
        const int row = AddPictureRow(twg_myOffers, offer);
        // An offer without its item has no type to name.
        twg_myOffers->setItem(row, 1, Cell(offer->item ? TypeName(offer->item->GetType()) : QString(), Qt::AlignLeft));
        twg_myOffers->setItem(row, 2, Cell(Grouped(offer->amount), Qt::AlignRight));
        twg_myOffers->setItem(row, 3, Cell(Grouped(offer->unitPrice), Qt::AlignRight));
        QTableWidgetItem *date = Cell(LocalTime(offer->offerTime), Qt::AlignRight);
        // An offer whose time lies in the past gets its date in red. The test for a positive clock
        // comes first, because a negative one cast to unsigned would make every offer look past.
        if (now > 0 && std::uint64_t(now) > offer->offerTime)
            date->setForeground(kExpired);
        twg_myOffers->setItem(row, 4, date);
    }
    // Nothing is chosen after a refill, so the cancel button does nothing until the player picks a
    // row.
    twg_myOffers->setCurrentItem(nullptr);
}

void dlg_market::on_pb_cancel_offer_clicked()
{
    // Only the request is sent; the row stays until RemoveOwnOffer is called with its id.
    const MarketOffer *offer = CurrentOffer(twg_myOffers);
    if (offer)
        GameConnection::Instance().SendMarketCancelOffer(offer->offerId, offer->offerTime);
}

void dlg_market::RemoveOwnOffer(std::uint32_t offerId)
{
    // Rows are matched by id, not by position, and the loop ends at the first match because
    // removing a row shifts those after it. An unknown id changes nothing.
    for (int row = 0; row < twg_myOffers->rowCount(); ++row) {
        const MarketItemWidget *cell = RowWidget(twg_myOffers, row);
        if (cell && cell->offer && cell->offer->offerId == offerId) {
            // The table would make a neighbour current, and cancel would
            // take an offer the player never chose.
            if (twg_myOffers->currentRow() == row)
                twg_myOffers->setCurrentItem(nullptr);
            twg_myOffers->removeRow(row);
            twg_myOffers->viewport()->update();
            break;
        }
    }
    // The stored list is searched separately, so it is cleaned up even if no row showed the offer.
    const auto it = std::find_if(ownOffers.begin(), ownOffers.end(),
                                 [offerId](const std::shared_ptr<MarketOffer> &o) { return o->offerId == offerId; });
    if (it != ownOffers.end())
        ownOffers.erase(it);
}

void dlg_market::SetHistory(const MarketHistoryList &list)
{
    if (!GameState::Current())
        return;
    history = list;
    RowTable::Clear(twg_hitoric_buy);
    RowTable::Clear(twg_hitoric_sell);
    for (const auto &line : history) {
        // Kind 1 goes to the sell table and every other value to the buy table. Rows keep the
        // order of the list within each table.
        QTableWidget *table = line->kind == 1 ? twg_hitoric_sell : twg_hitoric_buy;
        const int row = table->rowCount();
        table->insertRow(row);
        const ItemType *type = FindType(line->itemTypeId);
        if (!type)
            continue;
        // A line of 20 pieces at 150 shows 3000, and one without a valid total shows "-", as in
        // the browse tabs.
        const auto total = MarketOfferTotals::LineTotal(line->amount, line->unitPrice);
        table->setItem(row, 0, Cell(TypeName(type), Qt::AlignLeft));
        table->setItem(row, 1, Cell(Grouped(line->amount), Qt::AlignRight));
        table->setItem(row, 2, Cell(Grouped(line->unitPrice), Qt::AlignRight));
        table->setItem(row, 3, Cell(total ? Grouped(*total) : QStringLiteral("-"), Qt::AlignRight));
        table->setItem(row, 4, Cell(LocalTime(line->timeMs), Qt::AlignRight));
    }
    twg_hitoric_buy->setCurrentItem(nullptr);
    twg_hitoric_sell->setCurrentItem(nullptr);
}

void dlg_market::SetMarketInfo(std::uint32_t, const QString &) {}
