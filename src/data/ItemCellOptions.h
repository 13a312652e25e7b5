#pragma once
// Which extras an item cell shows: the display options of the settings.

struct ItemCellOptions
{
    bool rarity = true;
    bool level = true;
    bool tier = true;
};
