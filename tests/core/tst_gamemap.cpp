/*
 * Exercises GameMap, a single shared map that holds tiles in a window of 24 columns, 16 rows and
 * 15 floors around a movable centre. The map outlives each test, so tests use coordinates of their
 * own or call FreshMap, which empties the window by moving it away and back. Put then lays items
 * on tiles near (3000, 3000) for the queries to read. Handlers, view sources and the local player
 * set by a test are cleared again, since they would otherwise reach into later tests.
 */
#include "WorldSession.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/Item.h"
#include "minimap/Minimap.h"
#include "minimap/MinimapManager.h"
#include "world/GameMap.h"
#include "world/MapViewSource.h"
#include "world/Creature.h"
#include "world/Tile.h"

#include <QRandomGenerator>
#include <QtTest>
#include <iterator>

namespace {

// Gives the map a view centre that differs from its own centre. The map receives only a pointer to
// it, so the view source must be unset before the object goes out of scope.
class FixedView : public MapViewSource
{
public:
    explicit FixedView(const Position &p) : m_p(p) {}
    Position GetViewCentre() const override { return m_p; }

private:
    Position m_p;
};

} // namespace

class tst_GameMap : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void holdsTilesOnlyInsideTheWindow_data();
    void holdsTilesOnlyInsideTheWindow();
    void slotIndexCountsFloorsFastest_data();
    void slotIndexCountsFloorsFastest();
    void floorRangeFollowsTheCentre_data();
    void floorRangeFollowsTheCentre();
    void recentringOnTheSameCellKeepsTheMovedFlag();
    void recentringByOneColumnKeepsEveryTileThatStaysInside();
    void floorChangeRecordsOnlyTilesOfTheNewFloor();
    void areaIdIsNotStoredWithoutGameState();
    void screenCellsCountFromTheViewCentre();
    void areaChangeForgetsCreaturesButThePlayer();
    void itemsAroundLookAtTheFourCellsNorthWest_data();
    void itemsAroundLookAtTheFourCellsNorthWest();
    void neighbourFlagLooksAtTheFourSides_data();
    void neighbourFlagLooksAtTheFourSides();
    void sightNeedsPathableCellsAndAnOccupiedTarget_data();
    void sightNeedsPathableCellsAndAnOccupiedTarget();
    void tickKeepsOnlyItemsThatStillNeedIt();
    void registersOnlyItemsThatNeedTicks();
    void syncedItemsStartInStepWithTheFirstMatch();
    void itemPutOnATileTakesTheChosenStart();
    void continuousItemStartsOnARandomFrameButTheLast();
    void walkCellsFollowTheTilesOfTheirSlots();

private:
    // The pointers are weak so that the caller can see which tiles the map lets go; shared ones
    // would keep every tile alive.
    static void FillWindow(std::vector<std::weak_ptr<Tile>> &tiles);
};

void tst_GameMap::initTestCase() { QVERIFY(WorldFixture::LoadData()); }

// The window is lopsided: 11 columns west and 12 east of the centre, 7 rows north and 8 south.
// With the centre itself that makes 11 + 1 + 12 = 24 columns and 7 + 1 + 8 = 16 rows. The rows
// pair the last cell inside with the first one outside, and floors end at 14.
void tst_GameMap::holdsTilesOnlyInsideTheWindow_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<int>("z");
    QTest::addColumn<bool>("inside");
    QTest::newRow("centre") << 0 << 0 << 7 << true;
    QTest::newRow("11 west") << -11 << 0 << 7 << true;
    QTest::newRow("12 west") << -12 << 0 << 7 << false;
    QTest::newRow("12 east") << 12 << 0 << 7 << true;
    QTest::newRow("13 east") << 13 << 0 << 7 << false;
    QTest::newRow("7 north") << 0 << -7 << 7 << true;
    QTest::newRow("8 north") << 0 << -8 << 7 << false;
    QTest::newRow("8 south") << 0 << 8 << 7 << true;
    QTest::newRow("9 south") << 0 << 9 << 7 << false;
    QTest::newRow("floor 0") << 0 << 0 << 0 << true;
    QTest::newRow("floor 14") << 0 << 0 << 14 << true;
    QTest::newRow("floor 15") << 0 << 0 << 15 << false;
    QTest::newRow("south-east corner") << 12 << 8 << 3 << true;
}

