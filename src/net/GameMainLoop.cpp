#include "net/GameMainLoop.h"

#include "net/GameConnection.h"
#include "net/TcpClient.h"

#include <cstdlib>

namespace {

// The loop running when the process ends by exit(), as the X11 platform
// ends it from inside the event loop: stopped before the connection it
// waits on is destroyed, whose condition variable a waiting thread would
// otherwise keep from being destroyed, and the process from ending.
std::atomic<GameMainLoop *> g_running{nullptr};

void StopAtExit()
{
    if (GameMainLoop *loop = g_running.exchange(nullptr))
        loop->Stop();
}

} // namespace

GameMainLoop::~GameMainLoop() { Stop(); }

void GameMainLoop::Start()
{
    if (m_thread.joinable())
        return;
    // The connection is made first, so that the exit handler, registered
    // after it, runs before it is destroyed.
    GameConnection::Instance();
    static const bool stopsAtExit = std::atexit(StopAtExit) == 0;
    (void)stopsAtExit;
    g_running = this;
    m_running = true;
    m_thread = std::thread(&GameMainLoop::Run, this);
}

void GameMainLoop::Stop()
{
    GameMainLoop *self = this;
    g_running.compare_exchange_strong(self, nullptr);
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
}

void GameMainLoop::Run()
{
    GameConnection &connection = GameConnection::Instance();
    // The client is kept between steps and taken again only when the
    // connection changed it: taking it at every step would step its shared
    // count, whose cache line the pump steps at every pass too.
    std::shared_ptr<TcpClient> client;
    std::uint32_t generation = connection.GetClientGeneration() - 1;
    while (m_running.load()) {
        const std::uint32_t now = connection.GetClientGeneration();
        if (now != generation) {
            generation = now;
            client = connection.GetClient();
        }
        if (!client || !client->ReceiveStep())
            connection.WaitForData(client, 1);
    }
}
