/*
 * Checks that the item type database turns the binary type file and its companion list into the
 * right ItemType objects, and refuses files that don't hold together. Each loading test writes
 * both files into a folder of its own through Fixture, builds a database on that folder, calls
 * Load once and looks types up by id. Records come either from ItemTypeFileWriter or byte by byte
 * from BigEndianWriter, so that the field order is also tested without the writer. Describe turns
 * a loaded type into text lines, which lets whole types be compared at once. Error texts are
 * gathered in m_reported, and the last tests cover slots, drop tracking and the release of
 * run-time state.
 */
#include "data/DataFiles.h"
#include "data/ItemTypeDatabase.h"
#include "fixtures/BigEndianWriter.h"
#include "fixtures/ItemTypeFileWriter.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A temporary folder with the two files Load reads. It is removed with the object, so it must
// still be in scope when Load is called. The write methods return void because QVERIFY leaves the
// enclosing function with a plain return.
struct Fixture
{
    QTemporaryDir dir;
    QString Path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    void WriteTypes(const QByteArray &dat) { QVERIFY(FixtureFiles::Write(Path("korvalithe.dat"), dat)); }
    void WriteInfo(const QByteArray &ioi) { QVERIFY(FixtureFiles::Write(Path("korvalithe.ioi"), ioi)); }
    void Write(const std::vector<ItemTypeRecord> &records, const ItemInfoLists &lists = {})
    {
        WriteTypes(ItemTypeFileWriter::EncodeTypes(records));
        WriteInfo(ItemTypeFileWriter::EncodeItemInfo(lists));
    }
};

// Every field of a loaded type, its frames and their images, one group a line.
QStringList Describe(const ItemType &t)
{
    // Numbers and characters need separate helpers: a char passed as a number would print its
    // code, so 'T' would read 84. Flags go through the number helper and print as 0 or 1.
    const auto n = [](const char *name, qint64 value) { return QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(value); };
    const auto c = [](const char *name, char value) { return QStringLiteral("%1=%2").arg(QLatin1String(name), QChar::fromLatin1(value)); };
    QStringList colours;
    for (quint8 colour : t.defaultColors)
        colours << QString::number(colour);
    // Six lines of type fields, then one for each frame. Tests that care for frames only use
    // mid(6), so a new group of fields here changes that number too. walkFlags and renewsInPlace
    // are not part of these lines and are compared on their own.
    QStringList lines = {
        QStringList{n("id", t.id), n("category", t.category), c("typeCode", t.typeCode), n("rows", t.rows),
                    n("columns", t.columns), n("minimapColor", t.minimapColor),
                    n("descriptionTextId", t.descriptionTextId), n("animationMode", t.animationMode),
                    n("pauseMin", t.pauseMin), n("pauseMax", t.pauseMax)}
            .join(' '),
        QStringList{QStringLiteral("defaultColors=") + colours.join(','), n("lookValue1", t.lookValue1),
                    n("lookValue2", t.lookValue2), n("lookImageId", t.lookImageId), n("lookValue3", t.lookValue3)}
            .join(' '),
        QStringList{n("movable", t.movable), n("capacity", t.capacity), n("offsetX", t.offsetX),
                    n("offsetY", t.offsetY), n("elevation", t.elevation), n("requiredLevel", t.requiredLevel),
                    n("groundSpeed", t.groundSpeed), n("durability", t.durability), n("nameTextId", t.nameTextId),
                    n("vocations", t.vocations), n("requiredMana", t.requiredMana)}
            .join(' '),
        QStringList{n("baseValue32", t.baseValue32), n("baseValue33", t.baseValue33), n("value34", t.value34),
                    n("baseSpeed", t.baseSpeed), n("writeMode", t.writeMode), n("value39", t.value39),
                    n("value40", t.value40), n("useKind", t.useKind), n("useMode", t.useMode),
                    n("effectKind", t.effectKind), n("walkKind", t.walkKind), n("value45", t.value45),
                    n("value46", t.value46), n("value47", t.value47), c("equipClass", t.equipClass)}
            .join(' '),
        QStringList{n("flag9", t.flag9), n("flag10", t.flag10), n("secondLayer", t.secondLayer),
                    n("catalogued", t.catalogued), n("stackable", t.stackable), n("pathable", t.pathable),
                    n("neighbourFlag", t.neighbourFlag), n("flag20", t.flag20), n("marketable", t.marketable),
                    n("elevated", t.elevated), n("overlay", t.overlay), n("flag37", t.flag37),
                    n("seeThrough", t.seeThrough)}
            .join(' '),
        QStringList{n("stackClass", t.stackClass), n("tier", t.tier), n("tierClass", t.tierClass),
                    n("listed", t.listed), n("ownedCount", t.OwnedCount()), n("dropTotal", t.DropTotal()),
                    n("lootTracked", t.lootTracked), n("lootIgnored", t.lootIgnored), n("points", t.PointsValue()),
                    n("drops", qint64(t.Drops().size()))}
            .join(' '),
    };
    for (const ItemFrame &frame : t.Frames()) {
        QStringList line{QStringLiteral("frame"), n("number", frame.number), n("direction", frame.direction),
                         c("state", frame.state), n("duration", frame.duration)};
        for (const ItemImage &image : frame.images)
            line << QStringLiteral("%1@%2,%3,%4").arg(image.spriteId).arg(image.row).arg(image.column).arg(image.layer);
        lines << line.join(' ');
    }
    return lines;
}

} // namespace

class TestItemTypeDatabase : public QObject
{
    Q_OBJECT

private:
    QStringList m_reported;

private slots:
    void init()
    {
        m_reported.clear();
        // The reporter is shared by the whole program and captures this object, so it is installed
        // before each test with an empty list and taken out again in cleanup.
        DataFiles::SetErrorReporter([this](const QString &text) { m_reported << text; });
    }
    void cleanup() { DataFiles::SetErrorReporter({}); }

