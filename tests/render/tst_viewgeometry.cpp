/*
 * Checks the arithmetic that puts tiles, large objects, floors and missiles in the view. Positions
 * are in logical points, where a tile is 64 wide; only the first test goes on through Scale and
 * Viewport to widget pixels. The functions are called directly with plain values, and the tests
 * share no state. The floor test describes the world through two callbacks and compares the whole
 * plan as one string.
 */
#include "render/ViewGeometry.h"

#include <QtTest>

using namespace ViewGeometry;

class tst_ViewGeometry : public QObject
{
    Q_OBJECT
private slots:
    void centreTileIsTheMiddleWidgetCell_data();
    void centreTileIsTheMiddleWidgetCell();
    void bigThingsGrowUpAndLeft_data();
    void bigThingsGrowUpAndLeft();
    void floorsAreDrawnByCoverAndFade_data();
    void floorsAreDrawnByCoverAndFade();
    void missileFliesFromSourceToTarget_data();
    void missileFliesFromSourceToTarget();
};

void tst_ViewGeometry::centreTileIsTheMiddleWidgetCell_data()
{
    QTest::addColumn<int>("tileSize");
    QTest::newRow("64") << 64;
    QTest::newRow("96") << 96;
    // 37 is no multiple of 64 or of 32, so the scale is an awkward fraction and rounding gets
    // tested.
    QTest::newRow("37") << 37;
}

void tst_ViewGeometry::centreTileIsTheMiddleWidgetCell()
{
    QFETCH(int, tileSize);
    const float s = Scale(tileSize);
    const QRect vp = Viewport(s);
    const QPoint tile = TileScreen(0, 0, 11, 7);
    const QPoint cell = CellPosition(tile, 0, 1, 1, 1, 1);
    // In tiles of 64 this is column 12, row 8. Two columns and two rows lie outside the widget's
    // upper left corner, which leaves column 10 and row 6 below.
    QCOMPARE(cell, QPoint(768, 512));
    // The logical point maps to widget pixel (x - 128) * s.
    const double wx = vp.x() + double(cell.x()) * vp.width() / kLogicalWidth;
    const double wy = vp.y() + double(cell.y()) * vp.height() / kLogicalHeight;
    // The viewport is a QRect of whole pixels while the scale may be a fraction, hence a pixel of
    // slack. For 37-pixel tiles the expected x is 370.
    QVERIFY(qAbs(wx - 640 * s) <= 1.0);
    QVERIFY(qAbs(wy - 384 * s) <= 1.0);
    // The small addition keeps a value just under a whole number from being cut down: 369.9 / 37
    // is 9.997, which int() alone would turn into 9.
    QCOMPARE(int(wx / tileSize + 0.01), 10);
    QCOMPARE(int(wy / tileSize + 0.01), 6);
}

void tst_ViewGeometry::bigThingsGrowUpAndLeft_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("e");
    QTest::addColumn<QPoint>("expected");
    // The expected x is 100 + 64 * (c - w + 1) + e, and y likewise from 200 with r and h. Cell 1
    // of a width of 2 gives 100, cell 2 gives 164, so the last cell lies on the tile itself and
    // the others up and to the left.
    QTest::newRow("1x1") << 1 << 1 << 1 << 1 << 0 << QPoint(164, 264);
    QTest::newRow("2x2 top-left") << 2 << 2 << 1 << 1 << 0 << QPoint(100, 200);
    QTest::newRow("2x2 top-right") << 2 << 2 << 2 << 1 << 0 << QPoint(164, 200);
    QTest::newRow("2x2 bottom-left") << 2 << 2 << 1 << 2 << 0 << QPoint(100, 264);
    QTest::newRow("2x2 bottom-right is the tile's cell") << 2 << 2 << 2 << 2 << 0 << QPoint(164, 264);
    // The elevation is added as it stands to both axes, so -24 moves the cell up and left alike:
    // 164 becomes 140 and 264 becomes 240.
    QTest::newRow("elevated 24") << 1 << 1 << 1 << 1 << -24 << QPoint(140, 240);
}

void tst_ViewGeometry::bigThingsGrowUpAndLeft()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, c);
    QFETCH(int, r);
    QFETCH(int, e);
    QFETCH(QPoint, expected);
    // The cell, c and r, goes in before the size, w and h, the reverse of the table's column
    // order.
    QCOMPARE(CellPosition(QPoint(100, 200), e, c, r, w, h), expected);
}

