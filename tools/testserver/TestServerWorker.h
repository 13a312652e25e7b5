#pragma once
// The server side of TestServer, living on the server thread: the listeners,
// one state per connection and the answers to each request.

#include "BattleScene.h"
#include "ItemsScene.h"
#include "LootChoices.h"
#include "TradeScene.h"
#include "TestServer.h"

#include "net/Handshake.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <mutex>

class TestServerWorker : public QObject
{
    Q_OBJECT
public:
    // Shared with the test thread; every field under mutex.
    mutable std::mutex mutex;
    TestServer::Script script;
    QVector<TestServer::Character> characters;
    QVector<TestServer::World> worlds;
    QVector<TestServer::Received> received;
    TestServer::SealCheck sealCheck = TestServer::SealCheck::None;
    QByteArray lastDeviceId;
    QSet<QByteArray> knownDevices;
    QByteArray lastServerBytes;
    std::uint16_t loginPort = 0;
    QVector<std::uint16_t> worldPorts;

    bool Open(std::uint16_t port, const QVector<TestServer::World> &worldList);
    void Close();
    void ReleaseQueue();
    void TickBattleScene();
    void SendRaw(char server, const QByteArray &bytes);
    void DropWorld();

private:
    struct Peer
    {
        char server = 'L';
        int world = -1;
        QByteArray buffer;
        Handshake::Block block;
        bool helloSeen = false;
        bool heard = false;  // anything read from it yet
        bool authenticated = false;
        bool inQueue = false;
        bool inWorld = false;
        Position at;                  // where the player stands in the world played
        std::uint32_t area = 1;       // the map area it stands in
        WorldScene::Player player;    // the character entering
        std::uint32_t characterId = 0;  // its record in the character list
        std::shared_ptr<BattleScene> battle;  // while the battle scene plays
        std::shared_ptr<NpcScene> npc;        // while a merchant stands there
        std::shared_ptr<SmithScene> smith;    // while a smith stands there
        std::shared_ptr<HouseScene> houses;   // while the house clerk stands there
        std::shared_ptr<BestiaryScene> bestiary;  // with the bestiary scene
        // The loot choices, which the bestiary scene changes and the chat
        // scene's loot line reads (empty without a bestiary scene).
        std::shared_ptr<LootChoices> loot = std::make_shared<LootChoices>();
        std::shared_ptr<MarketScene> market;  // while a market board stands there
        std::shared_ptr<ItemsScene> items;  // with the items scene
        std::shared_ptr<Purse> purse;       // with the script's purse
        std::shared_ptr<TradeScene> trade;  // with the trade and storage scene
        std::shared_ptr<QuestScene> quest;  // with the missions board, book and picture
        Position walkerHome{0, 0, 0};       // with the walking party member
        int walkerStep = 0;
        QElapsedTimer pingSent;             // running from a ping to its pong
        QHash<std::uint32_t, QDeadlineTimer> spellReady;  // by spell: when its cooldown ends
        std::uint32_t roundTripMs = 0;      // the last one measured
        QVector<std::uint8_t> route;        // the steps of a walk still to go
        QTimer *routeTimer = nullptr;       // with the connection
    };

