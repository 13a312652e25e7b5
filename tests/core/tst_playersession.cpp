/*
 * Checks how PlayerSession works out levels, experience per hour, countdowns, ping and list
 * lookups. Time comes from a ManualClock that init installs as the source of Clock and cleanup
 * takes away again, so ages and countdowns move by exact milliseconds and no test has to wait. Qt
 * Test pairs a test slot with the slot of the same name plus _data, which fills a table, and runs
 * the test once per row with init and cleanup around that run.
 */
#include "base/Clock.h"
#include "core/PlayerInfo.h"
#include "core/PlayerSession.h"
#include "core/ServerInfo.h"

#include <QtTest>

class TstPlayerSession : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void experienceForLevel_data();
    void experienceForLevel();
    void levelPercentStaysInRange_data();
    void levelPercentStaysInRange();
    void experiencePerHourCountsLastQuarterHour();
    void experiencePerHourIgnoresWallClockChanges_data();
    void experiencePerHourIgnoresWallClockChanges();
    void experiencePerHourSumsIn64Bits();
    void experienceLossIsNoGain();
    void countdownsNeverGoNegative_data();
    void countdownsNeverGoNegative();
    void pingIsCappedAt999_data();
    void pingIsCappedAt999();
    void selectedCharacterMatchesTrimmedLowerCase();
    void selectedServerFollowsSelectedId();
    void clearPasswordLeavesNothing();

private:
    // Owned by the test: init creates it and cleanup deletes it, so a row does not see time moved
    // by the row before.
    ManualClock *m_clock = nullptr;
};

void TstPlayerSession::init()
{
    m_clock = new ManualClock();
    Clock::SetSource(m_clock);
}

void TstPlayerSession::cleanup()
{
    // The source is taken away before the delete, so Clock is not left pointing at a freed object.
    Clock::SetSource(nullptr);
    delete m_clock;
    m_clock = nullptr;
}

// The figure of a level is the total experience at which that level ends and the next begins. Rows
// from level 599 on are above 4294967295, so a 32-bit result would fail there.
void TstPlayerSession::experienceForLevel_data()
{
    QTest::addColumn<quint64>("level");
    QTest::addColumn<quint64>("experience");
    QTest::newRow("1") << quint64(1) << quint64(100);
    QTest::newRow("2") << quint64(2) << quint64(300);
    QTest::newRow("10") << quint64(10) << quint64(23500);
    QTest::newRow("100") << quint64(100) << quint64(24760000);
    QTest::newRow("599") << quint64(599) << quint64(5364134850);
    QTest::newRow("600") << quint64(600) << quint64(5444910300);
    QTest::newRow("800") << quint64(800) << quint64(27719770600);
    QTest::newRow("1000") << quint64(1000) << quint64(88824620900);
}

void TstPlayerSession::experienceForLevel()
{
    QFETCH(quint64, level);
    QFETCH(quint64, experience);
    QCOMPARE(quint64(PlayerSession::GetExperienceForLevel(level)), experience);
}

void TstPlayerSession::levelPercentStaysInRange_data()
{
    QTest::addColumn<quint64>("experience");
    QTest::addColumn<quint64>("level");
    QTest::addColumn<int>("percent");
    QTest::newRow("start of level 2") << quint64(100) << quint64(2) << 0;
    // Level 2 runs from 100 to 300, so 200 gives (200 - 100) / 200 = 50 percent.
    QTest::newRow("half of level 2") << quint64(200) << quint64(2) << 50;
    // 50 lies under the start at 100. An unsigned 50 - 100 would wrap to a huge number, so the
    // result has to be held at 0.
    QTest::newRow("below the level's start") << quint64(50) << quint64(2) << 0;
    // (1000 - 100) / 200 would be 450 percent and is held at 100.
    QTest::newRow("beyond the level's end") << quint64(1000) << quint64(2) << 100;
    QTest::newRow("level 0 read as 1") << quint64(50) << quint64(0) << 50;
    QTest::newRow("level 1000 start") << quint64(PlayerSession::GetExperienceForLevel(999)) << quint64(1000) << 0;
}

