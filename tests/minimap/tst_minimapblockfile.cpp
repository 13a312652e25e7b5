// Block files written byte by byte from the format's table, read back by
// the client, and the client's own files read byte by byte.
#include "minimap/Minimap.h"
#include "minimap/MinimapBlockFile.h"

#include <QtTest>
#include <csignal>
#include <sys/resource.h>

// QTest::addColumn and QFETCH work only with types known to Qt's meta-type system, and the
// broken-block rows carry whole snapshots.
Q_DECLARE_METATYPE(MinimapBlockSnapshot)

namespace {

// Little-endian bytes, field by field.
class Bytes
{
public:
    Bytes &U8(int v) { m_b.append(char(v)); return *this; }
    // Low byte first: 12290 is 0x3002 and is written as 02 30.
    Bytes &U16(int v) { return U8(v & 0xff).U8((v >> 8) & 0xff); }
    Bytes &U32(quint32 v) { return U16(int(v & 0xffff)).U16(int(v >> 16)); }
    Bytes &Raw(const QByteArray &b) { m_b.append(b); return *this; }
    Bytes &Fill(int n, int v) { m_b.append(QByteArray(n, char(v))); return *this; }
    QByteArray Get() const { return m_b; }

private:
    QByteArray m_b;
};

// The block at (32, 48, 7): index 3 << 12 | 2.
const Position kOrigin(32, 48, 7);
// A block spans 16 by 16 cells. The index keeps x / 16 in its low 12 bits and y / 16 above them:
// 32 / 16 = 2 and 48 / 16 = 3 give 12290, the number in the file names.
const quint32 kIndex = (3u << 12) | 2u;

// Colours 1, flags 5 (cell 0: 0), speeds 100; cell 17 holds 500, 501 and
// cell 3 holds 600, in that entry order.
QByteArray GoodBlock()
{
    // Other tests cut and patch this file by offset: magic 0, version 4, x 5, y 7, floor 9,
    // colours 10, flags 266, speeds 522, entry count 778, entries 780. Cell 17 takes 2 + 2 + 2 * 4
    // = 12 bytes, so cell 3 starts at 792 and the file ends at 800. A changed field width here
    // moves all offsets behind it.
    return Bytes()
        .Raw("MMB2").U8(2).U16(32).U16(48).U8(7)
        .Fill(256, 1)
        .U8(0).Fill(255, 5)
        .Fill(256, 100)
        .U16(2)
        .U16(17).U16(2).U32(500).U32(501)
        .U16(3).U16(1).U32(600)
        .Get();
}

// Overwrites in its own copy without changing the length, so later offsets hold and each row
// breaks just one field.
QByteArray Patched(QByteArray b, int at, const QByteArray &with)
{
    b.replace(at, with.size(), with);
    return b;
}

// Five header bytes and 256 cells of three bytes make 773. Flags, colour and speed stand together
// for each cell here, while the block file keeps each in a run of its own. Cell 2 alone has flags
// 0, so a shifted read shows.
QByteArray LegacyCells()
{
    Bytes b;
    b.U16(32).U16(48).U8(7);
    for (int i = 0; i < 256; ++i)
        b.U8(i == 2 ? 0 : 4).U8(i % 200).U8(150);  // flags, colour, speed
    return b.Get();
}

// One count byte per cell, followed by that many 4-byte ids. Cell 1 holds 700 and 701, the last
// cell lastCount ids, the others none. LegacyItems(40, 3) is 5 + 40 + 5 * 4 = 65 bytes.
QByteArray LegacyItems(int cells, int lastCount = 0)
{
    Bytes b;
    b.U16(32).U16(48).U8(7);
    for (int i = 0; i < cells; ++i) {
        const int count = i == 1 ? 2 : (i + 1 == cells ? lastCount : 0);
        b.U8(count);
        for (int k = 0; k < count; ++k)
            b.U32(quint32(700 + k));
    }
    return b.Get();
}

// QVERIFY and QCOMPARE leave with a plain return, so this must return void. A failure here marks
// the test as failed but ends only this helper; the calling test runs on.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::vector<uint32_t> ItemsOf(const MinimapBlockContent &c, int cell)
{
    const MinimapItemRange r = c.ranges[size_t(cell)];
    return std::vector<uint32_t>(c.pool.begin() + r.first, c.pool.begin() + r.first + r.count);
}

} // namespace

