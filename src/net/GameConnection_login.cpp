// Login, world list and characters.
#include "net/GameConnection.h"

#include "core/GameState.h"
#include "core/PlayerInfo.h"
#include "core/PlayerSession.h"
#include "core/ServerInfo.h"
#include "net/DeviceIdentifier.h"
#include "net/ServerPings.h"

namespace {

// Takes the user from login to a world's characters, over more than one TCP connection. Login
// opens a connection to the login server and makes it the current client; the replies routed here
// fill PlayerSession with worlds and characters. The character list is asked for on whatever
// client is current, creation opens a connection to the selected world and keeps it, and deletion
// uses one of its own and waits for the answers itself. Failures are told by a false return, with
// m_errorCode giving a reason where one is known.
constexpr std::uint8_t kLoginRequest = 0x02;
constexpr std::uint8_t kCharacterListRequest = 0x03;
constexpr std::uint8_t kCreateCharacterRequest = 0x04;
constexpr std::uint8_t kDeleteCharacterRequest = 0x05;
// Same value as the create request, but this one is read from a reply, so the two never meet.
constexpr std::uint8_t kDeleteConfirmed = 0x04;
constexpr std::uint8_t kDeleteAccepted = 0xf0;
constexpr std::uint8_t kTextMessage = 0x11;
constexpr std::uint8_t kRequestError = 0xff;

// The session's password as UTF-8, wiped when it goes: the only copy of
// it that a request is written from.
class PasswordBytes
{
public:
    PasswordBytes() : m_bytes(PlayerSession::Instance().GetPassword().toUtf8()) {}
    // Overwrites the buffer only while this object is its sole holder. QByteArray shares its data,
    // so a copy kept from Get() would make fill() detach and leave the old bytes in that copy.
    ~PasswordBytes() { m_bytes.fill('\0'); }
    PasswordBytes(const PasswordBytes &) = delete;
    PasswordBytes &operator=(const PasswordBytes &) = delete;
    const QByteArray &Get() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

QString ReadText(BinaryData &message) { return QString::fromUtf8(message.ReadString()); }

} // namespace

// Serves messages that reach the router. DeleteCharacter reads its replies directly, including a
// 0xff, and does not come through here.
void GameConnection::RouteLoginMessages(MessageRoutes &routes)
{
    routes.Parse<&GameConnection::ParseServerList>(0x01, "ParseServerList");
    routes.Parse<&GameConnection::ParseCharacterList>(0x02, "ParseCharacterList");
    routes.Parse<&GameConnection::ParseCharacterCreated>(0x03, "ParseCharacterCreated");
    routes.Parse<&GameConnection::ParseErrorCode>(0xff, "character request error");
}

void GameConnection::WriteCredentials(BinaryData &message)
{
    message.WriteString(PlayerSession::Instance().account);
    // The temporary lives to the end of this statement, so the wipe runs after the bytes are
    // written. Holding on to the reference from Get() any longer would leave it dangling.
    message.WriteString(PasswordBytes().Get());
}

void GameConnection::WriteSealedCredentials(BinaryData &reply, const Handshake::Block &block)
{
    Handshake::BuildSealedReply(reply, block, PlayerSession::Instance().account.toUtf8(), PasswordBytes().Get());
}

// Connects and sends, but does not install the client; that is the caller's choice. On null,
// failure says which of the two steps went wrong. On success it is not written, so the caller must
// clear it beforehand.
std::shared_ptr<TcpClient> GameConnection::OpenWithRequest(const QString &host, std::uint16_t port,
                                                           std::uint16_t timeoutMs, const BinaryData &request,
                                                           std::uint16_t &failure)
{
    auto client = std::make_shared<TcpClient>();
    if (!client->Connect(host, port, timeoutMs)) {
        failure = kErrorConnectFailed;
        return nullptr;
    }
    if (client->Send(request) == 0) {
        failure = kErrorSendFailed;
        return nullptr;
    }
    return client;
}

// The new client replaces the current one only after the request has gone out, so a failed attempt
// leaves the old one in place. The reason for a failure stays local: callers get false and an
// unchanged m_errorCode.
bool GameConnection::SendOnNewLoginConnection(const BinaryData &request)
{
    std::uint16_t failure = 0;
    std::shared_ptr<TcpClient> client =
        OpenWithRequest(GetLoginServerAddress(), m_loginPort, kLoginConnectTimeoutMs, request, failure);
    if (!client)
        return false;
    SetClient(std::move(client));
    return true;
}

QString GameConnection::GetLoginServerAddress() const
{
    const GameState *state = GameState::Current();
    // Before a game state exists, the address is the default of a freshly made GameSettings.
    return state ? state->settings.loginServerAddress : GameSettings().loginServerAddress;
}

bool GameConnection::Login()
{
    m_errorCode = 0;
    BinaryData message;
    message.WriteU8(kLoginRequest);
    message.WriteU32(m_protocolVersion);
    WriteCredentials(message);
    message.WriteString(GetDeviceId());
    return SendOnNewLoginConnection(message);
}

// Meant to be called again until it gives true. With no measurement pending it is true at once,
// which is also the case after DropServerPings or an earlier successful call.
bool GameConnection::CollectServerPings()
{
    if (m_serverPings && !m_serverPings->Collect())
        return false;
    m_serverPings.reset();
    return true;
}

void GameConnection::DropServerPings() { m_serverPings.reset(); }

void GameConnection::ParseServerList(const MessagePtr &message)
{
    PlayerSession &session = PlayerSession::Instance();
    session.worldListValue = message->ReadU32();
    session.privilege = message->ReadU32();
    const std::uint8_t n = message->ReadU8();
    session.worlds.clear();
    for (std::uint8_t i = 0; i < n; ++i) {
        auto world = std::make_shared<ServerInfo>();
        world->id = message->ReadU32();
        world->name = ReadText(*message);
        // With the message used up, valueA keeps the value ServerInfo gave it; the port below is
        // guarded likewise for its four bytes.
        if (message->CanRead(1))
            world->valueA = message->ReadU8();
        world->host = ReadText(*message);
        if (message->CanRead(4))
            world->port = message->ReadU32();
        world->valueB = message->ReadU8();
        world->thirdText = ReadText(*message);
        world->valueC = message->ReadU8();
        session.worlds.push_back(world);
    }
    // Measured all at once while the login window waits: a silent world
    // costs the pass its time-outs, not the user-interface thread.
    m_serverPings = std::make_unique<ServerPings>(session.worlds, m_pingTimeoutMs);
    // Set last, so code that acts on this state finds the worlds filled in and their measurement
    // object in place.
    session.loginState = 1;
}

// Carries no credentials and opens nothing: it relies on the client already current. False with
// m_errorCode 0 means no world is selected; false with kErrorSendFailed means there was no client
// or nothing was sent.
bool GameConnection::SendCharacterListRequest()
{
    m_errorCode = 0;
    if (!PlayerSession::Instance().GetSelectedServer())
        return false;
    const std::shared_ptr<TcpClient> client = GetClient();
    BinaryData message(64);
    message.WriteU8(kCharacterListRequest);
    if (!client || client->Send(message) == 0) {
        m_errorCode = kErrorSendFailed;
        return false;
    }
    return true;
}

void GameConnection::ParseCharacterList(const MessagePtr &message)
{
    PlayerSession &session = PlayerSession::Instance();
    // The old first position may lie beyond the end of the new, shorter list.
    session.carouselFirst = 0;
    session.characters.clear();
    const std::uint32_t accountValue = message->ReadU32();
    const std::uint8_t n = message->ReadU8();
    for (std::uint8_t i = 0; i < n; ++i) {
        auto character = std::make_shared<PlayerInfo>();
        character->index = i;
        character->accountValue = accountValue;
        character->id = message->ReadU32();
        character->name = ReadText(*message);
        character->level = message->ReadU16();
        character->vocation = message->ReadU8();
        character->outfitType = message->ReadU32();
        for (std::uint8_t &colour : character->colours)
            colour = message->ReadU8();
        session.characters.push_back(character);
    }
    session.characterListReceived = 4;
}

bool GameConnection::CreateCharacter(const QString &name, std::uint8_t vocation, std::uint8_t sex,
                                     const std::array<std::uint8_t, 6> &colours)
{
    m_errorCode = 0;
    PlayerSession &session = PlayerSession::Instance();
    const std::shared_ptr<ServerInfo> world = session.GetSelectedServer();
    if (!world)
        return false;
    const QByteArray nameBytes = name.toUtf8();
    BinaryData message;
    message.WriteU8(kCreateCharacterRequest);
    WriteCredentials(message);
    message.WriteString(nameBytes);
    message.WriteU8(vocation);
    message.WriteU8(sex);
    for (std::uint8_t colour : colours)
        message.WriteU8(colour);
    // Vocation and sex take the first two places and the colours the other six: vocation 3, sex 1
    // and colours 10 to 15 give 3, 1, 10, 11, 12, 13, 14, 15. ParseCharacterCreated takes it apart
    // by the same positions.
    std::array<std::uint8_t, 8> look{vocation, sex};
    std::copy(colours.begin(), colours.end(), look.begin() + 2);
    // Stored before the request goes out because the reply brings only an outfit type and an id;
    // name, vocation, sex and colours are taken from here.
    session.SetNewCharacter(nameBytes, look);
    std::shared_ptr<TcpClient> client =
        OpenWithRequest(world->host, std::uint16_t(world->port), kWorldTimeoutMs, message, m_errorCode);
    if (!client)
        return false;
    SetClient(std::move(client));
    return true;
}

void GameConnection::ParseCharacterCreated(const MessagePtr &message)
{
    PlayerSession &session = PlayerSession::Instance();
    auto character = std::make_shared<PlayerInfo>();
    character->outfitType = message->ReadU32();
    character->id = message->ReadU32();
    character->name = QString::fromUtf8(session.newCharacterName);
    character->vocation = session.newCharacterLook[0];
    character->sex = session.newCharacterLook[1];
    std::copy(session.newCharacterLook.begin() + 2, session.newCharacterLook.end(), character->colours.begin());
    character->level = 1;
    character->index = 0;
    character->accountValue = 0;
    session.characters.push_back(character);
    m_errorCode = 0;
    session.characterCreated = 1;
}

// Blocks the calling thread: after the connect it waits for two replies, each up to
// kWorldTimeoutMs. The connection is never passed to SetClient, so the current client is
// untouched.
bool GameConnection::DeleteCharacter(std::size_t index)
{
    m_errorCode = 0;
    PlayerSession &session = PlayerSession::Instance();
    const std::shared_ptr<ServerInfo> world = session.GetSelectedServer();
    // The order matters: the size is tested before the entry is looked at, and an empty entry is
    // refused because its name is needed below.
    if (!world || index >= session.characters.size() || !session.characters[index])
        return false;
    BinaryData message;
    message.WriteU8(kDeleteCharacterRequest);
    WriteCredentials(message);
    message.WriteString(session.characters[index]->name);
    const std::shared_ptr<TcpClient> client =
        OpenWithRequest(world->host, std::uint16_t(world->port), kWorldTimeoutMs, message, m_errorCode);
    if (!client)
        return false;
    const MessagePtr first = client->WaitForMessage(kWorldTimeoutMs);
    if (!first) {
        m_errorCode = kErrorNoReply;
        return false;
    }
    const std::uint8_t opcode = first->ReadU8();
    if (opcode == kRequestError) {
        m_errorCode = first->ReadU16();
        return false;
    }
    // An unexpected opcode, or silence or an unknown opcode in the second reply, gives false with
    // m_errorCode still 0. Callers must go by the return value, not by the code.
    if (opcode != kDeleteAccepted)
        return false;
    const MessagePtr second = client->WaitForMessage(kWorldTimeoutMs);
    if (!second)
        return false;
    switch (second->ReadU8()) {
    case kDeleteConfirmed:
        // The local list changes only on confirmation. Entries behind the removed one move down:
        // after deleting 1 of three, the former 2 is at 1, so positions held elsewhere are out of
        // date.
        session.characters.erase(session.characters.begin() + std::ptrdiff_t(index));
        m_errorCode = 0;
        return true;
    case kRequestError:
        m_errorCode = second->ReadU16();
        return false;
    case kTextMessage:
        // A text message has one byte ahead of its code; it is skipped so that the 16-bit read
        // starts on the code itself.
        second->ReadU8();
        m_errorCode = second->ReadU16();
        return false;
    default:
        return false;
    }
}

void GameConnection::ParseErrorCode(const MessagePtr &message) { m_errorCode = message->ReadU16(); }
