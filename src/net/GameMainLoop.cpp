#include "net/GameMainLoop.h"

#include "net/GameConnection.h"
#include "net/TcpClient.h"

GameMainLoop::~GameMainLoop() { Stop(); }

void GameMainLoop::Start()
{
    if (m_thread.joinable())
        return;
    m_running = true;
    m_thread = std::thread(&GameMainLoop::Run, this);
}

void GameMainLoop::Stop()
{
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
