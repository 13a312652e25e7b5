// Friends, party and guild.
#include "net/GameConnection.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "net/CreatureWindows.h"
#include "net/InvalidPacket.h"
#include "net/SocialWindows.h"
#include "world/Creature.h"
#include "world/Direction.h"
#include "world/PartyMember.h"

#include <algorithm>

namespace {

// Status values and the position of 0x4a: the five values, six bytes.
constexpr std::uint32_t kStatusBlockSize = 26;
// The look, values and colours of 0x89's full record.
constexpr std::uint32_t kFullRecordSize = 35;

// False while there is no local player, so the checks built on it treat every id as somebody
// else's.
bool IsLocalPlayer(std::uint32_t id)
{
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    return player && player->GetId() == id;
}

// With rebuild false the party view repaints what it has; true is for when the members themselves
// may have changed. Without the windows the request is dropped.
void RequestPartyUpdate(bool rebuild)
{
    if (CreatureWindows *windows = CreatureWindows::Instance())
        windows->RequestPartyUpdate(rebuild);
}

// The party member of that id, when there is one, takes the percent; its
// bar repaints.
void SetMemberPercent(GameState &state, std::uint32_t id, std::uint8_t PartyMember::*percent, std::uint8_t value)
{
    // The pointer to member picks the field, so mana and health share this one path. An id outside
    // the party writes nothing and asks for no repaint.
    if (const std::shared_ptr<PartyMember> member = state.FindPartyMember(id)) {
        (*member).*percent = value;
        RequestPartyUpdate(false);
    }
}

// The smallest size of one entry of each counted list, a string being its
// two count bytes.
constexpr std::uint32_t kVipEntrySize = 7;
// Six 32-bit fields and two empty strings: 24 + 4 = 28. ReadGuildList adds one more when the
// recruiting byte is present.
constexpr std::uint32_t kGuildListEntrySize = 28;
// Id, empty name, rank, a 64-bit float, one byte, level and vocation: 4 + 2 + 1 + 8 + 1 + 2 + 1 =
// 19.
constexpr std::uint32_t kGuildMemberSize = 19;
// Id, two empty strings, a level byte, three 16-bit numbers and the kind: 4 + 4 + 1 + 6 + 1 = 16.
constexpr std::uint32_t kInvitationSize = 16;
// Id, one empty string and the kind: 4 + 2 + 1 = 7.
constexpr std::uint32_t kApplicationSize = 7;

// A relation of 4 in ParseVipEntry means the entry is to be taken off the list; it is not stored
// as a relation.
constexpr std::uint8_t kRemovedRelation = 4;
// Guild traffic uses this one opcode both ways, with a sub-code behind it: 0 to 14 in the requests
// sent here, 15 to 25 in the messages ParseGuild knows.
constexpr std::uint8_t kGuildOpcode = 0x6f;

QString Utf8(const QByteArray &bytes) { return QString::fromUtf8(bytes); }

// A list count that more entries than the bytes left can hold makes invalid.
void CheckCount(const BinaryData &m, std::uint64_t n, std::uint32_t entrySize)
{
    // Dividing the bytes left avoids the overflow that multiplying the count could bring. With 57
    // bytes left and entries of 28, 57 / 28 gives 2, so a count of 3 throws. The entry size must
    // not be 0.
    if (n > m.GetRemaining() / entrySize)
        throw InvalidPacketCount();
}

SocialWindows *Windows() { return SocialWindows::Instance(); }

void RebuildVip()
{
    if (SocialWindows *windows = Windows())
        windows->RebuildVip();
}

// Sub-messages 17 and 21: the second carries each guild's recruiting byte.
GuildList ReadGuildList(BinaryData &m, bool withRecruiting)
{
    const std::uint16_t n = m.ReadU16OrThrow();
    // The check runs before the loop, so a false count is refused before any entry is built.
    CheckCount(m, n, kGuildListEntrySize + (withRecruiting ? 1 : 0));
    GuildList list;
    for (std::uint16_t i = 0; i < n; ++i) {
        GuildInfo g;
        g.id = m.ReadU32();
        g.name = Utf8(m.ReadString());
        g.leader = Utf8(m.ReadString());
        g.minLevel = m.ReadU32();
        g.maxMembers = m.ReadU32();
        g.memberCount = m.ReadU32();
        g.shield = m.ReadU32();
        g.level = m.ReadU32();
        // Without the byte on the wire the guild is marked as recruiting, so the field has a value
        // for both sub-messages.
        g.recruiting = withRecruiting ? m.ReadU8() : 1;
        // Entries are keyed by guild id; an id sent twice keeps the later record.
        list[g.id] = g;
    }
    return list;
}

// Sub-message 18.
GuildInfo ReadGuild(BinaryData &m)
{
    GuildInfo g;
    g.id = m.ReadU32();
    g.name = Utf8(m.ReadString());
    g.description = Utf8(m.ReadString());
    g.leader = Utf8(m.ReadString());
    g.creationTime = m.ReadF64();
    // These three are 16 bits wide here but 32 in the guild list, so the two readers cannot share
    // their code.
    g.minLevel = m.ReadU16();
    g.shield = m.ReadU16();
    g.level = m.ReadU16();
    // The member count stands in the middle of the fixed fields, well ahead of the members it
    // counts.
    const std::uint16_t n = m.ReadU16OrThrow();
    g.memberCount = n;
    g.maxMembers = m.ReadU16();
    g.recruiting = m.ReadU8();
    g.experience = m.ReadU64();
    g.extra1 = m.ReadU64();
    g.experiencePercent = m.ReadU8();
    g.ownMemberId = m.ReadU32();
    g.extra2 = m.ReadU64();
    g.ownRank = m.ReadU8();
    // Checked here rather than where the count was read, since by now the bytes left belong to the
    // member records and no longer include the fixed fields.
    CheckCount(m, n, kGuildMemberSize);
    for (std::uint16_t i = 0; i < n; ++i) {
        auto member = std::make_shared<GuildMemberInfo>();
        member->id = m.ReadU32();
        member->name = Utf8(m.ReadString());
        member->rank = m.ReadU8();
        member->extra1 = m.ReadF64();
        member->extra2 = m.ReadU8();
        member->level = m.ReadU16();
        member->vocation = m.ReadU8();
        // Members are keyed by id, so a repeated id would leave fewer members in the map than
        // memberCount says.
        g.members[member->id] = member;
    }
    return g;
}

// Sub-messages 19 (the player's list) and 20 (the guild's).
GuildInviteList ReadInvitations(BinaryData &m, bool playersList)
{
    const std::uint32_t n = m.ReadU32OrThrow();
    // The two lists differ in layout and so in smallest entry: with 32 bytes left, the player's
    // list may hold 32 / 16 = 2 entries and the guild's 32 / 7 = 4.
    CheckCount(m, n, playersList ? kInvitationSize : kApplicationSize);
    GuildInviteList list;
    for (std::uint32_t i = 0; i < n; ++i) {
        GuildInviteInfo e;
        e.id = m.ReadU32();
        if (playersList) {
            e.guildName = Utf8(m.ReadString());
            e.leaderName = Utf8(m.ReadString());
            e.level = m.ReadU8();
            e.memberCount = m.ReadU16();
            e.maxMembers = m.ReadU16();
            e.shield = m.ReadU16();
        } else {
            e.playerName = Utf8(m.ReadString());
        }
        // The kind closes both layouts, so it is read after the branch.
        e.kind = m.ReadU8();
        list[e.id] = e;
    }
    return list;
}

// Sub-messages 15 and 16: a creature's guild name and rank index.
void ParseCreatureGuild(BinaryData &m, bool withName)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    // The fields are read before the creature is looked up, so they are consumed even when it is
    // not known here.
    const std::uint32_t id = m.ReadU32();
    const QString name = withName ? Utf8(m.ReadString()) : QString();
    const std::uint16_t rank = m.ReadU16();
    if (const std::shared_ptr<Creature> c = state->FindCreature(id)) {
        // Sub-message 16 brings no name; writing the empty one would wipe the guild name the
        // creature already has.
        if (withName)
            c->SetGuildName(name);
        c->SetGuildRankIndex(rank);
    }
}

