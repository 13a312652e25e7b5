#pragma once
// The friends and the guild the local test server plays to a player in the
// world. Entering sends a friend list: Mira online, Rurik offline, Lia
// asking to be accepted and Bran waiting on the other side; after a while
// Rurik comes online. Adding, editing, accepting and deleting friends are
// answered with the changed entry. The guild request is answered with a
// list of guilds until the player founds or joins one, then with the guild;
// searching, invitations and applications, promoting, demoting, expelling,
// passing the leadership, leaving (the leader's disbands the guild) and the
// options are answered from a small model, so a person can walk the whole
// guild life. The opening list is followed by the same list with recruiting.
// A guild is neither joined nor applied to below its minimum level. A
// refused request and an invitation sent are told by a line in the default
// channel. A character entering again finds its friends and guild as it
// left them. Lives on the server thread.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <map>

class QTcpSocket;

class SocialScene : public QObject
{
    Q_OBJECT

public:
    // A zero delay leaves the scene out.
    struct Setup
    {
        int friendOnlineMs = 0;
    };

    explicit SocialScene(QObject *parent = nullptr) : QObject(parent) {}

    // Starts the scene on a connection that entered the world as name, a
    // character of that level.
    void Enter(QTcpSocket *socket, const QByteArray &name, std::uint16_t level, const Setup &setup);
    // Answers a friend request (0xd4) or a guild request (0x6f).
    void Answer(QTcpSocket *socket, std::uint8_t opcode, const QByteArray &frame);

    // The screen line that refuses a friend of no name.
    static constexpr const char *kNoSuchPlayer = "A player with this name does not exist.";

    // Message contents the scene sends.
    struct Friend
    {
        QByteArray name, description;
        std::uint8_t mark = 0, relation = 0, online = 0;
    };
    static QByteArray FriendList(const QList<Friend> &friends);
    static QByteArray FriendEntry(const Friend &f);
    static QList<Friend> OpeningFriends();
    // One of each message the scene sends, as a session would meet them.
    static QList<QByteArray> Samples();

    static constexpr std::uint32_t kOwlsId = 3;     // recruiting
    static constexpr std::uint32_t kBeesId = 7;     // takes applications
    static constexpr std::uint32_t kWardensId = 11;  // invites the player

private:
    struct Member
    {
        QByteArray name;
        std::uint8_t rank = 1;
        std::uint16_t level = 1;
        std::uint8_t vocation = 1;
    };
    struct Guild
    {
        std::uint32_t id = 0;
        QByteArray name, description, leader;
        std::uint16_t minLevel = 1, shield = 1, level = 1, maxMembers = 30;
        std::uint8_t recruiting = 1;
        std::map<std::uint32_t, Member> members;
    };
    struct Invite
    {
        QByteArray guildOrPlayer;
        std::uint8_t kind = 1;  // 1 an invitation, 0 an application
        std::uint32_t guildId = 0;
    };
    struct Session
    {
        QPointer<QTcpSocket> socket;
        QByteArray name;
        std::uint16_t level = 1;
        std::uint32_t ownId = 0;  // 0: no guild
        std::uint32_t nextId = 100;
        std::map<std::uint32_t, Guild> guilds;
        std::uint32_t guildId = 0;
        std::map<std::uint32_t, Invite> playerList;  // invitations to the player, its applications
        std::map<std::uint32_t, Invite> guildList;   // applications to the guild, its invitations
        QList<Friend> friends;
    };

    static Session Opening(const QByteArray &name, std::uint16_t level);
    static void AnswerFriend(Session &s, const QByteArray &frame);
    static void AnswerGuild(Session &s, const QByteArray &frame);
    static void JoinGuild(Session &s, std::uint32_t guildId, std::uint8_t rank);
    static void WriteOpeningList(const Session &s);
    static QByteArray GuildListMessage(const Session &s, const QByteArray &search, bool withRecruiting);
    static QByteArray GuildMessage(const Session &s);
    static QByteArray InvitesMessage(const Session &s, bool playersList);

    QHash<QTcpSocket *, Session> m_sessions;
    QHash<QByteArray, Session> m_left;  // by character name, as it last left
};
