// Friends, party and guild.
#include "net/GameConnection.h"

#include "core/GameState.h"
#include "core/PartyMember.h"
#include "core/PlayerSession.h"
#include "net/CreatureWindows.h"
#include "world/Creature.h"
#include "world/Direction.h"

namespace {

// Status values and the position of 0x4a: the five values, six bytes.
constexpr std::uint32_t kStatusBlockSize = 26;
// The look, values and colours of 0x89's full record.
constexpr std::uint32_t kFullRecordSize = 35;

bool IsLocalPlayer(std::uint32_t id)
{
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    return player && player->GetId() == id;
}

void RequestPartyUpdate(bool rebuild)
{
    if (CreatureWindows *windows = CreatureWindows::Instance())
        windows->RequestPartyUpdate(rebuild);
}

// The party member of that id, when there is one, takes the percent; its
// bar repaints.
void SetMemberPercent(GameState &state, std::uint32_t id, std::uint8_t PartyMember::*percent, std::uint8_t value)
{
    if (const std::shared_ptr<PartyMember> member = state.FindPartyMember(id)) {
        (*member).*percent = value;
        RequestPartyUpdate(false);
    }
}

} // namespace

void GameConnection::ParsePartyMemberStatus(const MessagePtr &message)
{
    BinaryData &m = *message;
    PartyMember received;
    received.id = m.ReadU32();
    const bool withValues = m.GetRemaining() >= kStatusBlockSize;
    if (withValues) {
        received.health = m.ReadU32();
        received.maxHealth = m.ReadU32();
        received.mana = m.ReadU32();
        received.maxMana = m.ReadU32();
        received.furtherValue = m.ReadU32();
    }
    received.position = m.ReadPosition6();
    if (GameState *state = GameState::Current())
        state->UpdatePartyMemberStatus(received, withValues);
}

void GameConnection::ParsePartyMembers(const MessagePtr &message)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    BinaryData &m = *message;
    const std::uint32_t id = m.ReadU32();
    const std::uint8_t shield = m.ReadU8();
    bool handedOver = false;
    if (shield >= 3 && shield <= 8) {
        if (m.GetRemaining() >= 2) {
            PartyMember received;
            received.id = id;
            received.SetShield(shield);
            received.name = QString::fromUtf8(m.ReadString());
            received.position = m.ReadPosition6();
            received.vocation = m.ReadU8();
            if (m.GetRemaining() >= kFullRecordSize) {
                received.SetOutfitType(m.ReadU32());
                received.health = m.ReadU32();
                received.maxHealth = m.ReadU32();
                received.mana = m.ReadU32();
                received.maxMana = m.ReadU32();
                received.level = m.ReadU32();
                received.furtherValue = m.ReadU32();
                received.further1 = m.ReadU8();
                std::array<std::uint8_t, 6> colours{};
                for (std::uint8_t &colour : colours)
                    colour = m.ReadU8();
                received.SetOutfitColors(colours);
                received.fullRecord = true;
            }
            state->SetPartyMember(received);
            handedOver = true;
        }
    } else if (IsLocalPlayer(id)) {
        state->ClearParty();
    } else if (shield == 0) {
        state->RemovePartyMember(id);
    }
    if (const std::shared_ptr<Creature> c = state->FindCreature(id)) {
        c->SetPartyShield(shield);
        if (!handedOver)
            UpdatePartyMemberFromCreature(c);
    }
    RequestPartyUpdate(true);
}

void GameConnection::ParseCreatureManaPercent(const MessagePtr &message)
{
    const std::uint32_t id = message->ReadU32();
    const std::uint8_t percent = message->ReadU8();
    GameState *state = GameState::Current();
    if (!state)
        return;
    if (const std::shared_ptr<Creature> c = state->FindCreature(id))
        c->SetManaPercent(percent);
    SetMemberPercent(*state, id, &PartyMember::manaPercent, percent);
}

void GameConnection::ParseCreatureHealthPercent(const MessagePtr &message)
{
    const std::uint32_t id = message->ReadU32();
    const std::uint8_t percent = message->ReadU8();
    GameState *state = GameState::Current();
    if (!state)
        return;
    if (const std::shared_ptr<Creature> c = state->FindCreature(id)) {
        const bool revives = c->GetHealthPercent() == 0 && percent != 0;
        c->SetHealthPercent(percent);
        if (revives)
            c->Stand();
        else if (percent == 0)
            c->SetAnimation('D', Direction::South);
        // Ordered by health, or a creature that leaves the list: a new list.
        const std::uint8_t order = state->settings.battleOrder;
        RequestBattleListUpdate(order == 5 || order == 6 || percent == 0);
    }
    SetMemberPercent(*state, id, &PartyMember::healthPercent, percent);
}

void GameConnection::SendPartyAction(std::uint32_t id, std::uint8_t action)
{
    BinaryData m(64);
    m.WriteU8(0xd1);
    m.WriteU32(id);
    m.WriteU8(action);
    Send(m);
}

void GameConnection::SendGuildRequest()
{
    BinaryData m;
    m.WriteU8(0x6f);
    m.WriteU8(0);
    Send(m);
}

void GameConnection::RouteSocialMessages(MessageRoutes &routes)
{
    routes.Pending(0x36, "ParseVipEntry");
    routes.Pending(0x37, "ParseVipList");
    routes.Pending(0x38, "ParseVipUpdate");
    routes.Parse<&GameConnection::ParsePartyMemberStatus>(0x4a, "ParsePartyMemberStatus");
    routes.Pending(0x6f, "ParseGuild");
    routes.Parse<&GameConnection::ParsePartyMembers>(0x89, "ParsePartyMembers");
    routes.Parse<&GameConnection::ParseCreatureManaPercent>(0xa2, "ParseCreatureManaPercent");
    routes.Parse<&GameConnection::ParseCreatureHealthPercent>(0xa5, "ParseCreatureHealthPercent");
}
