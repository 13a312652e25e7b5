// The NPC trade window on the offscreen platform, opened the way the
// server's offer opens it, on the sample data set's item types: what each
// amount box offers, the totals and their overflow, the balance checks
// before a purchase goes out (with the request's exact bytes), the storage
// of a sale and its recount, the sort orders, what is kept for the same NPC,
// the remaining time on an injected clock, and a screenshot to look at.
#include "NpcFixture.h"
#include "ReturnKeys.h"
#include "WorldWire.h"

#include "base/Clock.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "net/NpcWindows.h"
#include "ui/dialogs/trade/dlg_npc_trade.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/dlg_tooltip_game.h"

#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QWheelEvent>
#include <QtTest>
#include <limits>

namespace {

// The largest figure a total can hold: one unit more wraps around to 0.
constexpr quint64 kMax64 = std::numeric_limits<quint64>::max();

// The short form of a trade line for the data tables, with defaults so that a row names just what
// it tests. The tables fill it by position, as in Line{Sword, 'G', 1, 5}, so a field moved or put
// in between changes the meaning of those rows.
struct Line
{
    quint32 type = SampleData::Sword;
    quint32 currency = CurrencyGold;
    quint64 price = 1;
    // Counts for a line to buy; Lines() works out the limit of a sold line from what is carried.
    quint32 limit = ItemTrade::kUnlimited;
    quint32 carried = 0;
    quint32 depot = 0;
    // The item type to pay with, given in the rows whose currency is 'I'.
    quint32 currencyItem = 0;
};

// Builds new ItemTrade objects at each call, so amounts chosen in one window do not leak into
// another list. The item types come from the database, which the fixture must have loaded before.
ItemTradeList Lines(const QList<Line> &specs, bool sold)
{
    ItemTradeList list;
    for (const Line &spec : specs) {
        auto line = std::make_shared<ItemTrade>();
        line->item = std::make_shared<Item>(ItemTypeDatabase::Instance().FindType(spec.type));
        line->currency = spec.currency;
        line->currencyItemType = spec.currencyItem;
        line->unitPrice = spec.price;
        line->inventoryCount = spec.carried;
        line->depotCount = spec.depot;
        // A sale is bound by what the player carries, not by a stock: 3 carried gives a limit of
        // 3, none gives 0. The depot's count does not enter here; it comes in when the window's
        // storage choice recounts the lines.
        line->limit = sold ? std::min<quint32>(spec.carried, ItemTrade::kMaxAmount) : spec.limit;
        list.push_back(line);
    }
    return list;
}

// Writes the number's bytes as they lie in memory, which matches the wire's low byte first on a
// little-endian machine: 1 becomes 01000000.
QString Hex32(quint32 v) { return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(&v), 4).toHex()); }
// The two-byte form used for amounts: 40 is 0x28 and becomes 2800.
QString Hex16(quint16 v) { return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(&v), 2).toHex()); }

// Whether the label paints its first column otherwise than it did when
// its text was short: a right-aligned figure wider than its label runs out
// there, its first digits cut.
bool PaintsAtLeftEdge(QWidget *label, const QImage &before)
{
    // Both pictures must be of the same label at the same size, since the rows are compared one to
    // one.
    const QImage image = label->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        if (image.pixel(0, y) != before.pixel(0, y))
            return true;
    return false;
}

} // namespace

// Qt Test carries column values in a QVariant, so its own and list types have to be declared for
// that. The declaration specialises a Qt template and has to stand outside any namespace.
Q_DECLARE_METATYPE(Line)
Q_DECLARE_METATYPE(QList<Line>)
Q_DECLARE_METATYPE(QList<int>)

class tst_NpcTrade : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void amountBoxOffersAtMost_data();
    void amountBoxOffersAtMost();
    void totalsShowDashOnOverflow_data();
    void totalsShowDashOnOverflow();
    void largeFiguresAreShownWhole();
    void purchaseIsCheckedPerCurrency_data();
    void purchaseIsCheckedPerCurrency();
    void saleSendsItsStorage();
    void storageChoiceRecountsAndClears();
    void storageEntriesFollowThePermission();
    void rowsAreSorted_data();
    void rowsAreSorted();
    void tabAndStorageKeptForTheSameNpc_data();
    void tabAndStorageKeptForTheSameNpc();
    void ownedCountsSetStockAndClearAmounts();
    void secondBalanceFollowsTheCurrency_data();
    void secondBalanceFollowsTheCurrency();
    void newCountsShowTheFirstLinesCurrency_data();
    void newCountsShowTheFirstLinesCurrency();
    void balancesFollowTheStatisticsToldAfterTheCounts();
    void itemBalanceFollowsTheOwnedCountsTold_data();
    void itemBalanceFollowsTheOwnedCountsTold();
    void balanceFollowsTheCharacterSheet();
    void remainingTime_data();
    void remainingTime();
    void closingTellsTheServerOnce_data();
    void closingTellsTheServerOnce();
    void aRowIndexOutsideItsListWritesNothing();
    void returnTradesNothing();
    void spaceAfterAClickPressesNoButtonAgain_data();
    void spaceAfterAClickPressesNoButtonAgain();
    void typedAndWheeledAmountsAreTheOnesSent();
    void anEmptiedAmountTradesNoneOfItsLine_data();
    void anEmptiedAmountTradesNoneOfItsLine();
    void wheelOverAnAmountScrollsTheList();
    void wheelTakesTheRestingTooltipAway();
    void aPurchaseFarDownKeepsTheListWhereItWas();
    void anotherListStartsAtItsTop_data();
    void anotherListStartsAtItsTop();
    void screenshot();

private:
    dlg_npc_trade *Window() const { return m_f->windows->npcTradeWindow; }
    // Opens an offer past the wire. The depot flag is the permission to sell from the depot, and
    // the maximum is the trade value from which the amount boxes of unlimited lines take their
    // top. A repeated call with the same NPC does not start from a fresh window's choices.
    void Open(const ItemTradeList &buy, const ItemTradeList &sell, bool depot = false, quint32 maximum = 100,
              quint32 npcId = NpcFixture::kMerchantId, const QString &text = QStringLiteral("What do you need?"))
    {
        NpcWindows::Instance()->OpenNpcTrade(npcId, text, maximum, buy, sell, depot);
    }
    // Twenty potions to buy, more than the list shows at once; the shown
    // table once the window is active.
    QTableWidget *OpenLongList()
    {
        QList<Line> specs;
        // The same item at the prices 1 to 20, so each line can be told from the others.
        for (int i = 0; i < 20; ++i)
            specs.push_back(Line{SampleData::HealthPotion, 'G', quint64(i + 1)});
        Open(Lines(specs, false), {});
        // Null when the window does not become active in time; the callers check it before they
        // use the table. Focus, and so the clicks into amount boxes, depends on an active window.
        return QTest::qWaitForWindowActive(Window()) ? Child<QTableWidget>("tw_items") : nullptr;
    }
    QSpinBox *AmountBox(int row) const
    {
        // Column 0 holds a widget for the whole row, with the amount box inside. The rows are
        // built anew when the list is refilled, so a box fetched before a tab change or a clear
        // must be fetched again. A row that does not exist gives null.
        QWidget *cell = Window()->findChild<QTableWidget *>(QStringLiteral("tw_items"))->cellWidget(row, 0);
        return cell ? cell->findChild<QSpinBox *>() : nullptr;
    }
    QString Text(const char *label) const { return Window()->findChild<StrokeLabel *>(QLatin1String(label))->text(); }
    // Buttons are what the tests ask for most, so they are the default type.
    template <typename T = QPushButton> T *Child(const char *name) const
    {
        return Window()->findChild<T *>(QLatin1String(name));
    }
    void Click(const char *button) { QTest::mouseClick(Child(button), Qt::LeftButton); }

    std::unique_ptr<NpcFixture> m_f;
    GameConnection m_connection;  // reads what the server sends
};

