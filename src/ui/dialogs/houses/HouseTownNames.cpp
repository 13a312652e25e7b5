/*
 * Maps a town id to its name: an id of 20 or more gives an empty string before the array is
 * indexed, 0 is looked up in the text table, and the rest index the fixed array, whose null slot 0
 * is therefore not reached.
 */
#include "ui/dialogs/houses/HouseTownNames.h"

#include "base/GameTexts.h"

namespace HouseTownNames {

namespace {

constexpr std::uint32_t kFirstTownText = 359;

const char *const kFixed[kCount] = {
    nullptr,        "Mangoo Island", "Donncaster", "Oakendor",    "Ely",       "Train Island", "Solatine",
    "Banmont",      "Danmori",       "Port Rackham", "Vila Irm",  "PvP Island", "Skull Island", "Shellshire",
    "Other Word",   "Dasmankor",     "Clawtab",    "Dromedith",   "Ilgalard",  "Atol de Ferro",
};

} // namespace

QString Name(std::uint32_t town)
{
    if (town >= kCount)
        return QString();
    if (town == 0)
        return GameTexts::Text(kFirstTownText);
    return QLatin1String(kFixed[town]);
}

} // namespace HouseTownNames
