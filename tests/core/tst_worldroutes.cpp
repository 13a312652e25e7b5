/*
 * Lays ground in the shared map and cells in the shared minimap, then compares the answers and
 * routes of Pathfinder. A Player object centres the map window, registers a local player there and
 * undoes both when it leaves scope. The hand-laid cases expect exact routes or a detour, while the
 * last test runs seeded mazes against a recorded text file. Each test keeps to its own range of x,
 * so cells left behind by one do not lie in the way of another.
 */
#include "RouteSteps.h"
#include "WorldSession.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/Item.h"
#include "minimap/Minimap.h"
#include "minimap/MinimapManager.h"
#include "world/Direction.h"
#include "world/GameMap.h"
#include "world/Pathfinder.h"
#include "world/Creature.h"
#include "world/Tile.h"

#include <QFile>
#include <QtTest>
#include <memory>
#include <random>

using RouteSteps::Crosses;
using RouteSteps::Ground;
using RouteSteps::Walk;

// The path finder with what the program gives it: the current game state's
// creatures and local player inside the map window, the explored minimap
// outside it (unexplored cells are walkable at speed 255, cells recorded
// without a tile are blocked). Its own search is tested in tests/world.
class tst_WorldRoutes : public QObject
{
    Q_OBJECT
private slots:
    // With a local player: tiles inside its map window, the minimap outside.
    void routesOverTilesInsideTheWindowAndMinimapOutside();
    void blockedTargetTileAnswersAtOnce_data();
    void blockedTargetTileAnswersAtOnce();
    void detoursAroundACreatureOnlyWhileItBlocks_data();
    void detoursAroundACreatureOnlyWhileItBlocks();
    void routesOfRandomMazesAreTheRecordedOnes();
    void cleanupTestCase();

private:
    // Works as a scope guard. The session member is built before the constructor's body and
    // destroyed after the destructor's, so the game state exists when the player is added and is
    // still there when the local player is released.
    struct Player
    {
        Player(const Position &at);
        ~Player();
        WorldFixture::Session session;
    };
    static std::shared_ptr<Creature> AddMonster(Player &player, const Position &at);
    static void Block(int x, int y, int z = 7);
};

void tst_WorldRoutes::Block(int x, int y, int z)
{
    // A null tile records the cell as explored but without a tile, which is what makes it blocked
    // for the path finder.
    MinimapManager::Instance().GetMinimap(-1)->UpdateFromTile(Position(uint16_t(x), uint16_t(y), uint8_t(z)),
                                                              nullptr, true);
}

tst_WorldRoutes::Player::Player(const Position &at)
{
    GameMap::Instance().SetCentre(at);
    const std::shared_ptr<Creature> player = Creature::Create(1);
    player->SetPosition(at);
    player->SetHealthPercent(100);
    player->SetPresent(true);
    PlayerSession::Instance().localPlayer = player;
    session.State().AddCreature(player);
}

tst_WorldRoutes::Player::~Player()
{
    PlayerSession::Instance().localPlayer.reset();
    // Moves the window off the ground of this case, so that the next one does not search over its
    // tiles.
    GameMap::Instance().SetCentre(Position());
}

std::shared_ptr<Creature> tst_WorldRoutes::AddMonster(Player &player, const Position &at)
{
    // SetBlocking() is not called, yet the rows that count the monster expect it to block, so they
    // rest on blocking being a new creature's default. Its id 5 differs from the player's id 1.
    const std::shared_ptr<Creature> m = Creature::Create(5);
    m->SetKind('M');
    m->SetHealthPercent(100);
    m->SetPosition(at);
    m->SetPresent(true);
    player.session.State().AddCreature(m);
    return m;
}

void tst_WorldRoutes::cleanupTestCase() { GameMap::Instance().SetCentre(Position()); }

void tst_WorldRoutes::routesOverTilesInsideTheWindowAndMinimapOutside()
{
    QVERIFY(WorldFixture::LoadData());
    const Position start(7000, 7000, 7);
    Player player(start);
    // The ground ends at x 7012 and the target is at 7020, so of the 20 steps the first 12 run
    // over tiles and the last 8 over unexplored minimap cells.
    for (int x = 6990; x <= 7012; ++x)
        Ground(x, 7000);
    Pathfinder finder;
    const Position target(7020, 7000, 7);
    QCOMPARE(int(finder.FindPath(start, target, 10000, 3)), int(Pathfinder::Found));
    QCOMPARE(finder.GetRoute(), std::vector<uint8_t>(20, Direction::East));
    // Cells inside the window without a tile are blocked; once the minimap
    // knows the cells just outside as blocked, nothing is left.
    for (int y = 6999; y <= 7001; ++y)
        Block(7013, y);
    // The three blocked cells are those a step from the last tile (7012, 7000) can reach eastward,
    // one straight and two diagonal.
    QCOMPARE(int(finder.FindPath(start, target, 10000, 3)), int(Pathfinder::NoRoute));
}