void tst_GameMap::holdsTilesOnlyInsideTheWindow()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(int, z);
    QFETCH(bool, inside);
    GameMap &map = GameMap::Instance();
    map.SetCentre(Position(1000, 1000, 7));
    const Position p(uint16_t(1000 + dx), uint16_t(1000 + dy), uint8_t(z));
    const std::shared_ptr<Tile> tile = map.GetTile(p, true);
    QCOMPARE(bool(tile), inside);
    if (inside) {
        QCOMPARE(tile->GetPosition(), p);
        // A lookup that may not create must return the very same tile, which shows that the first
        // call stored it.
        QCOMPARE(map.GetTile(p, false), tile);
    }
}

// With the centre at (100, 100) the window's north-west corner is (89, 93), and the slot is
// (column * 16 + row) * 15 + floor. The centre is column 11, row 7, floor 7: (176 + 7) * 15 + 7 =
// 2752. The last slot is (23 * 16 + 15) * 15 + 14 = 5759. A cell outside, such as x = 88, gives
// -1.
void tst_GameMap::slotIndexCountsFloorsFastest_data()
{
    QTest::addColumn<Position>("p");
    QTest::addColumn<int>("slot");
    QTest::newRow("north-west corner, floor 0") << Position(89, 93, 0) << 0;
    QTest::newRow("next floor") << Position(89, 93, 1) << 1;
    QTest::newRow("next row") << Position(89, 94, 0) << 15;
    QTest::newRow("next column") << Position(90, 93, 0) << 16 * 15;
    QTest::newRow("centre on 7") << Position(100, 100, 7) << (11 * 16 + 7) * 15 + 7;
    QTest::newRow("last slot") << Position(112, 108, 14) << GameMap::kSlotCount - 1;
    QTest::newRow("outside") << Position(88, 100, 7) << -1;
}

void tst_GameMap::slotIndexCountsFloorsFastest()
{
    QFETCH(Position, p);
    QFETCH(int, slot);
    // The centre is passed in, so the result does not depend on where earlier tests left the map.
    QCOMPARE(GameMap::SlotIndex(Position(100, 100, 7), p), slot);
}

// On the ground floor and in the sky the range is 0 to 7. Below ground it starts at the centre's
// own floor and reaches two further, but not past 14: floor 12 gives 12 to 14, floor 13 only 13 to
// 14.
void tst_GameMap::floorRangeFollowsTheCentre_data()
{
    QTest::addColumn<int>("z");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("sky") << 0 << 0 << 7;
    QTest::newRow("ground") << 7 << 0 << 7;
    QTest::newRow("first cellar") << 8 << 8 << 10;
    QTest::newRow("floor 12") << 12 << 12 << 14;
    QTest::newRow("floor 13") << 13 << 13 << 14;
    QTest::newRow("floor 14") << 14 << 14 << 14;
}

void tst_GameMap::floorRangeFollowsTheCentre()
{
    QFETCH(int, z);
    QFETCH(int, first);
    QFETCH(int, last);
    GameMap &map = GameMap::Instance();
    map.SetCentre(Position(1000, 1000, uint8_t(z)));
    QCOMPARE(map.GetFirstFloor(), first);
    QCOMPARE(map.GetLastFloor(), last);
}

