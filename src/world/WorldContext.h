#pragma once
// The few things the world model asks of the game state and the player
// session, gathered in one place so that the world's files need not include
// them: the current game state (GameState::Current, null while there is
// none) and the local player.

#include <cstdint>
#include <memory>
#include <vector>

class Creature;
class GameState;
class PartyMember;
struct Position;

namespace WorldContext {

GameState *State();
std::shared_ptr<Creature> LocalPlayer();

std::vector<std::shared_ptr<Creature>> CreaturesAt(GameState *state, const Position &p,
                                                   bool walkingShift);
// Whether a present creature there blocks walking for the local player.
bool HasBlockingCreatureAt(GameState *state, const Position &p);
// Every present creature whose own position blocks walking there (the
// creature test of Tile::IsWalkable, where the local player is the one
// given), gathered in one pass into out.
void WalkBlockingCreaturePositions(GameState *state, const Creature *localPlayer, std::vector<Position> &out);
std::shared_ptr<PartyMember> FindPartyMember(const GameState *state, uint32_t id);
void ForgetCreaturesButLocalPlayer(GameState *state);
void UpdateCreatureEffects(GameState *state, uint64_t elapsedUs);
void AddEffectCreature(GameState *state, const std::shared_ptr<Creature> &creature);
void RemoveEffectCreature(GameState *state, const Creature *creature);

} // namespace WorldContext
