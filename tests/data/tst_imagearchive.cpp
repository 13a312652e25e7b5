/*
 * Checks how an image archive is opened and how single pictures are found, decoded and kept. Tests
 * build the archive bytes, either with ImageArchiveWriter or word by word, store them in a fresh
 * folder and give that folder to an ImageArchive, on which Open comes before GetImage. The
 * hand-written layout is a version word, an image count, one 32-bit offset per image, then records
 * of length, two 16-bit numbers and picture data. The read counter tells a kept picture from one
 * fetched again.
 */
#include "data/ImageArchive.h"
#include "fixtures/BigEndianWriter.h"
#include "fixtures/FixturePictures.h"
#include "fixtures/ImageArchiveWriter.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using FixturePictures::Shape;

namespace {

QByteArray Picture(const QColor &colour, int w = 24, int h = 16)
{
    return FixturePictures::Png(FixturePictures::Draw(Shape::Square, colour, w, h));
}

QString Write(const QTemporaryDir &dir, const QByteArray &bytes)
{
    FixtureFiles::Write(dir.filePath(QStringLiteral("korvalithe.oi")), bytes);
    return dir.path();
}

} // namespace

class TestImageArchive : public QObject
{
    Q_OBJECT

private slots:
    void decodesImagesByNumberAndKeepsThem()
    {
        QTemporaryDir dir;
        ImageArchive archive(Write(dir, ImageArchiveWriter::Encode({{1, Picture(Qt::red)}, {3, Picture(Qt::blue, 5, 7)}})));
        QVERIFY(archive.Open());
        // The count follows the highest image number, not the number of pictures: 1 and 3 were
        // given, so it is 3.
        QCOMPARE(archive.GetImageCount(), 3u);
        const QImage *blue = archive.GetImage(3);
        QVERIFY(blue);
        QCOMPARE(blue->size(), QSize(5, 7));
        QCOMPARE(blue->pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(archive.GetImage(1)->pixelColor(3, 3), QColor(Qt::red));
        const int reads = archive.GetReadCount();
        // The same pointer with an unchanged read count shows the picture was kept, even after
        // image 1 was decoded in between.
        QCOMPARE(archive.GetImage(3), blue);
        QCOMPARE(archive.GetReadCount(), reads);
    }

    void givesNothingOutsideTheCountWithoutReading_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("0") << 0;
        QTest::newRow("N + 1") << 4;
        QTest::newRow("negative") << -5;
    }
    void givesNothingOutsideTheCountWithoutReading()
    {
        QFETCH(int, id);
        QTemporaryDir dir;
        ImageArchive archive(Write(dir, ImageArchiveWriter::Encode({{1, Picture(Qt::red)}, {3, Picture(Qt::red)}})));
        QVERIFY(archive.Open());
        QVERIFY(!archive.GetImage(id));
        QCOMPARE(archive.GetReadCount(), 0);
    }

    void readsTheEntryOfTheLastImage()
    {
        // The entry of image N is at 4 x N + 4: write by hand so that only that place leads to the image.
        const QByteArray png = Picture(Qt::green);
        BigEndianWriter w;
        // The words take bytes 0 to 15: version, count, the entry of image 1 at 4 x 1 + 4 = 8 and
        // that of image 2 at 12. Entry 0 leaves image 1 without a picture; entry 16 points at the
        // record that follows.
        w.U32(149).U32(2).U32(0).U32(16);
        w.U32(quint32(png.size())).U16(0).U16(0).Bytes(png);
        QTemporaryDir dir;
        ImageArchive archive(Write(dir, w.Data()));
        QVERIFY(archive.Open());
        QVERIFY(!archive.GetImage(1));
        QVERIFY(archive.GetImage(2));
        QCOMPARE(archive.GetImage(2)->pixelColor(0, 0), QColor(Qt::green));
    }

    void decodesARecordEndingAtTheEndOfTheFile_data()
    {
        QTest::addColumn<int>("extraLength");
        QTest::addColumn<bool>("decoded");
        QTest::newRow("exactly at the end") << 0 << true;
        QTest::newRow("one byte beyond") << 1 << false;
    }
    void decodesARecordEndingAtTheEndOfTheFile()
    {
        QFETCH(int, extraLength);
        const QByteArray png = Picture(Qt::red);
        BigEndianWriter w;
        // The record starts at 12 and its data at 20, after the length and two 16-bit numbers. One
        // extra byte of length reaches past the end of the file, and the image is refused.
        w.U32(149).U32(1).U32(12).U32(quint32(png.size() + extraLength)).U16(1).U16(2).Bytes(png);
        QTemporaryDir dir;
        ImageArchive archive(Write(dir, w.Data()));
        QVERIFY(archive.Open());
        QTEST(archive.GetImage(1) != nullptr, "decoded");
    }

    void retriesAnImageThatFailedToDecode()
    {
        QTemporaryDir dir;
        ImageArchive archive(Write(dir, ImageArchiveWriter::Encode({{1, QByteArray("garbage bytes")}})));
        QVERIFY(archive.Open());
        QVERIFY(!archive.GetImage(1));
        QVERIFY(!archive.GetImage(1));
        // A failure is not remembered: two calls make two reads.
        QCOMPARE(archive.GetReadCount(), 2);
    }

    void givesNothingForDamagedRecords_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        BigEndianWriter entryBeyond;
        // Claims 1000 images in a file of 8 bytes, so even the entry of image 1, at byte 8, lies
        // past the end.
        entryBeyond.U32(149).U32(1000);
        QTest::newRow("entry beyond the file") << entryBeyond.Data();
        BigEndianWriter offsetBeyond;
        offsetBeyond.U32(149).U32(1).U32(0xfffffff0u);
        QTest::newRow("offset beyond the file") << offsetBeyond.Data();
        BigEndianWriter zeroLength;
        zeroLength.U32(149).U32(1).U32(12).U32(0).U16(0).U16(0);
        QTest::newRow("length 0") << zeroLength.Data();
        BigEndianWriter hugeLength;
        // In 32 bits the end of the data, 20 + 0xffffffff, would wrap to 19 and seem to lie inside
        // this file of 22 bytes.
        hugeLength.U32(149).U32(1).U32(12).U32(0xffffffffu).U16(0).U16(0).Bytes("xx");
        QTest::newRow("length near 2^32") << hugeLength.Data();
    }
    void givesNothingForDamagedRecords()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        ImageArchive archive(Write(dir, bytes));
        // Open succeeds for each of these rows, so damage beyond the header shows only when an
        // image is asked for.
        QVERIFY(archive.Open());
        QVERIFY(!archive.GetImage(1));
    }

    void refusesOldOrMissingArchives_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("writeFile");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("version 148") << ImageArchiveWriter::Encode({{1, Picture(Qt::red)}}, 148) << true;
        // 0x95 is 149, so the version passes and what is lacking is the count. The explicit length
        // is needed because the bytes begin with zeros.
        QTest::newRow("header cut") << QByteArray("\0\0\0\x95", 4) << true;
    }
    void refusesOldOrMissingArchives()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, writeFile);
        QTemporaryDir dir;
        if (writeFile)
            Write(dir, bytes);
        ImageArchive archive(dir.path());
        QVERIFY(!archive.Open());
        QVERIFY(!archive.GetImage(1));
        QVERIFY(!archive.Open());
    }
};

QTEST_MAIN(TestImageArchive)
#include "tst_imagearchive.moc"