void tst_GameMap::recentringOnTheSameCellKeepsTheMovedFlag()
{
    GameMap &map = GameMap::Instance();
    // No other test centres on this cell, so this is a real move whatever ran before.
    map.SetCentre(Position(1200, 1200, 7));
    QVERIFY(map.IsMoved());
    map.ClearMoved();
    map.SetCentre(Position(1200, 1200, 7));
    QVERIFY(!map.IsMoved());
    // A change of floor alone counts as a move.
    map.SetCentre(Position(1200, 1200, 6));
    QVERIFY(map.IsMoved());
}

// Every slot of the window around (1500, 1500, 7) holds a tile.
void tst_GameMap::FillWindow(std::vector<std::weak_ptr<Tile>> &tiles)
{
    GameMap &map = GameMap::Instance();
    map.SetCentre(Position(1500, 1500, 7));
    tiles.clear();
    // The loops run in the order of the slot index, columns outermost and floors innermost, over
    // both ends of the window: 24 * 16 * 15 = 5760 tiles.
    for (int x = 1500 - 11; x <= 1500 + 12; ++x)
        for (int y = 1500 - 7; y <= 1500 + 8; ++y)
            for (int z = 0; z < 15; ++z)
                tiles.push_back(map.GetTile(Position(uint16_t(x), uint16_t(y), uint8_t(z)), true));
}

void tst_GameMap::recentringByOneColumnKeepsEveryTileThatStaysInside()
{
    std::vector<std::weak_ptr<Tile>> tiles;
    FillWindow(tiles);
    QCOMPARE(int(tiles.size()), GameMap::kSlotCount);
    GameMap &map = GameMap::Instance();
    // One step east drops column 1489 and takes in column 1513; the 23 columns between belong to
    // both windows.
    map.SetCentre(Position(1501, 1500, 7));

    int kept = 0;
    for (const std::weak_ptr<Tile> &weak : tiles) {
        const std::shared_ptr<Tile> tile = weak.lock();
        // An expired pointer is a tile the map released; how many there are follows from the count
        // below.
        if (!tile)
            continue;
        ++kept;
        QVERIFY(tile->GetPosition().x != 1500 - 11);
        // The tile must be found under its own position and be the same object, not a new one made
        // for that cell.
        QCOMPARE(map.GetTile(tile->GetPosition(), false), tile);
    }
    // 23 of the 24 columns survive, which is 5520 of 5760 tiles.
    QCOMPARE(kept, 15 * 23 * 16);
    // The new east column is empty, the released west column gone.
    QVERIFY(!map.GetTile(Position(1501 + 12, 1500, 7), false));
    for (const std::weak_ptr<Tile> &weak : tiles) {
        if (const std::shared_ptr<Tile> tile = weak.lock())
            QVERIFY(tile->GetPosition().x >= 1501 - 11);
    }
}

void tst_GameMap::floorChangeRecordsOnlyTilesOfTheNewFloor()
{
    GameMap &map = GameMap::Instance();
    map.SetCentre(Position(1800, 1800, 7));
    // Both tiles are made in the same way while the centre is on floor 7. Only the one on floor 6
    // has a minimap cell after the move, so creating a tile is not what records it.
    map.GetTile(Position(1801, 1800, 6), true);
    map.GetTile(Position(1801, 1800, 5), true);
    map.SetCentre(Position(1800, 1800, 6));
    const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1);
    // A seen tile without ground reads blocked at its ground speed.
    QCOMPARE(int(minimap->GetCell(Position(1801, 1800, 6)).speed), 100);
    QCOMPARE(int(minimap->GetCell(Position(1801, 1800, 6)).flags), 0);
    // Floor 5 is inside the window too, but it is not the new floor, so its cell still has the
    // default value.
    QCOMPARE(minimap->GetCell(Position(1801, 1800, 5)), MinimapCell());
}

void tst_GameMap::areaIdIsNotStoredWithoutGameState()
{
    GameMap &map = GameMap::Instance();
    // No session is set up here. The new id differs from the current one, so a map that accepted
    // it would both change its area and call the handler.
    const int before = map.GetAreaId();
    int told = 0;
    map.SetAreaChangeHandler([&](int) { ++told; });
    map.SetAreaId(before + 5);
    QCOMPARE(map.GetAreaId(), before);
    QCOMPARE(told, 0);
    // The handler refers to a local counter and must not outlive it.
    map.SetAreaChangeHandler(nullptr);
}

