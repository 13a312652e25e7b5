#pragma once
// An item notice shown on the game screen for a few seconds: the item's
// picture, its name and the count. The game view fills the two text ids
// when it caches the texts; when the notice goes, the view is asked to drop
// them (GameStateWindows::DropCachedText).

#include <cstdint>
#include <memory>

class Item;

class GameScreenItem
{
public:
    static constexpr int64_t kShowMs = 6000;

    GameScreenItem(std::shared_ptr<Item> item, uint32_t count, uint64_t endMs)
        : item(std::move(item)), count(count), endMs(endMs)
    {
    }
    ~GameScreenItem();
    GameScreenItem(const GameScreenItem &) = delete;
    GameScreenItem &operator=(const GameScreenItem &) = delete;

    // An end further ahead than the whole showing was made before the clock
    // was set back.
    bool IsExpired(int64_t nowMs) const
    {
        return nowMs < 0 || uint64_t(nowMs) > endMs || endMs - uint64_t(nowMs) > uint64_t(kShowMs);
    }

    std::shared_ptr<Item> item;  // empty when the type is unknown
    uint32_t count = 0;
    uint64_t endMs = 0;  // system milliseconds since 1970
    uint32_t nameTextId = 0;
    uint32_t countTextId = 0;
};
