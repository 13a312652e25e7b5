// The party table of GameState: one record per member, filled by the party
// and creature messages.
#include "core/GameState.h"

#include "core/GameStateWindows.h"
#include "core/PlayerSession.h"
#include "minimap/MinimapManager.h"
#include "world/Creature.h"
#include "world/PartyMember.h"

namespace {

bool OnViewedFloor(int floor) { return floor == MinimapManager::Instance().GetViewPosition().z; }

// A member that left the table loses its big-map marker; one still in it
// has its marker placed anew. oldFloor is the member's floor before the
// record came (-1 for a new member).
void RefreshPartyViews(const PartyMember &member, bool rebuild, bool left = false, int oldFloor = -1)
{
    GameStateWindows *windows = GameStateWindows::Instance();
    if (!windows)
        return;
    // The minimap shows the members on the floor it views: also one that
    // has just left it, whose dot must go.
    if (OnViewedFloor(member.position.z) || OnViewedFloor(oldFloor))
        windows->UpdateMinimap();
    if (left)
        windows->RemoveBigMapPartyMember(member.id);
    else
        windows->UpdateBigMapPartyMember(member.id);
    windows->RequestPartyUpdate(rebuild);
}

} // namespace

void GameState::SetPartyMember(const PartyMember &received)
{
    std::shared_ptr<PartyMember> member = party.value(received.id);
    const int oldFloor = member ? member->position.z : -1;
    if (!member) {
        member = std::make_shared<PartyMember>();
        member->id = received.id;
        party.insert(received.id, member);
    }
    member->name = received.name;
    member->vocation = received.vocation;
    member->position = received.position;
    member->SetShield(received.GetShield());
    if (received.fullRecord) {
        member->SetOutfitType(received.GetOutfitType());
        member->further1 = received.further1;
        member->SetOutfitColors(received.GetOutfitColors());
        member->health = received.health;
        member->maxHealth = received.maxHealth;
        member->healthPercent = received.GetHealthPercent();
        member->mana = received.mana;
        member->maxMana = received.maxMana;
        member->manaPercent = received.GetManaPercent();
        member->level = received.level;
        member->furtherValue = received.furtherValue;
        member->fullRecord = true;
    }
    RefreshPartyViews(*member, true, false, oldFloor);
}

void GameState::UpdatePartyMemberStatus(const PartyMember &received, bool withValues)
{
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    if (player && player->GetId() == received.id)
        return;
    const std::shared_ptr<PartyMember> member = party.value(received.id);
    if (!member)
        return;
    const int oldFloor = member->position.z;
    member->position = received.position;
    if (withValues) {
        member->health = received.health;
        member->maxHealth = received.maxHealth;
        member->mana = received.mana;
        member->maxMana = received.maxMana;
        member->furtherValue = received.furtherValue;
    }
    RefreshPartyViews(*member, false, false, oldFloor);
}

void GameState::RemovePartyMember(uint32_t id)
{
    const std::shared_ptr<PartyMember> member = party.take(id);
    if (member)
        RefreshPartyViews(*member, true, true);
}

void GameState::ClearParty()
{
    const QList<uint32_t> ids = party.keys();
    bool shownOnMinimap = false;
    for (const std::shared_ptr<PartyMember> &member : party)
        shownOnMinimap = shownOnMinimap || (member && OnViewedFloor(member->position.z));
    party.clear();
    GameStateWindows *windows = GameStateWindows::Instance();
    if (!windows)
        return;
    // The dots of the members go with them.
    if (shownOnMinimap)
        windows->UpdateMinimap();
    for (const uint32_t id : ids)
        windows->RemoveBigMapPartyMember(id);
    windows->RequestPartyUpdate(true);
}
