#include "world/Tile.h"

#include "core/Clock.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "world/Creature.h"
#include "world/GameMap.h"
#include "world/WorldContext.h"

#include <algorithm>
#include <typeinfo>

namespace {

constexpr uint16_t kMaxStack = 100;
// Enough for the tiles of one description in a row; more are freed.
constexpr size_t kMaxSpareItems = 64;

char TypeCode(const Item &item)
{
    const ItemType *type = item.GetType();
    return type ? char(type->typeCode) : '\0';
}

} // namespace

Tile::Tile(const Position &p) : m_position(p) {}

Tile::~Tile()
{
    GameMap &map = GameMap::Instance();
    for (const std::shared_ptr<Item> &item : m_items)
        map.UnregisterItem(item.get());
    map.UnregisterEffectTile(this);
}

void Tile::UpdateGroundInfo()
{
    uint8_t seeThrough = 1;
    uint8_t colour = 0;
    uint8_t speed = 100;
    for (const std::shared_ptr<Item> &item : m_items) {
        const ItemType *type = item->GetType();
        if (!type)
            continue;
        speed = std::max<uint8_t>(speed, type->groundSpeed);
        if (type->minimapColor != 0)
            colour = type->minimapColor;
        if (!type->seeThrough)
            seeThrough = 0;
    }
    m_seeThrough = seeThrough;
    m_groundColour = colour;
    m_walk.groundSpeed = speed;
    m_groundStale = false;
    PublishWalkCell();
    GameMap::Instance().BumpRevision();
}

void Tile::UpdateGroundInfoOnTop(const Item &item)
{
    if (m_groundStale) {
        UpdateGroundInfo();
        return;
    }
    if (const ItemType *type = item.GetType()) {
        m_walk.groundSpeed = std::max<uint8_t>(m_walk.groundSpeed, type->groundSpeed);
        if (type->minimapColor != 0)
            m_groundColour = type->minimapColor;
        if (!type->seeThrough)
            m_seeThrough = 0;
    }
    PublishWalkCell();
    GameMap::Instance().BumpRevision();
}

void Tile::RefreshGroundInfo()
{
    if (m_groundStale)
        UpdateGroundInfo();
    else
        GameMap::Instance().BumpRevision();
}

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
    Item *added = item.get();
    if (index == m_items.size())
        m_items.push_back(std::move(item));
    else
        m_items.insert(m_items.begin() + std::ptrdiff_t(index), std::move(item));
    m_walk.itemFlags |= FlagsOf(*added);
    PublishWalkCell();
    GameMap::Instance().RegisterItem(added);
}

void Tile::AddItem(std::shared_ptr<Item> item, int index)
{
    if (!item)
        return;
    GameMap::Instance().InitItemAnimation(item);
    const Item &added = *item;
    size_t at = m_items.size();
    if (index >= 0 && size_t(index) <= m_items.size()) {
        at = size_t(index);
    } else {
        const uint8_t newClass = added.GetStackClass();
        uint32_t n = added.GetCount();
        size_t i = m_items.size();
        while (i-- > 0) {
            const Item &existing = *m_items[i];
            if (existing.GetStackClass() > newClass)
                continue;
            if (added.IsStackable() && existing.GetStackClass() == newClass
                && existing.GetTypeId() == added.GetTypeId()) {
                const uint32_t sum = uint32_t(existing.GetCount()) + n;
                if (sum <= kMaxStack) {
                    RefreshGroundInfo();
                    return;
                }
                n = sum - kMaxStack;
            }
            item->SetCount(uint16_t(n));
            at = i + 1;
            break;
        }
        if (i == size_t(-1)) {
            // Nothing of a lower or equal class: on top, not at the bottom.
            InsertItem(m_items.size(), std::move(item));
            if (TypeCode(added) != 'I')
                UpdateGroundInfoOnTop(added);
            else
                m_groundStale = true;
            return;
        }
    }
    const bool onTop = at == m_items.size();
    InsertItem(at, std::move(item));
    if (onTop)
        UpdateGroundInfoOnTop(added);
    else
        UpdateGroundInfo();
}

