#include "net/GameMainLoop.h"

#include "net/GameConnection.h"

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
    while (m_running.load()) {
        if (!connection.ReceiveStep())
            connection.WaitForData(1);
    }
}
