/*
 * Plays the friend list and the guilds for each connected player of the test server. Enter ties a
 * Session to the socket, fresh from Opening or resumed by character name, and Answer routes frames
 * to AnswerFriend or AnswerGuild, which change that session and write back what changed. Every
 * session has its own copy of the guilds, so players do not see each other's changes. When the
 * socket is destroyed the session moves to m_left, from which the next Enter under that name takes
 * it. Samples builds messages from the same functions without a socket.
 */
#include "SocialScene.h"

#include "ChatScene.h"
#include "FieldReader.h"
#include "TestServer.h"
#include "WorldScene.h"

#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

constexpr std::uint8_t kGuildMessage = 0x6f;
// The action byte that closes a friend request. It is separate from the relation values below,
// although some numbers coincide.
enum : std::uint8_t { Add = 0, Accept = 2, Remove = 4, Edit = 5 };
// Relations of a friend entry: 0 was asked by the player, 1 by the other side, 2 is accepted by
// both. The 4 below is sent to announce a removal and is not kept in the list.
constexpr std::uint8_t kAccepted = 2;
constexpr std::uint8_t kRemoved = 4;
// Leaving with this rank disbands the guild. Promotion stops one below it.
constexpr std::uint8_t kLeaderRank = 5;
constexpr std::uint8_t kDefaultChannel = 0;
constexpr std::uint8_t kNoticeColour = 10;

// Drops the message when there is no connected socket; the session change behind it still stands.
void Write(QTcpSocket *socket, const QByteArray &content)
{
    if (socket && socket->state() == QAbstractSocket::ConnectedState) {
        socket->write(TestServer::Frame(content));
        socket->flush();
    }
}

// The low half goes first: 2^32 + 5 is written as 5, then 1.
void PutU64(QByteArray &out, std::uint64_t v)
{
    TestServer::PutU32(out, std::uint32_t(v));
    TestServer::PutU32(out, std::uint32_t(v >> 32));
}

void PutF64(QByteArray &out, double v)
{
    // Copies the bit pattern; a cast would convert the value and lose its fraction.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    PutU64(out, bits);
}

// The two bytes that begin every guild message; callers append the fields of their sub.
QByteArray Sub(std::uint8_t sub)
{
    QByteArray c;
    TestServer::PutU8(c, kGuildMessage);
    TestServer::PutU8(c, sub);
    return c;
}

// What the guild answer says in words, in the default channel.
QByteArray Notice(const QByteArray &text) { return ChatScene::ChannelLine(kDefaultChannel, kNoticeColour, text); }

} // namespace

// One entry for each state the list can show: accepted and online, accepted and offline, asked by
// the other side, and waiting for the other side. Rurik's name and accepted relation are matched
// by the timer in Enter and must stay in step with it.
QList<SocialScene::Friend> SocialScene::OpeningFriends()
{
    return {{"Mira", "met at the <b>inn</b>", 1, kAccepted, 1},
            {"Rurik", "", 5, kAccepted, 0},
            {"Lia", "wants to trade", 0, 1, 1},
            {"Bran", "", 3, 0, 0}};
}

QByteArray SocialScene::FriendList(const QList<Friend> &friends)
{
    QByteArray c;
    TestServer::PutU8(c, 0x37);
    TestServer::PutU16(c, std::uint16_t(friends.size()));
    for (const Friend &f : friends) {
        TestServer::PutString(c, f.name);
        TestServer::PutString(c, f.description);
        TestServer::PutU8(c, f.mark);
        TestServer::PutU8(c, f.relation);
        TestServer::PutU8(c, f.online);
    }
    return c;
}

// Not interchangeable with an entry of FriendList: here the relation comes before the mark, there
// after it.
QByteArray SocialScene::FriendEntry(const Friend &f)
{
    QByteArray c;
    TestServer::PutU8(c, 0x36);
    TestServer::PutString(c, f.name);
    TestServer::PutString(c, f.description);
    TestServer::PutU8(c, f.relation);
    TestServer::PutU8(c, f.mark);
    TestServer::PutU8(c, f.online);
    return c;
}

