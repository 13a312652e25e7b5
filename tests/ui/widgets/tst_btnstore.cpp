// The store button's shine schedule and the images of its states, driven
// tick by tick instead of waiting for its timer.
#include "SkinArchive.h"
#include "ui/widgets/BtnStore.h"

#include <QApplication>
#include <QHoverEvent>
#include <QTimer>
#include <QtTest>

using SkinArchive::ColourOf;

// Checks the button through its counter, its picture id and the pixels it paints. The fixture
// pictures are installed once, and ColourOf then gives the colour a picture id must show on
// screen. Tests that depend on the count stop the button's own timer first and call its timeout
// slot through Tick, so no stray timeout can shift the result.
class tst_BtnStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ticksEveryHundredMilliseconds();
    void shinesOnceEveryFiftyEightTicks_data();
    void shinesOnceEveryFiftyEightTicks();
    void pointingOrPressingStopsTheShine_data();
    void pointingOrPressingStopsTheShine();
    void drawsShadowThenWhiteText();

private:
    static void Tick(BtnStore &b, int n)
    {
        for (int i = 0; i < n; ++i)
            b.slot_timer_timeout();
    }
    QTemporaryDir dir;
};

void tst_BtnStore::initTestCase()
{
    QVERIFY(SkinArchive::Builder()
                .AddSolid(224, QSize(8, 8))
                .AddSolid(225, QSize(8, 8))
                .AddSolid(794, QSize(8, 8))
                .AddRange(787, 793, QSize(8, 8))
                .InstallInto(dir.path()));
}

void tst_BtnStore::ticksEveryHundredMilliseconds()
{
    BtnStore b;
    QVERIFY(b.Timer()->isActive());
    QCOMPARE(b.Timer()->interval(), 100);
    QCOMPARE(b.Timer()->parent(), &b);
}

void tst_BtnStore::shinesOnceEveryFiftyEightTicks_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("counter");
    QTest::addColumn<int>("image");
    // From tick 50 to 56 the picture is 787 + (tick - 50), so tick 56 gives 793. Tick 57 is idle
    // but still counted, and tick 58 wraps the count to 0.
    QTest::newRow("new") << 0 << 0 << 224;
    QTest::newRow("49 ticks: still idle") << 49 << 49 << 224;
    QTest::newRow("50th tick: first frame") << 50 << 50 << 787;
    QTest::newRow("51st") << 51 << 51 << 788;
    QTest::newRow("56th: last frame") << 56 << 56 << 793;
    QTest::newRow("57th: idle again") << 57 << 57 << 224;
    QTest::newRow("58th: count restarts") << 58 << 0 << 224;
    QTest::newRow("second round") << 58 + 50 << 50 << 787;
}

void tst_BtnStore::shinesOnceEveryFiftyEightTicks()
{
    QFETCH(int, ticks);
    QFETCH(int, counter);
    QFETCH(int, image);
    BtnStore b;
    b.Timer()->stop();
    b.resize(40, 20);
    Tick(b, ticks);
    QCOMPARE(b.Counter(), counter);
    QCOMPARE(b.CurrentImageId(), image);
    // stretched over the whole button
    const QImage img = b.grab().toImage();
    // The fixture pictures are 8 x 8, so drawn unscaled they would not reach the far corner at
    // (39, 19).
    QCOMPARE(img.pixelColor(0, 0), ColourOf(image));
    QCOMPARE(img.pixelColor(39, 19), ColourOf(image));
}

void tst_BtnStore::pointingOrPressingStopsTheShine_data()
{
    QTest::addColumn<bool>("press");
    QTest::addColumn<int>("image");
    QTest::newRow("hovered") << false << 794;
    QTest::newRow("pressed") << true << 225;
}

void tst_BtnStore::pointingOrPressingStopsTheShine()
{
    QFETCH(bool, press);
    QFETCH(int, image);
    BtnStore b;
    b.Timer()->stop();
    b.resize(40, 20);
    // Tick 52 lies inside the shine, at picture 789, so a button that ignored the mouse would show
    // the wrong picture and a count of 52.
    Tick(b, 52);
    QHoverEvent enter(QEvent::HoverEnter, QPointF(5, 5), QPointF(-1, -1));
    QApplication::sendEvent(&b, &enter);
    if (press)
        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(b.grab().toImage().pixelColor(20, 0), ColourOf(image));
    QCOMPARE(b.Counter(), 0);

    if (press)
        QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(5, 5));
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(5, 5));
    QApplication::sendEvent(&b, &leave);
    Tick(b, 49);
    QCOMPARE(b.CurrentImageId(), 224);
    // Fifty ticks from 0 bring the first frame. Had the count gone on from 52, it would have
    // wrapped after 6 ticks and stand at 44 here, still idle.
    Tick(b, 1);
    QCOMPARE(b.CurrentImageId(), 787);
}

void tst_BtnStore::drawsShadowThenWhiteText()
{
    BtnStore b;
    b.Timer()->stop();
    b.resize(160, 40);
    QFont f = b.font();
    f.setPointSize(14);
    f.setWeight(QFont::Bold);
    b.setFont(f);
    b.setText(QStringLiteral("LLLL"));
    const QImage img = b.grab().toImage();
    bool white = false, shadowBelowRight = false;
    for (int y = 1; y < img.height(); ++y)
        for (int x = 1; x < img.width(); ++x) {
            // Only pure white counts as text, which leaves out the blended pixels at the edges of
            // the letters. The large bold font gives stems thick enough to hold some.
            if (img.pixelColor(x, y).rgb() != qRgb(255, 255, 255))
                continue;
            white = true;
            // the last pixel of a stem: the shadow shows one step down-right
            if (img.pixelColor(x + 1, y + 1).rgb() == qRgb(30, 50, 100))
                shadowBelowRight = true;
        }
    QVERIFY(white);
    QVERIFY(shadowBelowRight);
}

QTEST_MAIN(tst_BtnStore)
#include "tst_btnstore.moc"
