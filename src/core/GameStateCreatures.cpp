// The creature table of GameState and what walks it.
#include "core/GameState.h"

#include "core/PlayerSession.h"
#include "world/Creature.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <algorithm>
#include <iterator>

namespace {

// False for every id while the session has no local player, so nothing is exempt from removal
// then.
bool IsLocalPlayer(uint32_t id)
{
    const auto player = PlayerSession::Instance().GetLocalPlayer();
    return player && player->GetId() == id;
}

} // namespace

void GameState::AddCreature(const std::shared_ptr<Creature> &creature)
{
    if (!creature)
        return;
    creature->SetAnimation('S', creature->GetDirection());
    // A creature this one replaces leaves the effect set with the table.
    const std::shared_ptr<Creature> replaced = m_creatures.value(creature->GetId());
    // The table holds one creature per id, but the effect set is keyed by pointer. Without this
    // the replaced object would stay alive in the set and go on being updated. Adding the same
    // object again leaves its membership alone.
    if (replaced && replaced != creature)
        m_effectCreatures.erase(replaced);
    m_creatures.insert(creature->GetId(), creature);
    ForgetSpots();
    if (creature->HasAnimatedEffectItems())
        m_effectCreatures.insert(creature);
}

void GameState::RemoveCreature(uint32_t id)
{
    if (IsLocalPlayer(id))
        return;
    const auto it = m_creatures.find(id);
    if (it == m_creatures.end())
        return;
    // This copy keeps the creature alive past the erase, which may drop the table's last reference
    // and also ends the use of the iterator.
    const std::shared_ptr<Creature> creature = it.value();
    m_creatures.erase(it);
    ForgetSpots();
    m_walking.remove(id);
    m_appearance.remove(id);
    if (creature) {
        creature->ClearEffects();
        m_effectCreatures.erase(creature);
    }
}

void GameState::ForgetSpots()
{
    for (CreatureSpots &spots : m_spots) {
        // The occupied bits may stay stale here, because readers check valid first and FillSpots
        // zeroes them. Clearing the places also releases the cache's shared pointers to removed
        // creatures.
        spots.valid = false;
        spots.at.clear();
    }
}

void GameState::FillSpots(CreatureSpots &spots, bool walkingShift, uint64_t placement) const
{
    // The places are emptied rather than dropped: most creatures stay where
    // they were, and their lists keep their room.
    for (auto &placed : spots.at)
        placed.clear();
    spots.occupied.fill(0);
    for (const auto &c : m_creatures) {
        if (!c)
            continue;
        Position p = c->GetPosition();
        // Files a walking creature one cell further on x, y or both, by direction: with direction
        // 7 at (100, 200) it is found at (101, 201). The creature's own position is not changed.
        if (walkingShift && c->GetState() == 'W') {
            const uint8_t d = c->GetDirection();
            if (d == 4 || d == 5 || d == 7)
                p.x = uint16_t(p.x + 1);
            if (d == 1 || d == 7 || d == 8)
                p.y = uint16_t(p.y + 1);
        }
        spots.at[p].push_back(c);
        // For (100, 200) the remainders are 4 and 8, so the bit is 8 * 32 + 4 = 260, which is bit
        // 4 of word 4.
        const unsigned bit = CreatureSpots::BitOf(p);
        spots.occupied[bit >> 6] |= uint64_t(1) << (bit & 63);
    }
    // Places left empty by the refill go, so that Find answers null for them instead of an empty
    // list and the table does not grow with every place ever visited.
    for (auto it = spots.at.begin(); it != spots.at.end();)
        it = it->empty() ? spots.at.erase(it) : std::next(it);
    spots.valid = true;
    spots.placement = placement;
}

const std::vector<std::shared_ptr<Creature>> *GameState::PlacedAt(const Position &position, bool walkingShift) const
{
    // The minimap's walk test asks for every cell of a description: most
    // places hold nobody, and their bit tells so without a look-up.
    const CreatureSpots &spots = m_spots[walkingShift ? 1 : 0];
    // A set bit only says that someone may be there, since places 32 cells apart share it; Find
    // then settles it. A clear bit is final.
    if (spots.valid && spots.placement == Creature::PlacementRevision())
        return spots.MayHold(position) ? spots.Find(position) : nullptr;
    return FillAndFind(position, walkingShift);
}

// The returned list lives inside the cache, so the next refill or ForgetSpots ends its validity.
[[gnu::noinline]] const std::vector<std::shared_ptr<Creature>> *GameState::FillAndFind(const Position &position,
                                                                                      bool walkingShift) const
{
    CreatureSpots &spots = m_spots[walkingShift ? 1 : 0];
    FillSpots(spots, walkingShift, Creature::PlacementRevision());
    return spots.MayHold(position) ? spots.Find(position) : nullptr;
}

[[gnu::noinline]] const std::vector<std::shared_ptr<Creature>> *GameState::CreatureSpots::Find(
    const Position &position) const
{
    const auto it = at.constFind(position);
    return it == at.constEnd() ? nullptr : &it.value();
}

// The result holds its own shared pointers, so unlike the list from PlacedAt it stays usable when
// the caller adds, moves or removes creatures while walking it.
std::vector<std::shared_ptr<Creature>> GameState::GetCreaturesAt(const Position &position, bool walkingShift) const
{
    std::vector<std::shared_ptr<Creature>> present;
    const std::vector<std::shared_ptr<Creature>> *placed = PlacedAt(position, walkingShift);
    if (!placed)
        return present;
    // The places are cached, presence is not: a creature that dies or comes
    // back changes no place.
    std::copy_if(placed->begin(), placed->end(), std::back_inserter(present),
                 [](const std::shared_ptr<Creature> &c) { return c->IsPresent(); });
    return present;
}