// Member ids run from 1 to 9 across the three guilds, while later members and list entries draw
// theirs from nextId.
SocialScene::Session SocialScene::Opening(const QByteArray &name, std::uint16_t level)
{
    Session s;
    s.name = name;
    s.level = level;
    s.friends = OpeningFriends();
    Guild owls{kOwlsId, "Owls", "We watch the night.", "Oda", 5, 1, 3, 30, 1, {}};
    owls.members = {{1, {"Oda", 5, 80, 3}}, {2, {"Pim", 3, 41, 1}}, {3, {"Quill", 1, 12, 5}}};
    // From level 10: the sample world's knight is refused, its sorcerer may apply.
    Guild bees{kBeesId, "Bees", "Busy, always.", "Bia", 10, 2, 5, 20, 0, {}};
    bees.members = {{4, {"Bia", 5, 95, 4}}, {5, {"Buzz", 4, 60, 2}}};
    Guild wardens{kWardensId, "Stone Wardens", "Guards of the old road.", "Wend", 1, 3, 7, 50, 1, {}};
    wardens.members = {{6, {"Wend", 5, 120, 1}}, {7, {"Ash", 4, 88, 2}}, {8, {"Rook", 2, 50, 3}},
                       {9, {"Fen", 1, 20, 4}}};
    s.guilds = {{kOwlsId, owls}, {kBeesId, bees}, {kWardensId, wardens}};
    // Kind 1 is an invitation, which the player can accept with sub 6. Kind 0 would be the
    // player's own application.
    s.playerList[s.nextId++] = {"Stone Wardens", 1, kWardensId};
    return s;
}

// The order matters: the lists a player without a guild sees are built first, then JoinGuild sets
// the guild and own ids that GuildMessage looks up and fills the guild's list of applicants.
QList<QByteArray> SocialScene::Samples()
{
    Session s = Opening("Alba", 8);
    QList<QByteArray> messages{FriendList(s.friends), FriendEntry({"Rurik", "", 5, kAccepted, 1}),
                               FriendEntry({"Bran", "", 0, kRemoved, 0}), GuildListMessage(s, QByteArray(), false),
                               GuildListMessage(s, "o", true), InvitesMessage(s, true)};
    JoinGuild(s, kOwlsId, 4);
    QByteArray rank = Sub(22);
    TestServer::PutU32(rank, 3);
    TestServer::PutU8(rank, 2);
    QByteArray kick = Sub(23);
    TestServer::PutU32(kick, 2);
    messages << GuildMessage(s) << InvitesMessage(s, false) << rank << kick << Sub(24);
    return messages;
}

void SocialScene::Enter(QTcpSocket *socket, const QByteArray &name, std::uint16_t level, const Setup &setup)
{
    // A delay of 0 or less turns the scene off for this player: no session is made, so Answer
    // ignores the requests that follow.
    if (setup.friendOnlineMs <= 0)
        return;
    // Taken out rather than copied, so a session is held either by its connection or in m_left.
    // Level and socket are set anew because a resumed session carries those of the earlier
    // connection.
    Session s = m_left.contains(name) ? m_left.take(name) : Opening(name, level);
    s.level = level;
    s.socket = socket;
    m_sessions.insert(socket, s);
    Write(socket, FriendList(s.friends));
    // The socket is the timer's parent, so the timer goes with it and cannot fire for a closed
    // connection.
    auto *comeOnline = new QTimer(socket);
    comeOnline->setSingleShot(true);
    connect(comeOnline, &QTimer::timeout, socket, [this, socket] {
        // Looked up when the timer fires, since the session is a value in the container and a
        // pointer taken now could go stale.
        auto it = m_sessions.find(socket);
        if (it == m_sessions.end())
            return;
        // Finds nothing if the player has removed Rurik by then. Added again he has relation 0 and
        // stays offline.
        for (Friend &f : it->friends)
            if (f.name == "Rurik" && f.relation == kAccepted) {
                f.online = 1;
                Write(socket, FriendEntry(f));
            }
    });
    comeOnline->start(setup.friendOnlineMs);
    // By the time this signal arrives the socket is being torn down, so the pointer serves as a
    // key and must not be written to.
    connect(socket, &QObject::destroyed, this, [this, socket] {
        const auto it = m_sessions.find(socket);
        if (it == m_sessions.end())
            return;
        // Copied before the erase, which ends the iterator. An older session kept under the same
        // name is replaced.
        m_left.insert(it->name, *it);
        m_sessions.erase(it);
    });
}

