#include "data/FileRead.h"
#include "fixtures/BigEndianWriter.h"

#include <QTemporaryDir>
#include <QtTest>

class TestFileRead : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString Write(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("data.bin"));
        FixtureFiles::Write(path, bytes);
        return path;
    }

private slots:
    void readsBigEndianNumbers()
    {
        FileRead file(Write(QByteArray("\x12\x34\x56\x78\xab\xcd\xef", 7)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.ReadU32BE(), 0x12345678u);
        QCOMPARE(file.ReadU16BE(), quint16(0xabcd));
        QCOMPARE(file.ReadU8(), quint8(0xef));
        QVERIFY(!file.Failed());
        QCOMPARE(file.ByteCount(), 7u);
        QCOMPARE(file.Remaining(), qint64(0));
    }

    void givesZeroAndFailsPastTheEnd_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("width");
        QTest::newRow("u32 from 3 bytes") << QByteArray("\x01\x02\x03", 3) << 4;
        QTest::newRow("u16 from 1 byte") << QByteArray("\x01", 1) << 2;
        QTest::newRow("u8 from nothing") << QByteArray() << 1;
    }
    void givesZeroAndFailsPastTheEnd()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, width);
        FileRead file(Write(bytes));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const quint32 value = width == 4 ? file.ReadU32BE() : width == 2 ? file.ReadU16BE() : file.ReadU8();
        QCOMPARE(value, 0u);
        QVERIFY(file.Failed());
        // Once short, later reads give 0 as well, even where bytes would remain.
        QCOMPARE(file.ReadU8(), quint8(0));
        file.ClearFailed();
        QVERIFY(!file.Failed());
    }

    void refusesByteRunsLongerThanTheFile_data()
    {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<bool>("ok");
        QTest::newRow("all") << qint64(4) << true;
        QTest::newRow("one more") << qint64(5) << false;
        QTest::newRow("near 2^32") << qint64(0xffffffff) << false;
        QTest::newRow("negative") << qint64(-1) << false;
    }
    void refusesByteRunsLongerThanTheFile()
    {
        QFETCH(qint64, length);
        QFETCH(bool, ok);
        FileRead file(Write(QByteArray("abcd")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray got = file.ReadBytes(length);
        QCOMPARE(file.Failed(), !ok);
        QCOMPARE(got, ok ? QByteArray("abcd") : QByteArray());
    }
};

QTEST_GUILESS_MAIN(TestFileRead)
#include "tst_fileread.moc"