void TstPlayerSession::levelPercentStaysInRange()
{
    QFETCH(quint64, experience);
    QFETCH(quint64, level);
    QFETCH(int, percent);
    QCOMPARE(PlayerSession::LevelPercent(experience, level), percent);
}

// The rate is the sum of the gains of the last 900000 ms times four. At the first check the gains
// are 900001, 900000, 0 and 0 ms old: the first is out, the one exactly on the limit still counts,
// and 300 * 4 = 1200.
void TstPlayerSession::experiencePerHourCountsLastQuarterHour()
{
    PlayerSession s;
    s.AddExperienceGain(100);  // will be 900 001 ms old
    m_clock->AdvanceMs(1);
    s.AddExperienceGain(100);  // will be exactly 900 000 ms old
    m_clock->AdvanceMs(900000);
    s.AddExperienceGain(100);
    s.AddExperienceGain(100);
    QCOMPARE(s.GetExperiencePerHour(), int64_t(1200));
    // One step back makes the first gain 900000 ms old again. The rate stays at 1200 because an
    // outdated gain is removed for good, not just skipped in the sum.
    m_clock->AdvanceMs(-1);  // the dropped gain stays dropped
    QCOMPARE(s.GetExperiencePerHour(), int64_t(1200));
}

void TstPlayerSession::experiencePerHourIgnoresWallClockChanges_data()
{
    QTest::addColumn<qint64>("jumpMs");
    QTest::newRow("set back an hour") << qint64(-3600000);
    QTest::newRow("set forward an hour") << qint64(3600000);
}

void TstPlayerSession::experiencePerHourIgnoresWallClockChanges()
{
    QFETCH(qint64, jumpMs);
    PlayerSession s;
    s.AddExperienceGain(100);
    // A jump of the wall clock must not change the age of a gain. Both rows therefore expect (100
    // + 300) * 4 = 1600, although an hour is longer than the quarter hour that counts.
    m_clock->JumpSystemMs(jumpMs);
    m_clock->AdvanceMs(1000);
    s.AddExperienceGain(300);
    QCOMPARE(s.GetExperiencePerHour(), int64_t(1600));
    // A quarter hour after the first gain it is dropped, the second not.
    m_clock->AdvanceMs(899001);
    // The gains are now 900001 and 899001 ms old, which leaves 300 * 4.
    QCOMPARE(s.GetExperiencePerHour(), int64_t(1200));
}

void TstPlayerSession::experiencePerHourSumsIn64Bits()
{
    PlayerSession s;
    // Gains of a character near level 1000 overflow 32 bits when summed.
    for (int i = 0; i < 3; ++i)
        s.AddExperienceGain(2000000000);
    QCOMPARE(s.GetExperiencePerHour(), int64_t(24000000000));

    // A server's gains past the range: the figure stops at its end.
    PlayerSession big;
    big.AddExperienceGain(INT64_MAX / 8);
    // An eighth of the range times four is about half of it, so the exact product is still
    // expected.
    QCOMPARE(big.GetExperiencePerHour(), INT64_MAX / 8 * 4);
    big.AddExperienceGain(INT64_MAX / 4);  // four times the sum is past the range
    // Three eighths of the range times four is one and a half times the range. Signed overflow is
    // undefined in C++, so the limit has to be applied before the multiplication.
    QCOMPARE(big.GetExperiencePerHour(), INT64_MAX);
    big.AddExperienceGain(INT64_MAX);  // and so is the sum
    QCOMPARE(big.GetExperiencePerHour(), INT64_MAX);
}

void TstPlayerSession::experienceLossIsNoGain()
{
    PlayerSession s;
    s.AddExperienceGain(500);
    s.AddExperienceGain(-300);
    s.AddExperienceGain(0);
    // 500 * 4 = 2000. Had the loss been counted, the result would be 200 * 4 = 800.
    QCOMPARE(s.GetExperiencePerHour(), int64_t(2000));
}