// A socket without a session, or any other opcode, gets no answer.
void SocialScene::Answer(QTcpSocket *socket, std::uint8_t opcode, const QByteArray &frame)
{
    auto it = m_sessions.find(socket);
    if (it == m_sessions.end())
        return;
    if (opcode == 0xd4)
        AnswerFriend(*it, frame);
    else if (opcode == kGuildMessage)
        AnswerGuild(*it, frame);
}

// All actions share one frame layout, so every field is read before the action is looked at, and a
// short frame changes nothing. Names are matched exactly, including case.
void SocialScene::AnswerFriend(Session &s, const QByteArray &frame)
{
    FieldReader r(frame);
    Friend sent;
    sent.name = r.String();
    sent.description = r.String();
    sent.mark = std::uint8_t(r.Take(1));
    const std::uint8_t action = std::uint8_t(r.Take(1));
    if (!r.ok())
        return;
    auto found = std::find_if(s.friends.begin(), s.friends.end(), [&](const Friend &f) { return f.name == sent.name; });
    switch (action) {
    case Add:
        // Adding a name that is already listed is ignored, whatever its relation, so names stay
        // unique in the list.
        if (found != s.friends.end())
            return;
        // A name of blanks names no one.
        if (sent.name.trimmed().isEmpty()) {
            Write(s.socket, WorldScene::ScreenLine(kNoSuchPlayer));
            return;
        }
        // A new entry waits for the other side.
        sent.relation = 0;
        s.friends.push_back(sent);
        Write(s.socket, FriendEntry(sent));
        break;
    case Edit: {
        if (found == s.friends.end())
            return;
        // The relation is left alone, and the reply carries just the name and the two edited
        // fields.
        found->description = sent.description;
        found->mark = sent.mark;
        QByteArray c;
        TestServer::PutU8(c, 0x38);
        TestServer::PutString(c, found->name);
        TestServer::PutString(c, found->description);
        TestServer::PutU8(c, found->mark);
        Write(s.socket, c);
        break;
    }
    case Accept:
        // An entry the player added has relation 0 and cannot be accepted from this side.
        if (found == s.friends.end() || found->relation != 1)
            return;
        found->relation = kAccepted;
        Write(s.socket, FriendEntry(*found));
        break;
    case Remove:
        if (found == s.friends.end())
            return;
        // Marked and sent before the erase: the client learns of the removal from the relation,
        // and the entry is gone afterwards.
        found->relation = kRemoved;
        Write(s.socket, FriendEntry(*found));
        s.friends.erase(found);
        break;
    default: break;
    }
}

// Expects a guild that is already in s.guilds, as the lookup would otherwise create an empty one,
// and a player in no guild. It writes nothing, so the caller sends the guild afterwards and
// Samples can use it without a socket.
void SocialScene::JoinGuild(Session &s, std::uint32_t guildId, std::uint8_t rank)
{
    Guild &g = s.guilds[guildId];
    s.guildId = guildId;
    s.ownId = s.nextId++;
    g.members[s.ownId] = {s.name, rank, s.level, 1};
    // Invitations from and applications to the joined guild are settled now; those of other guilds
    // stay.
    for (auto it = s.playerList.begin(); it != s.playerList.end();)
        it = it->second.guildId == guildId ? s.playerList.erase(it) : std::next(it);
    // Two applications, kind 0, await an answer in whichever guild was joined. Any list from
    // before is replaced.
    s.guildList = {{s.nextId++, {"Ivo", 0, guildId}}, {s.nextId++, {"Nell", 0, guildId}}};
}

