/*
 * Tests the main loop's timing and the presence service's retry rule against a manual clock, so
 * minutes pass without waiting. MainLoop calls back into RecordingDuties, which logs the duties
 * and can change the loop's situation in the middle of a pass; RichPresence calls into
 * ScriptedPresence, which fails as often as a test asks. The loop tests that count passes call
 * Begin() once, then advance the clock and call RunPass() in turn. The clock has to move before
 * the pass, because the duties depend on the time that has gathered by then.
 */
#include "base/Clock.h"
#include "core/MainLoop.h"
#include "core/MainLoopDuties.h"
#include "core/RichPresence.h"

#include <QtTest>
#include <functional>

namespace {

// Records the duties a pass ran, one letter each: K keep-alive, P pump,
// O offline, L login animation, D presence slot; and the idle waits apart.
class RecordingDuties : public MainLoopDuties
{
public:
    bool IsRunning() const override { return running; }
    bool ProcessEvents() override
    {
        // Lets a test change the clock or the flags in the middle of a pass, before the loop gets
        // to its timed duties.
        if (onEvents)
            onEvents();
        return events;
    }
    bool IsInGame() const override { return inGame; }
    void PollHeldKeys() override {}
    void SendKeepAlive() override
    {
        log += 'K';
        // Reads the clock at the moment of sending, so time spent earlier in the same pass is
        // included.
        keepAliveAtUs.push_back(Clock::SteadyUs());
    }
    bool PumpNetwork() override
    {
        log += 'P';
        // Plays a network message that ends the game: the connection stays up, but IsInGame() is
        // false for the rest of the pass.
        if (pumpEndsGame)
            inGame = false;
        return frames;
    }
    bool IsConnected() const override { return connected; }
    void GoOffline() override
    {
        log += 'O';
        // Leaves the world as well, so the next pass takes the login side and does not report the
        // lost connection again.
        inGame = false;
    }
    void AnimateLogin() override { log += 'L'; }
    void RunPresence(qint64 nowUs) override
    {
        log += 'D';
        presenceAtUs.push_back(nowUs);
    }
    // Only notes the wait and returns at once. Waits stay out of the log so that the expected
    // strings show duties alone.
    void WaitForEvents(int ms) override { waitsMs.push_back(ms); }

    bool running = true;
    bool inGame = false;
    bool connected = true;
    bool pumpEndsGame = false;
    bool events = false;
    bool frames = false;
    QString log;
    std::vector<int> waitsMs;
    std::vector<qint64> presenceAtUs;
    std::vector<qint64> keepAliveAtUs;
    std::function<void()> onEvents;
};

// A presence service that is not running for the first `failures` creations.
class ScriptedPresence : public PresenceBackend
{
public:
    int CreateCore(quint64, quint64, void **core) override
    {
        // Counted before the check, so the size already includes this attempt: with failures = 2,
        // attempts 1 and 2 fail and the third succeeds.
        createdAtUs.push_back(Clock::SteadyUs());
        if (int(createdAtUs.size()) <= failures) {
            *core = nullptr;
            return firstResult;
        }
        *core = this;
        // The core is an opaque handle to the caller, so any non-null pointer will do; the other
        // methods ignore it.
        return kOk;
    }
    void UpdateActivity(void *, const PresenceActivity &activity) override { pushed.push_back(activity.details); }
    int RunCallbacks(void *) override { return callbackResult; }

    int failures = 1;
    int firstResult = kNotRunning;
    int callbackResult = kOk;
    std::vector<qint64> createdAtUs;
    QStringList pushed;
};

} // namespace

class TstMainLoop : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void runsDutiesAtTheirCadence_data();
    void runsDutiesAtTheirCadence();
    void keepAliveSurvivesWallClockJump();
    void keepAliveIsDueOnFirstPassInWorldAfterLongLoginStay();
    void keepAliveGapsAfterEnteringInsideEventsAreTenSeconds();
    void lostConnectionGoesOfflineAndSkipsLoginRepaint();
    void pumpThatEndsGameLetsSamePassAnimateLogin();
    void endsWhenRunningFlagClears();
    void waitsOnlyAfterAPassWithNothingToDo_data();
    void waitsOnlyAfterAPassWithNothingToDo();
    void retriesPresenceEveryMinuteWhileServiceIsNotRunning();
    void neverRetriesAfterOtherFailureOrLostCore_data();
    void neverRetriesAfterOtherFailureOrLostCore();
    void pushesDetailsOnlyWithCore();