// Must come first on a new buffer: the sub-code belongs right behind the opcode, and the request's
// own fields follow.
void StartGuildRequest(BinaryData &m, std::uint8_t subCode)
{
    m.WriteU8(kGuildOpcode);
    m.WriteU8(subCode);
}

} // namespace

void GameConnection::ParseVipEntry(const MessagePtr &message)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    BinaryData &m = *message;
    VipEntry received;
    received.name = Utf8(m.ReadString());
    received.description = Utf8(m.ReadString());
    received.relation = m.ReadU8();
    received.mark = m.ReadU8();
    received.online = m.ReadU8();
    std::vector<VipEntry> &friends = state->friends;
    // Friends are matched by their exact name, upper and lower case included; the entry carries no
    // id.
    const auto found =
        std::find_if(friends.begin(), friends.end(), [&](const VipEntry &v) { return v.name == received.name; });
    // An unknown name is added, unless the message is a removal, which then has nothing to do.
    if (found == friends.end()) {
        if (received.relation != kRemovedRelation)
            friends.push_back(received);
    } else if (received.relation == kRemovedRelation) {
        // Erasing ends the use of found: the iterator is no longer valid after this.
        friends.erase(found);
    } else {
        *found = received;
    }
    RebuildVip();
}

void GameConnection::ParseVipList(const MessagePtr &message)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    BinaryData &m = *message;
    const std::uint16_t n = m.ReadU16OrThrow();
    CheckCount(m, n, kVipEntrySize);
    // The new list is built apart from the old one. If a read throws halfway, the friends in the
    // game state stay as they were.
    std::vector<VipEntry> friends(n);
    for (VipEntry &v : friends) {
        v.name = Utf8(m.ReadString());
        v.description = Utf8(m.ReadString());
        v.mark = m.ReadU8();
        v.relation = m.ReadU8();
        v.online = m.ReadU8();
    }
    // Replaces the whole list, so friends missing from the message are gone afterwards.
    state->friends = std::move(friends);
    RebuildVip();
}

