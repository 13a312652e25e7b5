/*
 * Runs Pathfinder::FindPath over small hand-built terrains and random mazes, and checks both the
 * answer code and the route left in GetRoute. Terrain comes from two global sources: Block records
 * cells in the minimap, while Ground and AddMonster fill the map window that a Player object
 * centres on itself. Routes are stored from the end backward, so Walk and Crosses replay them from
 * the last element to compare positions. Nothing here unblocks a minimap cell, so each test that
 * blocks cells works in its own stretch of coordinates. The last test compares whole mazes with a
 * recorded file.
 */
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

// The visible map stays at its start centre (floor 15), so every cell below
// is asked of the explored minimap: unexplored cells are walkable at speed
// 255, cells recorded without a tile are blocked.
class tst_Pathfinder : public QObject
{
    Q_OBJECT
private slots:
    void answersBeforeSearching_data();
    void answersBeforeSearching();
    void prefersStraightStepsOnOpenGround_data();
    void prefersStraightStepsOnOpenGround();
    void stepsDiagonallyBetweenBlockedNeighbours();
    void reportsNoRouteFromAnEnclosedStart();
    void stopsAtTheNodeLimitForAnUnreachableTarget();
    void stopsAtTheNodeLimitEvenWhenARouteExists();
    void keepsTheStepsNearestTheStartOfALongRoute();
    void searchesAcrossTheEastEdgeOfTheKeys();
    // With a local player: tiles inside its map window, the minimap outside.
    void routesOverTilesInsideTheWindowAndMinimapOutside();
    void blockedTargetTileAnswersAtOnce_data();
    void blockedTargetTileAnswersAtOnce();
    void strictModeAvoidsFieldsButNotAsTarget_data();
    void strictModeAvoidsFieldsButNotAsTarget();
    void detoursAroundACreatureOnlyWhileItBlocks_data();
    void detoursAroundACreatureOnlyWhileItBlocks();
    void routesOfRandomMazesAreTheRecordedOnes();
    void cleanupTestCase();

private:
    // Scoped setup for tests that need a local player. The test macros return early on failure, so
    // the global player and map centre are put back in the destructor, which runs on that path
    // too.
    struct Player
    {
        Player(const Position &at);
        ~Player();
        // As a member it is built before the constructor body, which adds the player to its state,
        // and is destroyed only after the destructor body has let go of the global player.
        WorldFixture::Session session;
    };
    // Puts a ground item, then the optional extra, on a tile of floor 7. It adds to whatever the
    // tile holds and clears nothing.
    static std::shared_ptr<Tile> Ground(int x, int y, quint32 extra = 0);
    // The creature id is fixed at 5, so a session can hold one such monster. It is given health
    // and marked present because a dead or absent creature does not block.
    static std::shared_ptr<Creature> AddMonster(Player &player, const Position &at);
    static void Block(int x, int y, int z = 7);
    static Position Walk(Position from, const std::vector<uint8_t> &route);
    // The start cell does not count unless the route comes back to it; the target does, being the
    // last cell entered.
    static bool Crosses(Position from, const std::vector<uint8_t> &route, const Position &cell);
};

void tst_Pathfinder::Block(int x, int y, int z)
{
    MinimapManager::Instance().GetMinimap(-1)->UpdateFromTile(Position(uint16_t(x), uint16_t(y), uint8_t(z)),
                                                              nullptr, true);
}

// Applies the route (stored from the end backward) from its start.
Position tst_Pathfinder::Walk(Position p, const std::vector<uint8_t> &route)
{
    for (auto it = route.rbegin(); it != route.rend(); ++it) {
        const uint8_t d = *it;
        // The four checks are independent because a diagonal passes two of them: SouthEast adds 1
        // to x and 1 to y.
        if (Direction::HeadsEast(d))
            ++p.x;
        if (Direction::HeadsWest(d))
            --p.x;
        if (Direction::HeadsSouth(d))
            ++p.y;
        if (Direction::HeadsNorth(d))
            --p.y;
    }
    return p;
}