void tst_NpcTrade::initTestCase()
{
    m_f = std::make_unique<NpcFixture>();
    // Without the sample item types no line could be built; a failure here skips the tests.
    QVERIFY(m_f->loaded);
}

void tst_NpcTrade::cleanupTestCase() { m_f.reset(); }

void tst_NpcTrade::init()
{
    m_f->windows->ShowNpcTrade(false, true);
    // Finishes the deletion of the closed window now, so that its widgets do not live on into the
    // next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PlayerSession &session = PlayerSession::Instance();
    // The session is one object for the whole run and several tests change its balances, so each
    // test gets the same figures back and the order of the tests does not matter.
    session.gold = 1000;
    session.crystals = 50;
    // This one is the balance for the currency 'E', the one below for 'T'.
    session.value2747 = 20;
    session.value4770 = 30;
    m_f->requests->Take();
}

void tst_NpcTrade::amountBoxOffersAtMost_data()
{
    QTest::addColumn<bool>("sold");
    QTest::addColumn<Line>("line");
    QTest::addColumn<quint32>("defaultMaximum");
    QTest::addColumn<int>("maximum");
    using namespace SampleData;
    // A stackable item offers a hundred times the trade value: 10 * 100 = 1000.
    QTest::newRow("unlimited stack: the trade value times 100") << false << Line{HealthPotion} << 10u << 1000;
    QTest::newRow("unlimited single item: the trade value") << false << Line{Sword} << 10u << 10;
    QTest::newRow("a stock of 5") << false << Line{HealthPotion, 'G', 1, 5} << 10u << 5;
    // 1000 * 100 = 100000 is more than the two bytes an amount has in the request, so the box
    // stops at 65535.
    QTest::newRow("a large trade value times 100 stops at 65535") << false << Line{HealthPotion} << 1000u << 65535;
    // As an int this value would be -2, and the box would offer nothing; the cap has to come
    // before the conversion.
    QTest::newRow("a trade value past the int range") << false << Line{Sword} << 0xFFFFFFFEu << 65535;
    // 2147483648, the first number an int cannot hold.
    QTest::newRow("a stock past the int range") << false << Line{Sword, 'G', 1, 0x80000000u} << 10u << 65535;
    QTest::newRow("a sale of 70000 carried") << true << Line{Sword, 'G', 1, 0, 70000} << 10u << 65535;
}

void tst_NpcTrade::amountBoxOffersAtMost()
{
    QFETCH(bool, sold);
    QFETCH(Line, line);
    QFETCH(quint32, defaultMaximum);
    QFETCH(int, maximum);
    const ItemTradeList lines = Lines({line}, sold);
    Open(sold ? ItemTradeList() : lines, sold ? lines : ItemTradeList(), false, defaultMaximum);
    // A row that was not made fails here and is not dereferenced below.
    QVERIFY(AmountBox(0));
    QCOMPARE(AmountBox(0)->maximum(), maximum);
    // Zero has to be allowed, as it stands for a line that is not traded.
    QCOMPARE(AmountBox(0)->minimum(), 0);
}

void tst_NpcTrade::totalsShowDashOnOverflow_data()
{
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<QList<int>>("amounts");
    QTest::addColumn<QString>("gold");
    QTest::addColumn<QString>("other");
    const QString dash = QStringLiteral("-");
    // The largest price once is still a valid total and is written out in full, with the locale's
    // group separators.
    QTest::newRow("one unit at the largest price") << QList<Line>{{SampleData::Sword, 'G', kMax64}} << QList<int>{1}
                                                   << QStringLiteral("%L1").arg(kMax64) << QStringLiteral("0");
    // Twice 2^64 - 1 no longer fits in 64 bits. Both totals turn to a dash, though the gold alone
    // ran over.
    QTest::newRow("two units at the largest price") << QList<Line>{{SampleData::Sword, 'G', kMax64}}
                                                    << QList<int>{2} << dash << dash;
    // Half the maximum plus 1 is 2^63. Each line fits on its own, and the sum of the two is 2^64,
    // which would wrap to 0 and look free of charge.
    QTest::newRow("two gold lines whose sum passes 2^64")
        << QList<Line>{{SampleData::Sword, 'G', kMax64 / 2 + 1}, {SampleData::Shield, 'G', kMax64 / 2 + 1}}
        << QList<int>{1, 1} << dash << dash;
    // Gold is 2 * 7 = 14. The second total adds up the other currencies whatever they are: 3 * 3
    // crystals and 1 * 2 of 'E' make 11.
    QTest::newRow("gold and another currency apart")
        << QList<Line>{{SampleData::Sword, 'G', 7}, {SampleData::Shield, 'C', 3}, {SampleData::Bag, 'E', 2}}
        << QList<int>{2, 3, 1} << QStringLiteral("14") << QStringLiteral("11");
}

void tst_NpcTrade::totalsShowDashOnOverflow()
{
    QFETCH(QList<Line>, lines);
    QFETCH(QList<int>, amounts);
    QFETCH(QString, gold);
    QFETCH(QString, other);
    Open(Lines(lines, false), {});
    // Rows are sorted by name: find each line's box by its line.
    for (int row = 0; row < lines.size(); ++row) {
        const auto &line = Window()->BuyList()[size_t(row)];
        // Price and type are both compared, since the overflow row has two lines at one price.
        for (int i = 0; i < lines.size(); ++i)
            if (line->unitPrice == lines[i].price && line->TypeId() == lines[i].type)
                AmountBox(row)->setValue(amounts[i]);
    }
    QCOMPARE(Text("lbl_gold_value_total"), gold);
    QCOMPARE(Text("lbl_crystal_value_total"), other);
    // The dash and the button go together: a total that cannot be shown cannot be confirmed.
    QCOMPARE(Child<QPushButton>("pb_confirm")->isEnabled(), gold != QLatin1String("-"));
    QCOMPARE(Window()->TotalsValid(), gold != QLatin1String("-"));
    // With the balance to pay it, only the overflow keeps the purchase back.
    PlayerSession::Instance().gold = kMax64;
    // Choosing amounts is over; from here the record can hold the purchase alone.
    m_f->requests->Take();
    // click() does nothing on a disabled button, which is how the overflowing rows end with no
    // request.
    Window()->findChild<QPushButton *>(QStringLiteral("pb_confirm"))->click();
    QCOMPARE(m_f->requests->Take().isEmpty(), gold == QLatin1String("-"));
}