void GameConnection::ParseVipUpdate(const MessagePtr &message)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    BinaryData &m = *message;
    const QString name = Utf8(m.ReadString());
    const QString description = Utf8(m.ReadString());
    const std::uint8_t mark = m.ReadU8();
    // Only the description and the mark change; relation and online state keep their values. A
    // name not on the list is ignored.
    for (VipEntry &v : state->friends)
        if (v.name == name) {
            v.description = description;
            v.mark = mark;
            // One entry is updated in place, which spares the full rebuild the other two friend
            // messages ask for.
            if (SocialWindows *windows = Windows())
                windows->UpdateVipEntry(name, description, mark);
            return;
        }
}

void GameConnection::SendVipAction(const QString &name, const QString &description, std::uint8_t mark,
                                   std::uint8_t action)
{
    BinaryData m;
    m.WriteU8(0xd4);
    m.WriteString(name);
    m.WriteString(description);
    m.WriteU8(mark);
    m.WriteU8(action);
    Send(m);
}

void GameConnection::ParseGuild(const MessagePtr &message)
{
    BinaryData &m = *message;
    // An empty message has no sub-code to read and is dropped.
    if (!m.CanRead(1))
        return;
    // May be null. The window cases still read their fields first and test the pointer afterwards,
    // so the message is consumed the same way with or without windows.
    SocialWindows *windows = Windows();
    const std::uint8_t subCode = m.ReadU8();
    switch (subCode) {
    case 15: ParseCreatureGuild(m, true); break;
    case 16: ParseCreatureGuild(m, false); break;
    case 17: {
        const GuildList list = ReadGuildList(m, false);
        if (windows)
            windows->ShowGuildSearch(list);
        break;
    }
    case 18: {
        const GuildInfo guild = ReadGuild(m);
        if (windows)
            windows->ShowGuild(guild);
        break;
    }
    case 19:
    case 20: {
        // Both lists go to the same window call: 1 marks the player's own invitations, 0 the
        // guild's.
        const bool playersList = subCode == 19;
        const GuildInviteList list = ReadInvitations(m, playersList);
        if (windows)
            windows->ShowGuildInvites(playersList ? 1 : 0, list);
        break;
    }
    // Like 17 but with the recruiting byte, and it refills the search list instead of showing the
    // search.
    case 21: {
        const GuildList list = ReadGuildList(m, true);
        if (windows)
            windows->RefillGuildSearch(list);
        break;
    }
    case 22: {
        const std::uint32_t id = m.ReadU32();
        const std::uint8_t rank = m.ReadU8();
        if (windows)
            windows->SetGuildMemberRank(id, rank);
        break;
    }
    case 23: {
        const std::uint32_t id = m.ReadU32();
        if (windows)
            windows->RemoveGuildMember(id);
        break;
    }
    // Carries no fields; the sub-code is the whole message.
    case 24:
        if (windows)
            windows->CloseGuild();
        break;
    // The same four fields in the same order as SendGuildSaveOptions writes them; change the two
    // together.
    case 25: {
        const std::uint16_t shield = m.ReadU16();
        const std::uint8_t recruiting = m.ReadU8();
        const std::uint16_t minLevel = m.ReadU16();
        const QString description = Utf8(m.ReadString());
        if (windows)
            windows->SetGuildOptions(shield, recruiting, minLevel, description);
        break;
    }
    // Nothing tells how long another kind is: the rest of the frame goes.
    default: m.SetPosition(m.GetLength()); break;
    }
}

