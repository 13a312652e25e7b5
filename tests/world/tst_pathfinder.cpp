/*
 * Checks the route search on small maps whose best route is known beforehand. A test closes cells
 * of the explored map or lays tiles around a local player, runs FindPath with a node limit and
 * flags, and then follows the returned steps with Walk to see where they lead. Routes are lists of
 * directions with the first step last. The explored map lives for the entire run and keeps its
 * closed cells, so the tests work in areas far apart from one another.
 */
#include "StandInExploredMap.h"
#include "StandInWorld.h"
#include "RouteSteps.h"
#include "WorldFixture.h"

#include "data/Item.h"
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

// The visible map stays at its start centre (floor 15), so every cell below
// is asked of the explored map: a stand-in where every cell is walkable at
// speed 255 but those a test blocks. The path finder over the game state's
// creatures and the explored minimap is tested in tests/core.
class tst_Pathfinder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void answersBeforeSearching_data();
    void answersBeforeSearching();
    void prefersStraightStepsOnOpenGround_data();
    void prefersStraightStepsOnOpenGround();
    void stepsDiagonallyBetweenBlockedNeighbours();
    void reportsNoRouteFromAnEnclosedStart();
    void stopsAtTheNodeLimitForAnUnreachableTarget();
    void stopsAtTheNodeLimitEvenWhenARouteExists();
    void keepsTheStepsNearestTheStartOfALongRoute();
    void countsEveryCellOfALongRouteAgainstTheNodeLimit_data();
    void countsEveryCellOfALongRouteAgainstTheNodeLimit();
    void searchesAcrossTheEastEdgeOfTheKeys();
    // With a local player: tiles inside its map window, the explored map outside.
    void strictModeAvoidsFieldsButNotAsTarget_data();
    void strictModeAvoidsFieldsButNotAsTarget();
    void blocksWindowCellsBeyondTheMapSlots_data();
    void blocksWindowCellsBeyondTheMapSlots();
    void cleanupTestCase();

private:
    // Puts a local player in the world and centres the map on it for the length of a test, so that
    // cells near it are answered by tiles. It has to live until the search is done.
    struct Player
    {
        Player(const Position &at);
        ~Player();
        StandInWorld world;
    };
    static void Block(int x, int y, int z = 7);
    static Position DigLongCorridor();
    // Shared by the static helpers and kept between tests. A cell closed by one test stays closed
    // for the later ones, so a new test needs coordinates of its own.
    static std::shared_ptr<StandInExploredMap> s_explored;
};

std::shared_ptr<StandInExploredMap> tst_Pathfinder::s_explored;

void tst_Pathfinder::initTestCase() { s_explored = StandInExploredMap::Make(); }

void tst_Pathfinder::Block(int x, int y, int z)
{
    s_explored->Close(Position(uint16_t(x), uint16_t(y), uint8_t(z)));
}

void tst_Pathfinder::searchesAcrossTheEastEdgeOfTheKeys()
{
    // Keys of cells near x = 65535 stay distinct, so the search neither
    // confuses cells nor loops.
    Pathfinder finder;
    const Position from(65530, 1100, 7);
    const Position to(65535, 1102, 7);
    QCOMPARE(int(finder.FindPath(from, to, 10000, 3)), int(Pathfinder::Found));
    // Five steps east and two south make 7, and x ends on 65535, the largest value a 16-bit
    // coordinate holds.
    QCOMPARE(int(finder.GetRoute().size()), 7);
    QCOMPARE(Walk(from, finder.GetRoute()), to);
}

tst_Pathfinder::Player::Player(const Position &at)
{
    GameMap::Instance().SetCentre(at);
    const std::shared_ptr<Creature> player = Creature::Create(1);
    player->SetPosition(at);
    player->SetHealthPercent(100);
    // A creature that is neither present nor dead is not taken onto a tile, so this comes before
    // Place.
    player->SetPresent(true);
    world.SetLocalPlayer(player);
    world.Place(player);
}