    void derivesStackClassAndDefaultsFromTypeCode_data()
    {
        QTest::addColumn<char>("code");
        QTest::addColumn<int>("movable");
        QTest::addColumn<int>("useKind");
        QTest::addColumn<int>("walkKind");
        QTest::addColumn<int>("stackClass");
        QTest::addColumn<int>("storedUseKind");
        QTest::addColumn<int>("storedWalkKind");
        QTest::addColumn<bool>("pathable");
        // Ground 1, blocking 2, avoided 4, not pathable 8.
        QTest::addColumn<int>("walkFlags");

        // The first three numbers go into the file; the rest is expected after loading. Ground is
        // the only row here with walk flag 1 and stack class 0, and it ends up pathable although
        // the file says it is not.
        QTest::newRow("ground") << '1' << 1 << 0 << 1 << 0 << 0 << 1 << true << 1;
        QTest::newRow("class 1 code") << '3' << 1 << 0 << 1 << 1 << 0 << 1 << false << 8;
        // An 'I' that can't be moved and has a use is in class 1, while the movable 'I' further
        // down is in class 8. 'V' is in class 3 either way, but its use kind is always stored as
        // 1, even when the file says 2 or 0.
        QTest::newRow("fixed usable thing") << 'I' << 0 << 2 << 1 << 1 << 2 << 1 << false << 8;
        QTest::newRow("fixed usable V") << 'V' << 0 << 2 << 1 << 3 << 1 << 1 << false << 8;
        QTest::newRow("Q") << 'Q' << 1 << 0 << 1 << 2 << 0 << 1 << true << 0;
        QTest::newRow("9 walkable") << '9' << 1 << 0 << 1 << 4 << 0 << 1 << false << 8;
        // Walk kind 0 blocks: walkFlags is blocking 2 plus not pathable 8, so 10. It also moves
        // code '9' from class 4 to class 6.
        QTest::newRow("9 blocking") << '9' << 1 << 0 << 0 << 6 << 0 << 0 << false << 10;
        // Walk kind 4 is stored as 1, yet the class is 6, not the 4 of a '9' that had 1 in the
        // file. The stack class must therefore be derived before the walk kind is replaced.
        QTest::newRow("9 walk kind 4") << '9' << 1 << 0 << 4 << 6 << 0 << 1 << false << 8;
        QTest::newRow("5") << '5' << 1 << 0 << 1 << 7 << 0 << 1 << false << 8;
        QTest::newRow("I") << 'I' << 1 << 0 << 1 << 8 << 0 << 1 << false << 8;
        QTest::newRow("V movable") << 'V' << 1 << 0 << 1 << 3 << 1 << 1 << false << 8;
        QTest::newRow("other code walk kind 4") << 'W' << 1 << 0 << 4 << 5 << 0 << 1 << false << 8;
        QTest::newRow("container gets a use") << 'C' << 1 << 0 << 1 << 5 << 1 << 1 << false << 8;
        QTest::newRow("F fixed gets a use") << 'F' << 0 << 0 << 1 << 1 << 1 << 1 << false << 8;
        // A look gets walk kind 1 in place of the file's 0 and is pathable, so no walk flag
        // remains. The flags have to be worked out after these defaults are applied.
        QTest::newRow("look") << 'T' << 0 << 0 << 0 << 5 << 1 << 1 << true << 0;
        QTest::newRow("avoided field") << '5' << 1 << 0 << 2 << 7 << 0 << 2 << false << 4 + 8;
    }
    void derivesStackClassAndDefaultsFromTypeCode()
    {
        QFETCH(char, code);
        QFETCH(int, movable);
        QFETCH(int, useKind);
        QFETCH(int, walkKind);
        Fixture f;
        ItemTypeRecord r = ItemTypeRecord::Simple(10, code, 5);
        r.movable = quint8(movable);
        r.useKind = quint8(useKind);
        r.walkKind = quint8(walkKind);
        // The same for each row, so where pathable is expected to be true, for '1', 'Q' and 'T',
        // it can only come from the type code.
        r.pathable = 0;
        f.Write({r});
        ItemTypeDatabase db(f.dir.path());
        QVERIFY(db.Load());
        const ItemType *t = db.FindType(10);
        QVERIFY(t);
        QTEST(int(t->stackClass), "stackClass");
        QTEST(int(t->useKind), "storedUseKind");
        QTEST(int(t->walkKind), "storedWalkKind");
        QTEST(t->pathable, "pathable");
        QTEST(int(t->walkFlags), "walkFlags");
        // In these records the flag depends on the type code alone: 'I' and the containers don't
        // renew in place, the others do. A type that was never loaded has it off.
        QCOMPARE(t->renewsInPlace, code != 'I' && !t->IsContainer());
        QVERIFY(!ItemType().renewsInPlace);
    }

    void givesLooksTheirContainerDefaults()
    {
        Fixture f;
        ItemTypeRecord r = ItemTypeRecord::Simple(7, 'T', 1);
        // Values that a look must not keep: capacity 4 becomes 30, movable 0 becomes 1 and
        // catalogued is cleared. The use mode and flag20 are filled in as well.
        r.capacity = 4;
        r.movable = 0;
        r.catalogued = 1;
        f.Write({r});
        ItemTypeDatabase db(f.dir.path());
        QVERIFY(db.Load());
        const ItemType *t = db.FindType(7);
        QCOMPARE(int(t->capacity), 30);
        QCOMPARE(int(t->movable), 1);
        QCOMPARE(t->catalogued, false);
        QCOMPARE(t->flag20, true);
        QCOMPARE(int(t->useMode), 1);
        QVERIFY(t->IsContainer());
    }

    void readsEveryFieldInFileOrder()
    {
        Fixture f;
        ItemTypeRecord r;
        r.id = 300;
        r.category = 12;
        r.typeCode = 'W';
        r.rows = 2;
        r.columns = 1;
        r.minimapColor = 86;
        r.descriptionTextId = 4001;
        r.animationMode = 1;
        // A flag byte other than 0 or 1, to show that any nonzero value loads as true.
        r.flag9 = 7;
        r.pauseMin = 1500;
        r.pauseMax = 2500;
        r.catalogued = 1;
        r.stackable = 1;
        r.neighbourFlag = 1;
        r.capacity = 8;
        r.marketable = 1;
        r.offsetX = 8;
        r.offsetY = 16;
        r.elevation = 24;
        r.elevated = 1;
        r.requiredLevel = 0x1234;
        r.groundSpeed = 150;
        r.durability = 500;
        r.nameTextId = 0xdeadbeef;
        // 65539 is 0x10003. Only the low 16 bits are kept, which leaves 3.
        r.vocations = 65539;
        r.requiredMana = 70000;
        r.baseValue32 = 32;
        r.baseValue33 = 33;
        r.value34 = 3434;
        // The file holds 32 bits but the type keeps 16: 0x10000 + 1200 loads as 1200.
        r.baseSpeed = 0x10000 + 1200;
        r.overlay = 1;
        r.writeMode = 2;
        r.value39 = 39;
        r.useKind = 2;
        r.useMode = 4;
        r.effectKind = 2;
        r.walkKind = 2;
        r.value45 = 45;
        // Loaded as a signed 16-bit number, so 0xfffe becomes -2.
        r.value46 = 0xfffe;
        r.value47 = 47;
        // Stored the other way round: an opaque byte of 1 makes seeThrough false.
        r.opaque = 1;
        // A zero equip class is replaced by 'P' on loading.
        r.equipClass = 0;
        ItemFrameRecord frame;
        frame.duration = 250;
        frame.sprites = {11, 12};
        r.frames = {frame, frame};
        // Records have no length field, so the second one is found only if the first was read to
        // its exact end. A field of the wrong width in record 300 would spoil record 301.
        f.Write({r, ItemTypeRecord::Simple(301, 'I', 99)});
        ItemTypeDatabase db(f.dir.path());
        QVERIFY(db.Load());
        const ItemType *t = db.FindType(300);
        QVERIFY(t);
        QCOMPARE(t->category, 12u);
        QCOMPARE(t->typeCode, 'W');
        QVERIFY(!t->renewsInPlace);  // it animates on its own
        QCOMPARE(int(t->minimapColor), 86);
        QCOMPARE(t->descriptionTextId, 4001u);
        QCOMPARE(t->flag9, true);
        QCOMPARE(t->pauseMin, 1500u);
        QCOMPARE(t->pauseMax, 2500u);
        QCOMPARE(t->stackable, true);
        QCOMPARE(int(t->offsetY), 16);
        QCOMPARE(int(t->elevation), 24);
        QCOMPARE(t->requiredLevel, quint16(0x1234));
        QCOMPARE(int(t->groundSpeed), 150);
        QCOMPARE(int(t->durability), 500);
        QCOMPARE(t->nameTextId, 0xdeadbeefu);
        QCOMPARE(int(t->vocations), 3);
        QVERIFY(t->HasFlag(2));
        QVERIFY(!t->HasFlag(4));
        QCOMPARE(t->requiredMana, 70000u);
        QCOMPARE(int(t->baseSpeed), 1200);
        QCOMPARE(t->overlay, true);
        QCOMPARE(int(t->useMode), 4);
        QCOMPARE(int(t->walkKind), 2);
        QCOMPARE(int(t->value45), 45);
        QCOMPARE(int(t->value46), -2);
        QCOMPARE(t->seeThrough, false);
        QCOMPARE(t->equipClass, 'P');
        QCOMPARE(t->Frames().size(), size_t(2));
        QCOMPARE(int(t->Frames()[1].number), 1);
        QCOMPARE(t->Frames()[0].FindImage(2, 1, 0)->spriteId, 12u);
        QCOMPARE(db.FindType(301)->Frames()[0].images[0].spriteId, 99u);
    }

