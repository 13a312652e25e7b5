#include "net/GameConnection.h"

#include "core/Clock.h"
#include "net/InvalidPacket.h"

#include <QtDebug>

namespace {

constexpr std::uint8_t kNoOperation = 0xf0;
constexpr std::uint8_t kKeepAlive = 0x10;
constexpr std::uint8_t kWaitKeepAlive = 0x0a;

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
}

void GameConnection::RouteCoreMessages(MessageRoutes &routes)
{
    // A message of its opcode alone that changes nothing.
    routes.Inline(kNoOperation, "no operation", [](GameConnection &, const MessagePtr &) {});
}

std::shared_ptr<TcpClient> GameConnection::GetClient() const { return std::atomic_load(&m_client); }

void GameConnection::SetClient(std::shared_ptr<TcpClient> client) { std::atomic_store(&m_client, std::move(client)); }

void GameConnection::Disconnect() { std::atomic_store(&m_client, std::shared_ptr<TcpClient>()); }

bool GameConnection::IsConnected() const
{
    const std::shared_ptr<TcpClient> client = GetClient();
    return client && client->IsOpen();
}

bool GameConnection::ReceiveStep()
{
    const std::shared_ptr<TcpClient> client = GetClient();
    return client && client->ReceiveStep();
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

void GameConnection::ProcessIncoming(bool single)
{
    const std::shared_ptr<TcpClient> client = GetClient();
    if (!client)
        return;
    const qint64 start = single ? 0 : Clock::SteadyUs();
    for (;;) {
        const MessagePtr message = client->PopMessage();
        if (!message)
            return;
        message->SetPosition(BinaryData::kHeaderSize);
        try {
            if (m_multiMessage) {
                while (message->GetPosition() < message->GetLength())
                    Dispatch(message);
            } else {
                Dispatch(message);
            }
        } catch (const InvalidPacketCount &) {
            message->SetPosition(message->GetLength());
        } catch (const InvalidItemIdPacket &) {
            message->SetPosition(message->GetLength());
        }
        if (single || Clock::SteadyUs() - start >= kPumpBudgetUs)
            return;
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