tst_Pathfinder::Player::~Player()
{
    // Runs before the member world is destroyed. With the centre back at the default position,
    // later tests reach the explored map again.
    GameMap::Instance().SetCentre(Position());
}

void tst_Pathfinder::cleanupTestCase()
{
    GameMap::Instance().SetCentre(Position());
    StandInExploredMap::Release();
    // Dropped here, while the application object still exists, and not during static destruction
    // after main.
    s_explored.reset();
}

void tst_Pathfinder::answersBeforeSearching_data()
{
    QTest::addColumn<Position>("from");
    QTest::addColumn<Position>("to");
    QTest::addColumn<int>("result");
    // These cases are settled from the two positions alone and leave the route empty. A target on
    // another floor has no route, even when it is the cell directly below.
    QTest::newRow("same cell") << Position(100, 100, 7) << Position(100, 100, 7) << int(Pathfinder::AlreadyThere);
    QTest::newRow("floor up") << Position(100, 100, 7) << Position(101, 100, 6) << int(Pathfinder::NoRoute);
    QTest::newRow("floor down") << Position(100, 100, 7) << Position(100, 100, 8) << int(Pathfinder::NoRoute);
}

void tst_Pathfinder::answersBeforeSearching()
{
    QFETCH(Position, from);
    QFETCH(Position, to);
    QFETCH(int, result);
    Pathfinder finder;
    QCOMPARE(int(finder.FindPath(from, to, 10000, 3)), result);
    QVERIFY(finder.GetRoute().empty());
}

void tst_Pathfinder::prefersStraightStepsOnOpenGround_data()
{
    QTest::addColumn<Position>("to");
    QTest::addColumn<int>("steps");
    // A diagonal step costs as much as three straight ones, while going round the corner takes
    // two. Even the target one cell north-east is therefore reached in 2 straight steps, and three
    // north-west takes 3 + 3 = 6.
    QTest::newRow("two east, two south") << Position(1102, 1102, 7) << 4;
    QTest::newRow("five east") << Position(1105, 1100, 7) << 5;
    QTest::newRow("three north-west") << Position(1097, 1097, 7) << 6;
    QTest::newRow("one diagonal") << Position(1101, 1099, 7) << 2;
}

void tst_Pathfinder::prefersStraightStepsOnOpenGround()
{
    QFETCH(Position, to);
    QFETCH(int, steps);
    const Position from(1100, 1100, 7);
    Pathfinder finder;
    QCOMPARE(int(finder.FindPath(from, to, 10000, 3)), int(Pathfinder::Found));
    QCOMPARE(int(finder.GetRoute().size()), steps);
    for (uint8_t d : finder.GetRoute())
        QVERIFY2(!Direction::IsDiagonal(d), "a diagonal step costs three straight ones");
    QCOMPARE(Walk(from, finder.GetRoute()), to);
}

void tst_Pathfinder::stepsDiagonallyBetweenBlockedNeighbours()
{
    // Closes the cells east and south of the start. The way round with straight steps alone takes
    // six, for example west, south, south, east, east, north. The diagonal costs three, so it
    // wins, and it may pass between two closed cells.
    Block(2101, 2100);
    Block(2100, 2101);
    Pathfinder finder;
    QCOMPARE(int(finder.FindPath(Position(2100, 2100, 7), Position(2101, 2101, 7), 10000, 3)),
             int(Pathfinder::Found));
    QCOMPARE(finder.GetRoute(), std::vector<uint8_t>{Direction::SouthEast});
}

void tst_Pathfinder::reportsNoRouteFromAnEnclosedStart()
{
    // Closes the eight neighbours and leaves the centre open. The search runs out of cells right
    // at the start, which gives NoRoute and not NodeLimit.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy)
                Block(3100 + dx, 3100 + dy);
    Pathfinder finder;
    QCOMPARE(int(finder.FindPath(Position(3100, 3100, 7), Position(3110, 3100, 7), 10000, 3)),
             int(Pathfinder::NoRoute));
    QVERIFY(finder.GetRoute().empty());
}

