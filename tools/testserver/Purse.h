#pragma once
// The money a player carries in the local test server's world: gold, the
// crystals (and the unverified ones) and the two other balances the
// merchant takes, and the unspent skill points. The scenes that take or pay
// may share one, so the statistics each of them sends tell the same
// balances. Server thread only.

#include <cstdint>

struct Purse
{
    std::uint64_t gold = 0;
    std::uint64_t crystals = 0;
    std::uint64_t unverified = 0;
    std::uint32_t currencyE = 0;
    std::uint32_t currencyT = 0;
    std::uint16_t skillPoints = 10;
};
