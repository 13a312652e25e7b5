#pragma once
// A stand-in for the game state's display options of the item cells: handed
// over as the current ones (ItemCellOptions::SetSource) while it lives, they
// are whatever the test sets.

#include "data/ItemCellOptions.h"

struct StandInCellOptions
{
    StandInCellOptions()
    {
        Held() = this;
        ItemCellOptions::SetSource([](ItemCellOptions &out) {
            out = Held()->options;
            return true;
        });
    }
    ~StandInCellOptions()
    {
        ItemCellOptions::SetSource(nullptr);
        Held() = nullptr;
    }
    StandInCellOptions(const StandInCellOptions &) = delete;
    StandInCellOptions &operator=(const StandInCellOptions &) = delete;

    ItemCellOptions options;

private:
    static StandInCellOptions *&Held()
    {
        static StandInCellOptions *held = nullptr;
        return held;
    }
};
