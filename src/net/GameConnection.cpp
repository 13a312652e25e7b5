#include "net/GameConnection.h"

#include "base/Clock.h"
#include "base/SpinGuard.h"
#include "core/GameState.h"
#include "core/GameStateRequests.h"
#include "net/InvalidPacket.h"
#include "net/ServerPings.h"

#include <QtDebug>
#include <algorithm>
#include <chrono>

namespace {

// What the game state asks of the connection, always of the client's own.
class StateRequests final : public GameStateRequests
{
public:
    void SendAttack(uint32_t creatureId) override { GameConnection::Instance().SendAttack(creatureId); }
    void SendFollow(uint32_t creatureId) override { GameConnection::Instance().SendFollow(creatureId); }
    void SendItemMove(const ItemLocation &source, const ItemLocation &target) override
    {
        GameConnection::Instance().SendItemMove(source, target);
    }
    void RefreshBattleList() override { GameConnection::RequestBattleListUpdate(false); }
};

// Wherever the connection is part of the program, the game state's requests
// reach the client's own, made on demand; kept to the end of the process, so
// a state that goes late still finds it.
struct HandOver
{
    HandOver() { GameStateRequests::SetConnection(new StateRequests); }
} g_handOver;

constexpr std::uint8_t kNoOperation = 0xf0;
constexpr std::uint8_t kKeepAlive = 0x10;
constexpr std::uint8_t kWaitKeepAlive = 0x0a;

// The number behind a text reference: leading blanks and a sign allowed,
// anything after the digits ignored; no number, or one that is no text id,
// reads as 0.
std::uint32_t TextReferenceId(const QString &digits)
{
    int i = 0;
    while (i < digits.size() && digits.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < digits.size() && (digits.at(i) == QLatin1Char('+') || digits.at(i) == QLatin1Char('-'))) {
        negative = digits.at(i) == QLatin1Char('-');
        ++i;
    }
    quint64 value = 0;
    bool any = false;
    for (; i < digits.size() && digits.at(i) >= QLatin1Char('0') && digits.at(i) <= QLatin1Char('9'); ++i) {
        any = true;
        value = value * 10 + quint64(digits.at(i).unicode() - '0');
        if (value > 0xFFFFFFFFull)
            return 0;
    }
    if (!any || negative)
        return 0;
    return std::uint32_t(value);
}

} // namespace

GameConnection &GameConnection::Instance()
{
    static GameConnection instance;
    return instance;
}

GameConnection::GameConnection()
{
    RouteCoreMessages(m_routes);
    RouteLoginMessages(m_routes);
    RouteWorldMessages(m_routes);
    RouteWebMessages(m_routes);
    RouteAccountMessages(m_routes);
    RouteQuestMessages(m_routes);
    RouteMapMessages(m_routes);
    RouteCreatureMessages(m_routes);
    RoutePlayerMessages(m_routes);
    RouteContainerMessages(m_routes);
    RouteExchangeMessages(m_routes);
    RouteEquipmentMessages(m_routes);
    RouteForgeMessages(m_routes);
    RouteHouseMessages(m_routes);
    RouteChatMessages(m_routes);
    RouteSocialMessages(m_routes);
    RouteMarketMessages(m_routes);
    RouteStoreMessages(m_routes);
    RouteNpcMessages(m_routes);
    RouteMinimapMessages(m_routes);
    RouteBestiaryMessages(m_routes);
}

GameConnection::~GameConnection() = default;

void GameConnection::RouteCoreMessages(MessageRoutes &routes)
{
    // A message of its opcode alone that changes nothing.
    routes.Inline(kNoOperation, "no operation", [](GameConnection &, const MessagePtr &) {});
}

std::shared_ptr<TcpClient> GameConnection::GetClient() const
{
    SpinGuard lock(m_clientLock);
    return m_client;
}

void GameConnection::SetClient(std::shared_ptr<TcpClient> client)
{
    // The one replaced goes (and may close its socket) outside the lock.
    {
        SpinGuard lock(m_clientLock);
        m_client.swap(client);
    }
    m_clientGeneration.fetch_add(1, std::memory_order_release);
    // Taken once, so a network thread about to wait sees the new client.
    { std::lock_guard<std::mutex> lock(m_clientWaitMutex); }
    m_clientChanged.notify_all();
}

void GameConnection::Disconnect() { SetClient(std::shared_ptr<TcpClient>()); }

bool GameConnection::IsConnected() const
{
    const std::shared_ptr<TcpClient> client = GetClient();
    return client && client->IsOpen();
}

bool GameConnection::HasEnded() const
{
    const std::shared_ptr<TcpClient> client = GetClient();
    return !client || (!client->IsOpen() && client->GetQueuedFrames() == 0);
}

bool GameConnection::ReceiveStep()
{
    const std::shared_ptr<TcpClient> client = GetClient();
    return client && client->ReceiveStep();
}