// QtTest runs the private slots in the order declared. A slot ending in _data fills the table for
// the test of the same name, which then runs once per row. Tests may not count on files from
// earlier ones, as init clears the folder.
class tst_MinimapBlockFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void pathsHoldOnlyNumbers();
    void readsABlockFile();
    void refusesMalformedBlockFiles_data();
    void refusesMalformedBlockFiles();
    void readsTheOlderFiles_data();
    void readsTheOlderFiles();
    void writesWhatItReads();
    void refusesToWriteBrokenBlocks_data();
    void refusesToWriteBrokenBlocks();
    void olderFilesComeInDirtyAndAreWrittenAnew();
    void failedWriteLeavesTheOldFileAndTheBlockDirty();
    void saveMakesAMissingFolder();
    void unreadableFileIsKeptAsideWhenExploredOver_data();
    void unreadableFileIsKeptAsideWhenExploredOver();

private:
    QTemporaryDir m_dir;
    MinimapBlockFile m_file{1};
};

void tst_MinimapBlockFile::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The block file paths are relative, so this keeps all reading and writing inside the
    // temporary folder.
    QDir::setCurrent(m_dir.path());
}

// Runs before each test and each data row; otherwise a file from one row would be found by the
// next, which may expect none.
void tst_MinimapBlockFile::init()
{
    QDir(QStringLiteral("minimap")).removeRecursively();
    QVERIFY(QDir().mkpath(QStringLiteral("minimap")));
}

void tst_MinimapBlockFile::pathsHoldOnlyNumbers()
{
    QCOMPARE(m_file.BlockPath(kIndex, 7), QStringLiteral("minimap/mapblock_12290_7.map"));
    QCOMPARE(m_file.LegacyCellsPath(kIndex, 7), QStringLiteral("minimap/minimap_12290_7.map"));
    QCOMPARE(m_file.LegacyItemsPath(kIndex, 7), QStringLiteral("minimap/bigmap_12290_7.map"));
    QCOMPARE(MinimapBlockFile(12).BlockPath(0, 15), QStringLiteral("minimap/mapblock_0_15_12.map"));
    // The area id reads unsigned, never with a sign that could start a path.
    QCOMPARE(MinimapBlockFile(-2).BlockPath(1, 0), QStringLiteral("minimap/mapblock_1_0_4294967294.map"));
}

void tst_MinimapBlockFile::readsABlockFile()
{
    MinimapBlockContent c;
    QCOMPARE(m_file.Read(kOrigin, c), MinimapBlockFile::Loaded);  // no file: the default block
    QCOMPARE(c.Cell(9), MinimapCell());
    WriteFile(m_file.BlockPath(kIndex, 7), GoodBlock());
    QCOMPARE(m_file.Read(kOrigin, c), MinimapBlockFile::Loaded);
    // The cell lists flags, colour, speed, but the file stores colours first; the odd flags of
    // cell 0 show up a swap or a shift.
    QCOMPARE(c.Cell(0), (MinimapCell{0, 1, 100}));
    QCOMPARE(c.Cell(255), (MinimapCell{5, 1, 100}));
    QCOMPARE(ItemsOf(c, 17), (std::vector<uint32_t>{500, 501}));
    QCOMPARE(ItemsOf(c, 3), std::vector<uint32_t>{600});
    QVERIFY(ItemsOf(c, 4).empty());
    // Each pool element must belong to exactly one cell, or Write would refuse to save the block
    // that was read.
    QVERIFY(c.RangesCoverPool());
    QCOMPARE(m_file.Read(Position(33, 48, 7), c), MinimapBlockFile::Refused);  // not an origin
}

void tst_MinimapBlockFile::refusesMalformedBlockFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = GoodBlock();
    // Offset of the entry count: 10 header bytes plus 3 * 256. Cell 17's entry starts 2 bytes
    // further on, cell 3's 14 bytes.
    const int entries = 778;
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut in the speeds") << good.left(600);
    QTest::newRow("cut in an entry") << good.left(good.size() - 2);
    QTest::newRow("magic") << Patched(good, 0, "MMB1");
    QTest::newRow("version") << Patched(good, 4, QByteArray(1, 3));
    // 48 is still a multiple of 16, so only a comparison with the requested origin can refuse it.
    QTest::newRow("origin x") << Patched(good, 5, Bytes().U16(48).Get());
    QTest::newRow("origin y") << Patched(good, 7, Bytes().U16(32).Get());
    QTest::newRow("floor") << Patched(good, 9, Bytes().U8(6).Get());
    QTest::newRow("257 entries") << Patched(good, entries, Bytes().U16(257).Get());
    QTest::newRow("cell 256") << Patched(good, entries + 2, Bytes().U16(256).Get());
    QTest::newRow("cell twice") << Patched(good, entries + 14, Bytes().U16(17).Get());
    // Cell 3 now claims two ids, 8 bytes, where only 4 are left.
    QTest::newRow("count past the end") << Patched(good, entries + 16, Bytes().U16(2).Get());
    QTest::newRow("bytes left over") << good + QByteArray(1, 0);
    // The list ends after cell 17, leaving the 8 bytes of cell 3 unread; reading must finish
    // exactly at the last byte.
    QTest::newRow("fewer entries than listed") << Patched(good, entries, Bytes().U16(1).Get());
}

