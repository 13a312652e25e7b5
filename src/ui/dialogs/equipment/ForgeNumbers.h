#pragma once
// The forge windows' arithmetic and number texts. Products are taken in 64
// bits and checked, so a text never shows a wrapped value: an overflow gives
// "-" (kNoValue) and a limit the player cannot reach.

#include "net/ForgeRecords.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace ForgeNumbers {

// The text of a value that cannot be computed.
QString NoValue();

// a x b, or nothing when it does not fit 64 bits.
std::optional<std::uint64_t> Product(std::uint64_t a, std::uint64_t b);

// Up to 1000 in decimal; up to a million as thousands with two decimals and
// "K"; above as millions with "M" (1500 is 1.50K, a million 1000.00K).
QString FormatCount(std::uint64_t x);
// Days, hours and minutes each when not 0, then always the seconds, with
// the letters d, h, m and s (3725 is "1h 2m 5s", 0 is "0s").
QString FormatDuration(std::uint64_t seconds);
// Either text of a value that may not exist.
QString FormatCount(std::optional<std::uint64_t> x);
QString FormatDuration(std::optional<std::uint64_t> seconds);
// "mm:ss" of milliseconds, the minutes not wrapped into hours; rounding up
// counts a started second as whole.
QString FormatClock(std::uint64_t milliseconds, bool roundUp);

// What the player brings to a recipe.
struct Means
{
    std::uint32_t skillLevel = 0;  // in the recipe's skill
    std::uint64_t gold = 0;
    std::function<std::uint32_t(std::uint32_t itemTypeId)> owned;
};

// The most items one order of the recipe can make: its maximum amount,
// limited by every material (the counts of a type listed more than once are
// summed) and by the gold; 0 for a recipe without product, type or id, or
// below its skill level.
std::uint32_t MaxCraftable(const ForgeItemType &recipe, const Means &means);

} // namespace ForgeNumbers
