// The light map over the game view: the rules of a light, the framebuffer
// drawn once while nothing changes, the multiply over the scene checked on
// the grabbed frame, the level underground, the player's light through a
// step, and the framebuffer freed when lighting goes off and with the view.
#include "GlTestMode.h"
#include "PlayerStep.h"
#include "ViewFixture.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/Item.h"
#include "render/GLGameWidget.h"
#include "render/LightMap.h"
#include "world/Creature.h"
#include "world/Direction.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <QtTest>

using namespace SceneSamples;

namespace {

const Position kCentre(100, 100, 7);

// Compares channel by channel, with the tolerance itself still accepted, because blending in 8
// bits rounds differently from the arithmetic here. Alpha is ignored.
bool Near(QRgb got, const QColor &want, int tolerance = 6)
{
    return qAbs(qRed(got) - want.red()) <= tolerance && qAbs(qGreen(got) - want.green()) <= tolerance &&
           qAbs(qBlue(got) - want.blue()) <= tolerance;
}

QString Describe(QRgb p)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(p)).arg(qGreen(p)).arg(qBlue(p));
}

// Cuts fractions off instead of rounding, which the tolerance of Near() absorbs. The factors must
// stay within 0 to 1, or a channel could leave the range QColor accepts.
QColor Times(const QColor &c, double r, double g, double b)
{
    return QColor(int(c.red() * r), int(c.green() * g), int(c.blue() * b));
}

// The ground under the light map's lights at a point of the view: each
// light adds its colour times the falloff at that distance.
QColor GroundLitBy(const std::vector<LightSource> &lights, QPoint at)
{
    double sum[3] = {0, 0, 0};
    for (const LightSource &light : lights) {
        // Scales the distance so that the light's radius becomes 256, the unit of the falloff
        // image; the radius must not be 0. For the player's light at tile size 64 the radius is
        // 256, so 40 pixels away d is 40.
        const double d = std::hypot(at.x() - light.x, at.y() - light.y) * 256.0 / light.radius;
        // Full strength up to d = 25 and nothing from 256 on, 231 being the span between. For d =
        // 40 this is 216 / 231 = 0.935, squared below to 0.874, so a channel of 144 adds about
        // 126.
        const double v = qBound(0.0, (256.0 - d) / 231.0, 1.0);
        sum[0] += light.colour.red() * v * v;
        sum[1] += light.colour.green() * v * v;
        sum[2] += light.colour.blue() * v * v;
    }
    // The sum is capped before it scales the ground: overlapping lights add up but never make the
    // ground brighter than its own colour.
    return Times(kGround, qMin(255.0, sum[0]) / 255, qMin(255.0, sum[1]) / 255, qMin(255.0, sum[2]) / 255);
}

} // namespace

// Each test gets a new view from init() and renders through the fixture's members. The light map
// it inspects is a single instance that outlives the tests, so counters are compared as
// differences from a value read earlier, not as absolute numbers.
class tst_LightMap : public QObject, private ViewFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void lightFollowsItsRules_data();
    void lightFollowsItsRules();
    void levelAndColourScaleTheScene_data();
    void levelAndColourScaleTheScene();
    void levelZeroIsBlackExceptAroundLights();
    void identicalFramesDrawTheFramebufferOnce();
    void undergroundTheLevelIs30_data();
    void undergroundTheLevelIs30();
    void playerLightStaysOnThePlayerThroughAStep_data();
    void playerLightStaysOnThePlayerThroughAStep();
    void lightsFollowTheTileSize();
    void lightingOffClearsTheLightMap();
    void viewFreesTheFramebufferWithItsContext();

private:
    void Lit(uint8_t level, const QColor &colour);
};

void tst_LightMap::initTestCase()
{
    QVERIFY(PrepareData());
    GlTestMode::Apply();
}

void tst_LightMap::init()
{
    StartView(kCentre);
    // Nothing over the scene but the light: no status panel, no names.
    m_state->settings.showFps = false;
    // The player's name and health would be drawn over the scene and could cover the pixels the
    // tests sample.
    m_state->settings.ownName = m_state->settings.ownHealth = false;
    PutGroundAndPlayer();
    LightMap::Instance().ClearLights();
}

void tst_LightMap::cleanup()
{
    StopView();
}

// Only changes the state; the light map follows with the next Render().
void tst_LightMap::Lit(uint8_t level, const QColor &colour)
{
    m_state->settings.lighting = true;
    m_state->worldLightLevel = level;
    m_state->worldLightColor = colour;
}

