#pragma once
// The client's memory of the world around the local player: a window of
// 24 columns x 16 rows on each of the 15 floors, centred on a map position,
// whose every slot is empty or holds one Tile at the position the slot
// stands for. It also keeps the area id, the things animated every frame
// (raw, non-owning pointers that their owners remove before they die), the
// flying missiles and the two change signals the renderer's caches watch:
// the moved flag and the revision. One per process; main thread only.

#include "base/Position.h"
#include "data/Item.h"
#include "world/WalkCell.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

class MapViewSource;
class Missile;
class Tile;

class GameMap
{
public:
    static constexpr int kColumns = 24;
    static constexpr int kRows = 16;
    static constexpr int kFloors = 15;
    static constexpr int kSlotCount = kColumns * kRows * kFloors;
    static constexpr int kWest = 11;  // columns west of the centre
    static constexpr int kNorth = 7;  // rows north of the centre

    // Inline: tiles and parsers ask for it once per item.
    static GameMap &Instance()
    {
        static GameMap map;
        return map;
    }

    // The slot of p relative to centre, or -1 outside the window.
    static int SlotIndex(const Position &centre, const Position &p)
    {
        const int dx = int(p.x) - int(centre.x);
        const int dy = int(p.y) - int(centre.y);
        if (dx < -kWest || dx > kColumns - 1 - kWest || dy < -kNorth || dy > kRows - 1 - kNorth || p.z >= kFloors)
            return -1;
        return ((dx + kWest) * kRows + (dy + kNorth)) * kFloors + p.z;
    }

    // The slot of the cell south of one in the window is this many further
    // on, while both are in the window.
    static constexpr int kSouthStep = kFloors;

    std::shared_ptr<Tile> GetTile(const Position &p, bool create);
    // The same without handing out a share: valid until the window moves.
    Tile *TileAt(const Position &p, bool create) { return TileAt(SlotIndex(m_centre, p), p, create); }
    // The same for slot, SlotIndex(GetCentre(), p), worked out by the caller.
    Tile *TileAt(int slot, const Position &p, bool create)
    {
        if (slot < 0)
            return nullptr;
        std::shared_ptr<Tile> &tile = m_slots[size_t(slot)];
        if (!tile && create)
            MakeTile(slot, p);
        return tile.get();
    }
    // The tile in a slot of SlotIndex(GetCentre(), p); valid until the window moves.
    Tile *TileInSlot(int slot) const { return m_slots[size_t(slot)].get(); }
    // The walk cell of the tile in a slot, the default for an empty slot.
    const WalkCell &WalkCellInSlot(int slot) const { return m_walkCells[size_t(slot)]; }
    void SetCentre(const Position &p);
    void SetAreaId(int id);
    void Tick(uint64_t elapsedUs);

    Position GetCentre() const { return m_centre; }
    int GetAreaId() const { return m_areaId; }
    int GetFirstFloor() const;
    int GetLastFloor() const;

    bool IsMoved() const { return m_moved != 0; }
    void ClearMoved() { m_moved = 0; }
    uint64_t GetRevision() const { return m_revision; }
    void BumpRevision(uint64_t times = 1) { m_revision += times; }

    // Cells of the renderer's drawing buffer (a margin of two cells around
    // the 21 x 13 visible cells), counted from the view centre.
    std::pair<int, int> GetScreenCell(const Position &p) const;
    std::shared_ptr<Tile> GetTileAtScreenCell(int column, int row);

    // The items registered here know it (Item::IsTickRegistered): most
    // never animate, and letting go of those looks nothing up.
    void RegisterItem(Item *item)
    {
        if (item && !item->IsTickRegistered() && item->NeedsTick())
            AddItemTick(*item);
    }
    void UnregisterItem(Item *item)
    {
        if (item && item->IsTickRegistered())
            RemoveItemTick(*item);
    }
    // Registered exactly while the item needs ticks, as unregistering and
    // registering again would leave it.
    void UpdateItemRegistration(Item &item)
    {
        if (item.NeedsTick() != item.IsTickRegistered())
            item.IsTickRegistered() ? RemoveItemTick(item) : AddItemTick(item);
    }
    void RegisterEffectTile(Tile *tile);
    void UnregisterEffectTile(Tile *tile);
    bool IsItemRegistered(Item *item) const { return m_itemTicks.count(item) != 0; }
    bool IsEffectTileRegistered(Tile *tile) const { return m_groupTicks.count(tile) != 0; }

    // Missiles in arrival order; those whose end time has passed are
    // retired by the renderer, and by the next arrival.
    void AddMissile(const std::shared_ptr<Missile> &missile);
    std::vector<std::shared_ptr<Missile>> &GetMissiles() { return m_missiles; }

    bool HasItemsAround(const Position &p);
    bool IsNextToNeighbourFlag(const Position &p);
    // Line of sight on the floor of from; not symmetric (see the tie-break).
    bool IsSightClear(const Position &from, const Position &to);
    // The animation state an item of a continuously animating type takes
    // when it is put on a tile: in step with the first item of the same
    // type or frame timing (types with flag 9), or a random frame but the
    // last with a random time inside it; other items keep their own.
    struct ItemAnimationStart
    {
        enum Kind { Keep, SyncWith, Random } kind = Keep;
        const Item *with = nullptr; // SyncWith: copy its frame and elapsed time
        uint8_t frame = 0;
        uint64_t elapsedUs = 0;     // Random
    };
    ItemAnimationStart ChooseItemAnimation(const Item &item) const;
    void InitItemAnimation(const std::shared_ptr<Item> &item)
    {
        // Only continuously animating types start anywhere but frame 0.
        if (item && item->GetType() && item->GetType()->animationMode == 1)
            StartItemAnimation(*item);
    }

    // The game view's owner tells where the view is centred; without one the
    // map centre is used.
    void SetViewSource(const MapViewSource *source) { m_viewSource = source; }
    // Called with the old area id when the area changes (the big map drops
    // its drawn blocks of that area).
    void SetAreaChangeHandler(std::function<void(int oldAreaId)> handler)
    {
        m_areaChanged = std::move(handler);
    }

private:
    GameMap();
    ~GameMap();
    void StartItemAnimation(Item &item);
    void AddItemTick(Item &item);
    void RemoveItemTick(Item &item);
    Position ViewCentre() const;
    void MakeTile(int slot, const Position &p);

    int m_areaId = 1;
    Position m_centre;
    uint8_t m_moved = 1;
    std::unordered_set<Item *> m_itemTicks;
    std::unordered_set<Tile *> m_groupTicks;
    std::array<std::shared_ptr<Tile>, kSlotCount> m_slots;
    std::array<std::shared_ptr<Tile>, kSlotCount> m_scratch; // re-centring
    // The walk cells of the slots' tiles, each kept by its tile.
    std::array<WalkCell, kSlotCount> m_walkCells;
    std::vector<std::shared_ptr<Missile>> m_missiles;
    uint64_t m_revision = 0;
    const MapViewSource *m_viewSource = nullptr;
    std::function<void(int)> m_areaChanged;
};
