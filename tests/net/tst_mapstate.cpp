// The whole world state after a sequence of map descriptions (full, steps,
// a floor change, a full one re-sent over the same tiles), dumped as text
// and compared with a golden dump: every tile of the window with its derived
// values, items (type, count, look byte, attributes, animation state, tick
// registration) and creatures, the creature table and the explored minimap.
// The descriptions come from a seeded generator, so the dump is the same on
// every run; items of types that start on a random frame show its bounds.
//
// KV_WRITE_GOLDEN=1 rewrites the golden file from the current code; the
// states along the way are kept as hashes, the last one in full.
#include "WorldSession.h"
#include "WorldWire.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "data/gemData.h"
#include "minimap/Minimap.h"
#include "minimap/MinimapManager.h"
#include "net/GameConnection.h"
#include "world/Creature.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtTest>
#include <map>
#include <random>

using namespace WorldFixture;

namespace {

// Writes random tiles in the layout of a map description: Full calls Block for each floor, Block
// calls Tile for each position, and Tile writes its items, their attributes and its creatures in
// turn. They all draw from one generator, so a draw added, dropped or moved anywhere changes
// everything written after it, in later descriptions too, and with it the golden dump.
class DescriptionWriter
{
public:
    explicit DescriptionWriter(quint32 seed) : m_random(seed) {}

    // Tiles of the window around centre on floor z, in wire order.
    void Block(Wire &w, const Position &centre, int z, int x0, int x1, int y0, int y1)
    {
        // Both ends are inclusive and y runs fastest. The full window of -11 to 12 by -7 to 8 is
        // 24 columns of 16 tiles, 384 per floor.
        for (int x = centre.x + x0; x <= centre.x + x1; ++x)
            for (int y = centre.y + y0; y <= centre.y + y1; ++y)
                Tile(w, z);
    }

    void Full(Wire &w, const Position &centre, int floorFirst, int floorLast, int step)
    {
        // The sign of step picks the end test: 7, 0, -1 walks down through eight floors, 7, 10, 1
        // walks up through four. A step of 0 would not move z at all.
        for (int z = floorFirst; step > 0 ? z <= floorLast : z >= floorLast; z += step)
            Block(w, centre, z, -11, 12, -7, 8);
    }

private:
    // Gives 0 to n - 1, so n must be above 0. The plain remainder is used because the standard
    // fixes the output of mt19937, but not that of its distributions, which could differ between
    // libraries.
    int Pick(int n) { return int(m_random() % quint32(n)); }

    void Tile(Wire &w, int z)
    {
        const int kind = Pick(20);
        // One tile in 20 is this single byte, with no item or creature counts after it.
        if (kind == 0) {
            w.U8(0);
            return;
        }
        if (kind == 1)
            w.U8(2).U32(5000).U32(quint32(1000 + Pick(4000)));
        else
            w.U8(1);
        static const quint32 types[] = {Ground, SlowGround, Wall,   Field,  Coins, Marker, Chair,  SyncedA,
                                        SyncedB, Railing,   Lever,  Stair,  Torch, Blank,  Sparkle, Glow, Outfit};
        // Kind 2 gives a tile without items, kinds 1 and 3 to 5 give 1 to 6 items, and the rest 1
        // to 3.
        const int items = kind == 2 ? 0 : 1 + Pick(kind < 6 ? 6 : 3);
        w.U8(quint32(items));
        for (int i = 0; i < items; ++i) {
            // Mostly a ground first, then anything in any order.
            const quint32 type = i == 0 && Pick(4) != 0 ? Ground : types[Pick(int(std::size(types)))];
            w.U16(type);
            // Only these two types carry an extra byte, and it stands between the type and the
            // attributes. The other types must not write one, or everything after it would be read
            // one byte off.
            if (type == Coins)
                w.U8(quint32(1 + Pick(100)));
            if (type == Outfit)
                w.U8(quint32(Pick(256)));
            Attributes(w);
        }
        Creatures(w, z);
    }

