/*
 * Keeps the items of one map cell as a stack, bottom first, with its group items, its creatures
 * and an expiry time. Changes to the stack also update values derived from it, the ground info and
 * the walk cell, which is then published for readers such as the route search. Replacing a whole
 * stack starts in ReplaceItems on the cheapest path and falls back through ReplaceStack and
 * ReplaceInOrder to ReplaceByStackOrder, each going on from the item where the one before stopped.
 * GameMap is handed raw item pointers, so an item is unregistered before the tile lets go of it.
 */
#include "world/Tile.h"

#include "base/Clock.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "world/Creature.h"
#include "world/GameMap.h"
#include "world/WorldContext.h"

#include <algorithm>

namespace {

constexpr uint16_t kMaxStack = 100;
// Enough for the tiles of one description in a row; more are freed.
constexpr size_t kMaxSpareItems = 64;

char TypeCode(const Item &item)
{
    // An item without a type yields '\0', so it never compares equal to the 'I' that the callers
    // test for.
    const ItemType *type = item.GetType();
    return type ? char(type->typeCode) : '\0';
}

} // namespace

Tile::Tile(const Position &p) : m_position(p) {}

// The body runs before m_items is destroyed, so the pointers are still valid while the map forgets
// them.
Tile::~Tile()
{
    GameMap &map = GameMap::Instance();
    for (const std::shared_ptr<Item> &item : m_items)
        map.UnregisterItem(item.get());
    map.UnregisterEffectTile(this);
}

// Starts from the values of an empty tile and folds the items in from the bottom up. It publishes
// nothing; callers do that once all their changes are made.
void Tile::RecomputeGroundInfo()
{
    m_seeThrough = 1;
    m_groundColour = 0;
    m_walk.groundSpeed = 100;
    for (const std::shared_ptr<Item> &item : m_items) {
        if (const ItemType *type = item->GetType())
            FoldGroundInfo(*type);
    }
    m_groundStale = false;
}

void Tile::UpdateGroundInfo()
{
    RecomputeGroundInfo();
    PublishWalkCell();
    GameMap::Instance().BumpRevision();
}

// Expects the item to be in m_items already, as the top one. When the info is stale, the full
// recompute therefore covers the new item too, and folding it again is not needed.
void Tile::FoldGroundInfoOnTop(const Item &item)
{
    if (m_groundStale)
        RecomputeGroundInfo();
    else if (const ItemType *type = item.GetType())
        FoldGroundInfo(*type);
}

// Rebuilt from all items, because a bit cannot simply be cleared when one item goes: another item
// may set the same one.
void Tile::UpdateItemFlags()
{
    uint8_t flags = 0;
    for (const std::shared_ptr<Item> &item : m_items)
        flags |= FlagsOf(*item);
    m_walk.itemFlags = flags;
    PublishWalkCell();
}

void Tile::InsertItem(size_t index, std::shared_ptr<Item> item)
{
    // The raw pointer is taken before the move empties the parameter. Adding an item can only set
    // flags, so OR-ing in its own is enough here.
    Item *added = item.get();
    if (index == m_items.size())
        m_items.push_back(std::move(item));
    else
        m_items.insert(m_items.begin() + std::ptrdiff_t(index), std::move(item));
    m_walk.itemFlags |= FlagsOf(*added);
    GameMap::Instance().RegisterItem(added);
}

void Tile::AddItem(std::shared_ptr<Item> item, int index)
{
    if (!item)
        return;
    GameMap &map = GameMap::Instance();
    map.InitItemAnimation(item);
    // PlaceItem reports how many revision bumps the change is worth, possibly 0, and leaves
    // publishing and bumping to its caller, so that a batch can do both once at the end.
    const int bumps = PlaceItem(std::move(item), index);
    PublishWalkCell();
    map.BumpRevision(uint64_t(bumps));
}