void tst_GameMap::screenCellsCountFromTheViewCentre()
{
    GameMap &map = GameMap::Instance();
    map.SetCentre(Position(2000, 2000, 7));
    // The view centre is one column east of the map's centre, so a result counted from the wrong
    // one would be off by one.
    const FixedView view(Position(2001, 2000, 7));
    map.SetViewSource(&view);
    // The view centre is cell (12, 8) and other positions are offset from it: (1990, 1995) lies 11
    // west and 5 north, which gives (1, 3).
    QCOMPARE(map.GetScreenCell(Position(2001, 2000, 7)), std::make_pair(12, 8));
    QCOMPARE(map.GetScreenCell(Position(1990, 1995, 7)), std::make_pair(1, 3));
    // GetTileAtScreenCell counts from another corner than GetScreenCell. Its cell (0, 0) is 10
    // west and 6 north of the view centre, a position that GetScreenCell would number (2, 2).
    const std::shared_ptr<Tile> corner = map.GetTile(Position(2001 - 10, 2000 - 6, 7), true);
    QCOMPARE(map.GetTileAtScreenCell(0, 0), corner);
    QVERIFY(!map.GetTileAtScreenCell(1, 0));
    map.SetViewSource(nullptr);
    // Without a view source the map's own centre takes the place of the view centre.
    QCOMPARE(map.GetScreenCell(Position(2000, 2000, 7)), std::make_pair(12, 8));
}

void tst_GameMap::areaChangeForgetsCreaturesButThePlayer()
{
    WorldFixture::Session session;
    GameState &state = session.State();
    GameMap &map = GameMap::Instance();
    map.SetCentre(Position(2200, 2200, 7));
    const std::shared_ptr<Tile> tile = map.GetTile(Position(2200, 2200, 7), true);
    const std::shared_ptr<Creature> player = Creature::Create(1);
    const std::shared_ptr<Creature> other = Creature::Create(2);
    for (const auto &c : {player, other}) {
        c->SetHealthPercent(100);
        c->SetPresent(true);
        c->SetPosition(tile->GetPosition());
        state.AddCreature(c);
        tile->AddCreature(c);
    }
    // The map spares the creature held here when the area changes, so it has to be set before
    // SetAreaId.
    PlayerSession::Instance().localPlayer = player;
    int oldArea = 0;
    map.SetAreaChangeHandler([&](int id) { oldArea = id; });
    const int before = map.GetAreaId();
    // Setting the current id again is no change, and the handler stays silent.
    map.SetAreaId(before);
    QCOMPARE(oldArea, 0);
    map.SetAreaId(before + 1);
    QCOMPARE(map.GetAreaId(), before + 1);
    // The handler receives the id of the area being left, not the new one.
    QCOMPARE(oldArea, before);
    QCOMPARE(state.FindCreature(1), player);
    QVERIFY(!state.FindCreature(2));
    QCOMPARE(int(tile->GetCreatures().size()), 2); // tiles are left alone
    map.SetAreaChangeHandler(nullptr);
    // The session object is shared, so the creature would stay the local player in later tests.
    PlayerSession::Instance().localPlayer.reset();
}

