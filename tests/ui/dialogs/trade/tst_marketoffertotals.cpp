// The total and fee of a new market offer: the minimum fee, the premium
// rate, and every limit that keeps the arithmetic from wrapping; the total
// of a shown line; the amount an accept request can carry.
#include "ui/dialogs/trade/MarketOfferTotals.h"

#include <QtTest>

// Each table function ending in _data fills the rows for the slot of the same name, which Qt Test
// then runs once per row. The slots keep no state between rows, so a row can be added or moved
// without touching the others.
class tst_MarketOfferTotals : public QObject
{
    Q_OBJECT
private slots:
    void compute_data();
    void compute();
    void lineTotals_data();
    void lineTotals();
    void acceptedAmountFitsItsField_data();
    void acceptedAmountFitsItsField();
};

void tst_MarketOfferTotals::compute_data()
{
    // The column types must match the QFETCH types in compute() exactly, which is why the 64-bit
    // values below carry the ull suffix.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("price");
    QTest::addColumn<int>("amount");
    QTest::addColumn<bool>("premium");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<quint64>("total");
    QTest::addColumn<quint64>("fee");
    const quint64 limit = MarketOfferTotals::kLimit;

    // Three per cent of 1 rounds down to 0, and the minimum lifts the fee to 50.
    QTest::newRow("a total of 1 pays the least fee") << 1 << "1" << 1 << false << true << 1ull << 50ull;
    QTest::newRow("three per cent of 2000") << 1 << "20" << 100 << false << true << 2000ull << 60ull;
    QTest::newRow("three per cent of 10050, the rest rounded down") << 0 << "10050" << 1 << false << true
                                                                     << 10050ull << 301ull;
    // 201 * 50 = 10050, and one per cent is 100.5, cut to 100.
    QTest::newRow("one per cent with premium time") << 0 << "201" << 50 << true << true << 10050ull << 100ull;
    QTest::newRow("49 with premium time is raised to 50") << 1 << "4999" << 1 << true << true << 4999ull << 50ull;
    // Multiplying this total by 3 before dividing by 100 would wrap a quint64 and give
    // 92233720368547758, so this row catches a fee worked out that way.
    QTest::newRow("the signed limit sells") << 1 << "9223372036854775807" << 1 << false << true << limit
                                            << 276701161105643274ull;
    // For kind 0 the fee comes on top of the total, so the sum has to stay within the limit too;
    // for kind 1 only the total has to.
    QTest::newRow("the signed limit does not buy: total and fee overflow")
        << 0 << "9223372036854775807" << 1 << false << false << 0ull << 0ull;
    // 9132051521638391889 + 91320515216383918 = 9223372036854775807, exactly the limit. With one
    // more in the next row the fee stays the same and the sum passes the limit by 1.
    QTest::newRow("a buy whose total and fee reach the limit exactly")
        << 0 << "9132051521638391889" << 1 << true << true << 9132051521638391889ull << 91320515216383918ull;
    QTest::newRow("one more and the buy overflows") << 0 << "9132051521638391890" << 1 << true << false << 0ull
                                                    << 0ull;
    QTest::newRow("a price beyond the signed range") << 1 << "9223372036854775808" << 1 << false << false << 0ull
                                                     << 0ull;
    // This and the twenty-digit price still fit a quint64, so a successful conversion alone is not
    // enough to accept a price.
    QTest::newRow("nineteen nines") << 1 << "9999999999999999999" << 1 << false << false << 0ull << 0ull;
    QTest::newRow("twenty digits") << 1 << "10000000000000000000" << 1 << false << false << 0ull << 0ull;
    // 2^62 * 2 = 2^63, one above the limit, though each factor is within it.
    QTest::newRow("amount times price beyond the limit")
        << 1 << "4611686018427387904" << 2 << false << false << 0ull << 0ull;
    QTest::newRow("amount times price at the limit less one")
        << 1 << "4611686018427387903" << 2 << true << true << 9223372036854775806ull << 92233720368547758ull;
    QTest::newRow("an empty price") << 1 << "" << 1 << false << false << 0ull << 0ull;
    QTest::newRow("a price of 0") << 1 << "0" << 1 << false << false << 0ull << 0ull;
    QTest::newRow("a price with a letter") << 1 << "12a" << 1 << false << false << 0ull << 0ull;
    QTest::newRow("a price with a space") << 1 << " 12" << 1 << false << false << 0ull << 0ull;
    QTest::newRow("an amount of 0") << 1 << "12" << 0 << false << false << 0ull << 0ull;
    QTest::newRow("another kind") << 2 << "12" << 1 << false << false << 0ull << 0ull;
}

void tst_MarketOfferTotals::compute()
{
    QFETCH(int, kind);
    QFETCH(QString, price);
    QFETCH(int, amount);
    QFETCH(bool, premium);
    QFETCH(bool, accepted);
    QFETCH(quint64, total);
    QFETCH(quint64, fee);
    const auto totals = MarketOfferTotals::Compute(std::uint8_t(kind), price, amount, premium);
    QCOMPARE(totals.has_value(), accepted);
    // Refused rows stop at the comparison above, so their zero total and fee are never checked.
    if (totals) {
        QCOMPARE(totals->unitPrice, price.toULongLong());
        QCOMPARE(totals->total, total);
        QCOMPARE(totals->fee, fee);
    }
}

void tst_MarketOfferTotals::lineTotals_data()
{
    QTest::addColumn<quint64>("amount");
    QTest::addColumn<quint64>("price");
    QTest::addColumn<QString>("shown");
    QTest::newRow("amount times price") << 3ull << 50ull << "150";
    QTest::newRow("at the signed limit") << 1ull << 9223372036854775807ull << "9223372036854775807";
    // The product is 2^63, which a quint64 holds but the signed range does not.
    QTest::newRow("beyond the signed limit") << 2ull << 4611686018427387904ull << "-";
    QTest::newRow("a price beyond the signed range") << 1ull << 9223372036854775808ull << "-";
    // A zero factor gives no total at all, not a total of 0.
    QTest::newRow("no price") << 3ull << 0ull << "-";
    QTest::newRow("no amount") << 0ull << 50ull << "-";
}

void tst_MarketOfferTotals::lineTotals()
{
    QFETCH(quint64, amount);
    QFETCH(quint64, price);
    QFETCH(QString, shown);
    const auto total = MarketOfferTotals::LineTotal(amount, price);
    // The dash stands for an absent total, so one text column covers both outcomes.
    QCOMPARE(total ? QString::number(*total) : QStringLiteral("-"), shown);
}

void tst_MarketOfferTotals::acceptedAmountFitsItsField_data()
{
    QTest::addColumn<quint32>("offered");
    QTest::addColumn<int>("acceptable");
    QTest::newRow("a small offer whole") << 7u << 7;
    QTest::newRow("exactly the field's top") << 65535u << 65535;
    // Plain truncation to 16 bits would turn 70000 into 4464; the row demands a clamp to 65535.
    QTest::newRow("a larger offer stops at the field's top") << 70000u << 65535;
}

void tst_MarketOfferTotals::acceptedAmountFitsItsField()
{
    QFETCH(quint32, offered);
    QFETCH(int, acceptable);
    QCOMPARE(int(MarketOfferTotals::AcceptableAmount(offered)), acceptable);
}

QTEST_GUILESS_MAIN(tst_MarketOfferTotals)
#include "tst_marketoffertotals.moc"