void tst_MinimapBlockFile::refusesMalformedBlockFiles()
{
    QFETCH(QByteArray, bytes);
    WriteFile(m_file.BlockPath(kIndex, 7), bytes);
    // Legacy files beside it are not a fallback for a bad block file.
    WriteFile(m_file.LegacyCellsPath(kIndex, 7), LegacyCells());
    MinimapBlockContent c;
    QCOMPARE(m_file.Read(kOrigin, c), MinimapBlockFile::Refused);
}

void tst_MinimapBlockFile::readsTheOlderFiles_data()
{
    QTest::addColumn<QByteArray>("cells");  // empty: no such file
    QTest::addColumn<QByteArray>("items");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("lastCellItems");  // items of cell 255
    const QByteArray cells = LegacyCells();
    QTest::newRow("no file") << QByteArray() << QByteArray() << int(MinimapBlockFile::Loaded) << 0;
    QTest::newRow("cells only") << cells << QByteArray() << int(MinimapBlockFile::FromLegacy) << 0;
    QTest::newRow("items, strict") << cells << LegacyItems(256, 1) << int(MinimapBlockFile::FromLegacy) << 1;
    // The list stops after cell 39 and is still accepted, with no items for the cells beyond. It
    // may end early between two cells, but not inside one, as a later row shows.
    QTest::newRow("items, lenient") << QByteArray() << LegacyItems(40) << int(MinimapBlockFile::FromLegacy) << 0;
    QTest::newRow("cells a byte short") << cells.left(772) << QByteArray() << int(MinimapBlockFile::Refused) << 0;
    QTest::newRow("cells of another block") << Patched(cells, 0, Bytes().U16(16).Get()) << QByteArray()
                                            << int(MinimapBlockFile::Refused) << 0;
    QTest::newRow("items of another floor") << cells << Patched(LegacyItems(256), 4, Bytes().U8(8).Get())
                                            << int(MinimapBlockFile::Refused) << 0;
    // Cell 39 announces three ids, but the list is cut from 65 to 64 bytes and ends inside the
    // third. The good cells file beside it does not rescue the block.
    QTest::newRow("item count past the end") << cells << LegacyItems(40, 3).left(LegacyItems(40, 3).size() - 1)
                                             << int(MinimapBlockFile::Refused) << 0;
    QTest::newRow("data after 256 cells") << cells << LegacyItems(256) + QByteArray(1, 0)
                                          << int(MinimapBlockFile::Refused) << 0;
}

void tst_MinimapBlockFile::readsTheOlderFiles()
{
    QFETCH(QByteArray, cells);
    QFETCH(QByteArray, items);
    QFETCH(int, result);
    QFETCH(int, lastCellItems);
    // An empty column means a missing file, which is a different case from an empty file on disk.
    if (!cells.isEmpty())
        WriteFile(m_file.LegacyCellsPath(kIndex, 7), cells);
    if (!items.isEmpty())
        WriteFile(m_file.LegacyItemsPath(kIndex, 7), items);
    MinimapBlockContent c;
    QCOMPARE(int(m_file.Read(kOrigin, c)), result);
    if (result != MinimapBlockFile::FromLegacy)
        return;
    QVERIFY(c.RangesCoverPool());
    if (!cells.isEmpty()) {
        QCOMPARE(c.Cell(2), (MinimapCell{0, 2, 150}));
        QCOMPARE(c.Cell(201), (MinimapCell{4, 1, 150}));
    }
    if (!items.isEmpty())
        QCOMPARE(ItemsOf(c, 1), (std::vector<uint32_t>{700, 701}));
    QCOMPARE(int(ItemsOf(c, 255).size()), lastCellItems);
}

