#pragma once
// A local stand-in for the login server and the world servers, for tests and
// manual runs: it listens on 127.0.0.1, plays the server side of login, the
// world list and its pings, the character list, creation and deletion, the
// world hello and key exchange (it deciphers and checks the sealed reply),
// the login result and queue, session start, world entered, ping and
// logout. A script says how it answers, and can make it refuse, queue, drop
// the connection or send malformed frames. No persistence, no game rules.
//
// The servers run on a thread of their own, so a client may block on them.
// Every public method is thread-safe; the script is read when a request
// arrives, so change it before the request it is meant for.

#include "AccountScene.h"
#include "BestiaryScene.h"
#include "CharacterScene.h"
#include "ChatScene.h"
#include "HotkeyScene.h"
#include "HudScene.h"
#include "TooltipScene.h"
#include "ItemsScene.h"
#include "HouseScene.h"
#include "MarketScene.h"
#include "NpcScene.h"
#include "MinimapScene.h"
#include "SmithScene.h"
#include "MouseScene.h"
#include "QuestScene.h"
#include "SocialScene.h"
#include "TradeScene.h"
#include "WorldScene.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class TestServerWorker;
class QThread;

class TestServer
{
public:
    struct World
    {
        std::uint32_t id = 1;
        QString name = QStringLiteral("Aurora");
        std::uint8_t valueA = 2;
        int characters = -1;  // the account's characters there; -1: all the server holds
        QString thirdText = QStringLiteral("BR");
        std::uint8_t valueC = 4;
        bool answersPing = true;
        bool reachable = true;  // false: nothing listens on its port
    };

    struct Character
    {
        std::uint32_t id = 0;
        QString name;
        std::uint16_t level = 1;
        std::uint8_t vocation = 1;
        std::uint32_t outfitType = 128;
        std::array<std::uint8_t, 6> colours{};
        std::uint8_t subVocation = 0;  // 0 for none
        std::uint8_t sex = 1;          // 1 male, 2 female
    };

    // What the server does instead of its normal answer to one request.
    enum class Fault {
        None,
        Drop,       // close the connection without answering
        Silent,     // keep the connection, answer nothing
        BadLength,  // a frame announcing 12 bytes
        Truncated,  // the normal answer's opcode with its fields cut off
    };

    struct Script
    {
        QByteArray account = "account";
        QByteArray password = "secret";
        std::uint32_t worldListValue = 7;
        std::uint32_t privilegeValue = 30;
        std::uint16_t loginRefusal = 0;   // non-zero: the login is answered by 0xff with it
        // 0..2: a login from a device not known yet is answered by 0x6d
        // with result 1 (its code is asked for); the right code (answered by
        // result 3) makes the device of the last login known, a wrong one is
        // answered by result 0 (a new code mailed) with 0, else by result 2
        // with wrongCodeTextId.
        int deviceCheck = -1;
        QByteArray deviceCode = "123456";
        std::uint32_t wrongCodeTextId = 78;
        std::uint16_t deviceCodeRefusal = 0;  // non-zero: a device code is answered by 0xff with it
        std::uint32_t accountValue = 9;
        std::uint16_t createRefusal = 0;
        std::uint32_t createdOutfit = 128;  // the look of a created character
        std::uint16_t deleteRefusal = 0;
        bool deleteSkipsAccept = false;  // answer 0x04 without the 0xf0 before it
        std::uint8_t worldLoginResult = 1;  // sent when the sealed reply checks out
        // With worldLoginResult 0: the first world login after each account
        // login (the one that fetches the characters) is let through, so the
        // refusal meets the play step.
        bool refusalSparesList = false;
        std::uint16_t queuePosition = 0;    // non-zero: hold entering in the queue
        std::uint32_t playerId = 0x10000001;
        std::uint32_t premiumSeconds = 3600;
        std::uint32_t saveSeconds = 600;
        bool multiMessage = true;  // session start, world entered and a ping in one frame
        // The round trip the ping of the session start reports; with a
        // non-zero pingEveryMs a ping follows every that many ms, reporting
        // the round trip measured from the last ping to the client's pong.
        std::uint32_t pingMs = 2500;
        int pingEveryMs = 0;
        std::uint8_t logoutResult = 1;
        // Non-zero: a ping is answered only once that many wait on open
        // connections, and then all of them are, so only a client that pings
        // its worlds at once gets answers.
        int pingsAnsweredTogether = 0;
        std::uint8_t faultOn = 0;  // the request opcode the fault applies to
        Fault fault = Fault::None;
        // Non-zero ground: after entering, the server shows a small world
        // made of these types around sceneCentre (the map, the player's
        // statistics and the light) and walks each walk request's route,
        // one step at the player's pace.
        WorldScene::Types sceneTypes;
        Position sceneCentre{100, 100, 7};
        // With the scene: the battle scene's crowd (BattleScene.h), its fight
        // ticking every battleTickMs (0: only on TickBattleScene), and party
        // requests answered.
        bool battleScene = false;
        int battleTickMs = 1000;
        // With the world played: what the head-up display shows (a lit
        // lamp, a highlighted bag, a corpse, conditions, timers and texts),
        // and a loot notice every few seconds.
        bool hudScene = false;
        HudScene::Types hudTypes;
        // After entering, with the scene: the spell list with these spells
        // learned (none: no list), and the count owned of one item type
        // (type 0: none), and the PvP mode the character chose last (white
        // at first). A PvP mode request is always answered with the mode,
        // which the server keeps per character while it runs.
        QVector<HotkeyScene::LearnedSpell> learnedSpells;
        std::uint32_t ownedItem = 0;
        std::uint32_t ownedCount = 0;
        // After entering: the account windows' scene; its second message
        // follows that many ms later.
        AccountScene::Kind accountScene = AccountScene::Kind::None;
        std::uint32_t accountFollowUpMs = 5000;
        // Print each world request on standard output (RequestLog).
        bool printRequests = false;
        // A non-zero interval: the world talks (ChatScene.h).
        ChatScene::Setup chatScene;
        // Non-zero bag: with the scene, the items scene (ItemsScene.h).
        ItemsScene::Types itemTypes;
        // With a chest and the items scene: the trade and storage scene (TradeScene.h).
        TradeScene::Types tradeScene;
        // With a first ground: an explored preview and a mark (MinimapScene.h);
        // with mapPiece also a map piece with its flag when the player says
        // "map", and
        // with a non-zero walkerTickMs Wren joins the party and walks a cell
        // every walkerTickMs.
        MinimapScene::Setup minimapScene;
        bool mapPiece = false;
        int walkerTickMs = 0;
        // Non-zero sword: items north of the player for the tooltip (TooltipScene.h).
        TooltipScene::Types tooltipScene;
        // With a look: the character panels' answers (CharacterScene.h).
        CharacterScene::Setup characterScene;
        // With a look: the merchant beside the player (NpcScene.h).
        NpcScene::Types npcScene;
        // With a look: the smith of the forge and the equipment services (SmithScene.h).
        SmithScene::Types smithScene;
        // With a look: the house clerk beside the player (HouseScene.h).
        HouseScene::Types houseScene;
        // With a board: the market board and the store (MarketScene.h).
        MarketScene::Types marketScene;
        // Set: the money the player enters with, one purse that the items
        // scene, the market and the merchant take from and pay into, so
        // each tells the same balances; unset, each keeps money of its own.
        std::optional<Purse> purse;
        // A non-zero delay: friends and a guild (SocialScene.h).
        SocialScene::Setup socialScene;
        // Enabled: coins and a bag on the ground, Mira's invitation and
        // trade request in answer to the player's (MouseScene.h).
        MouseScene::Setup mouseScene;
        // With a rat: the bestiary and the loot flags (BestiaryScene.h).
        BestiaryScene::Types bestiaryScene;
        // With a board and the items scene: the missions board, a book and a
        // picture from the bag (QuestScene.h).
        QuestScene::Types questScene;
    };