void tst_ViewGeometry::floorsAreDrawnByCoverAndFade_data()
{
    QTest::addColumn<int>("z");
    QTest::addColumn<bool>("onlyOwn");
    QTest::addColumn<QList<int>>("roofs");  // floors with items around the player
    QTest::addColumn<QList<int>>("centreRoofs");
    QTest::addColumn<bool>("stepping");
    QTest::addColumn<int>("elapsed");
    QTest::addColumn<int>("duration");
    QTest::addColumn<QString>("expected");  // floor:opacity, deepest first
    // In these rows, the highest floor (smallest number) that is drawn at full opacity; floors
    // that are fading do not count.
    QTest::addColumn<int>("coverLimit");
    QTest::newRow("open sky") << 7 << false << QList<int>{} << QList<int>{} << false << 0 << 0
                              << "7:1 6:1 5:1 4:1 3:1 2:1 1:1 0:1" << 0;
    // From floor 9 the plan holds that floor and the two beneath it, and none above.
    QTest::newRow("underground") << 9 << false << QList<int>{} << QList<int>{} << false << 0 << 0
                                 << "11:1 10:1 9:1" << 9;
    QTest::newRow("deepest floor") << 14 << false << QList<int>{} << QList<int>{} << false << 0 << 0
                                   << "14:1" << 14;
    QTest::newRow("only own floor") << 7 << true << QList<int>{} << QList<int>{} << false << 0 << 0
                                    << "7:1" << 7;
    QTest::newRow("under a roof") << 7 << false << QList<int>{6} << QList<int>{6} << false << 0 << 0
                                  << "7:1" << 7;
    // A roof on 4 hides itself and what is above, so 5 is the last floor drawn.
    QTest::newRow("roof hides the floors above it") << 7 << false << QList<int>{4} << QList<int>{4} << false << 0 << 0
                                                    << "7:1 6:1 5:1" << 5;
    // The two roof lists differ only while a step runs. Here the fade has come 100 / 400 = 0.25 of
    // its way; in the next row the roof has 1 - 0.25 = 0.75 left.
    QTest::newRow("stepping out fades the roof in") << 7 << false << QList<int>{} << QList<int>{6} << true << 100 << 400
                                                    << "7:1 6:0.25 5:0.25 4:0.25 3:0.25 2:0.25 1:0.25 0:0.25" << 7;
    QTest::newRow("stepping in fades the roof out") << 7 << false << QList<int>{6} << QList<int>{} << true << 100 << 400
                                                    << "7:1 6:0.75" << 7;
    // A duration of 0 must not be divided by; the fade counts as complete and the roof stays in
    // the plan with opacity 0.
    QTest::newRow("step of no duration") << 7 << false << QList<int>{6} << QList<int>{} << true << 50 << 0
                                         << "7:1 6:0" << 7;
}

void tst_ViewGeometry::floorsAreDrawnByCoverAndFade()
{
    QFETCH(int, z);
    QFETCH(bool, onlyOwn);
    QFETCH(QList<int>, roofs);
    QFETCH(QList<int>, centreRoofs);
    QFETCH(bool, stepping);
    QFETCH(int, elapsed);
    QFETCH(int, duration);
    QFETCH(QString, expected);
    QFETCH(int, coverLimit);
    FloorInputs in;
    in.viewFloor = z;
    in.onlyOwnFloor = onlyOwn;
    in.stepAnimating = stepping;
    in.stepElapsedMs = elapsed;
    in.stepDurationMs = duration;
    // The callbacks refer to local lists, which is enough because PlanFloors is called before this
    // function returns.
    in.playerHasItemsAround = [&](int f) { return roofs.contains(f); };
    in.centreHasItemsAround = [&](int f) { return centreRoofs.contains(f); };
    const FloorPlan plan = PlanFloors(in);
    QStringList got;
    // The floors are kept with the smallest number first, so walking backwards gives the deepest
    // first, as the table writes them.
    for (auto it = plan.floors.rbegin(); it != plan.floors.rend(); ++it)
        got << QStringLiteral("%1:%2").arg(it->first).arg(double(it->second.opacity));
    QCOMPARE(got.join(QLatin1Char(' ')), expected);
    QCOMPARE(plan.coverLimit, coverLimit);
}

void tst_ViewGeometry::missileFliesFromSourceToTarget_data()
{
    QTest::addColumn<float>("f");
    QTest::addColumn<QPoint>("expected");
    // f is the part of the flight still to go, so it falls from 1 to 0. The source lies 3 tiles
    // left of and 2 below the target at (12, 8): at 0.5 that makes x = 10.5 * 64 = 672 and y = 9 *
    // 64 = 576.
    QTest::newRow("launch over the source") << 1.0f << QPoint((12 - 3) * 64, (8 + 2) * 64);
    QTest::newRow("half way") << 0.5f << QPoint(int((12 - 1.5) * 64), (8 + 1) * 64);
    QTest::newRow("arrival over the target") << 0.0f << QPoint(12 * 64, 8 * 64);
}

void tst_ViewGeometry::missileFliesFromSourceToTarget()
{
    QFETCH(float, f);
    QFETCH(QPoint, expected);
    QCOMPARE(MissilePosition(12, 8, -3, 2, f, 0, 0, 0, 0), expected);
}

QTEST_MAIN(tst_ViewGeometry)
#include "tst_viewgeometry.moc"
