// Map descriptions, tile changes and the item record, read through the real
// receive pump from frames written by hand from the message tables. Every
// frame ends with a world-light message (0x48): when it takes effect, the
// messages before it read exactly their own bytes.
#include "WorldSession.h"
#include "WorldWire.h"

#include "base/Clock.h"
#include "core/GameScreenItem.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "core/TileItemHighLight.h"
#include "data/Item.h"
#include "data/gemData.h"
#include "net/GameConnection.h"
#include "net/InvalidPacket.h"
#include "world/Creature.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <QScopeGuard>
#include <QtTest>

#include <limits>

using namespace WorldFixture;

namespace {

// Message type of the world light, which the tests append as a sign that the frame was read in
// step.
constexpr quint8 kLightProbe = 0x48;

// A visible follower: the world light takes this level.
QByteArray Probe(quint8 level) { return Wire().U8(kLightProbe).U8(level).U32(0x102030); }

// Flag 1, one chair (no count, no attributes), no creatures.
QByteArray ChairTile() { return Wire().U8(1).U8(1).U16(Chair).U8(0).U8(0); }

// A tile without content is a single zero flag byte, so n tiles are n bytes.
QByteArray EmptyTiles(int n) { return QByteArray(n, '\0'); }

// Joins n copies of an encoded tile; with n = 0 the result is empty, as the rows that expect no
// tiles need.
QByteArray Repeat(const QByteArray &tile, int n)
{
    QByteArray all;
    for (int i = 0; i < n; ++i)
        all += tile;
    return all;
}

// A length of 0 after the message type marks the description as uncompressed, following directly.
QByteArray MapMessage(const QByteArray &description) { return Wire().U8(0x30).U32(0).Raw(description); }

// The length field holds the size of the compressed block, so the reader knows where the next
// message starts.
QByteArray CompressedMapMessage(const QByteArray &description)
{
    const QByteArray block = WorldWire::Deflate(description);
    return Wire().U8(0x30).U32(quint32(block.size())).Raw(block);
}

// A box of positions, bounds included.
struct Box
{
    // A single column or row has equal bounds, for example x0 = x1 = 113.
    int x0, x1, y0, y1, z0, z1;
    bool Holds(const Position &p) const
    {
        return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1 && p.z >= z0 && p.z <= z1;
    }
};

// Wraps bare fields as a message, for tests that call a reader directly instead of going through
// the pump. Eight filler bytes stand in front of the fields, and the first field ends up at
// position 12 of the message, which the checks of the read position rely on.
MessagePtr Body(const QByteArray &fields)
{
    const QByteArray body = QByteArray(8, '\0') + fields;
    return BinaryData::FromFrameBody(reinterpret_cast<const std::uint8_t *>(body.constData()), quint32(body.size()));
}

} // namespace

// Lets a vector of boxes be a column in a data table. The macro specialises a Qt template, so it
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(std::vector<Box>)

class tst_MapMessages : public QObject
{
    Q_OBJECT
private slots:
    // Session, player, clock and connection are shared by the tests in this class, and init()
    // resets just the world light. A test that depends on the map or on a list in the game state
    // therefore sets it up itself first.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void compressedFullDescriptionFillsEveryFloorAndLeavesTheFrameInStep();
    void descriptionAtTheMapEdgeFillsTheCellsOnTheMap_data();
    void descriptionAtTheMapEdgeFillsTheCellsOnTheMap();
    void descriptionReadsExactlyTheTilesThatEnterTheWindow_data();
    void descriptionReadsExactlyTheTilesThatEnterTheWindow();
    void jumpPutsThePlayerOnTheNewTileFacingTheStep();
    void unreadableMapBlockDropsTheRestOfTheFrame_data();
    void unreadableMapBlockDropsTheRestOfTheFrame();
    void itemRecordReadsItsFieldsByType_data();
    void itemRecordReadsItsFieldsByType();
    void itemAttributesAreStoredByTheirKind_data();
    void itemAttributesAreStoredByTheirKind();
    void gemAttributeKeepsTheLastValueOfARepeatedKey();
    void itemRecordWithoutTypeIsNoItemOrRefused_data();
    void itemRecordWithoutTypeIsNoItemOrRefused();
    void unknownItemTypeInTileDropsTheRestButKeepsEarlierMessages();
    void tileDescriptionWithCountdownEmptiesTheTile();
    void tileDescriptionCountsThatCannotFitAreRefused_data();
    void tileDescriptionCountsThatCannotFitAreRefused();
    void refusedTileStaysAsItWasAndTheReadingStopsAtTheBadField_data();
    void refusedTileStaysAsItWasAndTheReadingStopsAtTheBadField();
    void attributesOfSeveralItemsOfATileReachTheirOwnItems();
    void tileItemChangesFollowTheServer_data();
    void tileItemChangesFollowTheServer();
    void highlightIsRemovedOnlyByItsOwnRecord_data();
    void highlightIsRemovedOnlyByItsOwnRecord();
    void groupItemsOfHiddenOriginAreReadButNotShown();
    void screenItemsStaySixSeconds();
    void newScreenItemsDropTheExpiredOnes();
    void screenItemsFromBeforeClockWasSetBackAreGone();

private:
    // Sends one map description. The area is written for mode 0 alone, so it has no effect with
    // another mode.
    void Describe(const Position &centre, const QByteArray &tiles, quint8 mode = 0, quint32 area = 1);
    GameState &State() { return m_session->State(); }

    std::unique_ptr<Session> m_session;
    // The local player. The tests read its position and direction to see how a map description
    // moved it.
    std::shared_ptr<Creature> m_player;
    // Time stands still unless a test moves it, which makes exact end times comparable.
    ManualClock m_clock;
    // Shared by most tests; those that need a reader without earlier state create their own.
    GameConnection m_connection;
};

void tst_MapMessages::initTestCase()
{
    QVERIFY(LoadData());
    // Installed before the session is created, so whatever reads the time from then on gets the
    // manual clock.
    Clock::SetSource(&m_clock);
    m_session = std::make_unique<Session>();
    m_player = Creature::Create(1);
    m_player->SetPresent(true);
    // The creature is made known twice, as the session's local player and among the game state's
    // creatures, since map descriptions have to find and move it.
    PlayerSession::Instance().localPlayer = m_player;
    State().AddCreature(m_player);
}

