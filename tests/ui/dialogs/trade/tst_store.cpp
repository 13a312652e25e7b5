// The store window on the offscreen platform, opened the way the server's
// catalogue opens it, on the sample data set: the grid of three cells a
// row, the balance rule of verified-only offers, the question that buys on
// Yes only what it named, the rewards and history modes, price changes,
// try-on, the web shop address (recorded, no browser), closing, and a
// screenshot.
#include "NpcFixture.h"
#include "ReturnKeys.h"
#include "UrlRecorder.h"
#include "WireHex.h"
#include "WorldWire.h"

#include "net/StoreWindows.h"
#include "ui/dialogs/character/dlg_outfit.h"
#include "ui/dialogs/trade/dlg_store.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <cstring>

namespace {

// Builds an offer as the catalogue would hold it. The amount is fixed at 5, which is why the
// purchase question below reads "Buy 5 x"; category, verified-only flag and note default to the
// plain case, so a test names only what it is about.
std::shared_ptr<StoreItem> Offer(quint32 id, quint32 type, quint32 price, quint8 category = SampleData::StoreSupplies,
                                 bool crystalsOnly = false, quint32 note = 0)
{
    auto o = std::make_shared<StoreItem>();
    o->offerId = id;
    o->itemTypeId = type;
    o->amount = 5;
    o->tooltipTextId = SampleData::kStoreTextBase + 10;
    o->categoryId = category;
    o->crystalsOnly = crystalsOnly ? 1 : 0;
    // A price of 0 keeps the offer in the catalogue but out of the grid; several tests use it to
    // hide an offer and bring it back.
    o->price = price;
    o->noteTextId = note;
    return o;
}

// The order here is the order of the rows: supplies are row 0 and outfits row 1, and the calls of
// ChooseCategory(0) and ChooseCategory(1) depend on it.
StoreCategoryList Categories()
{
    StoreCategoryList list;
    for (quint8 id : {SampleData::StoreSupplies, SampleData::StoreOutfits}) {
        auto c = std::make_shared<StoreCategory>();
        c->id = id;
        c->nameTextId = SampleData::kStoreTextBase + id;
        list.push_back(c);
    }
    return list;
}

// The key goes into firstId. A claim sends it first and the item type second, so tests give each
// reward its own key to see which one was claimed.
std::shared_ptr<GiftItem> Reward(quint32 key, quint32 type)
{
    auto r = std::make_shared<GiftItem>();
    r->firstId = key;
    r->itemTypeId = type;
    r->tooltipTextId = SampleData::kStoreTextBase + 12;
    return r;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, pairs each with the slot of the
// same name plus _data, and calls init() before every test and every data row. The fixture lives
// through the whole run, so a test that changes shared settings or item types has to put them
// back.
class tst_Store : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void aCatalogueShowsNoCategoryYet();
    void offersFillThreeCellsARow();
    void balanceCoversTheOffer_data();
    void balanceCoversTheOffer();
    void questionBuysOnYesOnly_data();
    void questionBuysOnYesOnly();
    void aGridRebuiltUnderTheQuestionBuysNothing();
    void theServerClosingTheStorePutsItsQuestionAway();
    void rewardsAreClaimedWhateverTheBalance();
    void historyIsAList();
    void priceChangeRebuildsTheGrid();
    void priceChangeLeavesTheRewardsOrTheHistoryShown_data();
    void priceChangeLeavesTheRewardsOrTheHistoryShown();
    void tryOnNeedsAnOutfit();
    void anItemWithoutANameShowsItsId();
    void anItemWithoutAPictureShowsItsName();
    void webShopOpensOnTheSitesHost_data();
    void webShopOpensOnTheSitesHost();
    void escapeClosesAndTellsTheServer();
    void theStoreKeyClosesItToo_data();
    void theStoreKeyClosesItToo();
    void returnPressesNoButton();
    void theQuestionIsAnsweredByAClickOnly();
    void aCatalogueAsWrittenIsBoughtAndTriedOnByClicks();
    void screenshot();

private:
    // Reads the pointer afresh at each call. It is null once the store has closed, and the closing
    // tests rely on that, so do not keep the result across a step that may close the window.
    dlg_store *Window() const { return m_f->windows->storeWindow; }
    // Hands the catalogue straight to StoreWindows, past the parsing of the server's message.
    // Tests that also check the parsing deliver the 0xef message instead.
    void Open(const StoreItemList &offers, const StoreOutfitList &outfits = {})
    {
        StoreWindows::Instance()->OpenStoreCatalogue(Categories(), offers, outfits);
        QVERIFY(Window());
    }
    // Finds a widget by object name and type. The callers use the result without a null check, so
    // the names given here must stay equal to the object names in the dialog.
    template <typename T = QTableWidget> T *Child(const char *name) const
    {
        return Window()->findChild<T *>(QLatin1String(name));
    }
    QPushButton *Button(const char *name) const { return Child<QPushButton>(name); }
    // Moves the current cell without a mouse event. That covers how the window reacts to a new
    // choice, but not whether a click on the painted cell reaches it; the tests with mouseClick
    // cover that.
    void ChooseCategory(int row) { Child("twg_categories")->setCurrentCell(row, 0); }
    void ChooseCell(int row, int column) { Child("twg_offers")->setCurrentCell(row, column); }
    // Returns the requests recorded since the last call and empties the record, so a second call
    // straight after gives an empty list. A request is hex text that starts with its message byte,
    // such as "c7" for the history.
    QStringList Take() { return m_f->requests->Take(); }
    // Emits the box's closing signal directly instead of clicking a button. The tests that answer
    // this way hide the box themselves afterwards.
    void Answer(MESSAGEBOX_BUTTON button) { emit g_messageBox->signal_close(button); }

    std::unique_ptr<NpcFixture> m_f;
    // Filled only if no global message box existed when the run began; otherwise it stays empty
    // and the global one is left to its owner.
    std::unique_ptr<dlg_messagebox> m_box;
};

void tst_Store::initTestCase()
{
    m_f = std::make_unique<NpcFixture>();
    QVERIFY(m_f->loaded);
    if (!g_messageBox) {
        m_box = std::make_unique<dlg_messagebox>();
        g_messageBox = m_box.get();
    }
}

void tst_Store::cleanupTestCase()
{
    // The global pointer is cleared before the box it points to is destroyed, and only if this
    // class set it.
    if (m_box)
        g_messageBox = nullptr;
    m_box.reset();
    m_f.reset();
}

void tst_Store::init()
{
    // Closes a store that the test before left open, so that each test opens its own window.
    m_f->windows->ShowStore(false, true);
    // deleteLater() waits for an event loop, and none need run between two tests. Sending the
    // deferred deletes here makes the old window really go before the next one opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PlayerSession &session = PlayerSession::Instance();
    // The balance the tests count on: 100 verified and 50 unverified, 150 together. An ordinary
    // offer may use all 150, a verified-only offer just the 100.
    session.crystals = 100;
    session.unverifiedCrystals = 50;
    // Comes last, so that a request caused by closing the old store is thrown away too and does
    // not show up in the next test.
    Take();
}

void tst_Store::aCatalogueShowsNoCategoryYet()
{
    Open({Offer(1, SampleData::HealthPotion, 10)});
    QCOMPARE(Child("twg_categories")->rowCount(), 2);
    // No row is current after opening, so the grid stays empty although the catalogue holds an
    // offer.
    QCOMPARE(Child("twg_categories")->currentRow(), -1);
    QCOMPARE(Child("twg_offers")->rowCount(), 0);
    QVERIFY(!Button("pb_purchase")->isEnabled());
    QCOMPARE(Button("pb_purchase")->text(), QStringLiteral("Buy"));
    QVERIFY(!Button("pb_tryon")->isEnabled());
    // The first number is the sum of both balances, 100 + 50 = 150; the unverified part is
    // repeated in brackets.
    QCOMPARE(Child<StrokeLabel>("lbl_crystals")->text(), QStringLiteral("Crystals : 150 - unverified [50]"));
}

void tst_Store::offersFillThreeCellsARow()
{
    using namespace SampleData;
    // Six supplies and one outfit. The shield costs 0 and is skipped without leaving a gap, so
    // five remain: potion, sword and bag in the first row, torch and rope in the second.
    Open({Offer(1, HealthPotion, 10), Offer(2, Sword, 20), Offer(3, Shield, 0), Offer(4, Bag, 30),
          Offer(5, Torch, 40), Offer(6, Rope, 50), Offer(7, KnightOutfit, 60, StoreOutfits)});
    ChooseCategory(0);
    auto *grid = Child("twg_offers");
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(qobject_cast<StoreItemWidget *>(grid->cellWidget(1, 0))->offer->offerId, 5u);  // price 0 left out
    QVERIFY(!grid->cellWidget(1, 2));
    // The cell left over in the last row has an item but no widget, and it cannot be selected, so
    // a click there does not choose a missing offer.
    QVERIFY(!(grid->item(1, 2)->flags() & Qt::ItemIsSelectable));
    QVERIFY(grid->item(1, 1)->flags() & Qt::ItemIsSelectable);
    QCOMPARE(grid->currentRow(), -1);
    // The same grid is filled again for the other category, and its single offer takes one row.
    ChooseCategory(1);
    QCOMPARE(grid->rowCount(), 1);
}

void tst_Store::balanceCoversTheOffer_data()
{
    QTest::addColumn<quint32>("price");
    QTest::addColumn<bool>("crystalsOnly");
    QTest::addColumn<bool>("enabled");

    // The limits are inclusive. A price of 150 is covered by 100 + 50 and 151 is not; for
    // verified-only offers 100 is covered, while 120 is refused although both balances together
    // would pay it.
    QTest::newRow("both balances together") << 150u << false << true;
    QTest::newRow("more than both") << 151u << false << false;
    QTest::newRow("verified only, covered with unverified") << 120u << true << false;
    QTest::newRow("verified only, exactly the crystals") << 100u << true << true;
}

void tst_Store::balanceCoversTheOffer()
{
    QFETCH(quint32, price);
    QFETCH(bool, crystalsOnly);
    QFETCH(bool, enabled);
    Open({Offer(1, SampleData::HealthPotion, price, SampleData::StoreSupplies, crystalsOnly)});
    ChooseCategory(0);
    ChooseCell(0, 0);
    QCOMPARE(Button("pb_purchase")->isEnabled(), enabled);
    // A balance that arrives later is checked again.
    PlayerSession::Instance().crystals = 1000;
    // The session is changed directly, so the window has to be told. 1000 verified crystals cover
    // every row's price, and the offer must become buyable without being chosen again.
    Window()->UpdateBalance();
    QVERIFY(Button("pb_purchase")->isEnabled());
    // 1000 + 50, written with a separator for the thousands.
    QCOMPARE(Child<StrokeLabel>("lbl_crystals")->text(), QStringLiteral("Crystals : 1,050 - unverified [50]"));
}

void tst_Store::questionBuysOnYesOnly_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("sent");