    void Attributes(Wire &w)
    {
        // One item in eight gets 1 to 3 attributes. Each is drawn on its own, so the same id can
        // come twice on one item.
        const int n = Pick(8) == 0 ? 1 + Pick(3) : 0;
        w.U8(quint32(n));
        for (int a = 0; a < n; ++a) {
            // The draw gives 0 to 8 and the default takes the 8, so a new case needs a larger
            // bound here. Where one chain holds two draws, C++17 evaluates them from left to
            // right, which keeps the bytes the same on every compiler.
            switch (Pick(9)) {
            case 0: w.U8(0).U32(0xfffffff0u + quint32(Pick(16))); break;
            case 1: w.U8(89).Str(QByteArray("text ") + QByteArray::number(Pick(1000))); break;
            case 2: w.U8(6).U64(0x100000000ull + quint64(Pick(1000))); break;
            case 3: w.U8(72).U64(quint64(1000 + Pick(9000))); break;
            case 4: w.U8(61).U32(quint32(Pick(50))).U8(2).U8(1).U32(7).U8(1).U32(quint32(Pick(9))); break;
            case 5: w.U8(101).U32(quint32(Pick(10))).U32(quint32(Pick(60000))); break;
            case 6: w.U8(39).U32(quint32(Pick(300))); break;
            case 7: w.U8(3).U32(quint32(Pick(2))); break;
            default: w.U8(69).U32(quint32(Pick(2))); break;
            }
        }
    }

    // A few monsters on the ground floor, some of them seen before.
    void Creatures(Wire &w, int z)
    {
        // The floor is tested first, so other floors use up no draw here, but they still write
        // their count of 0.
        const int n = z == 7 && Pick(12) == 0 ? 1 + Pick(2) : 0;
        w.U8(quint32(n));
        for (int i = 0; i < n; ++i) {
            // Ids run from 100 to 159, few enough that the same creature turns up again at other
            // places and in later descriptions. They stay clear of id 1, the local player of the
            // test.
            w.U32(quint32(100 + Pick(60))).U8('M').Str("Rat").U8(quint32(1 + Pick(4))).U16(200).U16(5);
            w.U8(quint32(Pick(101))).U8(quint32(Pick(2))).U8(0).U32(0);
            for (int k = 0; k < 4; ++k)
                w.U8(1);
            w.U8(100).U16(Outfit).U8(0);
        }
    }

