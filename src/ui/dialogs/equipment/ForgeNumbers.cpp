/*
 * Does the forge's overflow-checked products, its number and time texts, and the limit on how many
 * items an order can make. All functions are pure apart from the ownership callback in Means. An
 * empty optional from Product can go straight into the optional overloads, which turn it into the
 * "-" text.
 */
#include "ui/dialogs/equipment/ForgeNumbers.h"

#include "data/Item.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <map>

namespace ForgeNumbers {

QString NoValue() { return QStringLiteral("-"); }

std::optional<std::uint64_t> Product(std::uint64_t a, std::uint64_t b)
{
    // Dividing the maximum by a tests for overflow without causing it; a of 0 is let through
    // first, since it would divide by zero.
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a)
        return std::nullopt;
    return a * b;
}

QString FormatCount(std::uint64_t x)
{
    if (x <= 1000)
        return QString::number(x);
    // Both bounds are inclusive: 1000 stays "1000", 1001 becomes "1.00K" and 1000001 becomes
    // "1.00M".
    if (x <= 1000000)
        return QString::number(double(float(x) * 0.001f), 'f', 2) + QLatin1Char('K');
    return QString::number(double(float(x) * 0.000001f), 'f', 2) + QLatin1Char('M');
}

QString FormatDuration(std::uint64_t seconds)
{
    const std::uint64_t days = seconds / 86400;
    // The remainder drops whole days: 90061 seconds are 25 hours, so 1 is left beside the one day,
    // giving "1d 1h 1m 1s".
    const std::uint64_t hours = seconds / 3600 % 24;
    const std::uint64_t minutes = seconds / 60 % 60;
    QStringList parts;
    if (days)
        parts << QStringLiteral("%1d").arg(days);
    if (hours)
        parts << QStringLiteral("%1h").arg(hours);
    if (minutes)
        parts << QStringLiteral("%1m").arg(minutes);
    parts << QStringLiteral("%1s").arg(seconds % 60);
    return parts.join(QLatin1Char(' '));
}

QString FormatCount(std::optional<std::uint64_t> x) { return x ? FormatCount(*x) : NoValue(); }

QString FormatDuration(std::optional<std::uint64_t> seconds) { return seconds ? FormatDuration(*seconds) : NoValue(); }

QString FormatClock(std::uint64_t milliseconds, bool roundUp)
{
    std::uint64_t s = milliseconds / 1000;
    // 61500 ms is 01:01, or 01:02 when rounded up; exactly 61000 ms stays 01:01 either way.
    if (roundUp && milliseconds % 1000)
        ++s;
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

std::uint32_t MaxCraftable(const ForgeItemType &recipe, const Means &means)
{
    if (!recipe.product || recipe.recipeId == 0 || recipe.product->GetTypeId() == 0
        || means.skillLevel < recipe.requiredSkillLevel)
        return 0;
    std::uint32_t result = recipe.maximumAmount;
    std::map<std::uint32_t, std::uint64_t> needed;
    // Summed before dividing: a type listed with 2 and again with 3 needs 5, so 17 owned allow 3
    // items. Checking each row alone would allow 5.
    for (const ForgeItemType::Material &material : recipe.materials)
        needed[material.itemTypeId] += material.count;
    for (const auto &[type, sum] : needed) {
        if (sum != 0) {
            const std::uint64_t owned = means.owned ? means.owned(type) : 0;
            // The minimum never exceeds the earlier 32-bit result, so the cast loses nothing.
            // Without an ownership callback, any needed material brings the result to 0.
            result = std::uint32_t(std::min<std::uint64_t>(result, owned / sum));
        }
    }
    // A recipe without a gold cost sets no limit here, and the test also avoids dividing by zero.
    if (recipe.gold != 0)
        result = std::uint32_t(std::min<std::uint64_t>(result, means.gold / recipe.gold));
    return result;
}

} // namespace ForgeNumbers