void tst_MapMessages::cleanupTestCase()
{
    // Undone in reverse: first the player reference, then the session, and last the clock source,
    // which points to a member of this object and must not be left behind when it is destroyed.
    PlayerSession::Instance().localPlayer.reset();
    m_session.reset();
    Clock::SetSource(nullptr);
}

// With the level back at 0, a later value can only come from the running test's own probe, and a
// level still at 0 shows that the probe was not reached.
void tst_MapMessages::init() { State().worldLightLevel = 0; }

// A full description of empty tiles around centre, written plainly.
void tst_MapMessages::Describe(const Position &centre, const QByteArray &tiles, quint8 mode, quint32 area)
{
    Wire w;
    w.U8(mode);
    // Only mode 0 carries an area id; in the other modes the position follows the mode byte
    // directly.
    if (mode == 0)
        w.U32(area);
    w.Pos(centre.x, centre.y, centre.z).Raw(tiles);
    QVERIFY(WorldWire::Deliver(m_connection, {MapMessage(w)}));
}

// A floor of the window is 24 columns by 16 rows, 384 tiles, and from floor 7 the description
// covers floors 7 to 0. That makes 3072 tiles of six bytes, 18432 bytes before compression. The
// probe behind the block is read correctly only if the block's length was followed exactly.
void tst_MapMessages::compressedFullDescriptionFillsEveryFloorAndLeavesTheFrameInStep()
{
    const QByteArray description = Wire().U8(0).U32(5).Pos(100, 100, 7).Raw(Repeat(ChairTile(), 8 * 384));
    QVERIFY(WorldWire::Deliver(m_connection, {CompressedMapMessage(description) + Probe(42)}));

    QCOMPARE(State().worldLightLevel, quint8(42));
    GameMap &map = GameMap::Instance();
    QCOMPARE(map.GetAreaId(), 5);
    QCOMPARE(m_player->GetPosition(), Position(100, 100, 7));
    // The north-west corner is the centre minus 11 and 7, the south-east corner the centre plus 12
    // and 8. The corner on floor 0 also shows that columns and rows are not shifted from floor to
    // floor.
    for (const Position &p : {Position(89, 93, 7), Position(112, 108, 0), Position(100, 100, 3)}) {
        // With false as the second argument, a position that has no tile gives null.
        const auto tile = map.GetTile(p, false);
        QVERIFY(tile);
        QCOMPARE(tile->GetItemCount(), 1);
        QCOMPARE(tile->GetItem(0)->GetTypeId(), quint32(Chair));
    }
}

// The window's cells west or north of 0 come round to the far side of
// the map, outside the window: they are read and left.
void tst_MapMessages::descriptionAtTheMapEdgeFillsTheCellsOnTheMap_data()
{
    QTest::addColumn<Position>("centre");
    QTest::addColumn<Position>("corner");  // the cell on the map north-west of the others
    // Centre x = 3 makes the window run from column -8 to 15, of which 0 to 15 are on the map. In
    // the next row, centre y = 2 gives rows -5 to 10.
    QTest::newRow("west edge") << Position(3, 100, 7) << Position(0, 93, 7);
    QTest::newRow("north edge") << Position(100, 2, 7) << Position(89, 0, 7);
}

void tst_MapMessages::descriptionAtTheMapEdgeFillsTheCellsOnTheMap()
{
    QFETCH(Position, centre);
    QFETCH(Position, corner);
    Wire w;
    w.U8(0).U32(5).Pos(centre.x, centre.y, centre.z).Raw(Repeat(ChairTile(), 8 * 384));
    // The description still contains all 3072 tiles, including those off the map. If they were
    // skipped without being read, the probe would be lost.
    QVERIFY(WorldWire::Deliver(m_connection, {MapMessage(w) + Probe(43)}));

    QCOMPARE(State().worldLightLevel, quint8(43));
    GameMap &map = GameMap::Instance();
    // The south-east corner lies on the map in both rows, so it follows from the centre as usual.
    const Position last(uint16_t(centre.x + 12), uint16_t(centre.y + 8), 0);
    for (const Position &p : {corner, last, Position(corner.x, last.y, 7), Position(last.x, corner.y, 3)}) {
        const auto tile = map.GetTile(p, false);
        QVERIFY(tile);
        QCOMPARE(tile->GetItemCount(), 1);
        QCOMPARE(tile->GetItem(0)->GetTypeId(), quint32(Chair));
    }
    // One step below 0 is 65535 in the 16-bit coordinates. The tile sent for that cell must not
    // have been stored on the far side.
    const Position over = corner.x == 0 ? Position(65535, corner.y, 7) : Position(corner.x, 65535, 7);
    QVERIFY(!map.GetTile(over, false));
}