void tst_Pathfinder::stopsAtTheNodeLimitForAnUnreachableTarget()
{
    // Here the ring lies around the target. The start is on open ground, so the search keeps
    // spreading until it has used its 10000 nodes and reports the limit, although the target
    // cannot be reached.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy)
                Block(4120 + dx, 4100 + dy);
    Pathfinder finder;
    QCOMPARE(int(finder.FindPath(Position(4100, 4100, 7), Position(4120, 4100, 7), 10000, 3)),
             int(Pathfinder::NodeLimit));
    QVERIFY(finder.GetRoute().empty());
}

void tst_Pathfinder::stopsAtTheNodeLimitEvenWhenARouteExists()
{
    Pathfinder finder;
    QCOMPARE(int(finder.FindPath(Position(5100, 5100, 7), Position(5150, 5100, 7), 10, 3)),
             int(Pathfinder::NodeLimit));
    // The same finder searches again after hitting its limit, so nothing left from the first
    // search may disturb the second. The target is 50 cells away, well beyond what 10 nodes can
    // cover.
    QCOMPARE(int(finder.FindPath(Position(5100, 5100, 7), Position(5150, 5100, 7), 10000, 3)),
             int(Pathfinder::Found));
}

// A corridor walled in on the explored map: 10 cells south from its start
// (the position returned), then 290 east; 301 cells in all.
Position tst_Pathfinder::DigLongCorridor()
{
    const int x0 = 6100, y0 = 6100;
    auto inCorridor = [&](int x, int y) {
        return (x == x0 && y >= y0 && y <= y0 + 10) || (y == y0 + 10 && x >= x0 && x <= x0 + 290);
    };
    // The closed block reaches one cell past the corridor on its four sides, corners included,
    // since a diagonal step could otherwise slip out. Calling this from several tests closes the
    // same cells again.
    for (int x = x0 - 1; x <= x0 + 291; ++x)
        for (int y = y0 - 1; y <= y0 + 11; ++y)
            if (!inCorridor(x, y))
                Block(x, y);
    return Position(x0, y0, 7);
}

void tst_Pathfinder::keepsTheStepsNearestTheStartOfALongRoute()
{
    const Position from = DigLongCorridor();
    Pathfinder finder;
    QCOMPARE(int(finder.FindPath(from, Position(from.x + 290, from.y + 10, 7), 10000, 3)), int(Pathfinder::Found));
    const std::vector<uint8_t> &route = finder.GetRoute();
    // The full route has 10 + 290 = 300 steps. The route keeps the 250 nearest the start and
    // leaves out the 50 nearest the target, yet the result is still Found.
    QCOMPARE(route.size(), Pathfinder::kMaxSteps);
    // Stored backward: the ten steps south come last, and the walk ends
    // 240 cells along the eastward leg.
    for (size_t i = 0; i < 10; ++i)
        QCOMPARE(route[route.size() - 1 - i], uint8_t(Direction::South));
    QCOMPARE(Walk(from, route), Position(from.x + 240, from.y + 10, 7));
}

void tst_Pathfinder::countsEveryCellOfALongRouteAgainstTheNodeLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("result");
    // The search reaches the corridor's cells only, the target last.
    QTest::newRow("every cell") << 301 << int(Pathfinder::Found);
    QTest::newRow("one fewer") << 300 << int(Pathfinder::NodeLimit);
}

void tst_Pathfinder::countsEveryCellOfALongRouteAgainstTheNodeLimit()
{
    QFETCH(int, limit);
    QFETCH(int, result);
    const Position from = DigLongCorridor();
    Pathfinder finder;
    QCOMPARE(int(finder.FindPath(from, Position(from.x + 290, from.y + 10, 7), limit, 3)), result);
    // Hitting the limit leaves an empty route, not the steps found so far.
    QCOMPARE(finder.GetRoute().size(), result == Pathfinder::Found ? Pathfinder::kMaxSteps : size_t(0));
}

