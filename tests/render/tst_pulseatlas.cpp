// Pulsating items: which items pulse, the atlas their sprites are rendered
// into (its size, shared cells, when it is rendered again), items drawn
// from it in a warm tint that swings over time, and items drawn normally
// once both options are off or without the pulse shader.
#include "GlTestMode.h"
#include "ViewFixture.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "core/TileItemHighLight.h"
#include "data/Item.h"
#include "render/GLGameWidget.h"
#include "world/Creature.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <QtTest>

using namespace SceneSamples;

namespace {

const Position kCentre(100, 100, 7);

// The middle of the drawn cell of the tile (dx, dy) from the centre.
QPoint CellPixel(int dx, int dy, int px = 32, int py = 32)
{
    // (640, 384) is the top left corner of the middle cell: 10 columns and 6 rows of 64 pixels.
    // CellPixel(2, 1) is therefore (800, 480). An offset of -1 or 64 reaches just into the
    // neighbouring cell.
    return QPoint(640 + 64 * dx + px, 384 + 64 * dy + py);
}

// The sum is made in int, so negative offsets work before the cast to 16 bits: At(-3, 2) is (97,
// 102, 7).
Position At(int dx, int dy)
{
    return Position(uint16_t(kCentre.x + dx), uint16_t(kCentre.y + dy), kCentre.z);
}

bool Near(QRgb got, const QColor &want, int tolerance = 6)
{
    return qAbs(qRed(got) - want.red()) <= tolerance && qAbs(qGreen(got) - want.green()) <= tolerance &&
           qAbs(qBlue(got) - want.blue()) <= tolerance;
}

QString Describe(QRgb p)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(p)).arg(qGreen(p)).arg(qBlue(p));
}

// What the pulse shader makes of a colour at elapsed milliseconds.
QColor Pulsed(const QColor &c, double elapsedMs)
{
    // Swings between 0.7 and 1.3 with a period of 2 * pi / 0.0035, about 1795 ms.
    const double m = 1.0 + 0.3 * std::sin(elapsedMs * 0.0035);
    // Red and green swing while blue has a fixed factor. A red of 100 runs from 100 * 1.3 * 0.7 =
    // 91 to 100 * 1.3 * 1.3 = 169. Channels are capped at 1 before they are scaled to 255, and 0.5
    // is added to round.
    return QColor(int(qMin(1.0, c.redF() * 1.3 * m) * 255 + 0.5), int(qMin(1.0, c.greenF() * 1.1 * m) * 255 + 0.5),
                  int(qMin(1.0, c.blueF() * 0.8) * 255 + 0.5));
}

} // namespace

// Tests place items with Put(), mark them with Highlight() where needed, and call Render(), which
// decides what pulses and builds the atlas. The results are read afterwards from the item, the
// view's counters and the pixels of the frame.
class tst_PulseAtlas : public QObject, private ViewFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void whichItemsPulse_data();
    void whichItemsPulse();
    void atlasSizeFollowsTheDistinctSprites_data();
    void atlasSizeFollowsTheDistinctSprites();
    void equalSpritesShareACell();
    void highlightOfAnotherAreaDoesNothing();
    void rendersOnlyOnANewTimeStepOrContent();
    void highlightedItemSwingsInAWarmTint();
    void corpseIsDrawnTheRightWayUp();
    void bothOptionsOffDrawTheItemsNormallyAtOnce();

private:
    std::shared_ptr<Item> Put(int dx, int dy, uint32_t type, uint8_t look = 0);
    void Highlight(int dx, int dy, uint32_t type, int areaOffset = 0);
};

void tst_PulseAtlas::initTestCase()
{
    QVERIFY(PrepareData());
    GlTestMode::Apply();
}

void tst_PulseAtlas::init()
{
    // A new view for each test restarts the animation time and begins without an atlas, which the
    // expected counts and tints rely on.
    StartView(kCentre);
    m_state->settings.showFps = false;
    PutGroundAndPlayer();
}

void tst_PulseAtlas::cleanup()
{
    StopView();
}

// The tile must already exist, so offsets have to stay on the ground laid by init(). The item is
// returned because its pulse mark can only be read once a frame has been rendered.
std::shared_ptr<Item> tst_PulseAtlas::Put(int dx, int dy, uint32_t type, uint8_t look)
{
    auto item = CreateItem(type, 1);
    item->SetLookByte(look);
    GameMap::Instance().GetTile(At(dx, dy), false)->AddItem(item, -1);
    return item;
}

