#pragma once
// A stand-in for the game state as the world model asks it (WorldContext),
// made the current one while it lives: it answers with what the test put
// into it and decides nothing itself. The creatures at a position are the
// ones placed there, in the order placed; a position blocks walking only
// when the test says so; the party is the records the test adds. With a
// local player it is also the source of WorldContext::LocalPlayer.

#include "world/Creature.h"
#include "world/PartyMember.h"
#include "world/WorldContext.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

class StandInWorld final : public WorldContext
{
public:
    StandInWorld() { SetCurrent(this); }
    ~StandInWorld() override
    {
        if (Current() == this)
            SetCurrent(nullptr);
        if (LocalPlayerOf() == this) {
            LocalPlayerOf() = nullptr;
            SetLocalPlayerSource(nullptr);
        }
    }
    StandInWorld(const StandInWorld &) = delete;
    StandInWorld &operator=(const StandInWorld &) = delete;

    void Place(const std::shared_ptr<Creature> &creature) { creatures.push_back(creature); }
    void SetLocalPlayer(const std::shared_ptr<Creature> &player)
    {
        localPlayer = player;
        LocalPlayerOf() = this;
        SetLocalPlayerSource([] { return LocalPlayerOf() ? LocalPlayerOf()->localPlayer : nullptr; });
    }
    std::shared_ptr<PartyMember> AddPartyMember(uint32_t id)
    {
        auto member = std::make_shared<PartyMember>();
        member->id = id;
        party[id] = member;
        return member;
    }

    std::vector<std::shared_ptr<Creature>> GetCreaturesAt(const Position &p, bool) const override
    {
        std::vector<std::shared_ptr<Creature>> here;
        for (const auto &c : creatures)
            if (c->GetPosition() == p)
                here.push_back(c);
        return here;
    }
    bool HasBlockingCreatureAt(const Position &p) const override
    {
        return std::find(blocked.begin(), blocked.end(), p) != blocked.end();
    }
    void WalkBlockingCreaturePositions(const Creature *, std::vector<Position> &out) const override { out = blocked; }
    std::shared_ptr<PartyMember> FindPartyMember(uint32_t id) const override
    {
        const auto it = party.find(id);
        return it == party.end() ? nullptr : it->second;
    }
    void ForgetCreaturesButLocalPlayer() override { ++forgetCalls; }
    void UpdateCreatureEffects(int64_t) override {}
    void AddEffectCreature(const std::shared_ptr<Creature> &creature) override { effectCreatures.push_back(creature.get()); }
    void RemoveEffectCreature(const Creature *creature) override
    {
        effectCreatures.erase(std::remove(effectCreatures.begin(), effectCreatures.end(), creature),
                              effectCreatures.end());
    }

    std::vector<std::shared_ptr<Creature>> creatures;
    std::vector<Position> blocked;
    std::map<uint32_t, std::shared_ptr<PartyMember>> party;
    std::shared_ptr<Creature> localPlayer;
    std::vector<const Creature *> effectCreatures;
    int forgetCalls = 0;

private:
    static StandInWorld *&LocalPlayerOf()
    {
        static StandInWorld *world = nullptr;
        return world;
    }
};
