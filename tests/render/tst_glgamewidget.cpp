/*
 * Runs a GLGameWidget against a fake host that answers its questions and records what it reports.
 * The tests set the host up, show the widget, force paints with repaint() and then read the host's
 * lists, the message log, the grabbed frame or a painted image. Timing tests also put a manual
 * clock in place before they build the widget. What counts as correct for OpenGL features depends
 * on GlTestMode, which initTestCase applies before the first widget exists.
 */
#include "GlTestMode.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "render/GLGameWidget.h"
#include "render/GameViewHost.h"

#include <QPainter>
#include <QtTest>

namespace {

// Holds no logic: paints append to deltas and reports, and the getters give fixed answers except
// for radius and state, which a test sets before painting. The state is borrowed, so tests declare
// it ahead of the view and it outlives the widget. GetLocalPlayer always returns an empty pointer.
class FrameHost : public GameViewHost
{
public:
    void UpdateFrame(int64_t us) override { deltas.push_back(us); }
    void SetFps(int frames) override { reports.push_back(frames); }
    GameState *GetGameState() const override { return state; }
    std::shared_ptr<Creature> GetLocalPlayer() const override { return {}; }
    int GetTileSize() const override { return 64; }
    Position GetViewCentre() const override { return Position(100, 100, 7); }
    int GetCursorMarkRadius() const override { return radius; }
    int GetCursorMode() const override { return 0; }
    uint32_t GetCursorSpellId() const override { return 0; }
    uint8_t GetCursorSpellLevel() const override { return 0; }
    std::vector<SmartCast> GetSmartCastHotkeys() const override { return {}; }
    int radius = 0;
    GameState *state = nullptr;
    std::vector<int64_t> deltas;
    std::vector<int> reports;
};

} // namespace

class tst_GLGameWidget : public QObject
{
    Q_OBJECT
private slots:
    void firstPaintReportsTimeSinceConstruction();
    void reportsFramesOncePerSecond_data();
    void reportsFramesOncePerSecond();
    // QtTest calls this by name before the first test function, wherever it stands among the
    // slots.
    void initTestCase();
    void coreProfileIsAskedAsCompatibility();
    void reportsWhatItCouldNotSetUpOnce();
    void resolvesOpenGl33Functions();
    void isBlackWithoutLocalPlayer();
    void cursorMarkNeedsARadiusAbove20_data();
    void cursorMarkNeedsARadiusAbove20();
};

void tst_GLGameWidget::firstPaintReportsTimeSinceConstruction()
{
    ScopedManualClock clock(1767225600000, 5000000000);
    FrameHost host;
    GLGameWidget view(QGLFormat::defaultFormat(), nullptr);
    view.SetHost(&host);
    view.resize(1344, 832);
    // The advance lies between construction and the first paint, so 1234 can only come from a
    // count that began in the constructor.
    clock.AdvanceUs(1234);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.repaint();
    // Showing the window may already paint, so more than one delta can be there; only the first
    // spans the time since construction.
    QVERIFY(!host.deltas.empty());
    QCOMPARE(host.deltas.front(), int64_t(1234));
}

void tst_GLGameWidget::reportsFramesOncePerSecond_data()
{
    QTest::addColumn<int>("stepUs");
    QTest::addColumn<int>("paints");
    QTest::addColumn<QList<int>>("reports");
    // 63 paints of 16 ms make 1008 ms and pass the second, while 62 make 992 ms and do not. Twenty
    // steps of 100 ms reach exactly two seconds, so a full second is enough and the count starts
    // again after each report.
    QTest::newRow("every 16 ms") << 16000 << 63 << QList<int>{63};
    QTest::newRow("62 paints are not enough") << 16000 << 62 << QList<int>{};
    QTest::newRow("two seconds at 10 fps") << 100000 << 20 << QList<int>{10, 10};
    QTest::newRow("clock steps backwards") << -16000 << 100 << QList<int>{};
}

void tst_GLGameWidget::reportsFramesOncePerSecond()
{
    QFETCH(int, stepUs);
    QFETCH(int, paints);
    QFETCH(QList<int>, reports);
    ScopedManualClock clock(1767225600000, 5000000000);
    FrameHost host;
    GLGameWidget view(QGLFormat::defaultFormat(), nullptr);
    view.resize(1344, 832);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.SetHost(&host);  // only the paints below count
    for (int i = 0; i < paints; ++i) {
        clock.AdvanceUs(stepUs);
        view.repaint();
    }
    QCOMPARE(QList<int>(host.reports.begin(), host.reports.end()), reports);
}

void tst_GLGameWidget::initTestCase()
{
    GlTestMode::Apply();
}

