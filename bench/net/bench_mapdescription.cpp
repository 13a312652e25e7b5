// A full compressed map description (8 floors x 384 tiles, grounds with a
// few items, some creatures) parsed and applied to the visible map, against
// two floors in the same run: the block raw-inflated alone, without the
// stream's check value (below which no parser can go), and that inflation
// followed by a decode of every tile into flat arrays (the least work that
// applies the description; the headline `ratio`, held to `goal`).
#include "../FloorRatio.h"
#include "WorldSession.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "net/GameConnection.h"
#include "world/Creature.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <QApplication>
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"

#include <QtEndian>
#include <benchmark/benchmark.h>
#include <cstring>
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

constexpr double kGoal = 1.4;

// The first floor: the block's deflate data inflated raw (no header, no
// check value) by zlib into a buffer kept between runs, by a stream kept
// between runs.
class RawInflate
{
public:
    RawInflate()
    {
        inflateInit2(&m_stream, -MAX_WBITS);
    }
    ~RawInflate() { inflateEnd(&m_stream); }
    RawInflate(const RawInflate &) = delete;
    RawInflate &operator=(const RawInflate &) = delete;

    // The bytes inflated, 0 on failure.
    uInt operator()()
    {
        inflateReset(&m_stream);
        // Without the stream's 2-byte header and 4-byte check value.
        m_stream.next_in = const_cast<Bytef *>(m_block + 2);
        m_stream.avail_in = uInt(m_blockSize - 6);
        m_stream.next_out = m_out.data();
        m_stream.avail_out = uInt(m_out.size());
        if (inflate(&m_stream, Z_FINISH) != Z_STREAM_END)
            return 0;
        benchmark::DoNotOptimize(m_out.data());
        return uInt(m_out.size()) - m_stream.avail_out;
    }
    const Bytef *Out() const { return m_out.data(); }
    uLong BlockSize() const { return m_blockSize; }

private:
    const MessagePtr m_message = CompressedMessage();
    const Bytef *m_block = m_message->GetData() + BinaryData::kHeaderSize + 5;
    const uLong m_blockSize = m_message->GetLength() - BinaryData::kHeaderSize - 5;
    std::vector<Bytef> m_out = std::vector<Bytef>(BinaryData::kMaxSize);
    z_stream m_stream{};
};

// The second floor: the same inflation, then every tile of the description
// decoded into flat arrays (a tile table pointing into an item pool, and a
// creature table), with the bounds checks the wire needs and the item
// types' two wire traits in a flat table. It reads the tile records, number
// attributes and monster records the description holds; anything else
// fails the decode.
class FlatApply
{
public:
    FlatApply()
    {
        const Span<ItemType *> types = ItemTypeDatabase::Instance().GetTypes();
        m_traits.assign(types.size(), 0);
        for (size_t id = 1; id < types.size(); ++id)
            if (const ItemType *t = types[id])
                m_traits[id] = std::uint8_t(kKnown | (t->stackable ? kCounted : 0) | (t->typeCode == 'T' ? kLook : 0));
        m_items.resize(kTiles * 4);
    }

    // The tiles applied, 0 when the description did not decode in full.
    std::uint32_t operator()()
    {
        const uInt size = m_inflate();
        return size ? Decode(m_inflate.Out(), m_inflate.Out() + size) : 0;
    }

private:
    static constexpr std::uint8_t kKnown = 1, kCounted = 2, kLook = 4;
    static constexpr std::uint32_t kTiles = 8 * 384;

    struct Item
    {
        std::uint16_t id;
        std::uint8_t count;
        std::uint8_t look;
        std::uint32_t attributeId;
        std::int32_t attribute;
    };
    struct TileEntry
    {
        std::uint32_t firstItem;
        std::uint16_t items;
        std::uint16_t creatures;
        std::uint32_t countdown;
    };
    struct CreatureEntry
    {
        std::uint32_t id, monsterValue, tile;
        std::uint16_t speed, level, outfit;
        std::uint8_t direction, health, passable, blinking, blocking, targetable, iconFlag, icon, size, nameLength;
        char kind;
        char name[29];
    };

    static std::uint16_t U16(const std::uint8_t *p) { return qFromLittleEndian<quint16>(p); }
    static std::uint32_t U32(const std::uint8_t *p) { return qFromLittleEndian<quint32>(p); }