    QTest::newRow("yes") << int(MESSAGEBOX_BUTTON::YES) << true;
    QTest::newRow("no") << int(MESSAGEBOX_BUTTON::NO) << false;
    QTest::newRow("cancel") << int(MESSAGEBOX_BUTTON::CANCEL) << false;
}

void tst_Store::questionBuysOnYesOnly()
{
    QFETCH(int, button);
    QFETCH(bool, sent);
    // The verified-only flag is false while a note text is given. The last line of the question
    // therefore comes from the offer's note and not from the flag.
    Open({Offer(31, SampleData::HealthPotion, 20, SampleData::StoreSupplies, false, SampleData::kStoreTextBase + 11)});
    ChooseCategory(0);
    ChooseCell(0, 0);
    Button("pb_purchase")->click();
    QVERIFY(g_messageBox->isVisible());
    QCOMPARE(g_messageBox->findChild<StrokeLabel *>(QStringLiteral("lbl_message"))->text(),
             QStringLiteral("Buy 5 x health potion for 20 crystals?\n\nVerified crystals only."));
    Answer(MESSAGEBOX_BUTTON(button));
    // Yes sends c6 followed by the offer's id and nothing else; No and Cancel send nothing at all.
    QCOMPARE(Take(), sent ? QStringList{QStringLiteral("c6") + Le(quint32(31))} : QStringList{});
    g_messageBox->hide();
}