// The largest totals and balances fit their narrow labels whole.
void tst_NpcTrade::largeFiguresAreShownWhole()
{
    PlayerSession &session = PlayerSession::Instance();
    // One digit at first, so that the pictures taken below show a left edge with no figure on it.
    session.gold = 1;
    session.crystals = 1;
    // The two prices differ by 1, so a label that showed the other currency's figure would be
    // noticed.
    Open(Lines({{SampleData::Sword, 'G', kMax64}, {SampleData::Shield, 'C', kMax64 - 1}}, false), {});
    Window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
    const QString largest = QStringLiteral("%L1").arg(kMax64);
    const QString next = QStringLiteral("%L1").arg(kMax64 - 1);
    const struct { const char *label; QString shown; } figures[] = {
        {"lbl_gold_value_total", largest}, {"lbl_crystal_value_total", next}, {"lbl_gold", largest},
        {"lbl_crystal", next}};
    QList<QImage> before;
    for (const auto &figure : figures)
        before << Window()->findChild<StrokeLabel *>(QLatin1String(figure.label))->grab().toImage();
    // The balances are read anew with every amount.
    session.gold = kMax64;
    session.crystals = kMax64 - 1;
    for (int row = 0; row < 2; ++row) {
        QSpinBox *box = AmountBox(row);
        QVERIFY(box);
        // A step to 1 makes each total equal to the line's price, 2^64 - 1 and 2^64 - 2, the
        // longest figures there are.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->value(), 1);
    }
    for (int i = 0; i < 4; ++i) {
        auto *label = Window()->findChild<StrokeLabel *>(QLatin1String(figures[i].label));
        QCOMPARE(label->text(), figures[i].shown);
        // The text could be right and still be cut when painted, so the label's first column is
        // compared with the earlier picture as well.
        QVERIFY2(!PaintsAtLeftEdge(label, before[i]), figures[i].label);
    }
}

void tst_NpcTrade::purchaseIsCheckedPerCurrency_data()
{
    QTest::addColumn<Line>("line");
    QTest::addColumn<int>("amount");
    QTest::addColumn<bool>("sent");
    using namespace SampleData;
    // Balances: gold 1000, crystals 50, E 20, T 30.
    QTest::newRow("gold within the balance") << Line{Sword, 'G', 500} << 2 << true;
    QTest::newRow("gold past the balance") << Line{Sword, 'G', 501} << 2 << false;
    QTest::newRow("crystals within") << Line{Sword, 'C', 25} << 2 << true;
    QTest::newRow("crystals past") << Line{Sword, 'C', 26} << 2 << false;
    QTest::newRow("E exactly its balance") << Line{Sword, 'E', 10} << 2 << true;
    QTest::newRow("E one unit more") << Line{Sword, 'E', 10} << 3 << false;
    // The price is 2^32 + 1. Its low 32 bits are 1, which a comparison cut to 32 bits would find
    // within the 20 the player has.
    QTest::newRow("E of 2^32 and more, low bits small") << Line{Sword, 'E', (quint64(1) << 32) + 1} << 1 << false;
    QTest::newRow("T within") << Line{Sword, 'T', 15} << 2 << true;
    // The low 32 bits are 0 here, so the same cut would make it cost nothing.
    QTest::newRow("T of 2^32 and more") << Line{Sword, 'T', quint64(1) << 32} << 1 << false;
    // 2000000 potions are asked for and the request still goes out; for this currency the window
    // does not compare the price with the owned count.
    QTest::newRow("an item as currency is never checked")
        << Line{Sword, 'I', 1000000, ItemTrade::kUnlimited, 0, 0, HealthPotion} << 2 << true;
}

void tst_NpcTrade::purchaseIsCheckedPerCurrency()
{
    QFETCH(Line, line);
    QFETCH(int, amount);
    QFETCH(bool, sent);
    Open(Lines({line}, false), {});
    // Set in the box and not through SetAmount(), so that the way from box to line to request is
    // covered.
    AmountBox(0)->setValue(amount);
    m_f->requests->Take();
    Click("pb_confirm");
    // The request: e3, then 01 for a purchase, the number of lines in two bytes, and for each line
    // its type in four bytes and its amount in two. Low bytes come first, so one line is 0100.
    const QStringList expected{QStringLiteral("e3010100") + Hex32(line.type) + Hex16(quint16(amount))};
    QCOMPARE(m_f->requests->Take(), sent ? expected : QStringList());
    // Sent or held back, the purchase leaves the window open.
    QVERIFY(Window());
}

void tst_NpcTrade::saleSendsItsStorage()
{
    using namespace SampleData;
    Open({}, Lines({{Sword, 'G', 5, 0, 3, 4}, {Shield, 'G', 2, 0, 1, 0}}, true), true);
    // With nothing to buy the window opens on the sell tab by itself.
    QVERIFY(Child("pb_sell")->isChecked());
    // Entry 2 counts carried and depot together. It is chosen before everything is selected,
    // because a change of storage sets the amounts back to 0.
    Child<QComboBox>("cbx_storage_type")->setCurrentIndex(2);
    Click("pb_select");
    m_f->requests->Take();
    Click("pb_confirm");
    // Both lines, by name: shield (1 carried), sword (3 + 4); storage 2.
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("e3000200") + Hex32(Shield) + Hex16(1) + Hex32(Sword)
                                                + Hex16(7) + QStringLiteral("02")});
}

void tst_NpcTrade::storageChoiceRecountsAndClears()
{
    using namespace SampleData;
    Open({}, Lines({{Sword, 'G', 5, 0, 3, 4}, {Shield, 'G', 2, 0, 6, 0}}, true), true);
    Click("pb_select");
    // Select all takes each line's limit, at first from what is carried. Both can be sold, so the
    // order is by name.
    QCOMPARE(Window()->SellList()[0]->amount, 6u);  // shield, carried
    QCOMPARE(Window()->SellList()[1]->amount, 3u);  // sword, carried
    auto *storage = Child<QComboBox>("cbx_storage_type");
    // Entry 1 counts the depot alone: 4 swords, no shield.
    storage->setCurrentIndex(1);
    QCOMPARE(Window()->GetStorageType(), quint8(1));
    // Amounts chosen against the old counts could be more than the new storage holds, so all of
    // them go back to 0.
    for (const auto &line : Window()->SellList())
        QCOMPARE(line->amount, 0u);
    // From the depot the shield has none: it moves behind the sword.
    QCOMPARE(Window()->SellList()[0]->TypeId(), quint32(Sword));
    // The shield has a limit of 0 but stays in the list.
    QCOMPARE(Window()->SellList()[1]->limit, 0u);
    Click("pb_select");
    QCOMPARE(Window()->SellList()[0]->amount, 4u);
    // The boxes follow the recount: the sword's goes up to 4, the shield's cannot leave 0.
    QCOMPARE(AmountBox(0)->maximum(), 4);
    QCOMPARE(AmountBox(1)->maximum(), 0);
}

void tst_NpcTrade::storageEntriesFollowThePermission()
{
    // Swords lie in the depot, but the offer gives no permission to sell from it.
    Open({}, Lines({{SampleData::Sword, 'G', 5, 0, 3, 4}}, true), false);
    auto *storage = Child<QComboBox>("cbx_storage_type");
    // A combo box keeps its entries in a QStandardItemModel unless given another model, and a
    // single entry can be disabled there.
    auto *model = qobject_cast<QStandardItemModel *>(storage->model());
    QVERIFY(!model->item(1)->isEnabled());
    QVERIFY(!model->item(2)->isEnabled());
    // isVisibleTo() asks whether the label would show with the window, so it holds even if the
    // window is not on the screen.
    QVERIFY(Child<StrokeLabel>("lbl_depot_npc_sell")->isVisibleTo(Window()));
    // Disabling an entry stops the mouse and the keys, not this call. The window itself has to put
    // the choice back to 0, or a sale would carry a storage the player may not use.
    storage->setCurrentIndex(2);
    QCOMPARE(storage->currentIndex(), 0);
    QCOMPARE(Window()->GetStorageType(), quint8(0));
}

