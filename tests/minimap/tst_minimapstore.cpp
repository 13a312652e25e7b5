#include "minimap/MinimapBlock.h"
#include "minimap/MinimapStore.h"

#include <QtTest>
#include <random>
#include <tuple>

using Ids = std::vector<uint32_t>;
Q_DECLARE_METATYPE(Ids)
Q_DECLARE_METATYPE(MinimapCell)

namespace {

const MinimapCell kSeen{5, 10, 100};
const Ids kSeenItems{7, 8};

Ids Many(size_t n) { return Ids(n, 42u); }

struct Revisions
{
    uint64_t cell = 0, items = 0;
};

Revisions RevisionsOf(const MinimapStore &store, const Position &p)
{
    Revisions r;
    store.GetBlockRevisions(p, r.cell, r.items);
    return r;
}

bool IsDirty(const MinimapStore &store, const Position &p)
{
    const std::vector<Position> dirty = store.GetDirtyBlockPositions();
    return std::find(dirty.begin(), dirty.end(), MinimapBlock::OriginOf(p)) != dirty.end();
}

// The save thread's handshake without the file: true when the block became clean.
bool SaveBlock(MinimapStore &store, const Position &p)
{
    MinimapBlockSnapshot snapshot;
    uint64_t cell = 0, items = 0;
    if (!store.SnapshotDirtyBlock(MinimapBlock::OriginOf(p), snapshot, cell, items))
        return false;
    store.MarkBlockSaved(MinimapBlock::OriginOf(p), cell, items);
    return !IsDirty(store, p);
}

} // namespace

class tst_MinimapStore : public QObject
{
    Q_OBJECT
private slots:
    void missingBlocksReadAsUnexplored();
    void secondWriteChangesOnlyWhatDiffers_data();
    void secondWriteChangesOnlyWhatDiffers();
    void itemListsStayInCellOrderInOnePool();
    void blockChangedDuringSaveStaysDirty();
    void insertedBlocksKeepTheFirstAndCheckTheirRanges();
    void cellWritesInOneHoldLeaveWhatWritingOneByOneLeaves();
    void clearForgetsBlocksButFilesAndSerialsGoOn();
};

void tst_MinimapStore::missingBlocksReadAsUnexplored()
{
    MinimapStore store;
    const Position p(1000, 1000, 7);
    QCOMPARE(store.GetCell(p), MinimapCell());
    QCOMPARE(int(MinimapCell().flags), 4);
    QCOMPARE(int(MinimapCell().speed), 255);
    QVERIFY(store.GetCellItems(p).empty());
    // An empty list makes no block; a floor above 15 takes nothing.
    store.SetCellItems(p, {});
    QVERIFY(!store.HasBlock(p));
    const Position deep(1000, 1000, 16);
    store.SetCell(deep, kSeen);
    store.SetCellItems(deep, kSeenItems);
    QVERIFY(!store.HasBlock(deep));
    QCOMPARE(store.GetCell(deep), MinimapCell());
    QVERIFY(store.GetDirtyBlockPositions().empty());
    // The first write makes the block dirty even with the default values.
    store.SetCell(p, MinimapCell());
    QVERIFY(store.HasBlock(Position(992, 1007, 7)));
    QVERIFY(!store.HasBlock(Position(1008, 1007, 7)));
    QVERIFY(IsDirty(store, p));
}

void tst_MinimapStore::secondWriteChangesOnlyWhatDiffers_data()
{
    QTest::addColumn<MinimapCell>("cell");
    QTest::addColumn<Ids>("items");
    QTest::addColumn<int>("cellRise");
    QTest::addColumn<int>("itemRise");
    QTest::newRow("same values") << kSeen << kSeenItems << 0 << 0;
    QTest::newRow("flags") << MinimapCell{4, 10, 100} << kSeenItems << 1 << 0;
    QTest::newRow("colour") << MinimapCell{5, 11, 100} << kSeenItems << 1 << 0;
    QTest::newRow("speed") << MinimapCell{5, 10, 255} << kSeenItems << 1 << 0;
    QTest::newRow("items reordered") << kSeen << Ids{8, 7} << 0 << 1;
    QTest::newRow("items cleared") << kSeen << Ids{} << 0 << 1;
    QTest::newRow("most a cell holds") << kSeen << Many(65535) << 0 << 1;
    QTest::newRow("one too many: refused") << kSeen << Many(65536) << 0 << 0;
    QTest::newRow("both") << MinimapCell{0, 0, 255} << Ids{9} << 1 << 1;
}

