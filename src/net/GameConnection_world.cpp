// Entering a world and leaving it.
#include "net/GameConnection.h"

#include "core/GameState.h"
#include "core/PlayerInfo.h"
#include "core/PlayerSession.h"
#include "core/RichPresence.h"
#include "core/ServerInfo.h"
#include "net/AccountWindows.h"
#include "net/DeviceIdentifier.h"
#include "world/Creature.h"
#include "world/GameMap.h"

#include <QTimer>
#include <QtDebug>

namespace {

constexpr std::uint8_t kHello = 0x08;
constexpr std::uint8_t kEnterGame = 0x06;
constexpr std::uint8_t kPong = 0x11;
constexpr std::uint8_t kLogout = 0x07;
constexpr std::uint16_t kLogoutRefusedTitle = 189;
constexpr std::uint16_t kLogoutRefusedText = 3431;
constexpr std::uint32_t kMessageBoxOk = 1;

} // namespace

void GameConnection::RouteWorldMessages(MessageRoutes &routes)
{
    routes.Parse<&GameConnection::ParseKeyExchange>(0x07, "ParseKeyExchange");
    routes.Parse<&GameConnection::ParseLoginResult>(0x08, "world login result");
    routes.Parse<&GameConnection::ParseLogoutResult>(0x09, "ParseLogoutResult");
    routes.Parse<&GameConnection::ParseQueuePosition>(0x12, "login queue position");
    routes.Parse<&GameConnection::ParseQueuePassed>(0x13, "login queue passed");
    routes.Parse<&GameConnection::ParseWorldEntered>(0x14, "ParseWorldEntered");
    routes.Parse<&GameConnection::ParseSessionStart>(0x20, "ParseSessionStart");
    routes.Parse<&GameConnection::ParsePing>(0x21, "ping");
}

bool GameConnection::ConnectToServer(const TcpClient::CancelCallback &cancel)
{
    m_errorCode = 0;
    m_waitingForLoginResult = 0;
    const std::shared_ptr<ServerInfo> world = PlayerSession::Instance().GetSelectedServer();
    if (!world)
        return false;
    auto client = std::make_shared<TcpClient>();
    if (!client->Connect(world->host, std::uint16_t(world->port), 0, cancel)) {
        m_errorCode = kErrorConnectFailed;
        return false;
    }
    if (!SendHello(client))
        return false;
    SetClient(client);
    return true;
}

bool GameConnection::EnterWorld(const TcpClient::CancelCallback &cancel)
{
    m_waitingForLoginResult = 0;
    m_errorCode = kErrorConnectFailed;
    GameState *state = GameState::Current();
    if (!state)
        return false;
    state->ClearWorld();
    const PlayerSession &session = PlayerSession::Instance();
    const std::shared_ptr<ServerInfo> world = session.GetSelectedServer();
    if (!world || !session.GetSelectedCharacter())
        return false;
    auto client = std::make_shared<TcpClient>();
    if (!client->Connect(world->host, std::uint16_t(world->port), 0, cancel))
        return false;
    if (!SendHello(client))
        return false;
    m_waitingForLoginResult = 1;
    SetClient(client);
    m_errorCode = 0;
    return true;
}

bool GameConnection::SendHello(const std::shared_ptr<TcpClient> &client)
{
    if (!client)
        return false;
    m_loginResult = 0;
    m_clientNonce = Handshake::MakeClientNonce();
    m_keyExchangeExpected = false;
    BinaryData message(128);
    message.WriteU8(kHello);
    message.WriteU32(m_protocolVersion);
    for (std::uint8_t b : m_clientNonce)
        message.WriteU8(b);
    if (client->Send(message) == 0) {
        m_errorCode = kErrorSendFailed;
        return false;
    }
    m_helloClient = client;
    m_keyExchangeExpected = true;
    return true;
}

void GameConnection::ParseKeyExchange(const MessagePtr &message)
{
    Handshake::Block block;
    block.version = m_protocolVersion;
    for (std::uint8_t &b : block.serverBytes)
        b = message->ReadU8();
    // The reply carries the password: it goes only to the world we just
    // greeted, once per hello.
    const std::shared_ptr<TcpClient> client = GetClient();
    if (!m_keyExchangeExpected || !client || m_helloClient.lock() != client) {
        qDebug("A key exchange that follows no hello of ours is ignored.");
        return;
    }
    m_keyExchangeExpected = false;
    m_serverBytes = block.serverBytes;
    block.clientNonce = m_clientNonce;

    BinaryData reply;
    WriteSealedCredentials(reply, block);
    Send(reply);
}

