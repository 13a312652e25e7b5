/*
 * Keeps the tiles of a window around a centre cell in a flat array of slots and moves them to new
 * slots when the centre changes. Each tile in the window mirrors its walking data into the walk
 * cell of its slot, so every change of slot has to renew that link. Tick drives the animated items
 * and tiles registered here, held as raw pointers, and then the creature effects. Other methods
 * answer questions about the window, such as the line of sight, or choose where an item's
 * animation starts.
 */
#include "world/GameMap.h"

#include "base/Clock.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "world/ExploredMap.h"
#include "world/MapViewSource.h"
#include "world/Missile.h"
#include "world/Tile.h"
#include "world/WorldContext.h"

#include <QRandomGenerator>
#include <algorithm>

GameMap::GameMap() = default;

GameMap::~GameMap()
{
    // A tile someone still holds must not write into the gone grid.
    for (const std::shared_ptr<Tile> &tile : m_slots) {
        if (tile)
            tile->MirrorWalkCell(nullptr);
    }
}

std::shared_ptr<Tile> GameMap::GetTile(const Position &p, bool create)
{
    // A negative slot means that the position lies outside the window; even with create no tile is
    // made then.
    const int slot = SlotIndex(m_centre, p);
    if (slot < 0)
        return {};
    std::shared_ptr<Tile> &tile = m_slots[size_t(slot)];
    // MakeTile fills the very slot that the reference names, so the return below sees the new
    // tile.
    if (!tile && create)
        MakeTile(slot, p);
    return tile;
}

void GameMap::MakeTile(int slot, const Position &p)
{
    std::shared_ptr<Tile> &tile = m_slots[size_t(slot)];
    tile = std::make_shared<Tile>(p);
    tile->MirrorWalkCell(&m_walkCells[size_t(slot)]);
}

// Recentres the window, keeping the tiles that still lie inside it. Links to walk cells are cut or
// renewed for each tile, as the cells belong to slots and not to tiles.
void GameMap::SetCentre(const Position &p)
{
    if (p == m_centre)
        return;
    const uint8_t oldFloor = m_centre.z;
    const std::shared_ptr<ExploredMap> explored = ExploredMap::Current();
    m_centre = p;
    // All tiles leave the grid first: moving them in place could overwrite one that has not been
    // moved yet.
    for (size_t i = 0; i < m_slots.size(); ++i)
        m_scratch[i] = std::move(m_slots[i]);
    m_walkCells.fill(WalkCell());
    for (std::shared_ptr<Tile> &tile : m_scratch) {
        if (!tile)
            continue;
        const int slot = SlotIndex(m_centre, tile->GetPosition());
        if (slot < 0) {
            // Someone else may still hold the tile, and its slot's walk cell now serves another
            // position.
            tile->MirrorWalkCell(nullptr);
            tile.reset();
            continue;
        }
        // Only a change of floor hands tiles over, and only those that stay in the window. The
        // centre is already the new one at this point.
        if (oldFloor != m_centre.z && explored)
            explored->RememberTile(tile->GetPosition(), tile.get());
        tile->MirrorWalkCell(&m_walkCells[size_t(slot)]);
        m_slots[size_t(slot)] = std::move(tile);
    }
    m_moved = 1;
}

void GameMap::SetAreaId(int id)
{
    WorldContext *world = WorldContext::Current();
    // Without a world the id is not taken over either, so a later call with the same id still
    // counts as a change.
    if (!world || id == m_areaId)
        return;
    const int oldId = m_areaId;
    m_areaId = id;
    // The listener gets the old id while m_areaId already holds the new one, and the creatures of
    // the old area are still known to the world.
    if (m_areaChanged)
        m_areaChanged(oldId);
    world->ForgetCreaturesButLocalPlayer();
}

void GameMap::Tick(uint64_t elapsedUs)
{
    for (auto it = m_itemTicks.begin(); it != m_itemTicks.end();) {
        Item *item = *it;
        // Asked before and after the tick, as the tick itself may end the animation.
        if (item->NeedsTick()) {
            item->Tick(elapsedUs);
            if (item->NeedsTick()) {
                ++it;
                continue;
            }
        }
        // Clears the flag and erases through the iterator; calling RemoveItemTick here would
        // invalidate the iterator in use.
        item->SetTickRegistered(false);
        it = m_itemTicks.erase(it);
    }
    for (auto it = m_groupTicks.begin(); it != m_groupTicks.end();) {
        // A tile leaves the set once it reports that none of its group items needs more ticks.
        if (!(*it)->TickGroupItems(elapsedUs))
            it = m_groupTicks.erase(it);
        else
            ++it;
    }
    if (WorldContext *world = WorldContext::Current())
        world->UpdateCreatureEffects(int64_t(elapsedUs));
}

