// The map mark messages and the area wipe from the local test server over
// loopback: a mark beside the spawn after entering, then a move, removals and
// wipes, each followed in its frame by a world-light message (0x48) whose
// level proves that the message before it read exactly its own bytes; a
// route the server walks step by step, and the map piece it shows when the
// player says "map". The windows are a recording fake.
#include "CurrentTemporaryDir.h"
#include "LoopbackScene.h"
#include "MinimapScene.h"
#include "RecordingMinimapWindows.h"
#include "WorldSession.h"
#include "WorldWire.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "minimap/Minimap.h"
#include "minimap/MinimapManager.h"
#include "net/GameConnection.h"
#include "world/Creature.h"
#include "world/GameMap.h"

#include <QtTest>

using namespace WorldFixture;

namespace {

const Position kSpawn(200, 200, 7);
const Position kBeside(201, 200, 7);

using WorldWire::Probe;

// Looked up anew on each call: -1 names the map of the area the player is in, and stepping on the
// door cell changes which map that is. A reference kept across such a step would go on naming the
// old area.
Minimap &Current() { return *MinimapManager::Instance().GetMinimap(-1); }

// "-" stands for no mark. A mark left at its defaults reads "0|0|", so the two cannot be confused.
QString MarkOn(const Position &p)
{
    MinimapMarkEntry m;
    return Current().GetMark(p, m) ? QStringLiteral("%1|%2|%3").arg(m.id).arg(m.type).arg(m.description)
                                   : QStringLiteral("-");
}

} // namespace

// Qt Test runs the slots in declared order, and they share one login. Position, area, marks and
// recorded calls carry over from one to the next, so moving or adding a test can upset those after
// it. Tests that compare recorded calls clear them first.
class tst_MinimapMessages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void serverMarksComeMoveAndGo();
    void areaWipeNamesItsArea_data();
    void areaWipeNamesItsArea();
    void doorCellTakesThePlayerIntoAnotherArea();
    void mapPieceReadsNineColumnsOfFive();
    void areaPreviewCutShortKeepsTheExploredCells();
    void aRouteIsWalkedStepByStep();
    void sayingMapShowsAMapPiece();

private:
    // Sends the messages and a probe in one frame and waits for the probe.
    bool Send(const QByteArray &messages);

    CurrentTemporaryDir m_dir;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<RecordingMinimapWindows> m_windows;
    LoopbackScene m_scene;
    // Send raises this before using it, so a probe never has the level of the one just before it
    // and an old level cannot end the wait early.
    quint8 m_probe = 1;
};

void tst_MinimapMessages::initTestCase()
{
    QVERIFY(LoadData());
    QVERIFY(m_dir.isValid());
    m_session = std::make_unique<Session>();
    m_windows = std::make_unique<RecordingMinimapWindows>();
    TestServer::Script script;
    script.sceneTypes.ground = Ground;
    script.sceneTypes.chair = Chair;
    script.sceneTypes.outfit = Outfit;
    script.sceneCentre = kSpawn;
    script.minimapScene.grounds[0] = Ground;
    script.minimapScene.grounds[1] = SlowGround;
    script.minimapScene.grounds[2] = Ground;
    script.minimapScene.wall = Wall;
    script.mapPiece = true;
    QVERIFY(m_scene.Enter(script));
}

// Undoes the setup in reverse: the scene leaves while the session and the windows it reports to
// still exist.
void tst_MinimapMessages::cleanupTestCase()
{
    m_scene.Leave();
    m_windows.reset();
    m_session.reset();
}

// Gives false if the level does not arrive while the pump waits. Called without messages it is a
// barrier: frames are handled in the order sent, so once its probe has taken effect, the frames
// sent earlier have been dealt with.
bool tst_MinimapMessages::Send(const QByteArray &messages)
{
    const quint8 level = ++m_probe;
    m_scene.server.SendToWorld(TestServer::Frame(messages + Probe(level)));
    return LoopbackScene::Pump([&] { return m_session->State().worldLightLevel == level; });
}

