// The creature-table operations of GameState that the world model and the
// game view call. They are defined weak: the game state's own definitions,
// once present, take precedence at link time.

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "world/Creature.h"
#include "world/Direction.h"

#define KV_WEAK __attribute__((weak))

// The animation is set to 'S' with the direction the creature already has. One that arrives with
// animated effect items also joins the effect set, or UpdateCreatureEffects would not reach it.
KV_WEAK void GameState::AddCreature(const std::shared_ptr<Creature> &creature)
{
    if (!creature)
        return;
    creature->SetAnimation('S', creature->GetDirection());
    m_creatures.insert(creature->GetId(), creature);
    if (creature->HasAnimatedEffectItems())
        m_effectCreatures.insert(creature);
}

KV_WEAK void GameState::RemoveCreature(uint32_t id)
{
    // The local player's id is refused before either table is touched, so the player stays
    // registered.
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    if (player && player->GetId() == id)
        return;
    const std::shared_ptr<Creature> creature = m_creatures.value(id);
    if (!creature)
        return;
    creature->ClearEffects();
    // The effect set holds its own share: left in it, a removed creature would stay alive until
    // UpdateEffects returned false for it.
    RemoveEffectCreature(creature.get());
    m_creatures.remove(id);
}

KV_WEAK std::vector<std::shared_ptr<Creature>> GameState::GetCreaturesAt(const Position &position,
                                                                         bool walkingShift) const
{
    std::vector<std::shared_ptr<Creature>> found;
    for (const std::shared_ptr<Creature> &c : m_creatures) {
        if (!c->IsPresent())
            continue;
        // With walkingShift, a creature in state 'W' is matched by its drawing cell and no longer
        // by its own position when the two differ.
        const Position at = walkingShift && c->GetState() == 'W'
            ? Direction::DrawingCell(c->GetPosition(), c->GetDirection())
            : c->GetPosition();
        if (at == position)
            found.push_back(c);
    }
    return found;
}

KV_WEAK void GameState::UpdateCreatureEffects(int64_t elapsedUs)
{
    // A negative time counts as 0; cast directly, -1 would become 18446744073709551615.
    const uint64_t elapsed = elapsedUs > 0 ? uint64_t(elapsedUs) : 0;
    for (auto it = m_effectCreatures.begin(); it != m_effectCreatures.end();) {
        // erase returns the next entry, so only the other branch advances the iterator.
        if (!(*it)->UpdateEffects(elapsed))
            it = m_effectCreatures.erase(it);
        else
            ++it;
    }
}

KV_WEAK void GameState::AddEffectCreature(const std::shared_ptr<Creature> &creature)
{
    if (creature)
        m_effectCreatures.insert(creature);
}

KV_WEAK void GameState::RemoveEffectCreature(const std::shared_ptr<Creature> &creature)
{
    RemoveEffectCreature(creature.get());
}

// Searches by address, since the caller may have no shared pointer. It returns right after the
// erase, which invalidates the iterator; a creature not in the set changes nothing.
KV_WEAK void GameState::RemoveEffectCreature(const Creature *creature)
{
    for (auto it = m_effectCreatures.begin(); it != m_effectCreatures.end(); ++it) {
        if (it->get() == creature) {
            m_effectCreatures.erase(it);
            return;
        }
    }
}

KV_WEAK bool GameState::HasEffectCreature(const Creature *creature) const
{
    for (const std::shared_ptr<Creature> &c : m_effectCreatures) {
        if (c.get() == creature)
            return true;
    }
    return false;
}