void Tile::RemoveItem(uint32_t typeId, int index)
{
    if (index < 0 || size_t(index) >= m_items.size())
        return;
    const std::shared_ptr<Item> item = m_items[size_t(index)];
    const bool removed = item->GetTypeId() == typeId;
    if (removed) {
        m_items.erase(m_items.begin() + index);
        GameMap::Instance().UnregisterItem(item.get());
        UpdateItemFlags();
    }
    if (TypeCode(*item) != 'I')
        UpdateGroundInfo();
    else if (removed)
        m_groundStale = true;
}

void Tile::ClearItems(std::vector<std::shared_ptr<Item>> *spare)
{
    GameMap &map = GameMap::Instance();
    for (std::shared_ptr<Item> &item : m_items) {
        map.UnregisterItem(item.get());
        if (spare && spare->size() < kMaxSpareItems && item.use_count() == 1 && typeid(*item) == typeid(Item))
            spare->push_back(std::move(item));
    }
    m_items.clear();
    m_walk.itemFlags = 0;
    UpdateGroundInfo();
}

std::shared_ptr<Item> Tile::GetItem(unsigned index) const
{
    return index < m_items.size() ? m_items[index] : std::shared_ptr<Item>();
}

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

bool Tile::TickGroupItems(uint64_t elapsedUs)
{
    const ItemTypeDatabase &types = ItemTypeDatabase::Instance();
    bool animated = false;
    for (auto it = m_groupItems.begin(); it != m_groupItems.end();) {
        Item *item = it->item.get();
        if (!item || !types.FindType(item->GetTypeId())) {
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
    if (creature->GetTilePosition() != m_position) {
        if (const std::shared_ptr<Tile> previous =
                GameMap::Instance().GetTile(creature->GetTilePosition(), false))
            previous->RemoveCreature(creature);
    }
    if (!creature->IsPresent() && creature->GetHealthPercent() != 0)
        return;
    creature->SetTilePosition(m_position);
    if (std::find(m_creatures.begin(), m_creatures.end(), creature) == m_creatures.end())
        m_creatures.push_back(creature);
}

void Tile::RemoveCreature(const std::shared_ptr<Creature> &creature)
{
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
    if (m_expiryDurationMs == 0 || now < 0 || uint64_t(now) >= m_expiryMs)
        return 0.0f;
    const double percent = double(m_expiryMs - uint64_t(now)) * 100.0 / double(m_expiryDurationMs);
    return float(std::min(percent, 100.0));
}

std::shared_ptr<Creature> Tile::GetTopCreature() const
{
    GameState *state = WorldContext::State();
    if (!state)
        return {};
    const std::vector<std::shared_ptr<Creature>> here = WorldContext::CreaturesAt(state, m_position, true);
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
    GameState *state = WorldContext::State();
    if (!state)
        return {};
    const std::vector<std::shared_ptr<Creature>> here = WorldContext::CreaturesAt(state, m_position, true);
    for (auto it = here.rbegin(); it != here.rend(); ++it) {
        const Creature &c = **it;
        if (c.IsInteractive() && c.GetHealthPercent() != 0 && c.GetSpeed() != 0)
            return *it;
    }
    return {};
}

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

bool Tile::IsPathable() const
{
    return !m_items.empty() && (m_walk.itemFlags & (HasUnpathable | HasGround)) == HasGround;
}

bool Tile::HasBlockingCreature(GameState *state) const
{
    const std::shared_ptr<Creature> player = WorldContext::LocalPlayer();
    for (const std::shared_ptr<Creature> &c : WorldContext::CreaturesAt(state, m_position, false)) {
        if (c->BlocksWalking(player.get()))
            return true;
    }
    return false;
}

bool Tile::IsWalkable(bool strict, bool checkCreatures) const
{
    GameState *state = WorldContext::State();
    if (!state || !IsWalkableGround(strict))
        return false;
    return !checkCreatures || !HasBlockingCreature(state);
}

Tile::Passability Tile::GetPassability() const
{
    Passability p;
    p.pathable = IsPathable();
    GameState *state = WorldContext::State();
    if (!state || !IsWalkableGround(false))
        return p;
    p.walkable = !HasBlockingCreature(state);
    p.strictWalkable = p.walkable && (m_walk.itemFlags & HasAvoided) == 0;
    return p;
}