void tst_WorldRoutes::blockedTargetTileAnswersAtOnce_data()
{
    QTest::addColumn<bool>("wall");
    QTest::addColumn<bool>("monster");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("result");
    // Flags 3 and 1 differ in the bit of value 2, which makes creatures count: the monster closes
    // the target with 3 and not with 1. The wall closes it even with flags 0.
    QTest::newRow("wall") << true << false << 3 << int(Pathfinder::NoRoute);
    QTest::newRow("wall, lenient") << true << false << 0 << int(Pathfinder::NoRoute);
    QTest::newRow("monster counted") << false << true << 3 << int(Pathfinder::NoRoute);
    QTest::newRow("monster not counted") << false << true << 1 << int(Pathfinder::Found);
    QTest::newRow("free ground") << false << false << 3 << int(Pathfinder::Found);
}

void tst_WorldRoutes::blockedTargetTileAnswersAtOnce()
{
    QFETCH(bool, wall);
    QFETCH(bool, monster);
    QFETCH(int, flags);
    QFETCH(int, result);
    QVERIFY(WorldFixture::LoadData());
    const Position start(7100, 7000, 7);
    Player player(start);
    Ground(7100, 7000);
    Ground(7101, 7000);
    const std::shared_ptr<Tile> target = Ground(7102, 7000, wall ? quint32(WorldFixture::Wall) : 0u);
    if (monster)
        AddMonster(player, target->GetPosition());
    Pathfinder finder;
    QCOMPARE(int(finder.FindPath(start, target->GetPosition(), 10000, flags)), result);
    if (result == Pathfinder::Found)
        QCOMPARE(finder.GetRoute(), std::vector<uint8_t>(2, Direction::East));
}

void tst_WorldRoutes::detoursAroundACreatureOnlyWhileItBlocks_data()
{
    // Where the monster stands for the first search, and what happens to it
    // before the second.
    QTest::addColumn<bool>("inTheWayFirst");
    QTest::addColumn<QString>("change");
    QTest::newRow("steps into the way") << false << "moves";
    QTest::newRow("steps out of the way") << true << "moves";
    QTest::newRow("dies") << true << "dies";
    QTest::newRow("disappears") << true << "disappears";
    QTest::newRow("turns passable") << true << "passable";
}

void tst_WorldRoutes::detoursAroundACreatureOnlyWhileItBlocks()
{
    QFETCH(bool, inTheWayFirst);
    QFETCH(QString, change);
    QVERIFY(WorldFixture::LoadData());
    const Position start(7300, 7000, 7);
    Player player(start);
    // Two rows of seven tiles: the straight route uses row 7000, and row 7001 is there for the
    // detour.
    for (int x = 7300; x <= 7306; ++x) {
        Ground(x, 7000);
        Ground(x, 7001);
    }
    const Position inTheWay(7303, 7000, 7), aside(7305, 7001, 7);
    const std::shared_ptr<Creature> monster = AddMonster(player, inTheWayFirst ? inTheWay : aside);
    const Position target(7306, 7000, 7);
    // One finder serves both searches, so an answer held over from the first would make the second
    // fail.
    Pathfinder finder;
    // With the way blocked, the route only has to arrive and keep off the monster's tile, since
    // more than one detour is possible. With the way free, it must be exactly six steps east.
    const auto search = [&](bool blocked) {
        QCOMPARE(int(finder.FindPath(start, target, 10000, 3)), int(Pathfinder::Found));
        QCOMPARE(Walk(start, finder.GetRoute()), target);
        QCOMPARE(Crosses(start, finder.GetRoute(), inTheWay), !blocked);
        if (!blocked)
            QCOMPARE(finder.GetRoute(), std::vector<uint8_t>(6, Direction::East));
    };
    search(inTheWayFirst);
    // A failing QCOMPARE inside the lambda returns from the lambda alone, so the test has to ask
    // before it goes on.
    if (QTest::currentTestFailed())
        return;
    if (change == "moves")
        monster->SetPosition(inTheWayFirst ? aside : inTheWay);
    else if (change == "dies")
        monster->SetHealthPercent(0);
    else if (change == "disappears")
        monster->SetPresent(false);
    else
        monster->SetPassable(true);
    // Each change turns the answer round: a monster in the way at first is out of it now, and the
    // one that stood aside is in it.
    search(!inTheWayFirst);
    // Not counted, it is never in the way.
    if (!inTheWayFirst) {
        // The monster now stands at (7303, 7000), but flags 1 lacks the bit of value 2, so the
        // route goes straight through its tile.
        QCOMPARE(int(finder.FindPath(start, target, 10000, 1)), int(Pathfinder::Found));
        QCOMPARE(finder.GetRoute(), std::vector<uint8_t>(6, Direction::East));
    }
}