void tst_Store::aGridRebuiltUnderTheQuestionBuysNothing()
{
    Open({Offer(31, SampleData::HealthPotion, 20), Offer(32, SampleData::Sword, 30)});
    ChooseCategory(0);
    ChooseCell(0, 0);
    Button("pb_purchase")->click();
    // The price changes while the question is open; the player picks the
    // same cell again, now at the new price.
    Window()->SetOfferPrice(31, 25);
    ChooseCell(0, 0);
    // The question named 20 crystals and the offer now costs 25. Yes must not buy at a price the
    // player was not asked about.
    Answer(MESSAGEBOX_BUTTON::YES);
    QVERIFY(Take().isEmpty());
    // Another offer in the asked one's cell buys nothing either.
    ChooseCell(0, 1);
    Button("pb_purchase")->click();
    // Price 0 takes offer 32, the one asked about, out of the grid. Offer 31 is left in the first
    // cell and is chosen next, and a late Yes must not buy it in place of 32.
    Window()->SetOfferPrice(32, 0);
    ChooseCell(0, 0);
    Answer(MESSAGEBOX_BUTTON::YES);
    QVERIFY(Take().isEmpty());
    g_messageBox->hide();
}

// The server closes the store (0xe0) while its purchase question is open:
// the question goes with the store, and the store's close is told once.
void tst_Store::theServerClosingTheStorePutsItsQuestionAway()
{
    Open({Offer(33, SampleData::HealthPotion, 20)});
    ChooseCategory(0);
    ChooseCell(0, 0);
    QTest::mouseClick(Button("pb_purchase"), Qt::LeftButton);
    QVERIFY(g_messageBox->isVisible());
    // Asking alone sends nothing; only the answer does.
    QVERIFY(Take().isEmpty());
    GameConnection connection;
    // Delivered as a server message, so the path from the message byte to the closing of the
    // window is covered as well.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xe0)}));
    QVERIFY(!Window());
    // The box is checked only after the closed window's deferred delete has run, so that anything
    // done on its destruction is finished.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!g_messageBox->isVisible());
    // Exactly one e1. A second one, from the window's destruction for example, would fail here.
    QCOMPARE(Take(), QStringList{QStringLiteral("e1")});
}

void tst_Store::rewardsAreClaimedWhateverTheBalance()
{
    // With nothing to spend, the balance rule would refuse every priced offer, so a button enabled
    // later in this test shows that rewards pass it by.
    PlayerSession::Instance().crystals = 0;
    PlayerSession::Instance().unverifiedCrystals = 0;
    Open({Offer(1, SampleData::HealthPotion, 10)});
    Child<QPushButton>("pushButton")->click();
    QCOMPARE(Take(), QStringList{QStringLiteral("b9")});
    // The caption changes as soon as the rewards are asked for, before the server's answer arrives
    // in the next step.
    QCOMPARE(Button("pb_purchase")->text(), QStringLiteral("Claim"));
    StoreWindows::Instance()->OpenStoreRewards({Reward(70, SampleData::Bag), Reward(71, SampleData::Sword)});
    auto *grid = Child("twg_offers");
    QCOMPARE(grid->rowCount(), 1);
    // Two rewards leave the third cell of the row empty, and it is as unselectable as an empty
    // cell among the offers.
    QVERIFY(!(grid->item(0, 2)->flags() & Qt::ItemIsSelectable));
    QVERIFY(!Button("pb_purchase")->isEnabled());
    ChooseCell(0, 1);
    QVERIFY(Button("pb_purchase")->isEnabled());
    Button("pb_purchase")->click();
    // A claim names the item alone, without amount or price.
    QCOMPARE(g_messageBox->findChild<StrokeLabel *>(QStringLiteral("lbl_message"))->text(),
             QStringLiteral("Claim sword?"));
    Answer(MESSAGEBOX_BUTTON::YES);
    // A claim carries the reward's key and then its item type, unlike a purchase, which carries
    // only the offer's id.
    QCOMPARE(Take(), QStringList{QStringLiteral("ba") + Le(quint32(71)) + Le(quint32(SampleData::Sword))});
    g_messageBox->hide();
    // Choosing a category returns to the offers.
    ChooseCategory(0);
    QCOMPARE(Button("pb_purchase")->text(), QStringLiteral("Buy"));
}

