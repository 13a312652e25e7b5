/*
 * Checks which tiles the game map holds around its centre, how it numbers their slots, and what
 * survives when the centre moves. It also covers the visible floors, the minimap record made on a
 * floor change, and the conversion to screen cells. The map is a singleton and nothing resets it
 * between tests, so each test starts by setting the centre it needs, and handlers or view sources
 * it installs are taken out again at its end.
 */
#include "minimap/Minimap.h"
#include "minimap/MinimapManager.h"
#include "world/GameMap.h"
#include "world/MapViewSource.h"
#include "world/Tile.h"

#include <QtTest>

namespace {

// A view centre that stays put, so that the view can differ from the map's own centre.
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

private:
    static void FillWindow(std::vector<std::weak_ptr<Tile>> &tiles);
};

// The window is 24 columns by 16 rows by 15 floors. Tiles can be held on floors 0 to 14 whatever
// floor the centre is on, so floor 14 is inside here although only floors 0 to 7 are in the
// visible range.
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
    // Asking for creation outside the window must give null rather than a tile, so callers have to
    // check the result even when they pass true.
    const std::shared_ptr<Tile> tile = map.GetTile(p, true);
    QCOMPARE(bool(tile), inside);
    if (inside) {
        QCOMPARE(tile->GetPosition(), p);
        QCOMPARE(map.GetTile(p, false), tile);
    }
}

// The slot is (column * 16 + row) * 15 + floor, counted from the window's north-west corner, here
// (89, 93). The centre is column 11, row 7, floor 7: 183 * 15 + 7 = 2752. The last slot is 383 *
// 15 + 14 = 5759, and positions outside give -1.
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
    QCOMPARE(GameMap::SlotIndex(Position(100, 100, 7), p), slot);
}

// From floor 7 upwards, all floors 0 to 7 are in range. Below that, the range starts at the
// centre's own floor and goes two deeper, stopping at 14: floor 13 gives 13 to 14.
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
    // This centre must differ from the one the preceding test left behind, or the moved flag would
    // not be set here.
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
    // Only weak pointers are kept, so the map stays the owner of the tiles. A tile the map lets go
    // of then shows up as an expired pointer.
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
    // One column further east, the window covers x 1490 to 1513. Slots count from the window's
    // corner, so every tile that stays has a slot number lower by 16 * 15 = 240 and must still be
    // found at its own position.
    map.SetCentre(Position(1501, 1500, 7));

    int kept = 0;
    for (const std::weak_ptr<Tile> &weak : tiles) {
        const std::shared_ptr<Tile> tile = weak.lock();
        if (!tile)
            continue;
        ++kept;
        QVERIFY(tile->GetPosition().x != 1500 - 11);
        QCOMPARE(map.GetTile(tile->GetPosition(), false), tile);
    }
    // Of the 24 columns 23 stay: 15 * 23 * 16 = 5520 tiles out of 5760.
    QCOMPARE(kept, 15 * 23 * 16);
    // The new east column is empty, the released west column gone.
    QVERIFY(!map.GetTile(Position(1501 + 12, 1500, 7), false));
    for (const std::weak_ptr<Tile> &weak : tiles) {
        if (const std::shared_ptr<Tile> tile = weak.lock())
            QVERIFY(tile->GetPosition().x >= 1501 - 11);
    }
}

// Both tiles are inside the window before and after the move, but only the one on floor 6, the new
// floor, is written to the minimap. The cell on floor 5 keeps its default value.
void tst_GameMap::floorChangeRecordsOnlyTilesOfTheNewFloor()
{
    GameMap &map = GameMap::Instance();
    map.SetCentre(Position(1800, 1800, 7));
    map.GetTile(Position(1801, 1800, 6), true);
    map.GetTile(Position(1801, 1800, 5), true);
    map.SetCentre(Position(1800, 1800, 6));
    const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1);
    // A seen tile without ground reads blocked at its ground speed.
    QCOMPARE(int(minimap->GetCell(Position(1801, 1800, 6)).speed), 100);
    QCOMPARE(int(minimap->GetCell(Position(1801, 1800, 6)).flags), 0);
    QCOMPARE(minimap->GetCell(Position(1801, 1800, 5)), MinimapCell());
}

void tst_GameMap::areaIdIsNotStoredWithoutGameState()
{
    GameMap &map = GameMap::Instance();
    const int before = map.GetAreaId();
    int told = 0;
    // The handler refers to a local variable, so it is removed at the end, since the map outlives
    // this test.
    map.SetAreaChangeHandler([&](int) { ++told; });
    map.SetAreaId(before + 5);
    QCOMPARE(map.GetAreaId(), before);
    QCOMPARE(told, 0);
    map.SetAreaChangeHandler(nullptr);
}

void tst_GameMap::screenCellsCountFromTheViewCentre()
{
    GameMap &map = GameMap::Instance();
    map.SetCentre(Position(2000, 2000, 7));
    const FixedView view(Position(2001, 2000, 7));
    // The map keeps a pointer to the view, which lives on the stack here; it has to be taken out
    // before the view goes away.
    map.SetViewSource(&view);
    // The view centre is cell (12, 8), and the other cells count from there: 1990 - 2001 + 12 = 1
    // and 1995 - 2000 + 8 = 3.
    QCOMPARE(map.GetScreenCell(Position(2001, 2000, 7)), std::make_pair(12, 8));
    QCOMPARE(map.GetScreenCell(Position(1990, 1995, 7)), std::make_pair(1, 3));
    const std::shared_ptr<Tile> corner = map.GetTile(Position(2001 - 10, 2000 - 6, 7), true);
    // This lookup counts from a different corner: its (0, 0) is 10 west and 6 north of the view
    // centre, a position for which GetScreenCell() would give (2, 2). The two are not inverses of
    // each other.
    QCOMPARE(map.GetTileAtScreenCell(0, 0), corner);
    QVERIFY(!map.GetTileAtScreenCell(1, 0));
    map.SetViewSource(nullptr);
    // Without a view source the cells count from the map's own centre again.
    QCOMPARE(map.GetScreenCell(Position(2000, 2000, 7)), std::make_pair(12, 8));
}

QTEST_MAIN(tst_GameMap)
#include "tst_gamemap.moc"
