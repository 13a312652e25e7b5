/*
 * Checks that big-endian numbers and byte runs come back from a file as written, and that reading
 * past the end fails in a known way. Tests write their bytes through one helper, which hands the
 * path to a FileRead; the cursor tests read a four-byte header from it first, so a FileCursor
 * starts at offset 4. FileRead reports a short read through a flag that stays set until cleared,
 * whereas the cursor is asked with Need before bytes are taken.
 */
#include "data/FileCursor.h"
#include "data/FileRead.h"
#include "fixtures/BigEndianWriter.h"

#include <QTemporaryDir>
#include <QtTest>

class TestFileRead : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Puts the bytes under one fixed name in m_dir, so a later call reuses the path; a test must
    // be done with one file before it asks for the next.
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
        // ByteCount still gives the whole length of 4 + 2 + 1 = 7 bytes once all are read, while
        // Remaining falls to 0.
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
        // As a qint64 this is 4294967295, a positive length, so it is refused for exceeding the 4
        // bytes and not for its sign.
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

    // Runs of every size up to more than one read buffer, from a cursor
    // made after a header was read: each run holds the file's own bytes
    // there, and a run past the end is refused without losing what remains.
    void cursorGivesTheFileRunByRun_data()
    {
        QTest::addColumn<int>("access");
        QTest::newRow("mapped") << int(FileCursor::Access::MapWhenPossible);
        QTest::newRow("read in chunks") << int(FileCursor::Access::Read);
    }
    void cursorGivesTheFileRunByRun()
    {
        QFETCH(int, access);
        QByteArray bytes(300000, Qt::Uninitialized);
        // The i / 251 term shifts the pattern, which would otherwise repeat every 256 bytes: byte
        // 0 is 0 but byte 256 is 1792 + 1, which is 1 after masking. A run taken 256 bytes off
        // therefore does not match.
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 7 + i / 251) & 0xff);
        FileRead file(Write(bytes));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        QCOMPARE(file.ReadU32BE(), qFromBigEndian<quint32>(bytes.constData()));
        FileCursor cursor(file, FileCursor::Access(access));
        int at = 4;
        const int runs[] = {1, 81, 3, 65535, 2, 65537, 4096, 140000};
        for (int run : runs) {
            QVERIFY(cursor.Need(quint64(run)));
            const uchar *peeked = cursor.Peek();
            const uchar *taken = cursor.Take(size_t(run));
            // Peek must not move the cursor: it gives the same address that Take then returns.
            QCOMPARE(peeked, taken);
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(taken), run), bytes.mid(at, run));
            at += run;
        }
        const int rest = bytes.size() - at;
        // The runs add up to 275255 bytes; with the 4 header bytes that leaves 300000 - 275259 =
        // 24741.
        QCOMPARE(rest, 24741);
        QVERIFY(!cursor.Need(quint64(rest) + 1));
        QVERIFY(cursor.Need(quint64(rest)));
        QCOMPARE(cursor.U32(), qFromBigEndian<quint32>(bytes.constData() + at));
        QCOMPARE(cursor.U16(), qFromBigEndian<quint16>(bytes.constData() + at + 4));
        QCOMPARE(cursor.U8(), quint8(bytes[at + 6]));
        // U32, U16 and U8 have used 4 + 2 + 1 = 7 bytes, so the full rest is no longer there but
        // rest - 7 is.
        QVERIFY(!cursor.Need(quint64(rest)));
        QVERIFY(cursor.Need(quint64(rest) - 7));
    }

    // A file smaller than a chunk is read, not mapped, into room of its own
    // size: every byte there, none beyond.
    void smallFileIsReadWhole()
    {
        QByteArray bytes(1000, Qt::Uninitialized);
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 13);
        FileRead file(Write(bytes));
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        QCOMPARE(file.ReadU32BE(), qFromBigEndian<quint32>(bytes.constData()));
        FileCursor cursor(file);
        // The header read leaves 996 of the 1000 bytes, so 997 is one too many; after taking 10,
        // exactly 986 remain.
        QVERIFY(!cursor.Need(997));
        QVERIFY(cursor.Need(10));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(cursor.Take(10)), 10), bytes.mid(4, 10));
        QVERIFY(cursor.Need(986));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(cursor.Take(986)), 986), bytes.mid(14));
        QVERIFY(!cursor.Need(1));
    }
};

QTEST_GUILESS_MAIN(TestFileRead)
#include "tst_fileread.moc"