// Each row gives a move, the number of tiles the server sends for it and the boxes they should
// land in. Modes 1 and 2 name a direction, north and east; with 255 the reader derives the step
// from the old and the new position.
void tst_MapMessages::descriptionReadsExactlyTheTilesThatEnterTheWindow_data()
{
    QTest::addColumn<Position>("from");
    QTest::addColumn<quint8>("mode");
    QTest::addColumn<Position>("to");
    QTest::addColumn<int>("tilesOnTheWire");
    QTest::addColumn<std::vector<Box>>("described");

    // Window: columns X-11..X+12, rows Y-7..Y+8.
    QTest::newRow("step east on floor 7: one column on floors 7..0")
        << Position(100, 100, 7) << quint8(2) << Position(101, 100, 7) << 8 * 16
        << std::vector<Box>{{113, 113, 93, 108, 0, 7}};
    // Around the new centre (101, 99) the window covers columns 90 to 113 and rows 92 to 107. The
    // top row is 24 tiles and the east column 16, on eight floors: 192 + 128 = 320. The corner
    // (113, 92) belongs to both and is sent twice.
    QTest::newRow("derived north-east: the top row, then the east column")
        << Position(100, 100, 7) << quint8(255) << Position(101, 99, 7) << 8 * 24 + 8 * 16
        << std::vector<Box>{{90, 113, 92, 92, 0, 7}, {113, 113, 92, 107, 0, 7}};
    // Below floor 7 the window reaches two floors up and down, but not above floor 7: from 9 that
    // is 7 to 11. Five floors of one column make 80 tiles, at x = 99 - 11 = 88.
    QTest::newRow("derived step west on floor 9 covers floors 7..11")
        << Position(100, 100, 9) << quint8(255) << Position(99, 100, 9) << 5 * 16
        << std::vector<Box>{{88, 88, 93, 108, 7, 11}};
    // Floor 10 is sent first as a layer and again among the four whole floors, so 384 + 1536 =
    // 1920 tiles are read for 1536 cells.
    QTest::newRow("derived 7 to 8: layer 10, then floors 7..10 whole")
        << Position(100, 100, 7) << quint8(255) << Position(100, 100, 8) << 384 + 4 * 384
        << std::vector<Box>{{89, 112, 93, 108, 7, 10}};
    // Floor 7 comes into reach when going from 10 (floors 8 to 12) to 9 (floors 7 to 11), yet no
    // tiles follow. A reader that expected them would swallow the probe.
    QTest::newRow("derived 10 to 9: floor 7 is not sent as a layer")
        << Position(100, 100, 10) << quint8(255) << Position(100, 100, 9) << 0 << std::vector<Box>{};
    // From floor 10 the window ends at 12 instead of 11, so that one layer of 384 tiles is added.
    QTest::newRow("derived 9 to 10: layer 12")
        << Position(100, 100, 9) << quint8(255) << Position(100, 100, 10) << 384
        << std::vector<Box>{{89, 112, 93, 108, 12, 12}};
    // The move decides which tiles follow, not the mode: five columns to the east enter, 113 to
    // 117, although the mode says north.
    QTest::newRow("jump of five columns with mode north")
        << Position(100, 100, 7) << quint8(1) << Position(105, 100, 7) << 5 * 16 * 8
        << std::vector<Box>{{113, 117, 93, 108, 0, 7}};
    // A move of 30 columns exceeds the window's width of 24, so nothing of the old window remains
    // and it is sent whole.
    QTest::newRow("long derived jump: the whole window")
        << Position(100, 100, 7) << quint8(255) << Position(130, 100, 7) << 8 * 384
        << std::vector<Box>{{119, 142, 93, 108, 0, 7}};
    QTest::newRow("no move: nothing to read")
        << Position(100, 100, 7) << quint8(255) << Position(100, 100, 7) << 0 << std::vector<Box>{};
}

// Clears the floors involved, makes the move with nothing but chairs and then compares the
// complete new window with the expected boxes. The probe catches a wrong number of tiles, the
// comparison a wrong place.
void tst_MapMessages::descriptionReadsExactlyTheTilesThatEnterTheWindow()
{
    QFETCH(Position, from);
    QFETCH(quint8, mode);
    QFETCH(Position, to);
    QFETCH(int, tilesOnTheWire);
    QFETCH(std::vector<Box>, described);

    // Every floor empty first: floors 7..0, 10..14 and 8..12, then the old centre.
    Describe(Position(from.x, from.y, 7), EmptyTiles(8 * 384));
    // Centred on floor 12, the window covers 10 to 14; the next call, from floor 10, fills in 8
    // and 9. Chairs left by earlier rows would otherwise be taken for new ones.
    Describe(Position(from.x, from.y, 12), EmptyTiles(5 * 384));
    Describe(Position(from.x, from.y, 10), EmptyTiles(5 * 384));
    // Number of floors seen from the old centre: eight from floor 7 and above, otherwise two
    // either way within 7 to 14. Floor 9 gives 11 - 7 + 1 = 5, floor 10 gives 12 - 8 + 1 = 5.
    const int oldFloors = from.z <= 7 ? 8 : std::min(from.z + 2, 14) - std::max(from.z - 2, 7) + 1;
    // Area 5 differs from the default 1 used just before, so the later check can tell that the
    // step kept the current area.
    Describe(from, EmptyTiles(oldFloors * 384), 0, 5);
    QCOMPARE(GameMap::Instance().GetCentre(), from);

    // No row uses mode 0, so the step is written without an area.
    const QByteArray step = Wire().U8(mode).Pos(to.x, to.y, to.z).Raw(Repeat(ChairTile(), tilesOnTheWire));
    QVERIFY(WorldWire::Deliver(m_connection, {MapMessage(step) + Probe(7)}));
    QCOMPARE(State().worldLightLevel, quint8(7));

    GameMap &map = GameMap::Instance();
    // A description without an area of its own stays in the current one.
    QCOMPARE(map.GetAreaId(), 5);
    QCOMPARE(m_player->GetPosition(), to);
    // Goes through all the floors from 0 to 14, not just the visible ones, to find tiles that
    // landed on a wrong floor.
    for (int z = 0; z < 15; ++z) {
        for (int x = to.x - 11; x <= to.x + 12; ++x) {
            for (int y = to.y - 7; y <= to.y + 8; ++y) {
                const Position p{quint16(x), quint16(y), quint8(z)};
                // A cell in two boxes is expected once.
                const bool expected = std::any_of(described.begin(), described.end(),
                                                  [&](const Box &b) { return b.Holds(p); });
                const auto tile = map.GetTile(p, false);
                // A cell without a tile counts as having no chair. Exactly one item is required,
                // so a tile that is sent twice has to replace its first version and not stack a
                // second chair on it.
                const bool chair = tile && tile->GetItemCount() == 1;
                QVERIFY2(chair == expected, qPrintable(QStringLiteral("%1,%2,%3").arg(x).arg(y).arg(z)));
            }
        }
    }
}

// The step is sent with mode 1 while the position moves five columns east: the player has to face
// the way the mode says and stand on the tile the position names.
void tst_MapMessages::jumpPutsThePlayerOnTheNewTileFacingTheStep()
{
    Describe(Position(100, 100, 7), EmptyTiles(8 * 384));
    // Any direction other than 1 will do, so the change made by the step is visible.
    m_player->SetDirection(3);
    const QByteArray step = Wire().U8(1).Pos(105, 100, 7).Raw(EmptyTiles(5 * 16 * 8));
    QVERIFY(WorldWire::Deliver(m_connection, {MapMessage(step)}));

    QCOMPARE(m_player->GetDirection(), quint8(1));
    QCOMPARE(m_player->GetState(), 'S');
    QCOMPARE(m_player->GetTilePosition(), Position(105, 100, 7));
    const auto tile = GameMap::Instance().GetTile(Position(105, 100, 7), false);
    QVERIFY(tile);
    // The player must have been entered on the new tile as well, not just given new coordinates.
    QCOMPARE(tile->GetCreatures().size(), size_t(1));
}