    // Three records written byte by byte, every field a value of its own,
    // ids out of order and with gaps: each loaded type is compared whole.
    void readsWholeTypesFromHandWrittenBytes()
    {
        BigEndianWriter dat;
        // The header is the version and the number of records, which follow in the order 7, 3, 20,
        // 12, 21.
        dat.U32(149).U32(5);
        // A look with a colour mask layer, one row of two cells, three frames in two groups.
        dat.U32(7).U32(0x01020304).U8('T').U8(1).U8(2).U8(201).U32(0x0A0B0C0D).U8(2).U8(0).U8(5);
        dat.U32(100).U32(0x00010000);
        // These 17 bytes, the layer flag, six colours, two bytes and two 32-bit values, are
        // present for code 'T' only. The other records go straight from the pauses to the line
        // after this one.
        dat.U8(1).U8(11).U8(12).U8(13).U8(14).U8(15).U8(16).U8(17).U8(18).U32(0x11223344).U32(0x55667788);
        // Several values here are replaced on loading: catalogued 1 becomes 0, pathable 0 becomes
        // 1, movable 0 becomes 1 and capacity 4 becomes 30. The bytes 9 and 3 are flags that load
        // as 1.
        dat.U8(1).U8(0).U8(0).U8(9).U8(0).U8(4).U8(0).U8(3).U8(21).U8(22).U8(23).U8(0);
        dat.U16(0x0102).U8(24).U16(0xFFEE).U32(0xCAFEBABE).U32(0x00ABCDEF).U32(0x7FFFFFFF);
        // 0x00020064 has bits above the low 16, which are dropped, so the base speed is 100.
        dat.U8(25).U8(26).U16(0x3334).U32(0x00020064).U8(0).U8(2);
        dat.U8(27).U8(28).U8(29).U8(0).U8(0).U8(30).U8(4).U8(31).U16(0x8001).U16(0x7FFF).U8(7).U8('X').U8(3);
        // A look's frame carries a direction and a state between its duration and its sprites. One
        // row, two columns and two layers make 4 sprites, the whole first layer before the second.
        dat.U32(1).U8(2).U8('S').U32(1001).U32(1002).U32(1003).U32(1004);
        dat.U32(200).U8(2).U8('S').U32(1011).U32(1012).U32(1013).U32(1014);
        // Direction and state change here, so this frame starts a new group and its number goes
        // back to 0. The duration is the largest 32-bit value and must not turn negative.
        dat.U32(0xFFFFFFFF).U8(4).U8('W').U32(1021).U32(1022).U32(1023).U32(1024);
        // A fixed usable thing of two rows, two frames.
        dat.U32(3).U32(9).U8('V').U8(2).U8(1).U8(0).U32(0).U8(1).U8(1).U8(0).U32(0).U32(0);
        dat.U8(0).U8(1).U8(1).U8(0).U8(0).U8(0).U8(1).U8(0).U8(0).U8(255).U8(1).U8(1);
        dat.U16(0).U8(0).U16(1).U32(2).U32(0x0000FFFF).U32(0);
        dat.U8(0).U8(255).U16(0).U32(0).U8(1).U8(0);
        dat.U8(0).U8(0).U8(255).U8(2).U8(0).U8(0).U8(2).U8(0).U16(0).U16(0xFFFF).U8(0).U8(0).U8(2);
        // Other types have just a duration and the sprites for a frame. Loading gives these frames
        // direction 3 and state 'S'.
        dat.U32(500).U32(7).U32(8);
        dat.U32(600).U32(0).U32(9);
        // A thing of one cell and one frame.
        const auto writeOneCell = [&dat](quint32 id) {
            // Writes 89 bytes: 81 that do not depend on the frames, then 4 for the duration and 4
            // for the one sprite. A look needs 81 + 17 = 98 before its first frame, which matters
            // for the last record of the file.
            dat.U32(id).U32(0x0A0B0C0D).U8('A').U8(1).U8(1).U8(77).U32(0x01020304).U8(2).U8(1).U8(0);
            dat.U32(0x11121314).U32(0x21222324);
            dat.U8(1).U8(1).U8(0).U8(1).U8(5).U8(6).U8(0).U8(1).U8(7).U8(8).U8(9).U8(0);
            dat.U16(0x3132).U8(33).U16(0x3435).U32(0x41424344).U32(0x00005152).U32(0x61626364);
            dat.U8(71).U8(72).U16(0x7374).U32(0x00007576).U8(1).U8(0);
            dat.U8(81).U8(82).U8(83).U8(84).U8(85).U8(86).U8(2).U8(88).U16(0x8990).U16(0x9192).U8(1).U8('L');
            dat.U8(1).U32(0xA1A2A3A4).U32(0xB1B2B3B4);
        };
        writeOneCell(20);
        // A ground without rows: its one frame has no cells.
        dat.U32(12).U32(0).U8('1').U8(0).U8(3).U8(0).U32(0).U8(0).U8(0).U8(0).U32(0).U32(0);
        // The 53 bytes from the catalogued flag up to and including the equip class, all zero. The
        // next byte is the number of frames.
        for (int i = 0; i < 53; ++i)
            dat.U8(0);
        dat.U8(1).U32(42);
        // The same thing last, where fewer bytes are left than a look's fixed part.
        writeOneCell(21);
        BigEndianWriter ioi;
        // After a leading word come three counted lists: the listed ids, pairs of id and tier, and
        // pairs of id and tier class. Id 99 has no record and must be passed over.
        ioi.U32(1).U32(2).U32(3).U32(99);
        ioi.U32(1).U32(7).U32(2);
        // Only the low byte of a tier class is kept, so 0x104 for type 3 loads as 4.
        ioi.U32(2).U32(12).U32(5).U32(3).U32(0x104);
        Fixture f;
        f.WriteTypes(dat.Data());
        f.WriteInfo(ioi.Data());
        ItemTypeDatabase db(f.dir.path());
        QVERIFY(db.Load());
        QCOMPARE(db.GetHighestId(), 21u);
        // Ids below the highest that no record uses must give no type, not an empty one.
        for (quint32 id : {0u, 1u, 4u, 11u, 13u, 19u})
            QVERIFY(!db.FindType(id));

        QCOMPARE(Describe(*db.FindType(7)),
                 QStringList({
                     "id=7 category=16909060 typeCode=T rows=1 columns=2 minimapColor=201 descriptionTextId=168496141 "
                     "animationMode=2 pauseMin=100 pauseMax=65536",
                     "defaultColors=11,12,13,14,15,16 lookValue1=17 lookValue2=18 lookImageId=287454020 "
                     "lookValue3=1432778632",
                     "movable=1 capacity=30 offsetX=21 offsetY=22 elevation=23 requiredLevel=258 groundSpeed=24 "
                     "durability=65518 nameTextId=3405691582 vocations=52719 requiredMana=2147483647",
                     "baseValue32=25 baseValue33=26 value34=13108 baseSpeed=100 writeMode=27 value39=28 value40=29 "
                     "useKind=1 useMode=1 effectKind=30 walkKind=1 value45=31 value46=-32767 value47=32767 "
                     "equipClass=X",
                     "flag9=0 flag10=1 secondLayer=1 catalogued=0 stackable=0 pathable=1 neighbourFlag=1 flag20=1 "
                     "marketable=1 elevated=0 overlay=0 flag37=1 seeThrough=0",
                     "stackClass=5 tier=2 tierClass=0 listed=0 ownedCount=0 dropTotal=0 lootTracked=0 lootIgnored=0 "
                     "points=0 drops=0",
                     "frame number=0 direction=2 state=S duration=1 1001@1,1,0 1002@1,2,0 1003@1,1,1 1004@1,2,1",
                     "frame number=1 direction=2 state=S duration=200 1011@1,1,0 1012@1,2,0 1013@1,1,1 1014@1,2,1",
                     "frame number=0 direction=4 state=W duration=4294967295 1021@1,1,0 1022@1,2,0 1023@1,1,1 "
                     "1024@1,2,1",
                 }));
        QCOMPARE(Describe(*db.FindType(3)),
                 QStringList({
                     "id=3 category=9 typeCode=V rows=2 columns=1 minimapColor=0 descriptionTextId=0 animationMode=1 "
                     "pauseMin=0 pauseMax=0",
                     "defaultColors=0,0,0,0,0,0 lookValue1=0 lookValue2=0 lookImageId=0 lookValue3=0",
                     "movable=0 capacity=0 offsetX=0 offsetY=255 elevation=1 requiredLevel=0 groundSpeed=0 "
                     "durability=1 nameTextId=2 vocations=65535 requiredMana=0",
                     "baseValue32=0 baseValue33=255 value34=0 baseSpeed=0 writeMode=0 value39=0 value40=255 "
                     "useKind=1 useMode=0 effectKind=0 walkKind=2 value45=0 value46=0 value47=-1 equipClass=P",
                     "flag9=1 flag10=0 secondLayer=0 catalogued=0 stackable=1 pathable=1 neighbourFlag=0 flag20=1 "
                     "marketable=0 elevated=1 overlay=1 flag37=0 seeThrough=1",
                     "stackClass=3 tier=0 tierClass=4 listed=1 ownedCount=0 dropTotal=0 lootTracked=0 lootIgnored=0 "
                     "points=0 drops=0",
                     "frame number=0 direction=3 state=S duration=500 7@1,1,0 8@2,1,0",
                     "frame number=1 direction=3 state=S duration=600 0@1,1,0 9@2,1,0",
                 }));
        const QStringList oneCell{
            "id=20 category=168496141 typeCode=A rows=1 columns=1 minimapColor=77 descriptionTextId=16909060 "
            "animationMode=2 pauseMin=286397204 pauseMax=555885348",
            "defaultColors=0,0,0,0,0,0 lookValue1=0 lookValue2=0 lookImageId=0 lookValue3=0",
            "movable=5 capacity=6 offsetX=7 offsetY=8 elevation=9 requiredLevel=12594 groundSpeed=33 "
            "durability=13365 nameTextId=1094861636 vocations=20818 requiredMana=1633837924",
            "baseValue32=71 baseValue33=72 value34=29556 baseSpeed=30070 writeMode=81 value39=82 value40=83 "
            "useKind=84 useMode=85 effectKind=86 walkKind=2 value45=88 value46=-30320 value47=-28270 equipClass=L",
            "flag9=1 flag10=0 secondLayer=0 catalogued=1 stackable=1 pathable=0 neighbourFlag=1 flag20=0 "
            "marketable=1 elevated=0 overlay=1 flag37=0 seeThrough=0",
            "stackClass=5 tier=0 tierClass=0 listed=0 ownedCount=0 dropTotal=0 lootTracked=0 lootIgnored=0 "
            "points=0 drops=0",
            "frame number=0 direction=3 state=S duration=2711790500 2981278644@1,1,0",
        };
        QCOMPARE(Describe(*db.FindType(20)), oneCell);
        // Types 20 and 21 differ only in their id, so the record in the middle of the file and the
        // one at its very end must load alike.
        QCOMPARE(Describe(*db.FindType(21)), QStringList(oneCell).replaceInStrings("id=20 ", "id=21 "));
        QVERIFY(db.FindType(21)->renewsInPlace);
        QCOMPARE(Describe(*db.FindType(12)),
                 QStringList({
                     "id=12 category=0 typeCode=1 rows=0 columns=3 minimapColor=0 descriptionTextId=0 animationMode=0 "
                     "pauseMin=0 pauseMax=0",
                     "defaultColors=0,0,0,0,0,0 lookValue1=0 lookValue2=0 lookImageId=0 lookValue3=0",
                     "movable=0 capacity=0 offsetX=0 offsetY=0 elevation=0 requiredLevel=0 groundSpeed=0 "
                     "durability=0 nameTextId=0 vocations=0 requiredMana=0",
                     "baseValue32=0 baseValue33=0 value34=0 baseSpeed=0 writeMode=0 value39=0 value40=0 useKind=0 "
                     "useMode=0 effectKind=0 walkKind=0 value45=0 value46=0 value47=0 equipClass=P",
                     "flag9=0 flag10=0 secondLayer=0 catalogued=0 stackable=0 pathable=1 neighbourFlag=0 flag20=0 "
                     "marketable=0 elevated=0 overlay=0 flag37=0 seeThrough=1",
                     "stackClass=0 tier=0 tierClass=5 listed=0 ownedCount=0 dropTotal=0 lootTracked=0 lootIgnored=0 "
                     "points=0 drops=0",
                     "frame number=0 direction=3 state=S duration=42",
                 }));
    }

