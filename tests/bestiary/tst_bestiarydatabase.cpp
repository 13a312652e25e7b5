// The monster data file: what is accepted and refused, what the records
// become, where a damaged or short file stops, and the database's lookups.
#include "DamagedSamples.h"

#include "base/GameTexts.h"
#include "bestiary/BestiaryDatabase.h"
#include "bestiary/BestiaryWindows.h"
#include "data/TextTable.h"
#include "fixtures/BigEndianWriter.h"
#include "fixtures/MonsterFileWriter.h"
#include "fixtures/TextFileWriter.h"

#include <QDataStream>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Fields in order: id, look type, kills needed, type code, flag, name. The id 1 is the one whose
// locations the acceptance rows count.
const MonsterRecord kRat{1, 21, 500, 2, 0, QStringLiteral("Rat")};

// The header and a compressed block of the given stream bytes.
QByteArray FileOf(quint32 count, const QByteArray &body, quint32 version = 149)
{
    // The count is written as given and never compared with the body, so a row can claim more
    // records than it holds. qCompress puts the uncompressed length, four big-endian bytes, before
    // the zlib data.
    BigEndianWriter w;
    w.U32(version).U32(count).Bytes(qCompress(body));
    return w.Data();
}

// One record as it lies in the uncompressed block. QDataStream writes the name as a 32-bit length
// in bytes followed by UTF-16, so "Rat" takes 4 + 6 bytes.
QByteArray RecordBytes(const MonsterRecord &m)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    out << m.id << m.lookType << m.killsNeeded << m.typeCode << m.flag << m.name;
    return bytes;
}

// A database loaded from the given file bytes in a directory of its own. The file is written in
// the constructor's body before Load runs, because Load keeps its first answer.
class Loaded
{
public:
    explicit Loaded(const QByteArray &bytes)
    {
        FixtureFiles::Write(m_dir.filePath(QStringLiteral("korvalithe.mob")), bytes);
        result = database.Load();
    }
    // Must stay declared before the database: members are built in this order, and the database
    // takes its path from here.
    QTemporaryDir m_dir;
    BestiaryDatabase database{m_dir.path()};
    bool result = false;
};

// Counts the kill tracker requests and ignores the other calls. The tests never pass it to a
// MobInfo, so creating one has to be enough for the requests to reach it.
struct RecordingTracker : BestiaryWindows
{
    void RequestKillTrackerUpdate() override { ++updates; }
    void RequestLootTrackerRebuild() override {}
    void RefreshMobIfShown(std::uint32_t) override {}
    void RefreshCategories() override {}
    void SetLootTrackChecked(std::uint32_t, std::uint8_t) override {}
    void ShowLootFlags() override {}
    int updates = 0;
};

} // namespace

class TestBestiaryDatabase : public QObject
{
    Q_OBJECT

private slots:
    // The sample data set's monster file, whole and damaged: the damaged
    // ones as the other readers meet them (tests/data, tst_damageddata).
    void loadsTheSampleMonsters()
    {
        QTemporaryDir dir;
        QVERIFY(SampleData::Write(dir.path()));
        QVERIFY(BestiaryDatabase(dir.path()).Load());
    }

    void damagedSampleMonstersLoadOnlyWithRecords()
    {
        DamagedSamples samples;
        QVERIFY(samples.Write());
        for (int round = 0; round < 200; ++round) {
            QTemporaryDir dir;
            const QString monsters = samples.WriteDamaged(dir, "korvalithe.mob");
            // Eight bytes are just the version and the count, with no block after them, so such a
            // file must be refused. QFileInfo also gives 0 for a file that does not exist, which
            // puts a missing file on the same side.
            const bool big = QFileInfo(dir.filePath(QStringLiteral("korvalithe.mob"))).size() > 8;
            QVERIFY(big || !BestiaryDatabase(monsters).Load());
        }
    }

