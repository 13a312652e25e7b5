#pragma once
// One line of an NPC's trade offer, shared by the offer's parser, the trade
// window and the trade request: what is bought or sold, its price and
// currency, and the amount the player chose. Prices, totals and balances are
// unsigned; every product and sum of them goes through the checked helpers
// below, which report an overflow instead of wrapping.

#include <cstdint>
#include <memory>
#include <vector>

class Item;

// The currency a line is priced in (a byte on the wire).
enum TradeCurrency : std::uint32_t {
    CurrencyGold = 'G',
    CurrencyCrystals = 'C',
    CurrencyE = 'E',
    CurrencyT = 'T',
    CurrencyItem = 'I',  // an item type, whose id follows the code
};

struct ItemTrade
{
    // The largest amount of one line, and of a sellable count.
    static constexpr std::uint32_t kMaxAmount = 65535;
    // A buy line's limit that means no stock limit at all.
    static constexpr std::uint32_t kUnlimited = 0xFFFFFFFF;

    std::uint32_t currency = CurrencyGold;
    std::uint32_t currencyItemType = 0;
    std::uint64_t unitPrice = 0;
    std::uint32_t amount = 0;  // chosen by the player, not on the wire
    std::uint16_t packCount = 1;
    std::uint64_t endTime = 0;  // buy lines: ms since 1970, 0 none
    // Buy lines: the remaining stock; sell lines: the sellable amount of
    // the chosen storage, at most kMaxAmount.
    std::uint32_t limit = kUnlimited;
    std::uint32_t inventoryCount = 0;
    std::uint32_t depotCount = 0;
    std::shared_ptr<Item> item;

    // How many of a sell line can be sold from a storage type: 0 what the
    // player carries, 1 the depot, 2 both; at most kMaxAmount, none for
    // another storage type.
    std::uint32_t Sellable(std::uint8_t storage) const;
    // The item type id of the traded item; 0 without one.
    std::uint32_t TypeId() const;
};

using ItemTradeList = std::vector<std::shared_ptr<ItemTrade>>;

namespace TradeMath {
// amount x price; false for an amount above ItemTrade::kMaxAmount or a
// product past 2^64 - 1.
bool LineCost(std::uint32_t amount, std::uint64_t price, std::uint64_t &cost);
// sum += value; false (and sum unchanged) when it would pass 2^64 - 1.
bool Add(std::uint64_t &sum, std::uint64_t value);
} // namespace TradeMath