int GameMap::GetFirstFloor() const { return m_centre.z > 7 ? m_centre.z : 0; }

// Together with GetFirstFloor this gives the range of floors: centre 5 gives 0 to 7, centre 10
// gives 10 to 12, and centre 13 gives 13 to 14.
int GameMap::GetLastFloor() const
{
    if (m_centre.z <= 7)
        return 7;
    if (m_centre.z < 13)
        return m_centre.z + 2;
    return 14;
}

Position GameMap::ViewCentre() const
{
    return m_viewSource ? m_viewSource->GetViewCentre() : m_centre;
}

std::pair<int, int> GameMap::GetScreenCell(const Position &p) const
{
    const Position v = ViewCentre();
    // The view centre lands on column 12, row 8. The floor of p plays no part.
    return {int(p.x) - int(v.x) + 12, int(p.y) - int(v.y) + 8};
}

std::shared_ptr<Tile> GameMap::GetTileAtScreenCell(int column, int row)
{
    const Position v = ViewCentre();
    // Here column 10, row 6 is the view centre, so this does not invert GetScreenCell, which
    // counts from a different corner.
    return GetTile(Position(uint16_t(int(v.x) - 10 + column), uint16_t(int(v.y) - 6 + row), v.z),
                   false);
}

void GameMap::RegisterEffectTile(Tile *tile)
{
    // The set keeps a bare pointer, so a tile has to be unregistered before it is destroyed.
    if (tile)
        m_groupTicks.insert(tile);
}

void GameMap::UnregisterEffectTile(Tile *tile) { m_groupTicks.erase(tile); }

void GameMap::AddMissile(const std::shared_ptr<Missile> &missile)
{
    // The view retires landed missiles as it paints; a view that does not
    // paint (minimised) must not keep every missile of a fight.
    const uint64_t now = uint64_t(std::max<qint64>(0, Clock::NowMs()));
    m_missiles.erase(std::remove_if(m_missiles.begin(), m_missiles.end(),
                                    [now](const std::shared_ptr<Missile> &m) { return !m || m->IsExpired(now); }),
                     m_missiles.end());
    m_missiles.push_back(missile);
}

bool GameMap::HasItemsAround(const Position &p)
{
    // The cell itself and its neighbours to the north, west and north-west. At coordinate 0 the
    // subtraction wraps to 65535.
    const Position cells[4] = {
        p,
        Position(p.x, uint16_t(p.y - 1), p.z),
        Position(uint16_t(p.x - 1), p.y, p.z),
        Position(uint16_t(p.x - 1), uint16_t(p.y - 1), p.z),
    };
    for (const Position &c : cells) {
        const std::shared_ptr<Tile> tile = GetTile(c, false);
        if (tile && tile->GetItemCount() > 0)
            return true;
    }
    return false;
}

bool GameMap::IsNextToNeighbourFlag(const Position &p)
{
    const Position cells[4] = {
        Position(uint16_t(p.x - 1), p.y, p.z),
        Position(p.x, uint16_t(p.y - 1), p.z),
        Position(p.x, uint16_t(p.y + 1), p.z),
        Position(uint16_t(p.x + 1), p.y, p.z),
    };
    for (const Position &c : cells) {
        const std::shared_ptr<Tile> tile = GetTile(c, false);
        if (tile && tile->HasNeighbourFlagItem())
            return true;
    }
    return false;
}

// Walks a straight line of cells and fails at the first that is missing or not pathable. The start
// is not tested, the target is. The walk stays on the floor of from; the floor of to matters only
// for finding the target tile, which must hold an item.
bool GameMap::IsSightClear(const Position &from, const Position &to)
{
    if (from == to)
        return true;
    const std::shared_ptr<Tile> target = GetTile(to, false);
    if (!target || target->GetItemCount() == 0)
        return false;
    const int dx = int(to.x) - int(from.x);
    const int dy = int(to.y) - int(from.y);
    const int sx = (dx > 0) - (dx < 0);
    const int sy = (dy > 0) - (dy < 0);
    // Doubled lengths keep the error term in whole numbers, including the half step it starts
    // with.
    const int ax = 2 * std::abs(dx);
    const int ay = 2 * std::abs(dy);
    int x = from.x;
    int y = from.y;
    const auto clear = [&]() {
        const std::shared_ptr<Tile> tile =
            GetTile(Position(uint16_t(x), uint16_t(y), from.z), false);
        return tile && tile->IsPathable();
    };
    // The longer axis advances on each pass, which guarantees that the target coordinate is
    // reached.
    if (ax >= ay) {
        int err = ay - ax / 2;
        for (;;) {
            // Ties are broken by the sign of the step, so both ways visit the same cells between
            // the ends. From (0,0) to (4,2) the line tests (1,1), (2,1), (3,2), (4,2); going back
            // it tests (3,2), (2,1), (1,1), (0,0).
            if (err > 0 || (err == 0 && sx > 0)) {
                y += sy;
                err -= ax;
            }
            x += sx;
            err += ay;
            if (!clear())
                return false;
            if (x == int(to.x))
                return true;
        }
    }
    // The same walk with the axes exchanged, for lines steeper than a diagonal.
    int err = ax - ay / 2;
    for (;;) {
        if (err > 0 || (err == 0 && sy > 0)) {
            x += sx;
            err -= ay;
        }
        y += sy;
        err += ax;
        if (!clear())
            return false;
        if (y == int(to.y))
            return true;
    }
}