void tst_Store::historyIsAList()
{
    // Fixes the local time zone for the date texts compared below. The variable stays set for the
    // tests that run after this one.
    qputenv("TZ", "UTC");
    Open({Offer(1, SampleData::HealthPotion, 10)});
    ChooseCategory(0);
    Button("pb_historic")->click();
    QCOMPARE(Take(), QStringList{QStringLiteral("c7")});
    HistoricItemList history;
    // One ordinary purchase whose time has a fraction of a second, and one with an unknown item
    // type and a time that is not a number.
    for (const auto &[type, price, time] : {std::make_tuple(quint32(SampleData::Sword), 1200u, 1767225600.75),
                                            std::make_tuple(999u, 5u, std::numeric_limits<double>::quiet_NaN())}) {
        auto h = std::make_shared<HistoricItem>();
        h->itemTypeId = type;
        h->value = price;
        h->timeSeconds = time;
        history.push_back(h);
    }
    StoreWindows::Instance()->OpenStoreHistory(history);
    auto *grid = Child("twg_offers");
    // A heading row and the two purchases. The headings are ordinary cells of the grid, so the
    // first purchase is in row 1.
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("Date"));
    QCOMPARE(grid->item(0, 2)->textAlignment() & Qt::AlignRight, int(Qt::AlignRight));
    // The fraction is dropped: 1767225600.75 shows as second 1767225600.
    QCOMPARE(grid->item(1, 0)->text(), QDateTime::fromSecsSinceEpoch(1767225600).toString(Qt::TextDate));
    QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("sword"));
    QCOMPARE(grid->item(1, 2)->text(), QStringLiteral("1,200"));
    // An unknown item type leaves the name empty here, whereas a cell of the offers falls back to
    // the item's id.
    QCOMPARE(grid->item(2, 1)->text(), QString());
    // Not-a-number shows as second 0. Converting such a double to an integer is undefined in C++,
    // so it has to be caught before the conversion.
    QCOMPARE(grid->item(2, 0)->text(), QDateTime::fromSecsSinceEpoch(0).toString(Qt::TextDate));
    QCOMPARE(grid->columnWidth(1), 320);
    QCOMPARE(grid->selectionMode(), QAbstractItemView::NoSelection);
    QVERIFY(!Button("pb_purchase")->isEnabled());
    // The category is given up with the history. Choosing the same one again is then a change of
    // the current row, which leads back to the offers.
    QCOMPARE(Child("twg_categories")->currentRow(), -1);
}

void tst_Store::priceChangeRebuildsTheGrid()
{
    Open({Offer(1, SampleData::HealthPotion, 10), Offer(2, SampleData::Sword, 0)});
    ChooseCategory(0);
    ChooseCell(0, 0);
    // Raising the price from 0 to 15 brings the sword into the second cell. The rebuild drops the
    // player's choice, so the purchase button goes dark as well.
    StoreWindows::Instance()->SetStoreOfferPrice(2, 15);
    auto *grid = Child("twg_offers");
    QCOMPARE(grid->currentRow(), -1);
    QVERIFY(grid->cellWidget(0, 1));
    QVERIFY(!Button("pb_purchase")->isEnabled());
    // With the potion at 0 the sword moves up to the first cell: a cell's position is no lasting
    // name for an offer, only the id is.
    StoreWindows::Instance()->SetStoreOfferPrice(1, 0);
    QCOMPARE(qobject_cast<StoreItemWidget *>(grid->cellWidget(0, 0))->offer->offerId, 2u);
    QVERIFY(!grid->cellWidget(0, 1));
}

// The server's new price for an offer arrives while the player looks at
// the rewards or the history: what he looks at stays, and the offers take
// the price when he goes back to them.
void tst_Store::priceChangeLeavesTheRewardsOrTheHistoryShown_data()
{
    QTest::addColumn<bool>("rewards");
    QTest::newRow("rewards") << true;
    QTest::newRow("history") << false;
}

