#pragma once
// What a player chose to track and to ignore of the loot, kept by the
// connection: the bestiary scene changes it on the player's requests, and
// a loot line flags a drop tracked only when its type is tracked.

#include <cstdint>
#include <set>

struct LootChoices
{
    std::set<std::uint32_t> tracked;
    std::set<std::uint32_t> ignored;
};
