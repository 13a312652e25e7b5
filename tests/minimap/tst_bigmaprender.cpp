// The big map's render thread: the controller's bookkeeping of wanted,
// missing and in-flight keys across generations, the worker's pictures
// checked pixel by pixel, and shutting down while a batch is painted or
// queued (run under ThreadSanitizer with -DKV_TSAN=ON).
#include "minimap/BigmapRenderController.h"
#include "minimap/BigmapRenderWorker.h"
#include "minimap/Minimap.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// Gives tests a key on floor 7 from just the fields they vary. Coordinates count blocks, not
// cells, and are narrowed to 16 bits.
BigmapBlockKey Key(int x, int y = 0, uint8_t zoom = 2, uint8_t surface = 0)
{
    return BigmapBlockKey{1, uint16_t(x), uint16_t(y), 7, zoom, surface};
}

// The block columns of a set of keys (all on row 0 in these tests), sorted.
QList<int> Columns(const BigmapRenderController::KeySet &set)
{
    QList<int> out;
    for (const BigmapBlockKey &k : set)
        out << k.blockX;
    // Sorting makes the result independent of the set's iteration order, so it can be compared
    // with a written list.
    std::sort(out.begin(), out.end());
    return out;
}

// Turns "4 8" into {4, 8}. Skipping empty parts matters for "", which would otherwise yield one
// word that converts to 0 instead of an empty list.
QList<int> Ints(const QString &text)
{
    QList<int> out;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out << word.toInt();
    return out;
}

// Gives every cell of a 16 x 16 block its own colour: red grows with the column, green with the
// row. At index 15 they reach 235 and 230, still within 255.
QColor CellColour(int i, int j) { return QColor(10 + 15 * i, 20 + 14 * j, 200, 255); }

QImage ColourBlock()
{
    QImage block(16, 16, QImage::Format_ARGB32);
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j)
            block.setPixelColor(i, j, CellColour(i, j));
    return block;
}

QImage Solid(int w, int h, const QColor &colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Takes the wanted keys as the batch in flight; the batch paints the first
// one in colour.
BigmapBatchWorkRequest TakeColourBatch(BigmapRenderController &c, const std::vector<BigmapBlockKey> &wanted)
{
    // Generation 0 is the one a new controller starts with. If no keys can be taken, the returned
    // request is empty; otherwise all taken keys are in flight, though just the first gets a
    // picture.
    c.SetWanted(wanted, 0);
    std::vector<BigmapBlockKey> keys;
    BigmapBatchWorkRequest request;
    if (!c.TakeNextKeys(0, 0, keys))
        return request;
    BigmapRenderBlockRequest render;
    render.key = keys[0];
    render.blockImage = ColourBlock();
    request.renders.push_back(render);
    return request;
}

} // namespace

Q_DECLARE_METATYPE(QList<int>)

class tst_BigmapRender : public QObject
{
    Q_OBJECT
private slots:
    void keysDifferInEveryField();
    void controllerKeepsItsSets_data();
    void controllerKeepsItsSets();
    void batchesHoldTheTenNearestOneAtATime();
    void colourPictureFillsCellSquares_data();
    void colourPictureFillsCellSquares();
    void drawnPicturePlacesScaledSprites();
    void emptyDrawnBlockIsTransparent();
    void loadRequestsReportWhatIsInMemory();
    void batchTravelsThroughTheThread();
    void stopWaitsForThePaintAndDropsItsResult();
    void destroyingWithABatchQueuedIsQuiet();
    void loadsRaceWritesSavesAndPictures();
};