    void Accept(QTcpServer *listener, char server, int world);
    // The smith's answer now, and its later messages when they come due.
    void AnswerSmith(QTcpSocket *socket, const std::shared_ptr<SmithScene> &smith, std::uint8_t opcode,
                     const QByteArray &frame);
    // Wakes the smith after each delay, and again for what each wake starts.
    static void WakeSmith(QTcpSocket *socket, const std::shared_ptr<SmithScene> &smith, const QList<int> &delays);
    // Of the world connections, the one played on: the last to come that has said anything, else the
    // last to come. A ping of the world list that connects after the game's
    // connection, its request not read yet, is not it.
    QTcpSocket *PlayedWorldConnection();
    void ReadFrames(QTcpSocket *socket);
    void Handle(QTcpSocket *socket, Peer &peer, const QByteArray &frame);
    void HandlePing(QTcpSocket *socket, const Peer &peer, const TestServer::Script &s);
    void HandleLogin(QTcpSocket *socket, const QByteArray &frame, const TestServer::Script &s);
    void HandleDeviceCode(QTcpSocket *socket, const QByteArray &frame, const TestServer::Script &s);
    void HandleHello(QTcpSocket *socket, Peer &peer, const QByteArray &frame);
    void HandleSealedReply(QTcpSocket *socket, Peer &peer, const QByteArray &frame, const TestServer::Script &s);
    void HandleCreate(QTcpSocket *socket, const QByteArray &frame, const TestServer::Script &s);
    void HandleDelete(QTcpSocket *socket, const QByteArray &frame, const TestServer::Script &s);
    void HandleEnterGame(QTcpSocket *socket, Peer &peer, const QByteArray &frame, const TestServer::Script &s);
    void SendSessionStart(QTcpSocket *socket, Peer &peer, const TestServer::Script &s);
    void SendPing(QTcpSocket *socket);
    // One step of the route; false when it was refused (the rest is dropped).
    bool WalkStep(QTcpSocket *socket, Peer &peer, std::uint8_t direction, const TestServer::Script &s);
    void WalkOn(QTcpSocket *socket);
    // The answers to words said in the chat ("help", "map").
    void AnswerWords(QTcpSocket *socket, const QByteArray &frame, const TestServer::Script &s);
    void SendScene(QTcpSocket *socket, Peer &peer, const TestServer::Script &s);
    // What the scenes put on the map, as they have it now, for a full map
    // description of the arrival's area that holds only its own things.
    void SendPlacements(QTcpSocket *socket, const Peer &peer, const TestServer::Script &s);
    void SendHudScene(QTcpSocket *socket, const Peer &peer, const TestServer::Script &s);
    void StartTradeScene(QTcpSocket *socket, Peer &peer, const TestServer::Script &s);
    void HandleWalk(QTcpSocket *socket, Peer &peer, const QByteArray &frame, const TestServer::Script &s);
    void SendAccountScene(QTcpSocket *socket, const TestServer::Script &s);
    void StartBattleScene(QTcpSocket *socket, Peer &peer, const TestServer::Script &s);
    void StartMinimapScene(QTcpSocket *socket, Peer &peer, const TestServer::Script &s);
    void HandlePartyAction(QTcpSocket *socket, Peer &peer, const QByteArray &frame);
    // Each message in a frame of its own; the scenes hand over a QList or a QVector.
    template <typename Messages> static void WriteEach(QTcpSocket *socket, const Messages &messages)
    {
        for (const QByteArray &m : messages)
            Write(socket, TestServer::Frame(m));
    }
    static ChatScene::Player ChatPlayer(const Peer &peer);
    // After a vocation change request: the player's new vocations, when
    // they changed, kept and told.
    void TellVocations(QTcpSocket *socket, Peer &peer, const TestServer::Script &s);
    // Messages in one frame, or one frame each without multi-message frames.
    static void WriteMessages(QTcpSocket *socket, const TestServer::Script &s, const QVector<QByteArray> &messages);
    QByteArray WorldList(const TestServer::Script &s) const;
    QByteArray CharacterList(const TestServer::Script &s) const;
    static void Write(QTcpSocket *socket, const QByteArray &bytes);

    QTcpServer *m_login = nullptr;
    QVector<QTcpServer *> m_worlds;
    QHash<QTcpSocket *, Peer> m_peers;
    // Characters queued since the queue last moved, and those it moved past
    // while they were away: a client leaves the queue to try again later,
    // and then gets in.
    QSet<std::uint32_t> m_queued;
    QSet<std::uint32_t> m_queuePassed;
    bool m_listLoginSpared = false;  // see Script::refusalSparesList
    QPointer<QTcpSocket> m_lastLogin;
    // World connections in the order they came; ping connections leave it,
    // so a ping that comes late never takes the place of the one played on.
    QVector<QPointer<QTcpSocket>> m_worldConnections;
    QVector<QPointer<QTcpSocket>> m_heldPings;
    QTimer *m_battleTimer = nullptr;
    QTimer *m_walkerTimer = nullptr;
    // The PvP mode each character chose last, by name, for the server's lifetime.
    QHash<QByteArray, std::uint8_t> m_pvpModes;
    ChatScene *m_chat = new ChatScene(this);
    SocialScene *m_social = new SocialScene(this);
};