void tst_MinimapStore::secondWriteChangesOnlyWhatDiffers()
{
    QFETCH(MinimapCell, cell);
    QFETCH(Ids, items);
    QFETCH(int, cellRise);
    QFETCH(int, itemRise);
    MinimapStore store;
    const Position p(203, 117, 7);
    store.SetCell(p, kSeen);
    store.SetCellItems(p, kSeenItems);
    QVERIFY(SaveBlock(store, p));
    const Revisions before = RevisionsOf(store, p);

    store.SetCell(p, cell);
    store.SetCellItems(p, items);
    const Revisions after = RevisionsOf(store, p);
    QCOMPARE(after.cell - before.cell, uint64_t(cellRise));
    QCOMPARE(after.items - before.items, uint64_t(itemRise));
    QCOMPARE(IsDirty(store, p), cellRise + itemRise > 0);
    QCOMPARE(store.GetCell(p), cell);
    QCOMPARE(store.GetCellItems(p), itemRise ? items : kSeenItems);
}

void tst_MinimapStore::itemListsStayInCellOrderInOnePool()
{
    MinimapStore store;
    const Position origin(320, 160, 3);
    const auto at = [&](int cell) { return Position(origin.x + cell % 16, origin.y + cell / 16, origin.z); };
    store.SetCellItems(at(200), {1, 2, 3});
    store.SetCellItems(at(5), {4});
    store.SetCellItems(at(255), {5, 6});
    store.SetCellItems(at(200), {7});  // shrinks in the middle
    store.SetCellItems(at(0), {8, 9});

    MinimapBlockItems copy;
    uint64_t revision = 0;
    QVERIFY(store.CopyBlockItems(at(77), copy, revision));
    QCOMPARE(copy.index, MinimapBlock::IndexOf(origin));
    QCOMPARE(int(copy.floor), 3);
    QCOMPARE(copy.pool, (Ids{8, 9, 4, 7, 5, 6}));
    MinimapBlockContent content;
    content.ranges = copy.ranges;
    content.pool = copy.pool;
    QVERIFY(content.RangesCoverPool());
    QCOMPARE(store.GetCellItems(at(200)), Ids{7});
    QCOMPARE(store.GetCellItems(at(255)), (Ids{5, 6}));
    QVERIFY(store.GetCellItems(at(1)).empty());
}

void tst_MinimapStore::blockChangedDuringSaveStaysDirty()
{
    MinimapStore store;
    const Position p(50, 60, 7), other(66, 60, 7);
    store.SetCell(p, kSeen);
    store.SetCell(other, kSeen);
    QCOMPARE(store.GetDirtyBlockPositions(), (std::vector<Position>{Position(48, 48, 7), Position(64, 48, 7)}));

    MinimapBlockSnapshot snapshot;
    uint64_t cell = 0, items = 0;
    QVERIFY(store.SnapshotDirtyBlock(Position(48, 48, 7), snapshot, cell, items));
    QCOMPARE(snapshot.content.Cell(MinimapBlock::CellOf(p)), kSeen);
    store.SetCell(Position(51, 60, 7), kSeen);  // while the file is written
    store.MarkBlockSaved(Position(48, 48, 7), cell, items);
    QVERIFY(IsDirty(store, p));
    QVERIFY(SaveBlock(store, p));
    QVERIFY(!store.SnapshotDirtyBlock(Position(48, 48, 7), snapshot, cell, items));

    // The same for the item lists.
    QVERIFY(store.SnapshotDirtyBlock(Position(64, 48, 7), snapshot, cell, items));
    store.SetCellItems(other, {1});
    store.MarkBlockSaved(Position(64, 48, 7), cell, items);
    QVERIFY(IsDirty(store, other));
}

