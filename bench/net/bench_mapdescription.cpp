// A full compressed map description (8 floors x 384 tiles, grounds with a
// few items, some creatures) parsed and applied to the visible map, against
// inflating the same block alone with zlib: the floor no parser can go below.
#include "../FloorRatio.h"
#include "WorldFixture.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "net/GameConnection.h"
#include "world/Creature.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <QApplication>
#include <QtEndian>
#include <benchmark/benchmark.h>
#include <vector>
#include <zlib.h>

using namespace WorldFixture;

namespace {

template <typename T> void Put(QByteArray &b, T v)
{
    char raw[sizeof(T)];
    qToLittleEndian<T>(v, raw);
    b.append(raw, int(sizeof(T)));
}

// Mode 0, area 1, centre (1000, 1000, 7), then every tile in wire order:
// a ground, every fourth tile also coins and a chair, and a monster on
// every sixteenth tile of the ground floor.
QByteArray Description()
{
    QByteArray d;
    Put<quint8>(d, 0);
    Put<quint32>(d, 1);
    Put<quint16>(d, 1000);
    Put<quint16>(d, 1000);
    Put<quint8>(d, 7);
    quint32 tile = 0;
    quint32 creature = 100;
    for (int floor = 7; floor >= 0; --floor) {
        for (int i = 0; i < 384; ++i, ++tile) {
            const bool more = tile % 4 == 0;
            Put<quint8>(d, 1);
            Put<quint8>(d, more ? 3 : 1);
            Put<quint16>(d, Ground);
            Put<quint8>(d, 0);
            if (more) {
                Put<quint16>(d, Coins);
                Put<quint8>(d, 25);
                Put<quint8>(d, 0);
                Put<quint16>(d, Chair);
                Put<quint8>(d, 1);  // one attribute
                Put<quint8>(d, 39);
                Put<quint32>(d, 500);
            }
            const bool monster = floor == 7 && i % 16 == 0;
            Put<quint8>(d, monster ? 1 : 0);
            if (monster) {
                Put<quint32>(d, creature++);
                Put<quint8>(d, 'M');
                Put<quint16>(d, 3);
                d.append("Rat");
                Put<quint8>(d, 3);  // direction
                Put<quint16>(d, 200);
                Put<quint16>(d, 5);
                Put<quint8>(d, 100);
                Put<quint8>(d, 0);
                Put<quint8>(d, 0);
                Put<quint32>(d, 0);
                for (int k = 0; k < 4; ++k)
                    Put<quint8>(d, 1);
                Put<quint8>(d, 100);
                Put<quint16>(d, Outfit);
                Put<quint8>(d, 0);
            }
        }
    }
    return d;
}

MessagePtr CompressedMessage()
{
    const QByteArray plain = Description();
    uLongf size = compressBound(uLong(plain.size()));
    QByteArray block(int(size), '\0');
    compress2(reinterpret_cast<Bytef *>(block.data()), &size, reinterpret_cast<const Bytef *>(plain.constData()),
              uLong(plain.size()), 6);
    block.resize(int(size));
    auto m = std::make_shared<BinaryData>();
    m->WriteU8(0x30);
    m->WriteU32(quint32(block.size()));
    for (char c : block)
        m->WriteU8(quint8(c));
    return m;
}

// The floor: the block inflated by zlib alone into a buffer kept between runs.
struct RawInflate
{
    const MessagePtr message = CompressedMessage();
    const Bytef *block = message->GetData() + BinaryData::kHeaderSize + 5;
    const uLong blockSize = message->GetLength() - BinaryData::kHeaderSize - 5;
    std::vector<Bytef> out = std::vector<Bytef>(BinaryData::kMaxSize);

    uLongf operator()()
    {
        uLongf size = uLongf(out.size());
        if (uncompress(out.data(), &size, block, blockSize) != Z_OK)
            return 0;
        benchmark::DoNotOptimize(out.data());
        return size;
    }
};

void BM_RawInflateMapDescription(benchmark::State &state)
{
    RawInflate inflate;
    for (auto _ : state)
        benchmark::DoNotOptimize(inflate());
    state.counters["bytes"] = double(inflate.blockSize);
}
BENCHMARK(BM_RawInflateMapDescription)->Unit(benchmark::kMicrosecond);

void BM_ParseAndApplyMapDescription(benchmark::State &state)
{
    GameConnection connection;
    const MessagePtr message = CompressedMessage();
    RawInflate inflate;
    RunAgainstFloor(
        state, [&] { benchmark::DoNotOptimize(inflate()); },
        [&] {
            message->SetPosition(BinaryData::kHeaderSize);
            connection.Dispatch(message);
            benchmark::DoNotOptimize(message->GetPosition());
        });
}
BENCHMARK(BM_ParseAndApplyMapDescription)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!LoadData())
        return 1;
    Session session;
    auto player = Creature::Create(1);
    player->SetPresent(true);
    PlayerSession::Instance().localPlayer = player;
    session.State().AddCreature(player);
    // The description must be read in full, or the figures mean nothing.
    {
        GameConnection connection;
        const MessagePtr message = CompressedMessage();
        message->SetPosition(BinaryData::kHeaderSize);
        connection.Dispatch(message);
        const auto tile = GameMap::Instance().GetTile(Position(1012, 1008, 0), false);
        if (message->GetPosition() != message->GetLength() || !tile || tile->GetItemCount() == 0
            || !session.State().FindCreature(100))
            return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    PlayerSession::Instance().localPlayer.reset();
    return 0;
}
