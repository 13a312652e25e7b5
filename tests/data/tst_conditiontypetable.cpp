/*
 * Feeds korvalithe.cod files to ConditionTypeTable and checks which types come out, which files
 * are refused and what a Condition takes from its type. Around each test, init() and cleanup()
 * collect error reports in m_reported and run Clock on a manual source. The file tests use a table
 * of their own, while the last test fills the shared one, where Condition looks its type up.
 */
#include "base/Clock.h"
#include "data/Condition.h"
#include "data/ConditionTypeTable.h"
#include "data/DataFiles.h"
#include "fixtures/BigEndianWriter.h"
#include "fixtures/ConditionFileWriter.h"

#include <QTemporaryDir>
#include <QtTest>

class TestConditionTypeTable : public QObject
{
    Q_OBJECT

private:
    QStringList m_reported;
    ManualClock m_clock;

    // Returns the folder instead of the file's path, as that is what the table takes; the file is
    // thus written before the table is built around the call.
    QString Write(const QTemporaryDir &dir, const QByteArray &bytes)
    {
        FixtureFiles::Write(dir.filePath(QStringLiteral("korvalithe.cod")), bytes);
        return dir.path();
    }

private slots:
    void init()
    {
        m_reported.clear();
        DataFiles::SetErrorReporter([this](const QString &text) { m_reported << text; });
        Clock::SetSource(&m_clock);
    }
    void cleanup()
    {
        // The reporter captures this and the clock is a member, so both are detached before the
        // test object can go away.
        DataFiles::SetErrorReporter({});
        Clock::SetSource(nullptr);
    }

    void storesTypesUnderTheLowByteOfIdMinusOne_data()
    {
        QTest::addColumn<quint32>("idPlusOne");
        QTest::addColumn<int>("id");
        // The file stores the id plus one, and the low byte of that number minus one is the id:
        // 257 - 1 = 256 gives 0, and 0 - 1 wraps round to 0xFFFFFFFF and gives 255.
        QTest::newRow("1 is condition 0") << 1u << 0;
        QTest::newRow("257 is condition 0 too") << 257u << 0;
        QTest::newRow("0 is condition 255") << 0u << 255;
        QTest::newRow("3 is condition 2") << 3u << 2;
    }
    void storesTypesUnderTheLowByteOfIdMinusOne()
    {
        QFETCH(quint32, idPlusOne);
        QFETCH(int, id);
        QTemporaryDir dir;
        ConditionTypeTable table(Write(dir, ConditionFileWriter::Encode({{idPlusOne, 10, 20, 30}})));
        QVERIFY(table.Load());
        const auto type = table.FindType(quint8(id));
        QVERIFY(type);
        QCOMPARE(int(type->id), id);
        QCOMPARE(type->nameTextId, 10u);
        QCOMPARE(type->descriptionTextId, 20u);
        QCOMPARE(type->imageId, 30u);
    }

    // Bytes written by hand, without the fixture writer, a value of its own
    // in every field: the name, description and icon each from its place.
    void readsConditionRecordsFromHandWrittenBytes()
    {
        BigEndianWriter w;
        // The header is the version, 0x95 = 149, and the number of records, each a big-endian
        // 32-bit value.
        w.U32(0x00000095).U32(2);
        // A record is four 32-bit values: id plus one, name, description and image. Here 0x306 - 1
        // = 0x305, whose low byte is 5.
        w.U32(0x00000306).U32(0x0A0B0C0D).U32(0x01020304).U32(0x00C0FFEE);
        w.U32(0x00000001).U32(4001).U32(4002).U32(4003);
        QTemporaryDir dir;
        ConditionTypeTable table(Write(dir, w.Data()));
        QVERIFY(table.Load());
        QCOMPARE(table.GetRecordCount(), 2u);
        const auto fifth = table.FindType(5);
        QVERIFY(fifth);
        QCOMPARE(int(fifth->id), 5);
        QCOMPARE(fifth->nameTextId, 0x0A0B0C0Du);
        QCOMPARE(fifth->descriptionTextId, 0x01020304u);
        QCOMPARE(fifth->imageId, 0x00C0FFEEu);
        const auto first = table.FindType(0);
        QVERIFY(first);
        QCOMPARE(first->nameTextId, 4001u);
        QCOMPARE(first->descriptionTextId, 4002u);
        QCOMPARE(first->imageId, 4003u);
        QCOMPARE(int(table.GetTypes().size()), 2);
    }

    void keepsTheLaterRecordOfOneId()
    {
        QTemporaryDir dir;
        ConditionTypeTable table(Write(dir, ConditionFileWriter::Encode({{1, 10, 0, 0}, {257, 11, 0, 0}})));
        QVERIFY(table.Load());
        // Both records come down to id 0, so the second replaces the first and no type appears
        // under 1.
        QCOMPARE(table.FindType(0)->nameTextId, 11u);
        QVERIFY(!table.FindType(1));
    }

