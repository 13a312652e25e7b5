#include "data/SpriteStore.h"
#include "fixtures/BigEndianWriter.h"
#include "fixtures/FixturePictures.h"
#include "fixtures/SpriteArchiveWriter.h"

#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <map>
#include <future>
#include <thread>

using FixturePictures::Shape;

namespace {

QString WriteArchive(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("korvalithe.spr"));
    FixtureFiles::Write(path, bytes);
    return dir.path();
}

QByteArray Red() { return FixturePictures::SpritePng(Shape::Square, Qt::red); }

// A PNG padded with trailing bytes to exactly size bytes (decoders stop at IEND).
QByteArray PaddedPng(int size)
{
    QByteArray png = Red();
    png.append(QByteArray(size - png.size(), '\0'));
    return png;
}

bool IsFullyTransparent(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

} // namespace

class TestSpriteStore : public QObject
{
    Q_OBJECT

private slots:
    void decodesSpritesByIdOnce()
    {
        QTemporaryDir dir;
        SpriteStore store(WriteArchive(dir, SpriteArchiveWriter::Encode(
            {{5, Red()}, {9, FixturePictures::SpritePng(Shape::Circle, Qt::blue)}})));
        QVERIFY(store.Open());
        QCOMPARE(store.GetHighestId(), 9u);
        const QPixmap *red = store.GetPixmap(5);
        QVERIFY(red);
        QCOMPARE(red->size(), QSize(64, 64));
        QCOMPARE(red->toImage().pixelColor(10, 10), QColor(Qt::red));
        QCOMPARE(store.GetPixmap(5), red);
        QCOMPARE(store.GetPixmap(9)->toImage().pixelColor(32, 32), QColor(Qt::blue));
        QCOMPARE(store.GetDecodeCount(), 2);
    }

    void givesNothingOutsideTheIndex_data()
    {
        QTest::addColumn<quint32>("id");
        QTest::newRow("id 0") << 0u;
        QTest::newRow("gap in the index") << 3u;
        QTest::newRow("highest id + 1") << 10u;
        QTest::newRow("near 2^32") << 0xffffffffu;
    }
    void givesNothingOutsideTheIndex()
    {
        QFETCH(quint32, id);
        QTemporaryDir dir;
        SpriteStore store(WriteArchive(dir, SpriteArchiveWriter::Encode({{2, Red()}, {9, Red()}})));
        QVERIFY(store.Open());
        QVERIFY(!store.GetPixmap(id));
        QCOMPARE(store.GetDecodeCount(), 0);
    }