namespace {

// True when both types have equally many frames with the same durations in the same order; two
// types without frames match as well.
bool SameFrameTiming(const ItemType *a, const ItemType *b)
{
    const auto &fa = a->Frames();
    const auto &fb = b->Frames();
    if (fa.size() != fb.size())
        return false;
    for (size_t i = 0; i < fa.size(); ++i) {
        if (fa[i].duration != fb[i].duration)
            return false;
    }
    return true;
}

} // namespace

// Only decides on a start; StartItemAnimation applies it. Types with an animation mode other than
// 1 get the start unchanged.
GameMap::ItemAnimationStart GameMap::ChooseItemAnimation(const Item &item) const
{
    ItemAnimationStart start;
    const ItemType *type = item.GetType();
    if (!type || type->animationMode != 1)
        return start;
    if (type->flag9) {
        // The first item of the same type or timing, floor by floor, row by
        // row, column by column, each stack from the bottom.
        for (int z = 0; z < kFloors; ++z) {
            for (int row = 0; row < kRows; ++row) {
                for (int column = 0; column < kColumns; ++column) {
                    // The floors of one cell lie next to each other in the array, then the rows,
                    // then the columns; the loops run in a different order on purpose of the
                    // search, so the index is computed each time.
                    const std::shared_ptr<Tile> &tile = m_slots[size_t((column * kRows + row) * kFloors + z)];
                    if (!tile)
                        continue;
                    for (const std::shared_ptr<Item> &other : tile->GetItems()) {
                        const ItemType *otherType = other->GetType();
                        // The item may already lie on a tile and must not be matched with itself.
                        if (other.get() == &item || !otherType)
                            continue;
                        if (otherType->id == type->id || SameFrameTiming(type, otherType)) {
                            start.kind = ItemAnimationStart::SyncWith;
                            start.with = other.get();
                            start.frame = other->GetFrameIndex();
                            return start;
                        }
                    }
                }
            }
        }
        return start;
    }
    const auto &frames = type->Frames();
    if (frames.size() > 1) {
        // Never the last frame; the elapsed time stays below the frame's
        // duration (the item keeps it in microseconds).
        QRandomGenerator *random = QRandomGenerator::global();
        start.kind = ItemAnimationStart::Random;
        // With 4 frames this picks 0, 1 or 2. More than one frame is required, or the modulus
        // would be zero.
        start.frame = uint8_t(random->generate() % uint32_t(frames.size() - 1));
        const uint64_t durationUs = uint64_t(frames[start.frame].duration) * 1000;
        // A frame of 100 ms gives 0 to 99999 microseconds; a duration of 0 would divide by zero.
        start.elapsedUs = durationUs != 0 ? random->generate64() % durationUs : 0;
    }
    return start;
}

void GameMap::AddItemTick(Item &item)
{
    // Membership in the set and the item's flag change together. The pointer is not owned, so
    // RemoveItemTick has to come before the item is destroyed.
    m_itemTicks.insert(&item);
    item.SetTickRegistered(true);
}

void GameMap::RemoveItemTick(Item &item)
{
    m_itemTicks.erase(&item);
    item.SetTickRegistered(false);
}

void GameMap::StartItemAnimation(Item &item)
{
    // A partner in the result is a bare pointer into the grid, so it is used at once and not kept.
    const ItemAnimationStart start = ChooseItemAnimation(item);
    switch (start.kind) {
    case ItemAnimationStart::Keep:
        break;
    case ItemAnimationStart::SyncWith:
        // Only the low half of the partner's elapsed time is taken over.
        item.SetAnimationState(start.frame, start.with->GetElapsedUs() & 0xffffffffu);
        break;
    case ItemAnimationStart::Random:
        item.SetAnimationState(start.frame, start.elapsedUs);
        break;
    }
}