// Whether the route from its start enters cell.
bool tst_Pathfinder::Crosses(Position p, const std::vector<uint8_t> &route, const Position &cell)
{
    for (auto it = route.rbegin(); it != route.rend(); ++it) {
        p = Walk(p, {*it});
        if (p == cell)
            return true;
    }
    return false;
}

void tst_Pathfinder::searchesAcrossTheEastEdgeOfTheKeys()
{
    // Keys of cells near x = 65535 stay distinct, so the search neither
    // confuses cells nor loops.
    Pathfinder finder;
    const Position from(65530, 1100, 7);
    const Position to(65535, 1102, 7);
    QCOMPARE(int(finder.FindPath(from, to, 10000, 3)), int(Pathfinder::Found));
    // Five steps east and two south. 65535 is the largest x that 16 bits hold, so the target lies
    // in the last column.
    QCOMPARE(int(finder.GetRoute().size()), 7);
    QCOMPARE(Walk(from, finder.GetRoute()), to);
}

tst_Pathfinder::Player::Player(const Position &at)
{
    // The map is centred before anything is placed, so that the tiles a test adds next fall in the
    // window around the player.
    GameMap::Instance().SetCentre(at);
    const std::shared_ptr<Creature> player = Creature::Create(1);
    player->SetPosition(at);
    player->SetHealthPercent(100);
    player->SetPresent(true);
    PlayerSession::Instance().localPlayer = player;
    session.State().AddCreature(player);
}

tst_Pathfinder::Player::~Player()
{
    PlayerSession::Instance().localPlayer.reset();
    GameMap::Instance().SetCentre(Position());
}

std::shared_ptr<Tile> tst_Pathfinder::Ground(int x, int y, quint32 extra)
{
    const std::shared_ptr<Tile> tile = GameMap::Instance().GetTile(Position(uint16_t(x), uint16_t(y), 7), true);
    tile->AddItem(CreateItem(WorldFixture::Ground, 1), -1);
    if (extra)
        tile->AddItem(CreateItem(extra, 1), -1);
    return tile;
}

std::shared_ptr<Creature> tst_Pathfinder::AddMonster(Player &player, const Position &at)
{
    const std::shared_ptr<Creature> m = Creature::Create(5);
    m->SetKind('M');
    m->SetHealthPercent(100);
    m->SetPosition(at);
    m->SetPresent(true);
    player.session.State().AddCreature(m);
    return m;
}

void tst_Pathfinder::cleanupTestCase() { GameMap::Instance().SetCentre(Position()); }

void tst_Pathfinder::answersBeforeSearching_data()
{
    QTest::addColumn<Position>("from");
    QTest::addColumn<Position>("to");
    QTest::addColumn<int>("result");
    // These answers leave the route empty. A target on another floor is NoRoute even when it is
    // straight below the start.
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
    QTest::newRow("two east, two south") << Position(1102, 1102, 7) << 4;
    QTest::newRow("five east") << Position(1105, 1100, 7) << 5;
    QTest::newRow("three north-west") << Position(1097, 1097, 7) << 6;
    // One step diagonally would reach this cell, but it costs as much as three straight steps, so
    // north and east at a cost of two wins.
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
    // East and south of the start are blocked. The diagonal may still pass between them, and its
    // cost of three beats the shortest straight way round, which takes six steps.
    Block(2101, 2100);
    Block(2100, 2101);
    Pathfinder finder;
    QCOMPARE(int(finder.FindPath(Position(2100, 2100, 7), Position(2101, 2101, 7), 10000, 3)),
             int(Pathfinder::Found));
    QCOMPARE(finder.GetRoute(), std::vector<uint8_t>{Direction::SouthEast});
}

void tst_Pathfinder::reportsNoRouteFromAnEnclosedStart()
{
    // With all eight neighbours blocked the search runs out of cells at once, so the answer is
    // NoRoute and not NodeLimit.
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
    // Here the ring is around the target. The open ground around the start never runs out, so the
    // search ends only by using up its 10000 nodes.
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
    // The same finder serves both searches, so a search that was cut off must leave nothing behind
    // that spoils the next one. Ten nodes cannot cover the 50 steps.
    Pathfinder finder;
    QCOMPARE(int(finder.FindPath(Position(5100, 5100, 7), Position(5150, 5100, 7), 10, 3)),
             int(Pathfinder::NodeLimit));
    QCOMPARE(int(finder.FindPath(Position(5100, 5100, 7), Position(5150, 5100, 7), 10000, 3)),
             int(Pathfinder::Found));
}