void tst_MinimapStore::insertedBlocksKeepTheFirstAndCheckTheirRanges()
{
    MinimapStore store;
    const Position p(16, 32, 7);
    MinimapBlockContent bad;
    bad.pool = {1, 2};
    bad.ranges[3] = {1, 2};  // reaches past the pool
    QVERIFY(!store.InsertBlock(p, bad, true));
    QVERIFY(!store.HasBlock(p));

    MinimapBlockContent first;
    first.colour[0] = 33;
    first.pool = {1, 2};
    first.ranges[4] = {0, 2};
    QVERIFY(store.InsertBlock(p, first, false));
    QVERIFY(store.GetDirtyBlockPositions().empty());
    MinimapBlockContent second;
    second.colour[0] = 44;
    QVERIFY(!store.InsertBlock(p, second, true));
    QCOMPARE(int(store.GetCell(p).colour), 33);
    QCOMPARE(store.GetCellItems(Position(20, 32, 7)), (Ids{1, 2}));
    QVERIFY(store.GetDirtyBlockPositions().empty());
    QCOMPARE(RevisionsOf(store, p).cell, uint64_t(1));

    QVERIFY(store.InsertBlock(Position(32, 32, 7), MinimapBlockContent(), true));
    QVERIFY(IsDirty(store, Position(32, 32, 7)));
    QVERIFY(!store.InsertBlock(Position(32, 32, 16), MinimapBlockContent(), true));
}

namespace {

// What one block must hold after a series of writes, kept the plain way:
// a list per cell, the lists laid out afresh in cell order whenever one of
// them changed (until then, the layout the block came with).
struct ModelBlock
{
    MinimapBlockContent content;
    std::array<Ids, MinimapBlock::kCells> lists;
    uint64_t cellRevision = 1, itemRevision = 1;
    bool dirty = false;

    explicit ModelBlock(const MinimapBlockContent &inserted) : content(inserted)
    {
        for (int c = 0; c < MinimapBlock::kCells; ++c) {
            const MinimapItemRange &r = content.ranges[size_t(c)];
            lists[size_t(c)].assign(content.pool.begin() + r.first, content.pool.begin() + r.first + r.count);
        }
    }
    void Write(int c, const MinimapCell &cell, const Ids &ids)
    {
        if (content.Cell(c) != cell) {
            content.flags[size_t(c)] = cell.flags;
            content.colour[size_t(c)] = cell.colour;
            content.speed[size_t(c)] = cell.speed;
            ++cellRevision;
            dirty = true;
        }
        if (lists[size_t(c)] == ids)
            return;
        lists[size_t(c)] = ids;
        content.pool.clear();
        for (size_t k = 0; k < lists.size(); ++k) {
            content.ranges[k] = MinimapItemRange{uint32_t(content.pool.size()), uint16_t(lists[k].size())};
            content.pool.insert(content.pool.end(), lists[k].begin(), lists[k].end());
        }
        ++itemRevision;
        dirty = true;
    }
};

} // namespace