private:
    // One pass a second for the given seconds, before entering the world.
    void StayOnLoginScreen(MainLoop &loop, int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            m_clock.AdvanceUs(1000000);
            loop.RunPass();
        }
    }

    ManualClock m_clock;
};

void TstMainLoop::init()
{
    // Assigning a new value resets the time but keeps the object's address, which is what Clock is
    // given next.
    m_clock = ManualClock();
    Clock::SetSource(&m_clock);
}

void TstMainLoop::cleanup() { Clock::SetSource(nullptr); }

// A login pass that reaches 14 285 us exactly repaints, and one that is 1 us short does not. With
// 5 ms passes the repaint falls in the third pass, at 15 ms, and the fourth has only 5 ms gathered
// again.
void TstMainLoop::runsDutiesAtTheirCadence_data()
{
    QTest::addColumn<bool>("inGame");
    QTest::addColumn<qint64>("stepUs");
    QTest::addColumn<int>("passes");
    QTest::addColumn<QString>("log");
    // Login side: repaint once 14 285 us have gathered.
    QTest::newRow("login, 5 ms passes") << false << qint64(5000) << 4 << QStringLiteral("L");
    QTest::newRow("login, exact interval") << false << qint64(14285) << 2 << QStringLiteral("LL");
    QTest::newRow("login, just short") << false << qint64(14284) << 1 << QString();
    // In the world: pump every pass, a keep-alive once 10 s have gathered.
    QTest::newRow("world, 1 s passes") << true << qint64(1000000) << 3 << QStringLiteral("PPDP");
    // Pass by pass this reads P, DKP, DP. The presence slot comes first in a pass and is not due
    // in the very first one; the keep-alive goes out at 10 s, ahead of the pump, and at 15 s only
    // 5 s have gathered again.
    QTest::newRow("world, 5 s passes") << true << qint64(5000000) << 3 << QStringLiteral("PDKPDP");
}

void TstMainLoop::runsDutiesAtTheirCadence()
{
    QFETCH(bool, inGame);
    QFETCH(qint64, stepUs);
    QFETCH(int, passes);
    QFETCH(QString, log);
    RecordingDuties duties;
    duties.inGame = inGame;
    MainLoop loop(duties);
    loop.Begin();
    for (int i = 0; i < passes; ++i) {
        m_clock.AdvanceUs(stepUs);
        loop.RunPass();
    }
    QCOMPARE(duties.log, log);
}

// The two passes come at 6 s and 10 s of steady time, so the keep-alive is due in the second. Were
// the interval taken from the system clock, the jump back would delay it by an hour.
void TstMainLoop::keepAliveSurvivesWallClockJump()
{
    RecordingDuties duties;
    duties.inGame = true;
    MainLoop loop(duties);
    loop.Begin();
    m_clock.AdvanceUs(6000000);
    loop.RunPass();
    // The user sets the clock back an hour: intervals keep running.
    m_clock.JumpSystemMs(-3600000);
    m_clock.AdvanceUs(4000000);
    loop.RunPass();
    QVERIFY2(duties.log.contains(QLatin1Char('K')), qPrintable(duties.log));
}

void TstMainLoop::keepAliveIsDueOnFirstPassInWorldAfterLongLoginStay()
{
    RecordingDuties duties;
    MainLoop loop(duties);
    loop.Begin();
    // 12 s on the login side are more than the 10 s interval. That time counts, as entering the
    // world does not restart the interval.
    StayOnLoginScreen(loop, 12);
    duties.log.clear();
    duties.inGame = true;
    m_clock.AdvanceUs(1000);
    loop.RunPass();
    // The presence slot may fall due in this pass too; its letter is removed because only the
    // keep-alive and its place before the pump matter here.
    QCOMPARE(duties.log.remove(QLatin1Char('D')), QStringLiteral("KP"));
}