void tst_Pathfinder::keepsTheStepsNearestTheStartOfALongRoute()
{
    // A corridor: 10 cells south from the start, then 290 east.
    const int x0 = 6100, y0 = 6100;
    auto inCorridor = [&](int x, int y) {
        return (x == x0 && y >= y0 && y <= y0 + 10) || (y == y0 + 10 && x >= x0 && x <= x0 + 290);
    };
    // The blocked border is one cell wide all round, corners included, because a diagonal step
    // could otherwise slip out of the corridor.
    for (int x = x0 - 1; x <= x0 + 291; ++x)
        for (int y = y0 - 1; y <= y0 + 11; ++y)
            if (!inCorridor(x, y))
                Block(x, y);
    Pathfinder finder;
    const Position from(x0, y0, 7);
    QCOMPARE(int(finder.FindPath(from, Position(x0 + 290, y0 + 10, 7), 10000, 3)), int(Pathfinder::Found));
    const std::vector<uint8_t> &route = finder.GetRoute();
    // The full way has 300 steps. The 50 nearest the target are dropped, which leaves 10 south and
    // 240 east. The corner is not cut, since a diagonal costs three against two for the straight
    // steps.
    QCOMPARE(route.size(), Pathfinder::kMaxSteps);
    // Stored backward: the ten steps south come last, and the walk ends
    // 240 cells along the eastward leg.
    for (size_t i = 0; i < 10; ++i)
        QCOMPARE(route[route.size() - 1 - i], uint8_t(Direction::South));
    QCOMPARE(Walk(from, route), Position(x0 + 240, y0 + 10, 7));
}

void tst_Pathfinder::routesOverTilesInsideTheWindowAndMinimapOutside()
{
    QVERIFY(WorldFixture::LoadData());
    const Position start(7000, 7000, 7);
    Player player(start);
    // The row of tiles ends at 7012, the last column of the window, 12 cells east of the player.
    // In the west it stops at 6990, so the cell beyond it has no tile and closes that end.
    for (int x = 6990; x <= 7012; ++x)
        Ground(x, 7000);
    Pathfinder finder;
    const Position target(7020, 7000, 7);
    QCOMPARE(int(finder.FindPath(start, target, 10000, 3)), int(Pathfinder::Found));
    // The first 12 steps run over tiles and the last 8 over unexplored minimap cells.
    QCOMPARE(finder.GetRoute(), std::vector<uint8_t>(20, Direction::East));
    // Cells inside the window without a tile are blocked; once the minimap
    // knows the cells just outside as blocked, nothing is left.
    for (int y = 6999; y <= 7001; ++y)
        Block(7013, y);
    QCOMPARE(int(finder.FindPath(start, target, 10000, 3)), int(Pathfinder::NoRoute));
}

void tst_Pathfinder::blockedTargetTileAnswersAtOnce_data()
{
    QTest::addColumn<bool>("wall");
    QTest::addColumn<bool>("monster");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("result");
    // Flags are two bits. Bit 0 is the strict mode that avoids fields; bit 1 makes creatures count
    // as obstacles. A wall blocks whatever the flags, while the monster blocks with 3 and not with
    // 1.
    QTest::newRow("wall") << true << false << 3 << int(Pathfinder::NoRoute);
    QTest::newRow("wall, lenient") << true << false << 0 << int(Pathfinder::NoRoute);
    QTest::newRow("monster counted") << false << true << 3 << int(Pathfinder::NoRoute);
    QTest::newRow("monster not counted") << false << true << 1 << int(Pathfinder::Found);
    QTest::newRow("free ground") << false << false << 3 << int(Pathfinder::Found);
}

void tst_Pathfinder::blockedTargetTileAnswersAtOnce()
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
    // result is also the expected value of the row, so the route is checked just where one must
    // exist.
    if (result == Pathfinder::Found)
        QCOMPARE(finder.GetRoute(), std::vector<uint8_t>(2, Direction::East));
}