void tst_MinimapBlockFile::writesWhatItReads()
{
    // A snapshot names its block by index and floor alone; Write derives the file name and the
    // origin in the header from them.
    MinimapBlockSnapshot block;
    block.index = kIndex;
    block.floor = 7;
    QVERIFY(m_file.Write(block));
    // A block without items: exactly the fixed part.
    QCOMPARE(ReadFile(m_file.BlockPath(kIndex, 7)).size(), 780);

    QVERIFY(m_file.Read(kOrigin, block.content) == MinimapBlockFile::Loaded);
    WriteFile(m_file.BlockPath(kIndex, 7), GoodBlock());
    QCOMPARE(m_file.Read(kOrigin, block.content), MinimapBlockFile::Loaded);
    QVERIFY(m_file.Write(block));
    // Entries are written in cell order.
    const QByteArray inOrder = Bytes()
                                   .Raw(GoodBlock().left(780))
                                   .U16(3).U16(1).U32(600)
                                   .U16(17).U16(2).U32(500).U32(501)
                                   .Get();
    QCOMPARE(ReadFile(m_file.BlockPath(kIndex, 7)), inOrder);
}

void tst_MinimapBlockFile::refusesToWriteBrokenBlocks_data()
{
    QTest::addColumn<MinimapBlockSnapshot>("block");
    // Cell 0 owns pool elements 0 and 1, cell 9 owns element 2. Each row breaks one thing in a
    // fresh copy.
    MinimapBlockSnapshot good;
    good.index = kIndex;
    good.floor = 7;
    good.content.pool = {1, 2, 3};
    good.content.ranges[0] = {0, 2};
    good.content.ranges[9] = {2, 1};
    MinimapBlockSnapshot b = good;
    b.floor = 16;
    QTest::newRow("floor 16") << b;
    b = good;
    // x / 16 and y / 16 take 12 bits each, so this is the first index that does not fit.
    b.index = 1u << 24;
    QTest::newRow("index 2^24") << b;
    b = good;
    b.content.ranges[9] = {2, 2};
    QTest::newRow("range past the pool") << b;
    b = good;
    b.content.ranges[9] = {1, 2};
    QTest::newRow("shared element") << b;
    b = good;
    // Element 2 is left without a cell, and the file stores ids only under a cell.
    b.content.ranges[9] = {0, 0};
    QTest::newRow("element of no cell") << b;
}

void tst_MinimapBlockFile::refusesToWriteBrokenBlocks()
{
    QFETCH(MinimapBlockSnapshot, block);
    QVERIFY(!m_file.Write(block));
    QVERIFY(QDir(QStringLiteral("minimap")).isEmpty());
}

void tst_MinimapBlockFile::olderFilesComeInDirtyAndAreWrittenAnew()
{
    WriteFile(m_file.LegacyCellsPath(kIndex, 7), LegacyCells());
    WriteFile(m_file.LegacyItemsPath(kIndex, 7), LegacyItems(256));
    Minimap area(1);
    // Any position inside the block will do: 40 / 16 = 2 and 50 / 16 = 3 lead to kOrigin.
    QVERIFY(area.LoadBlock(Position(40, 50, 7)));
    QCOMPARE(area.GetCell(Position(34, 48, 7)), (MinimapCell{0, 2, 150}));
    // Content from older files counts as unsaved although nothing changed it; that is what makes
    // the next Save write it in the new format.
    QCOMPARE(area.GetStore().GetDirtyBlockPositions(), std::vector<Position>{kOrigin});
    area.Save();
    QVERIFY(area.GetStore().GetDirtyBlockPositions().empty());
    QCOMPARE(ReadFile(m_file.LegacyCellsPath(kIndex, 7)), LegacyCells());
    QVERIFY(QFile::exists(m_file.LegacyItemsPath(kIndex, 7)));
    MinimapBlockContent c;
    // Loaded instead of FromLegacy, with the older files still in place, shows that the block file
    // exists and is preferred to them.
    QCOMPARE(m_file.Read(kOrigin, c), MinimapBlockFile::Loaded);
    QCOMPARE(c.Cell(2), (MinimapCell{0, 2, 150}));
    QCOMPARE(ItemsOf(c, 1), (std::vector<uint32_t>{700, 701}));

    // A block without any file comes in clean; a malformed file not at all.
    QVERIFY(area.LoadBlock(Position(0, 0, 7)));
    QVERIFY(area.GetStore().GetDirtyBlockPositions().empty());
    WriteFile(m_file.BlockPath(0, 6), QByteArray("MMB2"));
    QVERIFY(!area.LoadBlock(Position(0, 0, 6)));
    QVERIFY(!area.HasBlock(Position(0, 0, 6)));
}