int Tile::PlaceItem(std::shared_ptr<Item> item, int index)
{
    // The reference outlives the moves below, since the stack owns the item once it is inserted.
    const Item &added = *item;
    size_t at = m_items.size();
    // An index equal to the size is valid and means on top. A negative or larger one selects the
    // place by stack class.
    if (index >= 0 && size_t(index) <= m_items.size()) {
        at = size_t(index);
    } else {
        const uint8_t newClass = added.GetStackClass();
        uint32_t n = added.GetCount();
        size_t i = m_items.size();
        // Walks down to the topmost item whose class is not above the new one's, and the new item
        // goes right over it. With classes 0, 1, 5 and a new item of class 3, the 5 is passed, i
        // stops at 1 and at becomes 2.
        while (i-- > 0) {
            const Item &existing = *m_items[i];
            if (existing.GetStackClass() > newClass)
                continue;
            if (added.IsStackable() && existing.GetStackClass() == newClass
                && existing.GetTypeId() == added.GetTypeId()) {
                const uint32_t sum = uint32_t(existing.GetCount()) + n;
                if (sum <= kMaxStack) {
                    if (m_groundStale)
                        RecomputeGroundInfo();
                    return 1;
                }
                n = sum - kMaxStack;
            }
            item->SetCount(uint16_t(n));
            at = i + 1;
            break;
        }
        // The decrement in the loop condition wraps i to this value only when the loop runs out; a
        // break leaves a real index.
        if (i == size_t(-1)) {
            // Nothing of a lower or equal class: on top, not at the bottom.
            InsertItem(m_items.size(), std::move(item));
            if (TypeCode(added) == 'I') {
                // Such an item on top only marks the ground info as stale. The next fold or
                // recompute brings it up to date, and the caller gets no bump to make.
                m_groundStale = true;
                return 0;
            }
            FoldGroundInfoOnTop(added);
            return 1;
        }
    }
    // Compared before InsertItem makes the stack longer. An item put below others cannot be folded
    // in as the last one, so that case recomputes everything.
    const bool onTop = at == m_items.size();
    InsertItem(at, std::move(item));
    if (onTop)
        FoldGroundInfoOnTop(added);
    else
        RecomputeGroundInfo();
    return 1;
}

void Tile::RemoveItem(uint32_t typeId, int index)
{
    if (index < 0 || size_t(index) >= m_items.size())
        return;
    // This copy keeps the item alive after the erase, for unregistering it and for reading its
    // type code.
    const std::shared_ptr<Item> item = m_items[size_t(index)];
    const bool removed = item->GetTypeId() == typeId;
    if (removed) {
        m_items.erase(m_items.begin() + index);
        GameMap::Instance().UnregisterItem(item.get());
        UpdateItemFlags();
    }
    // Reached on a type mismatch too: nothing is removed then, but unless the item's code is 'I'
    // the ground info is still recomputed and the revision bumped.
    if (TypeCode(*item) != 'I')
        UpdateGroundInfo();
    else if (removed)
        m_groundStale = true;
}

// Unregisters the item and moves it to the spare list if there is room and HeldOnlyHere accepts
// it. Otherwise the pointer stays in its slot, and the caller must drop or overwrite it.
void Tile::Release(std::shared_ptr<Item> &item, std::vector<std::shared_ptr<Item>> *spare)
{
    GameMap::Instance().UnregisterItem(item.get());
    if (spare && spare->size() < kMaxSpareItems && HeldOnlyHere(item))
        spare->push_back(std::move(item));
}

void Tile::ClearItems(std::vector<std::shared_ptr<Item>> *spare)
{
    for (std::shared_ptr<Item> &item : m_items)
        Release(item, spare);
    // Some slots may be null by now, moved out by Release. With the stack empty, UpdateGroundInfo
    // below publishes the defaults, such as a ground speed of 100.
    m_items.clear();
    m_walk.itemFlags = 0;
    UpdateGroundInfo();
}

// Fills the slot from the first source that fits: the item already in it, then a spare one, then a
// new one. An empty slot is accepted. Container types never take a spare item. Registration of the
// resulting item is left to the caller.
Item &Tile::RenewItem(std::shared_ptr<Item> &slot, ItemRecord &d, std::vector<std::shared_ptr<Item>> *spare)
{
    if (Renewable(slot, *d.type)) {
        slot->Renew(d);
        return *slot;
    }
    if (slot) {
        Release(slot, spare);
        slot.reset();
    }
    if (!d.type->IsContainer() && spare && !spare->empty()) {
        slot = std::move(spare->back());
        spare->pop_back();
        slot->Renew(d);
    } else {
        slot = CreateItem(*d.type, d.count);
        slot->SetLookByte(d.lookByte);
        slot->TakeAttributes(d.attributes, d.attributeCount);
    }
    return *slot;
}

