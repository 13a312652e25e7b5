// The market window on the offscreen platform, opened the way the server's
// open-market message opens it, on the sample data set: the search request
// as the tabs, the name filter, paging and sort set it; the game tooltip of
// an offer's own item; choosing and taking an offer (the u16 amount, the
// missing item); the new-offer form's totals, fees, item choice and modes;
// own offers, their cancel and removal; the history tables; and a
// screenshot of every tab. Times are shown in UTC
// with the American English locale, on an injected clock.
#include "NpcFixture.h"
#include "ReturnKeys.h"
#include "WireHex.h"
#include "WorldWire.h"

#include "base/Clock.h"
#include "data/Item.h"
#include "net/MarketWindows.h"
#include "ui/dialogs/trade/dlg_market.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/dlg_tooltip_game.h"
#include "ui/widgets/StrokeLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>
#include <limits>

namespace {

// The largest signed 64-bit value, 9,223,372,036,854,775,807, kept as quint64 so that it goes
// unchanged into an offer's price and into the wire's U64. The tests use it as the last total
// still shown in figures: one at this price is printed, two of them show a dash.
constexpr quint64 kMaxSigned = std::numeric_limits<qint64>::max();
// Milliseconds since the epoch. The injected clock starts here, so a time of kNow - 1000 counts as
// expired and shows as 31-12-2025 23:59:59. Expected texts depend on it, so a change here has to
// be carried into them.
constexpr qint64 kNow = 1767225600000;  // 2026-01-01 00:00:00 UTC

// Builds the hex expected for a search request: cd, kind u8, category u16, page u16, sort u8,
// vocation u8, id count u16, then the ids as u32. Category and vocation come last as parameters
// because few tests set them, but they stand earlier on the wire. Search(1, 0, 0) gives cd, 01 and
// eight zero bytes.
QString Search(quint8 kind, quint16 page, quint8 sort, const QList<quint32> &ids = {}, quint16 category = 0,
               quint8 vocation = 0)
{
    // Le writes as many bytes as its argument's type has, so the list's size must be narrowed to
    // quint16 first; passed as it is, it would come out wider than the two bytes the request has
    // for it.
    QString s = QStringLiteral("cd") + Le(kind) + Le(category) + Le(page) + Le(sort) + Le(vocation)
                + Le(quint16(ids.size()));
    // The ids are compared as one string, so their order counts as much as their values.
    for (quint32 id : ids)
        s += Le(id);
    return s;
}

// An offer as the window receives it after decoding. With withItem false the item pointer stays
// null while the type id is still set, which is how the tests stand for an offer whose item could
// not be had. The item itself is created with 1 whatever the amount, since the amount for sale
// belongs to the offer.
std::shared_ptr<MarketOffer> Offer(quint32 id, quint32 type, quint32 amount, quint64 price, bool withItem = true,
                                   const QString &seller = QStringLiteral("Bruna"), quint64 time = 0)
{
    auto o = std::make_shared<MarketOffer>();
    o->offerId = id;
    o->itemTypeId = type;
    if (withItem)
        o->item = CreateItem(type, 1);
    o->amount = amount;
    o->sellerName = seller;
    o->unitPrice = price;
    // A time of 0 means the default, one hour after kNow, so an offer is unexpired unless a test
    // says otherwise; a literal 0 can't be asked for. The cast gives both branches the same
    // unsigned type.
    o->offerTime = time ? time : quint64(kNow) + 3600000;
    return o;
}

// One history entry. The kind decides the table it lands in: historyIsSplitByKind expects 0 and 2
// among the bought and 1 among the sold. The time is stored as given, with no default for 0.
std::shared_ptr<MarketHistoric> Line(quint32 type, quint32 amount, quint64 price, quint8 kind, quint64 time)
{
    auto h = std::make_shared<MarketHistoric>();
    h->itemTypeId = type;
    h->amount = amount;
    h->unitPrice = price;
    h->kind = kind;
    h->timeMs = time;
    return h;
}

// Whether the label paints its first column otherwise than it did when
// its text was short: a right-aligned figure wider than its label runs out
// there, its first digits cut.
bool PaintsAtLeftEdge(QWidget *label, const QImage &before)
{
    // The label is drawn afresh and only its column 0 is compared. The earlier picture must come
    // from the same label at the same size, because its pixels are read at this picture's heights.
    const QImage image = label->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(0, y) != before.pixel(0, y))
            return true;
    return false;
}

} // namespace

// Each slot opens the market window on a fixture shared by the whole run, drives it by clicks,
// keys or server messages, and compares the requests recorded since the last Take() with hex
// written out by hand. Qt Test calls init() before every test function and every data row, and
// that is what keeps the tests apart; a slot named with _data only supplies rows.
class tst_Market : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void firstSearchAsksForSellOffersUnfiltered();
    void searchFollowsTheTabAndFilters();
    void nameFilter_data();
    void nameFilter();
    void pagingAndSortKeys();
    void combosAreSortedWithAllFirst();
    void offerRowsShowTheServersOrderAsPlainText();
    void restingOnAnOfferShowsItsOwnItem();
    void choosingAnOfferSetsTheAmount_data();
    void choosingAnOfferSetsTheAmount();
    void totalShowsDashBeyondTheSignedRange();
    void aLongAmountIsShownWhole();
    void largeFiguresAreShownWhole_data();
    void largeFiguresAreShownWhole();
    void takingAnOfferSendsItAndSearchesAgain_data();
    void takingAnOfferSendsItAndSearchesAgain();
    void anAmountTypedIsTakenDigitForDigit_data();
    void anAmountTypedIsTakenDigitForDigit();
    void anEmptiedAmountTakesNoOffer_data();
    void anEmptiedAmountTakesNoOffer();
    void anEmptiedAmountPutsUpNoOffer();
    void newOfferTotalsAndFee_data();
    void newOfferTotalsAndFee();
    void acceptedItemSetsTheAmountRange_data();
    void acceptedItemSetsTheAmountRange();
    void anotherAcceptedItemShowsTheTotalOfItsAmount();
    void aRefusedItemLeavesBarAndBoxAlike();
    void aDropTheServerIsNotAskedAboutChoosesNothing_data();
    void aDropTheServerIsNotAskedAboutChoosesNothing();
    void buyModeListsMarketTypesByName();
    void switchingModesEmptiesTheFormButKeepsThePrice();
    void noOfferGoesOutForNoItem();
    void aBuyOfferKeepsItsItemWhileTheListChanges_data();
    void aBuyOfferKeepsItsItemWhileTheListChanges();
    void theListedItemComesBackAfterCrystals();
    void anonymousStaysCheckedOnceClicked();
    void ownOffersCancelAndRemoval();
    void removingTheChosenOwnOfferChoosesNoOther_data();
    void removingTheChosenOwnOfferChoosesNoOther();
    void historyIsSplitByKind();
    void escapeClosesTheWindow();
    void returnTakesNoOffer();
    void screenshots();

private:
    // Read from the window manager at each call and not cached, because the pointer changes with
    // every opening and is null once the window is closed. escapeClosesTheWindow relies on that
    // null.
    dlg_market *Window() const { return m_f->windows->marketWindow; }
    // Opening already sends a search, so tests that look at later requests call Take() after this
    // to drop it.
    void Open()
    {
        MarketWindows::Instance()->OpenMarket(0, QString());
        QVERIFY(Window());
    }
    // Looks a widget up by its object name. The type has to fit as well, since findChild returns
    // null for a widget of that name but another class; the assertion then stops the run in builds
    // that have assertions.
    template <typename T = QWidget> T *Child(const char *name) const
    {
        T *child = Window()->findChild<T *>(QLatin1String(name));
        Q_ASSERT(child);
        return child;
    }
    // Presses the button by code, which needs neither focus nor an exposed window and does nothing
    // on a disabled button. Where focus or the real mouse path matters, the tests use
    // QTest::mouseClick instead.
    void Click(const char *button) { Child<QPushButton>(button)->click(); }
    QString Label(const char *name) const { return Child<StrokeLabel>(name)->text(); }
    // Hands out the requests recorded since the last call and empties the record. A bare call just
    // before a step discards what came earlier, so the next comparison covers that step alone;
    // comparing the whole list also proves that nothing extra was sent.
    QStringList Take() { return m_f->requests->Take(); }
    // The sale tab shown with 250 crystals put up by their button and
    // accepted by the server (0xc1 code 3), then 30 typed as the amount.
    QSpinBox *ThirtyCrystalsOffered(GameConnection &server)
    {
        // The balance is set before the item is accepted because it becomes the upper limit of the
        // amount; with less than 30 the number typed below would not be taken.
        PlayerSession::Instance().crystals = 250;
        Open();
        Window()->show();
        // QVERIFY returns without a value and so can't be used in a function that returns a
        // pointer. Failures come back as null, and each caller checks for it before going on.
        if (!QTest::qWaitForWindowExposed(Window()))
            return nullptr;
        Child<QTabWidget>("tabWidget")->setCurrentIndex(2);
        // The button only proposes the crystals. In sell mode the form opens for amount and price
        // when the server's c1 message with code 3 has been handled, hence the delivery that
        // follows.
        QTest::mouseClick(Child<QPushButton>("pb_add_crystal"), Qt::LeftButton);
        if (!WorldWire::Deliver(server, {Wire().U8(0xc1).U8(3).Bytes()}))
            return nullptr;
        auto *amount = Child<QSpinBox>("spx_sell_amount");
        amount->setFocus();
        // Acceptance leaves 1 in the box. Selecting everything first lets the typed 30 replace it
        // instead of joining it.
        QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(amount, QStringLiteral("30"));
        return amount;
    }

    // Built once in initTestCase and shared by all slots, so state changed in one test remains
    // unless init() or that test puts it back.
    std::unique_ptr<NpcFixture> m_f;
    // Must be in place before the fixture is built and stay until it is gone; initTestCase and
    // cleanupTestCase keep that order by hand.
    std::unique_ptr<ScopedManualClock> m_clock;
};