void tst_MinimapMessages::serverMarksComeMoveAndGo()
{
    QVERIFY(LoopbackScene::Pump([] { return MarkOn(kBeside) != QLatin1String("-"); }));
    QCOMPARE(GameMap::Instance().GetAreaId(), 1);
    QCOMPARE(MarkOn(kBeside), QStringLiteral("1|2|Spring <of> the spawn"));
    QVERIFY(m_windows->calls.contains(QStringLiteral("rebuild")));
    // Every map description tells the big map once it is applied.
    QVERIFY(m_windows->calls.contains(QStringLiteral("player moved")));
    // The preview north of the screen is explored: grounds, and the wall
    // that is not walkable.
    const Position north(kSpawn.x, kSpawn.y - MinimapScene::kPreviewNorth, 7);
    // Two cells with different speeds show that the preview's own grounds were recorded, not one
    // value for the whole strip.
    QCOMPARE(int(Current().GetCell(north).speed), 150);
    QCOMPARE(int(Current().GetCell(Position(north.x - 7, north.y, 7)).speed), 100);
    const MinimapCell wall = Current().GetCell(Position(north.x + MinimapScene::kWallEast, north.y + 3, 7));
    QCOMPARE(int(wall.flags & MinimapCell::Walkable), 0);

    m_windows->calls.clear();
    const Position moved(210, 205, 7);
    // This carries the id of the mark beside the spawn, so it moves that mark instead of adding a
    // second: the old cell must read empty afterwards.
    QVERIFY(Send(MinimapScene::AddMark(MinimapScene::kSpawnMarkId, moved, 5, "moved")));
    QCOMPARE(MarkOn(kBeside), QStringLiteral("-"));
    QCOMPARE(MarkOn(moved), QStringLiteral("1|5|moved"));
    QCOMPARE(m_windows->calls, (QStringList{"rebuild", "refresh"}));

    m_windows->calls.clear();
    // No mark has id 0 or 9. Removing an unknown id leaves the marks alone and does not end the
    // frame, or the probe behind both messages would not arrive.
    QVERIFY(Send(MinimapScene::RemoveMark(0) + MinimapScene::RemoveMark(9)));
    QCOMPARE(MarkOn(moved), QStringLiteral("1|5|moved"));
    QVERIFY(Send(MinimapScene::RemoveMark(MinimapScene::kSpawnMarkId)));
    QCOMPARE(MarkOn(moved), QStringLiteral("-"));
    QVERIFY(Current().GetMarks().empty());
}

void tst_MinimapMessages::areaWipeNamesItsArea_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<uint>("area");
    QTest::addColumn<bool>("wiped");
    QTest::newRow("kind 0 names none") << 0 << 0u << false;
    QTest::newRow("area 0") << 1 << 0u << false;
    // As an int this is -1, which GetMinimap takes for the current area. If the wipe looked its
    // area up that way, this row would clear the map.
    QTest::newRow("all bits set is no sentinel") << 1 << 0xffffffffu << false;
    QTest::newRow("another area") << 1 << 2u << false;
    // The wiping row stands last because it also clears the mark the rows before it leave behind.
    // The door test later counts the marks of area 1 and expects only its own.
    QTest::newRow("the current area") << 1 << 1u << true;
}

void tst_MinimapMessages::areaWipeNamesItsArea()
{
    QFETCH(int, kind);
    QFETCH(uint, area);
    QFETCH(bool, wiped);
    const Position seen(150, 150, 7);
    Current().GetStore().SetCell(seen, MinimapCell{5, 33, 100});
    MinimapMarkEntry mark;
    mark.position = seen;
    Current().AddMark(mark);
    m_windows->calls.clear();
    QVERIFY(Send(MinimapScene::ClearArea(quint8(kind), area)));
    // A wipe drops the whole block that holds the cell, so the test asks for the block and not for
    // a blank cell.
    QCOMPARE(!Current().HasBlock(seen), wiped);
    QCOMPARE(Current().GetMarks().empty(), wiped);
    // Area 2 gets its invalidate call although the current map stays as it was. Areas 0 and
    // 0xffffffff must not reach the windows at all.
    QCOMPARE(m_windows->calls.contains(QStringLiteral("invalidate %1").arg(area)), wiped || area == 2u);
}