    std::mt19937 m_random;
};

QString Describe(const Item &item)
{
    QString s = QStringLiteral("%1x%2").arg(item.GetTypeId()).arg(item.GetCount());
    if (item.GetLookByte())
        s += QStringLiteral(" look=%1").arg(item.GetLookByte());
    const ItemType *type = item.GetType();
    // Such an item starts at a frame that differs from run to run, so its real values can't go
    // into the golden text. A null type counts as not random.
    const bool randomStart = type && type->animationMode == 1 && !type->flag9 && type->Frames().size() > 1;
    if (randomStart) {
        // The last frame is not accepted: with four frames the index may be 0, 1 or 2. This test
        // also comes first to keep the index below the frame count in the lookup after it. The
        // duration is widened before it is multiplied to match microseconds.
        const bool inBounds = item.GetFrameIndex() + 1 < int(type->Frames().size())
            && item.GetElapsedUs() < quint64(type->Frames()[item.GetFrameIndex()].duration) * 1000;
        s += inBounds ? QStringLiteral(" f?") : QStringLiteral(" frame out of bounds");
    } else {
        s += QStringLiteral(" f%1/%2").arg(item.GetFrameIndex()).arg(item.GetElapsedUs());
    }
    if (GameMap::Instance().IsItemRegistered(const_cast<Item *>(&item)))
        s += QStringLiteral(" t");
    // The counter is an int because a quint8 would wrap from 255 to 0 and never end the loop.
    // Going by id also makes the text independent of the order in which attributes arrived.
    for (int id = 0; id < 256; ++id) {
        if (!item.HasAttribute(quint8(id)))
            continue;
        s += QStringLiteral(" a%1=").arg(id);
        switch (item.GetAttributeKind(quint8(id))) {
        case ItemAttributeKind::U32: s += QStringLiteral("u32:%1").arg(item.GetAttributeValue(quint8(id))); break;
        case ItemAttributeKind::I32: s += QStringLiteral("i32:%1").arg(item.GetAttributeSigned(quint8(id))); break;
        case ItemAttributeKind::U64: s += QStringLiteral("u64:%1").arg(item.GetAttributeValue64(quint8(id))); break;
        case ItemAttributeKind::Bytes: s += QStringLiteral("bytes:") + QString::fromUtf8(item.GetAttributeBytes(quint8(id))); break;
        case ItemAttributeKind::Gem: {
            // A null gem is printed as gem:0 without a list.
            const gemData *gem = item.GetAttributeGem(quint8(id));
            s += QStringLiteral("gem:%1").arg(gem ? gem->gemTypeId : 0);
            if (gem)
                for (const auto &v : gem->attributes)
                    s += QStringLiteral(",%1:%2").arg(v.first).arg(v.second);
            break;
        }
        }
    }
    return s;
}

QString Describe(const Position &p) { return QStringLiteral("%1,%2,%3").arg(p.x).arg(p.y).arg(p.z); }

// Everything the world holds that a description may touch.
QStringList DumpWorld(GameState &state, quint64 revisionBefore, const std::vector<Position> &seen)
{
    QStringList out;
    GameMap &map = GameMap::Instance();
    // The revision is printed as the distance from the value before the first description, so a
    // count already standing in the map singleton doesn't matter. It adds up over all steps.
    out << QStringLiteral("centre %1 area %2 revision +%3")
               .arg(Describe(map.GetCentre()))
               .arg(map.GetAreaId())
               .arg(map.GetRevision() - revisionBefore);
    const Position c = map.GetCentre();
    // Covers the window around the present centre on all floors. Tiles still held outside it don't
    // show in the dump.
    for (int z = 0; z < GameMap::kFloors; ++z)
        for (int x = c.x - 11; x <= c.x + 12; ++x)
            for (int y = c.y - 7; y <= c.y + 8; ++y) {
                const auto tile = map.GetTile(Position(quint16(x), quint16(y), quint8(z)), false);
                if (!tile)
                    continue;
                QString line = QStringLiteral("%1 c%2 s%3 v%4")
                                   .arg(Describe(tile->GetPosition()))
                                   .arg(tile->GetGroundColour())
                                   .arg(tile->GetGroundSpeed())
                                   .arg(tile->IsSeeThrough());
                if (tile->GetExpiryDuration())
                    line += QStringLiteral(" expiry %1/%2").arg(tile->GetExpiryTime()).arg(tile->GetExpiryDuration());
                for (const auto &item : tile->GetItems())
                    line += QStringLiteral(" [") + Describe(*item) + QStringLiteral("]");
                for (const auto &creature : tile->GetCreatures())
                    line += QStringLiteral(" k%1").arg(creature->GetId());
                out << line;
            }
    // Sorted by id, so the lines don't depend on the order of the creature table.
    std::map<quint32, std::shared_ptr<Creature>> creatures;
    for (const auto &creature : state.Creatures())
        if (creature)
            creatures[creature->GetId()] = creature;
    for (const auto &entry : creatures) {
        const Creature &k = *entry.second;
        // The creature's own position and its tile position are both printed, so a change that
        // lets them drift apart shows up.
        out << QStringLiteral("creature %1 at %2 tile %3 present %4 health %5 state %6 dir %7")
                   .arg(k.GetId())
                   .arg(Describe(k.GetPosition()))
                   .arg(Describe(k.GetTilePosition()))
                   .arg(k.IsPresent())
                   .arg(k.GetHealthPercent())
                   .arg(QChar(k.GetState()))
                   .arg(k.GetDirection());
    }
    const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1);
    // Windows of successive descriptions overlap, so a position can be listed several times and
    // its cell is then printed as often. Removing duplicates would change the golden dump.
    for (const Position &p : seen) {
        const MinimapCell cell = minimap->GetCell(p);
        if (cell != MinimapCell())
            out << QStringLiteral("cell %1 flags %2 colour %3 speed %4")
                       .arg(Describe(p))
                       .arg(cell.flags)
                       .arg(cell.colour)
                       .arg(cell.speed);
    }
    return out;
}