// The zone and the locale come before the fixture, as widgets take the default locale when they
// are created and the dates are shown in local time. Without them, texts such as 1,500 or
// 01-01-2026 00:00:00 would depend on the machine.
void tst_Market::initTestCase()
{
    qputenv("TZ", "UTC");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_clock = std::make_unique<ScopedManualClock>(kNow);
    m_f = std::make_unique<NpcFixture>();
    // When a check in initTestCase fails, Qt Test runs none of the test functions, so no test
    // meets a fixture that did not load.
    QVERIFY(m_f->loaded);
}

// The fixture goes first, while the manual clock it was built under still exists.
void tst_Market::cleanupTestCase()
{
    m_f.reset();
    m_clock.reset();
}

// Brings the run back to a known start: no market window, 250 crystals, no premium. Several tests
// lean on these values without setting them, such as the 250 expected as the limit for crystals.
void tst_Market::init()
{
    m_f->windows->ShowMarket(false, true);
    // Objects released with deleteLater stay alive until the event loop handles the request.
    // Handling it here keeps the former test's window and its children from living on into the
    // next one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PlayerSession &session = PlayerSession::Instance();
    session.crystals = 250;
    session.premiumEnd = 0;
    // Last, so that any request recorded while the old window was being closed is dropped too.
    Take();
}

// Opening sends exactly one request: kind 1, page 0, no sort key, no filter. The page label reads
// 0/0 because no answer has arrived yet.
void tst_Market::firstSearchAsksForSellOffersUnfiltered()
{
    Open();
    QCOMPARE(Take(), QStringList{Search(1, 0, 0)});
    QCOMPARE(Label("lbl_page"), QStringLiteral("0/0"));
    QCOMPARE(Child<QTabWidget>("tabWidget")->currentIndex(), 0);
}

void tst_Market::searchFollowsTheTabAndFilters()
{
    Open();
    Take();
    auto *tabs = Child<QTabWidget>("tabWidget");
    tabs->setCurrentIndex(1);
    // Changing the tab is enough to send a search; no button is pressed. The second tab asks for
    // kind 0.
    QCOMPARE(Take(), QStringList{Search(0, 0, 0)});
    // Category "Weapons" (10) and vocation "Mage" (4) on the buy-offer tab.
    auto *category = Child<QComboBox>("cbx_category_2");
    // Entries are found by text because the boxes are sorted by name, so an entry's position is
    // not the number sent; that number is the entry's own data.
    category->setCurrentIndex(category->findText(QStringLiteral("Weapons")));
    auto *vocation = Child<QComboBox>("cbx_vocation_2");
    vocation->setCurrentIndex(vocation->findText(QStringLiteral("Mage")));
    Click("pb_search_2");
    // The category goes out as 0a00 and the vocation as 04, which gives cd 00 0a00 0100 00 04
    // 0000. A search by the button asks for page 1, unlike the page 0 of the searches before it.
    QCOMPARE(Take(), QStringList{Search(0, 1, 0, {}, 10, 4)});
    // Tab 0's filters stay its own; the offers tab 2 asks the mode, tab 3 the own offers.
    tabs->setCurrentIndex(0);
    // Category and vocation are 0 again: the choices made in the boxes named with _2 did not leak
    // into this tab's request.
    QCOMPARE(Take(), QStringList{Search(1, 1, 0)});
    tabs->setCurrentIndex(2);
    // The byte after ce is the offer mode, 01 for selling, which is the mode the form starts in;
    // noOfferGoesOutForNoItem sees ce00 on the change to buying.
    QCOMPARE(Take(), QStringList{QStringLiteral("ce01")});
    tabs->setCurrentIndex(3);
    QCOMPARE(Take(), QStringList{QStringLiteral("c4")});
}

// The name is resolved to type ids on the client, and the request carries those. A row with sent
// true and no ids expects an unfiltered search; sent false expects no request at all.
void tst_Market::nameFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QList<quint32>>("ids");

    using namespace SampleData;
    QTest::newRow("two letters filter nothing") << "am" << true << QList<quint32>{};
    // Seven characters are typed but only two remain without the spaces around them, so the length
    // that counts is that of the trimmed text.
    QTest::newRow("two letters and spaces") << "  sw   " << true << QList<quint32>{};
    QTest::newRow("a whole name") << "sword" << true << QList<quint32>{Sword};
    QTest::newRow("inside a name") << "ion" << true << QList<quint32>{HealthPotion};
    QTest::newRow("without the accent") << "of elan" << true << QList<quint32>{Amulet};
    // Matching ignores both case and accents: the capitals here and the plain "of elan" above lead
    // to the same item.
    QTest::newRow("with the accent, other case") << "ÉLAN" << true << QList<quint32>{Amulet};
    // An empty id list on the wire means no filter, so sending one here would bring back every
    // offer instead of none. The window has to answer this case itself.
    QTest::newRow("no name matches") << "xyzzy" << false << QList<quint32>{};
}

// Runs one typed name through the search button. The two outcomes are checked apart: a request
// with the right ids, or silence together with an emptied list.
void tst_Market::nameFilter()
{
    QFETCH(QString, typed);
    QFETCH(bool, sent);
    QFETCH(QList<quint32>, ids);
    Open();
    Take();
    // Puts one row and page 2 of 5 on screen first. Without them, the no-match checks for zero
    // rows and 0/0 would hold even if the click did nothing.
    Window()->SetOffers(MarketSell, 2, 5, {Offer(1, SampleData::Sword, 1, 10)});
    Child<QLineEdit>("le_search")->setText(typed);
    Click("pb_search");
    if (sent) {
        // Page 1 is expected although page 2 was showing: a new search starts from the front.
        QCOMPARE(Take(), QStringList{Search(1, 1, 0, ids)});
        return;
    }
    QVERIFY(Take().isEmpty());
    QCOMPARE(Child<QTableWidget>("twg_offers")->rowCount(), 0);
    QCOMPARE(Label("lbl_page"), QStringLiteral("0/0"));
    // The label of the other offers tab is cleared along with this one.
    QCOMPARE(Label("lbl_page_2"), QStringLiteral("0/0"));
}

void tst_Market::pagingAndSortKeys()
{
    Open();
    Take();
    // No pages yet: next gives page 0, previous stays at 1.
    Click("pb_page3");
    QCOMPARE(Take(), QStringList{Search(1, 0, 0)});
    Click("pb_page2");
    QCOMPARE(Take(), QStringList{Search(1, 1, 0)});
    // The second and third arguments are the page shown and the number of pages, so the window now
    // knows it is on 2 of 4.
    Window()->SetOffers(MarketSell, 2, 4, {});
    QCOMPARE(Label("lbl_page"), QStringLiteral("2/4"));
    Click("pb_menu_price");
    // The price header sorts by key 5 and asks for the same page again, 2, not the first.
    QCOMPARE(Take(), QStringList{Search(1, 2, 5)});
    Click("pb_page3");
    Click("pb_page4");
    Click("pb_page1");
    // No answer arrives between the three clicks, so the window keeps count itself: from 2, next
    // gives 3, last gives 4 and first gives 1. The sort key 5 goes along each time.
    QCOMPARE(Take(), (QStringList{Search(1, 3, 5), Search(1, 4, 5), Search(1, 1, 5)}));
    // Headers and the sort keys they ask for. The name and item headers share key 1. All are
    // expected on page 1, where the click on first left the window.
    const struct { const char *header; quint8 key; } headers[] = {
        {"pb_menu_name", 1}, {"pb_menu_level", 2}, {"pb_menu_seller", 3}, {"pb_menu_amount", 4},
        {"pb_menu_item", 1}};
    for (const auto &h : headers) {
        Click(h.header);
        QCOMPARE(Take(), QStringList{Search(1, 1, h.key)});
    }
    Child<QTabWidget>("tabWidget")->setCurrentIndex(1);
    // Drops the search that the change of tab sends, so that only the header's own request is
    // compared.
    Take();
    Click("pb_menu_item_2");
    QCOMPARE(Take(), QStringList{Search(0, 1, 1)});
}

// For each filter box, checks that "All" comes first with the value 0, which the request uses for
// no filter, and that the rest follow in name order.
void tst_Market::combosAreSortedWithAllFirst()
{
    Open();
    for (const char *name : {"cbx_category", "cbx_category_2", "cbx_category_offer", "cbx_vocation", "cbx_vocation_2"}) {
        auto *box = Child<QComboBox>(name);
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(box->itemText(0), QStringLiteral("All"));
        QCOMPARE(box->itemData(0).toInt(), 0);
        QStringList rest;
        // Starts at 1 because "All" keeps the top place and is not part of the sorting;
        // alphabetically it need not come first.
        for (int i = 1; i < box->count(); ++i)
            rest << box->itemText(i);
        QStringList sorted = rest;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(rest, sorted);
        // The counts include "All": five vocations plus one, and 27 categories plus one.
        QCOMPARE(box->count(), QByteArray(name).startsWith("cbx_vocation") ? 6 : 28);
    }
    auto *category = Child<QComboBox>("cbx_category_offer");
    const int keys = category->findText(QStringLiteral("Keys"));
    QCOMPARE(category->itemData(keys).toInt(), 62);
    // A category entry carries a second value beside its id, a character code: for Keys, id 62
    // goes with 'K'.
    QCOMPARE(category->itemData(keys, Qt::UserRole + 1).toInt(), int('K'));
}

