// What the depot and trade windows keep of the server's messages until
// their forms are built: the depot's page of items by position, its page
// numbers and capacity line, and the cells of both trade grids.
#include "ItemWindowFixture.h"

#include "ui/dialogs/items/dlg_depot.h"
#include "ui/dialogs/items/dlg_exchange.h"

using namespace SampleData;

namespace {

// Gives the type ids in position order, so coins, sword and shield read "120 140 141". A null
// entry shows as "-" and still holds its place; counts are not part of the string.
QString Types(const std::vector<std::shared_ptr<Item>> &items)
{
    QStringList types;
    for (const std::shared_ptr<Item> &item : items)
        types << (item ? QString::number(item->GetTypeId()) : QStringLiteral("-"));
    return types.join(' ');
}

} // namespace

class tst_ItemStores : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Qt Test calls this before each test and each data row, so no state carries over; a
        // failed check here skips the test itself.
        m_f = std::make_unique<ItemWindowFixture>();
        QVERIFY(m_f->loaded);
    }
    void cleanup() { m_f.reset(); }
    void depotChangesOnlyPositionsOnItsPage_data();
    void depotChangesOnlyPositionsOnItsPage();
    void depotPagesStartAtOne();
    void tradeCellsBeyondTheGridChangeNothing();

private:
    std::unique_ptr<ItemWindowFixture> m_f;
};

void tst_ItemStores::depotChangesOnlyPositionsOnItsPage_data()
{
    // Any word other than insert or remove runs as an update, so a misspelt one would not be
    // noticed.
    QTest::addColumn<QString>("change");  // insert, remove or update
    QTest::addColumn<int>("position");
    QTest::addColumn<quint32>("type");
    QTest::addColumn<QString>("page");
    // The page holds coins, a sword and a shield.
    QTest::newRow("insert in the middle") << "insert" << 1 << quint32(Bag) << "120 130 140 141";
    // Three items fill positions 0 to 2. Position 3 equals the size, which an insert takes as an
    // append, while remove and update refuse it.
    QTest::newRow("insert at the end appends") << "insert" << 3 << quint32(Bag) << "120 140 141 130";
    QTest::newRow("insert past the end is ignored") << "insert" << 4 << quint32(Bag) << "120 140 141";
    QTest::newRow("remove of the right type") << "remove" << 1 << quint32(Sword) << "120 141";
    // Position and type must both agree: position 1 holds the sword (140), so asking for a shield
    // (141) leaves even the shield at position 2 alone.
    QTest::newRow("remove of another type is ignored") << "remove" << 1 << quint32(Shield) << "120 140 141";
    QTest::newRow("remove past the end is ignored") << "remove" << 3 << quint32(Sword) << "120 140 141";
    QTest::newRow("update") << "update" << 2 << quint32(Bag) << "120 140 130";
    QTest::newRow("update past the end is ignored") << "update" << 3 << quint32(Bag) << "120 140 141";
}

void tst_ItemStores::depotChangesOnlyPositionsOnItsPage()
{
    QFETCH(QString, change);
    QFETCH(int, position);
    QFETCH(quint32, type);
    QFETCH(QString, page);
    dlg_depot depot;
    depot.SetPage(1, 1, {CreateItem(GoldCoins, 3), CreateItem(Sword, 1), CreateItem(Shield, 1)});
    if (change == QLatin1String("insert"))
        depot.InsertItem(CreateItem(type, 1), uint32_t(position));
    else if (change == QLatin1String("remove"))
        depot.RemoveItem(type, uint32_t(position));
    else
        depot.UpdateItem(CreateItem(type, 1), uint32_t(position));
    // Comparing the whole page also shows that the neighbours moved up or down, or stayed.
    QCOMPARE(Types(depot.GetPageItems()), page);
}

void tst_ItemStores::depotPagesStartAtOne()
{
    dlg_depot depot;
    depot.Open(0, 77, QStringLiteral("Depot"), 3, 50);
    // No page has been set yet, so the 3 is the number given to Open, not a count of items held.
    QCOMPARE(depot.GetCapacityText(), QStringLiteral("Items : 3/50"));
    QCOMPARE(depot.GetImageId(), 77u);
    // Page number and page count are each raised from 0 to 1, so an empty depot reads "1 / 1".
    depot.SetPage(0, 0, {});
    QCOMPARE(depot.GetPageText(), QStringLiteral("1 / 1"));
    depot.SetPage(2, 5, {CreateItem(Sword, 1)});
    // A new count touches neither the current page number nor its items: page 2 stays, and only
    // the 5 becomes 1.
    depot.SetPageCount(0);
    QCOMPARE(depot.GetPageText(), QStringLiteral("2 / 1"));
    QCOMPARE(Types(depot.GetPageItems()), QStringLiteral("140"));
}

void tst_ItemStores::tradeCellsBeyondTheGridChangeNothing()
{
    dlg_exchange exchange;
    // 32 is the last cell taken here; 33 is the first one refused.
    exchange.SetOwnItem(CreateItem(Sword, 1), 32);
    exchange.SetPartnerItem(CreateItem(Shield, 1), 0);
    exchange.SetOwnItem(CreateItem(Bag, 1), 33);
    exchange.SetPartnerItem(CreateItem(Bag, 1), 255);
    // The refused bags must not have landed in a filled cell.
    QCOMPARE(exchange.GetOwnItem(32)->GetTypeId(), quint32(Sword));
    QCOMPARE(exchange.GetPartnerItem(0)->GetTypeId(), quint32(Shield));
    // Reading beyond the grid gives null, as an empty cell does.
    QVERIFY(!exchange.GetOwnItem(33) && !exchange.GetPartnerItem(255));
    // Null is a valid item here: it empties the cell.
    exchange.SetOwnItem(nullptr, 32);
    QVERIFY(!exchange.GetOwnItem(32));
}

QTEST_MAIN(tst_ItemStores)
#include "tst_itemstores.moc"