void GameConnection::WaitForData(int ms) { WaitForData(GetClient(), ms); }

void GameConnection::WaitForData(const std::shared_ptr<TcpClient> &client, int ms)
{
    if (client && client->WaitForData(ms))
        return;
    // Nothing comes from this one: a client made current meanwhile is read
    // at once.
    std::unique_lock<std::mutex> lock(m_clientWaitMutex);
    m_clientChanged.wait_for(lock, std::chrono::milliseconds(ms), [&] { return GetClient() != client; });
}

void GameConnection::Send(const BinaryData &message)
{
    std::lock_guard<std::mutex> lock(m_sendMutex);
    if (message.HasOverflowed()) {
        // Never the bytes: some requests carry the password.
        qWarning("A request did not fit its buffer and was not sent.");
        return;
    }
    const std::shared_ptr<TcpClient> client = GetClient();
    if (client && client->Send(message) == 0)
        client->Disconnect();
}

void GameConnection::SendOpcode(std::uint8_t opcode)
{
    BinaryData message(64);
    message.WriteU8(opcode);
    Send(message);
}

void GameConnection::SendKeepAlive()
{
    if (GetClient())
        SendOpcode(kKeepAlive);
}

void GameConnection::SendWaitKeepAlive() { SendOpcode(kWaitKeepAlive); }

bool GameConnection::ProcessIncoming(bool single)
{
    const std::shared_ptr<TcpClient> client = GetClient();
    if (!client)
        return false;
    MessagePtr message;
    if (!client->PopInto(message))
        return false;
    // Read once there is work: a pump that finds nothing costs no clock.
    const qint64 start = single ? 0 : Clock::SteadyUs();
    // The clock is read again after the first frame, then after as many
    // frames as the ones so far say fit in half of what is left of the
    // budget, at most kFramesBetweenClockReads: a read costs more than a
    // small frame, and frames that take time have it read after each.
    int handled = 0;
    int nextRead = 1;
    for (bool first = true;; first = false) {
        if (!first && !client->PopInto(message))
            return true;
        message->SetPosition(BinaryData::kHeaderSize);
        try {
            // The flag is read after every message: the session start turns
            // it on for the rest of its own frame.
            do {
                Dispatch(message);
            } while (m_multiMessage && message->GetPosition() < message->GetLength());
        } catch (const InvalidPacketCount &) {
            message->SetPosition(message->GetLength());
        } catch (const InvalidItemIdPacket &) {
            message->SetPosition(message->GetLength());
        }
        if (single)
            return true;
        if (++handled < nextRead)
            continue;
        const qint64 elapsed = Clock::SteadyUs() - start;
        if (elapsed >= kPumpBudgetUs)
            return true;
        const qint64 fit = elapsed > 0 ? (kPumpBudgetUs - elapsed) * handled / (2 * elapsed) : kFramesBetweenClockReads;
        nextRead = handled + int(std::max<qint64>(1, std::min<qint64>(fit, kFramesBetweenClockReads)));
    }
}

void GameConnection::Dispatch(const MessagePtr &message)
{
    const std::uint8_t opcode = message->CanRead(1) ? message->ReadU8() : 0;
    const MessageRoute &route = m_routes.At(opcode);
    if (route.handler) {
        route.handler(*this, message);
        return;
    }
    message->SetPosition(message->GetLength());
    if (route.name && !m_pendingReported.test(opcode)) {
        m_pendingReported.set(opcode);
        qDebug("Server message 0x%02x (%s) is not read yet; the rest of its frame is dropped.", opcode,
               route.name);
    }
}

void GameConnection::ReadLocalizedText(QString &text, BinaryData &message, std::uint32_t n)
{
    const GameState *state = GameState::Current();
    if (std::uint64_t(message.GetRemaining()) < std::uint64_t(n) * 2)
        throw InvalidPacketCount();
    for (std::uint32_t i = 0; i < n; ++i) {
        // The whole string must be there: its count and the bytes it announces.
        if (!message.CanRead(2))
            throw InvalidPacketCount();
        const std::uint32_t start = message.GetPosition();
        const std::uint16_t count = message.ReadU16();
        if (!message.CanRead(count)) {
            message.SetPosition(start);
            throw InvalidPacketCount();
        }
        message.SetPosition(start);
        QString argument = QString::fromUtf8(message.ReadString()).trimmed();
        message.SetPosition(start + 2 + count);
        // Without a game state the arguments are still read, so the next
        // message of the frame starts where it should; only lookups fail.
        if (argument.isEmpty() || !state)
            continue;
        if (argument.contains(QLatin1String(":@:")))
            argument = state->GetText(TextReferenceId(argument.mid(3)));
        const int at = text.indexOf(QLatin1String("%s"));
        if (at >= 0)
            text = text.replace(at, 2, argument).trimmed();
    }
}
