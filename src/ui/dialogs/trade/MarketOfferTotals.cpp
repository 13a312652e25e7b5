/*
 * Works out an offer's unit price, total and fee from the typed price, giving no result for input
 * that is malformed or beyond the limit.
 */
#include "ui/dialogs/trade/MarketOfferTotals.h"

#include "net/MarketRecords.h"

#include <QRegularExpression>

#include <algorithm>

std::optional<MarketOfferTotals> MarketOfferTotals::Compute(std::uint8_t kind, const QString &priceText, int amount,
                                                            bool premium)
{
    // Digits alone, no sign or space; nineteen of them always fit in 64 bits.
    static const QRegularExpression digits(QStringLiteral("\\A[0-9]{1,19}\\z"));
    if (!digits.match(priceText).hasMatch() || amount <= 0)
        return std::nullopt;
    bool ok = false;
    const std::uint64_t price = priceText.toULongLong(&ok);
    if (!ok || price == 0 || (kind != MarketBuy && kind != MarketSell))
        return std::nullopt;
    const std::uint64_t a = std::uint64_t(amount);
    // Divides so that the product below cannot exceed the limit; amount is already above zero.
    if (price > kLimit / a)
        return std::nullopt;
    MarketOfferTotals totals;
    totals.unitPrice = price;
    totals.total = a * price;
    // Three per cent, one with premium time, split so that nothing wraps.
    const std::uint64_t rate = premium ? 1 : 3;
    // Rounds down: a total of 250 at three per cent gives 6 + 1 = 7, before the least fee applies.
    totals.fee = std::max(kLeastFee, rate * (totals.total / 100) + rate * (totals.total % 100) / 100);
    // A buyer's total and fee together must stay within the limit.
    if (kind == MarketBuy && totals.total > kLimit - totals.fee)
        return std::nullopt;
    return totals;
}
