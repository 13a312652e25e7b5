#pragma once
// One measuring pass over the latencies of the listed worlds. Every world is
// pinged at once, each on a thread and a connection of its own (connect,
// C2S 0x01, wait for S2C 0x10), so a pass lasts as long as its slowest
// world, at most the connect and answer time-outs together, however many
// worlds are silent, and the user-interface thread never waits for one.
//
// Threads: the ping threads write only into the pass's shared results; the
// user-interface thread makes the pass, polls it and copies the results
// into the worlds once all are in. A pass dropped before that leaves its
// threads to end on their own, still holding the results they write.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct ServerInfo;

class ServerPings
{
public:
    struct Result
    {
        std::uint8_t pingState = 1;  // as ServerInfo::pingState
        std::uint32_t latencyMs = 0;
    };

    // Starts one ping per world; each world reads as connecting, latency 0,
    // until the pass is collected.
    ServerPings(std::vector<std::shared_ptr<ServerInfo>> worlds, std::uint16_t timeoutMs);
    ~ServerPings();
    ServerPings(const ServerPings &) = delete;
    ServerPings &operator=(const ServerPings &) = delete;

    // True once every ping has ended; the first such call writes the
    // results into the worlds.
    bool Collect();

    // One ping on the caller's thread: time-outs of timeoutMs to connect
    // and to wait for the answer.
    static Result PingOnce(const QString &host, std::uint16_t port, std::uint16_t timeoutMs);

private:
    struct Shared;

    std::vector<std::shared_ptr<ServerInfo>> m_worlds;
    std::shared_ptr<Shared> m_shared;
    bool m_collected = false;
};