namespace {

// The tile at (x, y) of floor 7 near (3000, 3000) holding these items.
std::shared_ptr<Tile> Put(int x, int y, std::initializer_list<quint32> types)
{
    const std::shared_ptr<Tile> tile =
        GameMap::Instance().GetTile(Position(uint16_t(3000 + x), uint16_t(3000 + y), 7), true);
    // Inserting at the current count appends, so the items lie in the order listed. A second Put
    // on the same cell adds to what is already there, and an empty list just creates the tile.
    for (quint32 type : types)
        tile->AddItem(CreateItem(type, 1), tile->GetItemCount());
    return tile;
}

// The two centres are 6000 cells apart, so their windows share no cell and the first move releases
// every tile near (3000, 3000). Both moves are needed: setting the centre where it already is
// would leave the tiles in place.
void FreshMap()
{
    GameMap &map = GameMap::Instance();
    map.SetCentre(Position(9000, 9000, 7));
    map.SetCentre(Position(3000, 3000, 7));
}

} // namespace

// Each row puts a single ground item near the queried cell. Only the cell itself and its north,
// west and north-west neighbours count, so an item to the east or south is not seen.
void tst_GameMap::itemsAroundLookAtTheFourCellsNorthWest_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("covered");
    QTest::newRow("own cell") << 0 << 0 << true;
    QTest::newRow("north") << 0 << -1 << true;
    QTest::newRow("west") << -1 << 0 << true;
    QTest::newRow("north-west") << -1 << -1 << true;
    QTest::newRow("east") << 1 << 0 << false;
    QTest::newRow("south") << 0 << 1 << false;
    QTest::newRow("two north") << 0 << -2 << false;
}

void tst_GameMap::itemsAroundLookAtTheFourCellsNorthWest()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(bool, covered);
    FreshMap();
    Put(dx, dy, {WorldFixture::Ground});
    // This tile is far from every offset in the rows, so the second query meets nothing but the
    // empty tile.
    Put(5, 5, {}); // an empty tile covers nothing
    QCOMPARE(GameMap::Instance().HasItemsAround(Position(3000, 3000, 7)), covered);
    QVERIFY(!GameMap::Instance().HasItemsAround(Position(3005, 3005, 7)));
}

// The railing counts only on the four cells that share a side with the queried one; on the cell
// itself or at a corner it does not.
void tst_GameMap::neighbourFlagLooksAtTheFourSides_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("next");
    QTest::newRow("west") << -1 << 0 << true;
    QTest::newRow("north") << 0 << -1 << true;
    QTest::newRow("south") << 0 << 1 << true;
    QTest::newRow("east") << 1 << 0 << true;
    QTest::newRow("own cell") << 0 << 0 << false;
    QTest::newRow("diagonal") << 1 << 1 << false;
}

void tst_GameMap::neighbourFlagLooksAtTheFourSides()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(bool, next);
    FreshMap();
    Put(dx, dy, {WorldFixture::Ground, WorldFixture::Railing});
    QCOMPARE(GameMap::Instance().IsNextToNeighbourFlag(Position(3000, 3000, 7)), next);
}

// The line from (2, 0) to (4, 4) passes through (3, 2) halfway, so the wall blocks it, while the
// line down column 4 runs beside it. The end cell is tested but the start is not: from (0, 4) to
// (2, 4) is clear, the way back is blocked. From a cell to itself is clear even where there is no
// tile.
void tst_GameMap::sightNeedsPathableCellsAndAnOccupiedTarget_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("clear");
    // Open ground over x 0..6, y 0..4, a wall at (3, 2), an empty tile at
    // (6, 4) and a start cell (0, 4) whose tile holds only a wall.
    QTest::newRow("same cell, no tile needed") << QPoint(9, 9) << QPoint(9, 9) << true;
    QTest::newRow("open row") << QPoint(0, 0) << QPoint(6, 0) << true;
    QTest::newRow("open diagonal") << QPoint(0, 0) << QPoint(4, 4) << true;
    QTest::newRow("wall in the way") << QPoint(0, 2) << QPoint(6, 2) << false;
    QTest::newRow("wall beside the line") << QPoint(4, 0) << QPoint(4, 4) << true;
    QTest::newRow("line through the wall cell") << QPoint(2, 0) << QPoint(4, 4) << false;
    QTest::newRow("wall as target") << QPoint(0, 2) << QPoint(3, 2) << false;
    QTest::newRow("empty target tile") << QPoint(5, 4) << QPoint(6, 4) << false;
    QTest::newRow("no target tile") << QPoint(0, 0) << QPoint(0, 6) << false;
    QTest::newRow("out of a wall: start is not tested") << QPoint(0, 4) << QPoint(2, 4) << true;
    QTest::newRow("into the wall the other way") << QPoint(2, 4) << QPoint(0, 4) << false;
}