void tst_BigmapRender::keysDifferInEveryField()
{
    const BigmapBlockKey a = Key(3, 4);
    QCOMPARE(std::hash<BigmapBlockKey>()(a), std::hash<BigmapBlockKey>()(Key(3, 4)));
    // ((((1 * 31 + 3) * 31 + 4) * 31 + 7) * 31 + 2) * 31 + 0
    QCOMPARE(std::hash<BigmapBlockKey>()(a), size_t(((((1u * 31 + 3) * 31 + 4) * 31 + 7) * 31 + 2) * 31));
    // The other three keys differ from the first in surface, in zoom and by swapped coordinates.
    // The swapped pair would collapse if x and y were treated alike.
    BigmapRenderController::KeySet set{a, Key(3, 4, 2, 1), Key(3, 4, 1, 0), Key(4, 3)};
    QCOMPARE(int(set.size()), 4);
    // A block is 16 cells wide, so block (3, 4) starts at cell (48, 64); the floor passes through
    // unchanged.
    QCOMPARE(a.Origin(), Position(48, 64, 7));
    QCOMPARE(BigmapPixelsPerTile(0), 2);
    QCOMPARE(BigmapPixelsPerTile(1), 2);
    QCOMPARE(BigmapPixelsPerTile(2), 4);
    QCOMPARE(BigmapPixelsPerTile(3), 8);
    QCOMPARE(BigmapPixelsPerTile(4), 16);
}

// Each step: "want <columns> g<gen>", "queue <col> g<gen>", "miss <col>
// g<gen>", "requeue <col> g<gen>", "gen <gen>", "take", "finish", "stop".
void tst_BigmapRender::controllerKeepsItsSets_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("inFlight");
    // Keys 1, 2 and 3 go into flight, then 2 and 7 are marked missing. Of the second list 1 2 4 7
    // 8, that leaves 4 and 8. Key 2 shows that a key can be in flight and missing at once.
    QTest::newRow("wanted leaves out keys in flight and missing")
        << QStringList{"gen 1", "want 1 2 3 g1", "take", "miss 2 g1", "miss 7 g1", "want 1 2 4 7 8 g1"} << "4 8"
        << "2 7" << "1 2 3";
    // SetWanted with generation 2 moves the controller on by itself: the old wanted keys 1 and 2
    // and the missing key 3 go, and 4 stays.
    QTest::newRow("another generation empties wanted and missing")
        << QStringList{"gen 1", "want 1 2 g1", "miss 3 g1", "want 4 g2"} << "4" << "" << "";
    // Key 1 is refused for its old generation and key 3 because it is missing, so just 2 gets in.
    QTest::newRow("queue needs the generation and a key not missing")
        << QStringList{"gen 1", "queue 1 g0", "queue 2 g1", "miss 3 g1", "queue 3 g1"} << "2" << "3" << "";
    // After the stop, a miss is still recorded, but requeue no longer takes key 5 back from the
    // missing set.
    QTest::newRow("missing is kept after stop, nothing else")
        << QStringList{"want 1 g0", "stop", "miss 5 g0", "queue 6 g0", "want 7 g0", "requeue 5 g0"} << "" << "5"
        << "";
    // Key 1 moves from missing to wanted. Key 2 stays missing because the call names another
    // generation, and key 9 is ignored because it was never missing.
    QTest::newRow("requeue takes a missing key back")
        << QStringList{"gen 1", "miss 1 g1", "miss 2 g1", "requeue 1 g1", "requeue 2 g2", "requeue 9 g1"} << "1"
        << "2" << "";
    // The missing mark is cleared, but the key does not enter the wanted set while its batch is
    // still out.
    QTest::newRow("requeue of a key in flight waits for its batch")
        << QStringList{"gen 1", "want 1 g1", "take", "miss 1 g1", "requeue 1 g1"} << "" << "" << "1";
    QTest::newRow("finish empties the flight only")
        << QStringList{"gen 1", "want 1 2 g1", "take", "miss 3 g1", "queue 4 g1", "finish"} << "4" << "3" << "";
    // The batch already sent must still be finished under the new generation, so the flight is not
    // emptied here.
    QTest::newRow("a new generation keeps the flight")
        << QStringList{"gen 1", "want 1 g1", "take", "gen 2"} << "" << "" << "1";
}

