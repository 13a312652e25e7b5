// Cost of routing one message, and throughput of the receive path over a
// real loopback connection against the floor in the same run: a plain
// sender thread writing the burst with send() and a bare recv() loop that
// finds the frames by their lengths, the least any client can do with the
// same bytes. The burst cases report `ratio`, their median time per burst
// over the floor's, each floor burst run right before a client burst (lower
// is better; 4 means the client keeps up a quarter of the floor's rate); the
// client's own arrangement (network thread and pump) is held to `goal`. They count only frames that arrived: a burst whose
// connection dropped is a failure, not a figure.
#include "LoopbackServer.h"

#include "net/GameConnection.h"
#include "net/GameMainLoop.h"
#include "net/TcpClient.h"
#include "platform/Sockets.h"

#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr std::uint8_t kCounted = 0xa1;  // not a server message: free for the bench
constexpr double kNetworkThreadGoal = 3.0;

std::uint64_t g_counted = 0;

void CountFrame(GameConnection &, const MessagePtr &) { ++g_counted; }

std::uint32_t Loopback()
{
    std::uint32_t address = 0;
    Sockets::ParseIPv4("127.0.0.1", &address);
    return address;
}

// A plain sender on a thread of its own: it accepts one client on
// 127.0.0.1, writes one frame, and, once told to, notes the time and writes
// a burst of frames of 20 bytes with blocking send() calls, then waits for
// the client to close. Both receivers take the first frame before they let
// the burst go, so it finds the connection as a game's burst does (in use,
// the receiver waiting on it), and are timed from the note, so neither pays
// for waking the sender.
class BurstSender
{
public:
    static constexpr int kFrameBytes = 20;

    explicit BurstSender(int frames)
        : m_frame(LoopbackServer::Frame(QByteArray("\xa1\x01\x02\x03\x04\x05\x06\x07", 8))),
          m_burst(m_frame.repeated(frames))
    {
        int error = 0;
        m_listener = Sockets::Listen(Loopback(), 0, 1, &error);
        if (m_listener == Sockets::kInvalidHandle)
            return;
        m_port = Sockets::LocalPort(m_listener);
        m_thread = std::thread(&BurstSender::Run, this);
    }
    ~BurstSender() { Finish(); }

    std::uint16_t Port() const { return m_port; }
    void Go()
    {
        if (!m_told.exchange(true))
            m_go.set_value();
    }
    // When the first byte went out (waits for it).
    SteadyClock::time_point Started() { return m_started.get_future().get(); }
    void Finish()
    {
        if (m_thread.joinable()) {
            Go();
            m_thread.join();
        }
        Sockets::Close(m_listener);
        m_listener = Sockets::kInvalidHandle;
    }

private:
    void Run()
    {
        int error = 0;
        Sockets::Handle peer = Sockets::kInvalidHandle;
        if (Sockets::WaitReadable(m_listener, 5000, &error) == 1)
            peer = Sockets::Accept(m_listener, &error);
        if (peer != Sockets::kInvalidHandle)
            Sockets::Send(peer, m_frame.constData(), std::size_t(m_frame.size()), &error);
        m_go.get_future().wait();
        m_started.set_value(SteadyClock::now());
        if (peer == Sockets::kInvalidHandle)
            return;
        const char *p = m_burst.constData();
        std::size_t left = std::size_t(m_burst.size());
        while (left > 0) {
            const std::int64_t r = Sockets::Send(peer, p, left, &error);
            if (r <= 0)
                break;
            p += r;
            left -= std::size_t(r);
        }
        // Until the client closes, or 5 s.
        Sockets::SetReceiveTimeout(peer, 5000, &error);
        char sink[256];
        while (Sockets::Receive(peer, sink, sizeof sink, &error) > 0) {
        }
        Sockets::Close(peer);
    }

    const QByteArray m_frame;
    const QByteArray m_burst;
    Sockets::Handle m_listener = Sockets::kInvalidHandle;
    std::uint16_t m_port = 0;
    std::promise<void> m_go;
    std::atomic<bool> m_told{false};
    std::promise<SteadyClock::time_point> m_started;
    std::thread m_thread;
};

// The floor: one burst read with nothing but recv() in 64 KiB reads, each
// frame stepped over by its length; seconds, or a negative figure when the
// bytes stopped short.
double BareReceiveBurst(int burstFrames)
{
    BurstSender sender(burstFrames);
    int error = 0;
    const Sockets::Handle s = Sockets::OpenTcp(&error);
    if (s == Sockets::kInvalidHandle || !Sockets::StartConnect(s, Loopback(), sender.Port(), &error)) {
        Sockets::Close(s);
        return -1;
    }
    static std::vector<std::uint8_t> chunk(65536);
    for (int first = 0; first < BurstSender::kFrameBytes;) {
        const std::int64_t r = Sockets::Receive(s, chunk.data(), std::size_t(BurstSender::kFrameBytes - first), &error);
        if (r <= 0) {
            Sockets::Close(s);
            return -1;
        }
        first += int(r);
    }
    int frames = 0;
    std::uint32_t rest = 0;  // bytes of the current frame still to come
    std::uint8_t prefix[4];
    int prefixBytes = 0;
    sender.Go();
    while (frames < burstFrames || rest > 0) {
        const std::int64_t r = Sockets::Receive(s, chunk.data(), chunk.size(), &error);
        if (r <= 0)
            break;
        const std::uint8_t *p = chunk.data();
        const std::uint8_t *const end = p + r;
        for (;;) {
            if (rest >= std::uint32_t(end - p)) {
                rest -= std::uint32_t(end - p);
                break;
            }
            p += rest;
            rest = 0;
            if (prefixBytes == 0 && end - p >= 4) {
                rest = qFromLittleEndian<quint32>(p);
                ++frames;
                continue;
            }
            while (p < end && prefixBytes < 4)
                prefix[prefixBytes++] = *p++;
            if (prefixBytes < 4)
                break;
            rest = qFromLittleEndian<quint32>(prefix) - 4;
            prefixBytes = 0;
            ++frames;
        }
    }
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - sender.Started()).count();
    Sockets::Close(s);
    sender.Finish();
    return frames == burstFrames && rest == 0 ? seconds : -1;
}

