#pragma once
// How the head-up display writes times and percents: hours and minutes of a
// timer, a duration in days, hours, minutes and seconds, halves rounded away
// from zero, and the percents of the status panel, which never divide by
// zero and never pass 100. Pure functions.

#include <QColor>
#include <QString>
#include <cstdint>

namespace HudFormat {

// "hh:mm" of whole hours and the minutes left over; 100 hours or more read
// "99:60".
QString FormatHoursMinutes(int64_t seconds);
// "1d 1h 1m 1s": days, hours and minutes only when not 0, seconds always.
QString FormatDuration(int64_t seconds);
int64_t RoundHalfAway(double value);
// now * 100 / max, 0 for a maximum of 0, at most 100.
uint8_t Percent(uint32_t now, uint32_t max);
// The health arc's colour by the health percent (its alpha is the caller's).
QColor ArcHealthColour(int percent);

} // namespace HudFormat