    // Pictures of two by two cells, the larger things' shape, each frame's
    // cells columns first.
    void readsTheCellsOfTwoByTwoPictures()
    {
        BigEndianWriter dat;
        // Two records, with one frame and with three, so a two by two picture is read both alone
        // and followed directly by more frames.
        dat.U32(149).U32(2);
        for (quint32 id : {4u, 5u}) {
            dat.U32(id).U32(0).U8('5').U8(2).U8(2).U8(0).U32(0).U8(1).U8(0).U8(0).U32(0).U32(0);
            for (int i = 0; i < 53; ++i)
                dat.U8(0);
            const quint32 frames = id == 4 ? 1 : 3;
            dat.U8(quint8(frames));
            // The numbers tell where each value belongs. For id 5 and i = 2 the duration is 502
            // and the sprites are 5021 to 5024.
            for (quint32 i = 0; i < frames; ++i)
                dat.U32(100 * id + i).U32(1000 * id + 10 * i + 1).U32(1000 * id + 10 * i + 2)
                    .U32(1000 * id + 10 * i + 3).U32(1000 * id + 10 * i + 4);
        }
        Fixture f;
        f.WriteTypes(dat.Data());
        f.WriteInfo(ItemTypeFileWriter::EncodeItemInfo({}));
        ItemTypeDatabase db(f.dir.path());
        QVERIFY(db.Load());
        // Columns run fastest: sprites 1 to 4 of a frame go to (1,1), (1,2), (2,1) and (2,2).
        QCOMPARE(Describe(*db.FindType(4)).mid(6),
                 QStringList({"frame number=0 direction=3 state=S duration=400 4001@1,1,0 4002@1,2,0 4003@2,1,0 "
                              "4004@2,2,0"}));
        QCOMPARE(Describe(*db.FindType(5)).mid(6),
                 QStringList({
                     "frame number=0 direction=3 state=S duration=500 5001@1,1,0 5002@1,2,0 5003@2,1,0 5004@2,2,0",
                     "frame number=1 direction=3 state=S duration=501 5011@1,1,0 5012@1,2,0 5013@2,1,0 5014@2,2,0",
                     "frame number=2 direction=3 state=S duration=502 5021@1,1,0 5022@1,2,0 5023@2,1,0 5024@2,2,0",
                 }));
    }