void tst_LightMap::lightFollowsItsRules_data()
{
    QTest::addColumn<int>("intensity");
    QTest::addColumn<float>("scale");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("radius");
    QTest::addColumn<QColor>("lit");
    // The radius is intensity * 64 * scale, here 3 * 64 = 192. The colour factor in these rows
    // fits 0.5 + intensity / 60, so 3 gives 0.55 and 255, 200, 50 become 140, 110, 27 with
    // fractions cut off.
    QTest::newRow("a lamp: intensity 3, factor 0.55")
        << 3 << 1.0f << QColor(255, 200, 50) << 192 << QColor(140, 110, 27);
    QTest::newRow("200 counts as 30, full strength") << 200 << 1.0f << QColor(Qt::white) << 1920 << QColor(Qt::white);
    // Intensity 0 still adds an entry, at half colour (127) but with radius 0, so it covers no
    // pixels.
    QTest::newRow("0 lights nothing") << 0 << 1.0f << QColor(Qt::white) << 0 << QColor(127, 127, 127);
    QTest::newRow("the player at tile 96") << 4 << 1.5f << QColor(Qt::white) << 384 << QColor(144, 144, 144);
    // At intensity 30 the factor is 1, and the scale changes the radius alone: 30 * 64 * 0.5 =
    // 960.
    QTest::newRow("alpha unchanged") << 30 << 0.5f << QColor(10, 20, 30, 100) << 960 << QColor(10, 20, 30, 100);
}

void tst_LightMap::lightFollowsItsRules()
{
    QFETCH(int, intensity);
    QFETCH(float, scale);
    QFETCH(QColor, colour);
    QFETCH(int, radius);
    QFETCH(QColor, lit);
    LightMap map;
    // A separate light map, not the shared instance. The position is outside the view on purpose,
    // as it has to be stored unchanged.
    map.AddLight(QPoint(7, -3), scale, LightRecord{uint8_t(intensity), colour});
    QCOMPARE(map.GetLights().size(), size_t(1));
    const LightSource &light = map.GetLights().front();
    QCOMPARE(light.radius, radius);
    QCOMPARE(light.colour, lit);
    QCOMPARE(QPoint(light.x, light.y), QPoint(7, -3));
    // The falloff: white within 25 pixels of the centre, black at 256.
    const QImage &falloff = map.GetFalloffImage();
    QCOMPARE(falloff.size(), QSize(512, 512));
    QCOMPARE(falloff.pixel(256, 256 + 25), qRgb(255, 255, 255));
    QCOMPARE(falloff.pixel(256 + 100, 256), qRgb(116, 116, 116));  // ((156 / 231)^2) * 255
    QCOMPARE(falloff.pixel(0, 256), qRgb(0, 0, 0));
}

void tst_LightMap::levelAndColourScaleTheScene_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("ground");
    QTest::newRow("full white light") << 255 << QColor(Qt::white) << kGround;
    QTest::newRow("half the level") << 128 << QColor(Qt::white) << Times(kGround, 128 / 255.0, 128 / 255.0, 128 / 255.0);
    QTest::newRow("red light") << 255 << QColor(255, 0, 0) << QColor(kGround.red(), 0, 0);
    // Colour and level multiply: red and green get 128 / 255 * 100 / 255, about 0.20, and blue 100
    // / 255, about 0.39.
    QTest::newRow("dim blue-grey") << 100 << QColor(128, 128, 255)
                                   << Times(kGround, 128 / 255.0 * 100 / 255, 128 / 255.0 * 100 / 255, 100 / 255.0);
}

void tst_LightMap::levelAndColourScaleTheScene()
{
    QFETCH(int, level);
    QFETCH(QColor, colour);
    QFETCH(QColor, ground);
    Lit(uint8_t(level), colour);
    const QImage frame = Render();
    // Far from the player's light.
    const QRgb p = frame.pixel(100, 700);
    // The pixel is about 639 pixels from the player's light at (672, 416), whose radius is 256, so
    // only the world light counts. Where light can't be drawn, each row expects the plain ground
    // instead.
    const QColor want = GlTestMode::HasLight() ? ground : kGround;
    if (!Near(p, want))
        SaveFailure(frame, QStringLiteral("light_level"));
    QVERIFY2(Near(p, want), qPrintable(Describe(p)));
}