// Plays the steps of a row against a new controller, one call per step, and compares the three
// sets at the end.
void tst_BigmapRender::controllerKeepsItsSets()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, wanted);
    QFETCH(QString, missing);
    QFETCH(QString, inFlight);
    BigmapRenderController c;
    for (const QString &step : steps) {
        QStringList words = step.split(QLatin1Char(' '));
        const QString verb = words.takeFirst();
        // A last word starting with "g" is the generation: "want 1 2 g1" means columns 1 and 2 in
        // generation 1. The verb has been removed by then, so "gen 2" keeps its number as an
        // ordinary word and the gen branch reads it from there.
        const uint64_t generation = !words.isEmpty() && words.last().startsWith(QLatin1Char('g'))
                                        ? words.takeLast().mid(1).toULongLong()
                                        : 0;
        std::vector<BigmapBlockKey> keys;
        for (const QString &w : words)
            keys.push_back(Key(w.toInt()));
        std::vector<BigmapBlockKey> taken;
        if (verb == QLatin1String("want"))
            c.SetWanted(keys, generation);
        else if (verb == QLatin1String("queue"))
            c.QueueKey(keys.at(0), generation);
        else if (verb == QLatin1String("miss"))
            c.MarkMissing(keys.at(0), generation);
        else if (verb == QLatin1String("requeue"))
            c.Requeue(keys.at(0), generation);
        else if (verb == QLatin1String("gen"))
            c.SetGeneration(uint64_t(words.at(0).toULongLong()));
        else if (verb == QLatin1String("take"))
            QVERIFY(c.TakeNextKeys(0, 0, taken));
        else if (verb == QLatin1String("finish"))
            c.FinishBatch();
        else if (verb == QLatin1String("stop"))
            c.Stop();
        else
            QFAIL(qPrintable(step));
    }
    QCOMPARE(Columns(c.Wanted()), Ints(wanted));
    QCOMPARE(Columns(c.Missing()), Ints(missing));
    QCOMPARE(Columns(c.InFlight()), Ints(inFlight));
}

void tst_BigmapRender::batchesHoldTheTenNearestOneAtATime()
{
    BigmapRenderController c;
    std::vector<BigmapBlockKey> keys;
    for (int x = 0; x < 15; ++x)
        keys.push_back(Key(x));
    c.SetWanted(keys, 0);
    std::vector<BigmapBlockKey> batch;
    // The centre of block 14 is cell 232.
    QVERIFY(c.TakeNextKeys(232, 8, batch));
    // Fifteen keys are wanted but a batch stops at ten. From cell 232, which is 14 * 16 + 8, those
    // are blocks 14 down to 5, nearest first.
    QCOMPARE(int(batch.size()), 10);
    QCOMPARE(int(batch.front().blockX), 14);
    QCOMPARE(int(batch.back().blockX), 5);
    QVERIFY(c.IsBatchInFlight());
    // Five keys are still wanted, yet nothing can be taken until FinishBatch ends the first batch.
    QVERIFY(!c.TakeNextKeys(232, 8, batch));
    c.FinishBatch();
    // Blocks 0 to 4 are left. Seen from cell 0 the order turns round and block 0 comes first.
    QVERIFY(c.TakeNextKeys(0, 0, batch));
    QCOMPARE(int(batch.size()), 5);
    QCOMPARE(int(batch.front().blockX), 0);
    c.FinishBatch();
    QVERIFY(!c.TakeNextKeys(0, 0, batch));
    // No batch leaves while none is in flight.
    QSignalSpy sent(&c, &BigmapRenderController::operateBatch);
    c.SendBatch(BigmapBatchWorkRequest());
    QCOMPARE(sent.count(), 0);
}

void tst_BigmapRender::colourPictureFillsCellSquares_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("ppt");
    for (int zoom = 0; zoom <= 4; ++zoom)
        QTest::addRow("zoom %d", zoom) << zoom << BigmapPixelsPerTile(zoom);
}