void tst_Store::priceChangeLeavesTheRewardsOrTheHistoryShown()
{
    QFETCH(bool, rewards);
    using namespace SampleData;
    // One offer in wire order: id, item type, amount, tooltip text, category, verified-only flag,
    // price, note text.
    const auto offer = [](quint32 id, quint32 type, quint32 price) -> QByteArray {
        return Wire().U32(id).U32(type).U8(5).U32(kStoreTextBase + 10).U8(StoreSupplies).U8(0).U32(price).U32(0);
    };
    GameConnection connection;
    // The catalogue message: a byte with the number of categories, the categories, a 16-bit number
    // of offers, the offers, and a 16-bit number of outfits, here 0. Each count must match what
    // follows it, or the later fields are read from the wrong place.
    QVERIFY(WorldWire::Deliver(connection, {Wire()
                                                .U8(0xef)
                                                .U8(1)
                                                .U8(StoreSupplies)
                                                .U8(0)
                                                .U32(kStoreTextBase + StoreSupplies)
                                                .U32(0)
                                                .U16(2)
                                                .Raw(offer(41, HealthPotion, 10))
                                                .Raw(offer(42, Sword, 0))
                                                .U16(0)}));
    QVERIFY(Window());
    // Item views take their mouse events on the viewport, and visualRect() is in viewport
    // coordinates, so the click goes there and not to the table itself.
    const auto clickCell = [](QTableWidget *table, int row, int column) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(row, column)).center());
    };
    auto *categories = Child("twg_categories");
    auto *grid = Child("twg_offers");
    clickCell(categories, 0, 0);
    // Only the potion shows, since the sword's price is still 0.
    QCOMPARE(grid->rowCount(), 1);
    Take();
    if (rewards) {
        QTest::mouseClick(Child<QPushButton>("pushButton"), Qt::LeftButton);
        QCOMPARE(Take(), QStringList{QStringLiteral("b9")});
        QVERIFY(WorldWire::Deliver(connection, {Wire()
                                                    .U8(0x63)
                                                    .U16(2)
                                                    .U32(70).U32(Bag).U64(0x1122334455).U32(kStoreTextBase + 12)
                                                    .U32(71).U32(Rope).U64(0x66778899aa).U32(kStoreTextBase + 13)}));
    } else {
        QTest::mouseClick(Button("pb_historic"), Qt::LeftButton);
        QCOMPARE(Take(), QStringList{QStringLiteral("c7")});
        const double when = 1767225600.0;
        quint64 bits = 0;
        // The time travels as the bit pattern of a double. Copying the bytes keeps the pattern,
        // where a cast to quint64 would convert the value.
        std::memcpy(&bits, &when, sizeof bits);
        QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x64).U32(1).U32(Torch).U32(1200).U64(bits)}));
    }
    // Takes down what the grid shows as plain text, so that it can be compared even if the widgets
    // were replaced. A reward gives its key and an offer gives "0", so a fall back to the offers
    // would show up as a difference.
    const auto shown = [&] {
        QStringList cells;
        for (int row = 0; row < grid->rowCount(); ++row)
            for (int column = 0; column < grid->columnCount(); ++column)
                if (const auto *cell = qobject_cast<StoreItemWidget *>(grid->cellWidget(row, column)))
                    cells << QString::number(cell->reward ? cell->reward->firstId : 0);
                else if (const QTableWidgetItem *item = grid->item(row, column); item && !item->text().isEmpty())
                    cells << item->text();
        return cells;
    };
    const QStringList before = shown();
    // Two rewards, or for the history three headings and the three cells of one purchase. This
    // keeps the comparison below from passing on two empty lists.
    QCOMPARE(before.size(), rewards ? 2 : 6);
    // Sets offer 42, the sword, to 15. It would now belong in the grid of offers, which is not on
    // show.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x68).U32(9).U32(42).U32(15)}));
    QCOMPARE(shown(), before);
    QCOMPARE(Button("pb_purchase")->text(), rewards ? QStringLiteral("Claim") : QStringLiteral("Buy"));
    if (rewards) {
        // The rewards must not only look the same but still be claimable after the price message.
        clickCell(grid, 0, 1);
        QVERIFY(Button("pb_purchase")->isEnabled());
    }
    clickCell(categories, 0, 0);
    // Back among the offers, the sword has its cell and the new price, so the message was kept and
    // not just ignored.
    QCOMPARE(qobject_cast<StoreItemWidget *>(grid->cellWidget(0, 1))->offer->offerId, 42u);
    QCOMPARE(qobject_cast<StoreItemWidget *>(grid->cellWidget(0, 1))->offer->price, 15u);
}

void tst_Store::tryOnNeedsAnOutfit()
{
    using namespace SampleData;
    auto outfit = std::make_shared<StoreOutfit>();
    outfit->itemTypeId = KnightOutfit;
    outfit->maleLook = KnightMale;
    outfit->femaleLook = KnightFemale;
    // Both offers stand in the outfits category, but only the second has an outfit entry with its
    // item type. That entry decides about the try-on, not the category.
    Open({Offer(1, HealthPotion, 10, StoreOutfits), Offer(2, KnightOutfit, 20, StoreOutfits)}, {outfit});
    ChooseCategory(1);
    ChooseCell(0, 0);
    QVERIFY(!Button("pb_tryon")->isEnabled());
    ChooseCell(0, 1);
    QVERIFY(Button("pb_tryon")->isEnabled());
    Button("pb_tryon")->click();
    dlg_outfit *look = m_f->windows->outfitWindow;
    QVERIFY(look);
    // The try-on shows the offered look as the window's only outfit.
    QVERIFY(look->isVisible());
    QCOMPARE(look->Outfits().size(), 1);
    const std::shared_ptr<OutfitType> tried = look->Outfits().value(0);
    QVERIFY(tried);
    // The name comes from the item type's text, while the looks come from the outfit entry.
    QCOMPARE(tried->nameTextId, kNameTextBase + KnightOutfit);
    QCOMPARE(tried->maleLook, quint32(KnightMale));
    QCOMPARE(tried->femaleLook, quint32(KnightFemale));
    QVERIFY(Take().isEmpty());
    // init() puts away only the store, so a test that opens the outfit window closes it itself.
    m_f->windows->ShowOutfit(false, true);
}