// Three offers that differ where a row could go wrong: a seller name with markup, a type that the
// item-type file lacks and that has no item, and an ordinary one. The rows must keep the order
// given, although it is sorted neither by name nor by price.
void tst_Market::offerRowsShowTheServersOrderAsPlainText()
{
    Open();
    using namespace SampleData;
    const QString seller = QStringLiteral("<b>Zed</b>");
    Window()->SetOffers(MarketSell, 1, 1,
                        {Offer(1, Sword, 12000, 1500000, true, seller), Offer(2, 999, 3, 7, false),
                         Offer(3, Amulet, 1, 5)});
    auto *table = Child<QTableWidget>("twg_offers");
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(Child<QTableWidget>("twg_offers_2")->rowCount(), 0);
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("sword"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("8"));
    // The cell holds the name with its tags exactly as received, so a player's name can't change
    // how the table is formatted.
    QCOMPARE(table->item(0, 3)->text(), seller);
    QCOMPARE(table->item(0, 4)->text(), QStringLiteral("12,000"));
    QCOMPARE(table->item(0, 5)->text(), QStringLiteral("1,500,000"));
    // A type the item-type file lacks: no name, level 0.
    QCOMPARE(table->item(1, 1)->text(), QString());
    QCOMPARE(table->item(1, 2)->text(), QStringLiteral("0"));
    QCOMPARE(table->item(2, 1)->text(), QStringLiteral("amulet of Élan"));
    // The picture in column 0 is a widget that carries the offer itself, which ties the row to its
    // offer beyond the texts shown.
    QCOMPARE(qobject_cast<MarketItemWidget *>(table->cellWidget(0, 0))->offer->offerId, 1u);
    // Filling the table chooses no row, and the buy button stays disabled until the player picks
    // one.
    QCOMPARE(table->currentRow(), -1);
    QVERIFY(!Child<QPushButton>("pb_compra")->isEnabled());
    // Another kind empties both tables.
    Window()->SetOffers(7, 1, 1, {Offer(1, Sword, 1, 1)});
    QCOMPARE(table->rowCount(), 0);
}

// The server's page of two sale offers, a sword of equip level 23 and an
// amulet: a pointer resting on a row's picture shows the game tooltip of
// that row's own item.
void tst_Market::restingOnAnOfferShowsItsOwnItem()
{
    using namespace SampleData;
    Open();
    // The game windows are made only if no earlier test sharing this fixture has made them.
    if (!m_f->windows->tooltipWindow)
        m_f->windows->CreateGameWindows();
    GameConnection server;
    // The header of an offers page: c9, kind u8, page u16, page count u16, number of offers u8.
    Wire page = Wire().U8(0xc9).U8(1).U16(1).U16(1).U8(2);
    // Each offer is id u32, type u32, its item, seller, amount u32, unit price u64 and time u64.
    // The item begins with its own type as u16. The sword's then has a 1 followed by an 8 and the
    // value 23, which the tooltip shows as its equip level; the amulet's has a 0 and so no such
    // line.
    page.U32(31).U32(Sword).U16(Sword).U8(1).U8(8).U32(23).Str("Ann").U32(1).U64(900).U64(kNow + 3600000);
    page.U32(32).U32(Amulet).U16(Amulet).U8(0).Str("Bo").U32(2).U64(40).U64(kNow + 7200000);
    QVERIFY(WorldWire::Deliver(server, {page.Bytes()}));
    auto *table = Child<QTableWidget>("twg_offers");
    QCOMPARE(table->rowCount(), 2);
    MainWindow &w = *m_f->window;
    // A failing check returns from the slot at once; the guard hides the tooltip on that path as
    // well, so it is not left open for later tests.
    const auto hide = qScopeGuard([&w] { w.HideTooltip(); });
    dlg_tooltip_game *tooltip = m_f->windows->tooltipWindow;
    // Gives the text of a tooltip line, or an empty string if the label doesn't exist or is hidden
    // inside the tooltip. That lets the amulet's row expect an empty equip level whichever way the
    // line is left out.
    const auto line = [tooltip](const char *name) {
        const StrokeLabel *label = tooltip->findChild<StrokeLabel *>(QLatin1String(name));
        return label && label->isVisibleTo(tooltip) ? label->text() : QString();
    };
    const struct
    {
        quint32 type;
        QString name, equipLevel;
    } rows[] = {{Sword, QStringLiteral("sword"), QStringLiteral("Equip level : 23")},
                {Amulet, QStringLiteral("amulet of Élan"), QString()}};
    for (int row = 0; row < 2; ++row) {
        QWidget *picture = table->cellWidget(row, 0);
        QVERIFY(picture);
        const QPoint at = picture->rect().center();
        // The help event is made by hand in place of waiting for the pointer to rest, and
        // UpdateTooltip() is then called directly, so the test needs no hover delay.
        QHelpEvent rest(QEvent::ToolTip, at, picture->mapToGlobal(at));
        QCoreApplication::sendEvent(picture, &rest);
        w.UpdateTooltip();
        QVERIFY(tooltip->isVisible());
        QVERIFY(tooltip->GetItem());
        QCOMPARE(tooltip->GetItem()->GetTypeId(), rows[row].type);
        QCOMPARE(line("lbl_name"), rows[row].name);
        QCOMPARE(line("lbl_equip_level"), rows[row].equipLevel);
        // Hidden before the next row, since otherwise the visibility check there could be met by
        // this row's tooltip.
        w.HideTooltip();
    }
}

void tst_Market::choosingAnOfferSetsTheAmount_data()
{
    QTest::addColumn<quint32>("amount");
    QTest::addColumn<int>("maximum");

    QTest::newRow("a few") << 5u << 5;
    QTest::newRow("one") << 1u << 1;
    // The request has two bytes for the amount, so 65535 is the most that can be taken at once
    // from an offer of 70000.
    QTest::newRow("beyond what a request carries") << 70000u << 65535;
}

// Choosing a row has to set the scroll bar and the spin box to the same range and start both at 1.
// The two then follow each other, which is tried once in each direction.
void tst_Market::choosingAnOfferSetsTheAmount()
{
    QFETCH(quint32, amount);
    QFETCH(int, maximum);
    Open();
    Window()->SetOffers(MarketSell, 1, 1, {Offer(1, SampleData::Sword, amount, 3)});
    auto *table = Child<QTableWidget>("twg_offers");
    auto *bar = Child<QScrollBar>("hsb_amount");
    auto *box = Child<QSpinBox>("sbx_amount");
    table->setCurrentCell(0, 1);
    QCOMPARE(bar->value(), 1);
    QCOMPARE(bar->maximum(), maximum);
    QCOMPARE(box->maximum(), maximum);
    QVERIFY(bar->isEnabled() && box->isEnabled() && Child<QPushButton>("pb_compra")->isEnabled());
    // One piece at 3 each: the total is worked out on choosing the row, before any amount is
    // entered.
    QCOMPARE(Label("lbl_total"), QStringLiteral("3"));
    box->setValue(maximum);
    QCOMPARE(bar->value(), maximum);
    bar->setValue(1);
    QCOMPARE(box->value(), 1);
    // Without a current row the controls are disabled and the bar falls back to 0.
    table->setCurrentItem(nullptr);
    QVERIFY(!bar->isEnabled() && !box->isEnabled() && !Child<QPushButton>("pb_compra")->isEnabled());
    QCOMPARE(bar->value(), 0);
}

void tst_Market::totalShowsDashBeyondTheSignedRange()
{
    Open();
    Window()->SetOffers(MarketSell, 1, 1, {Offer(1, SampleData::Sword, 5, kMaxSigned)});
    Child<QTableWidget>("twg_offers")->setCurrentCell(0, 1);
    QCOMPARE(Label("lbl_total"), QStringLiteral("9,223,372,036,854,775,807"));
    Child<QScrollBar>("hsb_amount")->setValue(2);
    // Two at this price make 2^64 - 2, which an unsigned 64-bit number would still hold. The dash
    // shows that the limit applied is the signed one.
    QCOMPARE(Label("lbl_total"), QStringLiteral("-"));
}

// Typed into the narrow box, every digit of a large amount stays in view:
// its line edit need not scroll between the first and the last.
void tst_Market::aLongAmountIsShownWhole()
{
    Open();
    Window()->show();
    // 70000 pieces put the limit at 65535, so that all the amounts typed below are within range.
    Window()->SetOffers(MarketSell, 1, 1, {Offer(1, SampleData::HealthPotion, 70000, 40)});
    Child<QTableWidget>("twg_offers")->setCurrentCell(0, 1);
    auto *box = Child<QSpinBox>("sbx_amount");
    auto *edit = box->findChild<QLineEdit *>();
    QVERIFY(edit);
    // Four digits, five digits, then two, so that the box is also tried when its text becomes
    // shorter again.
    for (const char *typed : {"7000", "12000", "12"}) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QLatin1String(typed));
        QCOMPARE(box->value(), QString::fromLatin1(typed).toInt());
        // The cursor rectangle is asked for through the input method query, because a line edit
        // does not make its cursor rectangle public.
        const auto cursorX = [edit] { return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x(); };
        QTest::keyClick(edit, Qt::Key_End);
        const int end = cursorX();
        QTest::keyClick(edit, Qt::Key_Home);
        const int start = cursorX();
        // Unscrolled, the cursor travels exactly the width of the text from Home to End. If the
        // edit had to scroll, part of that way would be hidden and the distance would come out
        // smaller.
        QCOMPARE(end - start, QFontMetrics(edit->font()).horizontalAdvance(box->text()));
        QVERIFY2(start >= 0 && end <= edit->width(), typed);
    }
}