// Three messages whose block cannot be read. The description inside names area 9 and centre (300,
// 300, 7), values that must not show up afterwards.
void tst_MapMessages::unreadableMapBlockDropsTheRestOfTheFrame_data()
{
    QTest::addColumn<QByteArray>("message");
    const QByteArray description = Wire().U8(0).U32(9).Pos(300, 300, 7).Raw(Repeat(ChairTile(), 8 * 384));
    const QByteArray block = WorldWire::Deflate(description);
    // The length claims 20 bytes more than there are. The six bytes of the probe behind the block
    // do not make up for them.
    QTest::newRow("block longer than the frame") << Wire().U8(0x30).U32(quint32(block.size() + 20)).Raw(block).Bytes();
    QByteArray broken = block;
    // Damages two bytes but keeps the length right, so the fault appears only on inflating.
    broken[broken.size() / 2] = char(broken[broken.size() / 2] ^ 0x55);
    broken[2] = char(0xff);
    QTest::newRow("block that does not inflate") << Wire().U8(0x30).U32(quint32(broken.size())).Raw(broken).Bytes();
    // Only two of the four length bytes are there. The first two bytes of the probe complete the
    // field, and the length becomes a number in the millions, far beyond the frame.
    QTest::newRow("length cut short") << Wire().U8(0x30).U8(1).U8(0).Bytes();
}

void tst_MapMessages::unreadableMapBlockDropsTheRestOfTheFrame()
{
    QFETCH(QByteArray, message);
    // Gives the map a known centre and area 2, which have to survive the unreadable message.
    Describe(Position(100, 100, 7), EmptyTiles(8 * 384), 0, 2);
    QVERIFY(WorldWire::Deliver(m_connection, {message + Probe(9)}));
    // The light stays at 0 because the probe behind the bad block is dropped along with it;
    // without a trustworthy end of the block there is no place to read on from.
    QCOMPARE(State().worldLightLevel, quint8(0));
    QCOMPARE(GameMap::Instance().GetCentre(), Position(100, 100, 7));
    QCOMPARE(GameMap::Instance().GetAreaId(), 2);
}

// What follows the 16-bit type depends on that type: a stackable item has a count byte, a creature
// look has a look byte, a plain item has neither and counts as 1. The zero at the end says that
// there are no attributes. The map column chooses between ReadMapItem and ReadItem.
void tst_MapMessages::itemRecordReadsItsFieldsByType_data()
{
    QTest::addColumn<bool>("map");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<quint32>("type");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("look");

    QTest::newRow("plain item: no count byte") << false << Wire().U16(Chair).U8(0).Bytes() << quint32(Chair) << 1 << 0;
    QTest::newRow("stackable: count byte") << false << Wire().U16(Coins).U8(37).U8(0).Bytes() << quint32(Coins) << 37
                                           << 0;
    QTest::newRow("creature look: look byte") << true << Wire().U16(Outfit).U8(4).U8(0).Bytes() << quint32(Outfit)
                                              << 1 << 4;
}

void tst_MapMessages::itemRecordReadsItsFieldsByType()
{
    QFETCH(bool, map);
    QFETCH(QByteArray, record);
    QFETCH(quint32, type);
    QFETCH(int, count);
    QFETCH(int, look);
    // The record is followed by a marker byte that it must leave unread.
    auto m = Body(record + QByteArray(1, char(0x5a)));
    GameConnection c;
    const std::shared_ptr<Item> item = map ? c.ReadMapItem(*m) : c.ReadItem(*m);
    QVERIFY(item);
    QCOMPARE(item->GetTypeId(), type);
    QCOMPARE(int(item->GetCount()), count);
    QCOMPARE(int(item->GetLookByte()), look);
    if (m->CanRead(1))
        QCOMPARE(m->ReadU8(), quint8(0x5a));
}

// Each row sends attributes on a chair and names one id that must then be stored, with its kind
// and value. The id to look up can differ from the one sent, because some attributes are stored
// under another id or under two.
void tst_MapMessages::itemAttributesAreStoredByTheirKind_data()
{
    QTest::addColumn<bool>("map");
    QTest::addColumn<QByteArray>("attributes");  // count and entries
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QByteArray>("text");
    // The kinds are kept as int to fit a plain column of the table.
    const int u32 = int(ItemAttributeKind::U32), u64 = int(ItemAttributeKind::U64),
              i32 = int(ItemAttributeKind::I32), bytes = int(ItemAttributeKind::Bytes);
    const qint64 now = 1767225600000;  // the manual clock
    // The same bytes are read here and in the next row. ReadItem takes attribute 0 as unsigned,
    // 4294967295, while ReadMapItem takes it as signed, -1.
    QTest::newRow("0 is unsigned") << false << Wire().U8(1).U8(0).U32(0xffffffff).Bytes() << 0 << u32
                                   << qint64(0xffffffff) << QByteArray();
    QTest::newRow("0 on the map is signed") << true << Wire().U8(1).U8(0).U32(0xffffffff).Bytes() << 0 << i32
                                            << qint64(-1) << QByteArray();
    QTest::newRow("89 is a string") << false << Wire().U8(1).U8(89).Str("hi").Bytes() << 89 << bytes << qint64(0)
                                    << QByteArray("hi");
    // Both halves of the value differ from 0, so losing the upper 32 bits would give 2 and fail.
    QTest::newRow("6 is 64-bit") << false << Wire().U8(1).U8(6).U64(0x100000002ull).Bytes() << 6 << u64
                                 << qint64(0x100000002ll) << QByteArray();
    // Attribute 72 brings a remaining time in milliseconds. Its end, the current time plus 5000,
    // is stored under id 105.
    QTest::newRow("72 also sets its end time") << false << Wire().U8(1).U8(72).U64(5000).Bytes() << 105 << u64
                                               << now + 5000 << QByteArray();
    // The longest time the server can send ends last, not at once.
    QTest::newRow("72 of the longest time ends last")
        << false << Wire().U8(1).U8(72).U64(0xffffffffffffffffull).Bytes() << 105 << u64
        << std::numeric_limits<qint64>::max() << QByteArray();
    // Attribute 101 carries two 32-bit values: the first, 3, is stored under id 45, and the second
    // is a duration. The next row sends the same bytes and looks at id 101, which holds the end
    // time, now plus 1000.
    QTest::newRow("101 gives the upgrade") << false << Wire().U8(1).U8(101).U32(3).U32(1000).Bytes() << 45 << u32
                                           << qint64(3) << QByteArray();
    QTest::newRow("101 gives its end time") << false << Wire().U8(1).U8(101).U32(3).U32(1000).Bytes() << 101 << u64
                                            << now + 1000 << QByteArray();
    QTest::newRow("other ids are signed") << false << Wire().U8(1).U8(39).U32(0xfffffffe).Bytes() << 39 << i32
                                          << qint64(-2) << QByteArray();
    QTest::newRow("a repeated id keeps the last value")
        << false << Wire().U8(2).U8(39).U32(4).U8(39).U32(9).Bytes() << 39 << i32 << qint64(9) << QByteArray();
    // Two bytes are left where eight are needed. The value becomes 0, and the attribute still
    // exists.
    QTest::newRow("a value cut short reads 0") << false << Wire().U8(1).U8(6).U8(1).U8(2).Bytes() << 6 << u64
                                               << qint64(0) << QByteArray();
}

