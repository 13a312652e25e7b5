#pragma once
// The chat the local test server plays to a player in the world: after
// entering it opens the loot channel itself and puts Mira, a talkative
// character, beside the player; every interval one more line arrives in
// turn: Mira in the default channel (with her place), a localized line, a
// loot line, a line in the loot channel whose sender and text hold markup,
// Mira in the world channel and a localized line that is rich text. Each line the player says
// comes back into its channel with the player's name and level, a private
// line comes back into its talk and is answered by its partner, and a
// client command gets a system line
// in channel 2. Lives on the server thread.

#include "LootChoices.h"

#include "base/Position.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <memory>

class QTcpSocket;
class QTimer;

class ChatScene : public QObject
{
    Q_OBJECT

public:
    // What the scene is made of; a zero interval leaves the chat silent.
    struct Setup
    {
        int intervalMs = 0;
        std::uint16_t speakerOutfit = 0;
        // Item types the localized and the loot lines name.
        std::uint32_t coins = 0;
        std::uint32_t sword = 0;
        std::uint32_t potion = 0;
        std::uint32_t torch = 0;
    };
    // The player the scene talks to, as the connection knows it now.
    struct Player
    {
        QByteArray name;
        std::uint16_t level = 1;
        Position at;
        // Its loot choices: the loot line flags only the tracked types (none
        // without choices).
        std::shared_ptr<const LootChoices> loot;
    };

    static constexpr std::uint32_t kSpeakerId = 0x10000042;
    static constexpr std::uint16_t kSpeakerLevel = 23;
    static constexpr std::uint8_t kOpenedChannel = 4;
    // The scene's lines in the order they come, one each interval.
    enum class Line { Speech, Localized, Loot, Markup, WorldSpeech, RichLocalized, Count };

    explicit ChatScene(QObject *parent = nullptr) : QObject(parent) {}

    // Starts the scene on a connection that entered the world.
    void Enter(QTcpSocket *socket, const Player &player, const Setup &setup);
    // Mira beside where the player entered; empty without a scene on the
    // connection.
    QByteArray Placements(QTcpSocket *socket) const;
    // Answers a said line (request 0x51); the other requests need no answer.
    void Answer(QTcpSocket *socket, const Player &player, std::uint8_t opcode, const QByteArray &frame);

    // Message contents (opcode and fields) the scene sends.
    static QByteArray OpenChannel(std::uint8_t type);
    static QByteArray Speaker(const Position &at, std::uint16_t outfit);
    static QByteArray SceneLine(Line line, const Player &player, const Setup &setup);
    static QByteArray Speech(std::uint8_t type, std::uint8_t colour, const QByteArray &text, const QByteArray &sender,
                             std::uint16_t level, const Position &at);
    static QByteArray ChannelLine(std::uint8_t type, std::uint8_t colour, const QByteArray &text);

private:
    struct Talk
    {
        QPointer<QTcpSocket> socket;
        QTimer *timer = nullptr;
        int next = 0;
        Player player;
        Setup setup;
    };
    void Tick(QTcpSocket *socket);

    QHash<QTcpSocket *, Talk> m_talks;
};
