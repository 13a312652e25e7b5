// Cost of routing one message, and throughput of the receive path over a
// real loopback connection.
#include "LoopbackServer.h"

#include "net/GameConnection.h"
#include "net/GameMainLoop.h"
#include "net/TcpClient.h"

#include <benchmark/benchmark.h>

namespace {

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

// The pump over queued no-op frames: pop, dispatch.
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

// A burst of 10 000 small frames from a loopback server, received, queued,
// popped and dispatched on one thread.
void BM_LoopbackBurstOfSmallFrames(benchmark::State &state)
{
    constexpr int kFrames = 10000;
    GameConnection connection;
    const QByteArray frame = LoopbackServer::Frame(QByteArray("\xf0\x01\x02\x03\x04\x05\x06\x07", 8));
    const QByteArray burst = frame.repeated(kFrames);
    for (auto _ : state) {
        state.PauseTiming();
        std::promise<void> go;
        std::shared_future<void> started = go.get_future().share();
        LoopbackServer server([&](QTcpSocket &peer) {
            started.wait();
            LoopbackServer::Write(peer, burst);
            LoopbackServer::WaitForClose(peer);
        });
        auto client = std::make_shared<TcpClient>();
        client->Connect(QStringLiteral("127.0.0.1"), server.Port(), 1000);
        connection.SetClient(client);
        state.ResumeTiming();
        go.set_value();
        int handled = 0;
        while (handled < kFrames && client->IsOpen()) {
            if (!client->ReceiveStep())
                continue;
            if (MessagePtr m = client->PopMessage()) {
                connection.Dispatch(m);
                ++handled;
            }
        }
        state.PauseTiming();
        connection.Disconnect();
        client->Disconnect();
        server.Finish();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_LoopbackBurstOfSmallFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

std::uint64_t g_counted = 0;

// The client's own arrangement: the network thread fills the queue while
// this thread pumps it, as the main loop does.
void BM_LoopbackBurstThroughNetworkThread(benchmark::State &state)
{
    constexpr int kFrames = 10000;
    constexpr std::uint8_t kCounted = 0xa1;  // not a server message: free for the bench
    GameConnection &connection = GameConnection::Instance();
    connection.GetRoutes().Inline(kCounted, "counted", [](GameConnection &, const MessagePtr &) { ++g_counted; });
    const QByteArray frame = LoopbackServer::Frame(QByteArray("\xa1\x01\x02\x03\x04\x05\x06\x07", 8));
    const QByteArray burst = frame.repeated(kFrames);
    GameMainLoop loop;
    loop.Start();
    for (auto _ : state) {
        state.PauseTiming();
        std::promise<void> go;
        std::shared_future<void> started = go.get_future().share();
        LoopbackServer server([&](QTcpSocket &peer) {
            started.wait();
            LoopbackServer::Write(peer, burst);
            LoopbackServer::WaitForClose(peer);
        });
        auto client = std::make_shared<TcpClient>();
        client->Connect(QStringLiteral("127.0.0.1"), server.Port(), 1000);
        connection.SetClient(client);
        g_counted = 0;
        state.ResumeTiming();
        go.set_value();
        while (g_counted < kFrames && client->IsOpen())
            connection.ProcessIncoming(false);
        state.PauseTiming();
        connection.Disconnect();
        client->Disconnect();
        server.Finish();
        state.ResumeTiming();
    }
    loop.Stop();
    connection.GetRoutes().Clear(kCounted);
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_LoopbackBurstThroughNetworkThread)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