void tst_MapMessages::itemAttributesAreStoredByTheirKind()
{
    QFETCH(bool, map);
    QFETCH(QByteArray, attributes);
    QFETCH(int, id);
    QFETCH(int, kind);
    QFETCH(qint64, number);
    QFETCH(QByteArray, text);
    auto m = Body(Wire().U16(Chair).Raw(attributes));
    GameConnection c;
    const std::shared_ptr<Item> item = map ? c.ReadMapItem(*m) : c.ReadItem(*m);
    QVERIFY(item);
    // Needed before looking at the value, because an attribute that is not there can read as 0
    // too.
    QVERIFY(item->HasAttribute(quint8(id)));
    QCOMPARE(int(item->GetAttributeKind(quint8(id))), kind);
    // Each kind has its own getter; the unsigned 32-bit and 64-bit kinds share the 64-bit one.
    if (kind == int(ItemAttributeKind::Bytes))
        QCOMPARE(item->GetAttributeBytes(quint8(id)), text);
    else if (kind == int(ItemAttributeKind::I32))
        QCOMPARE(qint64(item->GetAttributeSigned(quint8(id))), number);
    else
        QCOMPARE(qint64(item->GetAttributeValue64(quint8(id))), number);
}

// Attribute 61 holds a gem of type 7 with two entries, both for key 1: first 10, then 11. The
// later one wins. Attribute 39 comes right behind it and reads 5 only if the gem's bytes were
// consumed exactly.
void tst_MapMessages::gemAttributeKeepsTheLastValueOfARepeatedKey()
{
    auto m = Body(Wire().U16(Chair).U8(2).U8(61).U32(7).U8(2).U8(1).U32(10).U8(1).U32(11).U8(39).U32(5));
    GameConnection c;
    const std::shared_ptr<Item> item = c.ReadItem(*m);
    QVERIFY(item && item->GetAttributeGem(61));
    QCOMPARE(item->GetAttributeGem(61)->gemTypeId, quint32(7));
    QCOMPARE(item->GetAttributeGem(61)->attributes, (std::map<quint8, quint32>{{1, 11}}));
    QCOMPARE(item->GetAttributeSigned(39), 5);
}

// ReadItem and ReadMapItem differ for type 0: the first returns no item, the second refuses it
// with an exception. Both refuse a type that is not known.
void tst_MapMessages::itemRecordWithoutTypeIsNoItemOrRefused_data()
{
    QTest::addColumn<bool>("map");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("refused");
    // The record ends after the type. The count byte that is not there reads as 0, in contrast to
    // a plain item, whose count is 1.
    QTest::newRow("stackable: a missing count is 0, and still an item") << false << Wire().U16(Coins).Bytes() << false;
    QTest::newRow("type 0 is no item") << false << Wire().U16(0).Bytes() << false;
    // One byte is too short for the 16-bit type.
    QTest::newRow("one byte left is no item") << false << Wire().U8(1).Bytes() << false;
    QTest::newRow("unknown type") << false << Wire().U16(999).U8(0).Bytes() << true;
    QTest::newRow("map record: type 0") << true << Wire().U16(0).Bytes() << true;
    QTest::newRow("map record: unknown type") << true << Wire().U16(999).U8(0).Bytes() << true;
}

void tst_MapMessages::itemRecordWithoutTypeIsNoItemOrRefused()
{
    QFETCH(bool, map);
    QFETCH(QByteArray, record);
    QFETCH(bool, refused);
    auto m = Body(record);
    GameConnection c;
    bool threw = false;
    // Stays null when the reader throws, so the check for no item covers the refused rows as well.
    std::shared_ptr<Item> item;
    try {
        item = map ? c.ReadMapItem(*m) : c.ReadItem(*m);
    } catch (const InvalidItemIdPacket &) {
        threw = true;
    }
    QCOMPARE(threw, refused);
    // The coins row is the one that must yield an item; it is recognised by the first bytes of its
    // record.
    const bool coins = record.startsWith(Wire().U16(Coins).Bytes());
    QCOMPARE(bool(item), coins);
    if (coins)
        QCOMPARE(int(item->GetCount()), 0);
}

// Two additions and a probe share one frame. The first addition takes effect before the second is
// found to have an unknown type, and it is not undone.
void tst_MapMessages::unknownItemTypeInTileDropsTheRestButKeepsEarlierMessages()
{
    Describe(Position(100, 100, 7), EmptyTiles(8 * 384));
    const QByteArray first = Wire().U8(0x70).Pos(100, 100, 7).U32(0xffffffff).U16(Chair).U8(0);
    const QByteArray bad = Wire().U8(0x70).Pos(101, 100, 7).U32(0xffffffff).U16(999).U8(0);
    QVERIFY(WorldWire::Deliver(m_connection, {first + bad + Probe(3)}));
    QCOMPARE(GameMap::Instance().GetTile(Position(100, 100, 7), false)->GetItemCount(), 1);
    // The tile itself is there from the description; the refused item must not have been put on
    // it.
    QCOMPARE(GameMap::Instance().GetTile(Position(101, 100, 7), false)->GetItemCount(), 0);
    QCOMPARE(State().worldLightLevel, quint8(0));
}