    // Both decoders over one file of every type code, with flag bytes 0,
    // 1 and others and frames of every shape: each type they make is the
    // same, field by field (on a processor without byte shuffles both take
    // the fields one by one).
    void decodesAlikeByShufflesAndFieldByField()
    {
        quint32 next = 0;
        // A value of its own for every field, spread over all bits.
        const auto value = [&next](quint32 mask) { return quint32(++next * 2654435761u) & mask; };
        const auto flag = [&value](quint32 id, int k) {
            // The shift binds before the xor, so about a third of the flags are 0, in a pattern
            // that differs from flag to flag. For id 3 and k = 0 the sum is 3 % 3 = 0, giving 0.
            // Other bytes are 1 for odd k, and for even k an odd value from 1 to 255.
            return quint8((id >> (k % 5) ^ quint32(k)) % 3 == 0 ? 0 : (k % 2 ? 1 : 1 + value(0xfe)));
        };
        const char codes[] = "1I9CW5TQ3VFJZX";
        std::vector<ItemTypeRecord> records;
        for (quint32 id = 1; id <= 300; ++id) {
            ItemTypeRecord r;
            r.id = id;
            r.category = value(~0u);
            // sizeof counts the closing zero of the string, so 1 is taken off to leave the 14
            // codes. Id 62 gives 62 % 14 = 6, which is 'T'.
            r.typeCode = codes[id % (sizeof codes - 1)];
            // Rows run from 0 to 2 and columns from 1 to 3, so pictures without cells are among
            // the shapes.
            r.rows = quint8(id % 3);
            r.columns = quint8(1 + id / 3 % 3);
            r.minimapColor = quint8(value(0xff));
            r.descriptionTextId = value(~0u);
            r.animationMode = quint8(id % 3);
            r.flag9 = flag(id, 0);
            r.flag10 = flag(id, 1);
            r.pauseMin = value(~0u);
            r.pauseMax = value(~0u);
            r.secondLayer = flag(id, 2);
            for (quint8 &colour : r.defaultColors)
                colour = quint8(value(0xff));
            r.lookValue1 = quint8(value(0xff));
            r.lookValue2 = quint8(value(0xff));
            r.lookImageId = value(~0u);
            r.lookValue3 = value(~0u);
            r.catalogued = flag(id, 3);
            r.stackable = flag(id, 4);
            r.pathable = flag(id, 5);
            r.neighbourFlag = flag(id, 6);
            // Here and for useKind, walkKind and equipClass the zero is forced for some ids,
            // because the loader replaces values depending on it and random bytes would seldom hit
            // that case.
            r.movable = id % 4 == 0 ? 0 : quint8(value(0xff));
            r.capacity = quint8(value(0xff));
            r.flag20 = flag(id, 7);
            r.marketable = flag(id, 8);
            r.offsetX = quint8(value(0xff));
            r.offsetY = quint8(value(0xff));
            r.elevation = quint8(value(0xff));
            r.elevated = flag(id, 9);
            r.requiredLevel = quint16(value(0xffff));
            r.groundSpeed = quint8(value(0xff));
            r.durability = quint16(value(0xffff));
            r.nameTextId = value(~0u);
            r.vocations = value(~0u);
            r.requiredMana = value(~0u);
            r.baseValue32 = quint8(value(0xff));
            r.baseValue33 = quint8(value(0xff));
            r.value34 = quint16(value(0xffff));
            r.baseSpeed = value(~0u);
            r.overlay = flag(id, 10);
            r.flag37 = flag(id, 11);
            r.writeMode = quint8(value(0xff));
            r.value39 = quint8(value(0xff));
            r.value40 = quint8(value(0xff));
            r.useKind = id % 5 == 0 ? 0 : quint8(value(0xff));
            r.useMode = quint8(value(0xff));
            r.effectKind = quint8(value(0xff));
            r.walkKind = quint8(id % 6);
            r.value45 = quint8(value(0xff));
            r.value46 = quint16(value(0xffff));
            r.value47 = quint16(value(0xffff));
            r.opaque = flag(id, 12);
            r.equipClass = id % 4 == 1 ? 0 : quint8(value(0xff));
            // The writer doesn't check the count, and the loader works it out from these same
            // fields, so both have to agree. Id 62 is a look with 2 rows, 3 columns and a second
            // layer: 12 sprites a frame.
            const size_t cells = size_t(r.rows) * r.columns * (r.typeCode == 'T' && r.secondLayer ? 2 : 1);
            // Up to three frames. i / 2 keeps the first two in one group of direction and state
            // and puts the third in the next: id 63 has direction 4 and 'D' twice, then direction
            // 1 and 'S'.
            for (quint32 i = 0; i < id % 4; ++i) {
                ItemFrameRecord frame;
                frame.duration = value(~0u);
                frame.direction = quint8(1 + (id + i / 2) % 4);
                frame.state = "SWAD"[(id + i / 2) % 4];
                for (size_t c = 0; c < cells; ++c)
                    frame.sprites.push_back(value(~0u));
                r.frames.push_back(frame);
            }
            records.push_back(r);
        }
        Fixture f;
        f.Write(records);
        ItemTypeDatabase shuffled(f.dir.path());
        ItemTypeDatabase fieldByField(f.dir.path());
        // Has to be chosen before Load, as that is when the records are decoded. The other
        // database keeps its default decoder.
        fieldByField.SetDecoder(ItemTypeDatabase::Decoder::FieldByField);
        QVERIFY(shuffled.Load());
        QVERIFY(fieldByField.Load());
        QCOMPARE(shuffled.GetHighestId(), fieldByField.GetHighestId());
        for (const ItemTypeRecord &r : records) {
            const ItemType &a = *shuffled.FindType(r.id);
            const ItemType &b = *fieldByField.FindType(r.id);
            QCOMPARE(Describe(a), Describe(b));
            QCOMPARE(int(a.walkFlags), int(b.walkFlags));
            QCOMPARE(a.renewsInPlace, b.renewsInPlace);
            // Comparing the two databases alone would also pass if both were wrong in the same
            // way, so a name id and the number of frames are held against what was written.
            QCOMPARE(a.nameTextId, r.nameTextId);
            QCOMPARE(a.Frames().size(), r.frames.size());
        }
    }