void tst_Store::anItemWithoutANameShowsItsId()
{
    // The item types are shared by all tests, so the name is remembered and put back below.
    ItemType *type = ItemTypeDatabase::Instance().FindType(SampleData::Quiver);
    const quint32 name = type->nameTextId;
    type->nameTextId = 99999;  // no text of that id
    Open({Offer(1, SampleData::Quiver, 10)});
    ChooseCategory(0);
    auto *cell = qobject_cast<StoreItemWidget *>(Child("twg_offers")->cellWidget(0, 0));
    QCOMPARE(cell->Name(), QString::number(SampleData::Quiver));
    type->nameTextId = name;
    // The same cell gives the right name without a rebuild: Name() looks the text up at each call.
    QCOMPARE(cell->Name(), QStringLiteral("quiver"));
}

void tst_Store::anItemWithoutAPictureShowsItsName()
{
    // Two offers whose item types have no picture, differing only in their
    // names: each cell still names what it sells.
    using namespace SampleData;
    ItemTypeDatabase &types = ItemTypeDatabase::Instance();
    ItemType *potion = types.FindType(HealthPotion);
    ItemType *torch = types.FindType(Torch);
    // The frames come back however the test ends.
    struct Pictureless
    {
        ItemType *type;
        Span<ItemFrame> frames;
        // The frames are read in the initialiser list, before the body empties them; the
        // destructor gives back exactly these.
        explicit Pictureless(ItemType *t) : type(t), frames(t->Frames()) { type->SetFrames({}); }
        ~Pictureless() { type->SetFrames(frames); }
    } potionWithout(potion), torchWithout(torch);
    // Amount, price, tooltip and flags are equal for both offers, so the names are all that can
    // make the cells differ.
    const auto offer = [](quint32 id, quint32 type) -> QByteArray {
        return Wire().U32(id).U32(type).U8(5).U32(kStoreTextBase + 10).U8(StoreSupplies).U8(0).U32(10).U32(0);
    };
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {Wire()
                                                .U8(0xef)
                                                .U8(1)
                                                .U8(StoreSupplies)
                                                .U8(0)
                                                .U32(kStoreTextBase + StoreSupplies)
                                                .U32(0)
                                                .U16(2)
                                                .Raw(offer(1, HealthPotion))
                                                .Raw(offer(2, Torch))
                                                .U16(0)}));
    QVERIFY(Window());
    ChooseCategory(0);
    auto *grid = Child("twg_offers");
    QWidget *first = grid->cellWidget(0, 0);
    QWidget *second = grid->cellWidget(0, 1);
    QVERIFY(first && second);
    // The strip of the cell, 105 by 40 pixels from (70, 4), in which the name is compared. A
    // change to the cell's layout may need a change here.
    const QRect nameArea(70, 4, 105, 40);
    const QImage firstName = NpcFixture::Grab(*first).copy(nameArea);
    const QImage secondName = NpcFixture::Grab(*second).copy(nameArea);
    QVERIFY(firstName != secondName);
}

void tst_Store::webShopOpensOnTheSitesHost_data()
{
    QTest::addColumn<quint8>("language");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("opened");  // empty: nothing opens

    QTest::newRow("english") << quint8(1) << "https://game.example" << "https://game.example/en/loja/";
    QTest::newRow("portuguese, a page of its own dropped") << quint8(0) << "http://game.example:8080/x?y#z"
                                                           << "http://game.example:8080/pt/loja/";
    QTest::newRow("no site") << quint8(1) << "" << "";
    QTest::newRow("a file") << quint8(1) << "file:///etc/passwd" << "";
    QTest::newRow("a program") << quint8(1) << "javascript:alert(1)" << "";
}

void tst_Store::webShopOpensOnTheSitesHost()
{
    QFETCH(quint8, language);
    QFETCH(QString, site);
    QFETCH(QString, opened);
    UrlRecorder urls;
    // The file and javascript schemes are caught as well, so that an address which should not open
    // is recorded and fails the test instead of reaching the desktop.
    for (const char *scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &urls, "Open");
    m_f->state->LoadMessages(language, false);
    const QString old = m_f->state->settings.webSiteUrl;
    m_f->state->settings.webSiteUrl = site;
    Open({});
    Button("pb_get_crystal")->click();
    // Everything shared is put back before the comparison, because a failing QCOMPARE leaves the
    // function at once. The handlers must also go before the recorder they point to is destroyed.
    m_f->state->settings.webSiteUrl = old;
    m_f->state->LoadMessages(1, false);
    for (const char *scheme : {"http", "https", "file", "javascript"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    QCOMPARE(urls.opened, opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(opened)});
}

void tst_Store::escapeClosesAndTellsTheServer()
{
    Open({});
    // Drops whatever opening the store recorded, so that the e1 below can only come from the key.
    Take();
    QTest::keyClick(Window(), Qt::Key_Escape);
    QVERIFY(!Window());
    QCOMPARE(Take(), QStringList{QStringLiteral("e1")});
}

// The key bound to the store (Control+Z) closes it from the list that has
// the keyboard, as Escape does; the same letter with other modifiers does
// not.
void tst_Store::theStoreKeyClosesItToo_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Control+Z") << int(Qt::ControlModifier) << true;
    QTest::newRow("Control+Shift+Z") << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
    QTest::newRow("Alt+Z") << int(Qt::AltModifier) << false;
}

