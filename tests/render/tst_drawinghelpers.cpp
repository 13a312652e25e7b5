/*
 * Checks the view's static drawing helpers without creating a view or an OpenGL context. Those
 * that compute a size, path or opacity are called directly with values around their limits. Those
 * that paint draw through a QPainter into a QImage, and single pixels on and just outside the
 * expected edges are then read back. The timer test joins both kinds, as the computed progress is
 * passed on to the painting call.
 */
#include "render/GLGameWidget.h"

#include <QPainter>
#include <QtTest>
#include <cmath>

class tst_DrawingHelpers : public QObject
{
    Q_OBJECT
private slots:
    void arcRunsFromValueAngleToTheBottomLeft_data();
    void arcRunsFromValueAngleToTheBottomLeft();
    void barFillIsClampedToTheFrame_data();
    void barFillIsClampedToTheFrame();
    void barFillLiesUnderTheFrame();
    void timerBarRunsAlongItsTrack_data();
    void timerBarRunsAlongItsTrack();
    void criticalTextPulsesThenSettles_data();
    void criticalTextPulsesThenSettles();
    void panelGrowsToHoldEachImage_data();
    void panelGrowsToHoldEachImage();
};

void tst_DrawingHelpers::arcRunsFromValueAngleToTheBottomLeft_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("outerPoints");
    QTest::addColumn<double>("firstAngle");
    // The arc spans 90 degrees for 100 percent and ends at 225, so 33 starts at 225 - 33 * 0.9 =
    // 195.3. One point per degree from there gives 30 points, the last at 224.3.
    QTest::newRow("33") << 33.0f << 30 << 195.3;
    QTest::newRow("100") << 100.0f << 91 << 135.0;
    // Zero still gives a path with a single outer point at 225; a negative value is what gives an
    // empty one.
    QTest::newRow("0") << 0.0f << 1 << 225.0;
    QTest::newRow("negative draws nothing") << -1.0f << 0 << 0.0;
}

void tst_DrawingHelpers::arcRunsFromValueAngleToTheBottomLeft()
{
    QFETCH(float, value);
    QFETCH(int, outerPoints);
    QFETCH(double, firstAngle);
    const QRectF rect(672, 444, 300, 150);
    const QPainterPath path = GLGameWidget::ArcPath(rect, value, 20);
    if (outerPoints == 0) {
        QVERIFY(path.isEmpty());
        return;
    }
    // Outer edge a1, a1 + 1, ... <= 225, inner edge 225, 224, ... >= a1, closed.
    const int inner = int(std::floor(225.0 - firstAngle + 1e-6)) + 1;
    // The extra element is the line that closes the path, so 33 gives 30 + 30 + 1 = 61.
    QCOMPARE(path.elementCount(), outerPoints + inner + 1);
    const QPointF c = rect.center();
    const double r = 150.0, rad = M_PI / 180.0;
    const QPointF first = path.elementAt(0);
    // Angles run anticlockwise while y grows downwards, so the sine is subtracted in the check on
    // y.
    QVERIFY(qAbs(first.x() - (c.x() + std::cos(firstAngle * rad) * r)) < 0.01);
    QVERIFY(qAbs(first.y() - (c.y() - std::sin(firstAngle * rad) * r)) < 0.01);
    // The inner edge follows directly after the outer points. Its radius is 150 less the thickness
    // of 20, which is 130.
    const QPointF innerStart = path.elementAt(outerPoints);
    QVERIFY(qAbs(innerStart.x() - (c.x() + std::cos(225 * rad) * 130)) < 0.01);
}

void tst_DrawingHelpers::barFillIsClampedToTheFrame_data()
{
    QTest::addColumn<int>("frameWidth");
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("fill");
    // The frame takes 4 pixels of the width and the percentage applies to the rest: 104 leaves
    // 100, and half of that is 50.
    QTest::newRow("half") << 104 << 50 << 50;
    QTest::newRow("150 fills like 100") << 104 << 150 << 100;
    QTest::newRow("0 draws only the frame") << 104 << 0 << 0;
    // A frame of 4 pixels has no room inside, so even a full bar is 0 wide; one pixel more gives a
    // fill of 1.
    QTest::newRow("narrow frame") << 4 << 100 << 0;
    QTest::newRow("five pixels") << 5 << 100 << 1;
}

void tst_DrawingHelpers::barFillIsClampedToTheFrame()
{
    QFETCH(int, frameWidth);
    QFETCH(int, percent);
    QFETCH(int, fill);
    QCOMPARE(GLGameWidget::BarFillWidth(frameWidth, percent), fill);
}

