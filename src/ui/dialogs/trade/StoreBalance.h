#pragma once
// The store's crystal balance and whether it covers an offer: verified-only
// offers count the crystals alone, the others crystals and unverified
// crystals together. The sum saturates instead of wrapping.

#include <cstdint>
#include <limits>

namespace StoreBalance {

inline std::uint64_t Total(std::uint64_t crystals, std::uint64_t unverified)
{
    return crystals > std::numeric_limits<std::uint64_t>::max() - unverified
               ? std::numeric_limits<std::uint64_t>::max()
               : crystals + unverified;
}

inline bool Covers(std::uint64_t crystals, std::uint64_t unverified, bool crystalsOnly, std::uint64_t price)
{
    return (crystalsOnly ? crystals : Total(crystals, unverified)) >= price;
}

} // namespace StoreBalance