void tst_NpcTrade::rowsAreSorted_data()
{
    QTest::addColumn<bool>("sold");
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<QList<int>>("order");  // type ids top to bottom
    using namespace SampleData;
    QTest::newRow("bought by name") << false
                                    << QList<Line>{{Sword}, {Bag}, {Shield}, {GoldCoins}, {HealthPotion}}
                                    << QList<int>{Bag, GoldCoins, HealthPotion, Shield, Sword};
    // Shield and sword can be sold, 1 and 2 of them, so they lead; bag and torch with none carried
    // follow. Within each pair the name decides.
    QTest::newRow("sold: what can be sold first, then by name")
        << true << QList<Line>{{Sword, 'G', 1, 0, 2}, {Bag, 'G', 1, 0, 0}, {Shield, 'G', 1, 0, 1}, {Torch}}
        << QList<int>{Shield, Sword, Bag, Torch};
}

void tst_NpcTrade::rowsAreSorted()
{
    QFETCH(bool, sold);
    QFETCH(QList<Line>, lines);
    QFETCH(QList<int>, order);
    const ItemTradeList list = Lines(lines, sold);
    Open(sold ? ItemTradeList() : list, sold ? list : ItemTradeList());
    // The window sorts its own lists, and the amount boxes' rows follow that order, so the
    // position in these lists is also the row in the table.
    const ItemTradeList &shown = sold ? Window()->SellList() : Window()->BuyList();
    QList<int> got;
    for (const auto &line : shown)
        got << int(line->TypeId());
    QCOMPARE(got, order);
}

void tst_NpcTrade::tabAndStorageKeptForTheSameNpc_data()
{
    QTest::addColumn<quint32>("nextNpc");
    QTest::addColumn<bool>("sellTab");
    QTest::addColumn<int>("storage");
    QTest::newRow("the same NPC") << quint32(NpcFixture::kMerchantId) << true << 2;
    // For another NPC the window starts over: the buy tab and storage 0.
    QTest::newRow("another NPC") << quint32(77) << false << 0;
}

void tst_NpcTrade::tabAndStorageKeptForTheSameNpc()
{
    QFETCH(quint32, nextNpc);
    QFETCH(bool, sellTab);
    QFETCH(int, storage);
    using namespace SampleData;
    // With lines on both sides the buy tab comes first, so a checked sell tab later must have been
    // kept.
    Open(Lines({{Bag}}, false), Lines({{Sword, 'G', 5, 0, 3, 4}}, true), true);
    QVERIFY(Child("pb_buy")->isChecked());
    Click("pb_sell");
    Child<QComboBox>("cbx_storage_type")->setCurrentIndex(2);
    // The second offer arrives with the window still open and again permits the depot; storage 2
    // could not be kept without that.
    Open(Lines({{Bag}}, false), Lines({{Sword, 'G', 5, 0, 3, 4}}, true), true, 100, nextNpc);
    QCOMPARE(Child("pb_sell")->isChecked(), sellTab);
    QCOMPARE(Child<QComboBox>("cbx_storage_type")->currentIndex(), storage);
}

void tst_NpcTrade::ownedCountsSetStockAndClearAmounts()
{
    using namespace SampleData;
    Open(Lines({{Bag, 'G', 1, 9}, {Sword, 'G', 1, 9}}, false), {});
    AmountBox(0)->setValue(4);
    // The bag's stock falls from 9 to 2. The sword is not named in the counts and keeps its 9.
    NpcWindows::Instance()->UpdateNpcTradeOwnedCounts({{Bag, 2}});
    QCOMPARE(Window()->BuyList()[0]->limit, 2u);
    QCOMPARE(Window()->BuyList()[1]->limit, 9u);
    // The 4 bags chosen are now more than the stock, so the amount is cleared, and with it the
    // total of 4.
    QCOMPARE(Window()->BuyList()[0]->amount, 0u);
    QCOMPARE(AmountBox(0)->maximum(), 2);
    QCOMPARE(Text("lbl_gold_value_total"), QStringLiteral("0"));
}

void tst_NpcTrade::secondBalanceFollowsTheCurrency_data()
{
    QTest::addColumn<quint32>("currency");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<int>("icon");
    // Image 827 stands beside every second balance in this table but that of 'T', which has 1109.
    QTest::newRow("crystals keep the second icon") << quint32('C') << "50" << 827;
    QTest::newRow("E") << quint32('E') << "20" << 827;
    QTest::newRow("T takes its own icon") << quint32('T') << "30" << 1109;
}

void tst_NpcTrade::secondBalanceFollowsTheCurrency()
{
    QFETCH(quint32, currency);
    QFETCH(QString, balance);
    QFETCH(int, icon);
    // Without a line in gold the gold balance is shown all the same.
    Open(Lines({{SampleData::Sword, currency, 3}}, false), {});
    QCOMPARE(Text("lbl_crystal"), balance);
    QCOMPARE(Text("lbl_gold"), QStringLiteral("%L1").arg(1000));
    const QImage shown = Child<QLabel>("lbl_c_crystal")->pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32),
             ImageArchive::Instance().GetImage(icon)->convertToFormat(QImage::Format_ARGB32));
}

// The server's new counts (0xE3) show the balance of the first line of the
// shown tab not priced in gold, beside that currency's icon; until then it
// is the last such line's.
void tst_NpcTrade::newCountsShowTheFirstLinesCurrency_data()
{
    using namespace SampleData;
    QTest::addColumn<bool>("sold");
    QTest::addColumn<QList<Line>>("lines");
    // The balance beside the totals right after opening, then after the counts.
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("counted");
    QTest::addColumn<int>("icon");
    // Shown by name: the bag before the sword, the shield before the sword.
    QTest::newRow("bought: crystals, then T")
        << false << QList<Line>{{Sword, 'T', 3}, {GoldCoins, 'G', 1}, {Bag, 'C', 2}} << "30" << "50" << 827;
    // Shown as shield 'T', sword 'C', so it runs the other way: 50 on opening, 30 after the
    // counts.
    QTest::newRow("sold: T, then crystals")
        << true << QList<Line>{{Sword, 'C', 3, 0, 2}, {Shield, 'T', 2, 0, 1}} << "50" << "30" << 1109;
}

void tst_NpcTrade::newCountsShowTheFirstLinesCurrency()
{
    QFETCH(bool, sold);
    QFETCH(QList<Line>, lines);
    QFETCH(QString, opened);
    QFETCH(QString, counted);
    QFETCH(int, icon);
    const ItemTradeList list = Lines(lines, sold);
    Open(sold ? ItemTradeList() : list, sold ? list : ItemTradeList());
    // The lines of the hidden tab must not decide the currency, so the shown tab is made sure of
    // first.
    QCOMPARE(Child("pb_sell")->isChecked(), sold);
    QCOMPARE(Text("lbl_crystal"), opened);
    // Counts of item types, none of them on offer here.
    QVERIFY(WorldWire::Deliver(m_connection, {Wire().U8(0xe3).U16(1).U32(SampleData::Torch).U32(7)}));
    QCOMPARE(Text("lbl_crystal"), counted);
    QCOMPARE(Text("lbl_gold"), QStringLiteral("%L1").arg(1000));
    const QImage shown = Child<QLabel>("lbl_c_crystal")->pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32),
             ImageArchive::Instance().GetImage(icon)->convertToFormat(QImage::Format_ARGB32));
}