void GameState::RemoveCreaturesOutOfRange(const Position &centre)
{
    const auto player = PlayerSession::Instance().GetLocalPlayer();
    // Collected first, because removing from the table inside the loop over it would invalidate
    // the iteration. The local player is spared both as an object and by id; without one, every
    // creature out of range goes.
    std::vector<std::shared_ptr<Creature>> gone;
    for (const auto &c : m_creatures)
        if (c && c != player && !(player && c->GetId() == player->GetId()) &&
            !Position::IsInRange(centre, c->GetPosition(), 11, 7))
            gone.push_back(c);
    for (const auto &c : gone) {
        // Off its tile first, so no tile holds a creature the table dropped.
        // The tile that lists it is the one at its tile position.
        if (const auto tile = GameMap::Instance().GetTile(c->GetTilePosition(), false))
            tile->RemoveCreature(c);
        m_effectCreatures.erase(c);
        // The id can still be read after this, since the collected list holds the creature until
        // the function ends.
        m_creatures.remove(c->GetId());
        ForgetSpots();
        m_walking.remove(c->GetId());
        m_appearance.remove(c->GetId());
    }
}

bool GameState::HasBlockingCreatureAt(const Position &p) const
{
    // The minimap asks for every cell of a description: most hold nobody.
    if (NobodyPlacedAt(p, Creature::PlacementRevision()))
        return false;
    const std::vector<std::shared_ptr<Creature>> *placed = PlacedAt(p, false);
    if (!placed)
        return false;
    const Creature *player = PlayerSession::Instance().localPlayer.get();
    for (const std::shared_ptr<Creature> &c : *placed) {
        if (c->IsPresent() && c->BlocksWalking(player))
            return true;
    }
    return false;
}

// Applies the same presence and blocking tests as HasBlockingCreatureAt, but in one pass over the
// table. The old contents of out are dropped, and a position appears once for each blocking
// creature on it.
void GameState::WalkBlockingCreaturePositions(const Creature *localPlayer, std::vector<Position> &out) const
{
    out.clear();
    for (const std::shared_ptr<Creature> &c : m_creatures) {
        if (c && c->IsPresent() && c->BlocksWalking(localPlayer))
            out.push_back(c->GetPosition());
    }
}

void GameState::ForgetCreaturesButLocalPlayer()
{
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    // The ids are gathered first because RemoveCreature erases from the table. Going through it
    // also drops the walking flag, the appearance number and the effect membership of each
    // creature.
    std::vector<uint32_t> ids;
    for (auto it = m_creatures.cbegin(); it != m_creatures.cend(); ++it) {
        if (!player || it.key() != player->GetId())
            ids.push_back(it.key());
    }
    for (uint32_t id : ids)
        RemoveCreature(id);
}

void GameState::AdvanceCreatureAnimations()
{
    for (const auto &c : m_creatures)
        if (c)
            c->AdvanceAnimation();
}

void GameState::UpdateCreatureEffects(int64_t elapsedUs)
{
    // A creature may leave the set from inside its own update; walk a copy.
    const std::vector<std::shared_ptr<Creature>> members(m_effectCreatures.begin(), m_effectCreatures.end());
    // A negative elapsed time counts as 0; cast directly, -1 would become a huge unsigned step. A
    // false result takes the creature out of the set, and erasing one that already left during its
    // update does nothing.
    for (const auto &c : members)
        if (!c->UpdateEffects(uint64_t(std::max<int64_t>(elapsedUs, 0))))
            m_effectCreatures.erase(c);
}

void GameState::AddEffectCreature(const std::shared_ptr<Creature> &creature)
{
    if (creature)
        m_effectCreatures.insert(creature);
}

void GameState::RemoveEffectCreature(const std::shared_ptr<Creature> &creature)
{
    if (creature)
        m_effectCreatures.erase(creature);
}

// The set is keyed by shared pointer, so a raw pointer has to be searched for one by one.
void GameState::RemoveEffectCreature(const Creature *creature)
{
    if (!creature)
        return;
    for (auto it = m_effectCreatures.begin(); it != m_effectCreatures.end(); ++it)
        if (it->get() == creature) {
            // The erase ends the iterator's validity, hence the return at once. It may also
            // release the last reference, after which the passed pointer must not be used.
            m_effectCreatures.erase(it);
            return;
        }
}

bool GameState::HasEffectCreature(const Creature *creature) const
{
    for (const auto &c : m_effectCreatures)
        if (c.get() == creature)
            return true;
    return false;
}

void GameState::StampCreature(Creature &creature)
{
    // Counted up before use, so the first number given is 1 and 0 is left to mean never stamped.
    // Stamping a creature again makes it the newest.
    ++m_appearanceCounter;
    m_appearance.insert(creature.GetId(), m_appearanceCounter);
}

uint32_t GameState::GetAppearanceNumber(const Creature &creature) const
{
    return m_appearance.value(creature.GetId(), 0);
}

void GameState::SetCreatureWalking(uint32_t id, uint8_t value)
{
    // Ids outside the table are refused, so a late message cannot leave a walking flag behind for
    // a creature already removed. Any non-zero value sets the flag.
    if (!m_creatures.contains(id))
        return;
    if (value)
        m_walking.insert(id);
    else
        m_walking.remove(id);
}