// The first byte picks the request. Each case reads its fields and checks the reader before it
// changes the session, so a short frame has no effect on the guilds.
void SocialScene::AnswerGuild(Session &s, const QByteArray &frame)
{
    FieldReader r(frame);
    const std::uint8_t sub = std::uint8_t(r.Take(1));
    if (!r.ok())
        return;
    // Null stands for a player without a guild, and the cases test it for that. The pointer stays
    // good while other guilds are added, but not after this guild is erased.
    Guild *own = s.guildId ? &s.guilds[s.guildId] : nullptr;
    const auto memberId = [&r] { return r.Take(4); };
    switch (sub) {
    case 0:
        if (own)
            Write(s.socket, GuildMessage(s));
        else
            WriteOpeningList(s);
        break;
    case 1: {
        Guild g;
        // Taken before the request is checked, so a refused creation uses up a number. Ids need to
        // be unique, not consecutive.
        g.id = s.nextId++;
        g.name = r.String();
        g.description = r.String();
        g.recruiting = std::uint8_t(r.Take(1));
        g.leader = s.name;
        if (!r.ok() || own)
            return;
        if (g.name.trimmed().isEmpty()) {
            // The creation window is gone: back to the list of guilds.
            Write(s.socket, Notice("A guild needs a name."));
            WriteOpeningList(s);
            return;
        }
        // Stored before joining, because JoinGuild finds the guild by its id. The creator gets the
        // leader's rank, so leaving later disbands it.
        s.guilds[g.id] = g;
        JoinGuild(s, g.id, kLeaderRank);
        Write(s.socket, GuildMessage(s));
        break;
    }
    case 2: {
        const QByteArray text = r.String();
        if (r.ok())
            Write(s.socket, GuildListMessage(s, text, true));
        break;
    }
    case 3: {
        const std::uint32_t id = r.Take(4);
        const auto found = s.guilds.find(id);
        if (!r.ok() || own || found == s.guilds.end())
            return;
        // Neither joined nor applied to below the guild's minimum level.
        if (s.level < found->second.minLevel) {
            // Reached for recruiting guilds and for those that take applications alike. A level
            // equal to the minimum passes.
            Write(s.socket, Notice("You need level " + QByteArray::number(found->second.minLevel) + " to join " +
                                   found->second.name + "."));
            return;
        }
        // A recruiting guild takes the player in at once with the lowest rank; the others put an
        // application on the player's list.
        if (found->second.recruiting) {
            JoinGuild(s, id, 1);
            Write(s.socket, GuildMessage(s));
        } else {
            // Just applications count here; an invitation from the same guild is kind 1 and does
            // not block applying. The list is sent again in both cases.
            const bool applied = std::any_of(s.playerList.begin(), s.playerList.end(), [id](const auto &e) {
                return e.second.guildId == id && e.second.kind == 0;
            });
            if (applied)
                Write(s.socket, Notice("You have applied to " + found->second.name + " already."));
            else
                s.playerList[s.nextId++] = {found->second.name, 0, id};
            Write(s.socket, InvitesMessage(s, true));
        }
        break;
    }
    case 4: Write(s.socket, InvitesMessage(s, true)); break;
    case 5:
        if (own)
            Write(s.socket, InvitesMessage(s, false));
        break;
    case 6: {
        const std::uint32_t id = r.Take(4);
        if (!r.ok())
            return;
        // The same request serves both sides: in a guild the id is looked up in the guild's list,
        // otherwise in the player's own.
        if (own) {
            const auto found = s.guildList.find(id);
            if (found == s.guildList.end())
                return;
            // An application is taken in; the guild's own invitation is withdrawn.
            if (found->second.kind == 0)
                own->members[s.nextId++] = {found->second.guildOrPlayer, 1, 25, 2};
            // The entry goes in both cases. An accepted applicant becomes a member under a new id
            // from nextId, not under the id of the entry.
            s.guildList.erase(found);
            Write(s.socket, InvitesMessage(s, false));
            return;
        }
        const auto found = s.playerList.find(id);
        if (found == s.playerList.end())
            return;
        // An invitation is accepted by joining; the player's own application is withdrawn. The
        // guild id is passed by value, which matters because JoinGuild erases this very entry.
        if (found->second.kind != 0) {
            JoinGuild(s, found->second.guildId, 1);
            Write(s.socket, GuildMessage(s));
        } else {
            s.playerList.erase(found);
            Write(s.socket, InvitesMessage(s, true));
        }
        break;
    }
    case 7: {
        const std::uint32_t id = r.Take(4);
        // The erase yields the number removed, so an unknown id sends nothing.
        if (r.ok() && own && s.guildList.erase(id))
            Write(s.socket, InvitesMessage(s, false));
        break;
    }
    case 8: {
        const QByteArray name = r.String();
        if (!r.ok() || !own)
            return;
        if (name.trimmed().isEmpty()) {
            Write(s.socket, Notice("Type the name of the character to invite."));
            break;
        }
        // Compared without regard to case, so "oda" is found as the member "Oda". The name is
        // stored and shown as it was typed.
        const QByteArray lower = name.toLower();
        const auto named = [&lower](const QByteArray &other) { return other.toLower() == lower; };
        const bool member = std::any_of(own->members.begin(), own->members.end(),
                                        [&](const auto &m) { return named(m.second.name); });
        const bool listed = std::any_of(s.guildList.begin(), s.guildList.end(),
                                        [&](const auto &e) { return named(e.second.guildOrPlayer); });
        if (member) {
            Write(s.socket, Notice(name + " is in the guild already."));
        } else if (listed) {
            Write(s.socket, Notice(name + " is on the guild's list already."));
        } else {
            // Kind 1 marks the guild's own invitation, which sub 6 withdraws instead of taking in
            // a member. The chat line is the whole reply; the list itself comes with sub 5.
            s.guildList[s.nextId++] = {name, 1, s.guildId};
            Write(s.socket, Notice(name + " is invited to " + own->name + "."));
        }
        break;
    }
    case 9: {
        if (!own)
            return;
        // Copied first, since the session's guild id is cleared below but the id is still needed
        // to clean the player's list.
        const std::uint32_t left = s.guildId;
        // The leader leaving disbands the guild.
        if (own->members[s.ownId].rank == kLeaderRank) {
            s.guilds.erase(left);
            // InvitesMessage looks up the guild of each entry with at(), which throws when it is
            // missing, so no entry may outlive its guild.
            for (auto it = s.playerList.begin(); it != s.playerList.end();)
                it = it->second.guildId == left ? s.playerList.erase(it) : std::next(it);
        } else {
            own->members.erase(s.ownId);
        }
        // Cleared before the lists are sent; from here the player counts as having no guild.
        s.guildId = s.ownId = 0;
        s.guildList.clear();
        Write(s.socket, Sub(24));
        WriteOpeningList(s);
        break;
    }
    case 10: {
        const std::uint32_t id = memberId();
        // Membership is tested with count, as indexing an unknown id would add an empty member.
        // The player cannot be the target, so the two rank changes below fall on different
        // members.
        if (!r.ok() || !own || !own->members.count(id) || id == s.ownId)
            return;
        own->members[id].rank = 5;
        own->members[s.ownId].rank = 4;
        // The guild keeps its leader's name apart from the members' ranks, and both have to change
        // together. The whole guild is sent again because two ranks and the leader differ.
        own->leader = own->members[id].name;
        Write(s.socket, GuildMessage(s));
        break;
    }
    case 11: {
        const std::uint32_t id = memberId();
        // The player cannot remove himself here; leaving is sub 9, which clears the session too.
        if (!r.ok() || !own || !own->members.count(id) || id == s.ownId)
            return;
        own->members.erase(id);
        QByteArray c = Sub(23);
        TestServer::PutU32(c, id);
        Write(s.socket, c);
        break;
    }
    case 12:
    case 13: {
        const std::uint32_t id = memberId();
        if (!r.ok() || !own || !own->members.count(id) || id == s.ownId)
            return;
        std::uint8_t &rank = own->members[id].rank;
        // Promotion stops at 4 and demotion at 1: a member at 3 goes to 4 and stays there. Rank 5
        // is passed on by sub 10. The reply carries the resulting rank even when it did not move.
        rank = sub == 12 ? std::uint8_t(std::min(rank + 1, 4)) : std::uint8_t(std::max(rank - 1, 1));
        QByteArray c = Sub(22);
        TestServer::PutU32(c, id);
        TestServer::PutU8(c, rank);
        Write(s.socket, c);
        break;
    }
    case 14: {
        const std::uint16_t shield = std::uint16_t(r.Take(2));
        const std::uint8_t recruiting = std::uint8_t(r.Take(1));
        const std::uint16_t minLevel = std::uint16_t(r.Take(2));
        const QByteArray description = r.String();
        // All four settings are read before the first is stored, so a truncated frame cannot leave
        // the guild half changed.
        if (!r.ok() || !own)
            return;
        own->shield = shield;
        own->recruiting = recruiting;
        own->minLevel = minLevel;
        own->description = description;
        QByteArray c = Sub(25);
        TestServer::PutU16(c, shield);
        TestServer::PutU8(c, recruiting);
        TestServer::PutU16(c, minLevel);
        TestServer::PutString(c, description);
        Write(s.socket, c);
        break;
    }
    default: break;
    }
}

