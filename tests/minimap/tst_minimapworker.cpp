#include "minimap/MinimapManager.h"

#include <QtTest>

class tst_MinimapWorker : public QObject
{
    Q_OBJECT
private slots:
    void requestWakesTheSaveThread();
    void stopSavesOnceMoreAndJoins();
    void requestAfterStopDoesNothingAndStartRunsAgain();
};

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

QTEST_GUILESS_MAIN(tst_MinimapWorker)
#include "tst_minimapworker.moc"