void GameConnection::ParseLoginResult(const MessagePtr &message)
{
    m_loginResult = message->ReadU8();
    if (m_waitingForLoginResult) {
        m_waitingForLoginResult = 0;
        if (m_loginResult != 0)
            SendEnterGame();
        else
            m_errorCode = kErrorWorldLoginRefused;
        return;
    }
    PlayerSession::Instance().characterListReceived = m_loginResult != 0 ? 2 : 5;
}

bool GameConnection::SendEnterGame()
{
    const std::shared_ptr<TcpClient> client = GetClient();
    GameState *state = GameState::Current();
    if (!client || !state) {
        m_errorCode = kErrorConnectFailed;
        return false;
    }
    const std::shared_ptr<PlayerInfo> character = PlayerSession::Instance().GetSelectedCharacter();
    if (!character) {
        m_errorCode = kErrorWorldLoginRefused;
        return false;
    }
    BinaryData message;
    message.WriteU8(kEnterGame);
    message.WriteU8(1);
    message.WriteU32(m_protocolVersion);
    message.WriteU8(state->GetLanguage());
    message.WriteString(GetDeviceId());
    message.WriteU32(character->accountValue);
    message.WriteU32(character->id);
    if (client->Send(message) == 0) {
        m_errorCode = kErrorSendFailed;
        return false;
    }
    return true;
}

void GameConnection::ParseQueuePosition(const MessagePtr &message)
{
    PlayerSession &session = PlayerSession::Instance();
    session.worldEntryValue2 = message->ReadU16();
    session.worldEntryValue = 2;
}

void GameConnection::ParseQueuePassed(const MessagePtr &) { PlayerSession::Instance().worldEntryValue = 1; }

void GameConnection::ParseSessionStart(const MessagePtr &message)
{
    PlayerSession &session = PlayerSession::Instance();
    const std::uint32_t playerId = message->ReadU32();
    const std::uint32_t privilege = message->ReadU32();
    const std::uint32_t premiumSeconds = message->ReadU32();
    const std::uint32_t saveSeconds = message->ReadU32();
    const std::uint8_t multiMessage = message->ReadU8();
    message->ReadU8();

    session.privilege = privilege;
    session.SetVipSecondsLeft(premiumSeconds);
    session.SetSaveSecondsLeft(std::int32_t(saveSeconds));
    session.thirdBarValue = 0;
    session.thirdBarMaximum = 0;
    // The last character's: the new one's first stats are no gain over it.
    session.experience = 0;
    m_multiMessage = multiMessage;

    GameState *state = GameState::Current();
    if (!state)
        return;
    auto player = Creature::Create(playerId);
    state->AddCreature(player);
    session.localPlayer = player;
    state->overlayShown = false;
    session.walking = 0;
    session.queuedStep = 0;
    session.ClearExperienceGains();
}

void GameConnection::ParseWorldEntered(const MessagePtr &)
{
    if (!GameState::Current())
        return;
    PlayerSession &session = PlayerSession::Instance();
    if (session.localPlayer) {
        session.localPlayer->SetPosition(GameMap::Instance().GetCentre());
        session.localPlayer->Stand();
    }
    session.worldEntryValue = 3;
    session.ClearExperienceGains();
    const std::shared_ptr<ServerInfo> world = session.GetSelectedServer();
    m_presenceText = QStringLiteral("Online - Server %1").arg(world ? world->name : QString());
    RichPresence::Instance().SetDetails(m_presenceText);
}

void GameConnection::ParsePing(const MessagePtr &message)
{
    PlayerSession::Instance().SetPing(message->ReadU32());
    SendOpcode(kPong);
}

void GameConnection::SendLogout() { SendOpcode(kLogout); }

void GameConnection::ParseLogoutResult(const MessagePtr &message)
{
    const std::uint8_t result = message->ReadU8();
    GameState *state = GameState::Current();
    if (!state)
        return;
    if (result != 0) {
        Disconnect();
        // Going offline tears down what the rest of this frame still uses.
        QTimer::singleShot(0, [] {
            if (AccountWindows *windows = AccountWindows::Instance())
                windows->GoOffline();
        });
        return;
    }
    if (AccountWindows *windows = AccountWindows::Instance())
        windows->ShowNotice(state->GetText(kLogoutRefusedTitle), state->GetText(kLogoutRefusedText), kMessageBoxOk,
                            kMessageBoxOk);
}
