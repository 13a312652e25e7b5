/*
 * Writes small message files with a fixture writer, loads them through TextTable and compares the
 * texts looked up by id. Loading tests go through real files in one temporary directory shared by
 * the test object, while the inflate and language code tests call static functions on values in
 * memory. A _data function fills the rows, and Qt Test runs the slot of the same name once for
 * each row. File names are reused between tests, so a test writes its file just before loading it.
 */
#include "data/TextTable.h"
#include "fixtures/TextFileWriter.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The four texts of a record all differ, so a load that picks the wrong language column cannot
// pass by chance.
TextFileWriter FourLanguages()
{
    TextFileWriter w;
    w.Add(10, QStringLiteral("Ol\u00e1"), QStringLiteral("Hello"), QStringLiteral("Hello (EN)"),
          QStringLiteral("Cze\u015b\u0107"));
    w.Add(20, QStringLiteral("Sair"), QStringLiteral("Exit"), QStringLiteral("Leave"), QStringLiteral("Wyj\u015bcie"));
    return w;
}

} // namespace

class TstTextTable : public QObject
{
    Q_OBJECT

private slots:
    void loadsColumnOfLanguage_data();
    void loadsColumnOfLanguage();
    void fixtureCases_data();
    void fixtureCases();
    void unknownIdGivesEmptyText();
    void secondLoadReplacesAndKeepsOthers();
    void missingFileLeavesTableAsItWas();
    void inflateRejectsDamagedBlocks_data();
    void inflateRejectsDamagedBlocks();
    void inflateTrustsStreamOverLengthField();
    void languageOutsideTableReadsAsFirst_data();
    void languageOutsideTableReadsAsFirst();

private:
    // Every call writes to the same path, so a second call in one test replaces the file that the
    // first one made. qFatal ends the whole run here because QVERIFY expands to a plain return,
    // which does not compile in a function returning QString.
    QString Write(const TextFileWriter &w)
    {
        const QString path = m_dir.filePath(QStringLiteral("korvalithe.msg"));
        if (!w.WriteTo(path))
            qFatal("cannot write fixture");
        return path;
    }
    QTemporaryDir m_dir;
};

void TstTextTable::loadsColumnOfLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text10");
    QTest::addColumn<QString>("text20");
    QTest::newRow("0 BR") << 0 << QStringLiteral("Ol\u00e1") << QStringLiteral("Sair");
    QTest::newRow("1 US") << 1 << QStringLiteral("Hello") << QStringLiteral("Exit");
    QTest::newRow("2 EN") << 2 << QStringLiteral("Hello (EN)") << QStringLiteral("Leave");
    QTest::newRow("3 PL") << 3 << QStringLiteral("Cze\u015b\u0107") << QStringLiteral("Wyj\u015bcie");
    // Language 7 lies past the four columns and must give the texts of language 0. The name counts
    // text columns from 1.
    QTest::newRow("7 reads column 1") << 7 << QStringLiteral("Ol\u00e1") << QStringLiteral("Sair");
}

void TstTextTable::loadsColumnOfLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, text10);
    QFETCH(QString, text20);
    TextTable table;
    QVERIFY(table.Load(Write(FourLanguages()), uint8_t(language)));
    QCOMPARE(table.Get(10), text10);
    QCOMPARE(table.Get(20), text20);
}

void TstTextTable::fixtureCases_data()
{
    // Each row is a complete file, the expected result of Load for language 0, and ids paired by
    // index with their expected texts.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QList<uint>>("ids");
    QTest::addColumn<QStringList>("texts");

    {
        TextFileWriter w;
        w.Add(5, QStringLiteral("first"), {}, {}, {}).Add(5, QStringLiteral("second"), {}, {}, {});
        QTest::newRow("duplicate id: later wins") << w.Bytes() << true << QList<uint>{5}
                                                  << QStringList{QStringLiteral("second")};
    }
    {
        TextFileWriter w;
        w.Add(6, QStringLiteral("line\r"), {}, {}, {});
        QTest::newRow("carriage return kept") << w.Bytes() << true << QList<uint>{6}
                                              << QStringList{QStringLiteral("line\r")};
    }
    {
        TextFileWriter w;
        // Dropping the last line leaves record 2 incomplete. Load still succeeds, id 1 keeps its
        // text and id 2 reads as empty.
        w.Add(1, QStringLiteral("one"), {}, {}, {}).Add(2, QStringLiteral("two"), {}, {}, {}).DropLastLines(1);
        QTest::newRow("short data keeps whole records") << w.Bytes() << true << QList<uint>{1, 2}
                                                        << QStringList{QStringLiteral("one"), QString()};
    }
    {
        TextFileWriter w;
        // The header claims a million records while the data holds one. The count must not make
        // the load fail.
        w.Add(1, QStringLiteral("one"), {}, {}, {}).SetCount(1000000);
        QTest::newRow("count beyond data") << w.Bytes() << true << QList<uint>{1}
                                           << QStringList{QStringLiteral("one")};
    }
    {
        TextFileWriter w;
        w.Add(1, QStringLiteral("one"), {}, {}, {}).Add(2, QStringLiteral("two"), {}, {}, {}).SetCount(1);
        QTest::newRow("records beyond count ignored") << w.Bytes() << true << QList<uint>{1, 2}
                                                      << QStringList{QStringLiteral("one"), QString()};
    }
    {
        TextFileWriter w;
        w.Add(1, QStringLiteral("one"), {}, {}, {}).SetVersion(148);
        QTest::newRow("version 148 loads nothing") << w.Bytes() << false << QList<uint>{1} << QStringList{QString()};
    }
    {
        TextFileWriter w;
        // AddRaw takes the id as text, which lets a record carry "abc". Its text is then expected
        // under id 0.
        TextFileWriter::Record r;
        r.id = QStringLiteral("abc");
        r.texts[0] = QStringLiteral("no number");
        w.AddRaw(r);
        QTest::newRow("id that is no number is 0") << w.Bytes() << true << QList<uint>{0}
                                                   << QStringList{QStringLiteral("no number")};
    }
    {
        TextFileWriter w;
        // The size 11 is given because the literal contains zero bytes: four bytes of prefix and
        // seven of "garbage". The hex escape ends at "g"; a word starting with a to f would be
        // swallowed into it.
        w.SetCount(3).SetRawBlock(QByteArray("\x00\x00\x00\x10garbage", 11));
        QTest::newRow("undecodable block gives no records") << w.Bytes() << true << QList<uint>{0}
                                                            << QStringList{QString()};
    }
    QTest::newRow("header cut short") << QByteArray("\x00\x00\x00\x95\x00", 5) << false << QList<uint>{0}
                                      << QStringList{QString()};
}