void tst_Store::theStoreKeyClosesItToo()
{
    QFETCH(int, modifiers);
    QFETCH(bool, closes);
    // The bindings a fresh options file starts with.
    m_f->state->options.SetDefaultShortcuts();
    Open({});
    QTableWidget *categories = Child("twg_categories");
    // A real click, so that the list has the keyboard as it would for a player, and the key then
    // has to work from there.
    QTest::mouseClick(categories->viewport(), Qt::LeftButton, {},
                      categories->visualRect(categories->model()->index(0, 0)).center());
    QCOMPARE(categories->currentRow(), 0);
    Take();
    QTest::keyClick(categories, Qt::Key_Z, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(!Window(), closes);
    QCOMPARE(Take(), closes ? QStringList{QStringLiteral("e1")} : QStringList());
}

// Return or Enter where the keyboard is presses no button: in a list it
// asked for the rewards in place of the offers, and after a click of a
// button it pressed that one again (the history, the purchase question).
void tst_Store::returnPressesNoButton()
{
    Open({Offer(1, SampleData::HealthPotion, 10), Offer(2, SampleData::Sword, 20)});
    // Keyboard focus needs an active window; without the wait the keys could go nowhere and the
    // test would pass for nothing.
    QVERIFY(QTest::qWaitForWindowActive(Window()));
    const auto clickCell = [](QTableWidget *table, int row, int column) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(row, column)).center());
    };
    auto *categories = Child("twg_categories");
    auto *grid = Child("twg_offers");
    clickCell(categories, 0, 0);
    QCOMPARE(categories->currentRow(), 0);
    PressReturnAndEnter(Window());
    clickCell(grid, 0, 1);
    // The button is enabled at this point, so a stray press would open the question and be
    // noticed.
    QVERIFY(Button("pb_purchase")->isEnabled());
    PressReturnAndEnter(Window());
    QCOMPARE(Take(), QStringList());
    QVERIFY(!g_messageBox->isVisible());
    // The keys must not move the choice in the grid either.
    QCOMPARE(grid->currentColumn(), 1);
    QCOMPARE(Button("pb_purchase")->text(), QStringLiteral("Buy"));

    QTest::mouseClick(Button("pb_historic"), Qt::LeftButton);
    QCOMPARE(Take(), QStringList{QStringLiteral("c7")});
    // The last click was on the history button; a repeated press would send a second c7.
    PressReturnAndEnter(Window());
    QCOMPARE(Take(), QStringList());
    // The history was asked for but never answered, so the offers and the chosen sword are still
    // there and can be bought.
    QTest::mouseClick(Button("pb_purchase"), Qt::LeftButton);
    QVERIFY(g_messageBox->isVisible());
    // The box is hidden without an answer. Its closing hands the keyboard back to the store, where
    // Return must not open the question again.
    g_messageBox->hide();
    QVERIFY(QTest::qWaitForWindowActive(Window()));
    PressReturnAndEnter(Window());
    QVERIFY(!g_messageBox->isVisible());
    QCOMPARE(Take(), QStringList());
}

// The purchase question focuses no button: Return or Space in it answered
// Yes and bought the offer.
void tst_Store::theQuestionIsAnsweredByAClickOnly()
{
    Open({Offer(31, SampleData::HealthPotion, 20)});
    QVERIFY(QTest::qWaitForWindowActive(Window()));
    auto *categories = Child("twg_categories");
    auto *grid = Child("twg_offers");
    QTest::mouseClick(categories->viewport(), Qt::LeftButton, {},
                      categories->visualRect(categories->model()->index(0, 0)).center());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    QTest::mouseClick(Button("pb_purchase"), Qt::LeftButton);
    QVERIFY(g_messageBox->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(g_messageBox));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        QWidget *keyboard = QApplication::focusWidget();
        // The key goes to the widget that has the focus, if there is one, and then to the box
        // itself, so both a focused button and a default button would be caught.
        QTest::keyClick(keyboard ? keyboard : g_messageBox, key);
        QTest::keyClick(g_messageBox, key);
        QVERIFY(g_messageBox->isVisible());
        QCOMPARE(Take(), QStringList());
    }
    // After all the refused keys a click on Yes still works and buys once.
    QTest::mouseClick(g_messageBox->findChild<QPushButton *>(QStringLiteral("pb_yes")), Qt::LeftButton);
    QVERIFY(!g_messageBox->isVisible());
    QCOMPARE(Take(), QStringList{QStringLiteral("c6") + Le(quint32(31))});
}