// Adds just the record, not an item: position, type and area must all match an item for it to
// pulse. An areaOffset other than 0 makes a record for a different area.
void tst_PulseAtlas::Highlight(int dx, int dy, uint32_t type, int areaOffset)
{
    auto record = std::make_shared<TileItemHighLight>();
    record->areaId = uint32_t(GameMap::Instance().GetAreaId() + areaOffset);
    record->itemTypeId = type;
    m_state->tileHighlights.insert(At(dx, dy), record);
}

void tst_PulseAtlas::whichItemsPulse_data()
{
    QTest::addColumn<uint32_t>("type");
    QTest::addColumn<int>("look");
    QTest::addColumn<bool>("highlighted");
    QTest::addColumn<bool>("shaders");
    QTest::addColumn<bool>("corpseOpen");
    QTest::addColumn<bool>("pulses");
    // A corpse depends on its look byte and CorpseOpen, other items on a highlight record and
    // Shaders. The rows switch one condition at a time and show that neither option stands in for
    // the other.
    QTest::newRow("corpse to open") << uint32_t(Corpse) << 1 << false << true << true << true;
    QTest::newRow("corpse without its look byte") << uint32_t(Corpse) << 0 << false << true << true << false;
    QTest::newRow("corpse with CorpseOpen off") << uint32_t(Corpse) << 1 << false << true << false << false;
    QTest::newRow("highlighted corpse type is no highlight") << uint32_t(Corpse) << 0 << true << true << true << false;
    QTest::newRow("highlighted item") << uint32_t(PulseBase) << 0 << true << true << false << true;
    QTest::newRow("highlighted item with Shaders off") << uint32_t(PulseBase) << 0 << true << false << true << false;
    QTest::newRow("another item") << uint32_t(PulseBase + 1) << 0 << false << true << true << false;
}

void tst_PulseAtlas::whichItemsPulse()
{
    QFETCH(uint32_t, type);
    QFETCH(int, look);
    QFETCH(bool, highlighted);
    QFETCH(bool, shaders);
    QFETCH(bool, corpseOpen);
    QFETCH(bool, pulses);
    m_state->settings.shaders = shaders;
    m_state->settings.corpseOpen = corpseOpen;
    auto item = Put(2, 1, type, uint8_t(look));
    if (highlighted)
        Highlight(2, 1, type);
    const QImage frame = Render();
    // The mark follows the rules even where the pulse shader is missing; the atlas needs both a
    // pulsing item and the shader.
    QCOMPARE(int(item->GetHighlighted()), pulses ? 1 : 0);
    QCOMPARE(m_view->IsAtlasReady(), pulses && GlTestMode::HasPulse());
    if (type == uint32_t(PulseBase)) {
        // Drawn from the atlas in the warm tint, else as it is.
        const QColor plain = PulseColour(0);
        // The narrow tolerance of 2 tells the tint from the plain colour: just after the view is
        // made, red is already multiplied by about 1.3 and blue by 0.8.
        const bool tinted = !Near(frame.pixel(CellPixel(2, 1)), plain, 2);
        QCOMPARE(tinted, pulses && GlTestMode::HasPulse());
    }
}

void tst_PulseAtlas::atlasSizeFollowsTheDistinctSprites_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QSize>("size");
    QTest::newRow("one") << 1 << QSize(1024, 64);
    QTest::newRow("sixteen: one row") << 16 << QSize(1024, 64);
    // The width is fixed at 16 cells of 64 pixels, and the height grows by whole rows: 17 sprites
    // need two, so 128.
    QTest::newRow("seventeen: two rows") << 17 << QSize(1024, 128);
    QTest::newRow("thirty-two") << 32 << QSize(1024, 128);
}