    void readsLookLayers_data()
    {
        QTest::addColumn<int>("secondLayer");
        QTest::newRow("one layer") << 0;
        QTest::newRow("colour mask layer") << 1;
    }
    void readsLookLayers()
    {
        QFETCH(int, secondLayer);
        Fixture f;
        ItemTypeRecord look;
        look.id = 50;
        look.typeCode = 'T';
        look.rows = 2;
        look.columns = 2;
        look.secondLayer = quint8(secondLayer);
        look.defaultColors[5] = 77;
        look.lookImageId = 1200;
        ItemFrameRecord frame;
        // Two rows by two columns take 4 sprites, numbered 100 to 103; with the second layer there
        // are 8, up to 107.
        for (quint32 i = 0; i < quint32(4 * (1 + secondLayer)); ++i)
            frame.sprites.push_back(100 + i);
        look.frames = {frame};
        // The next record only reads right when the look's frame had exactly the sprites expected.
        f.Write({look, ItemTypeRecord::Simple(51, 'I', 9)});
        ItemTypeDatabase db(f.dir.path());
        QVERIFY(db.Load());
        const ItemType *t = db.FindType(50);
        QCOMPARE(int(t->defaultColors[5]), 77);
        QCOMPARE(t->lookImageId, 1200u);
        const auto &images = t->Frames()[0].images;
        QCOMPARE(int(images.size()), 4 * (1 + secondLayer));
        // Row 1, column 2 is the second sprite, 101, and row 2, column 1 the third, 102. Together
        // they tell row order from column order. With a second layer, (2, 2, 1) is 4 + 3 = 7,
        // sprite 107.
        QCOMPARE(t->Frames()[0].FindImage(1, 2, 0)->spriteId, 101u);
        QCOMPARE(t->Frames()[0].FindImage(2, 1, 0)->spriteId, 102u);
        QCOMPARE(bool(t->Frames()[0].FindImage(1, 1, 1)), secondLayer == 1);
        if (secondLayer)
            QCOMPARE(t->Frames()[0].FindImage(2, 2, 1)->spriteId, 107u);
        QCOMPARE(db.FindType(51)->Frames()[0].images[0].spriteId, 9u);
    }

    void numbersLookFramesWithinTheirGroup()
    {
        Fixture f;
        ItemTypeRecord look = ItemTypeRecord::Simple(60, 'T', 1);
        // Simple already puts one frame into the record, which would otherwise come before the
        // four groups below.
        look.frames.clear();
        // Equal direction and state make a group. Frames 0 and 1 share one and are numbered 0 and
        // 1; the change of direction and then of state each start again at 0.
        const std::pair<quint8, char> groups[] = {{2, 'S'}, {2, 'S'}, {3, 'S'}, {2, 'W'}};
        for (const auto &g : groups) {
            ItemFrameRecord frame;
            frame.direction = g.first;
            frame.state = g.second;
            frame.sprites = {1};
            look.frames.push_back(frame);
        }
        f.Write({look});
        ItemTypeDatabase db(f.dir.path());
        QVERIFY(db.Load());
        const ItemType *t = db.FindType(60);
        QCOMPARE(int(t->Frames()[0].number), 0);
        QCOMPARE(int(t->Frames()[1].number), 1);
        QCOMPARE(int(t->Frames()[2].number), 0);
        QCOMPARE(int(t->Frames()[3].number), 0);
        QCOMPARE(t->Frames()[3].state, 'W');
        // Direction 6 is looked up as 2, so this asks for the second frame of the 'S' group facing
        // 2.
        QCOMPARE(t->FindFrame('S', 6, 1), &t->Frames()[1]);
    }