// After a purchase the server may tell the new counts before the
// statistics with the money the purchase cost: the balances follow the
// statistics.
void tst_NpcTrade::balancesFollowTheStatisticsToldAfterTheCounts()
{
    using namespace SampleData;
    Open(Lines({{Sword, 'G', 100}, {Bag, 'C', 10}}, false), {});
    QCOMPARE(Text("lbl_gold"), QStringLiteral("%L1").arg(1000));
    QCOMPARE(Text("lbl_crystal"), QStringLiteral("50"));
    // When the counts arrive the session still holds 1000 gold and 50 crystals, so balances read
    // at this moment alone would stay out of date.
    QVERIFY(WorldWire::Deliver(m_connection, {Wire().U8(0xe3).U16(1).U32(Sword).U32(4)}));
    // 0x22: level, experience, speed, health, mana, three values, gold 300,
    // a value, crystals 20 and 0 unverified, points and a last value.
    QVERIFY(WorldWire::Deliver(m_connection, {Wire()
                                                  .U8(0x22)
                                                  .U16(20)
                                                  .U64(987654)
                                                  .U16(250)
                                                  .U32(180)
                                                  .U32(220)
                                                  .U32(30)
                                                  .U32(40)
                                                  .U8(3)
                                                  .U16(1234)
                                                  .U16(3479)
                                                  .U64(300)
                                                  .U32(20)
                                                  .U64(20)
                                                  .U64(0)
                                                  .U16(6)
                                                  .U32(30)}));
    // The session takes the message first and the labels show what the session holds; a failure
    // here points to the reading, one below to the window.
    QCOMPARE(PlayerSession::Instance().gold, quint64(300));
    QCOMPARE(Text("lbl_gold"), QStringLiteral("300"));
    QCOMPARE(Text("lbl_crystal"), QStringLiteral("20"));
}

// Paid in an item, a purchase changes how many of that item the player
// owns: the server tells it alone (0x8B) or with the equipment (0x23), and
// the balance beside the totals follows.
void tst_NpcTrade::itemBalanceFollowsTheOwnedCountsTold_data()
{
    using namespace SampleData;
    QTest::addColumn<QByteArray>("counts");
    QTest::addColumn<QString>("balance");
    // In this message the item type takes four bytes, in the equipment's list of counts two.
    QTest::newRow("one count") << QByteArray(Wire().U8(0x8b).U32(HealthPotion).U32(4)) << QStringLiteral("4");
    // Twelve empty slots, the five bags empty, then one owned count.
    Wire all;
    all.U8(0x23);
    for (int slot = 0; slot < 12; ++slot)
        all.U16(0);
    // Each bag is its number and an empty 16-bit field. The reader goes by position, so all five
    // have to be there for the owned count after them to be found.
    for (int bag = 0; bag < 5; ++bag)
        all.U8(quint32(bag)).U16(0);
    all.U16(1).U16(HealthPotion).U32(9);
    QTest::newRow("the equipment's counts") << QByteArray(all) << QStringLiteral("9");
}

void tst_NpcTrade::itemBalanceFollowsTheOwnedCountsTold()
{
    using namespace SampleData;
    QFETCH(QByteArray, counts);
    QFETCH(QString, balance);
    ItemType *potion = ItemTypeDatabase::Instance().FindType(HealthPotion);
    QVERIFY(potion);
    // The owned count is kept on the shared item type and not in the session, so init() does not
    // reset it; the test puts it back to 0 at its end.
    potion->SetOwnedCount(7);
    Open(Lines({{Sword, 'I', 2, ItemTrade::kUnlimited, 0, 0, HealthPotion}}, false), {});
    // An item as currency shows how many of it the player owns, here the 7 set above.
    QCOMPARE(Text("lbl_crystal"), QStringLiteral("7"));
    QVERIFY(WorldWire::Deliver(m_connection, {counts}));
    QCOMPARE(potion->OwnedCount(), balance.toInt());
    QCOMPARE(Text("lbl_crystal"), balance);
    potion->SetOwnedCount(0);
}

// The character sheet tells one of the further balances too; the
// statistics after it repeat the value and change nothing.
void tst_NpcTrade::balanceFollowsTheCharacterSheet()
{
    using namespace SampleData;
    Open(Lines({{Sword, 'E', 3}}, false), {});
    QCOMPARE(Text("lbl_crystal"), QStringLiteral("20"));
    // Town 2, emblems, the u16 value, the balance 77, two per-second values,
    // six percentages, statistic 9, 31 statistics, two empty lists.
    Wire sheet;
    // The fields have no separators; a wrong width in one would shift the balance of 77 and all
    // that follows.
    sheet.U8(0x39).U8(2).U32(0x0105).U16(1234).U32(77).U32(11).U32(12);
    for (quint32 i = 0; i < 6; ++i)
        sheet.U16(40 + i);
    sheet.U16(900);
    for (quint32 i = 0; i < 31; ++i)
        sheet.U32(100 + i);
    sheet.U8(0).U8(0);
    QVERIFY(WorldWire::Deliver(m_connection, {sheet}));
    // The value behind the currency 'E', which stood at 20.
    QCOMPARE(PlayerSession::Instance().value2747, quint32(77));
    QCOMPARE(Text("lbl_crystal"), QStringLiteral("77"));
    // Leaves no player info window from the sheet to the tests that follow.
    m_f->windows->ShowPlayerInfo(false, false);
}

void tst_NpcTrade::remainingTime_data()
{
    QTest::addColumn<qint64>("ahead");  // ms; 0 gives no end time
    QTest::addColumn<QString>("text");
    QTest::newRow("one second") << qint64(1000) << "00:00:01";
    // 86400 seconds are one day, and 3661 are 3600 + 60 + 1. The day part appears from one full
    // day on and the other parts keep two digits.
    QTest::newRow("a day, an hour, a minute, a second") << qint64((86400 + 3661) * 1000) << "1d 01:01:01";
    // 7384 = 2 * 3600 + 3 * 60 + 4; three different figures show that hours, minutes and seconds
    // are not swapped.
    QTest::newRow("a day, two hours, three minutes, four seconds") << qint64((86400 + 7384) * 1000)
                                                                   << "1d 02:03:04";
    QTest::newRow("no end time") << qint64(0) << "-";
    // One millisecond past the end already gives the dash, not a negative or huge time.
    QTest::newRow("past") << qint64(-1) << "-";
}

void tst_NpcTrade::remainingTime()
{
    QFETCH(qint64, ahead);
    QFETCH(QString, text);
    // The clock stands still while this object lives. With the real one, a second could pass
    // between working out the end and formatting it.
    ScopedManualClock clock;
    // The end is a point in time in milliseconds, and 0 means that there is none, so it is not
    // added to the clock.
    const quint64 end = ahead == 0 ? 0 : quint64(clock.SystemMs() + ahead);
    QCOMPARE(dlg_npc_trade::FormatRemainingTime(end), text);
}