void tst_GameMap::sightNeedsPathableCellsAndAnOccupiedTarget()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, clear);
    FreshMap();
    // The two cells left out must not get ground: (6, 4) is to be a tile without items, and (0, 4)
    // one with only a wall. The wall at (3, 2) goes on top of its ground.
    for (int x = 0; x <= 6; ++x)
        for (int y = 0; y <= 4; ++y)
            if (!(x == 6 && y == 4) && !(x == 0 && y == 4))
                Put(x, y, {WorldFixture::Ground});
    Put(3, 2, {WorldFixture::Wall});
    Put(6, 4, {});
    Put(0, 4, {WorldFixture::Wall});
    const auto at = [](const QPoint &p) { return Position(uint16_t(3000 + p.x()), uint16_t(3000 + p.y()), 7); };
    QCOMPARE(GameMap::Instance().IsSightClear(at(from), at(to)), clear);
}

void tst_GameMap::tickKeepsOnlyItemsThatStillNeedIt()
{
    FreshMap();
    GameMap &map = GameMap::Instance();
    const std::shared_ptr<Tile> tile = Put(0, 0, {WorldFixture::Ground});
    std::shared_ptr<Item> timed = CreateItem(WorldFixture::Chair, 1);
    // A chair needs no ticks by itself. The remaining time is what makes the map register it, so
    // it is set before the item goes onto the tile.
    timed->SetAttributeU64(AttrRemainingTime, 50);
    tile->AddItem(timed, -1);
    tile->AddItem(CreateItem(WorldFixture::Sparkle, 1), -1);
    // The tile owns the sparkle and is held to the end of the test, so the bare pointer stays
    // valid.
    Item *sparkle = tile->GetItems().back().get();
    QVERIFY(map.IsItemRegistered(timed.get()));
    QVERIFY(map.IsItemRegistered(sparkle));
    // A tick of 30000 takes 30 off the remaining time: 50 becomes 20. The second would pass zero,
    // so the time stops at 0 and the chair is dropped, while the sparkle stays registered.
    map.Tick(30000);
    QCOMPARE(timed->GetAttributeValue64(AttrRemainingTime), quint64(20));
    QVERIFY(map.IsItemRegistered(timed.get()));
    map.Tick(30000); // the countdown runs out
    QCOMPARE(timed->GetAttributeValue64(AttrRemainingTime), quint64(0));
    QVERIFY(!map.IsItemRegistered(timed.get()));
    QVERIFY(map.IsItemRegistered(sparkle));
    map.UnregisterItem(sparkle);
    // Removing an item twice, or a null pointer, has to be harmless.
    map.UnregisterItem(sparkle);
    map.UnregisterItem(nullptr);
    QVERIFY(!map.IsItemRegistered(sparkle));
}

void tst_GameMap::registersOnlyItemsThatNeedTicks()
{
    GameMap &map = GameMap::Instance();
    const std::shared_ptr<Item> still = CreateItem(WorldFixture::Chair, 1);
    const std::shared_ptr<Item> moving = CreateItem(WorldFixture::Glow, 1);
    // Registering is a request: the map ignores the chair and the null pointer and takes only the
    // item that needs ticks.
    map.RegisterItem(still.get());
    map.RegisterItem(moving.get());
    map.RegisterItem(nullptr);
    QVERIFY(!map.IsItemRegistered(still.get()));
    QVERIFY(map.IsItemRegistered(moving.get()));
    // The map was given a bare pointer, so the item is taken out before its owner goes out of
    // scope.
    map.UnregisterItem(moving.get());
    map.RegisterEffectTile(nullptr);
    QVERIFY(!map.IsEffectTileRegistered(nullptr));
}