void Tile::ResizeItems(size_t n, std::vector<std::shared_ptr<Item>> *spare)
{
    for (size_t i = n; i < m_items.size(); ++i)
        Release(m_items[i], spare);
    // The old size, read before the resize. Going from 3 to 5 items, slots 3 and 4 are filled from
    // the spare list, or stay null when it runs out, for RenewItem to fill. When shrinking, i
    // already lies past n and the loop does nothing.
    size_t i = m_items.size();
    m_items.resize(n);
    // Spare items to be renewed; one a container type needs goes back.
    for (; i < n && spare && !spare->empty(); ++i) {
        m_items[i] = std::move(spare->back());
        spare->pop_back();
    }
}

inline void Tile::FinishReplacing(size_t n)
{
    PublishWalkCell();
    // One bump for the replacement and one for each item: a stack of 3 gives 4.
    GameMap::Instance().BumpRevision(1 + n);
}

void Tile::ResizeAndReplace(ItemRecord *items, size_t n, std::vector<std::shared_ptr<Item>> *spare)
{
    // Once the size matches, ReplaceStack passes its size test, so the two call each other only
    // once.
    ResizeItems(n, spare);
    ReplaceStack(items, n, spare);
}

void Tile::ReplaceItems(ItemRecord *items, size_t n, std::vector<std::shared_ptr<Item>> *spare)
{
    // Most tiles are one plain item, a ground, renewed as it is: nothing
    // called, no register saved.
    if (n == 1 && m_items.size() == 1) {
        ItemType &type = *items->type;
        Item *item = m_items[0].get();
        // Items that are registered for ticks or carry attributes, before or after, need their
        // registration looked at, so they are left to ReplaceStack.
        if (RenewsInPlace(m_items[0], type) && !item->IsTickRegistered() && items->attributeCount == 0
            && item->GetAttributes().empty()) {
            item->Renew(*items);
            ResetWalkAndGround();
            FoldWalkAndGround(type);
            return FinishReplacing(1);
        }
    }
    ReplaceStack(items, n, spare);
}

void Tile::ReplaceStack(ItemRecord *items, size_t n, std::vector<std::shared_ptr<Item>> *spare)
{
    if (m_items.size() != n)
        return ResizeAndReplace(items, n, spare);
    ResetWalkAndGround();
    // Mostly each item is a plain one that only this tile holds, of a type
    // that is no marker or container and does not animate on its own, and
    // lands right on the one before it: renewed in place. From the first
    // other item on, ReplaceInOrder goes on with the exact tests.
    uint8_t belowClass = 0;
    uint32_t belowId = 0;
    std::shared_ptr<Item> *slot = m_items.data();
    for (ItemRecord *d = items, *end = items + n; d != end; ++d, ++slot) {
        ItemType &type = *d->type;
        Item *item = slot->get();
        const uint8_t stackClass = type.stackClass;
        // Leaves the fast loop when the class drops below that of the item underneath, when a
        // stackable item follows one of its own type, or when the slot's item cannot be renewed in
        // place. Items before d are finished and stay folded in.
        if (stackClass < belowClass || (stackClass == belowClass && type.id == belowId && type.stackable)
            || !RenewsInPlace(*slot, type))
            return ReplaceInOrder(items, d, end, slot, spare);
        item->Renew(*d);
        // Such an item ticks only for its attributes (it has some exactly
        // when d gave some).
        if (item->IsTickRegistered() || d->attributeCount != 0)
            GameMap::Instance().UpdateItemRegistration(*item);
        FoldWalkAndGround(type);
        belowClass = stackClass;
        belowId = type.id;
    }
    FinishReplacing(n);
}

// Goes on at d without resetting the walk and ground values, which already hold the items below
// it. Calling it on its own would need ResetWalkAndGround first.
void Tile::ReplaceInOrder(ItemRecord *items, ItemRecord *d, ItemRecord *end, std::shared_ptr<Item> *slot,
                          std::vector<std::shared_ptr<Item>> *spare)
{
    GameMap &map = GameMap::Instance();
    // Taken from the record just before d, which is already in place; the first record has nothing
    // under it.
    uint64_t below = d == items ? 0 : StackKey(*d[-1].type);
    for (; d != end; ++d, ++slot) {
        ItemType &type = *d->type;
        const uint64_t here = StackKey(type);
        // An item that would not come to lie directly on the one below ends the in-place work. It
        // and all after it are placed by stack order instead.
        if (!LandsOn(below, here, type))
            return ReplaceByStackOrder(size_t(slot - m_items.data()), d, size_t(end - d), spare);
        Item &item = RenewItem(*slot, *d, spare);
        map.InitItemAnimation(*slot);
        map.UpdateItemRegistration(item);
        FoldWalkAndGround(type);
        below = here;
    }
    FinishReplacing(size_t(end - items));
}