// Batches of writes under one hold of the lock, lists growing, shrinking
// and changing in place, a cell written twice in one batch, blocks that came
// with lists out of the packed layout (one of them shared by two cells), a
// block not in the store: every block ends as the plain model of writing
// the cells one by one says, and the missing block's writes are handed back.
void tst_MinimapStore::cellWritesInOneHoldLeaveWhatWritingOneByOneLeaves()
{
    MinimapStore store;
    const Position a(320, 160, 7), b(336, 160, 7), absent(352, 160, 7);
    MinimapBlockContent fromFile;  // as a file reads: empty lists start at 0
    fromFile.pool = {1, 2, 3};
    fromFile.ranges[3] = {0, 2};
    fromFile.ranges[10] = {2, 1};
    MinimapBlockContent shared;
    shared.pool = {5, 6, 7};
    shared.ranges[0] = {1, 2};
    shared.ranges[1] = {0, 2};
    shared.ranges[200] = {1, 2};
    QVERIFY(store.InsertBlock(a, fromFile, false));
    QVERIFY(store.InsertBlock(b, shared, false));
    std::vector<ModelBlock> model{ModelBlock(fromFile), ModelBlock(shared)};
    std::vector<Position> origins{a, b};
    // More blocks than a call keeps at hand, met now and then.
    for (int k = 0; k < 8; ++k) {
        origins.push_back(Position(uint16_t(368 + 16 * k), 160, 7));
        QVERIFY(store.InsertBlock(origins.back(), MinimapBlockContent(), false));
        model.emplace_back(MinimapBlockContent());
    }
    const int kAbsent = int(origins.size());
    origins.push_back(absent);

    const auto at = [&](int block, int c) {
        return Position(uint16_t(origins[block].x + c % 16), uint16_t(origins[block].y + c / 16), 7);
    };
    // Few cells and few values, so writes often meet the same cell and the same list.
    const int cells[] = {0, 1, 3, 10, 11, 200, 255};
    // Checks one batch, given as (block, cell, flags, ids), against the model.
    const auto check = [&](const std::vector<std::tuple<int, int, MinimapCell, Ids>> &batch) {
        std::vector<MinimapStore::CellWrite> writes;
        Ids ids;
        std::vector<size_t> expectMissed;
        for (const auto &[block, c, cell, list] : batch) {
            writes.push_back({at(block, c), cell, uint32_t(ids.size()), uint32_t(list.size())});
            ids.insert(ids.end(), list.begin(), list.end());
            if (block == kAbsent)
                expectMissed.push_back(writes.size() - 1);
            else
                model[size_t(block)].Write(c, cell, list);
        }
        std::vector<size_t> missed;
        store.UpdateLoadedCells(writes.data(), writes.size(), ids.data(), missed);
        QCOMPARE(missed, expectMissed);
        QVERIFY(!store.HasBlock(absent));
        for (size_t k = 0; k < model.size(); ++k) {
            const ModelBlock &m = model[k];
            MinimapBlockItems items;
            MinimapBlockColours colours;
            uint64_t itemRevision = 0, cellRevision = 0;
            QVERIFY(store.CopyBlockItems(origins[k], items, itemRevision));
            QVERIFY(store.CopyBlockColours(origins[k], colours, cellRevision));
            QCOMPARE(items.pool, m.content.pool);
            QVERIFY(items.ranges == m.content.ranges);
            QVERIFY(colours.colour == m.content.colour);
            QCOMPARE(itemRevision, m.itemRevision);
            QCOMPARE(cellRevision, m.cellRevision);
            QCOMPARE(IsDirty(store, origins[k]), m.dirty);
            for (const int c : cells)
                QCOMPARE(store.GetCell(at(int(k), c)), m.content.Cell(c));
        }
    };

    // First the lists the blocks came with change in place: the shared one
    // must part from its twins.
    check({{1, 0, kSeen, {9, 9}}, {0, 3, kSeen, {4, 4}}});
    if (QTest::currentTestFailed())
        return;
    std::mt19937 random(1234);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    for (int round = 0; round < 60; ++round) {
        std::vector<std::tuple<int, int, MinimapCell, Ids>> batch;
        for (int i = 0; i < 24; ++i) {
            const int block = pick(7) == 0 ? kAbsent : pick(4) == 0 ? 2 + pick(8) : pick(2);
            const int c = cells[pick(7)];
            const MinimapCell cell{uint8_t(pick(2) ? 5 : 4), uint8_t(pick(2)), 100};
            Ids list;
            for (int k = pick(4); k > 0; --k)
                list.push_back(uint32_t(1 + pick(3)));
            batch.emplace_back(block, c, cell, list);
        }
        check(batch);
        if (QTest::currentTestFailed())
            return;
        // Saved now and then, so that the dirty marks come back.
        if (round % 5 == 4) {
            for (size_t k = 0; k < model.size(); ++k) {
                SaveBlock(store, origins[k]);
                model[k].dirty = false;
            }
        }
    }
}

void tst_MinimapStore::clearForgetsBlocksButFilesAndSerialsGoOn()
{
    MinimapStore store;
    const Position p(100, 100, 7);
    store.SetCell(p, kSeen);
    MinimapMarkEntry mark;
    mark.position = p;
    QCOMPARE(store.AddMark(mark).b.serial, uint64_t(1));
    const uint64_t revision = store.GetMarksRevision();
    store.Clear();
    QVERIFY(!store.HasBlock(p));
    QVERIFY(store.GetDirtyBlockPositions().empty());
    QVERIFY(store.GetMarks().empty());
    std::vector<MinimapMarkEntry> marks;
    uint64_t copied = 0;
    QVERIFY(!store.GetMarksIfDirty(marks, copied));
    QCOMPARE(store.GetMarksRevision(), revision);
    QCOMPARE(store.AddMark(mark).b.serial, uint64_t(2));
}

QTEST_APPLESS_MAIN(tst_MinimapStore)
#include "tst_minimapstore.moc"