// Flag 2 adds two 32-bit times before the counts: the full duration, 1000, and the time left, 500.
// The end is the current time plus 500. Both counts are 0, so the chair that was there has to go.
void tst_MapMessages::tileDescriptionWithCountdownEmptiesTheTile()
{
    Describe(Position(100, 100, 7), Repeat(ChairTile(), 8 * 384));
    auto m = Body(Wire().U8(2).U32(1000).U32(500).U8(0).U8(0));
    m_connection.ParseTileDescription(*m, Position(100, 100, 7));
    const auto tile = GameMap::Instance().GetTile(Position(100, 100, 7), false);
    QCOMPARE(tile->GetItemCount(), 0);
    QVERIFY(tile->GetCreatures().empty());
    QCOMPARE(tile->GetExpiryDuration(), quint32(1000));
    QCOMPARE(tile->GetExpiryTime(), quint64(Clock::NowMs() + 500));
}

// A count is checked against the bytes that are left before its records are read, so an impossible
// one is refused at once.
void tst_MapMessages::tileDescriptionCountsThatCannotFitAreRefused_data()
{
    QTest::addColumn<QByteArray>("tile");
    QTest::newRow("no flag byte") << QByteArray();
    QTest::newRow("no item count") << Wire().U8(1).Bytes();
    // An item record takes at least the two bytes of its type. Four bytes are left after the
    // count, enough for two items at most, and three are claimed.
    QTest::newRow("more items than half the bytes left") << Wire().U8(1).U8(3).U16(Chair).U8(0).U8(0).Bytes();
    // A creature count of 255 means that the real count follows in 16 bits, here 60000, with no
    // bytes left behind it.
    QTest::newRow("more creatures than the bytes left hold") << Wire().U8(1).U8(0).U8(255).U16(60000).Bytes();
}

void tst_MapMessages::tileDescriptionCountsThatCannotFitAreRefused()
{
    QFETCH(QByteArray, tile);
    auto m = Body(tile);
    QVERIFY_EXCEPTION_THROWN(m_connection.ParseTileDescription(*m, Position(100, 100, 7)), InvalidPacketCount);
}

// consumed counts from the first byte of the tile. A coins record is 2 + 1 + 1 = 4 bytes long, the
// chair with its attribute 2 + 1 + 1 + 4 = 8.
void tst_MapMessages::refusedTileStaysAsItWasAndTheReadingStopsAtTheBadField_data()
{
    QTest::addColumn<QByteArray>("tile");
    QTest::addColumn<bool>("badType");   // else a count that cannot fit
    QTest::addColumn<int>("consumed");   // bytes read when refused
    QTest::addColumn<bool>("changed");   // the records were all read and applied
    const QByteArray coins = Wire().U16(Coins).U8(9).U8(0).Bytes();
    const QByteArray attributed = Wire().U16(Chair).U8(1).U8(39).U32(7).Bytes();
    QTest::newRow("no flag byte") << QByteArray() << false << 0 << false;
    // The flag and the two times are read, 1 + 4 + 4 = 9 bytes, before the item count is found to
    // be absent.
    QTest::newRow("no item count after a countdown") << Wire().U8(2).U32(1000).U32(500).Bytes() << false << 9 << false;
    // Nine items are claimed with four bytes left; reading stops right after the flag and the
    // count.
    QTest::newRow("more items than half the bytes left") << Wire().U8(1).U8(9).Raw(coins).Bytes() << false << 2 << false;
    // Flag and count, two good records and the two bytes of the unknown type make 16. The two good
    // items must not reach the tile, since the item list is refused as a whole.
    QTest::newRow("unknown type after good records")
        << Wire().U8(1).U8(3).Raw(coins).Raw(attributed).U16(999).U8(0).U8(0).Bytes() << true << 2 + 4 + 8 + 2 << false;
    // The two bytes of type 0 have been read when it is refused, after the flag and the count.
    QTest::newRow("type 0 first") << Wire().U8(1).U8(2).U16(0).Raw(coins).U8(0).Bytes() << true << 4 << false;
    // Two items fit the four bytes left, so the count passes. The first takes three of them, and
    // the single byte that remains cannot hold a type and stays unread.
    QTest::newRow("type cut short") << Wire().U8(1).U8(2).U16(Chair).U8(0).U8(0x6a).Bytes() << true << 5 << false;
    // The items are complete and already applied when the creature count fails, so the chair has
    // been replaced by the coins. The last 3 bytes are the 255 and the 16-bit count.
    QTest::newRow("creatures that cannot fit") << Wire().U8(1).U8(1).Raw(coins).U8(255).U16(60000).Bytes() << false
                                               << 2 + 4 + 3 << true;
}

void tst_MapMessages::refusedTileStaysAsItWasAndTheReadingStopsAtTheBadField()
{
    QFETCH(QByteArray, tile);
    QFETCH(bool, badType);
    QFETCH(int, consumed);
    QFETCH(bool, changed);
    const Position p(100, 100, 7);
    Describe(p, Repeat(ChairTile(), 8 * 384));
    auto m = Body(tile);
    bool countRefused = false, typeRefused = false;
    try {
        m_connection.ParseTileDescription(*m, p);
    } catch (const InvalidPacketCount &) {
        countRefused = true;
    } catch (const InvalidItemIdPacket &) {
        typeRefused = true;
    }
    // Exactly one of the two exceptions is expected: a bad type or else a bad count.
    QCOMPARE(typeRefused, badType);
    QCOMPARE(countRefused, !badType);
    // The first field sits at position 12 of a message made by Body, so the bytes consumed are
    // added to that.
    QCOMPARE(m->GetPosition(), 12u + quint32(consumed));
    const auto described = GameMap::Instance().GetTile(p, false);
    // One item in either case: the old chair, or the coins that took its place.
    QCOMPARE(described->GetItemCount(), 1);
    QCOMPARE(described->GetItem(0)->GetTypeId(), quint32(changed ? Coins : Chair));
}

