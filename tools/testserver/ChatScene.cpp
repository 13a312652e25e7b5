/*
 * Plays a small chat around each connected player: a speaker placed near the arrival point, and a
 * timer that sends the scene's lines in turn. Enter fills the talk kept for the socket, then sends
 * the channel and the speaker and starts the timer; Tick takes it from there. Answer works apart
 * from this, replying to what the player writes from its arguments alone. A talk lasts until its
 * socket is destroyed.
 */
#include "ChatScene.h"

#include "FieldReader.h"
#include "TestServer.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

constexpr std::uint8_t kPrivate = 8;
constexpr std::uint32_t kFoundText = 32303;
constexpr std::uint32_t kWavesText = 32301;
constexpr std::uint32_t kWelcomeText = 32302;

const QByteArray kSpeaker = QByteArrayLiteral("Mira");

void PutPosition(QByteArray &out, const Position &p)
{
    TestServer::PutU16(out, p.x);
    TestServer::PutU16(out, p.y);
    TestServer::PutU8(out, p.z);
}

// Two steps west and one south of the player's arrival, out of the way
// of its first steps.
Position MiraAt(const Position &p) { return Position(std::uint16_t(p.x - 2), std::uint16_t(p.y + 1), p.z); }

// Drops the content silently when the socket is null or no longer connected, so callers need not
// check. Each call makes one frame.
void Write(QTcpSocket *socket, const QByteArray &content)
{
    if (socket && socket->state() == QAbstractSocket::ConnectedState) {
        socket->write(TestServer::Frame(content));
        socket->flush();
    }
}

QByteArray Localized(std::uint8_t type, const QByteArray &sender, std::uint8_t colour, std::uint32_t textId,
                     const QList<QByteArray> &arguments)
{
    QByteArray c;
    TestServer::PutU8(c, 0x59);
    TestServer::PutU8(c, type);
    TestServer::PutString(c, sender);
    TestServer::PutU8(c, colour);
    TestServer::PutU32(c, textId);
    // The count is a single byte, so at most 255 arguments can be told.
    TestServer::PutU8(c, std::uint8_t(arguments.size()));
    for (const QByteArray &a : arguments)
        TestServer::PutString(c, a);
    return c;
}

QByteArray Loot(const ChatScene::Setup &setup, const ChatScene::Player &player)
{
    // Coins counted, an upgraded rare sword, two legendary potions; each
    // flagged tracked when the player tracks its type.
    const struct
    {
        std::uint32_t type;
        std::uint8_t count, upgrade, lootClass;
    } entries[] = {{setup.coins, 12, 0, 0}, {setup.sword, 1, 3, 2}, {setup.potion, 2, 0, 4}};
    QByteArray c;
    TestServer::PutU8(c, 0x8a);
    TestServer::PutString(c, "Rat");
    // Must match the number of entries above.
    TestServer::PutU8(c, 3);
    for (const auto &e : entries) {
        TestServer::PutU32(c, e.type);
        TestServer::PutU8(c, e.count);
        TestServer::PutU8(c, e.upgrade);
        TestServer::PutU8(c, e.lootClass);
        // Without a LootChoices object nothing is flagged as tracked.
        TestServer::PutU8(c, player.loot && player.loot->tracked.count(e.type) ? 1 : 0);
    }
    return c;
}

} // namespace

QByteArray ChatScene::OpenChannel(std::uint8_t type)
{
    QByteArray c;
    TestServer::PutU8(c, 0x52);
    TestServer::PutU8(c, type);
    return c;
}

QByteArray ChatScene::Speaker(const Position &at, std::uint16_t outfit)
{
    // A creature description: place, id, kind, name, direction south, speed,
    // level, health, passable, blinking, the three player bytes, no guild,
    // rank, outfit, translucent, colours, skull, shield, mark, no effects.
    QByteArray c;
    TestServer::PutU8(c, 0x44);
    PutPosition(c, at);
    TestServer::PutU32(c, kSpeakerId);
    TestServer::PutU8(c, 'P');
    TestServer::PutString(c, kSpeaker);
    TestServer::PutU8(c, 3);
    TestServer::PutU16(c, 220);
    TestServer::PutU16(c, kSpeakerLevel);
    TestServer::PutU8(c, 100);
    TestServer::PutU8(c, 0);
    TestServer::PutU8(c, 0);
    TestServer::PutU8(c, 3);
    TestServer::PutU8(c, 0);
    TestServer::PutU8(c, 0);
    TestServer::PutString(c, QByteArray());
    TestServer::PutU16(c, 0);
    TestServer::PutU16(c, outfit);
    TestServer::PutU8(c, 0);
    // Six colour bytes, whatever the outfit uses of them; leaving one out would shift the fields
    // behind it.
    for (const std::uint8_t colour : {94, 86, 88, 114, 0, 0})
        TestServer::PutU8(c, colour);
    TestServer::PutU8(c, 0);
    TestServer::PutU8(c, 0);
    TestServer::PutU8(c, 0);
    TestServer::PutU8(c, 0);
    return c;
}

// The position is written for type 0 alone. For other types the argument is ignored, which is why
// callers can pass an empty Position.
QByteArray ChatScene::Speech(std::uint8_t type, std::uint8_t colour, const QByteArray &text, const QByteArray &sender,
                             std::uint16_t level, const Position &at)
{
    QByteArray c;
    TestServer::PutU8(c, 0x54);
    TestServer::PutU8(c, type);
    TestServer::PutU8(c, colour);
    TestServer::PutString(c, text);
    TestServer::PutString(c, sender);
    TestServer::PutU16(c, level);
    if (type == 0)
        PutPosition(c, at);
    return c;
}