    void acceptsAnEmptyTable()
    {
        QTemporaryDir dir;
        ConditionTypeTable table(Write(dir, ConditionFileWriter::Encode({})));
        // A count of 0 is a valid file: loading succeeds although there is no type to find.
        QVERIFY(table.Load());
        QVERIFY(table.GetTypes().empty());
    }

    void refusesOldOrDamagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("version 148") << ConditionFileWriter::Encode({{1, 1, 1, 1}}, 148);
        // The count claims 0x10000000 records where one follows. At 16 bytes a record that is
        // exactly 2^32 bytes, which wraps to 0 in 32-bit arithmetic, so a size check has to reckon
        // wider or divide.
        QTest::newRow("count larger than the file") << ConditionFileWriter::Encode({{1, 1, 1, 1}}, 149, 0x10000000);
        const QByteArray good = ConditionFileWriter::Encode({{1, 1, 1, 1}});
        QTest::newRow("record cut") << good.left(good.size() - 1);
        // Six bytes end inside the 8-byte header, in the middle of the count.
        QTest::newRow("header cut") << good.left(6);
    }
    void refusesOldOrDamagedFiles()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        ConditionTypeTable table(Write(dir, bytes));
        QVERIFY(!table.Load());
        // Bad contents are refused silently; only the return value tells, unlike with a missing
        // file. No type is left either, though the cut record was meant for id 0.
        QVERIFY(m_reported.isEmpty());
        QVERIFY(!table.FindType(0));
    }

    void reportsAMissingFileOnceAndKeepsTheAnswer()
    {
        QTemporaryDir dir;
        ConditionTypeTable table(dir.path());
        QVERIFY(!table.Load());
        QCOMPARE(m_reported.size(), 1);
        Write(dir, ConditionFileWriter::Encode({{1, 1, 1, 1}}));
        // The file is valid now, but the first answer stands and the error is not reported a
        // second time.
        QVERIFY(!table.Load());
        QCOMPARE(m_reported.size(), 1);
    }

    void countsDownFromWhenItWasMade_data()
    {
        QTest::addColumn<quint32>("duration");
        QTest::addColumn<int>("afterMs");
        QTest::addColumn<quint32>("remaining");
        QTest::newRow("fresh") << 3000u << 0 << 3000u;
        QTest::newRow("part way") << 3000u << 1200 << 1800u;
        QTest::newRow("exactly over") << 3000u << 3000 << 0u;
        // Past its end the time stays at 0; a plain unsigned 3000 - 3500 would wrap to 4294966796.
        QTest::newRow("long over") << 3000u << 3500 << 0u;
        QTest::newRow("no duration") << 0u << 0 << 0u;
    }
    void countsDownFromWhenItWasMade()
    {
        QFETCH(quint32, duration);
        QFETCH(int, afterMs);
        // Has to be made before the clock is advanced, since its time runs from construction. The
        // clock is not set back between rows, which does no harm as only the difference counts.
        Condition condition(7, duration);
        m_clock.AdvanceMs(afterMs);
        QTEST(condition.GetRemainingMs(), "remaining");
    }

    void prefersItsOwnTextsAndImageOverItsType()
    {
        QTemporaryDir dir;
        ConditionTypeTable &table = ConditionTypeTable::Instance();
        // ConditionRecord::For() takes the id itself, not the id plus one: the record made for 4
        // is the one Condition(4) finds below.
        table.SetFolder(Write(dir, ConditionFileWriter::Encode(
            {ConditionRecord::For(4, 100, 200, 300), ConditionRecord::For(179, 1, 2, 3)})));
        QVERIFY(table.Load());

        Condition plain(4, 1000);
        QCOMPARE(plain.GetNameTextId(), 100u);
        QCOMPARE(plain.GetDescriptionTextId(), 200u);
        QCOMPARE(plain.GetImageId(), 300u);
        Condition own(4, 1000);
        // A condition's own values win over those of its type; left unset, as in plain, they give
        // way to the type's.
        own.nameTextId = 101;
        own.descriptionTextId = 201;
        own.imageId = 301;
        QCOMPARE(own.GetNameTextId(), 101u);
        QCOMPARE(own.GetDescriptionTextId(), 201u);
        QCOMPARE(own.GetImageId(), 301u);
        // No type is stored for 9, so there is no image to fall back on and the answer is 0.
        QCOMPARE(Condition(9, 1000).GetImageId(), 0u);
        // The type for 179 is loaded and has image 3, yet 0 is expected: a condition with this id
        // does not take the image of its type.
        QCOMPARE(Condition(179, 1000).GetImageId(), 0u);
    }
};

QTEST_GUILESS_MAIN(TestConditionTypeTable)
#include "tst_conditiontypetable.moc"