// The server's largest figures fit their narrow labels whole: the total of
// a chosen offer, and a new offer's total and fee as the price is typed.
void tst_Market::largeFiguresAreShownWhole_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    QTest::newRow("total of a sell offer") << 0 << "lbl_total" << "9,223,372,036,854,775,807";
    QTest::newRow("total of a buy offer") << 1 << "lbl_total_2" << "9,223,372,036,854,775,807";
    QTest::newRow("total of a new offer") << 2 << "lbl_sell_total_value" << "9,223,372,036,854,775,807";
    // Three per cent of the largest signed price, rounded down. The exact value ends in 274.21.
    QTest::newRow("fee of a new offer") << 2 << "lbl_sell_tax_value" << "276,701,161,105,643,274";
}

// A picture of the label with its first short text is taken before the large figure arrives, and
// the left edge is compared afterwards. Text alone would not show clipping, as text() returns the
// whole figure even when its first digits are cut off.
void tst_Market::largeFiguresAreShownWhole()
{
    QFETCH(int, tab);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    Open();
    Window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
    GameConnection server;
    Child<QTabWidget>("tabWidget")->setCurrentIndex(tab);
    auto *figure = Child<StrokeLabel>(label.toLatin1().constData());
    // Lets the layout of the newly shown tab settle, so that the label already has its final size
    // in the reference picture.
    QCoreApplication::processEvents();
    const QImage before = figure->grab().toImage();
    if (tab < 2) {
        // One offer of 3 at the largest signed price, its item empty.
        Wire page = Wire().U8(0xc9).U8(tab == 0 ? 1 : 0).U16(1).U16(1).U8(1);
        // The u16 0 in the item's place means that no item follows. The price is the largest
        // signed value, and with an amount of 1 the total equals it.
        page.U32(0x0b0c0d01).U32(SampleData::HealthPotion).U16(0).Str("Bruna").U32(3).U64(kMaxSigned)
            .U64(quint64(kNow) + 3600000);
        QVERIFY(WorldWire::Deliver(server, {page.Bytes()}));
        auto *table = Child<QTableWidget>(tab == 0 ? "twg_offers" : "twg_offers_2");
        QCOMPARE(table->rowCount(), 1);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(0, 1)).center());
        QCOMPARE(table->currentRow(), 0);
    } else {
        QTest::mouseClick(Child<QPushButton>("pb_add_crystal"), Qt::LeftButton);
        // The price line takes input only after the acceptance, which the check below confirms
        // before typing.
        QVERIFY(WorldWire::Deliver(server, {Wire().U8(0xc1).U8(3).Bytes()}));
        auto *price = Child<QLineEdit>("spx_sell_value");
        QVERIFY(price->isEnabled());
        price->setFocus();
        QTest::keyClick(price, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(price, QStringLiteral("9223372036854775807"));
    }
    QCOMPARE(figure->text(), shown);
    QVERIFY2(!PaintsAtLeftEdge(figure, before), qPrintable(shown));
}

// The side byte equals the kind of the offer taken, 1 for a sell offer and 0 for a buy offer. The
// last row shows that an offer can be taken without its item, since the request names the type and
// the offer and not the item.
void tst_Market::takingAnOfferSendsItAndSearchesAgain_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("withItem");
    QTest::addColumn<quint8>("side");

    QTest::newRow("buy from a sell offer") << 0 << true << quint8(1);
    QTest::newRow("sell into a buy offer") << 1 << true << quint8(0);
    QTest::newRow("an offer whose item is missing") << 0 << false << quint8(1);
}

void tst_Market::takingAnOfferSendsItAndSearchesAgain()
{
    QFETCH(int, tab);
    QFETCH(bool, withItem);
    QFETCH(quint8, side);
    Open();
    Child<QTabWidget>("tabWidget")->setCurrentIndex(tab);
    const quint8 kind = tab == 0 ? MarketSell : MarketBuy;
    // The second offers tab names its table, bar, box and total like the first with _2 added, so
    // one test body serves both. The action buttons have names of their own.
    const QByteArray suffix = tab == 0 ? "" : "_2";
    // 100000 pieces are more than a request can carry, and the time is an arbitrary value not used
    // elsewhere, so its bytes can be recognized in the request.
    Window()->SetOffers(kind, 2, 3, {Offer(41, SampleData::Amulet, 100000, 9, withItem, {}, 1234567)});
    Child<QTableWidget>(("twg_offers" + suffix).constData())->setCurrentCell(0, 3);
    Child<QSpinBox>(("sbx_amount" + suffix).constData())->setValue(65535);
    Take();
    Click(tab == 0 ? "pb_compra" : "pb_vender");
    // The request is c1, side u8, type u32, amount u16, offer id u32 and the offer's time as u64.
    // The search that follows asks for page 2, the page being looked at, so the player is not
    // thrown back to the first.
    QCOMPARE(Take(), (QStringList{QStringLiteral("c1") + Le(side) + Le(quint32(SampleData::Amulet))
                                      + Le(quint16(65535)) + Le(quint32(41)) + Le(quint64(1234567)),
                                  Search(kind, 2, 0)}));
}

void tst_Market::anAmountTypedIsTakenDigitForDigit_data()
{
    QTest::addColumn<int>("tab");

    QTest::newRow("buying from a sell offer") << 0;
    QTest::newRow("selling into a buy offer") << 1;
}

// The amount box groups its digits: the fourth one typed brings a
// separator, and the fifth must still land after it, not before the last.
void tst_Market::anAmountTypedIsTakenDigitForDigit()
{
    QFETCH(int, tab);
    using namespace SampleData;
    Open();
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
    auto *tabs = Child<QTabWidget>("tabWidget");
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tab).center());
    QCOMPARE(tabs->currentIndex(), tab);
    const quint8 kind = tab == 0 ? MarketSell : MarketBuy;
    // Page 2 of 5 with two offers. The second is the one taken, so a request that used the first
    // row's id, price or time would show up.
    Wire page = Wire().U8(0xc9).U8(kind).U16(2).U16(5).U8(2);
    page.U32(0x51).U32(Sword).U16(0).Str("Kai").U32(7).U64(900).U64(0x1111);
    page.U32(0x52).U32(HealthPotion).U16(0).Str("Lia").U32(70000).U64(3).U64(0x2222);
    GameConnection server;
    QVERIFY(WorldWire::Deliver(server, {page.Bytes()}));
    const QByteArray suffix = tab == 0 ? "" : "_2";
    auto *table = Child<QTableWidget>(("twg_offers" + suffix).constData());
    QCOMPARE(table->rowCount(), 2);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 0)).center());
    QCOMPARE(table->currentRow(), 1);
    auto *box = Child<QSpinBox>(("sbx_amount" + suffix).constData());
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("12345"));
    QCOMPARE(box->value(), 12345);
    QCOMPARE(Child<QScrollBar>(("hsb_amount" + suffix).constData())->value(), 12345);
    // 12345 at 3 each is 37,035. A digit landing on the wrong side of the separator would change
    // both the value and this total.
    QCOMPARE(Label(("lbl_total" + suffix).constData()), QStringLiteral("37,035"));
    Take();
    QTest::mouseClick(Child<QPushButton>(tab == 0 ? "pb_compra" : "pb_vender"), Qt::LeftButton);
    QCOMPARE(Take(), (QStringList{QStringLiteral("c1") + Le(quint8(tab == 0 ? 1 : 0)) + Le(quint32(HealthPotion))
                                      + Le(quint16(12345)) + Le(quint32(0x52)) + Le(quint64(0x2222)),
                                  Search(kind, 2, 0)}));
}

void tst_Market::anEmptiedAmountTakesNoOffer_data()
{
    QTest::addColumn<int>("tab");

    QTest::newRow("buying from a sell offer") << 0;
    QTest::newRow("selling into a buy offer") << 1;
}

// 12 typed as the amount and erased again with Backspace: the box shows
// nothing when the button (which takes no keyboard) is clicked, and no
// offer is taken, not the 1 left of the typing.
void tst_Market::anEmptiedAmountTakesNoOffer()
{
    QFETCH(int, tab);
    using namespace SampleData;
    Open();
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
    auto *tabs = Child<QTabWidget>("tabWidget");
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tab).center());
    QCOMPARE(tabs->currentIndex(), tab);
    const quint8 kind = tab == 0 ? MarketSell : MarketBuy;
    Wire page = Wire().U8(0xc9).U8(kind).U16(2).U16(5).U8(1);
    page.U32(0x52).U32(HealthPotion).U16(0).Str("Lia").U32(70).U64(3).U64(0x2222);
    GameConnection server;
    QVERIFY(WorldWire::Deliver(server, {page.Bytes()}));
    const QByteArray suffix = tab == 0 ? "" : "_2";
    auto *table = Child<QTableWidget>(("twg_offers" + suffix).constData());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
    QCOMPARE(table->currentRow(), 0);
    auto *box = Child<QSpinBox>(("sbx_amount" + suffix).constData());
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QStringLiteral("12"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    // The text is checked, not value(): a spin box can keep its last valid number while its line
    // is empty, and that leftover is what must not be sent.
    QCOMPARE(box->text(), QString());
    Take();
    QTest::mouseClick(Child<QPushButton>(tab == 0 ? "pb_compra" : "pb_vender"), Qt::LeftButton);
    // Not even the search that follows a purchase goes out.
    QCOMPARE(Take(), QStringList());
}