void tst_MinimapMessages::doorCellTakesThePlayerIntoAnotherArea()
{
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    QVERIFY(player);
    MinimapMarkEntry mark;
    mark.position = kBeside;
    Current().AddMark(mark);
    // Sends one step and waits for x alone, as the walk stays on one row. Direction 2 raises x by
    // one, direction 4 lowers it.
    const auto step = [&](std::uint8_t direction, int x) {
        GameConnection::Instance().SendWalk({direction});
        return LoopbackScene::Pump([&] { return player->GetPosition().x == x; });
    };
    const int door = kSpawn.x + MinimapScene::kDoorEast;
    QVERIFY(step(2, kSpawn.x + 1));
    QVERIFY(step(2, kSpawn.x + 2));
    QVERIFY(step(2, door));
    QCOMPARE(GameMap::Instance().GetAreaId(), int(MinimapScene::kDoorArea));
    QCOMPARE(Current().GetAreaId(), int(MinimapScene::kDoorArea));
    QVERIFY(Current().GetMarks().empty());
    QCOMPARE(int(Current().GetCell(Position(uint16_t(door + 1), kSpawn.y, 7)).speed), 100);
    // The first area keeps what it knew.
    QCOMPARE(int(MinimapManager::Instance().GetMinimap(1)->GetMarks().size()), 1);

    // The door acts when it is stepped on, so the player has to leave it and come back to return
    // to area 1.
    QVERIFY(step(4, door - 1));
    QVERIFY(step(2, door));
    QCOMPARE(Current().GetAreaId(), 1);
    // The mark added at the start of this test, with id 0, type 0 and no description, is on the
    // map again.
    QCOMPARE(MarkOn(kBeside), QStringLiteral("0|0|"));
}

void tst_MinimapMessages::mapPieceReadsNineColumnsOfFive()
{
    MinimapScene::Setup setup;
    setup.grounds[0] = Ground;
    setup.grounds[1] = SlowGround;
    setup.grounds[2] = Ground;
    setup.wall = Wall;
    setup.tree = Chair;
    m_windows->calls.clear();
    QVERIFY(Send(MinimapScene::MapPiece(Position(100, 100, 7), 1, setup)));
    QCOMPARE(m_windows->calls, QStringList{QStringLiteral("map piece 1 at 100,100,7")});
    const std::vector<ShowMapTile> &tiles = m_windows->tiles;
    // The cells come column by column: cell x,y is tile 5 * (x - 95) + (y - 97), with x from 95 to
    // 103 and y from 97 to 101. The centre 100,100 is 5 * 5 + 3 = 28, and the last cell 103,101 is
    // 44.
    QCOMPARE(int(tiles.size()), 45);
    for (int j = 0; j < 5; ++j)
        QCOMPARE(tiles[size_t(j)].position, Position(95, uint16_t(97 + j), 7));
    QCOMPARE(tiles.back().position, Position(103, 101, 7));
    // Column 6 carries the wall; the centre cell the chair on its ground.
    QCOMPARE(tiles[6 * 5].itemTypeIds, (std::vector<uint32_t>{Ground, Wall}));
    QCOMPARE(tiles[5 * 5 + 3].position, Position(100, 100, 7));
    QCOMPARE(tiles[5 * 5 + 3].itemTypeIds, (std::vector<uint32_t>{Ground, Chair}));

    // A count its bytes cannot hold ends the message, nothing is shown.
    QByteArray cut;
    cut.append(char(0x97)).append(char(0));
    // The position 100,100,7 with its low bytes first, then the count 3 with only four bytes
    // behind it. The frame carries no probe; the empty Send that follows shows that the next frame
    // is still read.
    cut.append(char(100)).append(char(0)).append(char(100)).append(char(0)).append(char(7));
    cut.append(char(3)).append(char(1)).append(char(0)).append(char(0)).append(char(0));
    m_windows->calls.clear();
    m_scene.server.SendToWorld(TestServer::Frame(cut));
    QVERIFY(Send(QByteArray()));
    QVERIFY(m_windows->calls.isEmpty());
}

