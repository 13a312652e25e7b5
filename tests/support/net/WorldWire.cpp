/*
 * Builds message bytes and carries frames both ways between a connection and a loopback server.
 * Wire appends fields and returns itself, so calls chain into one message. Deliver plays the
 * server's side and feeds frames to the connection's pump, while CaptureAll lets the connection
 * send and keeps what the server reads. Both close the client before Finish, because their scripts
 * run until the peer closes.
 */
#include "WorldWire.h"

#include "LoopbackServer.h"
#include "net/GameConnection.h"
#include "net/TcpClient.h"

#include <QElapsedTimer>
#include <QtEndian>
#include <memory>
#include <zlib.h>

namespace {

const QString kLocalHost = QStringLiteral("127.0.0.1");

template <typename T> void Append(QByteArray &bytes, T v)
{
    char raw[sizeof(T)];
    qToLittleEndian<T>(v, raw);
    bytes.append(raw, int(sizeof(T)));
}

} // namespace

Wire &Wire::U8(quint32 v)
{
    m_bytes.append(char(quint8(v)));
    return *this;
}

Wire &Wire::U16(quint32 v)
{
    // Only the low 16 bits are kept: 0x12345 is written as the bytes 45 23.
    Append<quint16>(m_bytes, quint16(v));
    return *this;
}

Wire &Wire::U32(quint32 v)
{
    Append<quint32>(m_bytes, v);
    return *this;
}

Wire &Wire::U64(quint64 v)
{
    Append<quint64>(m_bytes, v);
    return *this;
}

Wire &Wire::Pos(quint16 x, quint16 y, quint8 z) { return U16(x).U16(y).U8(z); }

// The count is in bytes and comes without a terminator: "ab" becomes 02 00 61 62.
Wire &Wire::Str(const QByteArray &text) { return U16(quint32(text.size())).Raw(text); }

Wire &Wire::Raw(const QByteArray &bytes)
{
    m_bytes += bytes;
    return *this;
}

// Characters that are not hex digits are skipped, so the text may hold spaces.
Wire &Wire::Hex(const char *hex) { return Raw(QByteArray::fromHex(hex)); }

namespace WorldWire {

QByteArray Deflate(const QByteArray &bytes)
{
    // Room for the worst case; compress2 then sets size to the bytes really used, and the resize
    // cuts the rest.
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray out(int(size), '\0');
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(bytes.constData()),
                  uLong(bytes.size()), 6)
        != Z_OK)
        return {};
    out.resize(int(size));
    return out;
}

bool Deliver(GameConnection &connection, const QList<QByteArray> &contents)
{
    LoopbackServer server([contents](QTcpSocket &peer) {
        QByteArray all;
        for (const QByteArray &c : contents)
            all += LoopbackServer::Frame(c);
        LoopbackServer::Write(peer, all);
        LoopbackServer::WaitForClose(peer);
    });
    auto client = std::make_shared<TcpClient>();
    if (!client->Connect(kLocalHost, server.Port(), 1000))
        return false;
    QElapsedTimer timer;
    timer.start();
    // All frames are queued before the connection gets the client, so the pump below needs no
    // further receive step. After 5 seconds the loop gives up and the result is false, though what
    // did arrive is still handled.
    while (client->GetQueuedFrames() < quint32(contents.size()) && timer.elapsed() < 5000)
        client->ReceiveStep();
    const bool all = client->GetQueuedFrames() == quint32(contents.size());
    connection.SetMultiMessage(true);
    connection.SetClient(client);
    while (client->GetQueuedFrames() > 0)
        connection.ProcessIncoming(true);
    connection.Disconnect();
    client->Disconnect();
    server.Finish();
    return all;
}

QByteArray Capture(const std::function<void(GameConnection &)> &send, GameConnection *connection)
{
    const QList<QByteArray> frames = CaptureAll(send, connection);
    return frames.isEmpty() ? QByteArray() : frames.first();
}

QList<QByteArray> CaptureAll(const std::function<void(GameConnection &)> &send, GameConnection *connection)
{
    QList<QByteArray> frames;
    LoopbackServer server([&frames](QTcpSocket &peer) {
        // Until the client closes: closing first ends the wait when nothing was sent.
        for (;;) {
            const QByteArray length = LoopbackServer::Read(peer, 4);
            if (length.size() != 4)
                return;
            const quint32 total = qFromLittleEndian<quint32>(length.constData());
            // The length bytes go back in front so that 12 cuts the whole header: a total of 17
            // leaves 5 bytes of content.
            frames.push_back((length + LoopbackServer::Read(peer, int(total) - 4)).mid(12));
        }
    });
    auto client = std::make_shared<TcpClient>();
    if (!client->Connect(kLocalHost, server.Port(), 1000))
        return {};
    GameConnection fresh;
    GameConnection &sender = connection ? *connection : fresh;
    sender.SetClient(client);
    send(sender);
    sender.Disconnect();
    client->Disconnect();
    server.Finish();
    return frames;
}

} // namespace WorldWire