void tst_BigmapRender::colourPictureFillsCellSquares()
{
    QFETCH(int, zoom);
    QFETCH(int, ppt);
    BigmapRenderBlockRequest request;
    request.key = Key(2, 3, uint8_t(zoom));
    // Generation and revision are arbitrary here; the worker has to hand them back unchanged so
    // that a result can be matched to its request.
    request.generation = 9;
    request.revision = 4;
    request.blockImage = ColourBlock();
    const BigmapRenderBlockResult result = BigmapRenderWorker::Paint(request);
    QVERIFY(result.key == request.key);
    QCOMPARE(result.generation, 9u);
    QCOMPARE(result.revision, 4u);
    QVERIFY(result.hasPicture);
    // The picture is one cell larger than the block in each direction: at zoom 2, 17 * 4 gives 68
    // x 68 pixels.
    QCOMPARE(result.picture.size(), QSize(17 * ppt, 17 * ppt));
    QCOMPARE(result.picture.format(), QImage::Format_ARGB32_Premultiplied);
    // Three corner cells and one inner cell. Cell (7, 9) has unequal coordinates, so swapped axes
    // would show. At zoom 2 it covers pixels 28 to 31 across and 36 to 39 down.
    for (const QPoint cell : {QPoint(0, 0), QPoint(15, 0), QPoint(7, 9), QPoint(15, 15)}) {
        // Both corners of the cell's square: no smoothing across cells.
        for (const QPoint corner : {QPoint(0, 0), QPoint(ppt - 1, ppt - 1)}) {
            const QPoint at = cell * ppt + corner;
            QCOMPARE(result.picture.pixelColor(at), CellColour(cell.x(), cell.y()));
        }
    }
    // The seventeenth column and row stay clear.
    QCOMPARE(qAlpha(result.picture.pixel(16 * ppt, 3)), 0);
    // At zoom 2 the two probes are (64, 3), in the first clear column, and (3, 67), in the last
    // clear row.
    QCOMPARE(qAlpha(result.picture.pixel(3, 17 * ppt - 1)), 0);
}

