/*
 * Checks a missile's flight arithmetic against a clock that the test holds still. Before a test or
 * data row runs, init puts a ManualClock behind Clock, and cleanup takes it out again. A missile
 * counts its flight from the time Clock shows when it is built, so a test can build one, read
 * Clock::NowMs and ask for its cell, remaining share or end at exact milliseconds. The constructor
 * takes the target before the source.
 */
#include "base/Clock.h"
#include "world/Missile.h"

#include <QtTest>
#include <limits>

class tst_Missile : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void flightTimeGrowsWithTheRootOfTheDistance_data();
    void flightTimeGrowsWithTheRootOfTheDistance();
    void flightOfLengthZeroIsOverAtOnce();
    void hugeTimeFactorIsCappedNotWrapped();
    void flightMovesFromSourceToTarget();
    void unknownTypeFliesWithoutPicture();

private:
    ManualClock *m_clock = nullptr;
};

void tst_Missile::init()
{
    m_clock = new ManualClock(1767225600000);
    Clock::SetSource(m_clock);
}

void tst_Missile::cleanup()
{
    // The source is taken away before the delete, so Clock does not keep a pointer to a freed
    // clock.
    Clock::SetSource(nullptr);
    delete m_clock;
}

void tst_Missile::flightTimeGrowsWithTheRootOfTheDistance_data()
{
    QTest::addColumn<Position>("source");
    QTest::addColumn<Position>("target");
    QTest::addColumn<uint>("factor");
    QTest::addColumn<uint>("duration");
    QTest::addColumn<double>("angle");
    // The duration is the factor times the square root of the straight distance, with the fraction
    // dropped: 5 cells at factor 150 give 150 * 2.236 = 335.4, so 335. The angle is in degrees
    // with y growing southward, so south is 90 and north-west is -135.
    QTest::newRow("3-4-5 triangle") << Position(100, 100, 7) << Position(103, 104, 7) << 150u << 335u << 53.130102;
    QTest::newRow("four cells east") << Position(100, 100, 7) << Position(104, 100, 7) << 100u << 200u << 0.0;
    QTest::newRow("nine cells south") << Position(100, 100, 7) << Position(100, 109, 7) << 100u << 300u << 90.0;
    QTest::newRow("one cell west") << Position(100, 100, 7) << Position(99, 100, 7) << 100u << 100u << 180.0;
    QTest::newRow("north-west") << Position(100, 100, 7) << Position(98, 98, 7) << 100u << 168u << -135.0;
    QTest::newRow("factor 0") << Position(100, 100, 7) << Position(105, 100, 7) << 0u << 0u << 0.0;
}

void tst_Missile::flightTimeGrowsWithTheRootOfTheDistance()
{
    QFETCH(Position, source);
    QFETCH(Position, target);
    QFETCH(uint, factor);
    QFETCH(uint, duration);
    QFETCH(double, angle);
    const Missile missile(1, target, source, factor, 0, 0);
    QCOMPARE(missile.GetDuration(), uint32_t(duration));
    QCOMPARE(missile.GetEndTime(), uint64_t(Clock::NowMs()) + duration);
    if (factor != 0)
        QVERIFY2(std::abs(missile.GetAngle() - angle) < 0.001, qPrintable(QString::number(missile.GetAngle())));
}

void tst_Missile::flightOfLengthZeroIsOverAtOnce()
{
    const Missile missile(1, Position(100, 100, 7), Position(100, 100, 7), 150, 0, 0);
    QCOMPARE(missile.GetDuration(), 0u);
    QCOMPARE(missile.GetAngle(), 0.0f);
    const uint64_t now = uint64_t(Clock::NowMs());
    QVERIFY(missile.IsExpired(now));
    QCOMPARE(missile.GetRemaining(now), 0.0);
    QCOMPARE(missile.GetCell(now), QPointF(100, 100));
}

void tst_Missile::hugeTimeFactorIsCappedNotWrapped()
{
    // A distance of 100 cells has the root 10, so the product is ten times the largest 32-bit
    // value. Wrapped, it could turn into a short flight; capped, the missile is still under way.
    const Missile missile(1, Position(200, 100, 7), Position(100, 100, 7),
                          std::numeric_limits<uint32_t>::max(), 0, 0);
    QCOMPARE(missile.GetDuration(), Missile::kMaxDurationMs);
    QVERIFY(!missile.IsExpired(uint64_t(Clock::NowMs())));
}

void tst_Missile::flightMovesFromSourceToTarget()
{
    const Missile missile(1, Position(104, 100, 7), Position(100, 100, 7), 100, -3, 5);
    QCOMPARE(missile.GetOffsetX(), -3);
    QCOMPARE(missile.GetOffsetY(), 5);
    const uint64_t start = uint64_t(Clock::NowMs());
    QCOMPARE(missile.GetCell(start), QPointF(100, 100));
    // Four cells at factor 100 last 2 * 100 = 200 ms, so half of that puts the missile two cells
    // on. The end counts as over: start + 200 is expired, start + 199 is not.
    QCOMPARE(missile.GetCell(start + 100), QPointF(102, 100));
    QVERIFY(!missile.IsExpired(start + 199));
    QVERIFY(missile.IsExpired(start + 200));
    QCOMPARE(missile.GetCell(start + 200), QPointF(104, 100));
    // A clock set back never puts the missile behind its source.
    QCOMPARE(missile.GetCell(start - 5000), QPointF(100, 100));
}

void tst_Missile::unknownTypeFliesWithoutPicture()
{
    const Missile missile(999999, Position(101, 100, 7), Position(100, 100, 7), 100, 0, 0);
    QVERIFY(missile.GetPicture().isNull());
}

QTEST_MAIN(tst_Missile)
#include "tst_missile.moc"