void tst_GameMap::syncedItemsStartInStepWithTheFirstMatch()
{
    FreshMap();
    GameMap &map = GameMap::Instance();
    const std::shared_ptr<Item> first = CreateItem(WorldFixture::SyncedA, 1);
    Put(2, 1, {})->AddItem(first, 0);
    // A second item of the same type follows the first.
    QCOMPARE(map.ChooseItemAnimation(*CreateItem(WorldFixture::SyncedA, 1)).kind,
             GameMap::ItemAnimationStart::SyncWith);
    // The match is not limited to one type: an item of SyncedB is told to follow the SyncedA item
    // already on the map.
    const std::shared_ptr<Item> other = CreateItem(WorldFixture::SyncedB, 1);
    const GameMap::ItemAnimationStart start = map.ChooseItemAnimation(*other);
    QCOMPARE(start.kind, GameMap::ItemAnimationStart::SyncWith);
    QCOMPARE(start.with, first.get());
    // An item of a still type keeps its own state.
    QCOMPARE(map.ChooseItemAnimation(*CreateItem(WorldFixture::Chair, 1)).kind,
             GameMap::ItemAnimationStart::Keep);
    // The test still owns the first item, so it is alive here. It can no longer be followed
    // because its tile has left the window.
    FreshMap();
    QCOMPARE(map.ChooseItemAnimation(*other).kind, GameMap::ItemAnimationStart::Keep);
}

void tst_GameMap::itemPutOnATileTakesTheChosenStart()
{
    FreshMap();
    const std::shared_ptr<Item> first = CreateItem(WorldFixture::SyncedA, 1);
    // The elapsed time is set with a bit above the low 32. The second item ends up with 1234, so
    // only the low 32 bits reach it, along with frame 1.
    first->SetAnimationState(1, (quint64(1) << 32) + 1234);
    Put(2, 1, {})->AddItem(first, 0);
    const std::shared_ptr<Item> second = CreateItem(WorldFixture::SyncedA, 1);
    Put(3, 1, {})->AddItem(second, 0);
    QCOMPARE(int(second->GetFrameIndex()), 1);
    QCOMPARE(second->GetElapsedUs(), quint64(1234));
}

void tst_GameMap::continuousItemStartsOnARandomFrameButTheLast()
{
    const std::shared_ptr<Item> glow = CreateItem(WorldFixture::Glow, 1);
    // The start is random, so a single draw could meet the bounds by luck; fifty make a wrong
    // range likely to show.
    for (int i = 0; i < 50; ++i) {
        const GameMap::ItemAnimationStart start = GameMap::Instance().ChooseItemAnimation(*glow);
        QCOMPARE(start.kind, GameMap::ItemAnimationStart::Random);
        QCOMPARE(int(start.frame), 0);
        QVERIFY(start.elapsedUs < 100000);
    }
}

namespace {

// Every slot's walk cell is its tile's, or the default where there is none.
bool WalkCellsMatchTiles(QString &mismatch)
{
    GameMap &map = GameMap::Instance();
    const Position c = map.GetCentre();
    // The ranges are built from the map's own constants and cover each slot once, including those
    // without a tile.
    for (int x = c.x - GameMap::kWest; x < c.x - GameMap::kWest + GameMap::kColumns; ++x)
        for (int y = c.y - GameMap::kNorth; y < c.y - GameMap::kNorth + GameMap::kRows; ++y)
            for (int z = 0; z < GameMap::kFloors; ++z) {
                const Position p{uint16_t(x), uint16_t(y), uint8_t(z)};
                // The lookup does not create tiles, so checking leaves the map as it was.
                const Tile *tile = map.TileAt(p, false);
                const WalkCell expected = tile ? tile->GetWalkCell() : WalkCell();
                const WalkCell got = map.WalkCellInSlot(GameMap::SlotIndex(c, p));
                if (got != expected) {
                    mismatch = QString("(%1, %2, %3): flags %4 speed %5, tile has flags %6 speed %7")
                                   .arg(x).arg(y).arg(z).arg(got.itemFlags).arg(got.groundSpeed)
                                   .arg(expected.itemFlags).arg(expected.groundSpeed);
                    return false;
                }
            }
    return true;
}

} // namespace