void TstMainLoop::keepAliveGapsAfterEnteringInsideEventsAreTenSeconds()
{
    RecordingDuties duties;
    MainLoop loop(duties);
    loop.Begin();
    StayOnLoginScreen(loop, 12);
    // The login flow waits 0.6 s inside the events of one pass and enters
    // the world there.
    duties.onEvents = [&] {
        m_clock.AdvanceUs(600000);
        duties.inGame = true;
        // Clears the hook, so that the later passes do not add another 0.6 s each.
        duties.onEvents = nullptr;
    };
    m_clock.AdvanceUs(1000);
    loop.RunPass();
    const qint64 enteredUs = m_clock.SteadyUs();
    // 3500 passes of 10 ms make 35 s, enough for keep-alives at 0, 10, 20 and 30 s after entering.
    for (int i = 0; i < 3500; ++i) {
        m_clock.AdvanceUs(10000);
        loop.RunPass();
    }
    const std::vector<qint64> &at = duties.keepAliveAtUs;
    QCOMPARE(int(at.size()), 4);
    QCOMPARE(at[0], enteredUs);  // the login stay filled the first interval
    // Exact gaps require the loop to stamp a keep-alive with the time after the events. Stamped
    // with the time at the start of the pass, the first gap would be 0.6 s short, about 9.4 s.
    for (size_t i = 1; i < at.size(); ++i)
        QCOMPARE(at[i] - at[i - 1], MainLoop::kKeepAliveUs);
}

// After 20 ms a repaint would be due, but the pass that finds the connection lost ends with going
// offline. The repaint stays due, so a pass just 1 us later does it.
void TstMainLoop::lostConnectionGoesOfflineAndSkipsLoginRepaint()
{
    RecordingDuties duties;
    duties.inGame = true;
    duties.connected = false;
    MainLoop loop(duties);
    loop.Begin();
    m_clock.AdvanceUs(20000);
    loop.RunPass();
    QCOMPARE(duties.log, QStringLiteral("PO"));
    m_clock.AdvanceUs(1);
    loop.RunPass();
    QCOMPARE(duties.log, QStringLiteral("POL"));
}

// Differs from a lost connection: when the pump itself ends the game, the same pass goes on to the
// login side and repaints.
void TstMainLoop::pumpThatEndsGameLetsSamePassAnimateLogin()
{
    RecordingDuties duties;
    duties.inGame = true;
    duties.pumpEndsGame = true;
    MainLoop loop(duties);
    loop.Begin();
    m_clock.AdvanceUs(20000);
    loop.RunPass();
    QCOMPARE(duties.log, QStringLiteral("PL"));
}

void TstMainLoop::endsWhenRunningFlagClears()
{
    RecordingDuties duties;
    duties.running = false;
    MainLoop loop(duties);
    loop.Run();  // tested before the first pass: returns at once
    QVERIFY(duties.log.isEmpty());
}

// An idle wait follows only when a pass had no events, no frames and no timed duty. Going offline
// counts as work too, so that pass does not wait either.
void TstMainLoop::waitsOnlyAfterAPassWithNothingToDo_data()
{
    QTest::addColumn<bool>("inGame");
    QTest::addColumn<bool>("events");
    QTest::addColumn<bool>("frames");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<qint64>("stepUs");
    QTest::addColumn<int>("passes");
    QTest::addColumn<int>("waits");
    QTest::newRow("login, nothing due") << false << false << false << true << qint64(1000) << 3 << 3;
    QTest::newRow("login, window events") << false << true << false << true << qint64(1000) << 3 << 0;
    QTest::newRow("login, repaint due") << false << false << false << true << qint64(14285) << 3 << 0;
    QTest::newRow("world, nothing came") << true << false << false << true << qint64(1000) << 3 << 3;
    QTest::newRow("world, frames came") << true << false << true << true << qint64(1000) << 3 << 0;
    QTest::newRow("world, connection lost") << true << false << false << false << qint64(1000) << 1 << 0;
    QTest::newRow("world, keep-alive due") << true << false << false << true << qint64(10000000) << 1 << 0;
    // The presence slot runs in the third pass.
    QTest::newRow("world, presence due") << true << false << false << true << qint64(600000) << 3 << 2;
}

