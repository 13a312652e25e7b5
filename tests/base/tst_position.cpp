/*
 * Checks Position's range rule, packed key and ordering, and a clock that tests can set by hand.
 * The range test takes its rows from the _data function of the same name. The clock test replaces
 * a source shared by all of Clock, and puts the real one back at its end.
 */
#include "base/Clock.h"
#include "base/Position.h"

#include <QtTest>

class tst_Position : public QObject
{
    Q_OBJECT
private slots:
    void isInRangeFollowsFloorRuleAndWindow_data();
    void isInRangeFollowsFloorRuleAndWindow();
    void keyIsUnsignedNearTheEastEdge();
    void orderIsFloorThenRowThenColumn();
    void manualClockMovesOnlyWhenTold();
};

void tst_Position::isInRangeFollowsFloorRuleAndWindow_data()
{
    QTest::addColumn<Position>("centre");
    QTest::addColumn<Position>("other");
    QTest::addColumn<bool>("inRange");
    const Position c(100, 100, 7);
    QTest::newRow("north-west corner") << c << Position(89, 93, 7) << true;
    QTest::newRow("south-east corner, floor above") << c << Position(112, 108, 6) << true;
    QTest::newRow("west of window") << c << Position(88, 100, 7) << false;
    QTest::newRow("east of window") << c << Position(113, 100, 7) << false;
    // Floors 7 and 8 are only one apart, yet out of range: ground and underground do not see each
    // other, whatever the distance.
    QTest::newRow("underground from ground") << c << Position(100, 100, 8) << false;
    QTest::newRow("two floors deeper") << Position(100, 100, 9) << Position(100, 100, 11) << true;
    QTest::newRow("three floors deeper") << Position(100, 100, 9) << Position(100, 100, 12) << false;
    QTest::newRow("ground from underground") << Position(100, 100, 9) << Position(100, 100, 7) << false;
}

void tst_Position::isInRangeFollowsFloorRuleAndWindow()
{
    QFETCH(Position, centre);
    QFETCH(Position, other);
    QFETCH(bool, inRange);
    QCOMPARE(Position::IsInRange(centre, other, 11, 7), inRange);
}

void tst_Position::keyIsUnsignedNearTheEastEdge()
{
    // The packed value is 2148499455, above the signed 32-bit maximum of 2147483647, so a signed
    // key would turn negative here.
    QCOMPARE(Position(65535, 65535, 15).Key(), ((65535u * 2048u + 65535u) * 16u + 15u));
    QCOMPARE(Position(1, 2, 3).Key(), uint32_t((1 * 2048 + 2) * 16 + 3));
}

void tst_Position::orderIsFloorThenRowThenColumn()
{
    QVERIFY(Position(9, 9, 6) < Position(0, 0, 7));
    QVERIFY(Position(9, 1, 7) < Position(0, 2, 7));
    QVERIFY(Position(1, 2, 7) < Position(2, 2, 7));
    QVERIFY(Position(2, 2, 7) >= Position(2, 2, 7));
    // Differences wrap in each coordinate's own width: 1 - 2 gives 65535 in 16 bits, 0 - 1 gives
    // 255 in 8.
    QCOMPARE(Position(1, 0, 0) - Position(2, 0, 1), Position(65535, 0, 255));
    QVERIFY(Position().IsNone());
}

void tst_Position::manualClockMovesOnlyWhenTold()
{
    ManualClock clock(1000000, 0);
    Clock::SetSource(&clock);
    QCOMPARE(Clock::NowMs(), qint64(1000000));
    clock.AdvanceMs(250);
    QCOMPARE(Clock::NowMs(), qint64(1000250));
    QCOMPARE(Clock::SteadyUs(), qint64(250000));
    clock.JumpSystemMs(-5000);
    QCOMPARE(Clock::SteadyUs(), qint64(250000));
    // The source is a pointer to a local, so it is reset before the clock goes out of scope.
    Clock::SetSource(nullptr);
    QVERIFY(Clock::NowMs() > 1700000000000);
}

QTEST_GUILESS_MAIN(tst_Position)
#include "tst_position.moc"
