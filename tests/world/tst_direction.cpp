/*
 * Checks the direction numbers against the map's axes, where x grows to the east and y to the
 * south. One table drives Step(), IsStep(), Facing() and Toward(), so that a step and the
 * direction worked out from it cannot drift apart.
 */
#include "world/Direction.h"

#include <QtTest>

class tst_Direction : public QObject
{
    Q_OBJECT

private slots:
    void stepAndTowardAgree_data();
    void stepAndTowardAgree();
};

void tst_Direction::stepAndTowardAgree_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<int>("facing");
    QTest::newRow("north") << 1 << 0 << -1 << 1;
    QTest::newRow("east") << 2 << 1 << 0 << 2;
    QTest::newRow("south") << 3 << 0 << 1 << 3;
    QTest::newRow("west") << 4 << -1 << 0 << 4;
    // A diagonal faces the way of its horizontal part, so it is drawn facing west or east, never
    // north or south.
    QTest::newRow("south-west") << 5 << -1 << 1 << 4;
    QTest::newRow("south-east") << 6 << 1 << 1 << 2;
    QTest::newRow("north-west") << 7 << -1 << -1 << 4;
    QTest::newRow("north-east") << 8 << 1 << -1 << 2;
    QTest::newRow("none") << 0 << 0 << 0 << 3;
    // Numbers outside 1 to 8 behave like none: Step() leaves the position alone and Facing() gives
    // south.
    QTest::newRow("out of range") << 9 << 0 << 0 << 3;
}

void tst_Direction::stepAndTowardAgree()
{
    QFETCH(int, direction);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(int, facing);
    const uint8_t d = uint8_t(direction);
    const Position p(1000, 2000, 7);
    QCOMPARE(Direction::Step(p, d), Position(uint16_t(1000 + dx), uint16_t(2000 + dy), 7));
    QCOMPARE(Direction::IsStep(d), direction >= 1 && direction <= 8);
    QCOMPARE(int(Direction::Facing(d)), facing);
    if (Direction::IsStep(d)) {
        QCOMPARE(int(Direction::Toward(dx, dy)), direction);
        // Only the signs count: a long move heads the same way.
        QCOMPARE(int(Direction::Toward(5 * dx, 3 * dy)), direction);
    } else {
        // With no movement there is no direction to derive, and Toward(0, 0) falls back to south.
        QCOMPARE(int(Direction::Toward(dx, dy)), int(Direction::South));
    }
}

QTEST_APPLESS_MAIN(tst_Direction)
#include "tst_direction.moc"