void tst_MapMessages::attributesOfSeveralItemsOfATileReachTheirOwnItems()
{
    // A new connection: its list of read attributes has to grow (and move)
    // while the first items' records already point into it. The second
    // tile finds the list's entries holding values of other kinds.
    GameConnection connection;
    const Position p(100, 100, 7);
    Describe(p, EmptyTiles(8 * 384));
    // The second round shifts the pattern by one: the items have 1, 2, 3, 1, 2, 3 attributes in
    // the first tile and 2, 3, 1, 2, 3, 1 in the second.
    for (int shift = 0; shift < 2; ++shift) {
        Wire tile;
        tile.U8(1).U8(6);
        for (int i = 0; i < 6; ++i) {
            // kind is the number of attributes sent less one: 0 sends just 39, 1 adds the text 89,
            // and 2 adds 101 as well.
            const int kind = (i + shift) % 3;
            tile.U16(Chair).U8(quint32(kind + 1));
            if (kind == 2)
                tile.U8(101).U32(quint32(i)).U32(1000);
            if (kind >= 1)
                tile.U8(89).Str(QByteArray("item ") + QByteArray::number(i));
            // Sent with every item and different for each, so an item can be recognised later
            // whatever its place in the stack.
            tile.U8(39).U32(quint32(10 * i));
        }
        // The closing 0 is the creature count.
        auto m = Body(tile.U8(0));
        connection.ParseTileDescription(*m, p);
        QCOMPARE(m->GetPosition(), m->GetLength());
        const auto described = GameMap::Instance().GetTile(p, false);
        QCOMPARE(described->GetItemCount(), 6);
        QSet<int> seen;
        for (const std::shared_ptr<Item> &item : described->GetItems()) {
            // Recovers the item's number from attribute 39, which was sent as ten times that
            // number, and from it the kind it was built with.
            const int i = item->GetAttributeSigned(39) / 10, kind = (i + shift) % 3;
            seen.insert(i);
            QCOMPARE(item->GetAttributeBytes(89), kind >= 1 ? QByteArray("item ") + QByteArray::number(i) : QByteArray());
            // Attribute 45 comes from 101, which only kind 2 sends; for the others the getter
            // gives 0.
            QCOMPARE(item->GetAttributeValue(45), quint32(kind == 2 ? i : 0));
            // Attribute 101 is stored as two, 45 and 101, so kind 2 has 1 + 1 + 2 = 4 stored
            // attributes although three were sent.
            QCOMPARE(int(item->GetAttributes().size()), 1 + (kind >= 1) + 2 * (kind == 2));
        }
        // Six different numbers show that no item took over the attributes of another.
        QCOMPARE(seen.size(), 6);
    }
}

// Each row starts from a stack of Ground at index 0 and Chair at index 1. A removal happens only
// when the item at the given index has the given type; otherwise the stack stays as it was.
void tst_MapMessages::tileItemChangesFollowTheServer_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QList<quint32>>("stack");
    const Wire at = Wire().Pos(100, 100, 7);
    // Index 0 puts the new item in front and moves the others up by one.
    QTest::newRow("add at index 0") << Wire().U8(0x70).Raw(at).U32(0).U16(Coins).U8(5).U8(0).Bytes()
                                    << QList<quint32>{Coins, Ground, Chair};
    QTest::newRow("remove with the right type and index") << Wire().U8(0x71).Raw(at).U32(Chair).U32(1).Bytes()
                                                          << QList<quint32>{Ground};
    // Index 0 holds Ground and not the chair named in the message, so nothing is removed.
    QTest::newRow("remove with another index") << Wire().U8(0x71).Raw(at).U32(Chair).U32(0).Bytes()
                                               << QList<quint32>{Ground, Chair};
    QTest::newRow("remove of an unknown type") << Wire().U8(0x71).Raw(at).U32(999).U32(1).Bytes()
                                               << QList<quint32>{Ground, Chair};
    QTest::newRow("remove past the stack") << Wire().U8(0x71).Raw(at).U32(Chair).U32(7).Bytes()
                                           << QList<quint32>{Ground, Chair};
    // Names the old type and its index, followed by a complete record of the new item, which takes
    // over the same place.
    QTest::newRow("replace") << Wire().U8(0x72).Raw(at).U32(Chair).U32(1).U16(Torch).U8(0).Bytes()
                             << QList<quint32>{Ground, Torch};
}

void tst_MapMessages::tileItemChangesFollowTheServer()
{
    QFETCH(QByteArray, message);
    QFETCH(QList<quint32>, stack);
    Describe(Position(100, 100, 7), EmptyTiles(8 * 384));
    // Builds the starting stack with two additions in the same frame as the change, so the
    // messages must take effect in order.
    const QByteArray setUp = Wire().U8(0x70).Pos(100, 100, 7).U32(0).U16(Ground).U8(0).U8(0x70).Pos(100, 100, 7)
                                 .U32(1).U16(Chair).U8(0);
    QVERIFY(WorldWire::Deliver(m_connection, {setUp + message + Probe(4)}));
    // A removal without effect must still read its type and index, or the probe would not be
    // understood.
    QCOMPARE(State().worldLightLevel, quint8(4));
    QList<quint32> got;
    for (const auto &item : GameMap::Instance().GetTile(Position(100, 100, 7), false)->GetItems())
        got << item->GetTypeId();
    QCOMPARE(got, stack);
}

void tst_MapMessages::highlightIsRemovedOnlyByItsOwnRecord_data()
{
    QTest::addColumn<quint32>("offArea");
    QTest::addColumn<quint32>("offType");
    QTest::addColumn<bool>("kept");
    QTest::newRow("same record") << quint32(3) << quint32(Chair) << false;
    QTest::newRow("other item type") << quint32(3) << quint32(Torch) << true;
    QTest::newRow("other area") << quint32(4) << quint32(Chair) << true;
}

// Switches a highlight on and then sends a record to switch it off at the same position. The
// position alone is not enough: area and item type have to agree as well.
void tst_MapMessages::highlightIsRemovedOnlyByItsOwnRecord()
{
    QFETCH(quint32, offArea);
    QFETCH(quint32, offType);
    QFETCH(bool, kept);
    // Highlights live in the shared game state, so one kept by an earlier row would still be
    // there.
    State().tileHighlights.clear();
    const QByteArray on = Wire().U8(0x2d).Pos(10, 20, 7).U32(3).U32(Chair).U8(1);
    const QByteArray off = Wire().U8(0x2d).Pos(10, 20, 7).U32(offArea).U32(offType).U8(0);
    QVERIFY(WorldWire::Deliver(m_connection, {on + off + Probe(5)}));
    QCOMPARE(State().worldLightLevel, quint8(5));
    QCOMPARE(State().tileHighlights.contains(Position(10, 20, 7)), kept);
    // The surviving highlight must be the first one, not one rewritten with the type from the
    // other record.
    if (kept)
        QCOMPARE(State().tileHighlights.value(Position(10, 20, 7))->itemTypeId, quint32(Chair));
}

