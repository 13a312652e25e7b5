#pragma once
// One cell of the visible map: its position, the stack of items lying on it
// (index 0 the bottom, the last the top), short-lived group items drawn over
// it, the creatures registered on it, the values derived from its items
// (minimap colour, ground speed, see-through) and an optional countdown.
// Every item in the stack is registered with the map's tick set while it
// lies here and unregistered before the tile lets go of it. Main thread only.

#include "base/Position.h"
#include "data/Item.h"
#include "data/ItemRecord.h"
#include "world/TileItemList.h"
#include "world/WalkCell.h"
#include "world/WorldContext.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

class Creature;

class Tile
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
    uint8_t GetGroundSpeed() const { return m_walk.groundSpeed; }
    bool IsSeeThrough() const { return m_seeThrough != 0; }

    // index in 0..count inserts there; anything else places by stack order,
    // merging into a stack of the same type up to 100.
    void AddItem(std::shared_ptr<Item> item, int index);
    void RemoveItem(uint32_t typeId, int index);
    // Plain items that only this tile held go to spare, when given, to be
    // renewed rather than freed and allocated again.
    void ClearItems(std::vector<std::shared_ptr<Item>> *spare = nullptr);
    // The stack made anew of items, bottom first: the same tile as
    // ClearItems(spare) and AddItem(item, -1) for each in turn would leave
    // (merges, animation starts, ground information, revision), in one
    // pass. Items only this tile held are renewed in place; spare, when
    // given, also lends items and takes those left over.
    void ReplaceItems(ItemRecord *items, size_t n, std::vector<std::shared_ptr<Item>> *spare = nullptr);
    std::shared_ptr<Item> GetItem(unsigned index) const;
    const TileItemList &GetItems() const { return m_items; }
    int GetItemCount() const { return int(m_items.size()); }

    void AddGroupItem(uint32_t typeId, uint8_t origin);
    // Advances the group items; false when no animated one is left.
    bool TickGroupItems(uint64_t elapsedUs);
    const std::vector<GroupItem> &GetGroupItems() const { return m_groupItems; }

    void AddCreature(const std::shared_ptr<Creature> &creature);
    void ClearCreatures()
    {
        if (m_hasCreatures) {
            m_creatures.clear();
            m_hasCreatures = false;
        }
    }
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
    bool IsPathable() const
    {
        return !m_items.empty() && (m_walk.itemFlags & (HasUnpathable | HasGround)) == HasGround;
    }
    bool IsWalkable(bool strict, bool checkCreatures) const;
    // The item part of IsWalkable: ground, and nothing that blocks (or, when
    // strict, is avoided).
    bool IsWalkableGround(bool strict) const { return m_walk.IsWalkableGround(strict); }
    const WalkCell &GetWalkCell() const { return m_walk; }
    // The map's copy of the walk cell for the slot holding this tile, kept
    // up to date from now on; null when the tile leaves the window.
    void MirrorWalkCell(WalkCell *copy)
    {
        m_walkCopy = copy;
        PublishWalkCell();
    }
    // Both walk tests (blocking creatures counted) and the pathable test at
    // once: what the minimap records of a tile.
    struct Passability
    {
        bool walkable = false;
        bool strictWalkable = false;
        bool pathable = false;
    };
    // Inline: the minimap asks for every cell of a description.
    Passability GetPassability() const
    {
        Passability p;
        p.pathable = IsPathable();
        // Only walkable ground asks for the creatures on it.
        if (!IsWalkableGround(false))
            return p;
        const WorldContext *world = WorldContext::Current();
        if (!world)
            return p;
        p.walkable = !world->HasBlockingCreatureAt(m_position);
        p.strictWalkable = p.walkable && (m_walk.itemFlags & HasAvoided) == 0;
        return p;
    }