    void acceptsTheMonsterFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("writeFile");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<int>("monsters");
        QTest::addColumn<int>("ratLocations");
        // With writeFile false no file is created at all, which is a different case from an empty
        // file.
        QTest::newRow("missing") << QByteArray() << false << false << 0 << 0;
        QTest::newRow("written file") << MonsterFileWriter::Encode({kRat}, {{1, 9000}}) << true << true << 1 << 1;
        BigEndianWriter eight;
        eight.U32(149).U32(0);
        QTest::newRow("8 bytes") << eight.Data() << true << false << 0 << 0;
        // One byte more than the refused row above. With a count of 0 the block's content does not
        // matter, so a single zero byte is enough to load.
        QTest::newRow("9 bytes, no records") << eight.Data() + QByteArray(1, '\0') << true << true << 0 << 0;
        QTest::newRow("version 148") << MonsterFileWriter::Encode({kRat}, {}, 148) << true << false << 0 << 0;
        QTest::newRow("version 149") << MonsterFileWriter::Encode({}, {}, 149) << true << true << 0 << 0;
        // The version is compared unsigned: read as a signed number, 0x80000000 would be negative
        // and fall below 149.
        QTest::newRow("version above") << MonsterFileWriter::Encode({kRat}, {}, 0x80000000u) << true << true << 1 << 0;
        BigEndianWriter damaged;
        // The 100 stands where qCompress puts the uncompressed length, so the block looks
        // plausible until it is unpacked. Since the header promises 3 records, unpacking to
        // nothing is a failure and not an empty list.
        damaged.U32(149).U32(3).U32(100).Bytes("not a zlib stream at all");
        QTest::newRow("a damaged block with records is refused") << damaged.Data() << true << false << 0 << 0;
        BigEndianWriter nine;
        // One byte is too short even for the length in front of the compressed data, and the count
        // of 2 makes that an error, unlike the 9-byte row with a count of 0.
        nine.U32(149).U32(2).U8(0);
        QTest::newRow("records in a block of one byte") << nine.Data() << true << false << 0 << 0;
        // A count of four billion over one record: stops at the data's end.
        QTest::newRow("count beyond the records")
            << FileOf(0xFFFFFFFFu, RecordBytes(kRat)) << true << true << 1 << 0;
        QByteArray cut = RecordBytes(kRat);
        // Twenty bytes hold the 15 of the fixed fields, the 4 of the name's length and 1 of the
        // name's 8. The wolf is dropped whole, and the rat before it stays.
        cut += RecordBytes({2, 5, 5, 1, 0, QStringLiteral("Wolf")}).left(20);
        QTest::newRow("a record cut short is dropped") << FileOf(2, cut) << true << true << 1 << 0;
        QByteArray longName = RecordBytes(kRat);
        BigEndianWriter lying;
        // The fixed fields are complete, but the name claims 2147483632 bytes with none following.
        // The reader has to stop at the data's end and keep the rat.
        lying.U32(3).U32(0).U32(0).U16(1).U8(0).U32(0x7FFFFFF0u);
        longName += lying.Data();
        QTest::newRow("a name longer than the data ends the records")
            << FileOf(2, longName) << true << true << 1 << 0;
        QByteArray pairs = RecordBytes(kRat);
        BigEndianWriter manyPairs;
        // The location list follows the records in the same block: a count, then pairs of monster
        // id and location. A million pairs are claimed but only (1, 7) and (1, 8) are there, so
        // the rat gets two locations.
        manyPairs.U32(1000000).U32(1).U32(7).U32(1).U32(8);
        pairs += manyPairs.Data();
        QTest::newRow("a pair count beyond the pairs keeps the whole ones")
            << FileOf(1, pairs) << true << true << 1 << 2;
    }
    void acceptsTheMonsterFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, writeFile);
        QTemporaryDir dir;
        if (writeFile)
            QVERIFY(FixtureFiles::Write(dir.filePath(QStringLiteral("korvalithe.mob")), bytes));
        BestiaryDatabase database(dir.path());
        QTEST(database.Load(), "loads");
        QTEST(int(database.Monsters().size()), "monsters");
        QTEST(int(database.GetLocations(1).size()), "ratLocations");
        // The search index has to hold one entry for each monster kept, and none after a refused
        // file.
        QCOMPARE(database.Index().DocumentCount(), database.Monsters().size());
    }

    void answersASecondLoadWithTheFirstResult()
    {
        QTemporaryDir dir;
        BestiaryDatabase database(dir.path());
        QVERIFY(!database.Load());
        // A file now exists, but the database has already answered false and does not read again.
        // Trying once more takes a new BestiaryDatabase.
        FixtureFiles::Write(dir.filePath(QStringLiteral("korvalithe.mob")), MonsterFileWriter::Encode({}));
        QVERIFY(!database.Load());
    }

    // Codes 1 to 18 become types 0 to 17, one less than the code; codes outside that range become
    // 255, which MobTypeName calls Invalid. Any flag other than 0, negative ones too, gives a
    // badge of 1.
    void convertsTheRecords_data()
    {
        QTest::addColumn<int>("typeCode");
        QTest::addColumn<int>("flag");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("badge");
        QTest::newRow("code 0") << 0 << 0 << 255 << 0;
        QTest::newRow("code 1") << 1 << 1 << 0 << 1;
        QTest::newRow("code 18") << 18 << -1 << 17 << 1;
        QTest::newRow("code 19") << 19 << 0 << 255 << 0;
        QTest::newRow("code 65535") << 65535 << 0 << 255 << 0;
    }
    void convertsTheRecords()
    {
        QFETCH(int, typeCode);
        QFETCH(int, flag);
        // The casts are needed because braces do not allow an int variable to be narrowed to 16 or
        // 8 bits.
        Loaded file(MonsterFileWriter::Encode(
            {{77, 130, 250, quint16(typeCode), qint8(flag), QStringLiteral("Cave Rat")}}));
        QVERIFY(file.result);
        const auto mob = file.database.GetMob(77);
        QVERIFY(mob);
        QCOMPARE(mob->name, QStringLiteral("Cave Rat"));
        QCOMPARE(mob->lookType, 130u);
        QCOMPARE(mob->killsNeeded, 250u);
        QTEST(int(mob->type), "type");
        QTEST(int(mob->badgeFlag), "badge");
        // Everything the server sends starts unknown.
        QCOMPARE(mob->health, -1);
        QCOMPARE(int(mob->difficulty), -1);
        QCOMPARE(int(mob->needsDetails), 1);
        QCOMPARE(mob->killCount, 0u);
        QCOMPARE(int(mob->tracked), 0);
        QVERIFY(mob->loot.empty());
        QVERIFY(!file.database.GetMob(78));
    }

    void keepsTheFirstRecordOfAnId()
    {
        Loaded file(MonsterFileWriter::Encode({{5, 10, 100, 1, 0, QStringLiteral("Dragon")},
                                               {5, 11, 200, 2, 0, QStringLiteral("Wyvern")},
                                               {6, 12, 300, 3, 0, QString()}}));
        QVERIFY(file.result);
        const auto mob = file.database.GetMob(5);
        QCOMPARE(mob->name, QStringLiteral("Dragon"));
        QCOMPARE(mob->lookType, 10u);
        QCOMPARE(mob->killsNeeded, 100u);
        // The dropped second record must not reach the search index either, or a search would find
        // a name that no monster carries.
        QCOMPARE(file.database.Search(QStringLiteral("wyv")).size(), std::size_t(0));
        QCOMPARE(file.database.Search(QStringLiteral("dra")).size(), std::size_t(1));
        QCOMPARE(file.database.GetMob(6)->name, QString());  // a null name reads empty
    }

    void keepsLocationsInFileOrder()
    {
        // The rat's locations are interleaved with the wolf's and unsorted, so 30, 10, 20 shows
        // that they are grouped by monster without being reordered. The pair for id 9, which has
        // no record, does not disturb the others.
        Loaded file(MonsterFileWriter::Encode({kRat, {2, 1, 1, 1, 0, QStringLiteral("Wolf")}},
                                              {{1, 30}, {2, 5}, {1, 10}, {1, 20}, {9, 1}}));
        QCOMPARE(file.database.GetLocations(1), (std::vector<std::uint32_t>{30, 10, 20}));
        QCOMPARE(file.database.GetLocations(2), (std::vector<std::uint32_t>{5}));
        QVERIFY(file.database.GetLocations(3).empty());
    }

    void searchesNames()
    {
        // The ids are out of order in the file, so the results below show that Search sorts by id.
        Loaded file(MonsterFileWriter::Encode({{3, 0, 1, 1, 0, QStringLiteral("Dragonling")},
                                               {1, 0, 1, 1, 0, QStringLiteral("Dragon")},
                                               {2, 0, 1, 1, 0, QStringLiteral("Dragon Lord")},
                                               {4, 0, 1, 1, 0, QStringLiteral("Rat")}}));
        const auto ids = [&](const QString &text) {
            std::vector<std::uint32_t> got;
            for (const auto &mob : file.database.Search(text))
                got.push_back(mob->id);
            return got;
        };
        // Blank text lists every monster, while text with no letters or digits, such as the dashes
        // below, finds none.
        QCOMPARE(ids(QStringLiteral("   ")), (std::vector<std::uint32_t>{1, 2, 3, 4}));
        QCOMPARE(ids(QStringLiteral("drag")), (std::vector<std::uint32_t>{1, 2, 3}));
        QCOMPARE(ids(QStringLiteral("lord drag")), (std::vector<std::uint32_t>{2}));
        // Each word typed must begin some word of the name, in any order. "Dragonling" has an l
        // after "dragon" but no word starting with it, so only "Dragon Lord" matches.
        QCOMPARE(ids(QStringLiteral("dragon l")), (std::vector<std::uint32_t>{2}));
        QVERIFY(ids(QStringLiteral("lo")).size() == 1);
        QVERIFY(ids(QStringLiteral("--")).empty());
    }

    void namesMonsterTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << QStringLiteral("t3952");
        QTest::newRow("12") << 12 << QStringLiteral("t3964");
        // Types 0 to 12 use text 3952 plus the type, but from 13 on the offset is 3954: texts 3965
        // and 3966 are skipped.
        QTest::newRow("13") << 13 << QStringLiteral("t3967");
        QTest::newRow("17") << 17 << QStringLiteral("t3971");
        QTest::newRow("18") << 18 << QStringLiteral("Invalid");
        QTest::newRow("255") << 255 << QStringLiteral("Invalid");
    }
    void namesMonsterTypes()
    {
        QFETCH(int, type);
        QCOMPARE(MobTypeName(0), QStringLiteral("Invalid"));  // no texts handed over
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        TextFileWriter texts;
        // The skipped ids 3965 and 3966 get texts as well, so a wrong offset shows up as a wrong
        // name and not as an empty one.
        for (uint32_t id = 3952; id <= 3972; ++id)
            texts.Add(id, QStringLiteral("t%1").arg(id), QString(), QString(), QString());
        QVERIFY(texts.WriteTo(dir.filePath(QStringLiteral("texts.msg"))));
        {
            // As the current game state hands its text table over.
            TextTable table;
            QVERIFY(table.Load(dir.filePath(QStringLiteral("texts.msg")), 0));
            static const TextTable *current = nullptr;
            // The lambda captures nothing and reaches the table through this static. Its
            // initialiser runs only once, so the pointer has to be set again for each row.
            current = &table;
            GameTexts::SetSource([](std::uint32_t id, QString &text) {
                text = current->Get(id);
                return true;
            });
            QTEST(MobTypeName(std::uint8_t(type)), "name");
            // Taken back before the table is destroyed, and so that the next row starts without
            // texts, as its first check expects.
            GameTexts::SetSource(nullptr);
        }
        // Leaves the temporary directory before it is deleted; Windows does not remove a directory
        // that is still a process's current one.
        QDir::setCurrent(previous);
    }

    void onlyANewKillCountAsksTheTracker()
    {
        RecordingTracker tracker;
        MobInfo mob;
        // Cleared by hand, so that the 1 seen at the end can only come from SetKillCount. Setting
        // 0 over 0 is no change and must leave it alone.
        mob.needsDetails = 0;
        mob.SetKillCount(0);
        QCOMPARE(tracker.updates, 0);
        QCOMPARE(int(mob.needsDetails), 0);
        mob.SetKillCount(4);
        QCOMPARE(tracker.updates, 1);
        QCOMPARE(mob.killCount, 4u);
        QCOMPARE(int(mob.needsDetails), 1);
    }

    void keepsSealsByCategory()
    {
        BestiaryDatabase database;
        auto first = std::make_shared<BestiaryItem>();
        first->category = 3;
        first->state = 0;
        database.SetCategoryProgress(first);
        // A separate object with the same category, so the 9 read back must come from the second
        // call replacing the first entry, not from a change made through the shared pointer.
        auto second = std::make_shared<BestiaryItem>(*first);
        second->state = 9;
        database.SetCategoryProgress(second);
        QCOMPARE(database.Seals().size(), std::size_t(1));
        QCOMPARE(database.GetCategoryProgress(3)->state, 9);
        QVERIFY(!database.GetCategoryProgress(4));
    }
};

QTEST_GUILESS_MAIN(TestBestiaryDatabase)
#include "tst_bestiarydatabase.moc"