// 30 crystals typed for a new offer and erased again: no offer goes out
// for the 3 left of the typing.
void tst_Market::anEmptiedAmountPutsUpNoOffer()
{
    GameConnection server;
    QSpinBox *amount = ThirtyCrystalsOffered(server);
    QVERIFY(amount);
    // The first Backspace leaves 3 and the second an empty line; the 3 was the last number the box
    // could read.
    QTest::keyClick(amount, Qt::Key_Backspace);
    QTest::keyClick(amount, Qt::Key_Backspace);
    QCOMPARE(amount->text(), QString());
    Take();
    QTest::mouseClick(Child<QPushButton>("pb_add_offer"), Qt::LeftButton);
    QCOMPARE(Take(), QStringList());
}

// The fee is a share of the total, rounded down, and at least 50: three per cent, or one per cent
// with premium days. For 10 at 1005 the total is 10,050, so the fee is 301 or, with premium, 100.
// A dash in both columns means that no offer may go out.
void tst_Market::newOfferTotalsAndFee_data()
{
    QTest::addColumn<bool>("buy");
    QTest::addColumn<quint32>("premiumDays");  // as the session start tells them
    QTest::addColumn<quint32>("vipSeconds");
    QTest::addColumn<QString>("price");
    QTest::addColumn<int>("amount");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("fee");

    const quint32 day = 86400;
    QTest::newRow("least fee") << false << 0u << 0u << "1" << 1 << "1" << "50";
    QTest::newRow("three per cent") << false << 0u << 0u << "1005" << 10 << "10,050" << "301";
    QTest::newRow("one per cent with premium") << false << 30u << 0u << "1005" << 10 << "10,050" << "100";
    // VIP seconds alone do not lower the fee: it is 301 here as in the plain row, not the 100 of
    // the premium one.
    QTest::newRow("VIP time without premium days pays three")
        << false << 0u << 7 * day << "1005" << 10 << "10,050" << "301";
    // One per cent of 4999 would be 49, so the least fee of 50 applies to premium players too.
    QTest::newRow("premium least fee") << false << 1u << 0u << "4999" << 1 << "4,999" << "50";
    // For a sale only the total has to stay within the signed limit; the fee is not added to it.
    // The same price in the buy row below fails because the buyer pays total and fee together.
    QTest::newRow("sell at the signed limit") << false << 0u << 0u << "9223372036854775807" << 1
                                              << "9,223,372,036,854,775,807" << "276,701,161,105,643,274";
    QTest::newRow("buy at the limit leaves no room for the fee") << true << 0u << 0u << "9223372036854775807" << 1
                                                                 << "-" << "-";
    // Total and one per cent stay within the limit, total and three per
    // cent do not: the buy is taken with premium days, not with VIP time.
    QTest::newRow("premium buy near the limit")
        << true << 5u << 0u << "9000000000000000000" << 1 << "9,000,000,000,000,000,000" << "90,000,000,000,000,000";
    // 9.00e18 plus three per cent is 9.27e18, beyond the limit of about 9.22e18. With one per cent
    // it would be 9.09e18, which is why the premium row above passes.
    QTest::newRow("VIP buy near the limit") << true << 0u << 7 * day << "9000000000000000000" << 1 << "-" << "-";
    // This price fits an unsigned 64-bit number but not a signed one, so it is refused by its
    // range even though it can be parsed.
    QTest::newRow("nineteen nines") << false << 0u << 0u << "9999999999999999999" << 1 << "-" << "-";
    // Twice 2^62 is 2^63, exactly one more than the largest signed value.
    QTest::newRow("product beyond the limit") << false << 0u << 0u << "4611686018427387904" << 2 << "-" << "-";
    QTest::newRow("price 0") << false << 0u << 0u << "0" << 1 << "-" << "-";
    QTest::newRow("no price") << false << 0u << 0u << "" << 1 << "-" << "-";
}

void tst_Market::newOfferTotalsAndFee()
{
    QFETCH(bool, buy);
    QFETCH(quint32, premiumDays);
    QFETCH(quint32, vipSeconds);
    QFETCH(QString, price);
    QFETCH(int, amount);
    QFETCH(QString, total);
    QFETCH(QString, fee);
    // The session start: player id, premium days, VIP seconds, save seconds,
    // multi-message and a spare byte.
    GameConnection connection;
    // Premium and VIP time arrive by the session-start message and are not set in the session
    // directly, so the way from the message to the fee is tested as well.
    QVERIFY(WorldWire::Deliver(connection, {Wire()
                                                .U8(0x20)
                                                .U32(NpcFixture::kPlayerId)
                                                .U32(premiumDays)
                                                .U32(vipSeconds)
                                                .U32(600)
                                                .U8(1)
                                                .U8(0)}));
    PlayerSession::Instance().localPlayer = m_f->player;
    Open();
    Child<QTabWidget>("tabWidget")->setCurrentIndex(2);
    // In buy mode the crystals are chosen as soon as the button is clicked. In sell mode the form
    // waits for the server, whose answer is stood in for by a direct call of AcceptOfferItem().
    if (buy) {
        Child<QCheckBox>("cbx_offer_option_buy")->click();
        Click("pb_add_crystal");
    } else {
        Click("pb_add_crystal");
        Window()->AcceptOfferItem();
    }
    Child<QSpinBox>("spx_sell_amount")->setValue(amount);
    Child<QLineEdit>("spx_sell_value")->setText(price);
    QCOMPARE(Label("lbl_sell_total_value"), total);
    QCOMPARE(Label("lbl_sell_tax_value"), fee);
    Take();
    Click("pb_add_offer");
    // The dash is more than display: with it showing, the button sends nothing.
    if (total == QLatin1String("-")) {
        QVERIFY(Take().isEmpty());
        return;
    }
    // The request is c2, side u8 (0 buying, 1 selling), type u32, amount u16, unit price u64 and
    // the anonymous flag u8. The price is that of one piece; the total and the fee are not sent.
    QCOMPARE(Take(), QStringList{QStringLiteral("c2") + Le(quint8(buy ? 0 : 1)) + Le(quint32(dlg_market::CrystalItemType))
                                 + Le(quint16(amount)) + Le(price.toULongLong()) + Le(quint8(0))});
}

void tst_Market::acceptedItemSetsTheAmountRange_data()
{
    QTest::addColumn<quint32>("type");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<bool>("enabled");

    // 1500 are owned, but one offer takes 1000 at most. For the 250 crystals below, the balance is
    // the lower limit, and for the sword there is only 1, so its box is disabled.
    QTest::newRow("a stack, more owned than an offer takes") << quint32(SampleData::HealthPotion) << 1000 << true;
    QTest::newRow("crystals, as many as the balance") << quint32(SampleData::Crystals) << 250 << true;
    QTest::newRow("a single item") << quint32(SampleData::Sword) << 1 << false;
}

void tst_Market::acceptedItemSetsTheAmountRange()
{
    QFETCH(quint32, type);
    QFETCH(int, maximum);
    QFETCH(bool, enabled);
    ItemTypeDatabase::Instance().FindType(SampleData::HealthPotion)->SetOwnedCount(1500);
    Open();
    auto *tabs = Child<QTabWidget>("tabWidget");
    tabs->setCurrentIndex(2);
    QCoreApplication::processEvents();
    // A drag from a container slot onto the window in sell mode.
    GameState &state = *m_f->state;
    state.dragInProgress = true;
    state.dragSource = ItemLocation();
    state.dragSource.kind = ItemLocation::ContainerSlot;
    state.dragSource.itemType = qint32(type);
    state.dragSource.place = 2;
    state.dragSource.slot = 3;
    Take();
    QEvent enter(QEvent::Enter);
    // The window takes the dragged item when the pointer enters it. Sending the event by hand
    // stands for that, and the drag must be finished afterwards.
    QCoreApplication::sendEvent(Window(), &enter);
    QVERIFY(!state.dragInProgress);
    // The question to the server is 68, type u32, container place u8, slot u8. The type counts as
    // chosen from here on, but the amount and price open only after the acceptance.
    QCOMPARE(Take(), QStringList{QStringLiteral("68") + Le(type) + Le(quint8(2)) + Le(quint8(3))});
    QCOMPARE(Window()->ChosenType(), type);
    Window()->AcceptOfferItem();
    auto *box = Child<QSpinBox>("spx_sell_amount");
    QCOMPARE(box->maximum(), maximum);
    QCOMPARE(Child<QScrollBar>("hsb_sell_amount")->maximum(), maximum);
    QCOMPARE(box->value(), 1);
    QCOMPARE(box->isEnabled(), enabled);
    QCOMPARE(Child<QLineEdit>("spx_sell_value")->text(), QStringLiteral("1"));
    QVERIFY(Child<QLineEdit>("spx_sell_value")->isEnabled());
    QVERIFY(!Child<QLabel>("lbl_item_sell")->pixmap(Qt::ReturnByValue).isNull());
    // Taking the item back must also lock amount and price again.
    Window()->ClearOfferItem();
    QCOMPARE(Window()->ChosenType(), 0u);
    QVERIFY(!box->isEnabled());
    QVERIFY(!Child<QLineEdit>("spx_sell_value")->isEnabled());
}