void tst_Pathfinder::strictModeAvoidsFieldsButNotAsTarget_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("targetX");
    QTest::addColumn<bool>("crossesField");
    // The flags 3 and 2 differ in the lowest bit, which switches strict mode on. Strict goes round
    // the field through the second row in 8 steps; lenient walks the 6 straight ones across it. In
    // the last row the field is the target itself, which strict mode accepts.
    QTest::newRow("strict detours") << 3 << 7206 << false;
    QTest::newRow("lenient goes straight") << 2 << 7206 << true;
    QTest::newRow("strict may end on a field") << 3 << 7203 << true;
}

void tst_Pathfinder::strictModeAvoidsFieldsButNotAsTarget()
{
    QFETCH(int, flags);
    QFETCH(int, targetX);
    QFETCH(bool, crossesField);
    QVERIFY(WorldFixture::LoadData());
    const Position start(7200, 7000, 7);
    Player player(start);
    // Lays two rows of ground with a field in the middle of the upper one. The lower row is what
    // makes a detour possible.
    for (int x = 7200; x <= 7206; ++x) {
        Ground(x, 7000, x == 7203 ? quint32(WorldFixture::Field) : 0u);
        Ground(x, 7001);
    }
    Pathfinder finder;
    const Position target(uint16_t(targetX), 7000, 7);
    QCOMPARE(int(finder.FindPath(start, target, 10000, flags)), int(Pathfinder::Found));
    QCOMPARE(Walk(start, finder.GetRoute()), target);
    QCOMPARE(Crosses(start, finder.GetRoute(), Position(7203, 7000, 7)), crossesField);
}

void tst_Pathfinder::blocksWindowCellsBeyondTheMapSlots_data()
{
    QTest::addColumn<int>("playerEast");
    QTest::addColumn<bool>("crossesBand");
    // The band: the three columns east of the map's slots, in the window's
    // rows once the player stands three east of the map centre.
    QTest::newRow("player at the map centre") << 0 << true;
    QTest::newRow("player three east of the centre") << 3 << false;
}

void tst_Pathfinder::blocksWindowCellsBeyondTheMapSlots()
{
    QFETCH(int, playerEast);
    QFETCH(bool, crossesBand);
    QVERIFY(WorldFixture::LoadData());
    const Position centre(7300, 7100, 7);
    Player player(centre);
    // Fills the map's slots on this floor with ground, up to 12 columns east of the centre. The
    // columns after that have no slot.
    for (int x = centre.x - GameMap::kWest; x <= centre.x + 12; ++x)
        for (int y = centre.y - GameMap::kNorth; y <= centre.y + 8; ++y)
            Ground(x, y);
    const Position start(uint16_t(centre.x + playerEast), centre.y, 7);
    // Moves the player but not the map's centre. The window follows the player, so three steps
    // east it reaches columns 13 to 15, for which the map has no slots, and these count as
    // blocked. With the player at the centre the same columns lie outside the window, and the
    // explored map calls them walkable.
    player.world.localPlayer->SetPosition(start);
    Pathfinder finder;
    // Column 17 lies outside the window in both rows, so the target can be reached either straight
    // through the band or around it.
    const Position target(uint16_t(centre.x + 17), centre.y, 7);
    QCOMPARE(int(finder.FindPath(start, target, 10000, 3)), int(Pathfinder::Found));
    QCOMPARE(Walk(start, finder.GetRoute()), target);
    bool crossed = false;
    for (int x = centre.x + 13; x <= centre.x + 15; ++x)
        for (int y = centre.y - GameMap::kNorth; y <= centre.y + 8; ++y)
            crossed = crossed || Crosses(start, finder.GetRoute(), Position(uint16_t(x), uint16_t(y), 7));
    QCOMPARE(crossed, crossesBand);
}

QTEST_MAIN(tst_Pathfinder)
#include "tst_pathfinder.moc"
