/*
 * Keeps the requests of a connection by reading them back on a loopback server's thread, while the
 * test's thread collects them with Take. The mutex guards the request list and the count of
 * keep-alives, which both threads use.
 */
#include "RequestRecorder.h"

#include "LoopbackServer.h"
#include "net/GameConnection.h"
#include "net/TcpClient.h"

#include <QtEndian>
#include <chrono>

namespace {
constexpr char kKeepAlive = 0x10;
}

RequestRecorder::RequestRecorder(GameConnection &connection) : m_connection(connection)
{
    m_server = std::make_unique<LoopbackServer>([this](QTcpSocket &peer) {
        for (;;) {
            const QByteArray length = LoopbackServer::Read(peer, 4, 60000);
            if (length.size() != 4)
                return;
            const quint32 total = qFromLittleEndian<quint32>(length.constData());
            // The length counts its own 4 bytes, and 8 more header bytes follow: a total of 13
            // leaves 9 to read and 1 of content.
            const QByteArray rest = LoopbackServer::Read(peer, int(total) - 4);
            const QByteArray content = rest.mid(8);
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!content.isEmpty() && content[0] == kKeepAlive)
                ++m_marks;
            else
                m_requests << QString::fromLatin1(content.toHex());
            m_marked.notify_all();
        }
    });
    m_client = std::make_shared<TcpClient>();
    if (m_client->Connect(QStringLiteral("127.0.0.1"), m_server->Port(), 1000))
        m_connection.SetClient(m_client);
}

RequestRecorder::~RequestRecorder()
{
    // Closing comes before Finish: it ends the script's wait for the next length.
    m_connection.Disconnect();
    m_client->Disconnect();
    m_server->Finish();
}

QStringList RequestRecorder::Take()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const int before = m_marks;
    // The server's thread needs the mutex to record the keep-alive, so it is released while
    // sending.
    lock.unlock();
    m_connection.SendKeepAlive();
    lock.lock();
    m_marked.wait_for(lock, std::chrono::seconds(5), [&] { return m_marks > before; });
    QStringList taken;
    taken.swap(m_requests);
    return taken;
}