void tst_Market::anotherAcceptedItemShowsTheTotalOfItsAmount()
{
    // Crystals put up for sale, accepted by the server, 30 of them typed at
    // the price of 1; then the server accepts a new item: the amount is 1
    // again, and so must be the total.
    GameConnection server;
    QSpinBox *amount = ThirtyCrystalsOffered(server);
    QVERIFY(amount);
    QCOMPARE(amount->value(), 30);
    QCOMPARE(Label("lbl_sell_total_value"), QStringLiteral("30"));

    QTest::mouseClick(Child<QPushButton>("pb_add_crystal"), Qt::LeftButton);
    // The second acceptance resets the amount to 1. As the price is still 1, the total is 1 and
    // the fee the least one, 50.
    QVERIFY(WorldWire::Deliver(server, {Wire().U8(0xc1).U8(3).Bytes()}));
    QCOMPARE(amount->value(), 1);
    QCOMPARE(Label("lbl_sell_total_value"), QStringLiteral("1"));
    QCOMPARE(Label("lbl_sell_tax_value"), QStringLiteral("50"));
    Take();
    Click("pb_add_offer");
    // The request has to agree with what the form shows, 1 piece and not the 30 typed before.
    QCOMPARE(Take(), QStringList{QStringLiteral("c2") + Le(quint8(1)) + Le(quint32(dlg_market::CrystalItemType))
                                 + Le(quint16(1)) + Le(quint64(1)) + Le(quint8(0))});
}

void tst_Market::aRefusedItemLeavesBarAndBoxAlike()
{
    // 30 crystals chosen for an offer, then the server takes the item back:
    // the bar may not stay at 30 beside a box that no longer says so.
    GameConnection server;
    QSpinBox *amount = ThirtyCrystalsOffered(server);
    QVERIFY(amount);
    auto *bar = Child<QScrollBar>("hsb_sell_amount");
    QCOMPARE(bar->value(), 30);

    // Code 4 is the refusal, where code 3 is the acceptance.
    QVERIFY(WorldWire::Deliver(server, {Wire().U8(0xc1).U8(4).Bytes()}));
    QVERIFY(!amount->isEnabled());
    // Compared with the box's own value and not a fixed number: the rule is that the two controls
    // agree.
    QCOMPARE(bar->value(), amount->value());
    QCOMPARE(Label("lbl_sell_total_value"), QStringLiteral("-"));
}

void tst_Market::aDropTheServerIsNotAskedAboutChoosesNothing_data()
{
    QTest::addColumn<int>("kind");

    QTest::newRow("from an equipment slot") << int(ItemLocation::EquipmentSlot);
    QTest::newRow("from the depot") << int(ItemLocation::Depot);
    QTest::newRow("from the map") << int(ItemLocation::MapTile);
}

// 30 crystals put up for sale at 40, then a sword dropped on the form from
// a place the market takes nothing from: no request goes out for it, so
// the crystals shown stay what the offer is for.
void tst_Market::aDropTheServerIsNotAskedAboutChoosesNothing()
{
    QFETCH(int, kind);
    GameConnection server;
    QSpinBox *amount = ThirtyCrystalsOffered(server);
    QVERIFY(amount);
    // The 0 is typed behind the 1 that acceptance put there, which makes the price 10; 30 pieces
    // come to 300.
    QTest::keyClicks(Child<QLineEdit>("spx_sell_value"), QStringLiteral("0"));
    QCOMPARE(Label("lbl_sell_total_value"), QStringLiteral("300"));

    GameState &state = *m_f->state;
    state.dragInProgress = true;
    state.dragSource = ItemLocation();
    state.dragSource.kind = ItemLocation::Kind(kind);
    state.dragSource.itemType = qint32(SampleData::Sword);
    state.dragSource.count = 1;
    Take();
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(Window(), &enter);
    // The drag ends even though nothing is chosen from it, so the item does not stay on the
    // pointer.
    QVERIFY(!state.dragInProgress);
    QVERIFY(Take().isEmpty());

    QTest::mouseClick(Child<QPushButton>("pb_add_offer"), Qt::LeftButton);
    // Type, amount and price are still those of the crystals: the sword has replaced none of them.
    QCOMPARE(Take(), QStringList{QStringLiteral("c2") + Le(quint8(1)) + Le(quint32(dlg_market::CrystalItemType))
                                 + Le(quint16(30)) + Le(quint64(10)) + Le(quint8(0))});
}

void tst_Market::buyModeListsMarketTypesByName()
{
    Open();
    Child<QTabWidget>("tabWidget")->setCurrentIndex(2);
    Child<QCheckBox>("cbx_offer_option_buy")->click();
    auto *list = Child<QTableWidget>("twg_items_offer");
    QCOMPARE(list->rowCount(), 0);  // "all" and no text lists nothing
    const auto names = [list] {
        QStringList out;
        for (int r = 0; r < list->rowCount(); ++r)
            out << list->item(r, 0)->text();
        return out;
    };
    // One letter is enough here; only types with the market flag.
    Child<QLineEdit>("le_search_item_offer")->setText(QStringLiteral("o"));
    QCOMPARE(names(), (QStringList{QStringLiteral("amulet of Élan"), QStringLiteral("gold coins"),
                                   QStringLiteral("health potion"), QStringLiteral("sword")}));
    auto *category = Child<QComboBox>("cbx_category_offer");
    category->setCurrentIndex(category->findText(QStringLiteral("Shields")));
    // Choosing a category clears the search text, and the list then follows the category alone;
    // otherwise the "o" would still filter out the shield.
    QCOMPARE(Child<QLineEdit>("le_search_item_offer")->text(), QString());
    QCOMPARE(names(), QStringList{QStringLiteral("shield")});
    list->setCurrentCell(0, 0);
    QCOMPARE(Window()->ChosenType(), quint32(SampleData::Shield));
    QVERIFY(Child<QLineEdit>("spx_sell_value")->isEnabled());
    // A buyer need not own the item, so the limit is the most one offer takes, whatever the owned
    // count.
    QCOMPARE(Child<QSpinBox>("spx_sell_amount")->maximum(), 1000);
}

void tst_Market::switchingModesEmptiesTheFormButKeepsThePrice()
{
    Open();
    Child<QTabWidget>("tabWidget")->setCurrentIndex(2);
    Child<QCheckBox>("cbx_offer_option_buy")->click();
    Child<QLineEdit>("le_search_item_offer")->setText(QStringLiteral("sword"));
    Child<QTableWidget>("twg_items_offer")->setCurrentCell(0, 0);
    Child<QLineEdit>("spx_sell_value")->setText(QStringLiteral("77"));
    // Gives the own-offers table a row, so that finding it empty after the switch means something.
    Window()->SetOwnOffers(0, {Offer(5, SampleData::Sword, 1, 77)});
    Take();
    Child<QCheckBox>("cbx_offer_option_sell")->click();
    QCOMPARE(Take(), QStringList{QStringLiteral("ce01")});
    QCOMPARE(Window()->ChosenType(), 0u);
    QCOMPARE(Child<QTableWidget>("twg_items_offer")->rowCount(), 0);
    QCOMPARE(Child<QTableWidget>("twg_myOffers")->rowCount(), 0);
    QVERIFY(!Child<QLineEdit>("le_search_item_offer")->isEnabled());
    QCOMPARE(Child<QLineEdit>("spx_sell_value")->text(), QStringLiteral("77"));
    // With no item chosen the amount has no range at all, while the price of 77 stays for the next
    // item.
    QCOMPARE(Child<QSpinBox>("spx_sell_amount")->maximum(), 0);
}

// Switching to buy after an item was put up for sale leaves the price and
// amount as they were, but no item is chosen: Add offer has nothing to offer.
void tst_Market::noOfferGoesOutForNoItem()
{
    GameConnection server;
    QSpinBox *amount = ThirtyCrystalsOffered(server);
    QVERIFY(amount);
    // Makes the price 10, the same figure the request at the end must carry.
    QTest::keyClicks(Child<QLineEdit>("spx_sell_value"), QStringLiteral("0"));
    Take();
    QTest::mouseClick(Child<QCheckBox>("cbx_offer_option_buy"), Qt::LeftButton);
    QCOMPARE(Take(), QStringList{QStringLiteral("ce00")});
    QCOMPARE(Window()->ChosenType(), 0u);

    QTest::mouseClick(Child<QPushButton>("pb_add_offer"), Qt::LeftButton);
    QVERIFY(Take().isEmpty());

    // Choosing an item from the list offers it at the price kept.
    QTest::keyClicks(Child<QLineEdit>("le_search_item_offer"), QStringLiteral("sword"));
    auto *list = Child<QTableWidget>("twg_items_offer");
    QCOMPARE(list->rowCount(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0, 0)).center());
    QTest::mouseClick(Child<QPushButton>("pb_add_offer"), Qt::LeftButton);
    // The price of 10 outlived the change of mode, but the amount is 1 and not 30: choosing an
    // item starts the amount anew.
    QCOMPARE(Take(), QStringList{QStringLiteral("c2") + Le(quint8(0)) + Le(quint32(SampleData::Sword)) + Le(quint16(1))
                                 + Le(quint64(10)) + Le(quint8(0))});
}