    std::uint32_t Decode(const std::uint8_t *p, const std::uint8_t *const end)
    {
        if (end - p < 10)
            return 0;
        p += 10;  // mode, area, centre
        std::uint32_t used = 0;
        std::uint32_t creatures = 0;
        for (std::uint32_t tile = 0; tile < kTiles; ++tile) {
            TileEntry &entry = m_tiles[tile];
            if (end - p < 1)
                return 0;
            const std::uint8_t flag = *p++;
            entry.firstItem = used;
            entry.items = 0;
            entry.creatures = 0;
            entry.countdown = 0;
            if (flag == 0)
                continue;
            if (flag == 2) {
                if (end - p < 8)
                    return 0;
                entry.countdown = U32(p);
                p += 8;
            }
            if (end - p < 1)
                return 0;
            const std::uint8_t count = *p++;
            if (used + count > m_items.size())
                m_items.resize(used + count + kTiles);
            for (std::uint8_t i = 0; i < count; ++i) {
                if (end - p < 3)
                    return 0;
                Item &item = m_items[used++];
                item.id = U16(p);
                const std::uint8_t traits = item.id < m_traits.size() ? m_traits[item.id] : 0;
                if (!traits || end - p < 3 + ((traits & kCounted) != 0) + ((traits & kLook) != 0))
                    return 0;
                p += 2;
                item.count = traits & kCounted ? *p++ : 1;
                item.look = traits & kLook ? *p++ : 0;
                const std::uint8_t n = *p++;
                item.attributeId = 0;
                item.attribute = 0;
                for (std::uint8_t a = 0; a < n; ++a) {
                    if (end - p < 5 || p[0] != 39)
                        return 0;
                    item.attributeId = p[0];
                    item.attribute = std::int32_t(U32(p + 1));
                    p += 5;
                }
            }
            entry.items = count;
            if (end - p < 1)
                return 0;
            std::uint32_t here = *p++;
            if (here == 255) {
                if (end - p < 2)
                    return 0;
                here = U16(p);
                p += 2;
            }
            entry.creatures = std::uint16_t(here);
            for (std::uint32_t k = 0; k < here; ++k) {
                if (end - p < 7)
                    return 0;
                CreatureEntry &c = m_creatures[creatures++ % kMostCreatures];
                c.id = U32(p);
                c.kind = char(p[4]);
                c.tile = tile;
                const std::uint16_t nameLength = U16(p + 5);
                p += 7;
                if (c.kind != 'M' || nameLength > sizeof c.name || end - p < nameLength + 20)
                    return 0;
                std::memcpy(c.name, p, nameLength);
                c.nameLength = std::uint8_t(nameLength);
                p += nameLength;
                c.direction = p[0];
                c.speed = U16(p + 1);
                c.level = U16(p + 3);
                c.health = p[5];
                c.passable = p[6];
                c.blinking = p[7];
                c.monsterValue = U32(p + 8);
                c.blocking = p[12];
                c.targetable = p[13];
                c.iconFlag = p[14];
                c.icon = p[15];
                c.size = p[16];
                c.outfit = U16(p + 17);
                if (p[19] != 0)  // effects
                    return 0;
                p += 20;
            }
        }
        benchmark::DoNotOptimize(m_tiles);
        benchmark::DoNotOptimize(m_items.data());
        benchmark::DoNotOptimize(m_creatures);
        return p == end ? kTiles : 0;
    }

    static constexpr std::uint32_t kMostCreatures = 256;
    RawInflate m_inflate;
    std::vector<std::uint8_t> m_traits;
    std::vector<Item> m_items;
    TileEntry m_tiles[kTiles];
    CreatureEntry m_creatures[kMostCreatures];
};

void BM_RawInflateMapDescription(benchmark::State &state)
{
    RawInflate inflate;
    if (inflate() == 0) {
        state.SkipWithError("the block did not inflate");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(inflate());
    state.counters["bytes"] = double(inflate.BlockSize());
}
BENCHMARK(BM_RawInflateMapDescription)->Unit(benchmark::kMicrosecond);

void BM_FlatApplyMapDescription(benchmark::State &state)
{
    auto apply = std::make_unique<FlatApply>();
    if ((*apply)() == 0) {
        state.SkipWithError("the description did not decode in full");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize((*apply)());
}
BENCHMARK(BM_FlatApplyMapDescription)->Unit(benchmark::kMicrosecond);

template <typename Floor> void ParseAndApplyAgainst(benchmark::State &state, Floor &floor)
{
    if (floor() == 0) {
        state.SkipWithError("the floor failed");
        return;
    }
    GameConnection connection;
    const MessagePtr message = CompressedMessage();
    RunAgainstFloor(
        state, [&] { benchmark::DoNotOptimize(floor()); },
        [&] {
            message->SetPosition(BinaryData::kHeaderSize);
            connection.Dispatch(message);
            benchmark::DoNotOptimize(message->GetPosition());
        });
}

// Against raw inflation alone.
void BM_ParseAndApplyMapDescriptionVsInflate(benchmark::State &state)
{
    RawInflate inflate;
    ParseAndApplyAgainst(state, inflate);
}
BENCHMARK(BM_ParseAndApplyMapDescriptionVsInflate)->Unit(benchmark::kMicrosecond);

// Against raw inflation and the flat decode and apply: the goal.
void BM_ParseAndApplyMapDescription(benchmark::State &state)
{
    auto apply = std::make_unique<FlatApply>();
    ParseAndApplyAgainst(state, *apply);
    state.counters["goal"] = kGoal;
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