void tst_LightMap::levelZeroIsBlackExceptAroundLights()
{
    Lit(0, Qt::white);
    // A lamp three cells east of the player; its light sits one cell up and
    // left of its own cell.
    GameMap::Instance().GetTile(Position(103, 100, 7), false)->AddItem(CreateItem(Lamp, 1), -1);
    const QImage frame = Render();
    // Without light support the scene is neither darkened nor are lights collected, even though
    // the level is 0.
    if (!GlTestMode::HasLight()) {
        QVERIFY(Near(frame.pixel(100, 700), kGround));
        QVERIFY(LightMap::Instance().GetLights().empty());
        return;
    }
    const LightMap &light = LightMap::Instance();
    QCOMPARE(light.GetLights().size(), size_t(2));
    // Tiles are drawn by column: the player's light, then the lamp's.
    QCOMPARE(QPoint(light.GetLights()[0].x, light.GetLights()[0].y), QPoint(672, 416));
    // The lamp's own cell has its middle at 672 + 3 * 64 = 864 and 416; one cell up and left of it
    // gives (800, 352).
    QCOMPARE(QPoint(light.GetLights()[1].x, light.GetLights()[1].y), QPoint(800, 352));
    // Mismatches are collected so that one run reports every wrong point and the frame is saved
    // first. QCOMPARE inside the lambda would only leave the lambda, not the test.
    QStringList wrong;
    auto expect = [&](QPoint at, const QColor &want, const char *what) {
        if (!Near(frame.pixel(at), want, 8))
            wrong << QStringLiteral("%1 %2").arg(QLatin1String(what), Describe(frame.pixel(at)));
    };
    expect(QPoint(100, 700), Qt::black, "far away");
    // About 322 pixels from the lamp, whose radius is 192, and 455 from the player, so neither
    // light reaches it.
    expect(QPoint(1000, 100), Qt::black, "far north-east");
    // The lamp's warm light (140, 110, 27) with some of the player's (144).
    expect(QPoint(800, 352), GroundLitBy(light.GetLights(), QPoint(800, 352)), "lamp");
    // The expected colours come from the lights the map actually holds, so these points check the
    // drawing; the positions were checked above.
    expect(QPoint(632, 416), GroundLitBy(light.GetLights(), QPoint(632, 416)), "beside the player");
    expect(QPoint(500, 300), GroundLitBy(light.GetLights(), QPoint(500, 300)), "in the falloff");
    if (!wrong.isEmpty())
        SaveFailure(frame, QStringLiteral("light_level_zero"));
    QCOMPARE(wrong.join(QStringLiteral(", ")), QString());
}

void tst_LightMap::identicalFramesDrawTheFramebufferOnce()
{
    Lit(40, Qt::white);
    Render();
    // Read after the first frame, which may have to draw the framebuffer, so that only repeated
    // frames are counted.
    const LightMap::Counters before = LightMap::Instance().GetCounters();
    Render();
    Render();
    const LightMap::Counters after = LightMap::Instance().GetCounters();
    if (!GlTestMode::HasLight()) {
        QCOMPARE(after.renders, before.renders);
        return;
    }
    // Every lit frame counts as a render because the light is laid over the scene each time; the
    // framebuffer itself is redrawn only when its content changes.
    QCOMPARE(after.renders, before.renders + 2);
    QCOMPARE(after.redraws, before.redraws);
    // Anything the light depends on draws it again, once.
    m_state->worldLightLevel = 41;
    Render();
    Render();
    QCOMPARE(LightMap::Instance().GetCounters().redraws, before.redraws + 1);
    // A new lamp changes the list of lights while level and colour stay the same, which has to
    // cause a redraw too. The second frame after it shows that it happens once.
    GameMap::Instance().GetTile(Position(103, 100, 7), false)->AddItem(CreateItem(Lamp, 1), -1);
    Render();
    Render();
    QCOMPARE(LightMap::Instance().GetCounters().redraws, before.redraws + 2);
}

// Floor numbers grow downwards, with 7 the ground level. The world light is 200 in each row, so 30
// shows that the fixed level replaced it from floor 8 on.
void tst_LightMap::undergroundTheLevelIs30_data()
{
    QTest::addColumn<int>("floor");
    QTest::addColumn<int>("level");
    QTest::newRow("ground level") << 7 << 200;
    QTest::newRow("above ground") << 5 << 200;
    QTest::newRow("below ground") << 8 << 30;
    QTest::newRow("deepest") << 14 << 30;
}

void tst_LightMap::undergroundTheLevelIs30()
{
    QFETCH(int, floor);
    QFETCH(int, level);
    const Position p(100, 100, uint8_t(floor));
    // The player from init() belongs to floor 7, so map, ground and player are set up again around
    // the floor under test. Host and session must hold the same creature, since both are asked for
    // the local player.
    ResetMap(p);
    PutGround(p);
    m_host->player = MakeCreature(1, 'P', QStringLiteral("Knight"), p, *m_state);
    PlayerSession::Instance().localPlayer = m_host->player;
    Lit(200, Qt::white);
    Render();
    if (GlTestMode::HasLight())
        QCOMPARE(int(LightMap::Instance().GetLevel()), level);
}

