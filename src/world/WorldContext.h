#pragma once
// What the world model asks of the game state above it: the creatures it
// places, the party and the creatures whose effect items animate. The game
// state implements it and hands itself over while it is the current one
// (GameState::SetCurrent); the player session hands over its local player.
// Main thread only.

#include "base/Position.h"

#include <cstdint>
#include <memory>
#include <vector>

class Creature;
class PartyMember;

class WorldContext
{
public:
    virtual ~WorldContext() = default;

    // The current game state's context, null while there is none.
    static WorldContext *Current();
    static void SetCurrent(WorldContext *context);
    // The session's local player; null while there is none.
    using LocalPlayerSource = std::shared_ptr<Creature> (*)();
    static std::shared_ptr<Creature> LocalPlayer();
    static void SetLocalPlayerSource(LocalPlayerSource source);

    virtual std::vector<std::shared_ptr<Creature>> GetCreaturesAt(const Position &p, bool walkingShift) const = 0;
    // Whether a present creature there blocks walking for the local player.
    virtual bool HasBlockingCreatureAt(const Position &p) const = 0;
    // Every present creature whose own position blocks walking there (the
    // creature test of Tile::IsWalkable, where the local player is the one
    // given), gathered in one pass into out.
    virtual void WalkBlockingCreaturePositions(const Creature *localPlayer, std::vector<Position> &out) const = 0;
    virtual std::shared_ptr<PartyMember> FindPartyMember(uint32_t id) const = 0;
    virtual void ForgetCreaturesButLocalPlayer() = 0;
    virtual void UpdateCreatureEffects(int64_t elapsedUs) = 0;
    virtual void AddEffectCreature(const std::shared_ptr<Creature> &creature) = 0;
    virtual void RemoveEffectCreature(const Creature *creature) = 0;
};
