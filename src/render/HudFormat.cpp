/*
 * Pure helpers that turn seconds, ratios and health percents into the text, numbers and colours of
 * the display.
 */
#include "render/HudFormat.h"

#include <QtGlobal>
#include <cmath>

namespace HudFormat {

QString FormatHoursMinutes(int64_t seconds)
{
    if (seconds >= 100 * 3600)
        return QStringLiteral("99:60");
    // Negative times count as zero and read "00:00".
    const int64_t s = qMax<int64_t>(0, seconds);
    return QStringLiteral("%1:%2")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s % 3600) / 60, 2, 10, QLatin1Char('0'))
        .trimmed();
}

QString FormatDuration(int64_t seconds)
{
    const int64_t s = qMax<int64_t>(0, seconds);
    const int64_t days = s / 86400, hours = (s % 86400) / 3600, minutes = (s % 3600) / 60;
    QString text;
    if (days)
        text += QStringLiteral("%1d").arg(days);
    if (hours)
        text += QStringLiteral(" %1h").arg(hours);
    if (minutes)
        text += QStringLiteral(" %1m").arg(minutes);
    // Each part brings its own leading space, so 3600 builds " 1h 0s" and the trim removes the
    // first one.
    text += QStringLiteral(" %1s").arg(s % 60);
    return text.trimmed();
}

int64_t RoundHalfAway(double value)
{
    return int64_t(std::round(value));
}

uint8_t Percent(uint32_t now, uint32_t max)
{
    if (max == 0 || now == 0)
        return 0;
    // The product is taken in 64 bits because now * 100 can overflow 32. Fractions are dropped, so
    // 1 of 200 gives 0.
    return uint8_t(qMin<uint64_t>(100, uint64_t(now) * 100 / max));
}

QColor ArcHealthColour(int percent)
{
    // The bounds are exclusive: 90 already takes the second colour.
    if (percent > 90)
        return QColor(25, 195, 25);
    if (percent > 60)
        return QColor(116, 177, 70);
    if (percent > 30)
        return QColor(169, 170, 25);
    if (percent > 8)
        return QColor(197, 34, 34);
    if (percent > 3)
        return QColor(156, 25, 25);
    return QColor(133, 0, 0);
}

} // namespace HudFormat