void tst_NpcTrade::closingTellsTheServerOnce_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("close button") << false;
    QTest::newRow("Escape") << true;
    QTest::newRow("Escape in an amount box") << true;
}

void tst_NpcTrade::closingTellsTheServerOnce()
{
    QFETCH(bool, escape);
    Open(Lines({{SampleData::Bag}}, false), {});
    m_f->requests->Take();
    // The row's name picks the way in: the word "box" in it leads to the amount box, so a new name
    // has to keep that word.
    if (escape && QByteArray(QTest::currentDataTag()).contains("box")) {
        QVERIFY(QTest::qWaitForWindowActive(Window()));
        QSpinBox *box = AmountBox(0);
        QTest::mouseClick(box, Qt::LeftButton);
        // Makes sure that the key starts in the box; the box must let Escape through to the window
        // and not use it up.
        QVERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_Escape);
    } else if (escape)
        QTest::keyClick(Window(), Qt::Key_Escape);
    else
        Click("pb_close");
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("e1")});
    QVERIFY(!Window());
}

void tst_NpcTrade::aRowIndexOutsideItsListWritesNothing()
{
    Open(Lines({{SampleData::Bag, 'G', 3}}, false), {});
    // The only line to buy has index 0, so 1 is just past the end. The sell list is empty, so
    // there even 0 is outside, and -1 is below both.
    Window()->SetAmount(true, 1, 5);
    Window()->SetAmount(false, 0, 5);
    Window()->SetAmount(true, -1, 5);
    QCOMPARE(Window()->BuyList()[0]->amount, 0u);
    QCOMPARE(Text("lbl_gold_value_total"), QStringLiteral("0"));
}

// Return or Enter where the keyboard is presses no button: in an amount
// box it confirmed the trade being chosen, and after a click of a button
// it pressed that one again.
void tst_NpcTrade::returnTradesNothing()
{
    using namespace SampleData;
    Open(Lines({{Sword, 'G', 5}}, false), Lines({{Shield, 'G', 2, 0, 3}}, true));
    QVERIFY(QTest::qWaitForWindowActive(Window()));
    QSpinBox *box = AmountBox(0);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClick(box, Qt::Key_Up);
    // Two steps up were taken as two units, so there is a trade that a stray Return could send.
    QCOMPARE(Window()->BuyList()[0]->amount, 2u);
    m_f->requests->Take();
    PressReturnAndEnter(Window());
    QCOMPARE(m_f->requests->Take(), QStringList());
    // The amount must survive too: a Return that pressed the clear button would send nothing and
    // still lose the choice.
    QCOMPARE(Window()->BuyList()[0]->amount, 2u);
    // The button confirms, and Return after it sends nothing more.
    QTest::mouseClick(Child("pb_confirm"), Qt::LeftButton);
    // One request from the click itself, taken off the record before Return is pressed again.
    QCOMPARE(m_f->requests->Take().size(), 1);
    PressReturnAndEnter(Window());
    QCOMPARE(m_f->requests->Take(), QStringList());

    // A sale being chosen goes nowhere either, nor is it cleared.
    Click("pb_sell");
    QTest::mouseClick(Child("pb_clear"), Qt::LeftButton);
    // Fetched again, since the other tab's rows have boxes of their own.
    box = AmountBox(0);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_Up);
    PressReturnAndEnter(Window());
    QCOMPARE(m_f->requests->Take(), QStringList());
    QCOMPARE(Window()->SellList()[0]->amount, 1u);
    QTest::mouseClick(Child("pb_clear"), Qt::LeftButton);
    box = AmountBox(0);
    // The key goes to the box without a click into it, so the keyboard stays where the click on
    // the clear button left it. If Return pressed that button again, the 1 would be back at 0.
    QTest::keyClick(box, Qt::Key_Up);
    PressReturnAndEnter(Window());
    QCOMPARE(Window()->SellList()[0]->amount, 1u);
}

// Space, the game's key that the window keeps from the game, presses no
// button: a click gave the button the keyboard, and Space after it bought
// again, sold again or cleared the amounts chosen since.
void tst_NpcTrade::spaceAfterAClickPressesNoButtonAgain_data()
{
    QTest::addColumn<bool>("selling");
    QTest::addColumn<QByteArray>("button");
    QTest::newRow("a purchase") << false << QByteArray("pb_confirm");
    QTest::newRow("a sale") << true << QByteArray("pb_confirm");
    // Pressed again, this button would raise the amount from 1 to all 3 shields.
    QTest::newRow("all selected") << true << QByteArray("pb_select");
    QTest::newRow("cleared") << false << QByteArray("pb_clear");
}

void tst_NpcTrade::spaceAfterAClickPressesNoButtonAgain()
{
    QFETCH(bool, selling);
    QFETCH(QByteArray, button);
    using namespace SampleData;
    Open(Lines({{Sword, 'G', 5}}, false), Lines({{Shield, 'G', 2, 0, 3}}, true));
    QVERIFY(QTest::qWaitForWindowActive(Window()));
    if (selling)
        Click("pb_sell");
    // Refers to the line itself and not to its row, so it still holds after the click has rebuilt
    // the rows.
    const ItemTrade &line = *(selling ? Window()->SellList() : Window()->BuyList())[0];
    QSpinBox *box = AmountBox(0);
    // Four pixels from the right edge is the box's own button for one more.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
    QCOMPARE(line.amount, 1u);
    m_f->requests->Take();
    Click(button.constData());
    // Kept for the last check, so that what the click sent is not mixed with what Space might
    // send.
    const QStringList clicked = m_f->requests->Take();
    // One unit again, where the click changed it (its rows are new).
    AmountBox(0)->setValue(1);
    // The key goes where a real one would: to the widget with the keyboard, or to the window if
    // none has it.
    QWidget *keyboard = QApplication::focusWidget();
    QTest::keyClick(keyboard ? keyboard : Window(), Qt::Key_Space);
    QCOMPARE(m_f->requests->Take(), QStringList());
    QCOMPARE(line.amount, 1u);
    // A confirm sends one request, selecting and clearing none. This shows that the click did
    // press its button; otherwise the checks above would prove little.
    QCOMPARE(clicked.size(), button == "pb_confirm" ? 1 : 0);
}