// Mazes of walls, fields and slow ground from a seeded generator, some in
// the window of tiles, some in the minimap only; every search's answer and
// route is compared with a recording made by an earlier implementation of
// the same rules (KV_WRITE_GOLDEN=1 records anew).
void tst_WorldRoutes::routesOfRandomMazesAreTheRecordedOnes()
{
    QVERIFY(WorldFixture::LoadData());
    // The standard fixes the sequence mt19937 gives for a seed, whereas the results of its
    // distributions may differ between libraries, so pick() takes a plain remainder. The recording
    // depends on the number and order of draws: one pick() more or less changes everything after
    // it.
    std::mt19937 random(77);
    const auto pick = [&](int n) { return int(random() % quint32(n)); };
    QStringList lines;
    const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1);
    for (int maze = 0; maze < 24; ++maze) {
        const bool inWindow = maze % 2 == 0;
        // Centres lie 100 apart, from x 9000 to 11300, and a maze is 24 by 16 cells, so no two
        // mazes touch.
        const Position centre(uint16_t(9000 + 100 * maze), 9000, 7);
        // Stays null in the odd mazes. In the even ones it is destroyed at the end of the loop
        // pass, which moves the window away before the next maze, the one that must be answered
        // from the minimap.
        std::unique_ptr<Player> player;
        if (inWindow)
            player = std::make_unique<Player>(centre);
        for (int x = centre.x - 11; x <= centre.x + 12; ++x)
            for (int y = centre.y - 7; y <= centre.y + 8; ++y) {
                const Position p(uint16_t(x), uint16_t(y), 7);
                // Of ten equally wanted values, 0 puts a wall on the cell, 1 a field, 2 gives slow
                // ground and 3 leaves the ground out. A 4 leaves the cell unexplored in the
                // minimap mazes and is plain ground in the window, as are 5 to 9 in both.
                const int kind = pick(10);
                const quint32 extra = kind == 0 ? quint32(WorldFixture::Wall) : kind == 1 ? quint32(WorldFixture::Field) : 0u;
                const quint32 ground = kind == 2 ? quint32(WorldFixture::SlowGround) : quint32(WorldFixture::Ground);
                // In the minimap mazes the tile stands outside the map and serves only as the
                // source for UpdateFromTile().
                auto tile = inWindow ? GameMap::Instance().GetTile(p, true) : std::make_shared<Tile>(p);
                tile->ClearItems();
                if (kind != 3)
                    tile->AddItem(CreateItem(ground, 1), -1);
                if (extra)
                    tile->AddItem(CreateItem(extra, 1), -1);
                if (!inWindow && kind != 4)
                    minimap->UpdateFromTile(p, tile.get(), true);
            }
        for (int search = 0; search < 6; ++search) {
            // One draw a statement: the order of a call's arguments is
            // unspecified. The recording drew each y before its x.
            const int fromY = pick(13), fromX = pick(21);
            const int toY = pick(13), toX = pick(21);
            // The offsets run from -10 to 10 in x and -6 to 6 in y, which keeps both ends inside
            // the laid cells. In maze 3, with its centre at x 9300, a fromX of 4 gives 9294.
            const Position from(uint16_t(centre.x - 10 + fromX), uint16_t(centre.y - 6 + fromY), 7);
            const Position to(uint16_t(centre.x - 10 + toX), uint16_t(centre.y - 6 + toY), 7);
            // Drawn after the four coordinates, a place in the sequence that the recording relies
            // on. The values 0 to 3 cover both flag bits in all their combinations.
            const int flags = pick(4);
            // The last of the six searches gets a small limit, so that the recording covers it
            // too.
            const int limit = search == 5 ? 40 : 10000;
            Pathfinder finder;
            const int result = finder.FindPath(from, to, limit, flags);
            QString line = QStringLiteral("%1 %2,%3 -> %4,%5 flags %6 limit %7: %8 ")
                               .arg(maze).arg(from.x).arg(from.y).arg(to.x).arg(to.y).arg(flags).arg(limit).arg(result);
            // The directions follow one another without a separator; an empty route leaves the
            // line ending in the space after the result.
            for (uint8_t d : finder.GetRoute())
                line += QString::number(d);
            lines << line;
        }
    }
    // The closing newline makes split() yield an empty last element on both sides: 24 mazes of 6
    // searches are 144 lines, so 145 elements.
    const QByteArray text = lines.join(QLatin1Char('\n')).toUtf8() + '\n';
    QFile file(QStringLiteral(KV_TEST_DATA_DIR "/routes.golden"));
    // An unset variable counts as 0. When recording, the test ends after writing and compares
    // nothing.
    if (qEnvironmentVariableIntValue("KV_WRITE_GOLDEN")) {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        return;
    }
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QList<QByteArray> want = file.readAll().split('\n'), got = text.split('\n');
    // Lines come before the sizes, so a difference shows up as the first line that differs, with
    // its maze, ends and flags. The size check then catches lines missing at the end.
    for (int i = 0; i < qMin(want.size(), got.size()); ++i)
        QCOMPARE(got[i], want[i]);
    QCOMPARE(got.size(), want.size());
}

QTEST_MAIN(tst_WorldRoutes)
#include "tst_worldroutes.moc"
