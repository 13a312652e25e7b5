#pragma once
// The process-wide protocol object: the current connection, the error code
// the connection flows leave for the windows, the single send path, the
// receive pump and the dispatcher, and one operation per client request
// (Send...) and per server message (Parse...).
//
// Threads: requests may be sent from any thread (the send mutex serialises
// them); the network thread only runs the current client's receive steps
// and waits (see GameMainLoop); pumping, dispatching and parsing happen on
// the user-interface thread. The current client is read
// and replaced only as a whole, atomically, so every user keeps its own copy
// alive.
//
// Each family of messages lives in its own source file
// (GameConnection_<family>.cpp) with its parsers, its request builders and
// its Route...Messages function, which fills that family's rows of the
// dispatch table; its declarations go in its section below.

#include "data/ItemRecord.h"
#include "net/BinaryData.h"
#include "net/Handshake.h"
#include "net/ItemTrade.h"
#include "net/MessageRoutes.h"
#include "net/TcpClient.h"
#include "net/WebNetWork.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <atomic>
#include <vector>
#include <bitset>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

class Container;
class Creature;
class Item;
class Minimap;
class ServerPings;
struct ItemLocation;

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
    // Most frames the pump hands on between two looks at the clock.
    static constexpr int kFramesBetweenClockReads = 16;

    static GameConnection &Instance();

    // Cheap; the client uses Instance(). Tests make their own.
    GameConnection();
    ~GameConnection();
    GameConnection(const GameConnection &) = delete;
    GameConnection &operator=(const GameConnection &) = delete;

    // --- Connection and pump ------------------------------------------------
    // The only send path on the current connection. A failed send closes it;
    // a message that overflowed its buffer is refused and nothing is sent.
    void Send(const BinaryData &message);
    std::shared_ptr<TcpClient> GetClient() const;
    // Makes client the current connection (the connection flows do this).
    void SetClient(std::shared_ptr<TcpClient> client);
    // Advances with every SetClient, after the client is in place: a thread
    // that keeps the client it took looks it up again only when this moved.
    std::uint32_t GetClientGeneration() const { return m_clientGeneration.load(std::memory_order_acquire); }
    // Drops the current client; the last holder closes the socket.
    void Disconnect();
    bool IsConnected() const;
    // No current client, or one closed with every frame that came before
    // the close handed on: a server may say why it ends and close at once.
    bool HasEnded() const;
    // One receive step on the current client, for a reader without the
    // network thread (which keeps its client between steps instead).
    bool ReceiveStep();
    // After a step that completed no frame: waits up to ms for the current
    // client's bytes (or room in its queue), or, when there is nothing to
    // wait on, for another client to become current.
    void WaitForData(int ms);
    // The same for client, which a reader keeping its client hands in.
    void WaitForData(const std::shared_ptr<TcpClient> &client, int ms);
    // Hands queued frames to the dispatcher: one frame when single, else as
    // many as 2 ms allow, and always at least one when any is queued. True
    // when there was any.
    bool ProcessIncoming(bool single);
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
    // Each step returns whether its request went out (or it succeeded) and
    // leaves its reason in the error code. They run on the caller's thread.
    static constexpr std::uint16_t kLoginConnectTimeoutMs = 1000;
    static constexpr std::uint16_t kPingTimeoutMs = 1000;
    static constexpr std::uint16_t kWorldTimeoutMs = 5000;
    // Logs in to the login server; on success that is the current connection.
    bool Login();
    // True once the pings of the last world list are measured (or there
    // are none); the first such call writes them into the worlds. The list
    // arrives with its pings still under way, each world marked connecting.
    bool CollectServerPings();
    // Stops waiting for them: the worlds keep their unmeasured marks.
    void DropServerPings();
    // The connect and answer time-outs of each ping; tests lengthen them.
    void SetPingTimeoutMs(std::uint16_t ms) { m_pingTimeoutMs = ms; }
    bool SendCharacterListRequest();
    // On success the creation connection becomes the current connection.
    bool CreateCharacter(const QString &name, std::uint8_t vocation, std::uint8_t sex,
                         const std::array<std::uint8_t, 6> &colours);
    // Synchronous, on a connection of its own; removes the character when
    // the world confirms.
    bool DeleteCharacter(std::size_t index);
    void ParseServerList(const MessagePtr &message);
    void ParseCharacterList(const MessagePtr &message);
    void ParseCharacterCreated(const MessagePtr &message);
    void ParseErrorCode(const MessagePtr &message);
    // The login server: the setting of the game state, loopback without one.
    QString GetLoginServerAddress() const;

    // --- Entering a world and leaving it (GameConnection_world.cpp) ---------
    // Opens the world connection for the character list.
    bool ConnectToServer(const TcpClient::CancelCallback &cancel = TcpClient::CancelCallback());
    // Opens the world connection to play with the selected character.
    bool EnterWorld(const TcpClient::CancelCallback &cancel = TcpClient::CancelCallback());
    // C2S 0x08 with a fresh nonce, on client itself; the only hello whose
    // key exchange is answered next.
    bool SendHello(const std::shared_ptr<TcpClient> &client);
    bool SendEnterGame();
    void SendLogout();
    void ParseKeyExchange(const MessagePtr &message);
    void ParseLoginResult(const MessagePtr &message);
    void ParseQueuePosition(const MessagePtr &message);
    void ParseQueuePassed(const MessagePtr &message);
    void ParseSessionStart(const MessagePtr &message);
    void ParseWorldEntered(const MessagePtr &message);
    void ParsePing(const MessagePtr &message);
    void ParseLogoutResult(const MessagePtr &message);
    bool IsWaitingForLoginResult() const { return m_waitingForLoginResult != 0; }
    std::uint8_t GetLoginResult() const { return m_loginResult; }
    const Handshake::Bytes32 &GetClientNonce() const { return m_clientNonce; }
    // The presence text of the last world entered.
    QString GetPresenceText() const { return m_presenceText; }

    // --- Web form requests (GameConnection_web.cpp) -------------------------
    void ParseDeviceAuthorization(const MessagePtr &message);
    // C2S 0x6d on a new login connection, which becomes the current one.
    bool SendDeviceCode(const QString &code);
    // Posts the device-change form; false (and nothing sent) when the form
    // address is not https.
    bool PostDeviceForm();
    // The device-change form of the session's account in that language.
    WebForm MakeDeviceForm(std::uint8_t language) const;
    WebNetWork &GetWebNetWork();

    // --- Account and notice messages (GameConnection_account.cpp) -----------
    void ParseErrorMessage(const MessagePtr &message);
    void ParseQuestion(const MessagePtr &message);
    void ParseHumanCheckStart(const MessagePtr &message);
    void ParseHumanCheckTime(const MessagePtr &message);
    void ParseDeathWindow(const MessagePtr &message);
    void ParseDeathText(const MessagePtr &message);  // 0x94: the death window's later text
    void ParseTransferServerList(const MessagePtr &message);
    void ParseTransferServerError(const MessagePtr &message);
    // The report's UTF-8 text. Never waits for a lock (nothing is sent while
    // another send is under way) and allocates only once a connection exists.
    void SendCrashReport(const char *log, int length);
    void SendMessageBoxClosed(std::uint16_t button);
    void SendHumanCheckAnswer(std::uint16_t answer);
    void SendGoldTransfer(const QString &name, std::uint32_t amount);
    void SendBugReport(std::uint8_t category, const QString &name, const QString &description);
    void SendChangeName(const QString &name);
    void SendDeathChoiceA();
    void SendDeathChoiceB();
    void SendTransferServer(std::uint32_t worldId);
    // --- Quests, outfits, books, tutorials (GameConnection_quest.cpp) -------
    void SendQuestLogRequest();      // C2S 0xe6; the quest list opens the quest log
    void SendOutfitWindowRequest();  // C2S 0xe9; the store's contents open its window
    void SendQuestDetailsRequest(std::uint32_t questId);  // C2S 0xe7
    void SendAcceptMission(std::uint32_t missionId);      // C2S 0xb3
    void SendNewMissionList();                            // C2S 0xb8
    // C2S 0xa2, the whole text; false, and nothing sent, when it does not
    // fit one request.
    bool SendWriteText(const QString &text);
    // C2S 0xa3: the outfit and its six colour indexes.
    void SendSetOutfit(std::uint32_t outfitId, const std::array<std::uint8_t, 6> &colours);
    void ParseMissionState(const MessagePtr &message);
    void ParseShowImage(const MessagePtr &message);
    void ParseShowTutorial(const MessagePtr &message);
    void ParseMissionsBoard(const MessagePtr &message);
    void ParseQuestLog(const MessagePtr &message);
    void ParseQuestDetails(const MessagePtr &message);
    void ParseReadText(const MessagePtr &message);
    void ParseCloseRead(const MessagePtr &message);
    void ParseOutfitList(const MessagePtr &message);
    // --- Map, tiles and items (GameConnection_map.cpp) ----------------------
    // The item record of every message that carries items: empty for no item
    // (type 0, or fewer than two bytes left); throws InvalidItemIdPacket for
    // a type the item types lack.
    std::shared_ptr<Item> ReadItem(BinaryData &message);
    // The same record inside tile descriptions and tile changes: type 0 is no
    // exception, and attribute 0 is signed.
    std::shared_ptr<Item> ReadMapItem(BinaryData &message);
    // The map-description message: a u32 length, 0 before a plain
    // description, else that of the zlib stream that holds it.
    void ParseMapDescriptionMessage(const MessagePtr &message);
    // Fills the tile window around the centre the description names.
    void ParseMapDescription(const MessagePtr &message);
    // One tile of a description; its creatures are placed on p. The tile
    // goes to minimap, or to the current area's when none is given.
    void ParseTileDescription(BinaryData &message, const Position &p, Minimap *minimap = nullptr);
    // The same for slot, GameMap::SlotIndex(p) around the map's centre,
    // worked out by the caller.
    void ParseTileDescription(BinaryData &message, const Position &p, int slot, Minimap *minimap);
    // Reads the tiles of a description one after another (GameConnection_map.cpp).
    class TileReader;
    void ParseTileCountdown(const MessagePtr &message);
    void ParseTileAddItem(const MessagePtr &message);
    void ParseTileRemoveItem(const MessagePtr &message);
    void ParseTileUpdateItem(const MessagePtr &message);
    void ParseTileItemHighlight(const MessagePtr &message);
    void ParseTileGroupItems(const MessagePtr &message);
    void ParseScreenItem(const MessagePtr &message);
    void ParseAreaPreview(const MessagePtr &message);
    // --- Creatures (GameConnection_creature.cpp) ----------------------------
    // Reads one creature record and applies it, the creature standing on p.
    void ParseCreature(BinaryData &message, const Position &p);
    // Copies a party member's creature values into the party table.
    void UpdatePartyMemberFromCreature(const std::shared_ptr<Creature> &creature);
    void ParseCreatureMove(const MessagePtr &message);
    void ParseCreatureRemove(const MessagePtr &message);
    void ParseCreatureEffect(const MessagePtr &message);
    void ParseCreatureAnimation(const MessagePtr &message);
    void ParseCreatureDynamicText(const MessagePtr &message);
    void ParseMissile(const MessagePtr &message);
    void ParseCreatureDescription(const MessagePtr &message);
    void ParseCreatureTurn(const MessagePtr &message);
    void ParseCreatureDeath(const MessagePtr &message);
    void ParseCreatureMark(const MessagePtr &message);
    void ParseCreatureSkull(const MessagePtr &message);
    void ParseCreatureEffectRemove(const MessagePtr &message);
    // Creature flags; each changes the battle list when it changes.
    void ParseCreatureTargetable(const MessagePtr &message);
    void ParseCreatureBlocking(const MessagePtr &message);
    void ParseCreaturePassable(const MessagePtr &message);
    void ParseCreatureBlinking(const MessagePtr &message);
    void ParseAttackTarget(const MessagePtr &message);
    void ParseFollowTarget(const MessagePtr &message);
    void ParseWorldLight(const MessagePtr &message);
    // The server's answer to a refused step: stop walking, or ask for the
    // click-to-walk route again.
    void ParseWalkRetry(const MessagePtr &message);
    // Asks the battle list, when it exists, for a rebuild or a repaint.
    static void RequestBattleListUpdate(bool rebuild);
    // --- Player state (GameConnection_player.cpp) ---------------------------
    void ParseTextMessage(const MessagePtr &message);
    void ParsePlayerStats(const MessagePtr &message);
    void ParseOwnedItemCounts(const MessagePtr &message);
    void ParsePlayerAttributes(const MessagePtr &message);
    void ParseSpellList(const MessagePtr &message);
    void ParseConditionAdd(const MessagePtr &message);
    void ParseCharacterSheet(const MessagePtr &message);
    void ParseScreenText(const MessagePtr &message);
    void ParseMapOverlay(const MessagePtr &message);
    void ParseCreatureSpeed(const MessagePtr &message);
    void ParsePlayerTimerBar(const MessagePtr &message);
    void ParseConditionTimer(const MessagePtr &message);
    void ParseConditionRemove(const MessagePtr &message);
    void ParseBagMask(const MessagePtr &message);
    void ParseFightMode(const MessagePtr &message);
    void ParseSpellLevel(const MessagePtr &message);
    void ParseSpellCooldown(const MessagePtr &message);
    void ParseSecondStatusByte(const MessagePtr &message);
    void ParseHudTimer(const MessagePtr &message);
    void ParseThirdBar(const MessagePtr &message);
    void ParseOwnedItemCount(const MessagePtr &message);

    // --- Movement, combat and use requests (GameConnection_requests.cpp) ----
    void SendWalk(const std::vector<std::uint8_t> &directions);
    void SendTurn(std::uint8_t direction);
    void SendAttack(std::uint32_t id);  // 0 stops attacking
    void SendFollow(std::uint32_t id);  // 0 stops following
    void SendUseMapThing(const Position &a, const Position &b, std::uint32_t type, std::uint8_t value);
    void SendUseItemById(std::uint32_t type);
    void SendUseItemOnCreature(std::uint32_t type, std::uint32_t id);
    void SendUseHotkeyItem(std::uint32_t type);
    // From the game state's drag source to its drag target.
    void SendUseItemOnLocation();
    void SendUseItemOnLocation(const ItemLocation &source, const ItemLocation &target);
    void SendCastSpell(std::uint32_t spell, std::uint8_t level, std::uint8_t mode, std::uint32_t id,
                       const Position &p);
    void SendPushCreature(std::uint32_t id, const Position &p);
    void SendInspectMapThing(const Position &p, std::uint32_t type);
    void SendInspectContainerItem(std::uint32_t type, std::uint8_t container, std::uint8_t slot);
    void SendItemMenuOption4(std::uint32_t type, std::uint8_t container, std::uint8_t slot);
    void SendItemMenuOption46(const Position &p, std::uint32_t type);
    void SendItemMenuOption35();
    void SendItemMenuOption36();
    void SendItemMenuOption37(const Position &p);
    void SendCreatureMenuOption14(std::uint32_t id);
    void SendMapPositionAction(const Position &p);
    // The context menu also sends SendTradeRequest (0xa4), SendGemsRequest
    // (0xbc), SendSetLootIgnore (0x22) and SendSetLootTrack (0x23), declared
    // with their families below.
    void SendCancel();
    void SendOpenContainer(std::uint8_t location);   // C2S 0x80
    void SendCloseContainer(std::uint8_t location);  // C2S 0x81
    void SendLootTakeAll();                          // C2S 0x93
    void SendSetPvpMode(std::uint8_t mode);  // 0 white, 1 yellow, 2 red
    void SendSpellLevelUp(std::uint32_t spell, std::uint8_t level);
    void SendCharacterSheetRequest();
    void SendExitInstance();
    // --- Containers, corpses, loot, depot (GameConnection_container.cpp) ----
    // 0x80-0x83 and 0x85-0x86 read nothing without a game state; a location
    // or equipment pair out of range drops the rest of the frame.
    void ParseContainerOpen(const MessagePtr &message);
    void ParseContainerClose(const MessagePtr &message);
    void ParseContainerSetSlot(const MessagePtr &message);
    void ParseContainerClearSlot(const MessagePtr &message);
    void ParseTileContainerClose(const MessagePtr &message);  // 0x84, drops container 6
    void ParseOpenContainerOfType(const MessagePtr &message);
    void ParseOpenContainerOfType2(const MessagePtr &message);
    void ParseLootClose(const MessagePtr &message);  // 0x87, drops container 7
    void ParseEquipmentSlotSet(const MessagePtr &message);
    void ParseEquipmentSlotClear(const MessagePtr &message);
    // The depot messages are read whole whether or not its window exists.
    void ParseDepotOpen(const MessagePtr &message);
    void ParseDepotItems(const MessagePtr &message);
    void ParseDepotRemoveItem(const MessagePtr &message);
    void ParseDepotUpdateItem(const MessagePtr &message);
    void ParseDepotPage(const MessagePtr &message);
    void SendContainerItemAction(std::uint32_t type, std::uint8_t location, std::uint8_t slot);  // C2S 0x96
    void SendLootTakeOne(std::uint8_t row);                                                     // C2S 0x94
    // C2S 0xe4: a 1-based page of a category, narrowed to item types when
    // ids is not empty (at most 65535 of them are sent).
    void SendDepotQuery(std::uint16_t page, std::uint16_t category, const std::vector<std::uint32_t> &ids);
    // --- Item moves (GameConnection_moves.cpp) ------------------------------
    // One request per pair of places an item is dragged between; counts and
    // container slots travel as a byte, depot places as four, the received
    // mail's row as two. Named by source and target, fields in wire order.
    // The request of a finished drag's pair of places, with counts and
    // container slots as their low byte; none for a pair without one.
    void SendItemMove(const ItemLocation &source, const ItemLocation &target);
    void SendMoveItemMapToMap(std::uint32_t type, std::uint8_t count, const Position &from, const Position &to);
    void SendMoveItemMapToInventory(std::uint32_t type, std::uint8_t count, const Position &from,
                                    std::uint8_t slotCode, std::uint8_t bagIndex);
    void SendMoveItemMapToContainer(std::uint32_t type, std::uint8_t count, const Position &from,
                                    std::uint8_t location, std::uint8_t slot);
    void SendMoveItemMapToDepot(std::uint32_t type, std::uint8_t count, const Position &from, std::uint32_t place);
    void SendMoveItemCorpseToMap(std::uint32_t type, std::uint8_t count, std::uint8_t lootSlot, const Position &to);
    void SendMoveItemCorpseToInventory(std::uint32_t type, std::uint8_t count, std::uint8_t lootSlot,
                                       std::uint8_t slotCode, std::uint8_t bagIndex);
    void SendMoveItemCorpseToContainer(std::uint32_t type, std::uint8_t count, std::uint8_t lootSlot,
                                       std::uint8_t location, std::uint8_t slot);
    void SendMoveItemInventoryToMap(std::uint32_t type, std::uint8_t count, const Position &to, std::uint8_t slotCode,
                                    std::uint8_t bagIndex);
    void SendMoveItemInventoryToInventory(std::uint32_t type, std::uint8_t count, std::uint8_t slotCode,
                                          std::uint8_t bagIndex, std::uint8_t toSlotCode, std::uint8_t toBagIndex);
    void SendMoveItemInventoryToContainer(std::uint32_t type, std::uint8_t count, std::uint8_t slotCode,
                                          std::uint8_t bagIndex, std::uint8_t location, std::uint8_t slot);
    void SendMoveItemInventoryToDepot(std::uint32_t type, std::uint8_t count, std::uint8_t slotCode,
                                      std::uint8_t bagIndex, std::uint32_t place);
    void SendMoveItemInventoryToRepair(std::uint32_t type, std::uint8_t count, std::uint8_t slotCode,
                                       std::uint8_t bagIndex);
    void SendMoveItemInventoryToRarityUpgrade(std::uint32_t type, std::uint8_t slotCode, std::uint8_t bagIndex,
                                              std::uint8_t cell);
    void SendMoveItemContainerToMap(std::uint32_t type, std::uint8_t count, const Position &to,
                                    std::uint8_t location, std::uint8_t slot);
    void SendMoveItemContainerToContainer(std::uint32_t type, std::uint8_t count, std::uint8_t location,
                                          std::uint8_t slot, std::uint8_t toLocation, std::uint8_t toSlot);
    // Also a double-click on an equipment item in a container.
    void SendMoveItemContainerToInventory(std::uint32_t type, std::uint8_t count, std::uint8_t location,
                                          std::uint8_t slot, std::uint8_t slotCode, std::uint8_t bagIndex);
    void SendMoveItemContainerToDepot(std::uint32_t type, std::uint8_t count, std::uint8_t location,
                                      std::uint8_t slot, std::uint32_t place);
    void SendMoveItemContainerToRepair(std::uint32_t type, std::uint8_t count, std::uint8_t location,
                                       std::uint8_t slot);
    void SendMoveItemContainerToTrade(std::uint32_t type, std::uint8_t count, std::uint8_t location, std::uint8_t slot);
    void SendMoveItemContainerToMail(std::uint32_t type, std::uint8_t count, std::uint8_t location, std::uint8_t slot);
    void SendMoveItemContainerToImprove(std::uint32_t type, std::uint8_t count, std::uint8_t location,
                                        std::uint8_t slot, std::uint8_t cell);
    void SendMoveItemContainerToMarket(std::uint32_t type, std::uint8_t location, std::uint8_t slot);
    void SendMoveItemContainerToRarityUpgrade(std::uint32_t type, std::uint8_t location, std::uint8_t slot,
                                              std::uint8_t cell);
    void SendMoveItemContainerToGems(std::uint32_t type, std::uint8_t location, std::uint8_t slot, std::uint8_t cell);
    void SendMoveItemContainerToEquipWaste(std::uint32_t type, std::uint8_t location, std::uint8_t slot,
                                           std::uint8_t cell);
    void SendMoveItemDepotToMap(std::uint32_t type, std::uint8_t count, const Position &to, std::uint32_t place);
    void SendMoveItemDepotToInventory(std::uint32_t type, std::uint8_t count, std::uint8_t slotCode,
                                      std::uint8_t bagIndex, std::uint32_t place);
    void SendMoveItemDepotToContainer(std::uint32_t type, std::uint8_t count, std::uint8_t location,
                                      std::uint8_t slot, std::uint32_t place);
    void SendMoveItemTradeToContainer(std::uint32_t type, std::uint8_t count, std::uint8_t cell,
                                      std::uint8_t location, std::uint8_t slot);
    void SendMoveItemMailToContainer(std::uint32_t type, std::uint8_t count, std::uint8_t cell,
                                     std::uint8_t location, std::uint8_t slot);
    void SendMoveItemReceivedMailToContainer(std::uint32_t type, std::uint8_t count, std::uint16_t mailRow,
                                             std::uint8_t cell, std::uint8_t location, std::uint8_t slot);
    void SendMoveItemReceivedMailToMap(std::uint32_t type, std::uint8_t count, std::uint16_t mailRow,
                                       std::uint8_t cell, const Position &to);
    // --- Exchange, mail, items inside (GameConnection_exchange.cpp) ---------
    // Trade actions of C2S 0xa4: an invitation (the creature id, or the
    // number that came with the server's question) and an offer (own gold
    // and crystals) carry values; cancel and confirm carry none.
    static constexpr std::uint8_t kTradeInvite = 1;
    static constexpr std::uint8_t kTradeCancel = 2;
    static constexpr std::uint8_t kTradeOffer = 3;
    static constexpr std::uint8_t kTradeConfirm = 4;
    // Mail commands of C2S 0xa7 without fields: the writing window closed,
    // the received-mail window closed.
    static constexpr std::uint8_t kMailClose = 2;
    static constexpr std::uint8_t kMailReceivedClose = 9;
    void ParseTradeOpened(const MessagePtr &message);  // 0xb7
    void ParseTradeOffer(const MessagePtr &message);   // 0xb8
    void ParseTradeClosed(const MessagePtr &message);  // 0xb9
    void ParseItemsInsideShow(const MessagePtr &message);  // 0xd6
    void ParseItemsInside(const MessagePtr &message);
    // 0xed and its sub-messages; rows and cells are the windows' to check.
    void ParseMail(const MessagePtr &message);
    void ParseMailSlotItem(const MessagePtr &message);
    void ParseMailReceivedList(const MessagePtr &message);
    void ParseMailReceivedInsert(const MessagePtr &message);
    void ParseMailReceivedItem(const MessagePtr &message);
    // A mail as the list and the insert carry it; itemNumber counts its
    // items for the debug log.
    std::shared_ptr<Container> ReadMail(BinaryData &message, std::uint32_t &itemNumber);
    void SendTradeRequest(std::uint8_t action, std::uint32_t first = 0, std::uint32_t second = 0);
    void SendItemsInsideRemove(std::uint32_t itemType);       // C2S 0x6a
    void SendMailCommand(std::uint8_t command);               // C2S 0xa7 without fields
    void SendMailSend(const QString &recipient);              // C2S 0xa7 4, the name as typed
    void SendMailReceivedCommand(std::uint16_t row);          // C2S 0xa7 12: the mail's items to the depot
    // --- Equipment services (GameConnection_equipment.cpp) ------------------
    // C2S 0xd8, the dismantling window's commands; the cell goes only with
    // kEquipWasteTakeOut.
    static constexpr std::uint8_t kEquipWasteTakeOut = 3;
    static constexpr std::uint8_t kEquipWasteReset = 4;
    static constexpr std::uint8_t kEquipWasteSelectAll = 5;
    static constexpr std::uint8_t kEquipWasteProcess = 6;
    void SendEquipWasteCommand(std::uint8_t subCode, std::uint8_t cell = 0);
    void ParseEquipImproveOpen(const MessagePtr &message);    // 0xe6
    void ParseEquipImproveItem(const MessagePtr &message);    // 0x75
    void ParseEquipImproveChance(const MessagePtr &message);  // 0x77
    void ParseEquipImproveResult(const MessagePtr &message);  // 0x76
    void ParseRepairOpen(const MessagePtr &message);          // 0xe5
    void ParseRepairItem(const MessagePtr &message);          // 0xb4
    void ParseRepairItemCleared(const MessagePtr &message);   // 0xb5
    void ParseRepairBatch(const MessagePtr &message);         // 0xbe
    void ParseRarityUpgradeOpen(const MessagePtr &message);   // 0xd7
    void ParseRarityUpgradeItems(const MessagePtr &message);  // 0xbb
    void ParseRarityUpgradeStatus(const MessagePtr &message); // 0x3a
    void ParseGemsOpen(const MessagePtr &message);            // 0xd8
    void ParseGems(const MessagePtr &message);                // 0xbc
    // 0xbd: sub-code 0 shows the window, 1 fills it, others do nothing.
    void ParseEquipWaste(const MessagePtr &message);
    void SendEquipImproveConfirm();                     // C2S 0x85
    void SendRepairConfirm();                           // C2S 0xe5
    void SendRepairBatch(std::uint32_t batchId);        // C2S 0xea
    void SendRarityUpgradeConfirm();                    // C2S 0x56
    void SendGemsConfirm();                             // C2S 0x58
    void SendGemsRemove(std::uint32_t socketIndex);     // C2S 0x5b: 0-based
    void SendGemsRequest(const Position &position);     // C2S 0xbc
    // --- Forge (GameConnection_forge.cpp) -----------------------------------
    // The catalogue's counts throw; its later parts and every queue message
    // that fail a check reach no window and end their frame.
    void ParseForgeData(const MessagePtr &message);        // 0xd0
    void ParseForgeQueueState(const MessagePtr &message);  // 0x99
    void ParseForgeQueueIdle(const MessagePtr &message);   // 0x9a
    void ParseForgeQueueJobs(const MessagePtr &message);   // 0x9b
    void ParseForgeTimeFactors(const MessagePtr &message); // 0xbf
    void ParseForgeProgress(const MessagePtr &message);    // 0xd2
    void ParseForgeResult(const MessagePtr &message);      // 0xd1
    // C2S 0x86: mode 0 forges now, 1 adds to queue queueNumber (not 0).
    // Nothing is sent (false) for another mode, recipe id 0 or amount 0.
    static constexpr std::uint8_t kForgeNow = 0;
    static constexpr std::uint8_t kForgeAddToQueue = 1;
    bool SendForgeStart(std::uint32_t recipeId, std::uint32_t productTypeId, std::uint32_t amount,
                        std::uint8_t mode, std::uint8_t queueNumber);
    bool SendForgeCollect(std::uint8_t stationId);  // C2S 0x87; nothing for station 0
    // --- Houses (GameConnection_house.cpp) ----------------------------------
    void ParseHouseList(const MessagePtr &message);
    void ParseHouseManage(const MessagePtr &message);
    void ParseHouseEnter(const MessagePtr &message);
    void ParseHouseDoorManage(const MessagePtr &message);
    void ParseHouseTransfer(const MessagePtr &message);
    void ParseHouseUpgrade(const MessagePtr &message);
    // A house's name: its name text, a blank and its number with at least
    // the given digits, zero-filled.
    static QString HouseName(const QString &text, std::uint8_t number, int digits);
    void SendHouseAction(std::uint32_t houseId);    // C2S 0xb4: buy or leave, as the server decides
    void SendHouseShowMap(std::uint32_t houseId);   // C2S 0xb5: the area comes back as 0x96
    void SendHouseSave(const QMap<QString, std::uint8_t> &names);  // C2S 0xb6, in name order
    void SendHouseEnter(std::uint32_t houseId);     // C2S 0xbe
    void SendHouseDoorSave(const QStringList &allowed);  // C2S 0xcb: the ticked names
    void SendHouseTransfer(const QString &receiver, std::uint32_t gold);  // C2S 0xbd
    void SendHouseUpgrade(std::uint8_t category);   // C2S 0xcc: table row + 1
    void SendHouseDoorManageRequest(const Position &door);  // C2S 0xdb
    // --- Chat (GameConnection_chat.cpp) -------------------------------------
    void ParseChatMessage(const MessagePtr &message);
    void ParseOpenChannel(const MessagePtr &message);
    void ParseCloseChannel(const MessagePtr &message);
    void ParseSpeech(const MessagePtr &message);
    void ParseRemoveSenderLines(const MessagePtr &message);
    void ParseLocalizedChatMessage(const MessagePtr &message);
    // The loot line; tracked drops reach their item type's drop list.
    void ParseItemLinkMessage(const MessagePtr &message);
    void SendChatInputState(std::uint8_t state);  // C2S 0x50: 1 the input line is on, 0 off
    // C2S 0x51; the channel name is the partner's for a private channel.
    void SendSay(std::uint8_t type, const QString &text, const QString &channelName);
    void SendJoinChannel(std::uint8_t type);   // C2S 0x52
    void SendLeaveChannel(std::uint8_t type);  // C2S 0x53
    // C2S 0xb2: the saved channel types of the game state; nothing without one.
    void SendOpenChannels();
    // --- Friends, party, guild (GameConnection_social.cpp) ------------------
    // Party: a member's status and place; a member joining, leaving or
    // changing its shield. Health and mana reach every creature.
    void ParsePartyMemberStatus(const MessagePtr &message);
    void ParsePartyMembers(const MessagePtr &message);
    void ParseCreatureManaPercent(const MessagePtr &message);
    void ParseCreatureHealthPercent(const MessagePtr &message);
    // C2S 0xd1: invite, join, leave, share experience and the rest (100..109).
    void SendPartyAction(std::uint32_t id, std::uint8_t action);
    // Friend list: an entry added, changed or removed; the whole list; one
    // entry's description and mark.
    void ParseVipEntry(const MessagePtr &message);
    void ParseVipList(const MessagePtr &message);
    void ParseVipUpdate(const MessagePtr &message);
    // C2S 0xd4: 0 add, 2 accept, 4 remove, 5 edit.
    void SendVipAction(const QString &name, const QString &description, std::uint8_t mark, std::uint8_t action);
    // Guild: one message, its sub-code first.
    void ParseGuild(const MessagePtr &message);
    // C2S 0x6f and a sub-code (0 to 14), then the fields.
    void SendGuildRequest();  // 0; the answer opens the guild or search window
    void SendGuildCreate(const QString &name, const QString &description, std::uint8_t recruiting);
    void SendGuildSearch(const QString &text);  // sent in lower case
    void SendGuildJoin(std::uint32_t guildId);
    void SendGuildMyInvitations();
    void SendGuildApplications();
    void SendGuildAcceptInvitation(std::uint32_t id);
    void SendGuildRemoveInvitation(std::uint32_t id);
    void SendGuildInvite(const QString &playerName);
    void SendGuildLeave();
    void SendGuildPassLeadership(std::uint32_t memberId);
    void SendGuildKick(std::uint32_t memberId);
    void SendGuildPromote(std::uint32_t memberId);
    void SendGuildDemote(std::uint32_t memberId);
    void SendGuildSaveOptions(std::uint16_t shield, std::uint8_t recruiting, std::uint16_t minLevel,
                              const QString &description);
    // --- Market (GameConnection_market.cpp) ---------------------------------
    // Offers with u64 prices (0xc9) or u32 ones (0xc0); own offers likewise
    // (0xca, 0xc2), their count checked against the least own offer.
    void ParseMarketOffers(const MessagePtr &message, bool widePrice);
    void ParseMarketOwnOffers(const MessagePtr &message, bool widePrice);
    void ParseMarketHistory(const MessagePtr &message);
    void ParseMarketOfferRemoved(const MessagePtr &message);
    void ParseMarketItemAnswer(const MessagePtr &message);  // 3 accepts the chosen item, 4 clears it
    void ParseMarketOpen(const MessagePtr &message);
    // C2S 0xcd; at most kMaxMarketSearchIds ids go out (a u16 count).
    static constexpr int kMaxMarketSearchIds = 65535;
    void SendMarketSearch(std::uint8_t kind, std::uint16_t filter, std::uint16_t page, std::uint8_t sortKey,
                          std::uint8_t secondFilter, const QVector<std::uint32_t> &itemTypeIds);
    // C2S 0xc1: side 1 buys from a sell offer, 0 sells into a buy offer.
    void SendMarketAcceptOffer(std::uint8_t side, std::uint32_t itemTypeId, std::uint16_t amount,
                               std::uint32_t offerId, std::uint64_t offerTime);
    void SendMarketAddOffer(std::uint8_t kind, std::uint32_t itemTypeId, std::uint16_t amount,
                            std::uint64_t unitPrice, bool anonymous);  // C2S 0xc2
    void SendMarketCancelOffer(std::uint32_t offerId, std::uint64_t offerTime);  // C2S 0xc5
    void SendMarketOwnOffers();                                                 // C2S 0xc4
    void SendMarketOfferKind(std::uint8_t kind);                                // C2S 0xce: 0 buy, 1 sell
    // The gold transfer and name change windows; no fields.
    void ParseOpenGoldTransfer(const MessagePtr &message);
    void ParseOpenChangeName(const MessagePtr &message);
    // --- Store (GameConnection_store.cpp) -----------------------------------
    // Each list's count is checked against the bytes left before it is read.
    void ParseStoreCatalogue(const MessagePtr &message);
    void ParseStoreRewards(const MessagePtr &message);
    void ParseStoreHistory(const MessagePtr &message);
    void ParseStoreOfferPrice(const MessagePtr &message);
    void SendStorePurchase(std::uint32_t offerId);                              // C2S 0xc6
    void SendStoreClaimReward(std::uint32_t firstId, std::uint32_t itemTypeId);  // C2S 0xba
    void SendStoreHistory();                                                    // C2S 0xc7
    void SendStoreRedeem();                                                     // C2S 0xb9
    // --- NPCs (GameConnection_npc.cpp) --------------------------------------
    void ParseCloseServerDialogs(const MessagePtr &message);
    void ParseNpcTalk(const MessagePtr &message);
    // A trade offer is checked field by field; a rejected one opens nothing,
    // is logged, and ends its frame.
    void ParseNpcTrade(const MessagePtr &message);
    void ParseNpcTradeOwnedCounts(const MessagePtr &message);
    void ParseVocationNpc(const MessagePtr &message);
    // The line of a rejected offer, read from start on, to the debug log and
    // the rejection log; moves the message to its end.
    static void LogNpcTradeRejection(BinaryData &message, std::uint32_t start, const char *field);
    static QString NpcTradeRejectionLogPath();
    void SendTalkToNpc(std::uint32_t creatureId);  // C2S 0xe0
    void SendNpcAnswer(std::uint8_t answer);       // C2S 0xe2: 1 for the first answer
    // C2S 0xe1, the close notification of every window an NPC opened.
    void SendNpcTalkClose();
    // C2S 0xe3: the lines with an amount, and for a sale the storage type.
    // Nothing is sent (false) for a line without an item, an amount above
    // 65535 or above the line's limit, or more than 65535 lines.
    bool SendNpcTrade(bool buy, const ItemTradeList &lines, std::uint8_t storage);
    void SendChangeVocation(std::uint8_t mainVocation, std::uint8_t subVocation);  // C2S 0xe8
    // --- Minimap (GameConnection_minimap.cpp) ------------------------------
    void ParseAddMapMark(const MessagePtr &message);        // 0x34
    void ParseRemoveMapMark(const MessagePtr &message);     // 0x35
    void ParseClearMinimapArea(const MessagePtr &message);  // 0x98
    void ParseShowMap(const MessagePtr &message);           // 0x97
    // --- Bestiary and loot flags (GameConnection_bestiary.cpp) --------------
    void ParseBestiaryUpdate(const MessagePtr &message);   // 0x6e, by its kind byte
    void ReadBestiaryItem(BinaryData &message);            // kind 2, the overview
    void ReadBestiaryKills(BinaryData &message);           // kind 3
    void ReadMobLoot(BinaryData &message);                 // kind 4, a monster's details
    void ReadBestiaryTotals(BinaryData &message);          // kind 5
    void ReadBestiaryCategory(BinaryData &message);        // kind 6, one seal
    void ParseLootTrackerList(const MessagePtr &message);  // 0x69
    void ParseLootIgnoreFlag(const MessagePtr &message);   // 0x6a
    void ParseLootTrackFlag(const MessagePtr &message);    // 0x6c
    // kills x 100 / max(kills, needed) in 64 bits; 0 when both are 0.
    static std::uint32_t KillProgressPercent(std::uint32_t kills, std::uint32_t needed);
    void SendBestiarySelect(std::uint32_t mobId);                         // C2S 0x6e 0
    void SendBestiaryPowerAction(std::uint32_t sealId, std::uint32_t entry);  // C2S 0x6e 1
    void SendSetLootIgnore(std::uint8_t action, std::uint32_t type);  // C2S 0x22: 1 set, 2 clear
    void SendSetLootTrack(std::uint8_t action, std::uint32_t type);   // C2S 0x23: 1 set, 2 clear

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
    static void RouteBestiaryMessages(MessageRoutes &routes);

    // Sends a request that is its opcode alone.
    void SendOpcode(std::uint8_t opcode);
    void SendLootFlag(std::uint8_t opcode, std::uint8_t action, std::uint32_t type);
    void SendHouseId(std::uint8_t opcode, std::uint32_t houseId);

    // The only writers of the session's credentials: the account and the
    // password, plain or sealed for a world; the password's copy is wiped
    // once written.
    static void WriteCredentials(BinaryData &message);
    static void WriteSealedCredentials(BinaryData &reply, const Handshake::Block &block);
    // A connection of its own with request sent on it; null when either
    // failed, with kErrorConnectFailed or kErrorSendFailed in failure.
    static std::shared_ptr<TcpClient> OpenWithRequest(const QString &host, std::uint16_t port,
                                                      std::uint16_t timeoutMs, const BinaryData &request,
                                                      std::uint16_t &failure);
    // Sends request on a new login-server connection, which becomes the
    // current one; false when it could not be opened or sent.
    bool SendOnNewLoginConnection(const BinaryData &request);

    std::uint8_t m_multiMessage = 0;
    std::uint16_t m_errorCode = 0;
    // Read and replaced only under m_clientLock, a spin lock held for a
    // reference count step: the network thread reads it at every receive
    // step and must never sleep on a lock the pump holds for as short.
    std::shared_ptr<TcpClient> m_client;
    mutable std::atomic_flag m_clientLock = ATOMIC_FLAG_INIT;
    std::atomic<std::uint32_t> m_clientGeneration{0};
    // Wakes a network thread that has no client to wait on when one comes.
    std::mutex m_clientWaitMutex;
    std::condition_variable m_clientChanged;
    std::uint8_t m_waitingForLoginResult = 0;
    std::uint32_t m_protocolVersion = kProtocolVersion;
    std::array<std::uint8_t, 32> m_clientNonce{};
    std::array<std::uint8_t, 32> m_serverBytes{};
    std::uint8_t m_loginResult = 0;
    std::mutex m_sendMutex;
    std::uint16_t m_loginPort = kLoginPort;
    std::uint16_t m_pingTimeoutMs = kPingTimeoutMs;
    std::unique_ptr<ServerPings> m_serverPings;

    // The hello whose key exchange may be answered, and whether it still may.
    std::weak_ptr<TcpClient> m_helloClient;
    bool m_keyExchangeExpected = false;
    QPointer<WebNetWork> m_web;
    QString m_presenceText;

    MessageRoutes m_routes;
    // Scratch of one tile description: its items and their attributes.
    std::vector<ItemRecord> m_tileItems;
    std::vector<ItemAttribute> m_tileAttributes;
    // Items of described tiles that nobody else held, renewed for the next
    // tiles instead of freed and made again.
    std::vector<std::shared_ptr<Item>> m_spareItems;
    MessagePtr m_inflated;  // the last compressed map description, inflated
    std::bitset<256> m_pendingReported;
};