void SocialScene::WriteOpeningList(const Session &s)
{
    // The opening list carries no recruiting; the same list with it follows,
    // so a guild that takes applications reads "Apply".
    Write(s.socket, GuildListMessage(s, QByteArray(), false));
    Write(s.socket, GuildListMessage(s, QByteArray(), true));
}

// An empty search shows every guild. Names are lowered for the match, so the search has to be in
// lower case: "o" finds Owls and Stone Wardens but not Bees.
QByteArray SocialScene::GuildListMessage(const Session &s, const QByteArray &search, bool withRecruiting)
{
    QList<const Guild *> shown;
    for (const auto &entry : s.guilds)
        if (search.isEmpty() || entry.second.name.toLower().contains(search))
            shown << &entry.second;
    // The matches are gathered first because their count comes before them. Sub 21 has one byte
    // more per guild than sub 17, so the number and the flag must be chosen together.
    QByteArray c = Sub(withRecruiting ? 21 : 17);
    TestServer::PutU16(c, std::uint16_t(shown.size()));
    for (const Guild *g : shown) {
        TestServer::PutU32(c, g->id);
        TestServer::PutString(c, g->name);
        TestServer::PutString(c, g->leader);
        TestServer::PutU32(c, g->minLevel);
        TestServer::PutU32(c, g->maxMembers);
        TestServer::PutU32(c, std::uint32_t(g->members.size()));
        TestServer::PutU32(c, g->shield);
        TestServer::PutU32(c, g->level);
        if (withRecruiting)
            TestServer::PutU8(c, g->recruiting);
    }
    return c;
}