void GameConnection::ParsePartyMemberStatus(const MessagePtr &message)
{
    BinaryData &m = *message;
    PartyMember received;
    received.id = m.ReadU32();
    // No flag tells whether the five values are present; the length decides. After the id, 26
    // bytes or more mean values and position, while 6 mean the position alone.
    const bool withValues = m.GetRemaining() >= kStatusBlockSize;
    if (withValues) {
        received.health = m.ReadU32();
        received.maxHealth = m.ReadU32();
        received.mana = m.ReadU32();
        received.maxMana = m.ReadU32();
        received.furtherValue = m.ReadU32();
    }
    received.position = m.ReadPosition6();
    // withValues goes along because the value fields of received are not filled from a short
    // message and must not be taken for real numbers.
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
    // Stays false when no member record was read, which later lets the creature supply the data
    // instead.
    bool handedOver = false;
    // Shields 3 to 8 are those of a party member, and a member record may follow. Other shields
    // carry no record.
    if (shield >= 3 && shield <= 8) {
        // Two bytes are the least a name takes, its count. With fewer the message holds just id
        // and shield, and the member is not stored from it.
        if (m.GetRemaining() >= 2) {
            PartyMember received;
            received.id = id;
            received.SetShield(shield);
            received.name = QString::fromUtf8(m.ReadString());
            received.position = m.ReadPosition6();
            received.vocation = m.ReadU8();
            // The longer form is recognised by its length: seven 32-bit numbers, one byte and six
            // colours make 28 + 1 + 6 = 35. A shorter rest leaves fullRecord unset here.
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
        // A shield outside 3 to 8 on the local player means the party is over for him, so all
        // members go, not just one.
        state->ClearParty();
    } else if (shield == 0) {
        // For somebody else only shield 0 removes the member; 1, 2 or 9, for example, leave the
        // party list alone.
        state->RemovePartyMember(id);
    }
    if (const std::shared_ptr<Creature> c = state->FindCreature(id)) {
        c->SetPartyShield(shield);
        // Skipped when a record from the message was just stored, so the member is taken from one
        // source, not both.
        if (!handedOver)
            UpdatePartyMemberFromCreature(c);
        // The battle list draws the shield and filters by it when it paints.
        RequestBattleListUpdate(false);
    }
    // Asks for a rebuild, not a repaint, because members may have been added or removed. It runs
    // even when the creature is not known here.
    RequestPartyUpdate(true);
}

void GameConnection::ParseCreatureManaPercent(const MessagePtr &message)
{
    const std::uint32_t id = message->ReadU32();
    const std::uint8_t percent = message->ReadU8();
    GameState *state = GameState::Current();
    if (!state)
        return;
    // Creature and party member are looked up separately: either can be present without the other,
    // and both keep their own percent.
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
        // Has to be worked out before SetHealthPercent overwrites the old value. Going from 0 to
        // 40 revives and makes the creature stand; from 40 to 0 it gets the 'D' animation facing
        // south; from 80 to 75 neither happens.
        const bool revives = c->GetHealthPercent() == 0 && percent != 0;
        c->SetHealthPercent(percent);
        if (revives)
            c->Stand();
        else if (percent == 0)
            c->SetAnimation('D', Direction::South);
        // Ordered by health, or a creature that leaves the list or stands up
        // into it again: a new list.
        const std::uint8_t order = state->settings.battleOrder;
        // For 80 to 75 under order 1 this passes false, a repaint; under order 5 the same change
        // can move the creature and passes true.
        RequestBattleListUpdate(order == 5 || order == 6 || percent == 0 || revives);
    }
    SetMemberPercent(*state, id, &PartyMember::healthPercent, percent);
}

// One message serves all party actions; the action byte tells them apart, and the id is written
// even if an action has no use for it.
void GameConnection::SendPartyAction(std::uint32_t id, std::uint8_t action)
{
    BinaryData m(64);
    m.WriteU8(0xd1);
    m.WriteU32(id);
    m.WriteU8(action);
    Send(m);
}

// Sub-code 0 with no fields.
void GameConnection::SendGuildRequest()
{
    BinaryData m;
    StartGuildRequest(m, 0);
    Send(m);
}

void GameConnection::SendGuildCreate(const QString &name, const QString &description, std::uint8_t recruiting)
{
    BinaryData m;
    StartGuildRequest(m, 1);
    m.WriteString(name);
    m.WriteString(description);
    m.WriteU8(recruiting);
    Send(m);
}