void tst_NpcTrade::typedAndWheeledAmountsAreTheOnesSent()
{
    // Digits typed over the shown 0 beyond what the line offers stop at its
    // top; the wheel, the arrow keys and the arrow buttons step from there;
    // the request carries what the box shows.
    using namespace SampleData;
    PlayerSession::Instance().gold = 100000;
    // The potion's top is its stock of 40, the sword's the trade value of 10.
    Open(Lines({{HealthPotion, 'G', 3, 40}, {Sword, 'G', 7}}, false), {}, false, 10);
    QVERIFY(QTest::qWaitForWindowActive(Window()));
    QSpinBox *potion = AmountBox(0);
    QSpinBox *sword = AmountBox(1);
    QVERIFY(potion && sword);
    QTest::mouseClick(potion, Qt::LeftButton);
    // Selects the shown 0, so the digits replace it and are not added to it.
    QTest::keyClick(potion, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(potion, QStringLiteral("45"));
    // The 4 is taken; the 5 would make 45, more than 40, and is refused, so the box stays at 4.
    QCOMPARE(potion->value(), 4);
    QTest::keyClick(potion, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(potion, QStringLiteral("39"));
    QTest::keyClick(potion, Qt::Key_Up);
    QTest::keyClick(potion, Qt::Key_Up);
    // From 39 the first step reaches 40 and the second has nowhere to go.
    QCOMPARE(potion->value(), 40);
    QTest::mouseClick(sword, Qt::LeftButton);
    QTest::keyClick(sword, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(sword, QStringLiteral("0"));
    // The click above gave this box the keyboard; without it the wheel would go to the list and
    // leave the amount alone.
    QWheelEvent wheel(QPointF(35, 11), QPointF(sword->mapToGlobal(QPoint(35, 11))), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(sword, &wheel);
    QCOMPARE(sword->value(), 1);
    QTest::mouseClick(sword, Qt::LeftButton, {}, QPoint(sword->width() - 4, sword->height() / 2));
    QCOMPARE(sword->value(), 2);
    // The button for one less is at the left edge: two clicks take 2 down to 0.
    QTest::mouseClick(sword, Qt::LeftButton, {}, QPoint(4, sword->height() / 2));
    QTest::mouseClick(sword, Qt::LeftButton, {}, QPoint(4, sword->height() / 2));
    QCOMPARE(sword->value(), 0);
    QTest::mouseClick(sword, Qt::LeftButton, {}, QPoint(sword->width() - 4, sword->height() / 2));
    // 40 * 3 + 1 * 7 = 127.
    QCOMPARE(Text("lbl_gold_value_total"), QStringLiteral("127"));
    m_f->requests->Take();
    Click("pb_confirm");
    // By name: health potion 40, sword 1.
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("e3010200") + Hex32(HealthPotion) + Hex16(40)
                                                + Hex32(Sword) + Hex16(1)});
}

void tst_NpcTrade::anEmptiedAmountTradesNoneOfItsLine_data()
{
    QTest::addColumn<bool>("selling");
    QTest::newRow("buying") << false;
    QTest::newRow("selling") << true;
}

// Two swords typed into one row; 12 potions typed into the other and
// erased again with Backspace, the box left empty when the confirm button
// (which takes no keyboard) is clicked: only the swords go out.
void tst_NpcTrade::anEmptiedAmountTradesNoneOfItsLine()
{
    QFETCH(bool, selling);
    using namespace SampleData;
    PlayerSession::Instance().gold = 100000;
    // The same two items on both sides, so the rows and prices agree and one test body serves
    // buying and selling.
    Open(Lines({{HealthPotion, 'G', 3}, {Sword, 'G', 7}}, false),
         Lines({{HealthPotion, 'G', 3, 0, 30}, {Sword, 'G', 7, 0, 30}}, true));
    QVERIFY(QTest::qWaitForWindowActive(Window()));
    if (selling)
        Click("pb_sell");
    QSpinBox *potion = AmountBox(0);
    QSpinBox *sword = AmountBox(1);
    QVERIFY(potion && sword);
    QTest::mouseClick(sword, Qt::LeftButton);
    QTest::keyClick(sword, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(sword, QStringLiteral("2"));
    QTest::mouseClick(potion, Qt::LeftButton);
    QTest::keyClick(potion, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(potion, QStringLiteral("12"));
    // After the first Backspace the box reads 1, after the second nothing. Empty text is
    // unfinished input to a plain QSpinBox, which keeps its last number, and that 1 would have
    // gone out with the swords.
    QTest::keyClick(potion, Qt::Key_Backspace);
    QTest::keyClick(potion, Qt::Key_Backspace);
    QCOMPARE(potion->text(), QString());
    m_f->requests->Take();
    Click("pb_confirm");
    // One line, not two: a line with amount 0 is left out of the count as well. A sale has 00 in
    // the second byte and ends with its storage, 00 for carried.
    QCOMPARE(m_f->requests->Take(),
             QStringList{QLatin1String(selling ? "e3000100" : "e3010100") + Hex32(Sword) + Hex16(2)
                         + QLatin1String(selling ? "00" : "")});
    // The emptied box shows its 0 again once the trade is confirmed.
    QCOMPARE(potion->text(), QStringLiteral("0"));
    // 2 * 7 = 14, with nothing left of the potions.
    QCOMPARE(Text("lbl_gold_value_total"), QStringLiteral("14"));
}

// Scrolling a long shop list with the wheel runs the pointer over the rows'
// amount boxes: what is bought changes only in a box the player clicked into.
void tst_NpcTrade::wheelOverAnAmountScrollsTheList()
{
    QTableWidget *table = OpenLongList();
    QVERIFY(table);
    QScrollBar *bar = table->verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    // The list has to be longer than its area, or the wheel could not be seen to scroll it.
    QVERIFY(bar->maximum() > 0);
    const auto wheel = [](QWidget *over, int delta) {
        const QPoint at = over->rect().center();
        QWheelEvent event(QPointF(at), QPointF(over->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Sent to the widget under the pointer. If that one ignores the wheel, Qt passes the event
        // on to its parents, and so the table gets to scroll.
        QCoreApplication::sendEvent(over, &event);
    };
    QSpinBox *first = AmountBox(0);
    // The notch up matters most: from 0 a notch down cannot lower the amount, so the three before
    // it would pass even in a box that took the wheel. Together they leave the list two notches
    // down.
    for (const int delta : {-120, -120, -120, 120})
        wheel(first, delta);
    QCOMPARE(first->value(), 0);
    for (const auto &line : Window()->BuyList())
        QCOMPARE(line->amount, 0u);
    QVERIFY(bar->value() > 0);
    QCOMPARE(Text("lbl_gold_value_total"), QStringLiteral("0"));

    // Clicked into, the box takes the wheel as its own.
    QSpinBox *box = AmountBox(int(table->rowAt(table->viewport()->height() / 2)));
    // The box is taken from the middle of the area, as the first row may have scrolled out of
    // sight.
    const int scrolled = bar->value();
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->hasFocus());
    wheel(box, 120);
    QCOMPARE(box->value(), 1);
    // The wheel does one thing or the other: the amount went from 0 to 1 and the list did not
    // move.
    QCOMPARE(bar->value(), scrolled);
}

// The list scrolled under a resting pointer: the item tooltip of the row that
// was there goes, as a move of the pointer takes it.
void tst_NpcTrade::wheelTakesTheRestingTooltipAway()
{
    QList<Line> specs;
    for (int i = 0; i < 20; ++i)
        specs.push_back(Line{i % 2 ? SampleData::Sword : SampleData::HealthPotion, 'G', quint64(i + 1)});
    Open(Lines(specs, false), {});
    MainWindow &w = *m_f->window;
    // As the client runs: the game's windows made, the main window seeing
    // every object's events.
    if (!m_f->windows->tooltipWindow)
        m_f->windows->CreateGameWindows();
    qApp->installEventFilter(&w);
    // A failed check returns from the function at once; the guard takes the filter off then too,
    // so later tests do not run with it.
    const auto filtered = qScopeGuard([&w] { qApp->removeEventFilter(&w); });
    auto *table = Child<QTableWidget>("tw_items");
    QWidget *row = table->cellWidget(0, 0);
    const QPoint at(40, 10);
    // The event Qt sends when the pointer has rested on a widget, made by hand so there is no
    // delay to wait for.
    QHelpEvent rest(QEvent::ToolTip, at, row->mapToGlobal(at));
    QCoreApplication::sendEvent(row, &rest);
    QVERIFY(w.tooltipOwner != 0);
    // The event above only names the tooltip's owner; this call brings the window up.
    w.UpdateTooltip();
    QWidget *tooltip = m_f->windows->tooltipWindow;
    QVERIFY(tooltip->isVisible());
    QWheelEvent wheel(QPointF(at), QPointF(row->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(row, &wheel);
    QVERIFY(!tooltip->isVisible());
    // Hiding the window is not enough: with the owner still set, the next update would show the
    // tooltip again, which the last lines try.
    QCOMPARE(w.tooltipOwner, 0);
    w.UpdateTooltip();
    QVERIFY(!tooltip->isVisible());
}

// After a purchase the server tells the owned counts anew, which refills the
// rows: the list stays where the player was buying.
void tst_NpcTrade::aPurchaseFarDownKeepsTheListWhereItWas()
{
    QTableWidget *table = OpenLongList();
    QVERIFY(table);
    QScrollBar *bar = table->verticalScrollBar();
    QWidget *viewport = table->viewport();
    const QPoint at = viewport->rect().center();
    for (int notch = 0; notch < 3; ++notch) {
        QWheelEvent wheel(QPointF(at), QPointF(viewport->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
    }
    const int scrolled = bar->value();
    QVERIFY(scrolled > 0);
    const int row = table->rowAt(viewport->height() / 2);
    // The buying happens below the first row, so a list that jumped back to its top would show in
    // both final checks.
    QVERIFY(row > 0);
    QSpinBox *box = AmountBox(row);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_Up);
    m_f->requests->Take();
    Click("pb_confirm");
    QCOMPARE(m_f->requests->Take().size(), 1);
    // The counts name the potion, the item of all twenty lines, so every row is refilled.
    QVERIFY(WorldWire::Deliver(m_connection, {Wire().U8(0xe3).U16(1).U32(SampleData::HealthPotion).U32(1)}));
    // The cleared amount shows that the refill took place; a position kept because nothing
    // happened would prove nothing.
    QCOMPARE(Window()->BuyList()[size_t(row)]->amount, 0u);
    QCOMPARE(bar->value(), scrolled);
    // The bar's value and the row at the same height are both compared, so rows of another height
    // or order would be noticed too.
    QCOMPARE(table->rowAt(viewport->height() / 2), row);
}

// An offer as the server writes it: twenty swords to buy and twenty to
// sell, each line's price its place in the list (so every line differs).
QByteArray LongOffer(quint32 npcId)
{
    Wire offer;
    // Fields are read by position, so their widths have to match the reader's. The two halves
    // differ: a line to buy ends with its limit and a 64-bit field, one to sell with two 32-bit
    // counts.
    offer.U8(0xe2).U32(npcId).Str("Have a look.").U32(100).U8(1).U16(20);
    // The prices run from 1001 to 1020 here and from 501 to 520 for the sales, so no price appears
    // on both sides.
    for (quint32 i = 1; i <= 20; ++i)
        offer.U16(SampleData::Sword).U8(0).U16(1).U8('G').U64(1000 + i).U32(ItemTrade::kUnlimited).U64(0);
    offer.U16(20);
    for (quint32 i = 1; i <= 20; ++i)
        offer.U16(SampleData::Sword).U8(0).U8('G').U64(500 + i).U32(2 + i).U32(0);
    return offer.Bytes();
}

void tst_NpcTrade::anotherListStartsAtItsTop_data()
{
    QTest::addColumn<QString>("then");
    QTest::newRow("the sell tab") << "sell";
    QTest::newRow("another NPC's offer") << "npc";
    QTest::newRow("the same NPC's new offer") << "same";
}

// The player scrolled a long buy list down; the list shown next starts at
// its first line, unless it is the same list anew after a trade.
void tst_NpcTrade::anotherListStartsAtItsTop()
{
    QFETCH(QString, then);
    // Comes in as a message and not through Open(), so the whole way from the server's bytes to
    // the list is gone through.
    QVERIFY(WorldWire::Deliver(m_connection, {LongOffer(NpcFixture::kMerchantId)}));
    QVERIFY(Window() && QTest::qWaitForWindowExposed(Window()));
    auto *table = Child<QTableWidget>("tw_items");
    QScrollBar *bar = table->verticalScrollBar();
    QWidget *viewport = table->viewport();
    const QPoint at = viewport->rect().center();
    for (int notch = 0; notch < 3; ++notch) {
        QWheelEvent wheel(QPointF(at), QPointF(viewport->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
    }
    const int scrolled = bar->value();
    // Without a list that has moved, a value of 0 at the end would say nothing.
    QVERIFY(scrolled > 0);
    if (then == QLatin1String("sell"))
        Click("pb_sell");
    else
        QVERIFY(WorldWire::Deliver(m_connection,
                                   {LongOffer(then == QLatin1String("npc") ? NpcFixture::kMerchantId + 1
                                                                           : NpcFixture::kMerchantId)}));
    // Layout and scroll range may change once pending events run, so the position is read after
    // them.
    QCoreApplication::processEvents();
    // The same NPC's offer counts as the same list and keeps its place; the other two start at 0.
    QCOMPARE(bar->value(), then == QLatin1String("same") ? scrolled : 0);
}

void tst_NpcTrade::screenshot()
{
    using namespace SampleData;
    ScopedManualClock clock;
    // 3723000 ms are 3723 seconds: 1 hour, 2 minutes and 3 seconds. With the clock held still, the
    // picture shows the same time at each run.
    const quint64 inAnHour = quint64(clock.SystemMs() + 3723000);
    ItemTradeList buy = Lines({{HealthPotion, 'G', 45}, {Sword, 'G', 1200, 3}, {Shield, 'C', 8}, {Bag, 'E', 12},
                               {Torch, 'I', 2, ItemTrade::kUnlimited, 0, 0, GoldCoins}},
                              false);
    // Set before the list is handed over, while it still has the order written above: index 1 is
    // the sword, index 0 the potion.
    buy[1]->endTime = inAnHour;
    buy[0]->packCount = 5;
    Open(buy, Lines({{Sword, 'G', 400, 0, 2}}, true), false, 100, NpcFixture::kMerchantId,
         QStringLiteral("Take a look, <b>friend</b>: fine wares for fair coin."));
    // Rows count in the sorted order, so row 0 is the bag and not the potion that heads the list
    // above.
    AmountBox(0)->setValue(1);
    AmountBox(3)->setValue(10);
    // The NPC's words come from the server, so tags in them have to be shown as written, in the
    // same way as the answers of the talk window.
    QCOMPARE(Text("lbl_npc_dialog"), QStringLiteral("Take a look, <b>friend</b>: fine wares for fair coin."));
    QCOMPARE(Child<StrokeLabel>("lbl_npc_dialog")->textFormat(), Qt::PlainText);
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
    const QImage shot = NpcFixture::Grab(*Window());
    QVERIFY(shot.save(QStringLiteral(KV_TEST_OUTPUT_DIR "/npc_trade.png")));
    QCOMPARE(shot.size(), QSize(680, 580));
}

QTEST_MAIN(tst_NpcTrade)
#include "tst_npctrade.moc"