    void findsFramesByMappedDirection_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("frameIndex");  // -1 none
        // The frames face 1, 2 and 3, so a west lookup finds nothing. The diagonals 5 and 7 turn
        // into 4 and find none either, 6 and 8 turn into 2, and a value past 8 counts as 3. Zero
        // takes the first frame of the state.
        QTest::newRow("any") << 0 << 0;
        QTest::newRow("north") << 1 << 0;
        QTest::newRow("east") << 2 << 1;
        QTest::newRow("south") << 3 << 2;
        QTest::newRow("west") << 4 << -1;
        QTest::newRow("south-west is west") << 5 << -1;
        QTest::newRow("south-east is east") << 6 << 1;
        QTest::newRow("north-west is west") << 7 << -1;
        QTest::newRow("north-east is east") << 8 << 1;
        QTest::newRow("beyond is south") << 9 << 2;
    }
    void findsFramesByMappedDirection()
    {
        QFETCH(int, direction);
        QFETCH(int, frameIndex);
        ItemType t;
        std::vector<ItemFrame> frames(3);
        for (quint8 d = 1; d <= 3; ++d)
            frames[d - 1].direction = d;
        // No state or number is set on these frames, so the lookup also relies on a new ItemFrame
        // having state 'S' and number 0.
        t.SetFrames(frames);
        const auto found = t.FindFrame('S', quint8(direction), 0);
        if (frameIndex < 0)
            QVERIFY(!found);
        else
            QCOMPARE(found, &t.Frames()[size_t(frameIndex)]);
        // No direction, not even 0 for any, may fall back to a frame of another state.
        QVERIFY(!t.FindFrame('W', quint8(direction), 0));
    }

    void readsNoSpritesForEmptyPicture_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::newRow("no rows") << 0 << 1;
        QTest::newRow("no columns") << 1 << 0;
    }
    void readsNoSpritesForEmptyPicture()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        Fixture f;
        ItemTypeRecord r = ItemTypeRecord::Simple(3, 'I', 0);
        r.rows = quint8(rows);
        r.columns = quint8(columns);
        // No rows or no columns means no sprite ids in the file. The frame itself is still there
        // with its duration, and record 4 shows that the loader read nothing beyond that.
        r.frames[0].sprites.clear();
        f.Write({r, ItemTypeRecord::Simple(4, 'I', 44)});
        ItemTypeDatabase db(f.dir.path());
        QVERIFY(db.Load());
        QVERIFY(db.FindType(3)->Frames()[0].images.empty());
        QVERIFY(!db.FindType(3)->GetPixmap());
        QCOMPARE(db.FindType(4)->Frames()[0].images[0].spriteId, 44u);
    }

    void keepsTheLaterOfTwoRecordsWithOneId()
    {
        Fixture f;
        ItemTypeRecord first = ItemTypeRecord::Simple(5, 'I', 1);
        first.nameTextId = 1;
        ItemTypeRecord second = ItemTypeRecord::Simple(5, 'W', 2);
        second.nameTextId = 2;
        // The records differ in code, name and sprite, so a type mixed from both would show.
        f.Write({first, second});
        ItemTypeDatabase db(f.dir.path());
        QVERIFY(db.Load());
        QCOMPARE(db.FindType(5)->nameTextId, 2u);
        QCOMPARE(db.FindType(5)->typeCode, 'W');
    }

    void findsTypesOnlyUpToTheHighestId()
    {
        Fixture f;
        f.Write({ItemTypeRecord::Simple(2, 'I', 1), ItemTypeRecord::Simple(9, 'I', 1)});
        ItemTypeDatabase db(f.dir.path());
        QVERIFY(db.Load());
        QCOMPARE(db.GetHighestId(), 9u);
        QVERIFY(db.FindType(9));
        QVERIFY(!db.FindType(10));
        // Three kinds of miss: a gap below the highest id, the id 0, and ids beyond the table, up
        // to the largest 32-bit value.
        QVERIFY(!db.FindType(5));
        QVERIFY(!db.FindType(0));
        QVERIFY(!db.FindType(0xffffffffu));

        // The highest id neither last in the file nor as high as the count.
        Fixture fewer;
        fewer.Write({ItemTypeRecord::Simple(2, 'I', 1), ItemTypeRecord::Simple(1, 'I', 1),
                     ItemTypeRecord::Simple(1, 'W', 1), ItemTypeRecord::Simple(2, 'W', 1)});
        ItemTypeDatabase few(fewer.dir.path());
        QVERIFY(few.Load());
        QCOMPARE(few.GetHighestId(), 2u);
        // The table has a place for each id from 0 to the highest, so 2 gives 3. The four records
        // don't count, as two of them repeat an id.
        QCOMPARE(few.GetTypes().size(), size_t(3));
    }

    void appliesCompanionListToKnownTypesOnly()
    {
        Fixture f;
        ItemInfoLists lists;
        // Id 3 lies below the highest id but has no record, and 1000 lies beyond the table. Both
        // must be skipped, and naming 3 must not bring a type into being.
        lists.listed = {2, 3, 1000};
        // A tier keeps only its low byte: 0x105 loads as 5.
        lists.tiers = {{2, 0x105}, {4, 7}, {1000, 3}};
        lists.tierClasses = {{2, 6}, {3, 0x202}};
        f.Write({ItemTypeRecord::Simple(2, 'W', 1), ItemTypeRecord::Simple(4, 'W', 1)}, lists);
        ItemTypeDatabase db(f.dir.path());
        QVERIFY(db.Load());
        const ItemType *two = db.FindType(2);
        QCOMPARE(int(two->listed), 1);
        QCOMPARE(int(two->tier), 5);
        QCOMPARE(int(two->tierClass), 6);
        const ItemType *four = db.FindType(4);
        QCOMPARE(int(four->listed), 0);
        QCOMPARE(int(four->tier), 7);
        QCOMPARE(int(four->tierClass), 0);
        QVERIFY(!db.FindType(3));
    }

    void acceptsVersionFrom149_data()
    {
        QTest::addColumn<quint32>("version");
        QTest::addColumn<bool>("loads");
        // 149 is the lowest version accepted, and later ones load as well.
        QTest::newRow("148") << 148u << false;
        QTest::newRow("149") << 149u << true;
        QTest::newRow("150") << 150u << true;
    }
    void acceptsVersionFrom149()
    {
        QFETCH(quint32, version);
        Fixture f;
        f.WriteTypes(ItemTypeFileWriter::EncodeTypes({ItemTypeRecord::Simple(1, 'I', 1)}, version));
        f.WriteInfo(ItemTypeFileWriter::EncodeItemInfo({}));
        ItemTypeDatabase db(f.dir.path());
        QTEST(db.Load(), "loads");
        QTEST(bool(db.FindType(1)), "loads");
        // An old version makes Load fail without an error text, unlike a file that can't be
        // opened.
        QVERIFY(m_reported.isEmpty());
    }

    void reportsAFileThatCannotBeOpened_data()
    {
        QTest::addColumn<bool>("writeTypes");
        QTest::addColumn<bool>("typesStay");
        QTest::newRow("no item types") << false << false;
        // The types are read before the companion list. If only the list can't be opened, Load
        // returns false but the types already read can still be found.
        QTest::newRow("no companion list") << true << true;
    }
    void reportsAFileThatCannotBeOpened()
    {
        QFETCH(bool, writeTypes);
        Fixture f;
        if (writeTypes)
            f.WriteTypes(ItemTypeFileWriter::EncodeTypes({ItemTypeRecord::Simple(1, 'I', 1)}));
        ItemTypeDatabase db(f.dir.path());
        QVERIFY(!db.Load());
        // Without the item types neither file exists, yet just one text is reported: Load stops at
        // the first file it can't open.
        QCOMPARE(m_reported.size(), 1);
        QVERIFY(!m_reported.first().isEmpty());
        QTEST(bool(db.FindType(1)), "typesStay");
    }

    // A file of several read chunks: records of every shape cross the
    // chunk boundaries somewhere, and each is read whole.
    void readsRecordsAcrossReadChunks()
    {
        std::vector<ItemTypeRecord> records;
        for (quint32 id = 1; id <= 3000; ++id) {
            // Each seventh id is a look, whose fixed part is longer, and each third one has a
            // larger picture. The record length keeps changing, so the chunk boundaries fall on
            // different fields.
            ItemTypeRecord r = ItemTypeRecord::Simple(id, id % 7 == 0 ? 'T' : 'I', 10 * id);
            r.durability = quint16(id);
            if (id % 3 == 0) {
                r.rows = 2;
                r.columns = 3;
                r.secondLayer = r.typeCode == 'T' ? 1 : 0;
                const int cells = 6 * (r.secondLayer ? 2 : 1);
                r.frames.clear();
                // Between 0 and 4 frames, so a larger picture without any frame occurs too, for
                // example id 15.
                for (quint32 f = 0; f < id % 5; ++f) {
                    ItemFrameRecord frame;
                    frame.duration = f + 1;
                    // Frames are 20 apart and have at most 12 sprites. The largest offset is 3 *
                    // 20 + 11 = 71, below the 100 between two ids, so no sprite number repeats
                    // among these records and a misplaced one is noticed.
                    for (int c = 0; c < cells; ++c)
                        frame.sprites.push_back(id * 100 + f * 20 + quint32(c));
                    r.frames.push_back(frame);
                }
            }
            records.push_back(r);
        }
        Fixture f;
        f.Write(records);
        ItemTypeDatabase db(f.dir.path());
        QVERIFY(db.Load());
        QCOMPARE(db.GetHighestId(), 3000u);
        for (const ItemTypeRecord &r : records) {
            const ItemType *t = db.FindType(r.id);
            QVERIFY(t);
            QCOMPARE(t->durability, r.durability);
            QCOMPARE(t->Frames().size(), r.frames.size());
            for (size_t i = 0; i < r.frames.size(); ++i) {
                QCOMPARE(t->Frames()[i].duration, r.frames[i].duration);
                // The sizes are compared first, since the loop below indexes both lists by the
                // written count.
                QCOMPARE(t->Frames()[i].images.size(), r.frames[i].sprites.size());
                for (size_t k = 0; k < r.frames[i].sprites.size(); ++k)
                    QCOMPARE(t->Frames()[i].images[k].spriteId, r.frames[i].sprites[k]);
            }
        }
    }

    void answersASecondLoadWithTheFirstResult()
    {
        Fixture f;
        ItemTypeDatabase db(f.dir.path());
        QVERIFY(!db.Load());
        f.Write({ItemTypeRecord::Simple(1, 'I', 1)});
        // The files are complete by now, but the failure of the first call is kept: nothing is
        // read again and no second error is reported.
        QVERIFY(!db.Load());
        QCOMPARE(m_reported.size(), 1);
    }

    void refusesDamagedFiles_data()
    {
        QTest::addColumn<QByteArray>("dat");
        QTest::addColumn<QByteArray>("ioi");
        const QByteArray goodInfo = ItemTypeFileWriter::EncodeItemInfo({});
        const QByteArray good = ItemTypeFileWriter::EncodeTypes({ItemTypeRecord::Simple(1, 'I', 1)});

        QTest::newRow("record cut short") << good.left(good.size() - 3) << goodInfo;
        // Six bytes end in the middle of the record count, as version and count take four each.
        QTest::newRow("header only") << good.left(6) << goodInfo;
        // The header claims 0xffffffff records while one follows. The count must be checked
        // against the file before anything is sized by it.
        QTest::newRow("more records than the file holds")
            << ItemTypeFileWriter::EncodeTypes({ItemTypeRecord::Simple(1, 'I', 1)}, 149, 0xffffffff) << goodInfo;
        // A count that is wrong by one only: both records read well, and the third begins at the
        // end of the file.
        QTest::newRow("one record more than written")
            << ItemTypeFileWriter::EncodeTypes({ItemTypeRecord::Simple(1, 'I', 1), ItemTypeRecord::Simple(2, 'I', 1)},
                                               149, 3)
            << goodInfo;
        // Types are kept by id, so this one record would ask for a table of more than four billion
        // places.
        QTest::newRow("id near 2^32")
            << ItemTypeFileWriter::EncodeTypes({ItemTypeRecord::Simple(0xfffffff0u, 'I', 1)}) << goodInfo;
        ItemTypeRecord wide = ItemTypeRecord::Simple(1, 'T', 1);
        // 255 x 255 cells in two layers are 130050 sprites, 520200 bytes a frame, while the record
        // holds a single sprite.
        wide.rows = 255;
        wide.columns = 255;
        wide.secondLayer = 1;
        QTest::newRow("frames larger than the file") << ItemTypeFileWriter::EncodeTypes({wide}) << goodInfo;

        BigEndianWriter info;
        // 0x40000000 ids of 4 bytes are exactly 2^32 bytes. A size worked out in 32 bits would
        // come to 0 and seem to fit, so the check has to avoid that overflow.
        info.U32(149).U32(0x40000000);
        QTest::newRow("companion count larger than the file") << good << info.Data();
        QTest::newRow("companion list empty") << good << QByteArray();
        QTest::newRow("companion list cut") << good << goodInfo.left(goodInfo.size() - 2);
    }
    void refusesDamagedFiles()
    {
        QFETCH(QByteArray, dat);
        QFETCH(QByteArray, ioi);
        Fixture f;
        f.WriteTypes(dat);
        f.WriteInfo(ioi);
        ItemTypeDatabase db(f.dir.path());
        QVERIFY(!db.Load());
    }

    void tellsEquipmentSlotsAndKinds_data()
    {
        QTest::addColumn<char>("code");
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("container");
        QTest::addColumn<bool>("equipment");
        QTest::newRow("A") << 'A' << 0 << false << true;
        QTest::newRow("H") << 'H' << 1 << false << true;
        // 'J' is both a container and equipment. 'C', 'Z' and 'T' are containers but not
        // equipment, so neither answer can be derived from the other.
        QTest::newRow("J") << 'J' << 2 << true << true;
        QTest::newRow("G") << 'G' << 3 << false << true;
        QTest::newRow("M") << 'M' << 4 << false << true;
        QTest::newRow("E") << 'E' << 5 << false << true;
        QTest::newRow("N") << 'N' << 6 << false << true;
        QTest::newRow("L") << 'L' << 7 << false << true;
        QTest::newRow("R") << 'R' << 8 << false << true;
        QTest::newRow("W") << 'W' << 9 << false << true;
        QTest::newRow("B") << 'B' << 10 << false << true;
        QTest::newRow("S") << 'S' << 11 << false << true;
        QTest::newRow("C") << 'C' << 12 << true << false;
        QTest::newRow("Z") << 'Z' << 12 << true << false;
        QTest::newRow("0") << '0' << 13 << false << true;
        QTest::newRow("T") << 'T' << 14 << true << false;
        // Codes without a slot of their own get 14, which is also what 'T' has. Slot 14 alone
        // therefore doesn't tell whether a type is a container.
        QTest::newRow("I") << 'I' << 14 << false << false;
    }
    void tellsEquipmentSlotsAndKinds()
    {
        QFETCH(char, code);
        ItemType t;
        t.typeCode = code;
        QTEST(int(t.GetEquipSlot()), "slot");
        QTEST(t.IsContainer(), "container");
        QTEST(t.IsEquipment(), "equipment");
    }

    void keepsDropTotalsPerTrackedType()
    {
        Fixture f;
        f.Write({ItemTypeRecord::Simple(1, 'I', 1), ItemTypeRecord::Simple(2, 'I', 1)});
        ItemTypeDatabase &db = ItemTypeDatabase::Instance();
        db.SetFolder(f.dir.path());
        QVERIFY(db.Load());
        int repaints = 0;
        // Called once for each drop added, hence 2 after the two calls below. The listener holds a
        // reference to the local counter and so has to be removed before this test ends.
        db.SetDropsChangedListener([&] { ++repaints; });
        ItemType *one = db.FindType(1);
        one->AddTrackedDrop(std::make_shared<TrackLootInfo>(TrackLootInfo{1, 0, 5, "rat"}));
        one->AddTrackedDrop(std::make_shared<TrackLootInfo>(TrackLootInfo{1, 0, 7, "rat"}));
        // The third value of each drop is its amount: 5 + 7 = 12.
        QCOMPARE(one->DropTotal(), 12u);
        QCOMPARE(repaints, 2);
        db.SetTrackedDrop(1, true);
        // No type has id 77. It may still be marked as tracked, and clearing the counts must cope
        // with it.
        db.SetTrackedDrop(77, true);
        db.ClearTrackedDropCounts();
        QCOMPARE(one->DropTotal(), 0u);
        QVERIFY(one->Drops().empty());

        one->SetOwnedCount(3);
        one->lootIgnored = 1;
        // Goes further than clearing the counts: the owned count, the ignore mark and the list of
        // tracked ids are reset as well.
        db.ResetTracking();
        QCOMPARE(one->OwnedCount(), 0);
        QCOMPARE(int(one->lootIgnored), 0);
        QVERIFY(db.GetTrackedDrops().empty());
        db.SetDropsChangedListener({});
    }

    // A type's drops, owned count and points live apart from it, and go
    // with the database that made it, or with the type made alone.
    void releasesRunTimeStateWithItsOwner()
    {
        Fixture f;
        f.Write({ItemTypeRecord::Simple(1, 'I', 1), ItemTypeRecord::Simple(2, 'I', 1)});
        // Held here as well as by the type, so use_count tells whether the type has let go: 2
        // while the type keeps the drop and 1 afterwards.
        const auto drop = std::make_shared<TrackLootInfo>(TrackLootInfo{1, 0, 5, "rat"});
        {
            ItemTypeDatabase db(f.dir.path());
            QVERIFY(db.Load());
            ItemType *one = db.FindType(1);
            one->AddTrackedDrop(drop);
            one->SetOwnedCount(4);
            // The count set on type 1 must not show on its neighbour, as each type has run-time
            // state of its own.
            QCOMPARE(db.FindType(2)->OwnedCount(), 0);
            QCOMPARE(one->OwnedCount(), 4);
            QCOMPARE(drop.use_count(), 2);
        }
        QCOMPARE(drop.use_count(), 1);
        {
            // A type that no database made has to own its state itself and release it when it goes
            // out of scope.
            ItemType alone;
            alone.AddTrackedDrop(drop);
            alone.SetPointsValue(9);
            QCOMPARE(alone.PointsValue(), 9u);
            QCOMPARE(alone.DropTotal(), 5u);
        }
        QCOMPARE(drop.use_count(), 1);
    }
};

// Runs without a GUI application, so tests here must not create pixmaps. The one GetPixmap call is
// on a picture without cells and returns null.
QTEST_GUILESS_MAIN(TestItemTypeDatabase)
#include "tst_itemtypedatabase.moc"
