/*
 * Checks what the explored map records for a tile: flags, colour, speed and the list of items it
 * keeps. Tiles are built by hand, passed to Minimap::UpdateFromTile and read back through GetCell,
 * GetCellItems, a Reader or the store. The test functions work on the manager's current map and do
 * not clear it between them, so they stay apart by using different positions. The centre set in
 * initTestCase decides which floor is recorded without force.
 */
#include "WorldSession.h"

#include "data/Item.h"
#include "minimap/Minimap.h"
#include "minimap/MinimapManager.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <QtTest>

using namespace WorldFixture;

class tst_Minimap : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void unexploredCellIsWalkableButExpensive();
    void cellFlagsFollowTheTile_data();
    void cellFlagsFollowTheTile();
    void tileOfAnotherFloorIsRecordedOnlyWhenForced();
    void currentAreaFollowsTheVisibleMap();
    void cellsFarSouthStayApartFromTheirNeighboursEast();
    void tileRunWritesItsCellsWhenItEnds();
    void cellKeepsTheShownItemsFlatOnesFirst_data();
    void cellKeepsTheShownItemsFlatOnesFirst();
};

namespace {

// Item types made here, by a letter each: what the explored map keeps of
// a tile's items depends on the hide flag, the stack class and the draw
// layer alone.
struct Kind
{
    char letter;
    quint32 id;
    quint8 stackClass;
    // TypeOf puts this into ItemType::movable, which the expected lists treat as the hide flag.
    quint8 hidden;
    // TypeOf puts this into ItemType::effectKind. A 0 places the item in the first list, while 1
    // and 2 both place it in the second.
    quint8 drawLayer;
};
constexpr Kind kKinds[] = {
    {'g', 900, 0, 0, 0},  // a ground
    {'h', 901, 5, 1, 0},  // hidden from the minimap
    {'s', 902, 2, 0, 0},  // stairs and the like
    {'w', 903, 4, 0, 0},  // a wall
    {'v', 904, 6, 0, 0},  // the other kind of wall
    {'i', 905, 8, 0, 0},  // a plain item
    {'t', 906, 7, 0, 0},  // a tree
    {'a', 910, 5, 0, 0},  // flat
    {'b', 911, 5, 0, 0},  // flat
    {'1', 912, 5, 0, 1},  // drawn in the later pass
    {'2', 913, 5, 0, 2},  // drawn after everything of a block
};

ItemType *TypeOf(char letter)
{
    // Types are made on first use and kept until the program ends. Growing the vector moves the
    // unique_ptrs, not the ItemType objects they own, so pointers handed out earlier stay valid.
    static std::vector<std::unique_ptr<ItemType>> types;
    for (const Kind &k : kKinds) {
        if (k.letter != letter)
            continue;
        // A letter asked for again gives the same object, found by its id, so the ids in kKinds
        // must differ.
        for (const auto &t : types)
            if (t->id == k.id)
                return t.get();
        auto t = std::make_unique<ItemType>();
        t->id = k.id;
        t->stackClass = k.stackClass;
        t->movable = k.hidden;
        t->effectKind = k.drawLayer;
        types.push_back(std::move(t));
        return types.back().get();
    }
    return nullptr;  // '-': an item without a type
}

} // namespace

void tst_Minimap::initTestCase()
{
    QVERIFY(LoadData());
    // Floor 7 becomes the centre's floor. The tests rely on it: unforced updates at floor 7 are
    // recorded, those at floor 6 are not.
    GameMap::Instance().SetCentre(Position(500, 500, 7));
}

void tst_Minimap::unexploredCellIsWalkableButExpensive()
{
    // No test records this position, so the default cell comes back. An area of -1 asks for the
    // map of the current area.
    const MinimapCell cell = MinimapManager::Instance().GetMinimap(-1)->GetCell(Position(9000, 9000, 7));
    QCOMPARE(int(cell.flags), int(MinimapCell::Walkable));
    QCOMPARE(int(cell.colour), 0);
    QCOMPARE(int(cell.speed), 255);
}

