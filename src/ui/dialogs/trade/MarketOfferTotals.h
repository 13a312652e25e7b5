#pragma once
// The total and the market fee of a new offer, checked so that nothing
// wraps: the unit price typed (1 to 19 digits), the amount, and whether
// premium time remains.

#include <QString>
#include <algorithm>
#include <cstdint>
#include <optional>

struct MarketOfferTotals
{
    static constexpr std::uint64_t kLimit = 9223372036854775807ull;  // the largest signed 64-bit value
    static constexpr std::uint64_t kLeastFee = 50;

    std::uint64_t unitPrice = 0;
    std::uint64_t total = 0;
    std::uint64_t fee = 0;

    // Nothing for a price that is empty, not 1 to 19 digits or 0, an amount
    // of 0 or less, another kind, a total beyond the limit, or (for a buy
    // offer, kind 0) a total and fee together beyond it.
    static std::optional<MarketOfferTotals> Compute(std::uint8_t kind, const QString &priceText, int amount,
                                                    bool premium);

    // A line's total, amount times unit price; nothing when either is 0 or
    // the product would pass the limit (the line then shows "-").
    static std::optional<std::uint64_t> LineTotal(std::uint64_t amount, std::uint64_t unitPrice)
    {
        if (amount == 0 || unitPrice == 0 || unitPrice > kLimit / amount)
            return std::nullopt;
        return amount * unitPrice;
    }
    // The most an accept request can carry of an offer: its amount is a u16.
    static std::uint16_t AcceptableAmount(std::uint32_t offerAmount)
    {
        return std::uint16_t(std::min<std::uint32_t>(offerAmount, 65535));
    }
};
