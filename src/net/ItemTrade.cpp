/*
 * Works out how much of a trade line can be sold and does the price arithmetic, refusing a result
 * that would not fit instead of wrapping.
 */
#include "net/ItemTrade.h"

#include "data/Item.h"

#include <algorithm>
#include <limits>

std::uint32_t ItemTrade::Sellable(std::uint8_t storage) const
{
    std::uint64_t count = 0;
    switch (storage) {
    case 0: count = inventoryCount; break;
    case 1: count = depotCount; break;
    // Widened first, so two large counts cannot wrap before the cap.
    case 2: count = std::uint64_t(inventoryCount) + depotCount; break;
    default: return 0;
    }
    return std::uint32_t(std::min<std::uint64_t>(count, kMaxAmount));
}

std::uint32_t ItemTrade::TypeId() const { return item ? item->GetTypeId() : 0; }

bool TradeMath::LineCost(std::uint32_t amount, std::uint64_t price, std::uint64_t &cost)
{
    if (amount > ItemTrade::kMaxAmount)
        return false;
    // Dividing tests the product without forming it: for amount 2, a price of 2^63 is refused.
    // Zero is excluded to avoid dividing by it.
    if (amount != 0 && price > std::numeric_limits<std::uint64_t>::max() / amount)
        return false;
    cost = std::uint64_t(amount) * price;
    return true;
}

bool TradeMath::Add(std::uint64_t &sum, std::uint64_t value)
{
    if (value > std::numeric_limits<std::uint64_t>::max() - sum)
        return false;
    sum += value;
    return true;
}