void tst_MinimapMessages::areaPreviewCutShortKeepsTheExploredCells()
{
    MinimapScene::Setup setup;
    setup.grounds[0] = Ground;
    setup.grounds[1] = SlowGround;
    setup.grounds[2] = Ground;
    const Position centre(300, 300, 7);
    // The preview's last cell, and one near its start.
    const Position last(centre.x + 14, centre.y + 8, 7), first(centre.x - 16, centre.y - 10, 7);
    Minimap &area = *MinimapManager::Instance().GetMinimap(1);
    // The speed of 120 differs from the 100 the whole preview records for the last cell, so an
    // early write there shows.
    const MinimapCell known{5, 33, 120};
    area.GetStore().SetCell(last, known);
    area.GetStore().SetCell(first, known);
    const QByteArray preview = MinimapScene::AreaPreview(centre, setup);
    // The cell near the start has already arrived in each of the three cuts, yet it must keep its
    // old values too. Nothing may be stored until the whole message has been read.
    for (const int cut : {1, 3, 5 * 19})
        m_scene.server.SendToWorld(TestServer::Frame(preview.left(preview.size() - cut)));
    QVERIFY(Send(QByteArray()));
    for (const Position &p : {last, first}) {
        const MinimapCell cell = area.GetCell(p);
        QCOMPARE(int(cell.colour), int(known.colour));
        QCOMPARE(int(cell.speed), int(known.speed));
        QCOMPARE(int(cell.flags), int(known.flags));
    }
    // Whole, it is recorded.
    QVERIFY(Send(preview));
    QCOMPARE(int(area.GetCell(last).speed), 100);
}

void tst_MinimapMessages::aRouteIsWalkedStepByStep()
{
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    QVERIFY(player);
    // Taken from the player, not from the spawn, because the door test leaves the player
    // elsewhere.
    const Position from = player->GetPosition();
    const auto at = [&from](int dx, int dy) {
        return Position(std::uint16_t(from.x + dx), std::uint16_t(from.y + dy), from.z);
    };
    // South, south, west: one request, its list last step first as the path
    // finder gives it, each step told as it is walked.
    GameConnection::Instance().SendWalk({4, 3, 3});
    QVector<Position> seen{from};
    // The condition also notes each new position it sees. A player put straight on the last cell
    // would end the wait as well, but leave a gap in the list compared below.
    QVERIFY(LoopbackScene::Pump([&] {
        if (!(player->GetPosition() == seen.back()))
            seen.push_back(player->GetPosition());
        return player->GetPosition() == at(-1, 2);
    }));
    QCOMPARE(seen, (QVector<Position>{from, at(0, 1), at(0, 2), at(-1, 2)}));
}

void tst_MinimapMessages::sayingMapShowsAMapPiece()
{
    const Position at = PlayerSession::Instance().GetLocalPlayer()->GetPosition();
    m_windows->calls.clear();
    // The capital letter and the trailing space show that the server knows the word in spite of
    // both.
    GameConnection::Instance().SendSay(0, QStringLiteral("Map "), QString());
    QVERIFY(LoopbackScene::Pump([&] { return !m_windows->calls.isEmpty(); }));
    QCOMPARE(m_windows->calls, QStringList{QStringLiteral("map piece 1 at %1,%2,%3").arg(at.x).arg(at.y).arg(at.z)});
}

QTEST_MAIN(tst_MinimapMessages)
#include "tst_minimapmessages.moc"