void tst_Market::aBuyOfferKeepsItsItemWhileTheListChanges_data()
{
    QTest::addColumn<bool>("category");

    QTest::newRow("search text shortened") << false;
    QTest::newRow("another category") << true;
}

// A buy offer's item, chosen from the list, stays chosen while the player
// searches the list again: the offer goes out for it, price and all.
void tst_Market::aBuyOfferKeepsItsItemWhileTheListChanges()
{
    QFETCH(bool, category);
    Open();
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
    Child<QTabWidget>("tabWidget")->setCurrentIndex(2);
    QTest::mouseClick(Child<QCheckBox>("cbx_offer_option_buy"), Qt::LeftButton);
    auto *search = Child<QLineEdit>("le_search_item_offer");
    QTest::keyClicks(search, QStringLiteral("sword"));
    auto *list = Child<QTableWidget>("twg_items_offer");
    QCOMPARE(list->rowCount(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0, 0)).center());
    QCOMPARE(Window()->ChosenType(), quint32(SampleData::Sword));
    auto *price = Child<QLineEdit>("spx_sell_value");
    QTest::keyClicks(price, QStringLiteral("77"));
    if (category) {
        auto *categories = Child<QComboBox>("cbx_category_offer");
        categories->setFocus();
        // One step down leads from "All" to the first category by name, and this changes the list
        // without a mouse click.
        QTest::keyClick(categories, Qt::Key_Down);
        QCOMPARE(categories->currentIndex(), 1);
    } else {
        QTest::keyClick(search, Qt::Key_Backspace);
        QTest::keyClick(search, Qt::Key_Backspace);
        // The shorter text still matches the sword, but the list has been filled again, which is
        // where a choice tied to a table row could get lost.
        QCOMPARE(search->text(), QStringLiteral("swo"));
    }
    QCOMPARE(Window()->ChosenType(), quint32(SampleData::Sword));
    QVERIFY(price->isEnabled());
    QVERIFY(!Child<QLabel>("lbl_item_sell")->pixmap(Qt::ReturnByValue).isNull());
    Take();
    QTest::mouseClick(Child<QPushButton>("pb_add_offer"), Qt::LeftButton);
    // c200 is the c2 request with the side byte 00 for buying.
    QCOMPARE(Take(), QStringList{QStringLiteral("c200") + Le(quint32(SampleData::Sword)) + Le(quint16(1))
                                 + Le(quint64(77)) + Le(quint8(0))});
}

// In buy mode crystals are chosen by their button over an item of the
// list: a click on that item again chooses it again, and the offer goes
// out for it.
void tst_Market::theListedItemComesBackAfterCrystals()
{
    Open();
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
    Child<QTabWidget>("tabWidget")->setCurrentIndex(2);
    QTest::mouseClick(Child<QCheckBox>("cbx_offer_option_buy"), Qt::LeftButton);
    QTest::keyClicks(Child<QLineEdit>("le_search_item_offer"), QStringLiteral("sword"));
    auto *list = Child<QTableWidget>("twg_items_offer");
    QCOMPARE(list->rowCount(), 1);
    // The position is taken once and used for both clicks, so the second one lands on the very
    // same row.
    const QPoint sword = list->visualItemRect(list->item(0, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, sword);
    QCOMPARE(Window()->ChosenType(), quint32(SampleData::Sword));
    QTest::mouseClick(Child<QPushButton>("pb_add_crystal"), Qt::LeftButton);
    QCOMPARE(Window()->ChosenType(), dlg_market::CrystalItemType);
    // The row must no longer be selected once the crystals are chosen; otherwise a click on it
    // would be no change of selection, and the sword could not be chosen again that way.
    QVERIFY(list->selectedItems().isEmpty());

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, sword);
    QCOMPARE(Window()->ChosenType(), quint32(SampleData::Sword));
    QTest::keyClicks(Child<QLineEdit>("spx_sell_value"), QStringLiteral("40"));
    Take();
    QTest::mouseClick(Child<QPushButton>("pb_add_offer"), Qt::LeftButton);
    QCOMPARE(Take(), QStringList{QStringLiteral("c200") + Le(quint32(SampleData::Sword)) + Le(quint16(1))
                                 + Le(quint64(40)) + Le(quint8(0))});
}

// The anonymous box, once ticked, stays ticked whatever more clicks it
// gets, and the offer goes out anonymous.
void tst_Market::anonymousStaysCheckedOnceClicked()
{
    Open();
    Child<QTabWidget>("tabWidget")->setCurrentIndex(2);
    auto *buy = Child<QCheckBox>("cbx_offer_option_buy");
    // Aims at the check mark near the left edge. QTest clicks the middle of a widget by default,
    // and in a wide check box that can lie outside the part that reacts.
    QTest::mouseClick(buy, Qt::LeftButton, {}, QPoint(6, buy->height() / 2));
    QVERIFY(buy->isChecked());
    Click("pb_add_crystal");
    auto *price = Child<QLineEdit>("spx_sell_value");
    price->setFocus();
    QTest::keyClicks(price, QStringLiteral("25"));
    auto *anonymous = Child<QCheckBox>("cbx_anonymous");
    QVERIFY(!anonymous->isChecked());
    // An ordinary check box would go on, off, on, so the second click is the one that tells the
    // difference.
    for (int click = 1; click <= 3; ++click) {
        QTest::mouseClick(anonymous, Qt::LeftButton, {}, QPoint(6, anonymous->height() / 2));
        QVERIFY2(anonymous->isChecked(), qPrintable(QStringLiteral("click %1").arg(click)));
    }
    // The mode it shares the tab with is untouched.
    QVERIFY(buy->isChecked());
    QVERIFY(!Child<QCheckBox>("cbx_offer_option_sell")->isChecked());
    Take();
    Click("pb_add_offer");
    // The last byte is 1 here, where the other offers sent in these tests end in 0.
    QCOMPARE(Take(), QStringList{QStringLiteral("c2") + Le(quint8(0)) + Le(quint32(dlg_market::CrystalItemType))
                                 + Le(quint16(1)) + Le(quint64(25)) + Le(quint8(1))});
}

void tst_Market::ownOffersCancelAndRemoval()
{
    Open();
    using namespace SampleData;
    // One second before the injected now, and one day after it: the first counts as expired and is
    // written in red, the second not.
    const quint64 past = quint64(kNow) - 1000, future = quint64(kNow) + 86400000;
    Window()->SetOwnOffers(1, {Offer(7, Sword, 2, 1500, true, {}, past), Offer(8, Amulet, 1, 9, false, {}, future),
                               Offer(9, Shield, 3, 4, true, {}, future)});
    auto *table = Child<QTableWidget>("twg_myOffers");
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("sword"));
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("1,500"));
    QCOMPARE(table->item(0, 4)->text(), QStringLiteral("31-12-2025 23:59:59"));
    QCOMPARE(table->item(0, 4)->foreground().color(), QColor(220, 30, 40));
    QVERIFY(table->item(2, 4)->foreground().color() != QColor(220, 30, 40));
    QCOMPARE(table->item(1, 1)->text(), QString());  // its item is missing
    QCOMPARE(table->currentRow(), -1);
    Take();
    Click("pb_cancel_offer");
    // With no row chosen, cancel has nothing to refer to and sends nothing.
    QVERIFY(Take().isEmpty());
    table->setCurrentCell(2, 1);
    Click("pb_cancel_offer");
    // The request is c5, offer id u32 and the offer's time as u64. The row stays until the server
    // confirms the removal, as the next check shows.
    QCOMPARE(Take(), QStringList{QStringLiteral("c5") + Le(quint32(9)) + Le(future)});
    QCOMPARE(table->rowCount(), 3);
    // An id that is not in the list leaves the table alone.
    Window()->RemoveOwnOffer(42);
    QCOMPARE(table->rowCount(), 3);
    Window()->RemoveOwnOffer(8);
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(Window()->OwnOffers().size(), 2);
    // The middle offer was removed, so offer 9 moves up to index 1. List and table must shrink
    // together, because the cancel button goes from a table row to an offer.
    QCOMPARE(Window()->OwnOffers()[1]->offerId, 9u);
}

void tst_Market::removingTheChosenOwnOfferChoosesNoOther_data()
{
    QTest::addColumn<int>("chosenRow");
    QTest::addColumn<quint32>("removedId");
    QTest::addColumn<QStringList>("cancel");
    // Has to equal the time given to the second offer in the test body, since the cancel request
    // repeats it.
    const quint64 secondTime = quint64(kNow) + 7200000;
    QTest::newRow("the last row chosen and removed: the one above stays unchosen")
        << 2 << quint32(0x0a0a0a03) << QStringList();
    QTest::newRow("the first row chosen and removed: the one below stays unchosen")
        << 0 << quint32(0x0a0a0a01) << QStringList();
    QTest::newRow("another row removed: the chosen one is still cancelled")
        << 1 << quint32(0x0a0a0a03)
        << QStringList{QStringLiteral("c5") + Le(quint32(0x0a0a0a02)) + Le(secondTime)};
}