void tst_DrawingHelpers::barFillLiesUnderTheFrame()
{
    // The frame is fully transparent, so the fill drawn beneath it shows through and can be
    // measured.
    QImage frame(24, 10, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::transparent);
    QImage target(200, 100, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::black);
    QPainter p(&target);
    GLGameWidget::DrawBar(p, QRectF(10, 10, 100, 50), 1.0, &frame, 0, 0, 100, Qt::red, 5);
    p.end();
    // Fill from (ax + 22, ay + 2) of the panel, (24 - 4) pixels wide, 5 high.
    QCOMPARE(target.pixel(32, 12), qRgb(255, 0, 0));
    QCOMPARE(target.pixel(51, 16), qRgb(255, 0, 0));
    QCOMPARE(target.pixel(52, 12), qRgb(0, 0, 0));
    QCOMPARE(target.pixel(31, 12), qRgb(0, 0, 0));
    QCOMPARE(target.pixel(32, 17), qRgb(0, 0, 0));
}

void tst_DrawingHelpers::timerBarRunsAlongItsTrack_data()
{
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<int>("progress");
    QTest::newRow("start") << qint64(0) << qint64(1000) << 0;
    // The track is 62 long, so progress is 62 * 500 / 1000 = 31.
    QTest::newRow("half") << qint64(500) << qint64(1000) << 31;
    QTest::newRow("end") << qint64(1000) << qint64(1000) << 62;
    // -1 means there is no bar to draw. It covers a timer that has run out as well as a duration
    // of zero or less, which cannot be divided by.
    QTest::newRow("over") << qint64(1001) << qint64(1000) << -1;
    QTest::newRow("no duration") << qint64(0) << qint64(0) << -1;
    QTest::newRow("negative duration") << qint64(0) << qint64(-5) << -1;
}

void tst_DrawingHelpers::timerBarRunsAlongItsTrack()
{
    QFETCH(qint64, elapsed);
    QFETCH(qint64, duration);
    QFETCH(int, progress);
    QCOMPARE(GLGameWidget::TimerBarProgress(elapsed, duration), progress);
    QImage target(1344, 832, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter p(&target);
    GLGameWidget::DrawTimerBar(p, 1.0f, progress);
    p.end();
    // The black pixel belongs to the bar's surround. It is there at progress 0, when nothing has
    // run yet, and missing at -1.
    QCOMPARE(target.pixel(639, 449) == qRgb(0, 0, 0), progress >= 0);
    if (progress > 0)
        QCOMPARE(target.pixel(641 + progress, 450), qRgb(206, 206, 206));
}

void tst_DrawingHelpers::criticalTextPulsesThenSettles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("age");
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("opacity");
    QTest::newRow("plain") << 0 << 0 << 8 << 1.0;
    // Kind 1 alternates between 20 and 18, and the ages listed fit a change every 50 ms. It
    // settles at 16 between 449 and 451 ms, while kinds 0 and 2 stay at 8.
    QTest::newRow("critical start") << 1 << 0 << 20 << 1.0;
    QTest::newRow("critical 50 ms") << 1 << 50 << 18 << 1.0;
    QTest::newRow("critical 399 ms") << 1 << 399 << 18 << 1.0;
    QTest::newRow("critical 449 ms") << 1 << 449 << 20 << 1.0;
    QTest::newRow("critical 451 ms") << 1 << 451 << 16 << 1.0;
    QTest::newRow("half way") << 2 << 750 << 8 << 1.0;
    // Opacity stays at 1 up to 750 ms, half of the 1500 ms, and then falls by 1/1500 per ms: 1 -
    // 375 / 1500 = 0.75. At 1500 ms it is still 0.5.
    QTest::newRow("fading") << 0 << 1125 << 8 << 0.75;
    QTest::newRow("gone") << 0 << 1500 << 8 << 0.5;
}

void tst_DrawingHelpers::criticalTextPulsesThenSettles()
{
    QFETCH(int, kind);
    QFETCH(int, age);
    QFETCH(int, size);
    QFETCH(double, opacity);
    QCOMPARE(GLGameWidget::FloatingTextSize(uint8_t(kind), uint64_t(age)), size);
    QVERIFY(qAbs(GLGameWidget::FloatingTextOpacity(uint64_t(age)) - opacity) < 1e-9);
}

void tst_DrawingHelpers::panelGrowsToHoldEachImage_data()
{
    QTest::addColumn<QSize>("start");
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QSize>("expected");
    // The panel must reach the far edge of the image: 96 + 30 = 126 wide and 41 + 20 = 61 high.
    QTest::newRow("grows right and down") << QSize(100, 50) << QSize(30, 20) << QPoint(96, 41) << QSize(126, 61);
    QTest::newRow("inside stays") << QSize(100, 50) << QSize(10, 10) << QPoint(0, 0) << QSize(100, 50);
    // A default QSize is -1 x -1. Adding it to the position without a check would stretch the
    // panel to 499 x 499.
    QTest::newRow("empty image changes nothing") << QSize(100, 50) << QSize() << QPoint(500, 500) << QSize(100, 50);
}

void tst_DrawingHelpers::panelGrowsToHoldEachImage()
{
    QFETCH(QSize, start);
    QFETCH(QSize, image);
    QFETCH(QPoint, at);
    QFETCH(QSize, expected);
    QCOMPARE(GLGameWidget::GrowPanelSize(start, image, at.x(), at.y()), expected);
}

QTEST_MAIN(tst_DrawingHelpers)
#include "tst_drawinghelpers.moc"