void tst_PulseAtlas::atlasSizeFollowsTheDistinctSprites()
{
    QFETCH(int, count);
    QFETCH(QSize, size);
    for (int i = 0; i < count; ++i) {
        // Fills a row of 21 tiles and then moves two rows down: item 0 lies at (-10, -5) and item
        // 21 at (-10, -3). Even 32 items stay clear of the player at (0, 0).
        const int dx = -10 + i % 21, dy = -5 + i / 21 * 2;
        Put(dx, dy, uint32_t(PulseBase + i));
        Highlight(dx, dy, uint32_t(PulseBase + i));
    }
    Render();
    if (!GlTestMode::HasPulse()) {
        QVERIFY(!m_view->IsAtlasReady());
        // A default QSize is invalid, not 0 by 0: no atlas was ever made.
        QCOMPARE(m_view->GetAtlasSize(), QSize());
        return;
    }
    QCOMPARE(m_view->GetAtlasSize(), size);
    QCOMPARE(m_view->GetAtlasCellCount(), count);
    // Cells in the order of the sprite ids, sixteen to a row.
    QCOMPARE(m_view->GetAtlasCell(100), QRect(0, 0, 64, 64));
    // Sprite 116 is the seventeenth, index 16, so it goes to column 16 % 16 = 0 and row 16 / 16 =
    // 1.
    if (count >= 17)
        QCOMPARE(m_view->GetAtlasCell(116), QRect(0, 64, 64, 64));
}

void tst_PulseAtlas::equalSpritesShareACell()
{
    // Four pulsing items but two distinct sprites. The corpses need no highlight record, as their
    // look byte is enough.
    Put(-2, 1, Corpse, 1);
    Put(3, 1, Corpse, 1);
    Put(-2, 2, PulseBase + 5);
    Put(4, -2, PulseBase + 5);
    Highlight(-2, 2, PulseBase + 5);
    Highlight(4, -2, PulseBase + 5);
    Render();
    QCOMPARE(m_view->GetAtlasCellCount(), GlTestMode::HasPulse() ? 2 : 0);
}

void tst_PulseAtlas::highlightOfAnotherAreaDoesNothing()
{
    auto item = Put(2, 1, PulseBase + 3);
    // Position and type match the item, so the area is the only reason left for it not to pulse.
    Highlight(2, 1, PulseBase + 3, 1);
    const QImage frame = Render();
    QCOMPARE(int(item->GetHighlighted()), 0);
    QVERIFY(!m_view->IsAtlasReady());
    QCOMPARE(m_view->GetAtlasCellCount(), 0);
    QVERIFY(Near(frame.pixel(CellPixel(2, 1)), PulseColour(3), 2));
}

void tst_PulseAtlas::rendersOnlyOnANewTimeStepOrContent()
{
    if (!GlTestMode::HasPulse())
        QSKIP("no atlas without the pulse shader");
    Put(2, 1, PulseBase + 7);
    Highlight(2, 1, PulseBase + 7);
    Render();
    const quint64 first = m_view->GetCounters().atlasRenders;
    QVERIFY(first >= 1);
    // A frozen time renders nothing again.
    for (int i = 0; i < 5; ++i)
        Render();
    QCOMPARE(m_view->GetCounters().atlasRenders, first);
    // Frames 5 ms apart: one rendering per 16 ms step of animation time.
    quint64 steps = 0;
    // The animation time is in microseconds, so dividing by 16000 gives the number of the 16 ms
    // step. A rendering is due when that number changes.
    int64_t key = int64_t(m_view->GetAnimationTime() / 16000);
    for (int i = 0; i < 40; ++i) {
        m_clock.AdvanceUs(5000);
        Render();
        const int64_t now = int64_t(m_view->GetAnimationTime() / 16000);
        steps += now != key ? 1 : 0;
        key = now;
    }
    QCOMPARE(m_view->GetCounters().atlasRenders, first + steps);
    // 40 frames of 5 ms cover 200 ms, or 12.5 steps, so 12 or 13 boundaries are crossed depending
    // on where in a step the loop began. This keeps the comparison above from passing with no
    // steps at all.
    QVERIFY(steps >= 12 && steps <= 13);
    // New content renders at once, within the same step.
    Put(-3, 2, PulseBase + 8);
    Highlight(-3, 2, PulseBase + 8);
    // The clock has not moved since the last frame, so the one extra rendering comes from the new
    // sprite alone.
    Render();
    QCOMPARE(m_view->GetCounters().atlasRenders, first + steps + 1);
}