void Tile::ReplaceByStackOrder(size_t from, ItemRecord *rest, size_t count, std::vector<std::shared_ptr<Item>> *spare)
{
    GameMap &map = GameMap::Instance();
    // Main thread only: one list serves every tile.
    static std::vector<std::shared_ptr<Item>> fresh;
    fresh.clear();
    for (size_t i = 0; i < count; ++i) {
        // All remaining items are taken out before any is placed, since inserting shifts the
        // slots. They are unregistered here because InsertItem registers each one again.
        std::shared_ptr<Item> &slot = fresh.emplace_back(std::move(m_items[from + i]));
        map.UnregisterItem(slot.get());
        RenewItem(slot, rest[i], spare);
    }
    // Cuts off the slots just emptied, so PlaceItem sees only the finished items below.
    m_items.resize(from);
    // The items below stand as adding them one by one would have left them.
    int bumps = 1 + int(from);
    for (std::shared_ptr<Item> &item : fresh) {
        map.InitItemAnimation(item);
        // With 2 items kept and 3 placed at one bump each, the total is 1 + 2 + 3 = 6, the same as
        // FinishReplacing gives for 5. It is lower when PlaceItem returns 0.
        bumps += PlaceItem(std::move(item), -1);
    }
    // Items merged into a stack go here.
    fresh.clear();
    PublishWalkCell();
    map.BumpRevision(uint64_t(bumps));
}

std::shared_ptr<Item> Tile::GetItem(unsigned index) const
{
    return index < m_items.size() ? m_items[index] : std::shared_ptr<Item>();
}

// An entry with the same type and origin is replaced rather than doubled, and the new one starts
// over at the end of the list. The tile registers for ticking only if the item needs it.
void Tile::AddGroupItem(uint32_t typeId, uint8_t origin)
{
    const auto same = std::find_if(m_groupItems.begin(), m_groupItems.end(),
                                   [&](const GroupItem &g) {
                                       return g.item && g.item->GetTypeId() == typeId
                                           && g.origin == origin;
                                   });
    if (same != m_groupItems.end())
        m_groupItems.erase(same);
    GroupItem entry;
    entry.item = CreateItem(typeId, 1);
    entry.origin = origin;
    m_groupItems.push_back(entry);
    if (entry.item && entry.item->NeedsTick())
        GameMap::Instance().RegisterEffectTile(this);
}

// Advances each group item and drops those without an item or a known type, or whose cycle has
// ended. Returns whether a remaining one still needs ticks.
bool Tile::TickGroupItems(uint64_t elapsedUs)
{
    const ItemTypeDatabase &types = ItemTypeDatabase::Instance();
    bool animated = false;
    for (auto it = m_groupItems.begin(); it != m_groupItems.end();) {
        Item *item = it->item.get();
        if (!item || !types.FindType(item->GetTypeId())) {
            // erase returns the next entry, so the loop must not advance again.
            it = m_groupItems.erase(it);
            continue;
        }
        if (item->Tick(elapsedUs) == Item::CycleEnded) {
            it = m_groupItems.erase(it);
            continue;
        }
        if (item->NeedsTick())
            animated = true;
        ++it;
    }
    return animated;
}

void Tile::AddCreature(const std::shared_ptr<Creature> &creature)
{
    if (!creature)
        return;
    // The old tile is left first, because RemoveCreature resets the creature's tile position; done
    // after SetTilePosition, it would wipe the new one.
    if (creature->GetTilePosition() != m_position) {
        if (const std::shared_ptr<Tile> previous =
                GameMap::Instance().GetTile(creature->GetTilePosition(), false))
            previous->RemoveCreature(creature);
    }
    // A creature that is not present is added only at 0 health percent. Otherwise it has left its
    // old tile and joins none.
    if (!creature->IsPresent() && creature->GetHealthPercent() != 0)
        return;
    creature->SetTilePosition(m_position);
    if (std::find(m_creatures.begin(), m_creatures.end(), creature) == m_creatures.end()) {
        m_creatures.push_back(creature);
        m_hasCreatures = true;
    }
}