void tst_GLGameWidget::reportsWhatItCouldNotSetUpOnce()
{
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    // Created before the view so that messages from the widget's construction are counted too.
    MessageLog log;
    GameState state;
    FrameHost host;
    host.state = &state;
    GLGameWidget view(QGLFormat::defaultFormat(), nullptr);
    view.SetHost(&host);
    view.resize(320, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.repaint();
    view.repaint();
    const GlTestMode::Mode mode = GlTestMode::Current();
    // The paints above would repeat a message that was logged per frame. Without OpenGL 3.3 only
    // this first message is expected; the shader message below belongs to NoPulseShader alone.
    QCOMPARE(log.Count(QStringLiteral("OpenGL 3.3 functions unavailable; lighting and pulsating effects disabled.")),
             mode == GlTestMode::NoGl33 ? 1 : 0);
    QCOMPARE(log.Count(QStringLiteral("Pulsating effect shader could not be initialized:")),
             mode == GlTestMode::NoPulseShader ? 1 : 0);
    QCOMPARE(view.IsGl33Available(), mode != GlTestMode::NoGl33);
    QCOMPARE(view.HasPulseShader(), mode == GlTestMode::Full);
}

void tst_GLGameWidget::coreProfileIsAskedAsCompatibility()
{
    QGLFormat f;
    f.setVersion(3, 3);
    f.setProfile(QGLFormat::CoreProfile);
    // Only the profile may change; the requested version 3.3 has to survive.
    const QGLFormat g = GLGameWidget::CompatibleFormat(f);
    QCOMPARE(g.profile(), QGLFormat::CompatibilityProfile);
    QCOMPARE(g.majorVersion(), 3);
    QCOMPARE(g.minorVersion(), 3);
}

void tst_GLGameWidget::resolvesOpenGl33Functions()
{
    FrameHost host;
    GLGameWidget view(QGLFormat::defaultFormat(), nullptr);
    view.SetHost(&host);
    view.resize(640, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.repaint();
    QCOMPARE(view.IsGl33Available(), GlTestMode::Current() != GlTestMode::NoGl33);
}

void tst_GLGameWidget::isBlackWithoutLocalPlayer()
{
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    GameState state;
    FrameHost host;
    host.state = &state;
    GLGameWidget view(QGLFormat::defaultFormat(), nullptr);
    view.SetHost(&host);
    view.resize(21 * 32, 13 * 32);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.repaint();
    const QImage frame = view.grabFrameBuffer();
    QCOMPARE(frame.size(), QSize(21 * 32, 13 * 32));
    // The first pixel, one by the centre and the last pixel of the 672 x 416 frame. The mask below
    // removes alpha, so only the colour has to be zero.
    for (const QPoint p : {QPoint(0, 0), QPoint(335, 207), QPoint(671, 415)})
        QCOMPARE(frame.pixel(p) & 0xFFFFFFu, 0u);
    QCOMPARE(view.HasPulseShader(), GlTestMode::Current() == GlTestMode::Full);
}

void tst_GLGameWidget::cursorMarkNeedsARadiusAbove20_data()
{
    QTest::addColumn<int>("radius");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("20") << 20 << false;
    QTest::newRow("21") << 21 << true;
    QTest::newRow("40") << 40 << true;
}

void tst_GLGameWidget::cursorMarkNeedsARadiusAbove20()
{
    QFETCH(int, radius);
    QFETCH(bool, drawn);
    FrameHost host;
    host.radius = radius;
    GLGameWidget view(QGLFormat::defaultFormat(), nullptr);
    view.SetHost(&host);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCursor::setPos(view.mapToGlobal(QPoint(200, 150)));
    // The window system moves the pointer in its own time, so the test waits until the position
    // reads back.
    QTRY_COMPARE(view.mapFromGlobal(QCursor::pos()), QPoint(200, 150));
    QImage image(400, 300, QImage::Format_RGB32);
    // Dark grey is neither ring colour, so a mark that was not drawn fails both pixel tests below.
    // For radius 21 they look at (221, 150) for white and (200, 134) for black.
    image.fill(Qt::darkGray);
    QPainter p(&image);
    view.DrawCursorMark(p);
    p.end();
    // White ring of the radius, black ring 5 inside it.
    QCOMPARE(image.pixel(200 + radius, 150) == qRgb(255, 255, 255), drawn);
    QCOMPARE(image.pixel(200, 150 - (radius - 5)) == qRgb(0, 0, 0), drawn);
}

QTEST_MAIN(tst_GLGameWidget)
#include "tst_glgamewidget.moc"