void tst_Minimap::cellFlagsFollowTheTile_data()
{
    QTest::addColumn<QVector<uint>>("items");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("speed");
    // The list {0} stands for a null tile, the empty list below for a tile without items. Both
    // give flags 0, unlike an unexplored cell, and only the speed, 255 against 100, tells them
    // apart.
    QTest::newRow("no tile") << QVector<uint>{0} << 0 << 0 << 255;
    QTest::newRow("empty tile") << QVector<uint>{} << 0 << 0 << 100;
    QTest::newRow("ground") << QVector<uint>{Ground} << 4 + 1 << 10 << 100;
    QTest::newRow("slow ground") << QVector<uint>{SlowGround} << 4 + 1 << 20 << 150;
    // The field adds 2 to the 4 + 1 of bare ground, making 7, and leaves the ground's colour and
    // speed alone.
    QTest::newRow("avoided field") << QVector<uint>{Ground, Field} << 4 + 2 + 1 << 10 << 100;
    // The wall takes every flag away, yet colour 10 and speed 100 still come from the ground below
    // it.
    QTest::newRow("wall") << QVector<uint>{Ground, Wall} << 0 << 10 << 100;
}

void tst_Minimap::cellFlagsFollowTheTile()
{
    QFETCH(QVector<uint>, items);
    QFETCH(int, flags);
    QFETCH(int, colour);
    QFETCH(int, speed);
    Session session;
    // Static, so each row writes a fresh cell, from 601 on, and cannot pass on what an earlier row
    // left in the shared map.
    static uint16_t x = 600;
    const Position p(++x, 500, 7);
    std::shared_ptr<Tile> tile;
    if (items != QVector<uint>{0}) {
        tile = std::make_shared<Tile>(p);
        for (uint id : items)
            tile->AddItem(CreateItem(id, 1), tile->GetItemCount());
    }
    const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1);
    minimap->UpdateFromTile(p, tile.get(), false);
    const MinimapCell cell = minimap->GetCell(p);
    QCOMPARE(int(cell.flags), flags);
    QCOMPARE(int(cell.colour), colour);
    QCOMPARE(int(cell.speed), speed);
}

void tst_Minimap::tileOfAnotherFloorIsRecordedOnlyWhenForced()
{
    const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1);
    const Position p(700, 500, 6);
    const auto tile = std::make_shared<Tile>(p);
    minimap->UpdateFromTile(p, tile.get(), false);
    // The unforced call must leave no trace, so the cell still equals a default one. The forced
    // call then records the empty tile, seen by its speed of 100.
    QCOMPARE(minimap->GetCell(p), MinimapCell());
    minimap->UpdateFromTile(p, tile.get(), true);
    QCOMPARE(int(minimap->GetCell(p).speed), 100);
}

// (x, y + 2048) and (x + 1, y) share the position key of the tables keyed by
// position; the explored map keeps them apart.
void tst_Minimap::cellsFarSouthStayApartFromTheirNeighboursEast()
{
    const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1);
    // 2100 - 2048 = 52 and 300 + 1 = 301, so both positions pack into one key. The next check
    // fails if that premise ever stops holding.
    const Position far(300, 2100, 7), east(301, 52, 7);
    QCOMPARE(far.Key(), east.Key());
    // A forced null tile gives flags 0, which differs from the default cell, so a leak into the
    // eastern cell would show.
    minimap->UpdateFromTile(far, nullptr, true);
    QCOMPARE(int(minimap->GetCell(far).flags), 0);
    QCOMPARE(minimap->GetCell(east), MinimapCell());
    Minimap::Reader reader(*minimap);
    QCOMPARE(int(reader.GetCell(far).flags), 0);
    QCOMPARE(reader.GetCell(east), MinimapCell());
}

void tst_Minimap::currentAreaFollowsTheVisibleMap()
{
    MinimapManager &manager = MinimapManager::Instance();
    QCOMPARE(manager.GetMinimap(-1)->GetAreaId(), GameMap::Instance().GetAreaId());
    QCOMPARE(manager.GetMinimap(-1), manager.GetMinimap(GameMap::Instance().GetAreaId()));
    QVERIFY(manager.GetMinimap(99999) != manager.GetMinimap(-1));
    QCOMPARE(manager.GetMinimap(99999)->GetAreaId(), 99999);
}

