#pragma once
// The market's categories of the goods the test server's world trades in:
// the market's pages and the depot's are both asked for by these, so the
// two must agree. Server thread only.

#include <cstdint>

struct MarketGoods
{
    std::uint16_t sword = 0;
    std::uint16_t shield = 0;
    std::uint16_t potion = 0;
    std::uint16_t amulet = 0;  // 0: none among the goods

    // The category of type, 0 for a type of none.
    std::uint8_t CategoryOf(std::uint16_t type) const
    {
        if (type == 0)
            return 0;
        if (type == sword)
            return 10;
        if (type == shield)
            return 12;
        if (type == potion)
            return 41;
        return type == amulet ? 7 : 0;
    }
};