void tst_BigmapRender::drawnPicturePlacesScaledSprites()
{
    BigmapRenderBlockRequest request;
    request.key = Key(0, 0, 3, 1);  // 8 pixels a cell
    // At this zoom, 64 image pixels shrink to 8, so the red image becomes 8 x 8.
    request.spriteImages = {Solid(64, 64, Qt::red), Solid(64, 32, Qt::blue)};
    // Each placement is x and y in picture pixels and an index into the sprite images. With two
    // images, 2 is just past the end and -1 is negative. A good placement comes last, so a worker
    // that stopped at the first bad index would fail.
    request.placements = {{8, 8, 0}, {0, 0, 1}, {40, 40, 2}, {64, 64, -1}, {120, 120, 0}};
    const BigmapRenderBlockResult result = BigmapRenderWorker::Paint(request);
    const QImage &p = result.picture;
    QCOMPARE(p.size(), QSize(136, 136));
    QCOMPARE(p.pixelColor(8, 8), QColor(Qt::red));
    // The red square covers pixels 8 to 15 both ways: (15, 15) is its last pixel and (16, 16) the
    // first one outside.
    QCOMPARE(p.pixelColor(15, 15), QColor(Qt::red));
    QCOMPARE(p.pixelColor(16, 16).alpha(), 0);
    // The flat sprite keeps its shape: 8 x 4, drawn under the red square.
    QCOMPARE(p.pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(p.pixelColor(7, 3), QColor(Qt::blue));
    QCOMPARE(p.pixelColor(0, 4).alpha(), 0);
    // Placements naming no image draw nothing; the rest still do.
    QCOMPARE(p.pixelColor(44, 44).alpha(), 0);
    QCOMPARE(p.pixelColor(66, 66).alpha(), 0);
    QCOMPARE(p.pixelColor(124, 124), QColor(Qt::red));
}

void tst_BigmapRender::emptyDrawnBlockIsTransparent()
{
    BigmapRenderBlockRequest request;
    request.key = Key(0, 0, 4, 1);
    const BigmapRenderBlockResult result = BigmapRenderWorker::Paint(request);
    // A block with nothing to draw still counts as painted.
    QVERIFY(result.hasPicture);
    QCOMPARE(result.picture.size(), QSize(17 * 16, 17 * 16));
    // Comparing with a cleared image checks every pixel, so memory left unfilled by the worker
    // would show up.
    QImage clear(result.picture.size(), QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    QCOMPARE(result.picture, clear);
}

void tst_BigmapRender::loadRequestsReportWhatIsInMemory()
{
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    auto minimap = std::make_shared<Minimap>(Minimap::kUnsavedArea);
    // Cell 40 divided by 16 gives block 2, so this one cell puts the block of Key(2, 2) in memory.
    minimap->GetStore().SetCell(Position(40, 40, 7), MinimapCell{5, 33, 100});
    BigmapBatchWorkRequest request;
    request.generation = 3;
    // The second load has no minimap. It must be reported as not loaded, in its place in the list,
    // without spoiling the first.
    request.loads = {{Key(2, 2), 3, minimap}, {Key(5, 5), 3, nullptr}};
    // Work is called directly on this thread, so no event loop or controller is involved.
    const BigmapBatchWorkResult result = BigmapRenderWorker::Work(request);
    // The directory is restored before the checks, because a failing QCOMPARE returns at once and
    // would leave the process in a directory that is about to be removed.
    QDir::setCurrent(old);
    QCOMPARE(result.generation, 3u);
    QCOMPARE(int(result.loads.size()), 2);
    QVERIFY(result.loads[0].loaded);
    QVERIFY(!result.loads[1].loaded);
    QVERIFY(result.loads[1].key == Key(5, 5));
}

void tst_BigmapRender::batchTravelsThroughTheThread()
{
    BigmapRenderController c;
    QSignalSpy done(&c, &BigmapRenderController::batchWorkCompleted);
    // The argument is evaluated before SendBatch runs, so the key is already in flight when the
    // controller decides whether the batch may leave.
    c.SendBatch(TakeColourBatch(c, {Key(1)}));
    // The wait runs this thread's event loop, which a result coming from the worker thread needs
    // in order to be delivered.
    QVERIFY(done.wait(5000));
    const auto result = done.takeFirst().at(0).value<BigmapBatchWorkResult>();
    QCOMPARE(int(result.renders.size()), 1);
    QVERIFY(result.renders[0].key == Key(1));
    QCOMPARE(result.renders[0].picture.pixelColor(0, 0), CellColour(0, 0));
}

void tst_BigmapRender::stopWaitsForThePaintAndDropsItsResult()
{
    BigmapRenderController c;
    QSignalSpy done(&c, &BigmapRenderController::batchWorkCompleted);
    c.SetWanted({Key(1)}, 0);
    std::vector<BigmapBlockKey> keys;
    // Keys have to be in flight first, since SendBatch sends nothing otherwise.
    QVERIFY(c.TakeNextKeys(0, 0, keys));
    // Enough painting that the stop comes while the worker is busy.
    BigmapBatchWorkRequest request;
    // Each of the 40 pictures gets 256 sprites, one per cell at 16 pixels a cell, which makes
    // 10240 draws. For k = 17 the sprite lands at (16, 16).
    for (int n = 0; n < 40; ++n) {
        BigmapRenderBlockRequest render;
        render.key = Key(n, 0, 4, 1);
        render.spriteImages = {Solid(64, 64, Qt::green)};
        for (int k = 0; k < 256; ++k)
            render.placements.push_back({(k % 16) * 16, (k / 16) * 16, 0});
        request.renders.push_back(render);
    }
    c.SendBatch(request);
    c.Stop();
    QVERIFY(!c.IsRunning());
    QVERIFY(!c.IsBatchInFlight());
    // Delivers whatever is still queued for this thread. Without it the count could be 0 merely
    // because a late result had not been handed over yet.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(done.count(), 0);
    // Nothing is sent or taken afterwards.
    c.SetWanted({Key(2)}, 0);
    QVERIFY(c.Wanted().empty());
    QVERIFY(!c.TakeNextKeys(0, 0, keys));
    // A second stop must simply return, as the thread has already ended.
    c.Stop();
}

void tst_BigmapRender::destroyingWithABatchQueuedIsQuiet()
{
    auto c = std::make_unique<BigmapRenderController>();
    c->SendBatch(TakeColourBatch(*c, {Key(1), Key(2)}));
    QVERIFY(c->IsBatchInFlight());
    // The batch may be waiting or half painted at this point; destruction has to end the thread
    // either way. Processing events afterwards would expose a result still addressed to the
    // deleted controller.
    c.reset();
    QCoreApplication::processEvents();
}

// The worker's loads while this thread writes the same blocks cell by cell,
// another thread saves them and two more build the same block pictures.
void tst_BigmapRender::loadsRaceWritesSavesAndPictures()
{
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // The minimap folder is created under the temporary directory before the saver thread starts.
    QDir().mkpath(QStringLiteral("minimap"));
    auto minimap = std::make_shared<Minimap>(5);
    BigmapRenderController c;
    QSignalSpy done(&c, &BigmapRenderController::batchWorkCompleted);
    // Three threads read this flag while the test thread writes it; a plain bool would be a data
    // race of its own.
    std::atomic<bool> stop{false};
    std::thread saver([&] {
        while (!stop)
            minimap->Save();
    });
    // Both painters ask for the same position, so they compete for one block's picture.
    std::thread painterA([&] {
        while (!stop)
            minimap->GetBlockImage(Position(16, 16, 7));
    });
    std::thread painterB([&] {
        while (!stop)
            minimap->GetBlockImage(Position(16, 16, 7));
    });
    // Explored before: the big map loads no block that was never explored.
    for (int x = 0; x < 8; ++x)
        minimap->GetStore().SetCell(Position(uint16_t(x * 16), 16, 7), MinimapCell{5, 1, 100});
    for (int round = 0; round < 20; ++round) {
        std::vector<BigmapBlockKey> keys;
        // Row 1 covers cells 16 to 31, where the cells above were set. Eight keys stay under the
        // batch limit of ten, so one take gets them all.
        for (int x = 0; x < 8; ++x)
            keys.push_back(Key(x, 1));
        c.SetWanted(keys, 0);
        std::vector<BigmapBlockKey> taken;
        QVERIFY(c.TakeNextKeys(0, 0, taken));
        BigmapBatchWorkRequest request;
        for (const BigmapBlockKey &key : taken)
            request.loads.push_back({key, 0, minimap});
        c.SendBatch(request);
        // Writes while the worker may be loading. As 7 and 128 share no factor, the 128 steps
        // touch each column from 0 to 127 once, always within row 1. In round 0, i = 20 gives x =
        // 140 % 128 = 12 and y = 16 + 4 = 20.
        for (int i = 0; i < 128; ++i)
            minimap->GetStore().SetCell(Position(uint16_t((i * 7 + round) % 128), uint16_t(16 + i % 16), 7),
                                        MinimapCell{5, uint8_t(i), 100});
        QVERIFY(done.wait(5000));
        // Without this the next round could take nothing: the same keys would still be in flight,
        // and one batch is allowed at a time.
        c.FinishBatch();
    }
    // The threads must be joined before their objects go out of scope, as destroying a joinable
    // std::thread terminates the program.
    stop = true;
    saver.join();
    painterA.join();
    painterB.join();
    QDir::setCurrent(old);
    // One result for each round, so no batch was lost or reported twice.
    QCOMPARE(done.count(), 20);
    for (const QList<QVariant> &signal : done) {
        for (const BigmapLoadBlockResult &load : signal.at(0).value<BigmapBatchWorkResult>().loads)
            QVERIFY(load.loaded);
    }
}

// QImage and QColor work without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(tst_BigmapRender)
#include "tst_bigmaprender.moc"
