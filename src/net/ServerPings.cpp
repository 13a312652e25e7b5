/*
 * Pings run on detached threads that meet the owner only in a shared block: one result slot per
 * world and a count of pings still out, both under one mutex. The constructor marks the worlds and
 * starts the threads, each of which runs PingOnce and files its result through Finish. Collect is
 * polled until the count is zero, then copies the slots into the worlds.
 */
#include "net/ServerPings.h"

#include "core/ServerInfo.h"
#include "net/TcpClient.h"

#include <QElapsedTimer>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

constexpr std::uint8_t kPingRequest = 0x01;
constexpr std::uint8_t kPingAnswer = 0x10;

} // namespace

struct ServerPings::Shared
{
    std::mutex mutex;
    std::vector<Result> results;
    std::size_t pending = 0;

    // Must run exactly once per index, null worlds and failed thread starts included: a missed
    // call would keep Collect false for good.
    void Finish(std::size_t index, const Result &result)
    {
        std::lock_guard<std::mutex> lock(mutex);
        results[index] = result;
        --pending;
    }
};

ServerPings::ServerPings(std::vector<std::shared_ptr<ServerInfo>> worlds, std::uint16_t timeoutMs)
    : m_worlds(std::move(worlds)), m_shared(std::make_shared<Shared>())
{
    // Sized and counted before the first thread starts, as a ping may finish while the loop still
    // runs.
    m_shared->results.resize(m_worlds.size());
    m_shared->pending = m_worlds.size();
    for (std::size_t i = 0; i < m_worlds.size(); ++i) {
        if (!m_worlds[i]) {
            m_shared->Finish(i, Result());
            continue;
        }
        ServerInfo &world = *m_worlds[i];
        world.pingState = 1;
        world.latencyMs = 0;
        // Copied here so that the thread never touches the ServerInfo.
        const QString host = world.host;
        const auto port = std::uint16_t(world.port);
        try {
            std::thread([shared = m_shared, i, host, port, timeoutMs] {
                shared->Finish(i, PingOnce(host, port, timeoutMs));
            }).detach();
        } catch (const std::system_error &) {
            // No thread to spare: the world stays unmeasured.
            m_shared->Finish(i, Result());
        }
    }
}

ServerPings::~ServerPings() = default;

bool ServerPings::Collect()
{
    if (m_collected)
        return true;
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    if (m_shared->pending > 0)
        return false;
    for (std::size_t i = 0; i < m_worlds.size(); ++i) {
        if (m_worlds[i]) {
            m_worlds[i]->pingState = m_shared->results[i].pingState;
            m_worlds[i]->latencyMs = m_shared->results[i].latencyMs;
        }
    }
    m_collected = true;
    return true;
}

ServerPings::Result ServerPings::PingOnce(const QString &host, std::uint16_t port, std::uint16_t timeoutMs)
{
    Result result;
    TcpClient client;
    if (!client.Connect(host, port, timeoutMs))
        return result;
    BinaryData message(64);
    message.WriteU8(kPingRequest);
    // Started after the connect, so the latency covers only the request and its answer.
    QElapsedTimer timer;
    timer.start();
    if (client.Send(message) == 0)
        return result;
    // The state tells how far a failed ping came: 1 not connected or not sent, 2 no answer, 3 a
    // wrong answer; 0 is success.
    result.pingState = 2;
    const MessagePtr answer = client.WaitForMessage(timeoutMs);
    if (!answer)
        return result;
    result.pingState = 3;
    if (!answer->CanRead(1) || answer->ReadU8() != kPingAnswer)
        return result;
    result.latencyMs = std::uint32_t(timer.elapsed());
    result.pingState = 0;
    return result;
}