void TstPlayerSession::countdownsNeverGoNegative_data()
{
    QTest::addColumn<int>("secondsLeft");
    QTest::addColumn<int>("advance");
    QTest::addColumn<int>("expected");
    QTest::newRow("running") << 60 << 10 << 50;
    QTest::newRow("just ended") << 10 << 10 << 0;
    // The plain difference is 10 - 20 = -10, which must read as 0.
    QTest::newRow("ended 10 s ago") << 10 << 20 << 0;
}

void TstPlayerSession::countdownsNeverGoNegative()
{
    QFETCH(int, secondsLeft);
    QFETCH(int, advance);
    QFETCH(int, expected);
    PlayerSession s;
    s.SetVipSecondsLeft(uint32_t(secondsLeft));
    s.SetSaveSecondsLeft(secondsLeft);
    m_clock->AdvanceMs(qint64(advance) * 1000);
    QCOMPARE(s.GetVipSecondsLeft(), int64_t(expected));
    QCOMPARE(s.GetSaveSecondsLeft(), int64_t(expected));
}

void TstPlayerSession::pingIsCappedAt999_data()
{
    QTest::addColumn<uint>("ping");
    QTest::addColumn<uint>("stored");
    QTest::newRow("0") << 0u << 0u;
    QTest::newRow("998") << 998u << 998u;
    QTest::newRow("999") << 999u << 999u;
    QTest::newRow("2500") << 2500u << 999u;
    // Read as a signed number this value would be -1 and slip under the cap, so the comparison has
    // to be unsigned.
    QTest::newRow("max") << 0xFFFFFFFFu << 999u;
}

void TstPlayerSession::pingIsCappedAt999()
{
    QFETCH(uint, ping);
    QFETCH(uint, stored);
    PlayerSession s;
    s.SetPing(ping);
    QCOMPARE(uint(s.GetPing()), stored);
}

void TstPlayerSession::selectedCharacterMatchesTrimmedLowerCase()
{
    PlayerSession s;
    auto a = std::make_shared<PlayerInfo>();
    a->name = QStringLiteral("other");
    auto b = std::make_shared<PlayerInfo>();
    b->name = QStringLiteral("sir knight");
    s.characters = {a, b};
    s.selectedCharacter = QStringLiteral("Sir Knight ");
    // Shared pointers compare by address, so the very object from the list has to come back, not
    // an equal copy.
    QCOMPARE(s.GetSelectedCharacter(), b);
    s.selectedCharacter = QStringLiteral("nobody");
    QVERIFY(!s.GetSelectedCharacter());
}

void TstPlayerSession::selectedServerFollowsSelectedId()
{
    PlayerSession s;
    auto w1 = std::make_shared<ServerInfo>();
    w1->id = 1;
    auto w2 = std::make_shared<ServerInfo>();
    w2->id = 7;
    s.worlds = {w1, w2};
    s.selectedWorldId = 7;
    QCOMPARE(s.GetSelectedServer(), w2);
    QCOMPARE(s.FindServer(1), w1);
    QVERIFY(!s.FindServer(3));
    s.ClearLoginLists();
    QVERIFY(!s.GetSelectedServer());
    QCOMPARE(s.selectedWorldId, 0u);
    QVERIFY(s.worlds.empty());
}

void TstPlayerSession::clearPasswordLeavesNothing()
{
    PlayerSession s;
    s.SetPassword(QStringLiteral("hunter2"));
    // Reading the value back first proves that the empty result below comes from ClearPassword and
    // not from a setter that stored nothing.
    QCOMPARE(s.GetPassword(), QStringLiteral("hunter2"));
    s.ClearPassword();
    QVERIFY(s.GetPassword().isEmpty());
}

QTEST_GUILESS_MAIN(TstPlayerSession)
#include "tst_playersession.moc"