void tst_MinimapBlockFile::failedWriteLeavesTheOldFileAndTheBlockDirty()
{
    WriteFile(m_file.BlockPath(kIndex, 7), GoodBlock());
    Minimap area(1);
    QVERIFY(area.LoadBlock(kOrigin));
    area.GetStore().SetCell(kOrigin, MinimapCell{1, 2, 3});

    // A disk that fills up part-way through the file, root or not.
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    // A write past the limit raises SIGXFSZ, which by default ends the process. When it is
    // ignored, the write fails with an ordinary error that Save can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // A block file takes at least 780 bytes, so 500 runs out part-way. Only the soft limit is
    // lowered; the hard one stays, so the old value can be set again without privileges.
    small.rlim_cur = 500;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Said like the settings files say it, with the block's file and why.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^%1 could not be saved \\(.+\\); the file there is left as it was\\.$")
                                                .arg(QRegularExpression::escape(m_file.BlockPath(kIndex, 7)))));
    area.Save();
    // The limit holds for the whole process, so it is lifted before the comparisons, which leave
    // the function when they fail.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    QCOMPARE(ReadFile(m_file.BlockPath(kIndex, 7)), GoodBlock());
    QCOMPARE(QDir(QStringLiteral("minimap")).entryList(QDir::Files).size(), 1);  // no temporary left
    QCOMPARE(area.GetStore().GetDirtyBlockPositions(), std::vector<Position>{kOrigin});
    // Nothing was changed in between: the block is written because the failed save left it dirty.
    area.Save();
    QVERIFY(area.GetStore().GetDirtyBlockPositions().empty());
    MinimapBlockContent c;
    QCOMPARE(m_file.Read(kOrigin, c), MinimapBlockFile::Loaded);
    QCOMPARE(c.Cell(0), (MinimapCell{1, 2, 3}));
}

void tst_MinimapBlockFile::saveMakesAMissingFolder()
{
    QDir(QStringLiteral("minimap")).removeRecursively();
    Minimap area(5);
    area.GetStore().SetCell(kOrigin, MinimapCell{1, 2, 3});
    area.Save();
    QVERIFY(area.GetStore().GetDirtyBlockPositions().empty());
    QVERIFY(QFile::exists(MinimapBlockFile(5).BlockPath(kIndex, 7)));
}

void tst_MinimapBlockFile::unreadableFileIsKeptAsideWhenExploredOver_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Byte 790 lies inside cell 17's second id. All cells before it are whole, yet the file is
    // refused altogether.
    QTest::newRow("cut short in the item lists") << GoodBlock().left(790);
    QTest::newRow("a byte left over") << GoodBlock() + QByteArray(1, '\0');
    QTest::newRow("another block's origin") << Patched(GoodBlock(), 5, Bytes().U16(48).Get());
}

void tst_MinimapBlockFile::unreadableFileIsKeptAsideWhenExploredOver()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_file.BlockPath(kIndex, 7);
    const QString aside = path + QStringLiteral(".damaged");
    WriteFile(path, bytes);
    const Position seen(40, 50, 7);
    {
        // The player walks into the block: it starts afresh with what is seen.
        Minimap area(1);
        area.UpdateFromTile(seen, nullptr, true);
        QCOMPARE(area.GetCell(seen), (MinimapCell{0, 0, 255}));
        // ignoreMessage also fails the test when the message does not come, so the warning is
        // required and not just tolerated.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("%1 could not be read; it is kept as %2.")
                                                          .arg(path, aside)));
        area.Save();
        QCOMPARE(ReadFile(aside), bytes);
        MinimapBlockContent c;
        QCOMPARE(m_file.Read(kOrigin, c), MinimapBlockFile::Loaded);
        QCOMPARE(c.Cell(MinimapBlock::CellOf(seen)), (MinimapCell{0, 0, 255}));

        // Later saves write the block as usual and leave the old bytes be.
        area.UpdateFromTile(Position(41, 50, 7), nullptr, true);
        area.Save();
        // Setting the file aside a second time would have replaced these bytes with the block from
        // the first save.
        QCOMPARE(ReadFile(aside), bytes);
    }
    // After a restart the block reads back.
    Minimap again(1);
    // The first area ended with its scope, so this one can know the cells only from disk.
    QVERIFY(again.LoadBlock(seen));
    QCOMPARE(again.GetCell(seen), (MinimapCell{0, 0, 255}));
    QCOMPARE(again.GetCell(Position(41, 50, 7)), (MinimapCell{0, 0, 255}));
    QCOMPARE(again.GetCell(Position(42, 50, 7)), MinimapCell());
}

QTEST_GUILESS_MAIN(tst_MinimapBlockFile)
#include "tst_minimapblockfile.moc"