// Cells recorded in a run (nested, one of them in a block not yet in
// memory) reach the store only when the outermost run ends, with the values
// and items recording them one by one gives; of another floor, only the
// forced one.
void tst_Minimap::tileRunWritesItsCellsWhenItEnds()
{
    Session session;
    const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1);
    const Position loaded(800, 500, 7), fresh(5000, 5000, 7), twin(801, 500, 7);
    const Position above(803, 500, 6), forced(804, 500, 6);
    // Recording this cell first brings its block into memory, while the block of fresh must still
    // be absent. The run then meets both cases.
    minimap->UpdateFromTile(loaded, nullptr, true);
    QVERIFY(!minimap->HasBlock(fresh));
    const auto tile = std::make_shared<Tile>(loaded);
    tile->AddItem(CreateItem(Ground, 1), 0);
    tile->AddItem(CreateItem(Wall, 1), 1);
    const uint64_t before = [&] {
        uint64_t cells = 0, items = 0;
        minimap->GetBlockRevisions(loaded, cells, items);
        return cells;
    }();
    {
        // A run lasts as long as its object, so the braces decide when the cells are written.
        const Minimap::TileRun outer(minimap.get());
        {
            const Minimap::TileRun inner(minimap.get());
            minimap->UpdateFromTile(loaded, tile.get(), false);
            minimap->UpdateFromTile(fresh, tile.get(), true);
            minimap->UpdateFromTile(above, tile.get(), false);
            minimap->UpdateFromTile(forced, tile.get(), true);
        }
        minimap->UpdateFromTile(Position(802, 500, 7), nullptr, true);
        // The inner run has ended, but the null record from before the run must still show. A wall
        // also gives flags 0, so the speed is what proves it: 255 now, 100 once the tile is
        // written.
        QCOMPARE(int(minimap->GetCell(loaded).flags), 0);
        QCOMPARE(int(minimap->GetCell(loaded).speed), 255);
        QVERIFY(!minimap->HasBlock(fresh));
    }
    // Recorded outside a run, this cell is the reference for the ones written by the run.
    minimap->UpdateFromTile(twin, tile.get(), false);
    for (const Position &p : {loaded, fresh}) {
        QCOMPARE(minimap->GetCell(p), minimap->GetCell(twin));
        QCOMPARE(minimap->GetCellItems(p), minimap->GetCellItems(twin));
    }
    // Without this, two empty item lists would pass the comparison above.
    QVERIFY(!minimap->GetCellItems(loaded).empty());
    QCOMPARE(int(minimap->GetCell(Position(802, 500, 7)).flags), 0);
    // Only the centre's floor is recorded in a run, unless forced.
    QCOMPARE(minimap->GetCell(above), MinimapCell());
    QCOMPARE(minimap->GetCell(forced), minimap->GetCell(twin));
    uint64_t cells = 0, items = 0;
    QVERIFY(minimap->GetBlockRevisions(loaded, cells, items));
    QVERIFY(cells > before);
}

void tst_Minimap::cellKeepsTheShownItemsFlatOnesFirst_data()
{
    QTest::addColumn<QString>("stack");  // letters of kKinds from stack index 0 up
    QTest::addColumn<QVector<uint>>("kept");
    QTest::newRow("no items") << "" << QVector<uint>{};
    QTest::newRow("a ground and a hidden wall keep the ground") << "gh" << QVector<uint>{900};
    // Classes 2, 4, 6 and 8 drop s, w, v and i, leaving the ground (class 0) and the tree (class
    // 7).
    QTest::newRow("stack classes 2, 4, 6 and 8 are left out") << "gswvit" << QVector<uint>{900, 906};
    QTest::newRow("an item without a type is left out") << "g-a" << QVector<uint>{900, 910};
    QTest::newRow("a later-drawn item after a flat one above it") << "1a" << QVector<uint>{910, 912};
    // The flat items g, a, b come first as 900, 910, 911, then 2 and 1 as 913, 912. Layers 1 and 2
    // share one list and are not sorted against each other.
    QTest::newRow("each list in stack order") << "g2a1b" << QVector<uint>{900, 910, 911, 913, 912};
    QTest::newRow("only later-drawn items") << "21" << QVector<uint>{913, 912};
}

void tst_Minimap::cellKeepsTheShownItemsFlatOnesFirst()
{
    QFETCH(QString, stack);
    QFETCH(QVector<uint>, kept);
    static uint16_t x = 900;
    const Position p(++x, 520, 7);
    const auto tile = std::make_shared<Tile>(p);
    for (const QChar c : stack)
        tile->AddItem(std::make_shared<Item>(TypeOf(c.toLatin1()), 1), tile->GetItemCount());
    Minimap &minimap = *MinimapManager::Instance().GetMinimap(-1);
    minimap.UpdateFromTile(p, tile.get(), false);
    const std::vector<uint32_t> ids = minimap.GetStore().GetCellItems(p);
    QCOMPARE(QVector<uint>(ids.begin(), ids.end()), kept);
}

QTEST_MAIN(tst_Minimap)
#include "tst_minimap.moc"
