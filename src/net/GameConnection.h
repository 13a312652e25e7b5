#pragma once
// The process-wide protocol object: the current connection, the error code
// the connection flows leave for the windows, the single send path, the
// receive pump and the dispatcher, and one operation per client request
// (Send...) and per server message (Parse...).
//
// Threads: requests may be sent from any thread (the send mutex serialises
// them); the network thread only runs ReceiveStep; pumping, dispatching and
// parsing happen on the user-interface thread. The current client is read
// and replaced only as a whole, atomically, so every user keeps its own copy
// alive.
//
// Each family of messages lives in its own source file
// (GameConnection_<family>.cpp) with its parsers, its request builders and
// its Route...Messages function, which fills that family's rows of the
// dispatch table; its declarations go in its section below.

#include "net/BinaryData.h"
#include "net/MessageRoutes.h"
#include "net/TcpClient.h"

#include <QString>
#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <mutex>

class GameConnection
{
public:
    static constexpr std::uint32_t kProtocolVersion = 149;
    static constexpr std::uint16_t kLoginPort = 6385;
    // Error codes of the connection steps; each is also a text id.
    static constexpr std::uint16_t kErrorConnectFailed = 3;
    static constexpr std::uint16_t kErrorSendFailed = 5101;
    static constexpr std::uint16_t kErrorNoReply = 5102;
    static constexpr std::uint16_t kErrorWorldLoginRefused = 239;
    // The pump's time budget per call, in microseconds.
    static constexpr qint64 kPumpBudgetUs = 2000;

    static GameConnection &Instance();

    // Cheap; the client uses Instance(). Tests make their own.
    GameConnection();
    GameConnection(const GameConnection &) = delete;
    GameConnection &operator=(const GameConnection &) = delete;

    // --- Connection and pump ------------------------------------------------
    // The only send path on the current connection. A failed send closes it;
    // a message that overflowed its buffer is refused and nothing is sent.
    void Send(const BinaryData &message);
    std::shared_ptr<TcpClient> GetClient() const;
    // Makes client the current connection (the connection flows do this).
    void SetClient(std::shared_ptr<TcpClient> client);
    // Drops the current client; the last holder closes the socket.
    void Disconnect();
    bool IsConnected() const;
    // One receive step on the current client (network thread).
    bool ReceiveStep();
    // Hands queued frames to the dispatcher: one frame when single, else as
    // many as 2 ms allow, and always at least one when any is queued.
    void ProcessIncoming(bool single);
    // Routes one message by its opcode byte (called by ProcessIncoming).
    void Dispatch(const MessagePtr &message);
    // Fills the "%s" places of text with n string arguments read from the
    // message; throws InvalidPacketCount when they are not all there.
    void ReadLocalizedText(QString &text, BinaryData &message, std::uint32_t n);

    void SendKeepAlive();      // C2S 0x10, while in game
    void SendWaitKeepAlive();  // C2S 0x0a, while a login window waits

    std::uint16_t GetErrorCode() const { return m_errorCode; }
    void SetErrorCode(std::uint16_t code) { m_errorCode = code; }
    bool IsMultiMessage() const { return m_multiMessage != 0; }
    void SetMultiMessage(bool on) { m_multiMessage = on ? 1 : 0; }
    std::uint32_t GetProtocolVersion() const { return m_protocolVersion; }
    // The port of the login server; tests point it at their own server.
    std::uint16_t GetLoginPort() const { return m_loginPort; }
    void SetLoginPort(std::uint16_t port) { m_loginPort = port; }

    // The dispatch table; tests install their own handlers in it.
    MessageRoutes &GetRoutes() { return m_routes; }
    const MessageRoutes &GetRoutes() const { return m_routes; }

    // --- Login, world list and characters (GameConnection_login.cpp) --------
    // --- Entering a world and leaving it (GameConnection_world.cpp) ---------
    // --- Web form requests (GameConnection_web.cpp) -------------------------
    // --- Account and notice messages (GameConnection_account.cpp) -----------
    // --- Quests, outfits, books, tutorials (GameConnection_quest.cpp) -------
    // --- Map, tiles and items (GameConnection_map.cpp) ----------------------
    // --- Creatures (GameConnection_creature.cpp) ----------------------------
    // --- Player state (GameConnection_player.cpp) ---------------------------
    // --- Containers, corpses, loot, depot (GameConnection_container.cpp) ----
    // --- Exchange, mail, items inside (GameConnection_exchange.cpp) ---------
    // --- Equipment services (GameConnection_equipment.cpp) ------------------
    // --- Forge (GameConnection_forge.cpp) -----------------------------------
    // --- Houses (GameConnection_house.cpp) ----------------------------------
    // --- Chat (GameConnection_chat.cpp) -------------------------------------
    // --- Friends, party, guild (GameConnection_social.cpp) ------------------
    // --- Market (GameConnection_market.cpp) ---------------------------------
    // --- Store (GameConnection_store.cpp) -----------------------------------
    // --- NPCs (GameConnection_npc.cpp) --------------------------------------
    // --- Minimap, bestiary, trackers (GameConnection_minimap.cpp) -----------

private:
    // One per family source file; together they fill the catalogue.
    static void RouteCoreMessages(MessageRoutes &routes);
    static void RouteLoginMessages(MessageRoutes &routes);
    static void RouteWorldMessages(MessageRoutes &routes);
    static void RouteWebMessages(MessageRoutes &routes);
    static void RouteAccountMessages(MessageRoutes &routes);
    static void RouteQuestMessages(MessageRoutes &routes);
    static void RouteMapMessages(MessageRoutes &routes);
    static void RouteCreatureMessages(MessageRoutes &routes);
    static void RoutePlayerMessages(MessageRoutes &routes);
    static void RouteContainerMessages(MessageRoutes &routes);
    static void RouteExchangeMessages(MessageRoutes &routes);
    static void RouteEquipmentMessages(MessageRoutes &routes);
    static void RouteForgeMessages(MessageRoutes &routes);
    static void RouteHouseMessages(MessageRoutes &routes);
    static void RouteChatMessages(MessageRoutes &routes);
    static void RouteSocialMessages(MessageRoutes &routes);
    static void RouteMarketMessages(MessageRoutes &routes);
    static void RouteStoreMessages(MessageRoutes &routes);
    static void RouteNpcMessages(MessageRoutes &routes);
    static void RouteMinimapMessages(MessageRoutes &routes);

    // Sends a request that is its opcode alone.
    void SendOpcode(std::uint8_t opcode);

    std::uint8_t m_multiMessage = 0;
    std::uint16_t m_errorCode = 0;
    std::shared_ptr<TcpClient> m_client;  // atomic access only
    std::uint8_t m_waitingForLoginResult = 0;
    std::uint32_t m_protocolVersion = kProtocolVersion;
    std::array<std::uint8_t, 32> m_clientNonce{};
    std::array<std::uint8_t, 32> m_serverBytes{};
    std::uint8_t m_loginResult = 0;
    std::mutex m_sendMutex;
    std::uint16_t m_loginPort = kLoginPort;

    MessageRoutes m_routes;
    std::bitset<256> m_pendingReported;
};