void tst_PulseAtlas::highlightedItemSwingsInAWarmTint()
{
    const int i = 10;
    Put(2, 1, uint32_t(PulseBase + i));
    Highlight(2, 1, uint32_t(PulseBase + i));
    const QColor plain = PulseColour(i);
    // The view's animation time is the time since it was made: the pulse at
    // its highest (sin = 1 at 448.8 ms) and at its lowest (1346.4 ms).
    m_clock.AdvanceUs(448800);
    const QImage high = Render();
    // The clock moves by differences, so the time already passed is subtracted; the 897.6 ms left
    // are half a period, from peak to trough.
    m_clock.AdvanceUs(1346400 - 448800);
    const QImage low = Render();
    const QRgb a = high.pixel(CellPixel(2, 1)), b = low.pixel(CellPixel(2, 1));
    if (!GlTestMode::HasPulse()) {
        // Without the shader the item keeps its plain colour at both moments.
        QVERIFY2(Near(a, plain, 2) && Near(b, plain, 2), qPrintable(Describe(a) + Describe(b)));
        return;
    }
    if (!Near(a, Pulsed(plain, 448.8), 3) || !Near(b, Pulsed(plain, 1346.4), 3))
        SaveFailure(high, QStringLiteral("pulse_high"));
    QVERIFY2(Near(a, Pulsed(plain, 448.8), 3), qPrintable(Describe(a)));
    QVERIFY2(Near(b, Pulsed(plain, 1346.4), 3), qPrintable(Describe(b)));
    // Warm: more red than green, less blue; red and green swing, blue stays.
    QVERIFY(qRed(a) > qGreen(a) && qGreen(a) > qBlue(a));
    QVERIFY(qRed(a) > qRed(b) + 50);
    // Blue has no swinging factor, so it may differ by rounding only.
    QVERIFY(qAbs(qBlue(a) - qBlue(b)) <= 2);
}

void tst_PulseAtlas::corpseIsDrawnTheRightWayUp()
{
    Put(-2, 1, Corpse, 1);
    const QImage frame = Render();
    // Sampled 4 pixels from the upper and lower edge, where the sprite has different colours. Rows
    // of an OpenGL framebuffer run from the bottom up, so a flip on the way through the atlas
    // would swap the two.
    const QRgb top = frame.pixel(CellPixel(-2, 1, 32, 4)), bottom = frame.pixel(CellPixel(-2, 1, 32, 60));
    const bool pulse = GlTestMode::HasPulse();
    // Pulsed() takes milliseconds, hence the division of the view's microseconds by 1000.
    const QColor wantTop = pulse ? Pulsed(kCorpseTop, double(m_view->GetAnimationTime()) / 1000.0) : kCorpseTop;
    const QColor wantBottom =
        pulse ? Pulsed(kCorpseBottom, double(m_view->GetAnimationTime()) / 1000.0) : kCorpseBottom;
    if (!Near(top, wantTop, 3) || !Near(bottom, wantBottom, 3))
        SaveFailure(frame, QStringLiteral("pulse_corpse"));
    QVERIFY2(Near(top, wantTop, 3), qPrintable(Describe(top)));
    QVERIFY2(Near(bottom, wantBottom, 3), qPrintable(Describe(bottom)));
    // Whole cells, nothing of the neighbouring cell.
    QVERIFY(Near(frame.pixel(CellPixel(-2, 1, -1, 32)), kGround));
    // Offsets -1 and 64 are the first pixels outside the cell on either side; another sprite's
    // colour here would mean the atlas cell was read past its edge.
    QVERIFY(Near(frame.pixel(CellPixel(-2, 1, 64, 32)), kGround));
}

void tst_PulseAtlas::bothOptionsOffDrawTheItemsNormallyAtOnce()
{
    auto item = Put(2, 1, PulseBase + 12);
    Highlight(2, 1, PulseBase + 12);
    Put(-2, 1, Corpse, 1);
    Render();
    // Kept to show below that switching the options off leaves the cells in place.
    const int cells = m_view->GetAtlasCellCount();
    QCOMPARE(cells, GlTestMode::HasPulse() ? 2 : 0);
    // Both have to go off, since either one alone would keep one of the two items pulsing and the
    // atlas in use.
    m_state->settings.shaders = false;
    m_state->settings.corpseOpen = false;
    const QImage frame = Render();
    QVERIFY(!m_view->IsAtlasReady());
    QCOMPARE(int(item->GetHighlighted()), 0);
    QVERIFY(Near(frame.pixel(CellPixel(2, 1)), PulseColour(12), 2));
    QVERIFY(Near(frame.pixel(CellPixel(-2, 1, 32, 4)), kCorpseTop, 2));
    // The textures stay until the atlas is next built.
    QCOMPARE(m_view->GetAtlasCellCount(), cells);
}

// The view is a widget, so the tests need the QApplication this macro creates.
QTEST_MAIN(tst_PulseAtlas)
#include "tst_pulseatlas.moc"
