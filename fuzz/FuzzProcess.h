#pragma once
// What every fuzz target shares in one process: the working folder (a
// temporary folder with the sample data set, made current, removed at exit
// and swept up after a process that died), the application object, and
// the stand-ins that keep every connection inside the process. The local
// game server is a listener the targets connect to and serve themselves;
// any other address a connection names goes to the stand-in world, which
// answers one request with a ping answer and closes. Main thread only.

#include "net/TcpClient.h"
#include "platform/Sockets.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

namespace FuzzProcess {

void SetUp();
QString Folder(const char *name);

// Threads of the process now (the kernel's count).
int ThreadCount();
// A world list starts a detached ping thread per world. An input ends only
// once they have ended and threads are down to threadsBefore again: the
// leak check after an input does not see the stacks of threads that start
// or end while it runs, and would take what they hold for leaks.
void EndPings(int threadsBefore);

std::uint16_t ServerPort();
// The server side of the connection a client just made to ServerPort.
Sockets::Handle AcceptServerSide();

// One message content as the server frames it (length, check length and
// check sum before the opcode).
QByteArray Frame(const QByteArray &content);

// Writes bytes from the server side while the client reads them on the
// same thread, so neither side waits for the other.
class ServerFeed
{
public:
    ServerFeed(Sockets::Handle server, std::shared_ptr<TcpClient> client);
    ~ServerFeed();
    // Sends bytes until the client has handled one more frame (queued it or
    // answered it as a ping); false when its connection closed first.
    bool SendFrame(const QByteArray &frame);
    // Sends bytes while the client takes whatever frames they hold; onFrame
    // runs after each; stops early when onFrame returns false.
    template <typename OnFrame> void Stream(const std::uint8_t *data, std::size_t size, OnFrame onFrame);
    // The end of what the server sends: the client sees the connection close.
    void Close();

private:
    // One step: a send when bytes are left, then one receive step.
    bool Step(const std::uint8_t *data, std::size_t size, std::size_t &sent);

    Sockets::Handle m_server;
    std::shared_ptr<TcpClient> m_client;
};

template <typename OnFrame> void ServerFeed::Stream(const std::uint8_t *data, std::size_t size, OnFrame onFrame)
{
    std::size_t sent = 0;
    // Once all is sent, every step that is not the last takes at least one
    // byte, except one that waits for the rest of a length prefix the
    // server never sent: the client does not notice that end by itself.
    std::size_t stepsLeft = size + 8;
    while (m_client->IsOpen() && stepsLeft > 0) {
        if (sent == size) {
            Close();
            --stepsLeft;
        }
        if (Step(data, size, sent) && !onFrame())
            return;
    }
}

} // namespace FuzzProcess