void Tile::RemoveCreature(const std::shared_ptr<Creature> &creature)
{
    // A creature not listed here keeps its tile position, so a late call cannot reset one that has
    // moved on.
    const auto it = std::find(m_creatures.begin(), m_creatures.end(), creature);
    if (it == m_creatures.end())
        return;
    m_creatures.erase(it);
    creature->SetTilePosition(Position(0, 0, 0));
}

void Tile::SetExpiry(uint64_t expiryMs, uint32_t durationMs)
{
    m_expiryMs = expiryMs;
    m_expiryDurationMs = durationMs;
}

float Tile::GetExpiryPercent() const
{
    const qint64 now = Clock::NowMs();
    // Rules out a division by zero, a negative time turning huge as unsigned, and a wrapped
    // difference after expiry. With 3000 ms left of 4000 the result is 75; 5000 left of 4000 is
    // capped to 100.
    if (m_expiryDurationMs == 0 || now < 0 || uint64_t(now) >= m_expiryMs)
        return 0.0f;
    const double percent = double(m_expiryMs - uint64_t(now)) * 100.0 / double(m_expiryDurationMs);
    return float(std::min(percent, 100.0));
}

std::shared_ptr<Creature> Tile::GetTopCreature() const
{
    const WorldContext *world = WorldContext::Current();
    if (!world)
        return {};
    const std::vector<std::shared_ptr<Creature>> here = world->GetCreaturesAt(m_position, true);
    // Searched from the back of the world's list, not m_creatures. Interactive creatures with
    // health left win; the second pass accepts those at 0 percent.
    for (auto it = here.rbegin(); it != here.rend(); ++it) {
        if ((*it)->IsInteractive() && (*it)->GetHealthPercent() != 0)
            return *it;
    }
    for (auto it = here.rbegin(); it != here.rend(); ++it) {
        if ((*it)->IsInteractive())
            return *it;
    }
    return {};
}

std::shared_ptr<Creature> Tile::GetTopMovableCreature() const
{
    const WorldContext *world = WorldContext::Current();
    if (!world)
        return {};
    const std::vector<std::shared_ptr<Creature>> here = world->GetCreaturesAt(m_position, true);
    for (auto it = here.rbegin(); it != here.rend(); ++it) {
        const Creature &c = **it;
        // Unlike GetTopCreature there is no second pass: creatures with no health or a speed of 0
        // are never returned.
        if (c.IsInteractive() && c.GetHealthPercent() != 0 && c.GetSpeed() != 0)
            return *it;
    }
    return {};
}

// Takes the topmost item of stack class 0, 1, 3 or 5. If there is none, the bottom item is
// returned, and null only for an empty tile.
std::shared_ptr<Item> Tile::GetTopUseItem() const
{
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        const uint8_t c = (*it)->GetStackClass();
        if (c == 0 || c == 1 || c == 3 || c == 5)
            return *it;
    }
    return m_items.empty() ? std::shared_ptr<Item>() : m_items.front();
}

std::shared_ptr<Item> Tile::GetTopFlaggedItem() const
{
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        const ItemType *type = (*it)->GetType();
        if (type && type->movable != 0)
            return *it;
    }
    return {};
}

// An item of use kind 2 is preferred wherever it lies in the stack. Failing that, the top use item
// counts if its use kind is not 0.
std::shared_ptr<Item> Tile::GetTopKind2Item() const
{
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        const ItemType *type = (*it)->GetType();
        if (type && type->useKind == 2)
            return *it;
    }
    const std::shared_ptr<Item> use = GetTopUseItem();
    if (use && use->GetType() && use->GetType()->useKind != 0)
        return use;
    return {};
}

bool Tile::HasNeighbourFlagItem() const
{
    return std::any_of(m_items.begin(), m_items.end(), [](const std::shared_ptr<Item> &item) {
        return item->GetType() && item->GetType()->neighbourFlag;
    });
}

bool Tile::HasBlockingCreature(const WorldContext &world) const
{
    return world.HasBlockingCreatureAt(m_position);
}

bool Tile::IsWalkable(bool strict, bool checkCreatures) const
{
    const WorldContext *world = WorldContext::Current();
    // Without a world no tile is walkable. The ground test comes first, so the creature lookup is
    // made only for tiles that pass it.
    if (!world || !IsWalkableGround(strict))
        return false;
    return !checkCreatures || !HasBlockingCreature(*world);
}