void tst_Pathfinder::strictModeAvoidsFieldsButNotAsTarget_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("targetX");
    QTest::addColumn<bool>("crossesField");
    QTest::newRow("strict detours") << 3 << 7206 << false;
    QTest::newRow("lenient goes straight") << 2 << 7206 << true;
    // The target is the field itself. Strict mode keeps fields out of the way there but accepts
    // one as the last cell, so Crosses reports true.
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
    for (int x = 7200; x <= 7206; ++x) {
        // The field lies in the upper row only. The lower row is the one way round it, because the
        // cells beside the two rows have no tiles and are blocked. Going down and up again makes 8
        // steps instead of 6.
        Ground(x, 7000, x == 7203 ? quint32(WorldFixture::Field) : 0u);
        Ground(x, 7001);
    }
    Pathfinder finder;
    const Position target(uint16_t(targetX), 7000, 7);
    QCOMPARE(int(finder.FindPath(start, target, 10000, flags)), int(Pathfinder::Found));
    QCOMPARE(Walk(start, finder.GetRoute()), target);
    QCOMPARE(Crosses(start, finder.GetRoute(), Position(7203, 7000, 7)), crossesField);
}

void tst_Pathfinder::detoursAroundACreatureOnlyWhileItBlocks_data()
{
    // Where the monster stands for the first search, and what happens to it
    // before the second.
    QTest::addColumn<bool>("inTheWayFirst");
    QTest::addColumn<QString>("change");
    // This is the one row in which the monster starts aside, so here the second search must
    // detour; in the others the second must go straight.
    QTest::newRow("steps into the way") << false << "moves";
    QTest::newRow("steps out of the way") << true << "moves";
    QTest::newRow("dies") << true << "dies";
    QTest::newRow("disappears") << true << "disappears";
    QTest::newRow("turns passable") << true << "passable";
}

void tst_Pathfinder::detoursAroundACreatureOnlyWhileItBlocks()
{
    QFETCH(bool, inTheWayFirst);
    QFETCH(QString, change);
    QVERIFY(WorldFixture::LoadData());
    const Position start(7300, 7000, 7);
    Player player(start);
    for (int x = 7300; x <= 7306; ++x) {
        Ground(x, 7000);
        Ground(x, 7001);
    }
    const Position inTheWay(7303, 7000, 7), aside(7305, 7001, 7);
    const std::shared_ptr<Creature> monster = AddMonster(player, inTheWayFirst ? inTheWay : aside);
    const Position target(7306, 7000, 7);
    // One finder is kept for both searches, so the second must see the creature's new state and
    // not reuse what the first one learned about the cells.
    Pathfinder finder;
    const auto search = [&](bool blocked) {
        QCOMPARE(int(finder.FindPath(start, target, 10000, 3)), int(Pathfinder::Found));
        QCOMPARE(Walk(start, finder.GetRoute()), target);
        QCOMPARE(Crosses(start, finder.GetRoute(), inTheWay), !blocked);
        if (!blocked)
            QCOMPARE(finder.GetRoute(), std::vector<uint8_t>(6, Direction::East));
    };
    search(inTheWayFirst);
    // A failed QCOMPARE inside the lambda returns from the lambda only, so the test has to stop
    // itself before it changes the monster.
    if (QTest::currentTestFailed())
        return;
    // The last branch takes any text not named above it. A new row in the data needs its own
    // branch, or it will silently make the monster passable.
    if (change == "moves")
        monster->SetPosition(inTheWayFirst ? aside : inTheWay);
    else if (change == "dies")
        monster->SetHealthPercent(0);
    else if (change == "disappears")
        monster->SetPresent(false);
    else
        monster->SetPassable(true);
    search(!inTheWayFirst);
    // Not counted, it is never in the way.
    if (!inTheWayFirst) {
        // The monster now stands in the way, but without bit 1 in the flags the straight route
        // must come back.
        QCOMPARE(int(finder.FindPath(start, target, 10000, 1)), int(Pathfinder::Found));
        QCOMPARE(finder.GetRoute(), std::vector<uint8_t>(6, Direction::East));
    }
}

