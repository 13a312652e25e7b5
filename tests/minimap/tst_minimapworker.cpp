#include "data/ColorPalette.h"
#include "minimap/Minimap.h"
#include "minimap/MinimapBlockFile.h"
#include "minimap/MinimapManager.h"
#include "minimap/MinimapMarksFile.h"

#include <QtTest>
#include <atomic>

class tst_MinimapWorker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void requestWakesTheSaveThread();
    void stopSavesOnceMoreAndJoins();
    void requestAfterStopDoesNothingAndStartRunsAgain();
    void savesOnItsOwnEveryInterval();
    void requestsDuringASaveGiveOneMoreSave();
    void savesTheAreasButNeverTheUnsavedOne();
    void blockImagesAreRebuiltOnlyAfterACellChanged();

private:
    QTemporaryDir m_dir;
};

void tst_MinimapWorker::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QDir::setCurrent(m_dir.path());
}

void tst_MinimapWorker::requestWakesTheSaveThread()
{
    MinimapManager &manager = MinimapManager::Instance();
    manager.StartWorker();
    manager.StartWorker(); // a second start keeps the one thread
    QVERIFY(manager.IsWorkerRunning());
    const unsigned before = manager.GetSaveRounds();
    manager.RequestSave();
    QTRY_VERIFY(manager.GetSaveRounds() > before);
}

void tst_MinimapWorker::stopSavesOnceMoreAndJoins()
{
    MinimapManager &manager = MinimapManager::Instance();
    manager.StartWorker();
    const unsigned before = manager.GetSaveRounds();
    manager.StopWorker();
    QVERIFY(!manager.IsWorkerRunning());
    // The thread is joined, so its last round has been counted.
    QCOMPARE(manager.GetSaveRounds(), before + 1);
    manager.StopWorker(); // stopping a stopped worker is harmless
}

void tst_MinimapWorker::requestAfterStopDoesNothingAndStartRunsAgain()
{
    MinimapManager &manager = MinimapManager::Instance();
    manager.StopWorker();
    manager.StartWorker();
    manager.StopWorker();
    const unsigned rounds = manager.GetSaveRounds();
    manager.RequestSave();
    QCOMPARE(manager.GetSaveRounds(), rounds);
    manager.StartWorker();
    QVERIFY(manager.IsWorkerRunning());
    manager.RequestSave();
    QTRY_VERIFY(manager.GetSaveRounds() > rounds);
    manager.StopWorker();
}

void tst_MinimapWorker::savesOnItsOwnEveryInterval()
{
    MinimapManager &manager = MinimapManager::Instance();
    manager.StartWorker();
    const unsigned before = manager.GetSaveRounds();
    manager.SetSaveInterval(std::chrono::milliseconds(1));
    QTRY_VERIFY(manager.GetSaveRounds() >= before + 3);
    manager.SetSaveInterval(MinimapManager::kSaveInterval);
    manager.StopWorker();
}

void tst_MinimapWorker::requestsDuringASaveGiveOneMoreSave()
{
    MinimapManager &manager = MinimapManager::Instance();
    QSemaphore entered, release;
    std::atomic<int> rounds{0};
    manager.SetRoundObserver([&] {
        ++rounds;
        entered.release();
        release.acquire();
    });
    manager.StartWorker();
    const unsigned before = manager.GetSaveRounds();
    manager.RequestSave();
    QVERIFY(entered.tryAcquire(1, 10000));
    manager.RequestSave();
    manager.RequestSave();
    manager.RequestSave();
    release.release();
    QVERIFY(entered.tryAcquire(1, 10000));  // the one more round
    release.release();
    QTRY_COMPARE(manager.GetSaveRounds(), before + 2);
    // Nothing waits any more: the thread sleeps until the interval ends.
    QVERIFY(!manager.IsSavePending());
    QCOMPARE(rounds.load(), 2);
    manager.SetRoundObserver({});
    manager.StopWorker();
}

void tst_MinimapWorker::savesTheAreasButNeverTheUnsavedOne()
{
    MinimapManager &manager = MinimapManager::Instance();
    const Position p(40, 40, 7);
    MinimapMarkEntry mark;
    mark.position = p;
    for (int area : {4, Minimap::kUnsavedArea}) {
        manager.GetMinimap(area)->GetStore().SetCell(p, MinimapCell{0, 9, 9});
        manager.GetMinimap(area)->AddMark(mark);
    }
    manager.StartWorker();
    manager.StopWorker();  // the last round writes what changed
    const uint32_t index = MinimapBlock::IndexOf(p);
    QVERIFY(QFile::exists(MinimapBlockFile(4).BlockPath(index, 7)));
    QVERIFY(QFile::exists(MinimapMarksFile::PathFor(4)));
    QVERIFY(!QFile::exists(MinimapBlockFile(Minimap::kUnsavedArea).BlockPath(index, 7)));
    QVERIFY(!QFile::exists(MinimapMarksFile::PathFor(Minimap::kUnsavedArea)));
    // In memory the unsaved area works as any other.
    QCOMPARE(int(manager.GetMinimap(Minimap::kUnsavedArea)->GetCell(p).colour), 9);
    QCOMPARE(int(manager.GetMinimap(Minimap::kUnsavedArea)->GetMarks().size()), 1);
}

void tst_MinimapWorker::blockImagesAreRebuiltOnlyAfterACellChanged()
{
    Minimap area(6);
    const Position p(70, 90, 7);  // column 6, row 10 of its block
    QVERIFY(area.GetBlockImage(p).isNull());
    area.GetStore().SetCell(p, MinimapCell{4, 30, 100});
    const QImage first = area.GetBlockImage(p);
    QCOMPARE(first.size(), QSize(16, 16));
    QCOMPARE(first.pixel(6, 10), ColorPalette::Instance().GetColor(30).rgb() | 0xff000000u);
    QCOMPARE(first.pixel(0, 0), ColorPalette::Instance().GetColor(0).rgb() | 0xff000000u);
    area.GetStore().SetCell(p, MinimapCell{4, 30, 100});  // the same again
    area.GetStore().SetCellItems(p, {1});                 // items are not in the picture
    QCOMPARE(area.GetBlockImage(p).cacheKey(), first.cacheKey());
    QCOMPARE(area.GetBlockImagesBuilt(), uint64_t(1));
    area.GetStore().SetCell(p, MinimapCell{4, 31, 100});
    QCOMPARE(area.GetBlockImage(p).pixel(6, 10), ColorPalette::Instance().GetColor(31).rgb() | 0xff000000u);
    QCOMPARE(area.GetBlockImagesBuilt(), uint64_t(2));
    area.Clear();
    QVERIFY(area.GetBlockImage(p).isNull());
}

QTEST_GUILESS_MAIN(tst_MinimapWorker)
#include "tst_minimapworker.moc"