void GameConnection::SendGuildSearch(const QString &text)
{
    BinaryData m;
    StartGuildRequest(m, 2);
    // The text is lowered before sending, so "Red Fox" goes out as "red fox" and the case typed by
    // the player is lost.
    m.WriteString(text.toLower());
    Send(m);
}

void GameConnection::SendGuildJoin(std::uint32_t guildId)
{
    BinaryData m;
    StartGuildRequest(m, 3);
    m.WriteU32(guildId);
    Send(m);
}

// Carries no fields. The player's own invitations reach the window through sub-message 19 in
// ParseGuild.
void GameConnection::SendGuildMyInvitations()
{
    BinaryData m;
    StartGuildRequest(m, 4);
    Send(m);
}

// The guild's counterpart to SendGuildMyInvitations; its list comes in as sub-message 20.
void GameConnection::SendGuildApplications()
{
    BinaryData m;
    StartGuildRequest(m, 5);
    Send(m);
}

// Nothing is taken off a local list on sending, here or in SendGuildRemoveInvitation.
void GameConnection::SendGuildAcceptInvitation(std::uint32_t id)
{
    BinaryData m;
    StartGuildRequest(m, 6);
    m.WriteU32(id);
    Send(m);
}

void GameConnection::SendGuildRemoveInvitation(std::uint32_t id)
{
    BinaryData m;
    StartGuildRequest(m, 7);
    m.WriteU32(id);
    Send(m);
}

// Invites by name, whereas the requests about existing members take a member id.
void GameConnection::SendGuildInvite(const QString &playerName)
{
    BinaryData m;
    StartGuildRequest(m, 8);
    m.WriteString(playerName);
    Send(m);
}

void GameConnection::SendGuildLeave()
{
    BinaryData m;
    StartGuildRequest(m, 9);
    Send(m);
}

void GameConnection::SendGuildPassLeadership(std::uint32_t memberId)
{
    BinaryData m;
    StartGuildRequest(m, 10);
    m.WriteU32(memberId);
    Send(m);
}

// The member stays in the window when this is sent; RemoveGuildMember is called when sub-message
// 23 comes in.
void GameConnection::SendGuildKick(std::uint32_t memberId)
{
    BinaryData m;
    StartGuildRequest(m, 11);
    m.WriteU32(memberId);
    Send(m);
}

// Names no target rank, just the member. A single new rank arrives with sub-message 22, as it does
// for SendGuildDemote.
void GameConnection::SendGuildPromote(std::uint32_t memberId)
{
    BinaryData m;
    StartGuildRequest(m, 12);
    m.WriteU32(memberId);
    Send(m);
}

void GameConnection::SendGuildDemote(std::uint32_t memberId)
{
    BinaryData m;
    StartGuildRequest(m, 13);
    m.WriteU32(memberId);
    Send(m);
}

// Sends all four options together, so a caller changing one must pass the present values of the
// others.
void GameConnection::SendGuildSaveOptions(std::uint16_t shield, std::uint8_t recruiting, std::uint16_t minLevel,
                                          const QString &description)
{
    BinaryData m;
    StartGuildRequest(m, 14);
    m.WriteU16(shield);
    m.WriteU8(recruiting);
    m.WriteU16(minLevel);
    m.WriteString(description);
    Send(m);
}

void GameConnection::RouteSocialMessages(MessageRoutes &routes)
{
    routes.Parse<&GameConnection::ParseVipEntry>(0x36, "ParseVipEntry");
    routes.Parse<&GameConnection::ParseVipList>(0x37, "ParseVipList");
    routes.Parse<&GameConnection::ParseVipUpdate>(0x38, "ParseVipUpdate");
    routes.Parse<&GameConnection::ParsePartyMemberStatus>(0x4a, "ParsePartyMemberStatus");
    // The literal has to stay equal to kGuildOpcode, which the guild requests are sent with.
    routes.Parse<&GameConnection::ParseGuild>(0x6f, "ParseGuild");
    routes.Parse<&GameConnection::ParsePartyMembers>(0x89, "ParsePartyMembers");
    // Incoming 0xa2 is a mana percent, while the outgoing 0xa2 is the one SendWriteText uses.
    routes.Parse<&GameConnection::ParseCreatureManaPercent>(0xa2, "ParseCreatureManaPercent");
    routes.Parse<&GameConnection::ParseCreatureHealthPercent>(0xa5, "ParseCreatureHealthPercent");
}
