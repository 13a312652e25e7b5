#pragma once
// One cell of the visible map: its position, the stack of items lying on it
// (index 0 the bottom, the last the top), short-lived group items drawn over
// it, the creatures registered on it, the values derived from its items
// (minimap colour, ground speed, see-through) and an optional countdown.
// Every item in the stack is registered with the map's tick set while it
// lies here and unregistered before the tile lets go of it. Main thread only.

#include "core/Position.h"

#include <cstdint>
#include <memory>
#include <vector>

class Creature;
class Item;

class Tile : public std::enable_shared_from_this<Tile>
{
public:
    struct GroupItem
    {
        std::shared_ptr<Item> item; // empty when the type is unknown
        uint8_t origin = 0;         // 1 self, 2 other players, 3 monsters, else server
    };

    explicit Tile(const Position &p);
    ~Tile();
    Tile(const Tile &) = delete;
    Tile &operator=(const Tile &) = delete;

    const Position &GetPosition() const { return m_position; }
    uint8_t GetGroundColour() const { return m_groundColour; }
    uint8_t GetGroundSpeed() const { return m_groundSpeed; }
    bool IsSeeThrough() const { return m_seeThrough != 0; }

    // index in 0..count inserts there; anything else places by stack order,
    // merging into a stack of the same type up to 100.
    void AddItem(const std::shared_ptr<Item> &item, int index);
    void RemoveItem(uint32_t typeId, int index);
    void ClearItems();
    std::shared_ptr<Item> GetItem(unsigned index) const;
    const std::vector<std::shared_ptr<Item>> &GetItems() const { return m_items; }
    int GetItemCount() const { return int(m_items.size()); }

    void AddGroupItem(uint32_t typeId, uint8_t origin);
    // Advances the group items; false when no animated one is left.
    bool TickGroupItems(uint64_t elapsedUs);
    const std::vector<GroupItem> &GetGroupItems() const { return m_groupItems; }

    void AddCreature(const std::shared_ptr<Creature> &creature);
    void ClearCreatures() { m_creatures.clear(); }
    void RemoveCreature(const std::shared_ptr<Creature> &creature);
    const std::vector<std::shared_ptr<Creature>> &GetCreatures() const { return m_creatures; }

    void SetExpiry(uint64_t expiryMs, uint32_t durationMs);
    uint64_t GetExpiryTime() const { return m_expiryMs; }
    uint32_t GetExpiryDuration() const { return m_expiryDurationMs; }
    // Share of the countdown left, 0..100; 0 once expired or without a duration.
    float GetExpiryPercent() const;

    std::shared_ptr<Creature> GetTopCreature() const;
    std::shared_ptr<Creature> GetTopMovableCreature() const;
    std::shared_ptr<Item> GetTopUseItem() const;
    std::shared_ptr<Item> GetTopFlaggedItem() const;
    std::shared_ptr<Item> GetTopKind2Item() const;

    bool HasNeighbourFlagItem() const;
    bool IsPathable() const;
    bool IsWalkable(bool strict, bool checkCreatures) const;

private:
    void UpdateGroundInfo();
    void InsertItem(size_t index, const std::shared_ptr<Item> &item);

    const Position m_position;
    uint8_t m_groundColour = 0;
    uint8_t m_groundSpeed = 100;
    uint8_t m_seeThrough = 1;
    uint64_t m_expiryMs = 0;
    uint32_t m_expiryDurationMs = 0;
    std::vector<std::shared_ptr<Item>> m_items;
    std::vector<GroupItem> m_groupItems;
    std::vector<std::shared_ptr<Creature>> m_creatures;
};