// The server removes an own offer while the player has it chosen (its
// cancel answered, or sold out); a further click of cancel must not take
// the offer beside it.
void tst_Market::removingTheChosenOwnOfferChoosesNoOther()
{
    QFETCH(int, chosenRow);
    QFETCH(quint32, removedId);
    QFETCH(QStringList, cancel);
    using namespace SampleData;
    Open();
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
    Child<QTabWidget>("tabWidget")->setCurrentIndex(3);
    // The list of own offers: c2, side u8, count u16, then for each offer id u32, type u32, its
    // item, amount u32, price u32 and time u64. The price has four bytes here, against eight in
    // the c9 page.
    Wire own = Wire().U8(0xc2).U8(1).U16(3);
    own.U32(0x0a0a0a01).U32(Sword).U16(0).U32(2).U32(1500).U64(quint64(kNow) + 3600000);
    own.U32(0x0a0a0a02).U32(Shield).U16(0).U32(3).U32(40).U64(quint64(kNow) + 7200000);
    own.U32(0x0a0a0a03).U32(Amulet).U16(0).U32(1).U32(9).U64(quint64(kNow) + 10800000);
    GameConnection server;
    QVERIFY(WorldWire::Deliver(server, {own.Bytes()}));
    auto *table = Child<QTableWidget>("twg_myOffers");
    QCOMPARE(table->rowCount(), 3);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(chosenRow, 3)).center());
    QCOMPARE(table->currentRow(), chosenRow);

    // The server's c4 message with an offer id takes that offer out of the list. When the current
    // row goes, Qt's tables move on to a neighbour by themselves, so the window has to clear the
    // choice.
    QVERIFY(WorldWire::Deliver(server, {Wire().U8(0xc4).U32(removedId).Bytes()}));
    QCOMPARE(table->rowCount(), 2);
    Take();
    QTest::mouseClick(Child<QPushButton>("pb_cancel_offer"), Qt::LeftButton);
    QCOMPARE(Take(), cancel);
    // Only where nothing may be cancelled; in the third row the chosen offer rightly stays
    // selected.
    if (cancel.isEmpty())
        QVERIFY(table->selectedItems().isEmpty());
}

void tst_Market::historyIsSplitByKind()
{
    Open();
    using namespace SampleData;
    // The amulet's two pieces at the largest price go beyond the signed limit and show a dash,
    // while the shield's single one still fits. Both totals keep to the same limit as the offers
    // tab.
    Window()->SetHistory({Line(Sword, 2, 1500, 0, quint64(kNow)), Line(Shield, 1, kMaxSigned, 1, 0),
                          Line(Amulet, 2, kMaxSigned, 2, 0), Line(999, 1, 1, 1, 0)});
    auto *bought = Child<QTableWidget>("twg_hitoric_buy");
    auto *sold = Child<QTableWidget>("twg_hitoric_sell");
    QCOMPARE(bought->rowCount(), 2);
    QCOMPARE(sold->rowCount(), 2);
    QCOMPARE(bought->item(0, 0)->text(), QStringLiteral("sword"));
    QCOMPARE(bought->item(0, 3)->text(), QStringLiteral("3,000"));
    QCOMPARE(bought->item(0, 4)->text(), QStringLiteral("01-01-2026 00:00:00"));
    QCOMPARE(bought->item(1, 3)->text(), QStringLiteral("-"));
    QCOMPARE(sold->item(0, 3)->text(), QStringLiteral("9,223,372,036,854,775,807"));
    QVERIFY(!sold->item(1, 0));  // a type the file lacks leaves its row empty
}

void tst_Market::escapeClosesTheWindow()
{
    Open();
    QTest::keyClick(Window(), Qt::Key_Escape);
    // The manager's pointer is null as soon as the key press returns, without a further turn of
    // the event loop.
    QVERIFY(!Window());
}

// Return or Enter where the keyboard is presses no button: in a search or
// the list it bought from the chosen offer, and after a click of a button
// it pressed that one again (another purchase, sale, new offer or cancel).
void tst_Market::returnTakesNoOffer()
{
    using namespace SampleData;
    Open();
    // Key presses depend on where the keyboard focus is, and a widget has it only in an active
    // window, so being exposed is not enough here.
    QVERIFY(QTest::qWaitForWindowActive(Window()));
    const auto clickRow = [](QTableWidget *table, int row, int column) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(row, column)).center());
        QCOMPARE(table->currentRow(), row);
    };
    // Real mouse clicks, unlike the member Click(), because a click can also move the focus or
    // leave the button as the one Return would press.
    const auto click = [this](const char *button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); };

    Window()->SetOffers(MarketSell, 1, 1, {Offer(41, Sword, 5, 100)});
    clickRow(Child<QTableWidget>("twg_offers"), 0, 3);
    QVERIFY(Child<QPushButton>("pb_compra")->isEnabled());
    Take();
    PressReturnAndEnter(Window());
    QCOMPARE(Take(), QStringList());
    auto *search = Child<QLineEdit>("le_search");
    QTest::mouseClick(search, Qt::LeftButton);
    // Two letters are too few to filter by, and typing alone sends nothing, so the empty record
    // belongs to Return and Enter.
    QTest::keyClicks(search, QStringLiteral("sw"));
    PressReturnAndEnter(Window());
    QCOMPARE(Take(), QStringList());
    click("pb_compra");
    QCOMPARE(Take().size(), 2);  // the purchase and the search after it
    PressReturnAndEnter(Window());
    QCOMPARE(Take(), QStringList());

    Child<QTabWidget>("tabWidget")->setCurrentIndex(1);
    Window()->SetOffers(MarketBuy, 1, 1, {Offer(42, Shield, 5, 100)});
    clickRow(Child<QTableWidget>("twg_offers_2"), 0, 3);
    Take();
    click("pb_vender");
    QCOMPARE(Take().size(), 2);
    PressReturnAndEnter(Window());
    QCOMPARE(Take(), QStringList());

    Child<QTabWidget>("tabWidget")->setCurrentIndex(2);
    Child<QCheckBox>("cbx_offer_option_buy")->click();
    Child<QLineEdit>("le_search_item_offer")->setText(QStringLiteral("sword"));
    clickRow(Child<QTableWidget>("twg_items_offer"), 0, 0);
    auto *price = Child<QLineEdit>("spx_sell_value");
    QTest::mouseClick(price, Qt::LeftButton);
    QTest::keyClicks(price, QStringLiteral("25"));
    // Drops the request sent on the change of mode, so that the next comparison sees the keys
    // alone.
    Take();
    PressReturnAndEnter(Window());
    QCOMPARE(Take(), QStringList());
    click("pb_add_offer");
    // Putting up an offer sends one request, with no search after it as there is after a purchase
    // or sale.
    QCOMPARE(Take().size(), 1);
    PressReturnAndEnter(Window());
    QCOMPARE(Take(), QStringList());
    Window()->SetOwnOffers(MarketBuy, {Offer(7, Sword, 2, 25, true, {})});
    clickRow(Child<QTableWidget>("twg_myOffers"), 0, 3);
    click("pb_cancel_offer");
    QCOMPARE(Take().size(), 1);
    PressReturnAndEnter(Window());
    QCOMPARE(Take(), QStringList());
}

// Fills each tab with sample rows and saves one picture of it. The only comparison is the
// picture's size; how it looks is for a person to judge.
void tst_Market::screenshots()
{
    using namespace SampleData;
    Open();
    Window()->SetOffers(MarketSell, 1, 3,
                        {Offer(1, Sword, 3, 1200, true, QStringLiteral("Bruna")),
                         Offer(2, HealthPotion, 250, 45, true, QStringLiteral("Caio")),
                         Offer(3, Amulet, 1, 98000, true, QStringLiteral("<i>Dora</i>"))});
    Child<QTableWidget>("twg_offers")->setCurrentCell(1, 1);
    Child<QSpinBox>("sbx_amount")->setValue(20);
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
    // Indexed by the tab's number, so the names have to stay in the order of the tabs.
    const char *files[] = {"market_sell_offers.png", "market_buy_offers.png", "market_own_offers.png",
                           "market_history.png"};
    auto *tabs = Child<QTabWidget>("tabWidget");
    // The first tab was filled before the loop; the others get their data after they are shown, so
    // what a change of tab empties or asks for comes before it.
    for (int tab = 0; tab < 4; ++tab) {
        tabs->setCurrentIndex(tab);
        if (tab == 1)
            Window()->SetOffers(MarketBuy, 1, 1, {Offer(4, Shield, 10, 300, true, QStringLiteral("Edu"))});
        if (tab == 2) {
            Click("pb_add_crystal");
            Window()->AcceptOfferItem();
            Child<QLineEdit>("spx_sell_value")->setText(QStringLiteral("1500"));
            // One offer already expired and one with a day left, to have both colours of the time
            // in the picture.
            Window()->SetOwnOffers(1, {Offer(7, Sword, 2, 1500, true, {}, quint64(kNow) - 1000),
                                       Offer(8, HealthPotion, 100, 40, true, {}, quint64(kNow) + 86400000)});
        }
        if (tab == 3)
            Window()->SetHistory({Line(Sword, 2, 1500, 0, quint64(kNow) - 7200000),
                                  Line(HealthPotion, 50, 42, 1, quint64(kNow) - 3600000)});
        const QImage shot = NpcFixture::Grab(*Window());
        // KV_TEST_OUTPUT_DIR must be a string literal set by the build, as it is joined to the
        // slash at compile time. The save fails if that directory does not exist.
        QVERIFY(shot.save(QStringLiteral(KV_TEST_OUTPUT_DIR "/") + QLatin1String(files[tab])));
        QCOMPARE(shot.size(), QSize(642, 536));
    }
}

// Creates the application and runs the slots. The moc file is included after it because the class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_Market)
#include "tst_market.moc"