void tst_LightMap::playerLightStaysOnThePlayerThroughAStep_data()
{
    QTest::addColumn<int>("direction");
    QTest::newRow("east") << int(Direction::East);
    QTest::newRow("north-west") << int(Direction::NorthWest);
    QTest::newRow("south") << int(Direction::South);
}

void tst_LightMap::playerLightStaysOnThePlayerThroughAStep()
{
    QFETCH(int, direction);
    if (!GlTestMode::HasLight())
        QSKIP("no light without the OpenGL 3.3 functions");
    const uint8_t d = uint8_t(direction);
    Lit(0, Qt::white);
    // The creature from init() leaves its tile before the step starts, because the loop expects
    // exactly one light.
    GameMap::Instance().GetTile(kCentre, false)->RemoveCreature(m_host->player);
    PlayerStep::Start(*m_host, *m_state, kCentre, d);
    const int duration = m_host->player->GetFrameDuration();
    // With a duration of 0 the clock would not move and the four samples would all show the same
    // moment.
    QVERIFY(duration > 0);
    // Samples the step at its start and after one, two and three quarters, since the clock
    // advances only after the checks. The light must stay at the view's middle while the map moves
    // beneath it.
    for (int quarter = 0; quarter < 4; ++quarter) {
        PlayerStep::Follow(*m_host, d);
        const QImage frame = Render();
        const auto &lights = LightMap::Instance().GetLights();
        QCOMPARE(lights.size(), size_t(1));
        // The middle of the middle cell, where the player stands.
        const QPoint at(lights[0].x, lights[0].y);
        // The frame is saved before the comparison, because a failing QCOMPARE returns at once.
        if (at != QPoint(672, 416) || !Near(frame.pixel(672 - 40, 416), GroundLitBy(lights, QPoint(632, 416)), 8))
            SaveFailure(frame, QStringLiteral("light_step_%1_%2").arg(direction).arg(quarter));
        QCOMPARE(at, QPoint(672, 416));
        m_clock.AdvanceMs(duration / 4);
    }
}

void tst_LightMap::lightsFollowTheTileSize()
{
    if (!GlTestMode::HasLight())
        QSKIP("no light without the OpenGL 3.3 functions");
    Lit(0, Qt::white);
    m_host->tileSize = 96;
    // The host's tile size and the widget's size have to change together to keep 21 by 13 cells in
    // view.
    m_view->setFixedSize(21 * 96, 13 * 96);
    Render();
    const auto &lights = LightMap::Instance().GetLights();
    QCOMPARE(lights.size(), size_t(1));
    // The player's light on the middle cell's middle, its radius scaled.
    QCOMPARE(QPoint(lights[0].x, lights[0].y), QPoint(10 * 96 + 48, 6 * 96 + 48));
    // Intensity 4 at scale 96 / 64 gives 4 * 64 * 1.5 = 384.
    QCOMPARE(lights[0].radius, 4 * 96);
}

void tst_LightMap::lightingOffClearsTheLightMap()
{
    Lit(40, Qt::white);
    Render();
    // Taken while lighting is still on, so that the clear caused by switching it off is counted.
    const quint64 clears = LightMap::Instance().GetCounters().clears;
    QCOMPARE(LightMap::Instance().HasFramebuffer(), GlTestMode::HasLight());
    m_state->settings.lighting = false;
    const QImage frame = Render();
    QVERIFY(!LightMap::Instance().HasFramebuffer());
    QVERIFY(LightMap::Instance().GetLights().empty());
    QCOMPARE(LightMap::Instance().GetCounters().clears, clears + (GlTestMode::HasLight() ? 1 : 0));
    QVERIFY(Near(frame.pixel(100, 700), kGround));
    Render();
    // A further frame with lighting off finds nothing to free and must not count another clear.
    QCOMPARE(LightMap::Instance().GetCounters().clears, clears + (GlTestMode::HasLight() ? 1 : 0));
}

void tst_LightMap::viewFreesTheFramebufferWithItsContext()
{
    Lit(40, Qt::white);
    Render();
    QCOMPARE(LightMap::Instance().HasFramebuffer(), GlTestMode::HasLight());
    // Destroys the view early, and its OpenGL context with it. The shared light map lives on, so
    // it has to give up the framebuffer now or keep a handle into a dead context.
    m_view.reset();
    QVERIFY(!LightMap::Instance().HasFramebuffer());
}

QTEST_MAIN(tst_LightMap)
#include "tst_lightmap.moc"