QByteArray ChatScene::ChannelLine(std::uint8_t type, std::uint8_t colour, const QByteArray &text)
{
    QByteArray c;
    TestServer::PutU8(c, 0x51);
    TestServer::PutU8(c, type);
    TestServer::PutU8(c, colour);
    TestServer::PutString(c, text);
    return c;
}

// Builds a line without sending it or moving the talk on, so the same arguments give the same
// bytes.
QByteArray ChatScene::SceneLine(Line line, const Player &player, const Setup &setup)
{
    const Position mira = MiraAt(player.at);
    switch (line) {
    case Line::Speech:
        return Speech(0, 7, "Hello, " + player.name + "! The rats are restless today.", kSpeaker, kSpeakerLevel,
                      mira);
    // The item type travels as decimal text, since the arguments of a localized line are strings.
    case Line::Localized:
        return Localized(kOpenedChannel, kSpeaker, 2, kFoundText, {kSpeaker, QByteArray::number(setup.torch)});
    case Line::Loot:
        return Loot(setup, player);
    // The tags go out unescaped in both the text and the sender's name.
    case Line::Markup:
        // An announcer in the loot channel, among the client's own rich lines.
        return Speech(kOpenedChannel, 5,
                      "<font color=red>not red</font> <img src=':/imagens/close_icon.png'> <a href='x'>no link</a>",
                      "<b>Jester</b>", 5, Position());
    case Line::WorldSpeech:
        return Speech(2, 2, "Anyone selling torches?", kSpeaker, kSpeakerLevel, mira);
    // The second argument is not plain words but the prefix ":@:" and a text id, here ":@:32302".
    case Line::RichLocalized:
        return Localized(0, kSpeaker, 6, kWavesText, {kSpeaker, ":@:" + QByteArray::number(kWelcomeText)});
    // The number of lines, not a line itself; Tick wraps before reaching it.
    case Line::Count:
        break;
    }
    return QByteArray();
}

void ChatScene::Enter(QTcpSocket *socket, const Player &player, const Setup &setup)
{
    if (!socket || setup.intervalMs <= 0)
        return;
    // Entering again on the same socket reuses its talk: the new player and setup replace the old
    // and the lines start over. The fields must be set before Placements is called below, as it
    // looks the talk up and reads them.
    Talk &talk = m_talks[socket];
    talk.socket = socket;
    talk.player = player;
    talk.setup = setup;
    talk.next = 0;
    // A frame each: a client reading one message a frame would lose Mira.
    Write(socket, OpenChannel(kOpenedChannel));
    Write(socket, Placements(socket));
    // Made once per talk, so entering again neither doubles the lines nor the cleanup connection.
    if (!talk.timer) {
        talk.timer = new QTimer(this);
        connect(talk.timer, &QTimer::timeout, this, [this, socket] { Tick(socket); });
        // The socket is already being destroyed when this runs, so the pointer serves only as the
        // key. The timer belongs to the scene, not the socket, and would go on firing if it were
        // not deleted here.
        connect(socket, &QObject::destroyed, this, [this, socket] {
            const auto it = m_talks.find(socket);
            if (it == m_talks.end())
                return;
            delete it->timer;
            m_talks.erase(it);
        });
    }
    // Restarts a running timer. The first line comes after a full interval, not at once.
    talk.timer->start(setup.intervalMs);
}

// Gives an empty array for a socket that has not entered. The place comes from the position stored
// on entering, not from where the player stands now: stored at (100, 50), the speaker is at (98,
// 51).
QByteArray ChatScene::Placements(QTcpSocket *socket) const
{
    const auto it = m_talks.find(socket);
    return it == m_talks.end() ? QByteArray() : Speaker(MiraAt(it->player.at), it->setup.speakerOutfit);
}

void ChatScene::Tick(QTcpSocket *socket)
{
    const auto it = m_talks.find(socket);
    if (it == m_talks.end() || !it->socket)
        return;
    const Line line = Line(it->next);
    // Moves on before sending and returns to 0 after the last line, so the talk repeats without
    // end.
    it->next = (it->next + 1) % int(Line::Count);
    Write(it->socket.data(), SceneLine(line, it->player, it->setup));
}

void ChatScene::Answer(QTcpSocket *socket, const Player &player, std::uint8_t opcode, const QByteArray &frame)
{
    // Other opcodes, and frames too short for the three fields, get no reply.
    if (opcode != 0x51)
        return;
    FieldReader r(frame);
    const std::uint8_t type = std::uint8_t(r.Take(1));
    const QByteArray text = r.String();
    const QByteArray channel = r.String();
    if (!r.ok())
        return;
    // Tested before the type, so a command typed in a private talk is confirmed as a channel line
    // and not echoed to the partner's tab.
    if (text.startsWith("\\c") || text.startsWith("/c")) {
        Write(socket, ChannelLine(2, 10, "Command received: " + text));
    } else if (type == kPrivate) {
        // The client shows a private line only when it comes back. It is
        // sent under the partner's name, which finds the talk's tab, with
        // level 0 and the player's name and level written in the text.
        const QByteArray own = player.name + " [" + QByteArray::number(player.level) + "] : " + text;
        // For a private line the channel field holds the partner's name. A level 8 player called
        // Ann writing "hi" gets back "Ann [8] : hi".
        Write(socket, Speech(kPrivate, 1, own, channel, 0, Position()));
        // The partner answers in the talk.
        const std::uint16_t level = channel == kSpeaker ? kSpeakerLevel : 1;
        Write(socket, Speech(kPrivate, 1, "You said \"" + text + "\"? Come and see me.", channel, level, Position()));
    } else {
        // The player's own words come back under the player's name, in colour 7 for type 0 and
        // colour 1 otherwise.
        Write(socket, Speech(type, type == 0 ? 7 : 1, text, player.name, player.level, player.at));
    }
}
