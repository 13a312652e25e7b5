// The store's balance: which offers it covers, and a sum that saturates.
#include "ui/dialogs/trade/StoreBalance.h"

#include <QtTest>

// Runs a single table of balances through StoreBalance::Total and StoreBalance::Covers. A row
// holds four inputs and both expected results, and the sum is compared first, so a wrong total
// ends the row before coverage is looked at.
class tst_StoreBalance : public QObject
{
    Q_OBJECT
private slots:
    void covers_data();
    void covers();
};

void tst_StoreBalance::covers_data()
{
    // The columns are filled by position, so each row must stream its values in this order and
    // with these exact types; hence the ull suffixes.
    QTest::addColumn<quint64>("crystals");
    QTest::addColumn<quint64>("unverified");
    QTest::addColumn<bool>("crystalsOnly");
    QTest::addColumn<quint64>("price");
    QTest::addColumn<quint64>("total");
    QTest::addColumn<bool>("covered");
    const quint64 top = std::numeric_limits<quint64>::max();
    QTest::newRow("a balance equal to the price") << 100ull << 0ull << false << 100ull << 100ull << true;
    QTest::newRow("covered only with unverified crystals") << 60ull << 40ull << false << 100ull << 100ull << true;
    QTest::newRow("verified-only: unverified crystals do not count") << 60ull << 40ull << true << 100ull << 100ull
                                                                      << false;
    // The total is 140 although only 100 may be spent: Total takes no crystalsOnly flag, Covers
    // alone applies it.
    QTest::newRow("verified-only, covered by crystals alone") << 100ull << 40ull << true << 100ull << 140ull << true;
    QTest::newRow("one short") << 99ull << 0ull << false << 100ull << 99ull << false;
    // Plain 64-bit addition would wrap top + 5 round to 4, far below the price.
    QTest::newRow("a sum beyond 64 bits saturates") << top << 5ull << false << top << top << true;
}

void tst_StoreBalance::covers()
{
    QFETCH(quint64, crystals);
    QFETCH(quint64, unverified);
    QFETCH(bool, crystalsOnly);
    QFETCH(quint64, price);
    QFETCH(quint64, total);
    QFETCH(bool, covered);
    QCOMPARE(StoreBalance::Total(crystals, unverified), total);
    QCOMPARE(StoreBalance::Covers(crystals, unverified, crystalsOnly, price), covered);
}

QTEST_GUILESS_MAIN(tst_StoreBalance)
#include "tst_storebalance.moc"