void TstTextTable::fixtureCases()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, loads);
    QFETCH(QList<uint>, ids);
    QFETCH(QStringList, texts);
    const QString path = m_dir.filePath(QStringLiteral("case.msg"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The row's bytes go to disk unchanged, so damaged headers and blocks reach Load exactly as
    // built.
    f.write(file);
    f.close();

    TextTable table;
    QCOMPARE(table.Load(path, 0), loads);
    // The lookups also run when Load is expected to fail, so a refused file must leave its ids
    // without text.
    for (int i = 0; i < ids.size(); ++i)
        QCOMPARE(table.Get(ids[i]), texts[i]);
}

void TstTextTable::unknownIdGivesEmptyText()
{
    TextTable table;
    QVERIFY(table.Load(Write(FourLanguages()), 0));
    QVERIFY(table.Get(99999).isEmpty());
    QVERIFY(!table.Get(99999).isNull() || table.Get(99999).isEmpty());
}

void TstTextTable::secondLoadReplacesAndKeepsOthers()
{
    TextTable table;
    QVERIFY(table.Load(Write(FourLanguages()), 0));
    TextFileWriter second;
    // Id 10 is absent here, so it must keep its text from the first load even though that was in
    // another language. The "x" in column 0 would show up if the second load ignored its language.
    second.Add(20, QStringLiteral("x"), QStringLiteral("Quit"), {}, {});
    QVERIFY(table.Load(Write(second), 1));
    QCOMPARE(table.Get(10), QStringLiteral("Ol\u00e1"));
    QCOMPARE(table.Get(20), QStringLiteral("Quit"));
}

void TstTextTable::missingFileLeavesTableAsItWas()
{
    TextTable table;
    QVERIFY(table.Load(Write(FourLanguages()), 1));
    QVERIFY(!table.Load(m_dir.filePath(QStringLiteral("absent.msg")), 0));
    // "Hello" belongs to language 1, while the failed call asked for language 0, so a partial
    // switch would be noticed.
    QCOMPARE(table.Get(10), QStringLiteral("Hello"));
}

void TstTextTable::inflateRejectsDamagedBlocks_data()
{
    QTest::addColumn<QByteArray>("block");
    const QByteArray good = qCompress(QByteArray("1\na\nb\nc\nd"));
    QTest::newRow("too short") << QByteArray("\x00\x01", 2);
    // A zlib stream ends in a four-byte checksum. Cutting three bytes leaves the compressed data
    // whole but the stream unfinished, and that must count as damage too.
    QTest::newRow("truncated stream") << good.left(good.size() - 3);
    // The length field says 5, which matches "hello", so the rejection has to come from the stream
    // itself.
    QTest::newRow("not zlib") << QByteArray("\x00\x00\x00\x05hello", 9);
}

void TstTextTable::inflateRejectsDamagedBlocks()
{
    QFETCH(QByteArray, block);
    QVERIFY(TextTable::Inflate(block).isEmpty());
}

void TstTextTable::inflateTrustsStreamOverLengthField()
{
    // A length field claiming about 4 GiB must not be allocated up front.
    const QByteArray body("1\na\nb\nc\nd");
    QByteArray block = qCompress(body);
    // qCompress puts the plain length in front as four bytes, highest first. The body has 9 bytes,
    // so the field goes from 0x00000009 to 0xff000009.
    block[0] = '\xff';
    QCOMPARE(TextTable::Inflate(block), body);
    block = qCompress(body);
    // Byte 3 is the lowest of the length: 9 becomes 1, yet all 9 bytes must come back.
    block[3] = 1;  // understated
    QCOMPARE(TextTable::Inflate(block), body);
}

void TstTextTable::languageOutsideTableReadsAsFirst_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("code");
    QTest::newRow("0") << 0 << QStringLiteral("BR");
    QTest::newRow("1") << 1 << QStringLiteral("US");
    QTest::newRow("2") << 2 << QStringLiteral("EN");
    QTest::newRow("3") << 3 << QStringLiteral("PL");
    // 4 is the first value past the table and 255 the largest a uint8_t holds; both fall back to
    // the first code.
    QTest::newRow("4") << 4 << QStringLiteral("BR");
    QTest::newRow("255") << 255 << QStringLiteral("BR");
}

void TstTextTable::languageOutsideTableReadsAsFirst()
{
    QFETCH(int, language);
    QFETCH(QString, code);
    QCOMPARE(TextTable::LanguageCode(uint8_t(language)), code);
}

QTEST_GUILESS_MAIN(TstTextTable)
#include "tst_texttable.moc"
