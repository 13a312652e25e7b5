/*
 * Checks ClientDuties' event handling on a bare QCoreApplication, with queued calls that set a
 * flag as the events.
 */
#include "app/ClientDuties.h"

#include <QtTest>
#include <thread>

class tst_ClientDuties : public QObject
{
    Q_OBJECT
private slots:
    void processEventsTellsWhetherThereWasAny();
    void idleWaitEndsWithoutAnEventAndHandsOnOneThatCame();
};

void tst_ClientDuties::processEventsTellsWhetherThereWasAny()
{
    ClientDuties duties(nullptr);
    // Drains what start-up left queued, so that the next call finds nothing and must return false.
    while (duties.ProcessEvents()) {
    }
    QVERIFY(!duties.ProcessEvents());
    bool ran = false;
    // No qApp: the application object here is no QApplication.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
    QVERIFY(duties.ProcessEvents());
    QVERIFY(ran);
}

void tst_ClientDuties::idleWaitEndsWithoutAnEventAndHandsOnOneThatCame()
{
    ClientDuties duties(nullptr);
    duties.WaitForEvents(1);  // nothing comes: the wait ends all the same
    bool ran = false;
    std::thread other(
        [&] { QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection); });
    // Joined first, so the call is already queued when the wait begins; the wait itself must then
    // run it.
    other.join();
    duties.WaitForEvents(1);
    QVERIFY(ran);
}

QTEST_GUILESS_MAIN(tst_ClientDuties)
#include "tst_clientduties.moc"