// A state along the way, as one line: its first line and a hash of the rest.
QString Digest(const QString &name, const QStringList &state)
{
    // The hash runs over the joined state including its first line. The state must not be empty,
    // which holds because DumpWorld starts with the centre line.
    return QStringLiteral("== %1: %2 sha1 %3")
        .arg(name, state.first(),
             QString::fromLatin1(
                 QCryptographicHash::hash(state.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Sha1).toHex()));
}

MessagePtr Message(const QByteArray &content)
{
    const QByteArray body = QByteArray(8, '\0') + content;
    return BinaryData::FromFrameBody(reinterpret_cast<const std::uint8_t *>(body.constData()), quint32(body.size()));
}

} // namespace

// Holds one test on purpose of order: each description is applied to the world left by the one
// before, so the steps can't run apart or be rearranged.
class tst_MapState : public QObject
{
    Q_OBJECT
private slots:
    void descriptionsLeaveTheWorldAsTheGoldenDumpHasIt();
};

void tst_MapState::descriptionsLeaveTheWorldAsTheGoldenDumpHasIt()
{
    QVERIFY(LoadData());
    // Time moves only when send advances this clock, so expiry times and elapsed frame times come
    // out the same on every run.
    ManualClock clock;
    Clock::SetSource(&clock);
    Session session;
    const auto player = Creature::Create(1);
    player->SetPresent(true);
    PlayerSession::Instance().localPlayer = player;
    session.State().AddCreature(player);

    GameConnection connection;
    DescriptionWriter writer(20260101);
    std::vector<Position> seen;
    QStringList dump;
    const quint64 revision0 = GameMap::Instance().GetRevision();
    // Wraps a description as a message, dispatches it and notes the window it leaves. The length
    // field holds the compressed size, or 0 when the description follows as it is; the east step
    // takes that second path.
    auto send = [&](const QByteArray &description, bool compressed) {
        const QByteArray content = compressed
            ? Wire().U8(0x30).U32(quint32(WorldWire::Deflate(description).size())).Raw(WorldWire::Deflate(description))
            : Wire().U8(0x30).U32(0).Raw(description);
        connection.Dispatch(Message(content));
        // Read after the dispatch, so the noted window is the one around the new centre.
        const Position c = GameMap::Instance().GetCentre();
        for (int z = 0; z < 16; ++z)
            for (int x = c.x - 11; x <= c.x + 12; ++x)
                for (int y = c.y - 7; y <= c.y + 8; ++y)
                    seen.push_back(Position(quint16(x), quint16(y), quint8(z)));
        // Each dump is thus taken 250 ms after its message, and the fifth message arrives at 1000
        // ms.
        clock.AdvanceMs(250);
    };

    const Position a(1000, 1000, 7);
    Wire full;
    full.U8(0).U32(3).Pos(a.x, a.y, a.z);
    writer.Full(full, a, 7, 0, -1);
    send(full, true);
    dump << Digest(QStringLiteral("full"), DumpWorld(session.State(), revision0, {}));

    // A step east: column X + 12 on every floor.
    const Position b(1001, 1000, 7);
    Wire east;
    east.U8(2).Pos(b.x, b.y, b.z);
    // The window reached x = 1012 before, so this adds x = 1013 for y from 993 to 1008, 16 tiles
    // on each of eight floors.
    for (int z = 7; z >= 0; --z)
        writer.Block(east, b, z, 12, 12, -7, 8);
    send(east, false);
    dump << Digest(QStringLiteral("east"), DumpWorld(session.State(), revision0, {}));

    // A derived north-east step: row Y - 7, then column X + 12.
    const Position d(1002, 999, 7);
    Wire diagonal;
    diagonal.U8(255).Pos(d.x, d.y, d.z);
    // The rows of all floors come before the columns, so the two loops can't be merged. Row 992
    // spans x from 991 to 1014 and column 1014 spans y from 992 to 1007, so the corner 1014,992 is
    // described twice on each floor with different draws.
    for (int z = 7; z >= 0; --z)
        writer.Block(diagonal, d, z, -11, 12, -7, -7);
    for (int z = 7; z >= 0; --z)
        writer.Block(diagonal, d, z, 12, 12, -7, 8);
    send(diagonal, true);
    dump << Digest(QStringLiteral("north-east"), DumpWorld(session.State(), revision0, {}));

    // The same window described again with other contents.
    Wire again;
    again.U8(0).U32(3).Pos(d.x, d.y, d.z);
    writer.Full(again, d, 7, 0, -1);
    send(again, true);
    dump << Digest(QStringLiteral("full again"), DumpWorld(session.State(), revision0, {}));

    // Down to floor 8: the layer of floor 10, then floors 7 to 10.
    const Position e(1002, 999, 8);
    Wire down;
    down.U8(255).Pos(e.x, e.y, e.z);
    // Floor 10 is written here and once more as the last floor of Full, so its 384 tiles are
    // described twice.
    writer.Block(down, e, 10, -11, 12, -7, 8);
    writer.Full(down, e, 7, 10, 1);
    send(down, true);
    dump << QStringLiteral("== down") << DumpWorld(session.State(), revision0, seen);

    // Both singletons outlive this function while the clock is a local of it. No check that can
    // return early may stand between setting them and this point, or the clock source would be
    // left dangling.
    PlayerSession::Instance().localPlayer.reset();
    Clock::SetSource(nullptr);

    // Kept compressed (qCompress); a mismatch leaves both as text beside
    // each other in the temporary folder.
    const QByteArray text = dump.join(QLatin1Char('\n')).toUtf8() + '\n';
    QFile file(QStringLiteral(KV_TEST_DATA_DIR "/mapstate.golden.qz"));
    // Unset, 0 or text that is not a number means compare. A rewriting run returns here without
    // comparing anything.
    if (qEnvironmentVariableIntValue("KV_WRITE_GOLDEN")) {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(qCompress(text, 9));
        return;
    }
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    // Data that can't be unpacked gives an empty array, which then fails as a mismatch on the
    // first line.
    const QByteArray expected = qUncompress(file.readAll());
    if (expected != text) {
        // Both files are written before the comparison by line, because QCOMPARE leaves the
        // function at the first difference.
        for (const auto &out : {std::make_pair("mapstate.expected", expected), std::make_pair("mapstate.got", text)}) {
            QFile f(QDir::temp().filePath(QString::fromLatin1(out.first)));
            if (f.open(QIODevice::WriteOnly))
                f.write(out.second);
        }
        const QList<QByteArray> want = expected.split('\n'), got = text.split('\n');
        for (int i = 0; i < qMin(want.size(), got.size()); ++i)
            QCOMPARE(got[i], want[i]);
        // Reached when one text is the beginning of the other, where every shared line matches and
        // only the count differs.
        QCOMPARE(got.size(), want.size());
    }
}

QTEST_MAIN(tst_MapState)
#include "tst_mapstate.moc"