// Random changes of items and of the centre, and a tile changed after it
// left the window: after each, the grid the path finder reads agrees.
void tst_GameMap::walkCellsFollowTheTilesOfTheirSlots()
{
    using namespace WorldFixture;
    GameMap &map = GameMap::Instance();
    map.SetCentre(Position(4000, 4000, 7));
    const quint32 types[] = {Ground, SlowGround, Wall, Field, Coins, Marker, Chair, Railing, Stair};
    // The fixed seed makes a run repeatable, so the step number in a failure message can be
    // reached again.
    QRandomGenerator random(18);
    std::shared_ptr<Tile> kept;
    QString mismatch;
    for (int step = 0; step < 600; ++step) {
        const Position c = map.GetCentre();
        // Positions stay within 3 cells of the centre and on floors 6 to 8. They are always inside
        // the window, so the tile exists, and they repeat often enough for items to pile up.
        const Position p(uint16_t(c.x - 3 + int(random.bounded(7))), uint16_t(c.y - 3 + int(random.bounded(7))),
                         uint8_t(6 + random.bounded(3)));
        const std::shared_ptr<Tile> tile = map.GetTile(p, true);
        // Draws 4 to 7 fall to the default case, so about half of the steps add an item and tiles
        // fill faster than they are cleared.
        switch (random.bounded(8)) {
        case 0:
            tile->ClearItems();
            break;
        case 1:
            // An empty tile has no index to draw, so it is left alone.
            if (tile->GetItemCount() > 0) {
                const int index = int(random.bounded(tile->GetItemCount()));
                tile->RemoveItem(tile->GetItems()[size_t(index)]->GetTypeId(), index);
            }
            break;
        case 2:
            // The centre moves by at most 2 cells each way, so most tiles stay in the window while
            // others leave it at the edges.
            map.SetCentre(Position(uint16_t(c.x + int(random.bounded(5)) - 2), uint16_t(c.y + int(random.bounded(5)) - 2),
                                   uint8_t(6 + random.bounded(3))));
            break;
        case 3:
            // Changed once gone from the window: no slot may follow it.
            if (!kept)
                kept = tile;
            else
                kept->AddItem(CreateItem(Wall, 1), -1);
            break;
        default: {
            // Half of the additions use -1, the rest any index from 0 to the item count, which
            // includes the place behind the last item.
            const int index = random.bounded(2) ? -1 : int(random.bounded(tile->GetItemCount() + 1));
            tile->AddItem(CreateItem(types[random.bounded(int(std::size(types)))], 1), index);
            break;
        }
        }
        // Checking after every step ties a mismatch to the one change that caused it.
        if (!WalkCellsMatchTiles(mismatch))
            QFAIL(qPrintable(QString("step %1: %2").arg(step).arg(mismatch)));
    }
    // Far away: every tile left the window, the grid is empty again.
    map.SetCentre(Position(9000, 9000, 7));
    // The pointer keeps the tile alive outside the window, so its own walk cell still changes.
    // This relies on the third case having been drawn at least once in the loop.
    kept->AddItem(CreateItem(Ground, 1), -1);
    QVERIFY2(WalkCellsMatchTiles(mismatch), qPrintable(mismatch));
    QCOMPARE(map.WalkCellInSlot(GameMap::SlotIndex(map.GetCentre(), map.GetCentre())), WalkCell());
}

QTEST_MAIN(tst_GameMap)
#include "tst_gamemap.moc"
