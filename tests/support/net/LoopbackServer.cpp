/*
 * Serves one loopback client on a thread of its own, running the script against the accepted
 * socket. The constructor blocks until that thread reports its port; Finish waits a limited time
 * for the thread's done signal, while the destructor joins without a limit. The helpers use
 * blocking socket waits, so a script needs no event loop.
 */
#include "LoopbackServer.h"

#include "platform/Sockets.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QtEndian>

LoopbackServer::LoopbackServer(Script script, int acceptMs)
{
    std::promise<quint16> port;
    std::future<quint16> portFuture = port.get_future();
    m_done = m_doneSignal.get_future();
    m_thread = std::thread(&LoopbackServer::Run, this, std::move(script), acceptMs, std::move(port));
    // Once this returns the server is already listening, so a client can connect at once; port 0
    // means that listening failed.
    m_port = portFuture.get();
}

LoopbackServer::~LoopbackServer()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool LoopbackServer::Finish(int timeoutMs)
{
    if (m_done.wait_for(std::chrono::milliseconds(timeoutMs)) != std::future_status::ready)
        return false;
    // A repeated call finds the signal still set and the thread already joined, and returns true
    // again.
    if (m_thread.joinable())
        m_thread.join();
    return true;
}

void LoopbackServer::Run(Script script, int acceptMs, std::promise<quint16> port)
{
    {
        // The inner scope destroys the server before the final done signal, so its port is closed
        // by the time Finish succeeds.
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost, 0)) {
            port.set_value(0);
            m_doneSignal.set_value();
            return;
        }
        port.set_value(server.serverPort());
        if (server.waitForNewConnection(acceptMs)) {
            QTcpSocket *peer = server.nextPendingConnection();
            script(*peer);
            // A script may have closed or reset the socket itself; only a connection still up is
            // flushed and closed in order.
            if (peer->state() == QAbstractSocket::ConnectedState) {
                peer->flush();
                peer->disconnectFromHost();
                if (peer->state() != QAbstractSocket::UnconnectedState)
                    peer->waitForDisconnected(1000);
            }
            delete peer;
        }
    }
    m_doneSignal.set_value();
}

QByteArray LoopbackServer::Frame(const QByteArray &content)
{
    QByteArray frame(12, '\0');
    // The length counts the 12-byte header itself: 5 bytes of content give 17, stored as 11 00 00
    // 00, and the other eight header bytes stay zero.
    qToLittleEndian<quint32>(quint32(12 + content.size()), frame.data());
    return frame + content;
}

bool LoopbackServer::Write(QTcpSocket &peer, const QByteArray &bytes)
{
    if (peer.write(bytes) != bytes.size())
        return false;
    while (peer.bytesToWrite() > 0) {
        // The five seconds apply to each wait, not to the whole write.
        if (!peer.waitForBytesWritten(5000))
            return false;
    }
    return true;
}

QByteArray LoopbackServer::Read(QTcpSocket &peer, int n, int timeoutMs)
{
    QByteArray got;
    QElapsedTimer timer;
    timer.start();
    // On a timeout or a closed connection the bytes read so far are returned, so a result shorter
    // than n marks the failure.
    while (got.size() < n) {
        if (peer.bytesAvailable() == 0) {
            const int left = timeoutMs - int(timer.elapsed());
            if (left <= 0 || !peer.waitForReadyRead(left))
                break;
        }
        got += peer.read(n - got.size());
    }
    return got;
}

bool LoopbackServer::WaitForClose(QTcpSocket &peer, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (peer.state() == QAbstractSocket::ConnectedState) {
        const int left = timeoutMs - int(timer.elapsed());
        if (left <= 0)
            return false;
        peer.waitForReadyRead(left);
        // Data still arriving is dropped, and the limit covers the whole wait however often data
        // wakes it.
        peer.readAll();
    }
    return true;
}

void LoopbackServer::Reset(QTcpSocket &peer)
{
    int error = 0;
    // Set while the descriptor is still open, since abort closes it immediately.
    Sockets::SetResetOnClose(peer.socketDescriptor(), &error);
    peer.abort();
}