private:
    enum : uint8_t {
        HasGround = WalkCell::HasGround,
        HasBlocking = WalkCell::HasBlocking,
        HasAvoided = WalkCell::HasAvoided,
        HasUnpathable = WalkCell::HasUnpathable,
    };
    static_assert(int(HasGround) == ItemType::WalkGround && int(HasBlocking) == ItemType::WalkBlocking
                      && int(HasAvoided) == ItemType::WalkAvoided && int(HasUnpathable) == ItemType::WalkUnpathable,
                  "a type's walk flags are the tile's");
    static uint8_t FlagsOf(const Item &item)
    {
        const ItemType *type = item.GetType();
        return type ? uint8_t(type->walkFlags) : uint8_t(HasUnpathable);
    }
    void UpdateItemFlags();
    void PublishWalkCell()
    {
        // Field by field: copied as a whole, the cell just written byte by
        // byte would be read back as one word before the writes are done.
        static_assert(sizeof(WalkCell) == 2, "every field of the walk cell is copied");
        // Read before writing: as far as the compiler knows, a write through
        // the copy may change the tile.
        WalkCell *copy = m_walkCopy;
        const uint8_t flags = m_walk.itemFlags, speed = m_walk.groundSpeed;
        if (copy) {
            copy->itemFlags = flags;
            copy->groundSpeed = speed;
        }
    }
    bool HasBlockingCreature(const WorldContext &world) const;

    // The ground information over the whole list, with a revision bump.
    void UpdateGroundInfo();
    // The same without publishing or bumping.
    void RecomputeGroundInfo();
    // The ground information after item was put on top: a fold of the one
    // item unless the list's is stale.
    void FoldGroundInfoOnTop(const Item &item);
    void FoldGroundInfo(const ItemType &type)
    {
        m_walk.groundSpeed = std::max<uint8_t>(m_walk.groundSpeed, type.groundSpeed);
        if (type.minimapColor != 0)
            m_groundColour = type.minimapColor;
        if (!type.seeThrough)
            m_seeThrough = 0;
    }
    // AddItem without the animation start, the walk cell publish and the
    // revision bumps, which it returns (0 or 1) for the caller to make.
    int PlaceItem(std::shared_ptr<Item> item, int index);
    void InsertItem(size_t index, std::shared_ptr<Item> item);
    // Makes slot the item d describes: its item renewed in place (keeping
    // its tick registration) when it is plain, only this tile holds it and
    // d's type is no container type, else one from spare or a new one; the
    // item it held, when not renewed, goes as ClearItems lets an item go.
    Item &RenewItem(std::shared_ptr<Item> &slot, ItemRecord &d, std::vector<std::shared_ptr<Item>> *spare);
    // A plain item no one else holds may become another.
    static bool HeldOnlyHere(const std::shared_ptr<Item> &item) { return item->IsPlain() && item.use_count() == 1; }
    static bool Renewable(const std::shared_ptr<Item> &slot, const ItemType &type)
    {
        return slot && HeldOnlyHere(slot) && !type.IsContainer();
    }
    void Release(std::shared_ptr<Item> &item, std::vector<std::shared_ptr<Item>> *spare);
    // Releases the items from n on, or makes slots up to n, holding spare
    // items while there are any.
    void ResizeItems(size_t n, std::vector<std::shared_ptr<Item>> *spare);
    // ReplaceItems for any count.
    [[gnu::noinline]] void ReplaceStack(ItemRecord *items, size_t n, std::vector<std::shared_ptr<Item>> *spare);
    // Out of line, so that ReplaceStack calls nothing for most tiles.
    [[gnu::noinline]] void ResizeAndReplace(ItemRecord *items, size_t n, std::vector<std::shared_ptr<Item>> *spare);
    // The stack class and type id of an item as one number, and whether an
    // item of type (number here) added by stack order lands right on one
    // whose number is below (0 under the first item): no marker, no item
    // that starts in step with others (AddItem looks at the items already
    // placed for those), nothing of a lower class or merging into below.
    static uint64_t StackKey(const ItemType &type) { return uint64_t(type.stackClass) << 32 | type.id; }
    static bool LandsOn(uint64_t below, uint64_t here, const ItemType &type)
    {
        return type.typeCode != 'I' && !(type.animationMode == 1 && type.flag9) && below <= (here | 0xffffffffu)
            && !(below == here && type.stackable);
    }
    // Whether ReplaceItems may renew slot's item in place for an item of
    // type without looking at the items around: the type says so (no
    // marker, container or type that animates on its own) and the item is
    // plain and held only here.
    static bool RenewsInPlace(const std::shared_ptr<Item> &slot, const ItemType &type)
    {
        return type.renewsInPlace && slot && HeldOnlyHere(slot);
    }
    void ResetWalkAndGround()
    {
        m_walk.itemFlags = 0;
        m_walk.groundSpeed = 100;
        m_groundColour = 0;
        m_seeThrough = 1;
        m_groundStale = false;
    }
    void FoldWalkAndGround(const ItemType &type)
    {
        m_walk.itemFlags |= type.walkFlags;
        FoldGroundInfo(type);
    }
    // ReplaceItems from record d (of items) and slot on, any item at its index.
    [[gnu::noinline]] void ReplaceInOrder(ItemRecord *items, ItemRecord *d, ItemRecord *end,
                                          std::shared_ptr<Item> *slot, std::vector<std::shared_ptr<Item>> *spare);
    // With items 0..from-1 in place as adding them one by one would have
    // left them, the rest of the m_items.size() items, described by rest,
    // added by stack order as AddItem would.
    [[gnu::noinline]] void ReplaceByStackOrder(size_t from, ItemRecord *rest, size_t count,
                                               std::vector<std::shared_ptr<Item>> *spare);
    // The walk cell published and the revision advanced as clearing and
    // adding the n items one by one would.
    void FinishReplacing(size_t n);

    // What replacing the items reads and writes lies together at the front,
    // within a cache line's length of the shared pointer's counts before it;
    // the rest behind.
    TileItemList m_items;
    // The map's copy of the walk cell.
    WalkCell *m_walkCopy = nullptr;
    const Position m_position;
    // What the walk and pathable tests need of the items, kept up to date
    // with every change of the list.
    WalkCell m_walk;
    uint8_t m_groundColour = 0;
    uint8_t m_seeThrough = 1;
    // An 'I' item came or went without the ground information following it:
    // the next recomputation must walk the whole list.
    bool m_groundStale = false;
    // Whether m_creatures may hold any: clearing an empty list reads only this.
    bool m_hasCreatures = false;
    uint32_t m_expiryDurationMs = 0;
    uint64_t m_expiryMs = 0;
    std::vector<GroupItem> m_groupItems;
    std::vector<std::shared_ptr<Creature>> m_creatures;
};
