/*
 * Puts a korvalithe.mob, or no file, into a temporary folder and checks what
 * BestiaryDatabase::Load() answers. The file has to be in place before the first Load(), because
 * that answer is kept.
 */
#include "data/BestiaryDatabase.h"
#include "fixtures/BigEndianWriter.h"
#include "fixtures/MonsterFileWriter.h"

#include <QTemporaryDir>
#include <QtTest>

class TestBestiaryDatabase : public QObject
{
    Q_OBJECT

private slots:
    void acceptsTheMonsterFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("writeFile");
        QTest::addColumn<bool>("loads");
        const MonsterRecord rat{1, 21, 500, 2, 0, QStringLiteral("Rat")};
        QTest::newRow("missing") << QByteArray() << false << false;
        QTest::newRow("written file") << MonsterFileWriter::Encode({rat}, {{1, 9000}}) << true << true;
        BigEndianWriter eight;
        // Version 149 and a zero, 4 bytes each, are refused as a file of 8 bytes; a single zero
        // byte more makes it load.
        eight.U32(149).U32(0);
        QTest::newRow("8 bytes") << eight.Data() << true << false;
        QTest::newRow("9 bytes") << eight.Data() + QByteArray(1, '\0') << true << true;
        // Version 148 is refused although its record is the one that loads above, while 149 loads
        // even without a monster.
        QTest::newRow("version 148") << MonsterFileWriter::Encode({rat}, {}, 148) << true << false;
        QTest::newRow("version 149") << MonsterFileWriter::Encode({}, {}, 149) << true << true;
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
    }

    void answersASecondLoadWithTheFirstResult()
    {
        QTemporaryDir dir;
        BestiaryDatabase database(dir.path());
        QVERIFY(!database.Load());
        FixtureFiles::Write(dir.filePath(QStringLiteral("korvalithe.mob")), MonsterFileWriter::Encode({}));
        // A valid file is there by now, so only the kept answer explains the false.
        QVERIFY(!database.Load());
    }
};

QTEST_GUILESS_MAIN(TestBestiaryDatabase)
#include "tst_bestiarydatabase.moc"
