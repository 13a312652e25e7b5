// Cost of routing one message, and throughput of the receive path over a
// real loopback connection against a bare recv() loop over the same bytes
// in the same run: the floor no client can go below. The burst cases report
// `ratio`, their time per frame over the floor's (lower is better; 4 means
// the client keeps up a quarter of the floor's rate). They count only frames
// that arrived: a burst whose connection dropped is a failure, not a figure.
#include "LoopbackServer.h"

#include "net/GameConnection.h"
#include "net/GameMainLoop.h"
#include "net/TcpClient.h"
#include "platform/Sockets.h"

#include <QtEndian>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

namespace {

constexpr std::uint8_t kCounted = 0xa1;  // not a server message: free for the bench

std::uint64_t g_counted = 0;

void CountFrame(GameConnection &, const MessagePtr &) { ++g_counted; }

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A loopback server that writes a burst of frames of 20 bytes in one go
// once told to, then waits for the client to close.
class BurstServer
{
public:
    explicit BurstServer(int frames)
        : m_burst(LoopbackServer::Frame(QByteArray("\xa1\x01\x02\x03\x04\x05\x06\x07", 8)).repeated(frames)),
          m_started(m_go.get_future().share()),
          m_server([this](QTcpSocket &peer) {
              m_started.wait();
              LoopbackServer::Write(peer, m_burst);
              LoopbackServer::WaitForClose(peer);
          })
    {
    }
    quint16 Port() const { return m_server.Port(); }
    void Go() { m_go.set_value(); }
    void Finish() { m_server.Finish(); }

private:
    const QByteArray m_burst;
    std::promise<void> m_go;
    std::shared_future<void> m_started;
    LoopbackServer m_server;
};

// Seconds and frames of every floor run so far, by burst size; the burst
// cases divide by the floor's time per frame.
struct FloorRuns
{
    double seconds = 0;
    std::uint64_t frames = 0;
};
std::map<int, FloorRuns> g_floor;

// One burst read with nothing but recv() in 64 KiB reads, counting frame
// boundaries; seconds, or a negative figure when the bytes stopped short.
double BareReceiveBurst(int burstFrames)
{
    BurstServer server(burstFrames);
    int error = 0;
    std::uint32_t loopback = 0;
    Sockets::ParseIPv4("127.0.0.1", &loopback);
    const Sockets::Handle s = Sockets::OpenTcp(&error);
    if (s == Sockets::kInvalidHandle || !Sockets::StartConnect(s, loopback, server.Port(), &error)) {
        Sockets::Close(s);
        server.Finish();
        return -1;
    }
    static std::vector<std::uint8_t> chunk(65536);
    int frames = 0;
    std::uint32_t rest = 0;  // bytes of the current frame still to come
    std::uint8_t prefix[4];
    int prefixBytes = 0;
    const auto start = std::chrono::steady_clock::now();
    server.Go();
    while (frames < burstFrames || rest > 0) {
        const std::int64_t r = Sockets::Receive(s, chunk.data(), chunk.size(), &error);
        if (r <= 0)
            break;
        const std::uint8_t *p = chunk.data();
        const std::uint8_t *end = p + r;
        while (p < end) {
            if (rest > 0) {
                const std::uint32_t n = std::uint32_t(std::min<std::int64_t>(rest, end - p));
                p += n;
                rest -= n;
                continue;
            }
            prefix[prefixBytes++] = *p++;
            if (prefixBytes == 4) {
                rest = qFromLittleEndian<quint32>(prefix) - 4;
                prefixBytes = 0;
                ++frames;
            }
        }
    }
    const double seconds = Seconds(start);
    Sockets::Close(s);
    server.Finish();
    return frames == burstFrames && rest == 0 ? seconds : -1;
}

double FloorPerFrame(int burstFrames)
{
    FloorRuns &runs = g_floor[burstFrames];
    if (runs.frames == 0) {
        // The floor case did not run (a filter): measure it here.
        for (int i = 0; i < 20; ++i) {
            const double seconds = BareReceiveBurst(burstFrames);
            if (seconds > 0) {
                runs.seconds += seconds;
                runs.frames += std::uint64_t(burstFrames);
            }
        }
    }
    return runs.frames ? runs.seconds / double(runs.frames) : 0;
}

void BM_BareReceiveFloor(benchmark::State &state)
{
    const int frames = int(state.range(0));
    double total = 0;
    for (auto _ : state) {
        const double seconds = BareReceiveBurst(frames);
        if (seconds < 0) {
            state.SkipWithError("the burst did not arrive in full");
            return;
        }
        state.SetIterationTime(seconds);
        total += seconds;
    }
    g_floor[frames].seconds += total;
    g_floor[frames].frames += std::uint64_t(state.iterations()) * std::uint64_t(frames);
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_BareReceiveFloor)->Arg(10000)->Arg(4000)->Unit(benchmark::kMicrosecond)->UseManualTime();

// What a burst case measured: the frames dispatched and the seconds taken.
struct Burst
{
    std::uint64_t frames = 0;
    double seconds = 0;
};

// Runs one burst per iteration and reports it; `pump` receives and
// dispatches until every frame was counted or the connection dropped.
template <typename Pump> void RunBursts(benchmark::State &state, GameConnection &connection, Pump pump)
{
    const int frames = int(state.range(0));
    connection.GetRoutes().Inline(kCounted, "counted", CountFrame);
    double total = 0;
    std::uint64_t handled = 0;
    for (auto _ : state) {
        BurstServer server(frames);
        auto client = std::make_shared<TcpClient>();
        if (!client->Connect(QStringLiteral("127.0.0.1"), server.Port(), 1000)) {
            state.SkipWithError("no connection");
            server.Go();
            server.Finish();
            break;
        }
        connection.SetClient(client);
        g_counted = 0;
        const auto start = std::chrono::steady_clock::now();
        server.Go();
        pump(*client, std::uint64_t(frames));
        const double seconds = Seconds(start);
        const std::uint64_t counted = g_counted;
        const bool dropped = !client->IsOpen();
        connection.Disconnect();
        client->Disconnect();
        server.Finish();
        if (counted < std::uint64_t(frames)) {
            state.SkipWithError(dropped ? "the connection dropped (receive queue limit)" : "frames went missing");
            break;
        }
        state.SetIterationTime(seconds);
        total += seconds;
        handled += counted;
    }
    connection.GetRoutes().Clear(kCounted);
    if (handled == 0)
        return;
    state.SetItemsProcessed(std::int64_t(handled));
    if (const double floor = FloorPerFrame(frames))
        state.counters["ratio"] = total / double(handled) / floor;
}

// Received, queued, popped and dispatched on one thread: a receive step,
// then every frame it queued. A step that found nothing yet lets other
// threads run, as the network thread's sleep does: on a busy machine the
// server's thread may be waiting for this very core.
void BM_LoopbackBurstOfSmallFrames(benchmark::State &state)
{
    GameConnection connection;
    RunBursts(state, connection, [&](TcpClient &client, std::uint64_t frames) {
        while (g_counted < frames && client.IsOpen()) {
            if (!client.ReceiveStep())
                std::this_thread::yield();
            MessagePtr message;
            while ((message = client.PopMessage(std::move(message))))
                connection.Dispatch(message);
        }
    });
}
BENCHMARK(BM_LoopbackBurstOfSmallFrames)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The client's own arrangement: the network thread fills the queue while
// this thread pumps it, as the main loop does. The network thread queues a
// frame faster than the pump hands one on, so a burst of 10 000 drops the
// connection at the 4096-frame queue limit whenever this thread falls
// behind by that much; 4000 frames always fit.
void BM_LoopbackBurstThroughNetworkThread(benchmark::State &state)
{
    GameConnection &connection = GameConnection::Instance();
    GameMainLoop loop;
    loop.Start();
    RunBursts(state, connection, [&](TcpClient &client, std::uint64_t frames) {
        while (g_counted < frames && (client.IsOpen() || client.GetQueuedFrames() > 0)) {
            if (!connection.ProcessIncoming(false))
                std::this_thread::yield();
        }
    });
    loop.Stop();
}
BENCHMARK(BM_LoopbackBurstThroughNetworkThread)->Arg(10000)->Arg(4000)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_DispatchNoOpFrame(benchmark::State &state)
{
    GameConnection connection;
    auto message = std::make_shared<BinaryData>();
    message->WriteU8(0xf0);
    for (auto _ : state) {
        message->SetPosition(BinaryData::kHeaderSize);
        connection.Dispatch(message);
        benchmark::DoNotOptimize(message->GetPosition());
    }
}
BENCHMARK(BM_DispatchNoOpFrame);

// The pump alone over queued no-op frames: pop, dispatch.
void BM_PopAndDispatchSmallFrame(benchmark::State &state)
{
    constexpr int kFrames = 4000;
    GameConnection connection;
    const QByteArray frame = LoopbackServer::Frame(QByteArray("\xf0", 1));
    for (auto _ : state) {
        state.PauseTiming();
        LoopbackServer server([&](QTcpSocket &peer) {
            LoopbackServer::Write(peer, frame.repeated(kFrames));
            LoopbackServer::WaitForClose(peer);
        });
        auto client = std::make_shared<TcpClient>();
        client->Connect(QStringLiteral("127.0.0.1"), server.Port(), 1000);
        while (client->GetQueuedFrames() < quint32(kFrames) && client->IsOpen())
            client->ReceiveStep();
        connection.SetClient(client);
        state.ResumeTiming();
        while (client->GetQueuedFrames() > 0)
            connection.ProcessIncoming(false);
        state.PauseTiming();
        connection.Disconnect();
        client->Disconnect();
        server.Finish();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_PopAndDispatchSmallFrame)->Unit(benchmark::kMillisecond);

// A request built the way the builders do, with the default buffer.
void BM_BuildSmallRequest(benchmark::State &state)
{
    for (auto _ : state) {
        BinaryData request;
        request.WriteU8(0x64);
        request.WritePosition(Position(1000, 1000, 7));
        request.WriteU16(3031);
        request.WriteU8(1);
        benchmark::DoNotOptimize(request.GetData());
    }
}
BENCHMARK(BM_BuildSmallRequest);

} // namespace

BENCHMARK_MAIN();
