#include "world/WorldContext.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "world/Creature.h"
#include "world/Direction.h"
#include "world/PartyMember.h"

namespace WorldContext {

GameState *State()
{
    return GameState::Current();
}

std::shared_ptr<Creature> LocalPlayer() { return PlayerSession::Instance().GetLocalPlayer(); }

std::vector<std::shared_ptr<Creature>> CreaturesAt(GameState *state, const Position &p, bool walkingShift)
{
    return state->GetCreaturesAt(p, walkingShift);
}

bool HasBlockingCreatureAt(GameState *state, const Position &p)
{
    // The minimap asks for every cell of a description: most hold nobody.
    if (state->NobodyPlacedAt(p, Creature::PlacementRevision()))
        return false;
    const std::vector<std::shared_ptr<Creature>> *placed = state->PlacedAt(p, false);
    if (!placed)
        return false;
    const Creature *player = PlayerSession::Instance().localPlayer.get();
    for (const std::shared_ptr<Creature> &c : *placed) {
        if (c->IsPresent() && c->BlocksWalking(player))
            return true;
    }
    return false;
}

void WalkBlockingCreaturePositions(GameState *state, const Creature *localPlayer, std::vector<Position> &out)
{
    out.clear();
    for (const std::shared_ptr<Creature> &c : state->Creatures()) {
        if (c && c->IsPresent() && c->BlocksWalking(localPlayer))
            out.push_back(c->GetPosition());
    }
}

std::shared_ptr<PartyMember> FindPartyMember(const GameState *state, uint32_t id)
{
    return state->FindPartyMember(id);
}

void ForgetCreaturesButLocalPlayer(GameState *state)
{
    const std::shared_ptr<Creature> player = LocalPlayer();
    std::vector<uint32_t> ids;
    for (auto it = state->Creatures().cbegin(); it != state->Creatures().cend(); ++it) {
        if (!player || it.key() != player->GetId())
            ids.push_back(it.key());
    }
    for (uint32_t id : ids)
        state->RemoveCreature(id);
}

void UpdateCreatureEffects(GameState *state, uint64_t elapsedUs)
{
    state->UpdateCreatureEffects(int64_t(elapsedUs));
}

void AddEffectCreature(GameState *state, const std::shared_ptr<Creature> &creature)
{
    state->AddEffectCreature(creature);
}

void RemoveEffectCreature(GameState *state, const Creature *creature)
{
    state->RemoveEffectCreature(creature);
}

} // namespace WorldContext