// Needs a player in a guild: both at() lookups throw when the guild id or the own member id is
// unknown. The figures written as plain numbers are the same for every guild.
QByteArray SocialScene::GuildMessage(const Session &s)
{
    const Guild &g = s.guilds.at(s.guildId);
    QByteArray c = Sub(18);
    TestServer::PutU32(c, g.id);
    TestServer::PutString(c, g.name);
    TestServer::PutString(c, g.description);
    TestServer::PutString(c, g.leader);
    PutF64(c, 1700000000.0);
    TestServer::PutU16(c, g.minLevel);
    TestServer::PutU16(c, g.shield);
    TestServer::PutU16(c, g.level);
    // The member count sits well ahead of the members, which follow after the player's own id and
    // rank.
    TestServer::PutU16(c, std::uint16_t(g.members.size()));
    TestServer::PutU16(c, g.maxMembers);
    TestServer::PutU8(c, g.recruiting);
    PutU64(c, 48250);
    PutU64(c, 0);
    TestServer::PutU8(c, 62);
    TestServer::PutU32(c, s.ownId);
    PutU64(c, 0);
    TestServer::PutU8(c, g.members.at(s.ownId).rank);
    for (const auto &[id, m] : g.members) {
        TestServer::PutU32(c, id);
        TestServer::PutString(c, m.name);
        TestServer::PutU8(c, m.rank);
        PutF64(c, 0);
        TestServer::PutU8(c, 0);
        TestServer::PutU16(c, m.level);
        TestServer::PutU8(c, m.vocation);
    }
    return c;
}

// The flag picks the map, the sub number and the entry layout together. The player's entries carry
// the guild's current figures, the guild's entries a character name.
QByteArray SocialScene::InvitesMessage(const Session &s, bool playersList)
{
    const std::map<std::uint32_t, Invite> &list = playersList ? s.playerList : s.guildList;
    QByteArray c = Sub(playersList ? 19 : 20);
    TestServer::PutU32(c, std::uint32_t(list.size()));
    for (const auto &[id, e] : list) {
        TestServer::PutU32(c, id);
        if (playersList) {
            // Read from the guild at the time of sending, so the entry shows its present leader
            // and member count.
            const Guild &g = s.guilds.at(e.guildId);
            TestServer::PutString(c, g.name);
            TestServer::PutString(c, g.leader);
            TestServer::PutU8(c, std::uint8_t(g.level));
            TestServer::PutU16(c, std::uint16_t(g.members.size()));
            TestServer::PutU16(c, g.maxMembers);
            TestServer::PutU16(c, g.shield);
        } else {
            TestServer::PutString(c, e.guildOrPlayer);
        }
        TestServer::PutU8(c, e.kind);
    }
    return c;
}
