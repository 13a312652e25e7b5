#pragma once
// Which extras an item cell shows: the display options of the settings.

struct ItemCellOptions
{
    bool rarity = true;
    bool level = true;
    bool tier = true;

    // The current game state's options, handed over by the game state; false
    // while there is none.
    using Source = bool (*)(ItemCellOptions &options);
    static void SetSource(Source source);
    static bool Current(ItemCellOptions &options);
};