// A group message has an origin, a count and that many pairs of item type and position. Origin 3
// belongs to effectOpacity[2], one lower, and an opacity of 0 there hides its items. The second
// message, from origin 1, is shown.
void tst_MapMessages::groupItemsOfHiddenOriginAreReadButNotShown()
{
    Describe(Position(100, 100, 7), EmptyTiles(8 * 384));
    State().settings.effectOpacity[2] = 0;  // monsters
    const QByteArray hidden = Wire().U8(0x90).U8(3).U8(1).U16(Sparkle).Pos(100, 100, 7);
    const QByteArray shown = Wire().U8(0x90).U8(1).U8(2).U16(Sparkle).Pos(101, 100, 7).U16(Glow).Pos(101, 100, 7);
    QVERIFY(WorldWire::Deliver(m_connection, {hidden + shown + Probe(6)}));
    // Put back before the first check, since a failing check returns and would leave the setting
    // changed for later tests.
    State().settings.effectOpacity[2] = 100;
    QCOMPARE(State().worldLightLevel, quint8(6));
    QVERIFY(GameMap::Instance().GetTile(Position(100, 100, 7), false)->GetGroupItems().empty());
    const auto &group = GameMap::Instance().GetTile(Position(101, 100, 7), false)->GetGroupItems();
    QCOMPARE(group.size(), size_t(2));
    // Items on the same tile keep the order in which they were sent.
    QCOMPARE(group[0].item->GetTypeId(), quint32(Sparkle));
    QCOMPARE(group[1].item->GetTypeId(), quint32(Glow));
    QCOMPARE(group[1].origin, quint8(1));
    // Without a game state the entries are read to their end all the same.
    auto alone = std::make_shared<BinaryData>();
    // Places the bare message behind an empty header and sets the position past it, so Dispatch
    // starts at the message type.
    alone->SetBytes(shown.constData(), BinaryData::kHeaderSize, quint32(shown.size()));
    alone->SetPosition(BinaryData::kHeaderSize);
    // Kept so that it can be restored right after Dispatch, before the check that may leave the
    // function.
    GameState *const current = GameState::Current();
    GameState::SetCurrent(nullptr);
    m_connection.Dispatch(alone);
    GameState::SetCurrent(current);
    QCOMPARE(alone->GetPosition(), alone->GetLength());
}

// The message has a count and then pairs of item type and amount, here 250 coins and one item of
// type 999. An unknown type does not stop the reading, unlike in a tile: its entry is kept without
// an item.
void tst_MapMessages::screenItemsStaySixSeconds()
{
    State().screenItems.clear();
    const QByteArray notice = Wire().U8(0x93).U8(2).U32(Coins).U32(250).U32(999).U32(1);
    QVERIFY(WorldWire::Deliver(m_connection, {notice + Probe(8)}));
    QCOMPARE(State().worldLightLevel, quint8(8));
    QCOMPARE(State().screenItems.size(), size_t(2));
    const auto &coins = *State().screenItems[0];
    QCOMPARE(coins.item->GetTypeId(), quint32(Coins));
    QCOMPARE(coins.count, quint32(250));
    // The manual clock has not moved since the message was delivered, so the end time can be
    // compared exactly.
    QCOMPARE(coins.endMs, quint64(Clock::NowMs() + 6000));
    QVERIFY(!State().screenItems[1]->item);  // type 999 is unknown
}

// Notices shown when the system clock was set back an hour go at once
// instead of staying for the hour.
void tst_MapMessages::screenItemsFromBeforeClockWasSetBackAreGone()
{
    State().screenItems.clear();
    const QByteArray notice = Wire().U8(0x93).U8(1).U32(Coins).U32(1);
    QVERIFY(WorldWire::Deliver(m_connection, {notice}));
    // One hour back. The notice's end time is now about an hour ahead, so comparing it with the
    // clock alone would keep it that long.
    m_clock.JumpSystemMs(-3600000);
    // Runs on leaving the function even when a check fails, so later tests find neither the
    // shifted clock nor the notices.
    const auto restore = qScopeGuard([&] {
        m_clock.JumpSystemMs(3600000);
        State().screenItems.clear();
    });
    m_clock.AdvanceMs(10);
    QVERIFY(State().screenItems[0]->IsExpired(Clock::NowMs()));
    QVERIFY(WorldWire::Deliver(m_connection, {notice}));
    // The arriving notice clears away the outdated one, so one entry remains, and its end is
    // counted from the clock as it is now.
    QCOMPARE(State().screenItems.size(), size_t(1));
    QCOMPARE(State().screenItems[0]->endMs, quint64(Clock::NowMs() + 6000));
    QVERIFY(!State().screenItems[0]->IsExpired(Clock::NowMs()));
}

void tst_MapMessages::newScreenItemsDropTheExpiredOnes()
{
    // Nothing paints them (a minimised view): notices pile up only until
    // the next one arrives.
    State().screenItems.clear();
    const QByteArray notice = Wire().U8(0x93).U8(1).U32(Coins).U32(1);
    // Two notices start at time 0 and end at 6000; the one sent after the first advance starts at
    // 3000 and ends at 9000.
    QVERIFY(WorldWire::Deliver(m_connection, {notice, notice}));
    m_clock.AdvanceMs(3000);
    QVERIFY(WorldWire::Deliver(m_connection, {notice}));
    // At 3000 nothing has expired yet, so the third is added to the other two.
    QCOMPARE(State().screenItems.size(), size_t(3));
    m_clock.AdvanceMs(3001);  // the first two are past their six seconds
    QVERIFY(WorldWire::Deliver(m_connection, {notice}));
    // At 6001 the two that ended at 6000 are dropped when the fourth arrives, which leaves the
    // third and the fourth.
    QCOMPARE(State().screenItems.size(), size_t(2));
    // The third notice was sent 3001 ms ago, so its end is still counted from that moment; a later
    // notice does not extend it.
    QCOMPARE(State().screenItems[0]->endMs, quint64(Clock::NowMs() - 3001 + 6000));
    QCOMPARE(State().screenItems[1]->endMs, quint64(Clock::NowMs() + 6000));
}

// Supplies main(); the moc output has to be included after the class, because its Q_OBJECT stands
// in this source file.
QTEST_MAIN(tst_MapMessages)
#include "tst_mapmessages.moc"