void TstMainLoop::waitsOnlyAfterAPassWithNothingToDo()
{
    QFETCH(bool, inGame);
    QFETCH(bool, events);
    QFETCH(bool, frames);
    QFETCH(bool, connected);
    QFETCH(qint64, stepUs);
    QFETCH(int, passes);
    QFETCH(int, waits);
    RecordingDuties duties;
    duties.inGame = inGame;
    duties.events = events;
    duties.frames = frames;
    duties.connected = connected;
    MainLoop loop(duties);
    loop.Begin();
    for (int i = 0; i < passes; ++i) {
        m_clock.AdvanceUs(stepUs);
        loop.RunPass();
    }
    // The count shows which passes were idle; the loop below then checks that each wait is 1 ms
    // long, so that input and network data are not held up.
    QCOMPARE(int(duties.waitsMs.size()), waits);
    for (int ms : duties.waitsMs)
        QCOMPARE(ms, 1);
}

void TstMainLoop::retriesPresenceEveryMinuteWhileServiceIsNotRunning()
{
    ScriptedPresence service;
    service.failures = 2;
    RichPresence presence(service);
    presence.Start(42, QStringLiteral("logo"), Clock::NowMs() / 1000);
    QVERIFY(!presence.HasCore());
    QCOMPARE(presence.GetFirstResult(), PresenceBackend::kNotRunning);

    // The main loop's slot comes just over a second after start, then once a second.
    const qint64 start = Clock::SteadyUs();
    // Attempts fall at 0, 1 and 61 s. Running on to 125 s also passes 121 s, where another attempt
    // would come if success did not stop the retries.
    for (int second = 1; second <= 125; ++second) {
        m_clock.AdvanceUs(1000000);
        presence.RunSlot(Clock::SteadyUs());
    }
    // Creation at start, at the first slot (still not running), then 60 s later.
    QCOMPARE(int(service.createdAtUs.size()), 3);
    QCOMPARE(service.createdAtUs[1] - start, qint64(1000000));
    QCOMPARE(service.createdAtUs[2] - service.createdAtUs[1], RichPresence::kRetryUs);
    QVERIFY(presence.HasCore());
    QCOMPARE(service.pushed, QStringList{QStringLiteral("Offline")});
}

// The first row fails at creation with a result other than kNotRunning; the second creates a core
// whose callbacks then report a failure. Either way the service is given up for good.
void TstMainLoop::neverRetriesAfterOtherFailureOrLostCore_data()
{
    QTest::addColumn<int>("failures");
    QTest::addColumn<int>("firstResult");
    QTest::addColumn<int>("callbackResult");
    QTest::newRow("creation fails otherwise") << 1 << 4 << 0;
    QTest::newRow("core later fails") << 0 << 0 << 4;
}

void TstMainLoop::neverRetriesAfterOtherFailureOrLostCore()
{
    QFETCH(int, failures);
    QFETCH(int, firstResult);
    QFETCH(int, callbackResult);
    ScriptedPresence service;
    service.failures = failures;
    service.firstResult = firstResult;
    service.callbackResult = callbackResult;
    RichPresence presence(service);
    presence.Start(42, QString(), 0);
    // 200 s cover more than three retry intervals, so a wrongly scheduled retry would show in the
    // count.
    for (int second = 1; second <= 200; ++second) {
        m_clock.AdvanceUs(1000000);
        presence.RunSlot(Clock::SteadyUs());
    }
    QCOMPARE(int(service.createdAtUs.size()), 1);
    QVERIFY(!presence.HasCore());
}

void TstMainLoop::pushesDetailsOnlyWithCore()
{
    ScriptedPresence service;
    service.failures = 0;
    RichPresence presence(service);
    presence.Start(42, QString(), 0);
    // 7 characters times 30 make 210, which must be cut to 127. The push for Start() comes first,
    // so two pushes are expected in all.
    presence.SetDetails(QStringLiteral("In game").repeated(30));
    QCOMPARE(service.pushed.size(), 2);
    QCOMPARE(service.pushed.last().size(), 127);
    QCOMPARE(presence.GetActivity().largeText, QStringLiteral("Korvalithe"));
}

QTEST_GUILESS_MAIN(TstMainLoop)
#include "tst_mainloop.moc"