// Mazes of walls, fields and slow ground from a seeded generator, some in
// the window of tiles, some in the minimap only; every search's answer and
// route is compared with a recording made by an earlier implementation of
// the same rules (KV_WRITE_GOLDEN=1 records anew).
void tst_Pathfinder::routesOfRandomMazesAreTheRecordedOnes()
{
    QVERIFY(WorldFixture::LoadData());
    // The C++ standard fixes the output of mt19937 for a seed, and pick takes a plain remainder,
    // because the results of the standard distributions differ between libraries. Each draw shifts
    // all later ones, so adding, removing or reordering a pick call makes the recording useless.
    std::mt19937 random(77);
    const auto pick = [&](int n) { return int(random() % quint32(n)); };
    QStringList lines;
    const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1);
    for (int maze = 0; maze < 24; ++maze) {
        const bool inWindow = maze % 2 == 0;
        const Position centre(uint16_t(9000 + 100 * maze), 9000, 7);
        std::unique_ptr<Player> player;
        // Created before the tiles, since its constructor centres the map. It dies at the end of
        // each round, which puts the centre back, so the following maze is read from the minimap.
        if (inWindow)
            player = std::make_unique<Player>(centre);
        for (int x = centre.x - 11; x <= centre.x + 12; ++x)
            for (int y = centre.y - 7; y <= centre.y + 8; ++y) {
                const Position p(uint16_t(x), uint16_t(y), 7);
                // Of ten kinds, 0 is a wall, 1 a field, 2 slow ground, 3 a tile without ground,
                // and 4 a cell left unexplored when the maze is outside the window. The rest, and
                // 4 inside the window, are plain ground.
                const int kind = pick(10);
                const quint32 extra = kind == 0 ? quint32(WorldFixture::Wall) : kind == 1 ? quint32(WorldFixture::Field) : 0u;
                const quint32 ground = kind == 2 ? quint32(WorldFixture::SlowGround) : quint32(WorldFixture::Ground);
                // Outside the window the tile is a temporary that only feeds UpdateFromTile; the
                // search sees what the minimap recorded from it.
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
            // Offsets run from -10 to 10 in x and from -6 to 6 in y, so both ends lie inside the
            // maze, which reaches at least one cell further on each side.
            const Position from(uint16_t(centre.x - 10 + fromX), uint16_t(centre.y - 6 + fromY), 7);
            const Position to(uint16_t(centre.x - 10 + toX), uint16_t(centre.y - 6 + toY), 7);
            // Draws 0 to 3, so the mazes cover every combination of the two flag bits.
            const int flags = pick(4);
            // The last search of each maze gets a low limit, so that answers of a search cut short
            // can be recorded too.
            const int limit = search == 5 ? 40 : 10000;
            Pathfinder finder;
            const int result = finder.FindPath(from, to, limit, flags);
            QString line = QStringLiteral("%1 %2,%3 -> %4,%5 flags %6 limit %7: %8 ")
                               .arg(maze).arg(from.x).arg(from.y).arg(to.x).arg(to.y).arg(flags).arg(limit).arg(result);
            for (uint8_t d : finder.GetRoute())
                line += QString::number(d);
            lines << line;
        }
    }
    const QByteArray text = lines.join(QLatin1Char('\n')).toUtf8() + '\n';
    QFile file(QStringLiteral(KV_TEST_DATA_DIR "/routes.golden"));
    // Unset or 0 means compare. When recording, the test returns before any comparison, so such a
    // run says nothing about whether the routes are still the same.
    if (qEnvironmentVariableIntValue("KV_WRITE_GOLDEN")) {
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        return;
    }
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    // Both texts end in a line break, so both lists end in an empty element and their sizes stay
    // comparable: 144 searches give 145 elements.
    const QList<QByteArray> want = file.readAll().split('\n'), got = text.split('\n');
    // Lines are compared before the counts, so a failure shows the first search that differs, with
    // its maze, ends, flags and limit.
    for (int i = 0; i < qMin(want.size(), got.size()); ++i)
        QCOMPARE(got[i], want[i]);
    QCOMPARE(got.size(), want.size());
}

QTEST_MAIN(tst_Pathfinder)
#include "tst_pathfinder.moc"