void BM_BareReceiveFloor(benchmark::State &state)
{
    const int frames = int(state.range(0));
    for (auto _ : state) {
        const double seconds = BareReceiveBurst(frames);
        if (seconds < 0) {
            state.SkipWithError("the burst did not arrive in full");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_BareReceiveFloor)->Arg(10000)->Arg(4000)->Unit(benchmark::kMicrosecond)->UseManualTime();

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Runs one floor burst and one client burst per iteration (so both see the
// same machine) and reports the client's; `pump` receives and dispatches
// until every frame was counted or the connection dropped.
template <typename Pump> void RunBursts(benchmark::State &state, GameConnection &connection, Pump pump)
{
    const int frames = int(state.range(0));
    connection.GetRoutes().Inline(kCounted, "counted", CountFrame);
    std::vector<double> times, floorTimes;
    std::uint64_t handled = 0;
    for (auto _ : state) {
        const double floor = BareReceiveBurst(frames);
        if (floor < 0) {
            state.SkipWithError("the floor's burst did not arrive in full");
            break;
        }
        BurstSender sender(frames);
        auto client = std::make_shared<TcpClient>();
        if (!client->Connect(QStringLiteral("127.0.0.1"), sender.Port(), 1000)) {
            state.SkipWithError("no connection");
            break;
        }
        connection.SetClient(client);
        g_counted = 0;
        pump(*client, 1);  // the first frame
        g_counted = 0;
        sender.Go();
        pump(*client, std::uint64_t(frames));
        const auto end = SteadyClock::now();
        const double seconds = std::chrono::duration<double>(end - sender.Started()).count();
        const std::uint64_t counted = g_counted;
        const bool dropped = !client->IsOpen();
        connection.Disconnect();
        client->Disconnect();
        sender.Finish();
        if (counted < std::uint64_t(frames)) {
            state.SkipWithError(dropped ? "the connection dropped (receive queue limit)" : "frames went missing");
            break;
        }
        state.SetIterationTime(seconds);
        times.push_back(seconds);
        floorTimes.push_back(floor);
        handled += counted;
    }
    connection.GetRoutes().Clear(kCounted);
    if (handled == 0)
        return;
    state.SetItemsProcessed(std::int64_t(handled));
    // Medians: on a busy machine a burst now and then waits a whole time
    // slice for a processor, the floor's and the client's alike.
    if (const double floor = Median(floorTimes))
        state.counters["ratio"] = Median(times) / floor;
}

// Received, queued, popped and dispatched on one thread: a receive step,
// then every frame it queued. A step that found nothing yet lets other
// threads run: on a busy machine the sender's thread may be waiting for
// this very core.
void BM_LoopbackBurstOfSmallFrames(benchmark::State &state)
{
    GameConnection connection;
    RunBursts(state, connection, [&](TcpClient &client, std::uint64_t frames) {
        while (g_counted < frames && client.IsOpen()) {
            if (!client.ReceiveStep())
                std::this_thread::yield();
            // In place, as the pump pops: each frame reuses the last one's
            // message.
            MessagePtr message;
            while (client.PopInto(message))
                connection.Dispatch(message);
        }
    });
}
BENCHMARK(BM_LoopbackBurstOfSmallFrames)->Arg(10000)->Unit(benchmark::kMicrosecond)->UseManualTime();

// The client's own arrangement, the headline figure: the network thread
// fills the queue while this thread pumps it, as the main loop does (which
// never sleeps: it pumps again after each pass over its events). A burst of
// 10 000 frames must pass the 4096-frame queue limit without a drop: the
// network thread holds frames back while the queue is full and goes on as
// the pump makes room.
void BM_LoopbackBurstThroughNetworkThread(benchmark::State &state)
{
    GameConnection &connection = GameConnection::Instance();
    GameMainLoop loop;
    loop.Start();
    RunBursts(state, connection, [&](TcpClient &client, std::uint64_t frames) {
        while (g_counted < frames && (client.IsOpen() || client.GetQueuedFrames() > 0))
            connection.ProcessIncoming(false);
    });
    loop.Stop();
    state.counters["goal"] = kNetworkThreadGoal;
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