// The catalogue as the server writes it, a distinct value in every field,
// browsed with clicks on the painted cells: each offer lands under its
// category with its own amount, price, tooltip and note, the question names
// them, Yes sends that offer's id, and the outfit preview takes the looks
// in their wire order.
void tst_Store::aCatalogueAsWrittenIsBoughtAndTriedOnByClicks()
{
    using namespace SampleData;
    GameConnection connection;
    // The same layout as in the tests above, here with two categories, two offers and an outfit.
    // Since the values differ, a field read in the wrong order or width ends up as a wrong id,
    // amount, price or look below.
    QVERIFY(WorldWire::Deliver(connection, {Wire()
                                                .U8(0xef)
                                                .U8(2)
                                                .U8(StoreSupplies).U8(0x77).U32(kStoreTextBase + StoreSupplies).U32(0x01020304)
                                                .U8(StoreOutfits).U8(0x66).U32(kStoreTextBase + StoreOutfits).U32(0x05060708)
                                                .U16(2)
                                                .U32(0x0a0b0c0d).U32(HealthPotion).U8(7).U32(kStoreTextBase + 10)
                                                .U8(StoreSupplies).U8(0).U32(140).U32(kStoreTextBase + 11)
                                                .U32(0x11121314).U32(KnightOutfit).U8(1).U32(kStoreTextBase + 12)
                                                .U8(StoreOutfits).U8(1).U32(150).U32(0)
                                                .U16(1)
                                                .U32(KnightOutfit).U32(KnightMale).U32(KnightFemale).U8(9)}));
    QVERIFY(Window());
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
    QCoreApplication::processEvents();
    auto *categories = Child("twg_categories");
    auto *grid = Child("twg_offers");
    const auto click = [](QWidget *cell) {
        QVERIFY(cell);
        // The new cells get their geometry from posted events. A click before that could aim at
        // the centre of a cell that is not yet in its place.
        QCoreApplication::processEvents();  // the cells take their places
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
    };
    QCOMPARE(categories->rowCount(), 2);
    QCOMPARE(qobject_cast<StoreCategoryItemWidget *>(categories->cellWidget(1, 0))->name, QStringLiteral("Outfits"));

    // 100 crystals and 50 unverified pay 140 together.
    click(categories->cellWidget(0, 0));
    QCOMPARE(categories->currentRow(), 0);
    QCOMPARE(grid->rowCount(), 1);
    auto *potion = qobject_cast<StoreItemWidget *>(grid->cellWidget(0, 0));
    // The second cell is empty: the outfit belongs to the other category and must not appear here.
    QVERIFY(potion && !grid->cellWidget(0, 1));
    QCOMPARE(potion->offer->amount, quint8(7));
    QCOMPARE(potion->offer->tooltipTextId, kStoreTextBase + 10);
    QCOMPARE(potion->Name(), QStringLiteral("health potion"));
    click(potion);
    QCOMPARE(grid->currentColumn(), 0);
    QCOMPARE(potion->selected, quint8(1));
    QVERIFY(!Button("pb_tryon")->isEnabled());
    QVERIFY(Button("pb_purchase")->isEnabled());
    // Clears the record after the browsing, so that only the purchase is compared.
    Take();
    QTest::mouseClick(Button("pb_purchase"), Qt::LeftButton);
    QVERIFY(g_messageBox->isVisible());
    // Amount 7, price 140 and the note all come from the message; the helper's usual 5 would show
    // that they did not.
    QCOMPARE(g_messageBox->findChild<StrokeLabel *>(QStringLiteral("lbl_message"))->text(),
             QStringLiteral("Buy 7 x health potion for 140 crystals?\n\nVerified crystals only."));
    QTest::mouseClick(g_messageBox->findChild<QPushButton *>(QStringLiteral("pb_yes")), Qt::LeftButton);
    QCOMPARE(Take(), QStringList{QStringLiteral("c6") + Le(quint32(0x0a0b0c0d))});

    // The outfit is for the 100 verified crystals alone: not bought, but tried on.
    click(categories->cellWidget(1, 0));
    auto *outfit = qobject_cast<StoreItemWidget *>(grid->cellWidget(0, 0));
    QVERIFY(outfit && outfit->offer->offerId == 0x11121314u);
    click(outfit);
    // The price of 150 equals both balances together, but the flag byte is 1, so just the 100
    // verified crystals count.
    QVERIFY(!Button("pb_purchase")->isEnabled());
    QVERIFY(Button("pb_tryon")->isEnabled());
    QTest::mouseClick(Button("pb_tryon"), Qt::LeftButton);
    dlg_outfit *look = m_f->windows->outfitWindow;
    QVERIFY(look && look->isVisible());
    const std::shared_ptr<OutfitType> tried = look->Outfits().value(0);
    QVERIFY(tried);
    // The male look is written first; swapped fields would fail these two comparisons.
    QCOMPARE(tried->maleLook, quint32(KnightMale));
    QCOMPARE(tried->femaleLook, quint32(KnightFemale));
    QCOMPARE(Take(), QStringList());
    m_f->windows->ShowOutfit(false, true);
}

void tst_Store::screenshot()
{
    using namespace SampleData;
    // A spread of cases for the picture: prices with thousands, a verified-only offer, and one far
    // beyond the balance.
    Open({Offer(1, HealthPotion, 10), Offer(2, Sword, 1200), Offer(3, Shield, 800, StoreSupplies, true),
          Offer(4, Bag, 45), Offer(5, Crystals, 100000)});
    ChooseCategory(0);
    ChooseCell(0, 1);
    // The window has to be on show before it is grabbed, or the picture may miss what is not yet
    // laid out.
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
    const QImage shot = NpcFixture::Grab(*Window());
    // Saved before the size is checked, so the picture is there to look at even when the size is
    // wrong.
    QVERIFY(shot.save(QStringLiteral(KV_TEST_OUTPUT_DIR "/store.png")));
    QCOMPARE(shot.size(), QSize(770, 514));
}

// Supplies main() with a widget application. The moc output is included after it because the
// Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(tst_Store)
#include "tst_store.moc"
