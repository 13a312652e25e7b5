// The protocol targets: raw bytes on the game connection, one message to
// the dispatcher, and one map description. They share one main window and
// game state for the whole process, as a session that never ends.
#include "FuzzEntries.h"

#include "FuzzProcess.h"

#include "core/GameState.h"
#include "net/BinaryData.h"
#include "net/GameConnection.h"
#include "net/InvalidPacket.h"
#include "net/TcpClient.h"
#include "ui/main/MainWindow.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

namespace FuzzEntries {
namespace {

// The window of these targets; made again when the lifecycle target took
// its place (the corpus replay runs every target in one process).
void EnsureWindow()
{
    if (MainWindow::Instance())
        return;
    auto *state = new GameState;
    state->LoadMessages(0, true);
    new MainWindow(nullptr, state);
}

MessagePtr Message(const std::uint8_t *content, std::size_t size)
{
    auto m = std::make_shared<BinaryData>();
    const std::size_t n = std::min<std::size_t>(size, BinaryData::kMaxSize - BinaryData::kHeaderSize);
    m->SetBytes(content, BinaryData::kHeaderSize, std::uint32_t(n));
    m->SetPosition(BinaryData::kHeaderSize);
    return m;
}

// What the event loop does between frames: the windows a message replaced
// go. Without it every input would leave them behind.
void DeleteReplaced() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// What the receive pump does with one frame.
void Pump(GameConnection &connection, const MessagePtr &message)
{
    try {
        do {
            connection.Dispatch(message);
        } while (connection.IsMultiMessage() && message->GetPosition() < message->GetLength());
    } catch (const InvalidPacketCount &) {
    } catch (const InvalidItemIdPacket &) {
    }
    connection.SetMultiMessage(false);
    DeleteReplaced();
}

} // namespace

int Frames(const std::uint8_t *data, std::size_t size)
{
    EnsureWindow();
    const int threads = FuzzProcess::ThreadCount();
    auto client = std::make_shared<TcpClient>();
    if (!client->Connect(QStringLiteral("127.0.0.1"), FuzzProcess::ServerPort(), 1000))
        return 0;
    const Sockets::Handle server = FuzzProcess::AcceptServerSide();
    if (server == Sockets::kInvalidHandle)
        return 0;
    GameConnection &connection = GameConnection::Instance();
    connection.SetClient(client);
    FuzzProcess::ServerFeed feed(server, client);
    // Every frame the client takes is dispatched before the next is read;
    // a handler that drops the connection ends the input.
    feed.Stream(data, size, [&] {
        while (client->GetQueuedFrames() > 0 && connection.GetClient() == client)
            connection.ProcessIncoming(false);
        DeleteReplaced();
        return connection.GetClient() == client;
    });
    connection.SetMultiMessage(false);
    connection.Disconnect();
    FuzzProcess::EndPings(threads);
    return 0;
}

int Dispatch(const std::uint8_t *data, std::size_t size)
{
    EnsureWindow();
    const int threads = FuzzProcess::ThreadCount();
    Pump(GameConnection::Instance(), Message(data, size));
    FuzzProcess::EndPings(threads);
    return 0;
}

int MapDescription(const std::uint8_t *data, std::size_t size)
{
    EnsureWindow();
    // The description inflates into one message; larger ones are refused
    // before they are parsed.
    BinaryData packed;
    const std::size_t n = std::min<std::size_t>(size, BinaryData::kMaxSize - BinaryData::kHeaderSize);
    packed.SetBytes(data, BinaryData::kHeaderSize, std::uint32_t(n));
    if (!packed.Compress())
        return 0;
    const std::uint32_t compressed = packed.GetLength() - BinaryData::kHeaderSize;
    auto message = std::make_shared<BinaryData>();
    message->WriteU8(0x30);
    message->WriteU32(compressed);
    message->SetBytes(packed.GetData() + BinaryData::kHeaderSize, message->GetLength(), compressed);
    message->SetPosition(BinaryData::kHeaderSize);
    Pump(GameConnection::Instance(), message);
    return 0;
}

} // namespace FuzzEntries