    // What the key-exchange check found.
    enum class SealCheck { None, Ok, BadLength, BadOpcode, BadChecksum, BadValue, BadEcho, BadDigests, BadFields,
                           BadCredentials };

    struct Received
    {
        char server = 'L';  // 'L' login, 'W' a world
        std::uint8_t opcode = 0;
        QByteArray frame;   // the whole frame as it arrived
        // A world list's latency ping: a connection of its own, which may
        // arrive long after the list was shown (a pass left behind by
        // entering the world ends on its own), so never a session's request.
        bool IsLatencyPing() const { return server == 'W' && opcode == 0x01; }
    };

    TestServer();
    ~TestServer();
    TestServer(const TestServer &) = delete;
    TestServer &operator=(const TestServer &) = delete;

    // Listens for the login server on loginPort (0: any free port) and one
    // port per world. False when a port cannot be bound.
    bool Start(std::uint16_t loginPort, const QVector<World> &worlds);
    // One world with the defaults.
    bool Start(std::uint16_t loginPort);
    void Stop();

    std::uint16_t LoginPort() const;
    std::uint16_t WorldPort(int index) const;

    void SetScript(const Script &script);
    Script GetScript() const;
    void SetCharacters(const QVector<Character> &characters);
    QVector<Character> GetCharacters() const;

    // Moves the login queue on: a client held in it gets into the world,
    // and one that left it to try again later gets in when it does.
    void ReleaseQueue();
    // One tick of the battle scene on every world connection that plays it.
    void TickBattleScene();
    // Sends bytes as they are on the newest world (or login) connection.
    void SendToWorld(const QByteArray &bytes);
    void SendToLogin(const QByteArray &bytes);
    // Resets the newest world connection, as a server ending the session.
    void DropWorld();

    QVector<Received> GetReceived() const;
    bool HasReceived(char server, std::uint8_t opcode) const;
    // The last frame of that opcode, empty when none came.
    QByteArray LastReceived(char server, std::uint8_t opcode) const;
    SealCheck GetSealCheck() const;
    QByteArray GetLastDeviceId() const;
    // Every device is new again: the device check asks each for its code.
    void ForgetDevices();
    // The server bytes of the newest key exchange.
    QByteArray GetLastServerBytes() const;
    void ClearReceived();

    // Frame builders: u32 total length, 8 zero bytes, then the content.
    static QByteArray Frame(const QByteArray &content);
    static void PutU8(QByteArray &out, std::uint8_t v);
    static void PutU16(QByteArray &out, std::uint16_t v);
    static void PutU32(QByteArray &out, std::uint32_t v);
    static void PutString(QByteArray &out, const QByteArray &text);

private:
    QThread *m_thread = nullptr;
    TestServerWorker *m_worker = nullptr;
};