    void acceptsRecordSizesUpTo256KiB_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("decoded");
        QTest::newRow("262144") << 262144 << true;
        QTest::newRow("262145") << 262145 << false;
    }
    void acceptsRecordSizesUpTo256KiB()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        SpriteStore store(WriteArchive(dir, SpriteArchiveWriter::Encode({{1, PaddedPng(size)}})));
        QVERIFY(store.Open());
        QTEST(store.GetPixmap(1) != nullptr, "decoded");
    }

    void decodesARecordEndingAtTheEndOfTheFile_data()
    {
        QTest::addColumn<int>("extraSize");
        QTest::addColumn<bool>("decoded");
        QTest::newRow("exactly at the end") << 0 << true;
        QTest::newRow("one byte beyond") << 1 << false;
    }
    void decodesARecordEndingAtTheEndOfTheFile()
    {
        QFETCH(int, extraSize);
        QTemporaryDir dir;
        SpriteRecord record{1, Red()};
        record.sizeField = record.data.size() + extraSize;
        SpriteStore store(WriteArchive(dir, SpriteArchiveWriter::Encode({record})));
        QVERIFY(store.Open());
        QTEST(store.GetPixmap(1) != nullptr, "decoded");
        if (extraSize)  // a record that does not fit is not cached: asked again, read again
            QVERIFY(!store.GetPixmap(1));
    }

    void givesNothingForOffsetsOutsideTheFile_data()
    {
        QTest::addColumn<qint64>("offset");
        QTest::newRow("offset 0") << qint64(0);
        QTest::newRow("beyond the file") << qint64(1000000);
        QTest::newRow("near 2^32") << qint64(0xfffffff0);
    }
    void givesNothingForOffsetsOutsideTheFile()
    {
        QFETCH(qint64, offset);
        QTemporaryDir dir;
        SpriteRecord record{1, Red()};
        record.offsetOverride = offset;
        SpriteStore store(WriteArchive(dir, SpriteArchiveWriter::Encode({record})));
        QVERIFY(store.Open());
        QVERIFY(!store.GetPixmap(1));
    }

    void cachesUndecodableDataAsTransparentPicture()
    {
        QTemporaryDir dir;
        SpriteStore store(WriteArchive(dir, SpriteArchiveWriter::Encode({{4, QByteArray("not a picture")}})));
        QVERIFY(store.Open());
        const QPixmap *blank = store.GetPixmap(4);
        QVERIFY(blank);
        QCOMPARE(blank->size(), QSize(64, 64));
        QVERIFY(IsFullyTransparent(*blank));
        QCOMPARE(store.GetPixmap(4), blank);
        QCOMPARE(store.GetDecodeCount(), 1);
    }

    void usesTheLaterOfTwoIndexEntries()
    {
        QTemporaryDir dir;
        SpriteRecord first{6, Red()};
        SpriteRecord second{6, FixturePictures::SpritePng(Shape::Square, Qt::green)};
        SpriteStore store(WriteArchive(dir, SpriteArchiveWriter::Encode({first, second})));
        QVERIFY(store.Open());
        QCOMPARE(store.GetPixmap(6)->toImage().pixelColor(1, 1), QColor(Qt::green));
    }

    // An index of several read chunks, its ids out of order and beyond the
    // count: every entry lands on its id, a later one for an id wins.
    void readsAnIndexOfManyChunks_data()
    {
        QTest::addColumn<int>("order");
        QTest::newRow("ids out of order") << 0;
        QTest::newRow("ids in order") << 1;
        QTest::newRow("in order but one, late in the file") << 2;
    }
    void readsAnIndexOfManyChunks()
    {
        QFETCH(int, order);
        const QByteArray red = Red(), green = FixturePictures::SpritePng(Shape::Square, Qt::green);
        constexpr quint32 kEntries = 20003;
        BigEndianWriter w;
        w.U32(149).U32(kEntries);
        const quint32 redAt = 8 + 8 * kEntries, greenAt = redAt + 4 + quint32(red.size());
        std::map<quint32, bool> isGreen;  // by id, the last entry's
        for (quint32 i = 0; i < kEntries; ++i) {
            quint32 id = i + 1;
            if (order == 0)
                id = i % 2 ? i : 3 * i + 1;
            else if (order == 2 && i == 18000)
                id = 7;
            const bool g = i % 3 == 0;
            w.U32(id).U32(g ? greenAt : redAt);
            isGreen[id] = g;
        }
        w.U32(quint32(red.size())).Bytes(red).U32(quint32(green.size())).Bytes(green);
        QTemporaryDir dir;
        SpriteStore store(WriteArchive(dir, w.Data()));
        QVERIFY(store.Open());
        QCOMPARE(store.GetHighestId(), isGreen.rbegin()->first);
        int checked = 0;
        for (const auto &entry : isGreen) {
            if (entry.first % 61 != 0 && entry.first != 7)
                continue;
            const QPixmap *sprite = store.GetPixmap(entry.first);
            QVERIFY(sprite);
            QCOMPARE(sprite->toImage().pixelColor(1, 1), QColor(entry.second ? Qt::green : Qt::red));
            ++checked;
        }
        QVERIFY(checked > 100);
        if (order == 0)
            QVERIFY(!store.GetPixmap(2));
        if (order == 2)
            QVERIFY(!store.GetPixmap(18001));
    }

    void refusesArchivesItCannotIndex_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = SpriteArchiveWriter::Encode({{1, Red()}});
        QTest::newRow("7 bytes") << good.left(7);
        QTest::newRow("empty index") << SpriteArchiveWriter::Encode({}, 149, 0);
        QTest::newRow("version 148") << SpriteArchiveWriter::Encode({{1, Red()}}, 148);
        QTest::newRow("count larger than the file") << SpriteArchiveWriter::Encode({{1, Red()}}, 149, 0x20000000);
        QTest::newRow("index cut short") << good.left(12);
        QTest::newRow("id near 2^32") << SpriteArchiveWriter::Encode({{0xfffffffeu, Red()}});
    }
    void refusesArchivesItCannotIndex()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        SpriteStore store(WriteArchive(dir, bytes));
        QVERIFY(!store.Open());
        QVERIFY(!store.GetPixmap(1));
    }

    void acceptsVersion149()
    {
        QTemporaryDir dir;
        SpriteStore store(WriteArchive(dir, SpriteArchiveWriter::Encode({{1, Red()}}, 149)));
        QVERIFY(store.Open());
    }

    void refusesAMissingArchiveAndKeepsThatAnswer()
    {
        QTemporaryDir dir;
        SpriteStore store(dir.path());
        QVERIFY(!store.Open());
        WriteArchive(dir, SpriteArchiveWriter::Encode({{1, Red()}}));
        QVERIFY(!store.Open());
        QVERIFY(!store.GetPixmap(1));
    }

    // Three threads ask for the same new sprites at once: each sprite is
    // decoded once and all of them get the same picture.
    void decodesEachSpriteOnceAcrossThreads()
    {
        constexpr quint32 kSprites = 40;
        std::vector<SpriteRecord> records;
        for (quint32 id = 1; id <= kSprites; ++id)
            records.push_back({id, FixturePictures::SpritePng(Shape::Diamond, QColor::fromHsv(int(id * 9) % 360, 200, 200))});
        QTemporaryDir dir;
        SpriteStore store(WriteArchive(dir, SpriteArchiveWriter::Encode(records)));
        QVERIFY(store.Open());

        std::atomic<int> ready{0};
        std::atomic<bool> go{false};
        std::vector<std::vector<const QPixmap *>> seen(3);
        std::vector<std::thread> threads;
        for (int t = 0; t < 3; ++t) {
            threads.emplace_back([&, t] {
                ready.fetch_add(1);
                while (!go.load())
                    std::this_thread::yield();
                for (quint32 id = 1; id <= kSprites; ++id)
                    seen[size_t(t)].push_back(store.GetPixmap(id));
            });
        }
        while (ready.load() < 3)
            std::this_thread::yield();
        go.store(true);
        for (auto &thread : threads)
            thread.join();

        QCOMPARE(store.GetDecodeCount(), int(kSprites));
        for (quint32 i = 0; i < kSprites; ++i) {
            QVERIFY(seen[0][i]);
            QCOMPARE(seen[1][i], seen[0][i]);
            QCOMPARE(seen[2][i], seen[0][i]);
        }
    }

    // While another thread holds the data lock, a cached sprite is still
    // served and a new one waits for the lock.
    void servesCachedSpritesWithoutTheLock()
    {
        QTemporaryDir dir;
        SpriteStore store(WriteArchive(dir, SpriteArchiveWriter::Encode({{1, Red()}, {2, Red()}})));
        QVERIFY(store.Open());
        const QPixmap *cached = store.GetPixmap(1);
        QVERIFY(cached);

        store.GetLock().lock();
        auto cachedLookup = std::async(std::launch::async, [&] { return store.GetPixmap(1); });
        const bool cachedReturned = cachedLookup.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        auto newLookup = std::async(std::launch::async, [&] { return store.GetPixmap(2); });
        const bool newWaited = newLookup.wait_for(std::chrono::milliseconds(50)) == std::future_status::timeout;
        store.GetLock().unlock();

        QVERIFY(cachedReturned);
        QCOMPARE(cachedLookup.get(), cached);
        QVERIFY(newWaited);
        QVERIFY(newLookup.get());
    }
};

QTEST_MAIN(TestSpriteStore)
#include "tst_spritestore.moc"
