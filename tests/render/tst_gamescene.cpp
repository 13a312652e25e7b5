/*
 * Draws small, hand-built map scenes through the real game view and checks the resulting frames
 * pixel by pixel, or checks the view's counters where the question is how much work a frame took.
 * A test fills the GameMap and PlayerSession singletons and the state and host inherited from
 * ViewFixture, calls Render, and samples the frame at places computed by CellPixel. The own
 * character is held both in m_host->player and in PlayerSession's localPlayer, so tests that need
 * it set the two to the same creature before rendering. Time moves through m_clock, which the
 * tests advance by hand between frames. Qt Test runs init and cleanup around each data row, so a
 * row starts from a freshly started view.
 */
#include "PlayerStep.h"
#include "ViewFixture.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "core/PlayerTimerBar.h"
#include "core/TileMessage.h"
#include "data/ColorPalette.h"
#include "data/Item.h"
#include "data/SpellLevel.h"
#include "data/SpellType.h"
#include "render/GLGameWidget.h"
#include "world/PartyMember.h"
#include <QPainter>
#include "world/Creature.h"
#include "world/CreatureDynamicText.h"
#include "world/CreatureEffect.h"
#include "world/CreatureEffectItem.h"
#include "world/Direction.h"
#include "world/GameMap.h"
#include "world/Missile.h"
#include "world/OutfitColouring.h"
#include "world/OutfitImage.h"
#include "world/Tile.h"

#include <QtTest>

using namespace SceneSamples;

namespace {

// The tile in the middle of the view. Literal tile coordinates in the tests are meant relative to
// it: (103, 100, 7) is the cell (3, 0) for CellPixel, so moving this constant would break them.
const Position kCentre(100, 100, 7);

// Widget pixel of a point inside the drawn cell of the tile (dx, dy) from
// the view centre, at tile size 64.
QPoint CellPixel(int dx, int dy, int px = 32, int py = 32)
{
    // The view is 21 by 13 cells, so the middle cell is column 10, row 6 and starts at 10 * 64 =
    // 640 and 6 * 64 = 384. CellPixel(1, 0) gives (736, 416), the middle of the cell to the east.
    // px and py may be negative or above 63 to reach into a neighbouring cell, as the rows for
    // raised items do.
    return QPoint(640 + 64 * dx + px, 384 + 64 * dy + py);
}

// Compares channel by channel, so the tolerance bounds the largest single difference and not a
// sum: with 6, (100, 100, 100) still matches (106, 94, 106) but not (107, 100, 100). Alpha is not
// looked at.
bool Near(QRgb got, const QColor &want, int tolerance = 6)
{
    return qAbs(qRed(got) - want.red()) <= tolerance && qAbs(qGreen(got) - want.green()) <= tolerance &&
           qAbs(qBlue(got) - want.blue()) <= tolerance;
}

QString Describe(QRgb p)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(p)).arg(qGreen(p)).arg(qBlue(p));
}

void PutGroundAround(const Position &centre)
{
    // The view spans -10 to 10 and -6 to 6 around the centre; this lays one more column and row to
    // the west and north and two more to the east and south. The casts wrap for a centre closer
    // than 11 to x zero or 7 to y zero.
    for (int dx = -11; dx <= 12; ++dx)
        for (int dy = -7; dy <= 8; ++dy)
            PutGround(Position(uint16_t(centre.x + dx), uint16_t(centre.y + dy), centre.z));
}

// Whether the cell is covered exactly: every pixel along the inside of its
// edge differs from the ground, every pixel just outside it is ground.
bool CoversExactly(const QImage &frame, const QRect &cell)
{
    // Grows the cell by one pixel on each side, so (640, 384) to (703, 447) is examined from (639,
    // 383) to (704, 448). The frame must contain that ring, as the pixels are read without
    // clipping.
    const QRect outer = cell.adjusted(-1, -1, 1, 1);
    for (int x = outer.left(); x <= outer.right(); ++x) {
        for (int y = outer.top(); y <= outer.bottom(); ++y) {
            const bool inside = cell.contains(x, y);
            const bool edge = x == cell.left() || x == cell.right() || y == cell.top() || y == cell.bottom();
            const bool ground = Near(frame.pixel(x, y), kGround);
            // Inner pixels that are not on the edge are free to look like ground, so a figure with
            // holes passes; a figure shifted by one pixel fails, because it leaves ground along
            // one edge and spills over the opposite one.
            if ((inside && edge && ground) || (!inside && !ground))
                return false;
        }
    }
    return true;
}

// Midway between the leftmost and the rightmost column holding the colour
// inside the area; -1 when none does.
int ColumnsMiddle(const QImage &frame, const QRect &area, const QColor &want)
{
    // Columns are walked from left to right and a column counts once a single pixel in it matches.
    // The first hit therefore fixes left, while right moves on to the last one: hits in columns
    // 600 and 725 give 662, rounded down. The area is not clipped, so it has to lie inside the
    // frame.
    int left = -1, right = -1;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (Near(frame.pixel(x, y), want, 10)) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
    return left < 0 ? -1 : (left + right) / 2;
}

bool AnyPixel(const QImage &frame, const QRect &area, const QColor &want, int tolerance = 20)
{
    // Clipping lets callers pass an area that sticks out of the frame. If nothing of it is left,
    // the loops do not run and the answer is false.
    const QRect r = area.intersected(frame.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (Near(frame.pixel(x, y), want, tolerance))
                return true;
    return false;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order they are
// declared. A slot whose name ends in _data is not a test; it fills the table for the test of the
// same name, which then runs once per row and reads its columns with QFETCH by the same names and
// types. The private ViewFixture base supplies m_host, m_state, m_view, m_clock and Render.
class tst_GameScene : public QObject, private ViewFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void drawsTheLayersOfATile_data();
    void drawsTheLayersOfATile();
    void roofOverThePlayerHidesTheFloorsAbove();
    void cellsUnderAnOpaqueFloorAreLeftOut();
    void lastingEffectsShowWhateverTheirOriginOpacity_data();
    void lastingEffectsShowWhateverTheirOriginOpacity();
    void arrivedMissileLeavesTheMap();
    void statusPanelFillsItsBars_data();
    void statusPanelFillsItsBars();
    void statusPanelTextsAreMadeOnlyWhenValuesChange();
    void spellAreaMarksWhatTheSpellReaches_data();
    void spellAreaMarksWhatTheSpellReaches();
    void playerLookIsColouredInItsZones();
    void drawsNameAndBarsAboveTheLocalPlayer();
    void ownCharacterStaysOnTheMiddleCellThroughAStep_data();
    void ownCharacterStaysOnTheMiddleCellThroughAStep();
    void dyingMidStepLeavesTheOthersOnItsTileDrawn();
    void drawsIconsBesideTheName_data();
    void drawsIconsBesideTheName();
    void drawsAtMostSixLivingCreaturesATile();
    void monsterLooksFollowSizeAndBlinking_data();
    void monsterLooksFollowSizeAndBlinking();
    void looksLargerThanTheViewAreNotComposed_data();
    void looksLargerThanTheViewAreNotComposed();
    void highlightsTheHoveredTile();
    void marksTheTargetedCreature_data();
    void marksTheTargetedCreature();
    void timerBarRunsUnderTheStandingPlayer_data();
    void timerBarRunsUnderTheStandingPlayer();
    void sharedExperienceShowsPartyNamesAndBars_data();
    void sharedExperienceShowsPartyNamesAndBars();
    void partyPanelsTakeOneMemberPerSlot_data();
    void partyPanelsTakeOneMemberPerSlot();
    void partyPanelOfALeaverIsDropped();
    void drawsFloatingTextsAndSpeech();
    void stillSceneRendersNoTextRecoloursNoOutfitRebuildsNoTileList();
    void matchesTheReferenceScreenshot_data();
    void matchesTheReferenceScreenshot();
    void batchedFrameMatchesThePaintersFrame_data();
    void batchedFrameMatchesThePaintersFrame();
};

void tst_GameScene::initTestCase()
{
    // A failure here makes Qt Test skip the test slots altogether, so missing sample data shows up
    // as one failure and not as a wrong pixel in each test.
    QVERIFY(PrepareData());
}

void tst_GameScene::init()
{
    // Runs before each data row and not just once per test, so settings, creatures and clock
    // changes of one row are made on a view started anew.
    StartView(kCentre);
}

void tst_GameScene::cleanup()
{
    // Qt Test calls this after a failed test too. That matters because the QVERIFY, QCOMPARE and
    // QFAIL macros return from the test at once, leaving no chance to tidy up at its end.
    StopView();
}

void tst_GameScene::drawsTheLayersOfATile_data()
{
    // The rows share one scene, built in the test below, and differ only in the pixel they look
    // at.
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("ground east of the player") << CellPixel(1, 0) << kGround;
    QTest::newRow("first raised item") << CellPixel(3, 0, 60, 60) << kRaised;
    // Items stacked on a raised one are drawn further up and to the left. The third sits 16 pixels
    // up-left after two items, 8 for each, so (-14, -14) still falls on it and (-17, -17) in the
    // next row is already ground.
    QTest::newRow("third raised item 16 up-left") << CellPixel(3, 0, -14, -14) << kRaised;
    QTest::newRow("not 17 up-left") << CellPixel(3, 0, -17, -17) << kGround;
    // The big item covers two by two cells and is placed by its bottom-right one: standing on (97,
    // 103), it reaches to (96, 102). kBigCells is indexed top-left, top-right, bottom-left,
    // bottom-right, so its own cell is 3.
    QTest::newRow("big thing own cell") << CellPixel(-3, 3) << kBigCells[3];
    QTest::newRow("big thing top-left cell") << CellPixel(-4, 2) << kBigCells[0];
    QTest::newRow("big thing top-right cell") << CellPixel(-3, 2) << kBigCells[1];
    QTest::newRow("big thing bottom-left cell") << CellPixel(-4, 3) << kBigCells[2];
    QTest::newRow("effect of the player") << CellPixel(-1, 2) << kSpark;
    QTest::newRow("effect of a hidden origin") << CellPixel(1, 2) << kGround;
    // At 50 % each channel is the mean of bolt and ground. The cell (-2, -3) is the tile (98, 97),
    // the second position passed to the missile.
    QTest::newRow("missile at half opacity")
        << CellPixel(-2, -3) << QColor((kBolt.red() + kGround.red()) / 2, (kBolt.green() + kGround.green()) / 2,
                                       (kBolt.blue() + kGround.blue()) / 2);
    QTest::newRow("wall") << CellPixel(5, -2, 5, 5) << kWall;
}

void tst_GameScene::drawsTheLayersOfATile()
{
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);
    PutGroundAround(kCentre);
    // The ground has to be laid first: GetTile's result is used directly here, so the tile must
    // already exist.
    auto raised = GameMap::Instance().GetTile(Position(103, 100, 7), false);
    for (int i = 0; i < 3; ++i)
        raised->AddItem(CreateItem(Raised, 1), -1);
    GameMap::Instance().GetTile(Position(97, 103, 7), false)->AddItem(CreateItem(Big, 1), -1);
    GameMap::Instance().GetTile(Position(105, 98, 7), false)->AddItem(CreateItem(Wall, 1), -1);
    // The second argument tells whose effect it is. The opacity arrays are indexed by that origin
    // less one: origin 3 on the tile (101, 102) takes effectOpacity[2], set to 0 below, while
    // origin 1 on (99, 102) is not affected. The missile's origin 2 takes missileOpacity[1] in the
    // same way.
    GameMap::Instance().GetTile(Position(99, 102, 7), false)->AddGroupItem(Spark, 1);
    GameMap::Instance().GetTile(Position(101, 102, 7), false)->AddGroupItem(Spark, 3);
    m_state->settings.effectOpacity[2] = 0;   // monsters
    m_state->settings.missileOpacity[1] = 50; // other players
    auto bolt = std::make_shared<Missile>(Bolt, Position(102, 97, 7), Position(98, 97, 7), 100, 0, 0);
    bolt->SetOrigin(2);
    GameMap::Instance().AddMissile(bolt);
    m_host->player = MakeCreature(1, 'P', QStringLiteral("Knight"), kCentre, *m_state);
    PlayerSession::Instance().localPlayer = m_host->player;

    const QImage frame = Render();
    QVERIFY(!frame.isNull());
    // The tolerance is 8 here, a little wider than the default, which leaves room for rounding in
    // the half-transparent missile row.
    if (!Near(frame.pixel(pixel), colour, 8)) {
        // Spaces in the row name are replaced so that the saved picture gets a plain file name,
        // one per row.
        SaveFailure(frame, QStringLiteral("tile_layers_%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
        QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(pixel.x()).arg(pixel.y()).arg(Describe(frame.pixel(pixel)))));
    }
}

void tst_GameScene::roofOverThePlayerHidesTheFloorsAbove()
{
    PutGroundAround(kCentre);
    // A roof far from the player on floor 6.
    PutGround(Position(108, 100, 6), Roof);
    m_host->player = MakeCreature(1, 'P', QStringLiteral("Knight"), kCentre, *m_state);
    PlayerSession::Instance().localPlayer = m_host->player;
    QImage frame = Render();
    // First shows that the distant roof is drawn at all; without this the two checks for ground
    // further down would pass even if floor 6 never appeared. A tile on floor 6 lands on the cell
    // of the floor 7 tile with the same x and y, so x 108 is dx 8.
    QVERIFY2(Near(frame.pixel(CellPixel(8, 0)), kRoof), qPrintable(Describe(frame.pixel(CellPixel(8, 0)))));
    // Standing under a roof: floor 6 and everything above it is left out.
    PutGround(Position(100, 100, 6), Roof);
    // The sampled cell is still the distant roof at dx 8, not the one over the player: a single
    // roof above the player takes away the whole floor, not just its own cell.
    frame = Render();
    if (!Near(frame.pixel(CellPixel(8, 0)), kGround)) {
        SaveFailure(frame, QStringLiteral("roof_over_player"));
        QFAIL("the floor above the player was drawn");
    }
    // Only own floor: nothing above either.
    GameMap::Instance().GetTile(Position(100, 100, 6), false)->ClearItems();
    m_state->settings.onlyOwnFloor = true;
    frame = Render();
    QVERIFY(Near(frame.pixel(CellPixel(8, 0)), kGround));
}

void tst_GameScene::cellsUnderAnOpaqueFloorAreLeftOut()
{
    PutGroundAround(kCentre);
    // Anchored at (97, 103), the item reaches up-left to (96, 102), which is exactly where the
    // canopy goes on floor 6. Only one of its cells is covered, so the test can tell leaving out a
    // cell from leaving out the whole item.
    GameMap::Instance().GetTile(Position(97, 103, 7), false)->AddItem(CreateItem(Big, 1), -1);
    // Over the big thing's top-left cell, on the floor above, drawn at full opacity.
    PutGround(Position(96, 102, 6), Canopy);
    m_host->player = MakeCreature(1, 'P', QStringLiteral("Knight"), kCentre, *m_state);
    PlayerSession::Instance().localPlayer = m_host->player;
    const QImage frame = Render();
    // The canopy shows nothing, and the ground under it is hidden too: black.
    const bool hidden = Near(frame.pixel(CellPixel(-4, 2)), Qt::black);
    // The top-right cell and the item's own cell have nothing above them and must keep their parts
    // of the picture.
    const bool shown = Near(frame.pixel(CellPixel(-3, 2)), kBigCells[1]) && Near(frame.pixel(CellPixel(-3, 3)), kBigCells[3]);
    if (!hidden || !shown) {
        SaveFailure(frame, QStringLiteral("cover_mask"));
        QFAIL(qPrintable(QStringLiteral("hidden %1 shown %2").arg(hidden).arg(shown)));
    }
}

void tst_GameScene::lastingEffectsShowWhateverTheirOriginOpacity_data()
{
    QTest::addColumn<int>("replace");
    QTest::addColumn<int>("monsterOpacity");
    QTest::addColumn<bool>("shown");
    QTest::newRow("one-shot, monsters at 0 %") << 0 << 0 << false;
    QTest::newRow("lasting, monsters at 0 %") << 1 << 0 << true;
    // The control row: with the same one-shot effect at 100 % the spark must appear, so a false in
    // the first row is due to the opacity and not to an effect that is never drawn.
    QTest::newRow("one-shot, monsters at 100 %") << 0 << 100 << true;
}

void tst_GameScene::lastingEffectsShowWhateverTheirOriginOpacity()
{
    QFETCH(int, replace);
    QFETCH(int, monsterOpacity);
    QFETCH(bool, shown);
    for (int dx = -2; dx <= 2; ++dx)
        PutGround(Position(uint16_t(kCentre.x + dx), kCentre.y, 7));
    m_host->player = MakeCreature(1, 'P', QStringLiteral("Knight"), kCentre, *m_state);
    PlayerSession::Instance().localPlayer = m_host->player;
    // Index 2 belongs to origin 3, the origin given to the effect below.
    m_state->settings.effectOpacity[2] = monsterOpacity;
    auto monster = MakeCreature(5, 'M', QStringLiteral("Rat"), Position(98, 100, 7), *m_state);
    auto effect = std::make_shared<CreatureEffect>();
    effect->origin = 3;
    effect->id = 7;
    effect->anchorX = 0;
    effect->anchorY = 0;
    // Any value but zero makes the effect a lasting one, which is drawn regardless of the opacity
    // of its origin.
    effect->replace = uint8_t(replace);
    // The item is offset by one cell from the creature that carries the effect: the monster at x
    // 98 is dx -2, so the spark is looked for at dx -1, on bare ground and clear of the monster
    // itself.
    effect->items.push_back(std::make_shared<CreatureEffectItem>(1, 0, Spark));  // one cell east
    monster->AddEffect(effect);
    const QImage frame = Render();
    QCOMPARE(Near(frame.pixel(CellPixel(-1, 0, 5, 5)), kSpark), shown);
}

void tst_GameScene::arrivedMissileLeavesTheMap()
{
    PutGround(kCentre);
    m_host->player = MakeCreature(1, 'P', QStringLiteral("Knight"), kCentre, *m_state);
    PlayerSession::Instance().localPlayer = m_host->player;
    auto bolt = std::make_shared<Missile>(Bolt, Position(102, 100, 7), Position(98, 100, 7), 100, 0, 0);
    GameMap::Instance().AddMissile(bolt);
    Render();
    QCOMPARE(GameMap::Instance().GetMissiles().size(), size_t(1));
    // Advancing by exactly the duration is enough to count as arrived. The missile is taken off
    // the map by the frame that follows, not by the clock, so the second Render is needed before
    // the list is looked at. The local pointer keeps the object valid after the map has let go of
    // it.
    m_clock.AdvanceMs(bolt->GetDuration());
    Render();
    QVERIFY(GameMap::Instance().GetMissiles().empty());
}

void tst_GameScene::statusPanelFillsItsBars_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("health");
    QTest::addColumn<int>("fill");
    QTest::newRow("half health") << 1.0 << 50 << 50;
    // Health above 100 % must not run past the end of the bar, so 150 is expected to fill the same
    // 100 units as full health.
    QTest::newRow("150 fills like 100") << 1.0 << 150 << 100;
    QTest::newRow("party scale") << 0.85 << 100 << 100;
    QTest::newRow("none") << 1.0 << 0 << 0;
}

void tst_GameScene::statusPanelFillsItsBars()
{
    QFETCH(double, scale);
    QFETCH(int, health);
    QFETCH(int, fill);
    Render();
    StatusRecord r;
    r.id = 9;
    r.name = QStringLiteral("Knight");
    r.level = 12;
    r.healthPercent = uint8_t(health);
    r.manaPercent = 100;
    r.valuesKnown = 1;
    m_view->UpdateStatusPanel(r);
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    m_view->DrawStatusPanel(p, r, QPointF(30, 12), scale, 1, -4);
    p.end();
    // In panel units the bars start at x 118, with health at y 28 and mana at y 45, and 100 % is
    // 100 units long. At scale 1 and origin (30, 12) that gives left 148 and row 40; at 0.85 it is
    // 30 + 100.3, cut to 130, and 12 + 23.8, cut to 35.
    const int left = int(30 + 118 * scale), row = int(12 + 28 * scale);
    QCOMPARE(image.pixel(left + 1, row) == qRgb(255, 0, 0), fill > 0);
    // Samples two pixels on either side of the end of the fill, so rounding at the end does not
    // matter. Half health at scale 1 ends at 30 + 168 = 198: 196 must be red and 200 must not.
    // With no health there is no pixel inside the fill to look at, only the one past it.
    if (fill > 0)
        QCOMPARE(image.pixel(int(30 + (118 + fill) * scale) - 2, row), qRgb(255, 0, 0));
    QVERIFY(image.pixel(int(30 + (118 + fill) * scale) + 2, row) != qRgb(255, 0, 0));
    QCOMPARE(image.pixel(left + 1, int(12 + 45 * scale)), qRgb(0, 144, 255));
}

void tst_GameScene::statusPanelTextsAreMadeOnlyWhenValuesChange()
{
    Render();
    StatusRecord r;
    r.id = 9;
    r.name = QStringLiteral("Knight");
    r.healthNow = 50;
    r.healthMax = 100;
    r.valuesKnown = 1;
    m_view->UpdateStatusPanel(r);
    // The count is taken after the first update, which has made the panel's texts. The same record
    // again must add nothing, and changing healthNow from 50 to 49 must add exactly one, so the
    // unchanged name and the other texts are kept.
    const quint64 texts = m_view->TextRenderCount();
    m_view->UpdateStatusPanel(r);
    QCOMPARE(m_view->TextRenderCount(), texts);
    r.healthNow = 49;
    m_view->UpdateStatusPanel(r);
    QCOMPARE(m_view->TextRenderCount(), texts + 1);
    QVERIFY(m_view->FindStatusPanel(9));
    QVERIFY(!m_view->FindStatusPanel(0));
}

void tst_GameScene::spellAreaMarksWhatTheSpellReaches_data()
{
    QTest::addColumn<int>("area");
    QTest::addColumn<int>("usage");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QPoint>("target");
    QTest::addColumn<QPoint>("cell");
    // The digits of the marks found on the cell, joined: "1" is reached, "0" lies in the area but
    // is not reached, and an empty text means the cell has no mark at all.
    QTest::addColumn<QString>("marks");
    QTest::newRow("reached") << 10 << 1 << 1 << QPoint(103, 100) << QPoint(105, 100) << "1";
    QTest::newRow("behind a wall from the target") << 10 << 1 << 1 << QPoint(103, 100) << QPoint(103, 98) << "0";
    QTest::newRow("the wall cell itself") << 10 << 1 << 1 << QPoint(103, 100) << QPoint(103, 99) << "1";
    // The player stands at x 100 and the range is 5, so a target at x 106 is one cell too far. The
    // ground reaches to x 108, so the mark is 0 because of the distance and not because a tile is
    // absent.
    QTest::newRow("out of range") << 10 << 1 << 1 << QPoint(106, 100) << QPoint(106, 100) << "0";
    // Direction 5 is a diagonal, for which this spell gives no area, so even the target cell stays
    // without a mark.
    QTest::newRow("facing a diagonal") << 10 << 1 << 5 << QPoint(103, 100) << QPoint(103, 100) << "";
    QTest::newRow("hotkey area: top row") << 3 << 1 << 1 << QPoint(103, 100) << QPoint(104, 99) << "1";
    QTest::newRow("hotkey area: not the left column") << 3 << 1 << 1 << QPoint(103, 100) << QPoint(102, 101) << "";
    // With usage 4 rows and columns of the area change places. Around the target (103, 100), the
    // cell (104, 99) has the offset (1, -1) and (102, 101) has (-1, 1), its mirror image, so the
    // cell marked for usage 1 is unmarked for usage 4 and the other way round.
    QTest::newRow("cursor area is transposed: left column") << 3 << 4 << 1 << QPoint(103, 100) << QPoint(102, 101) << "1";
    QTest::newRow("cursor area is transposed: not the top row") << 3 << 4 << 1 << QPoint(103, 100) << QPoint(104, 99) << "";
}

void tst_GameScene::spellAreaMarksWhatTheSpellReaches()
{
    QFETCH(int, area);
    QFETCH(int, usage);
    QFETCH(int, direction);
    QFETCH(QPoint, target);
    QFETCH(QPoint, cell);
    QFETCH(QString, marks);
    for (int dx = -6; dx <= 8; ++dx)
        for (int dy = -6; dy <= 6; ++dy)
            PutGround(Position(uint16_t(kCentre.x + dx), uint16_t(kCentre.y + dy), 7));
    // The wall is directly north of the target. It is marked itself, but it shields (103, 98)
    // behind it; (104, 99) beside it stays reachable, which the hotkey row relies on.
    GameMap::Instance().GetTile(Position(103, 99, 7), false)->AddItem(CreateItem(Wall, 1), -1);
    m_host->player = MakeCreature(1, 'P', QStringLiteral("Knight"), kCentre, *m_state);
    m_host->player->SetDirection(uint8_t(direction));
    PlayerSession::Instance().localPlayer = m_host->player;
    Render();
    SpellType spell;
    spell.vocations = 31;
    SpellLevel level;
    level.range = 5;
    level.areaIndex = uint16_t(area);
    m_view->PreviewSpellArea(&spell, &level, uint16_t(usage), target.x(), target.y());
    // Joining the marks checks their number along with their values: a cell marked twice would
    // give two digits and fail.
    QString got;
    for (uint8_t m : m_view->GetSpellAreaMarks(Position(uint16_t(cell.x()), uint16_t(cell.y()), 7)))
        got += QString::number(m);
    QCOMPARE(got, marks);
}

void tst_GameScene::playerLookIsColouredInItsZones()
{
    PutGround(kCentre);
    m_host->player = MakeCreature(1, 'P', QStringLiteral("Knight"), kCentre, *m_state);
    PlayerSession::Instance().localPlayer = m_host->player;
    m_state->settings.ownName = false;
    m_state->settings.ownHealth = false;
    const QImage frame = Render();
    const auto &colours = m_host->player->GetColours();
    const ColorPalette &palette = ColorPalette::Instance();
    // The expected colour is the grey level 128 blended with the palette colour of the zone. It
    // uses the same BlendByte as the colouring code, so the test settles which zone gets which of
    // the creature's colours, not whether the blending formula is right.
    auto blended = [&](int zone) {
        const QColor c = palette.GetColor(colours[size_t(zone)]);
        return QColor(OutfitColouring::BlendByte(128, c.red()), OutfitColouring::BlendByte(128, c.green()),
                      OutfitColouring::BlendByte(128, c.blue()));
    };
    // The look stands on no items: elevation 0, its cell is the player's cell.
    const QPoint top = CellPixel(0, 0, 32, 10), bottom = CellPixel(0, 0, 32, 54);
    // The look has zone 0 at its top and zone 3 at its bottom. A swapped order of zones would show
    // up here as the two colours trading places.
    if (!Near(frame.pixel(top), blended(0)) || !Near(frame.pixel(bottom), blended(3))) {
        SaveFailure(frame, QStringLiteral("player_colours"));
        QFAIL(qPrintable(QStringLiteral("top %1 bottom %2").arg(Describe(frame.pixel(top)), Describe(frame.pixel(bottom)))));
    }
}

void tst_GameScene::drawsNameAndBarsAboveTheLocalPlayer()
{
    PutGround(kCentre);
    m_host->player = MakeCreature(1, 'P', QStringLiteral("Knight"), kCentre, *m_state);
    PlayerSession::Instance().localPlayer = m_host->player;
    const QImage frame = Render();
    // bx = 589: the name's 160-pixel box starts at 583; the bars at bx + 44.
    const bool name = AnyPixel(frame, QRect(583, 337, 162, 22), QColor(25, 195, 25), 30);
    const bool health = AnyPixel(frame, QRect(633, 357, 27, 4), kHealthFill, 10);
    const bool mana = AnyPixel(frame, QRect(633, 363, 14, 4), kManaFill, 10);
    // The mana fill must show somewhere in x 633 to 646 and nowhere in 648 to 659, which places
    // its end at about half of the bar. The column between is left out to allow for rounding.
    const bool manaEnds = !AnyPixel(frame, QRect(648, 363, 12, 4), kManaFill, 10);
    if (!name || !health || !mana || !manaEnds) {
        SaveFailure(frame, QStringLiteral("name_and_bars"));
        QFAIL(qPrintable(QStringLiteral("name %1 health %2 mana %3 mana half %4").arg(name).arg(health).arg(mana).arg(manaEnds)));
    }
}

void tst_GameScene::ownCharacterStaysOnTheMiddleCellThroughAStep_data()
{
    QTest::addColumn<int>("direction");
    QTest::newRow("north") << int(Direction::North);
    QTest::newRow("east") << int(Direction::East);
    QTest::newRow("south") << int(Direction::South);
    QTest::newRow("west") << int(Direction::West);
    QTest::newRow("south-west") << int(Direction::SouthWest);
    QTest::newRow("south-east") << int(Direction::SouthEast);
    QTest::newRow("north-west") << int(Direction::NorthWest);
    QTest::newRow("north-east") << int(Direction::NorthEast);
}

void tst_GameScene::ownCharacterStaysOnTheMiddleCellThroughAStep()
{
    QFETCH(int, direction);
    const uint8_t d = uint8_t(direction);
    PutGroundAround(kCentre);
    PlayerStep::Start(*m_host, *m_state, kCentre, d);
    const int duration = m_host->player->GetFrameDuration();
    QVERIFY(duration > 0);
    // Samples the step at its start and after one, two and three quarters. The clock moves at the
    // end of a round, so the offset from Follow and the frame belong to the same moment, and the
    // finished step is not part of the loop.
    for (int quarter = 0; quarter < 4; ++quarter) {
        const QPoint offset = PlayerStep::Follow(*m_host, d);
        const QImage frame = Render();
        // The middle cell, and the name centred in its box starting at 583.
        const bool figure = CoversExactly(frame, QRect(640, 384, 64, 64));
        // The searched area is far wider than the name box, so a name that drifts is still found
        // and its position reported. If no name is found the result is -1, which is nowhere near
        // 663 and fails too.
        const int nameCentre = ColumnsMiddle(frame, QRect(500, 337, 330, 22), QColor(25, 195, 25));
        const bool name = qAbs(nameCentre - (583 + 80)) <= 4;
        if (!figure || !name) {
            SaveFailure(frame, QStringLiteral("step_%1_%2").arg(direction).arg(quarter));
            QFAIL(qPrintable(QStringLiteral("at %1/4 of the step (offset %2, %3): figure %4 name centred at %5")
                                 .arg(quarter).arg(offset.x()).arg(offset.y()).arg(figure).arg(nameCentre)));
        }
        m_clock.AdvanceMs(duration / 4);
    }
}

void tst_GameScene::dyingMidStepLeavesTheOthersOnItsTileDrawn()
{
    PutGroundAround(kCentre);
    m_host->player = MakeCreature(1, 'P', QStringLiteral("Knight"), kCentre, *m_state);
    PlayerSession::Instance().localPlayer = m_host->player;
    // One stepping west from (103, 100) is kept on its start until it lands;
    // it dies there, beside one already lying dead on that tile.
    const Position start(103, 100, 7), destination(102, 100, 7);
    auto stepping = MakeCreature(2, 'P', QStringLiteral("Faller"), destination, *m_state);
    // The creature was made on its destination; starting the westward walk puts it on the list of
    // the tile it comes from, (103, 100).
    stepping->SetAnimation('W', Direction::West);
    auto lying = MakeCreature(3, 'P', QStringLiteral("Lier"), start, *m_state);
    auto tile = GameMap::Instance().GetTile(start, false);
    // Pins down the situation the test depends on: the walker comes first in the tile's list. When
    // its death removes it, the lying one moves up to the front, and a loop over the list that is
    // not prepared for this would pass over it.
    QCOMPARE(tile->GetCreatures().size(), size_t(2));
    QCOMPARE(tile->GetCreatures().front(), stepping);
    Render();
    // Both die before the next frame.
    stepping->SetHealthPercent(0);
    lying->SetHealthPercent(0);
    const QImage frame = Render();
    // Its death takes it to its destination; the other one is still laid
    // out and drawn where it lies.
    QCOMPARE(stepping->GetTilePosition(), destination);
    QCOMPARE(stepping->GetState(), 'D');
    QCOMPARE(lying->GetState(), 'D');
    QCOMPARE(tile->GetCreatures(), std::vector<std::shared_ptr<Creature>>{lying});
    if (Near(frame.pixel(CellPixel(3, 0)), kGround)) {
        SaveFailure(frame, QStringLiteral("dying_mid_step"));
        QFAIL("the creature lying dead was not drawn");
    }
}

void tst_GameScene::drawsIconsBesideTheName_data()
{
    QTest::addColumn<int>("skull");
    QTest::addColumn<int>("mark");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");
    // bx = 589, by = 343 for the player on the centre tile.
    QTest::newRow("skull") << 1 << 0 << QPoint(589 + 96 + 5, 343 + 30 + 5) << QColor(250, 0, 250);
    QTest::newRow("mark") << 0 << 1 << QPoint(589 + 14 + 5, 343 + 44 + 5) << QColor(0, 250, 250);
}

void tst_GameScene::drawsIconsBesideTheName()
{
    QFETCH(int, skull);
    QFETCH(int, mark);
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    PutGround(kCentre);
    m_host->player = MakeCreature(1, 'P', QStringLiteral("Knight"), kCentre, *m_state);
    m_host->player->SetSkull(uint8_t(skull));
    m_host->player->SetMark(uint8_t(mark));
    PlayerSession::Instance().localPlayer = m_host->player;
    const QImage frame = Render();
    QVERIFY2(Near(frame.pixel(at), colour), qPrintable(Describe(frame.pixel(at))));
}

void tst_GameScene::drawsAtMostSixLivingCreaturesATile()
{
    PutGround(kCentre);
    PutGround(Position(102, 100, 7));
    m_host->player = MakeCreature(1, 'P', QStringLiteral("Knight"), kCentre, *m_state);
    PlayerSession::Instance().localPlayer = m_host->player;
    for (uint32_t i = 0; i < 7; ++i)
        MakeCreature(10 + i, 'M', QStringLiteral("Rat"), Position(102, 100, 7), *m_state);
    const QImage frame = Render();
    // The player's own mark plus six for the seven monsters on the other tile. The seventh is
    // still on the map but gets no mark.
    QCOMPARE(m_view->GetCounters().lastCreatureMarks, quint64(1 + 6));
    QVERIFY(Near(frame.pixel(CellPixel(2, 0)), kMonster));
}

void tst_GameScene::monsterLooksFollowSizeAndBlinking_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("blinking");
    QTest::addColumn<int>("laterMs");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<double>("opacity");  // of the monster over the ground at pixel
    QTest::newRow("normal size") << 100 << false << 0 << QPoint(5, 5) << 1.0;
    // At half size a look keeps to the bottom-right corner of its cell, covering 32 to 63 in both
    // directions: (20, 20) is bare ground and (40, 40) is monster.
    QTest::newRow("half size: top-left quarter empty") << 50 << false << 0 << QPoint(20, 20) << 0.0;
    QTest::newRow("half size: bottom-right quarter") << 50 << false << 0 << QPoint(40, 40) << 1.0;
    // A blinking monster changes between 70 % and 30 % opacity over the ground; half a second
    // later it is in the other phase.
    QTest::newRow("blinking, phase on") << 100 << true << 0 << QPoint(32, 32) << 0.7;
    QTest::newRow("blinking, 500 ms later") << 100 << true << 500 << QPoint(32, 32) << 0.3;
}

void tst_GameScene::monsterLooksFollowSizeAndBlinking()
{
    QFETCH(int, size);
    QFETCH(bool, blinking);
    QFETCH(int, laterMs);
    QFETCH(QPoint, pixel);
    QFETCH(double, opacity);
    PutGround(kCentre);
    PutGround(Position(102, 100, 7));
    m_host->player = MakeCreature(1, 'P', QStringLiteral("Knight"), kCentre, *m_state);
    PlayerSession::Instance().localPlayer = m_host->player;
    auto monster = MakeCreature(10, 'M', QStringLiteral("Rat"), Position(102, 100, 7), *m_state);
    monster->SetSizePercent(uint8_t(size));
    monster->SetBlinking(blinking);
    QImage frame = Render();
    if (laterMs) {
        m_clock.AdvanceMs(laterMs);
        frame = Render();
    }
    // The plain mix of monster and ground, where opacity 1.0 gives the monster's colour and 0.0
    // the ground's. Cutting to int loses less than one level per channel, well within the
    // tolerance of 8.
    const QColor want(int(kMonster.red() * opacity + kGround.red() * (1 - opacity)),
                      int(kMonster.green() * opacity + kGround.green() * (1 - opacity)),
                      int(kMonster.blue() * opacity + kGround.blue() * (1 - opacity)));
    const QPoint at = CellPixel(2, 0, pixel.x(), pixel.y());
    QVERIFY2(Near(frame.pixel(at), want, 8), qPrintable(Describe(frame.pixel(at))));
    // A blinking creature gets no mark, leaving just the player's.
    QCOMPARE(m_view->GetCounters().lastCreatureMarks, quint64(blinking ? 1 : 2));
}

void tst_GameScene::looksLargerThanTheViewAreNotComposed_data()
{
    QTest::addColumn<uint32_t>("look");
    QTest::addColumn<bool>("composed");
    QTest::newRow("as large as the view") << uint32_t(LargestLook) << true;
    QTest::newRow("a column more") << uint32_t(WideLook) << false;
    QTest::newRow("a row more") << uint32_t(TallLook) << false;
}

void tst_GameScene::looksLargerThanTheViewAreNotComposed()
{
    QFETCH(uint32_t, look);
    QFETCH(bool, composed);
    PutGround(kCentre);
    m_host->player = MakeCreature(1, 'P', QStringLiteral("Knight"), kCentre, *m_state);
    PlayerSession::Instance().localPlayer = m_host->player;
    auto monster = MakeCreature(10, 'M', QStringLiteral("Giant"), Position(102, 100, 7), *m_state);
    monster->SetOutfitType(look);
    // At half size the wide and tall looks would fit into the view, yet they are expected not to
    // be composed, so the limit goes by the size before scaling.
    monster->SetSizePercent(50);
    const quint64 before = m_view->GetCounters().outfitCompositions;
    QVERIFY(!Render().isNull());
    // Compared with the count taken before the frame. The player is drawn in the same frame, so a
    // difference of exactly one or zero also means that its look adds no composition. The frame
    // itself must come out even when the look is refused.
    QCOMPARE(m_view->GetCounters().outfitCompositions, before + (composed ? 1 : 0));
}

void tst_GameScene::highlightsTheHoveredTile()
{
    for (int dx = -2; dx <= 2; ++dx)
        PutGround(Position(uint16_t(kCentre.x + dx), kCentre.y, 7));
    m_host->player = MakeCreature(1, 'P', QStringLiteral("Knight"), kCentre, *m_state);
    PlayerSession::Instance().localPlayer = m_host->player;
    m_host->hovering = true;
    // Columns and rows count from the top-left cell of the view, where the player is at column 10
    // and row 6.
    m_host->hoverColumn = 10 + 2;  // the tile two east of the player
    m_host->hoverRow = 6;
    QImage frame = Render();
    // Hovering alone must change nothing; the tile lights up only once the setting is on as well.
    QVERIFY(Near(frame.pixel(CellPixel(2, 0)), kGround));
    m_state->settings.highlight = true;
    frame = Render();
    // Each channel moves a fifth of the way to white: 100 would become 100 + 155 / 5 = 131.
    const QColor lit(kGround.red() + (255 - kGround.red()) / 5, kGround.green() + (255 - kGround.green()) / 5,
                     kGround.blue() + (255 - kGround.blue()) / 5);
    QVERIFY2(Near(frame.pixel(CellPixel(2, 0)), lit, 4), qPrintable(Describe(frame.pixel(CellPixel(2, 0)))));
    QVERIFY(Near(frame.pixel(CellPixel(1, 0)), kGround));
}

void tst_GameScene::marksTheTargetedCreature_data()
{
    QTest::addColumn<uint32_t>("attack");
    QTest::addColumn<uint32_t>("follow");
    QTest::addColumn<uint32_t>("highlighted");
    QTest::addColumn<QColor>("colour");
    // The monster's id is 10 and 0 stands for no target. The rows that fill several columns fix
    // the precedence: attack before follow before highlighted. Id 11 belongs to no creature in the
    // scene, so the ground must stay unmarked.
    QTest::newRow("attack target") << 10u << 0u << 0u << kAttackMark;
    QTest::newRow("attack wins over follow") << 10u << 10u << 10u << kAttackMark;
    QTest::newRow("follow target") << 0u << 10u << 10u << kFollowMark;
    QTest::newRow("highlighted") << 0u << 0u << 10u << kHighlightMark;
    QTest::newRow("another creature targeted") << 11u << 11u << 11u << kGround;
}

// The monster is drawn at half size in the bottom-right quarter of its cell,
// so the mark under it shows in the top-left quarter.
void tst_GameScene::marksTheTargetedCreature()
{
    QFETCH(uint32_t, attack);
    QFETCH(uint32_t, follow);
    QFETCH(uint32_t, highlighted);
    QFETCH(QColor, colour);
    PutGround(kCentre);
    PutGround(Position(102, 100, 7));
    m_host->player = MakeCreature(1, 'P', QStringLiteral("Knight"), kCentre, *m_state);
    PlayerSession::Instance().localPlayer = m_host->player;
    auto monster = MakeCreature(10, 'M', QStringLiteral("Rat"), Position(102, 100, 7), *m_state);
    monster->SetSizePercent(50);
    m_state->attackMark = CreateItem(AttackMark, 1);
    m_state->followMark = CreateItem(FollowMark, 1);
    m_state->highlightMark = CreateItem(HighlightMark, 1);
    m_state->SetAttackTarget(attack, true, false);
    m_state->SetFollowTarget(follow, true, false);
    m_state->SetHighlightedCreature(highlighted);
    const QImage frame = Render();
    const QPoint at = CellPixel(2, 0, 16, 16);
    QVERIFY2(Near(frame.pixel(at), colour), qPrintable(Describe(frame.pixel(at))));
    // Makes sure that the monster is drawn over the mark and that the mark does not replace it.
    QVERIFY(Near(frame.pixel(CellPixel(2, 0, 48, 48)), kMonster));
}

void tst_GameScene::timerBarRunsUnderTheStandingPlayer_data()
{
    QTest::addColumn<char>("state");
    QTest::addColumn<int>("elapsedMs");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("progress");
    // The line grows in proportion to the time passed and is cut to whole pixels: 31 at half of
    // the 1000 ms, 6 after a tenth.
    QTest::newRow("standing, half way") << 'S' << 500 << true << 31;
    QTest::newRow("attacking") << 'A' << 100 << true << 6;
    QTest::newRow("walking: hidden") << 'W' << 500 << false << 0;
    QTest::newRow("duration passed: dropped") << 'S' << 1001 << false << 0;
}

void tst_GameScene::timerBarRunsUnderTheStandingPlayer()
{
    QFETCH(char, state);
    QFETCH(int, elapsedMs);
    QFETCH(bool, shown);
    QFETCH(int, progress);
    PutGround(kCentre);
    // The bar lies in the top rows of the cell below the player, from y 448. Without ground there
    // the background could be black as well, and the rows expecting no bar could not tell the
    // difference.
    PutGround(Position(100, 101, 7));
    m_host->player = MakeCreature(1, 'P', QStringLiteral("Knight"), kCentre, *m_state);
    PlayerSession::Instance().localPlayer = m_host->player;
    m_host->player->SetAnimation(state, 3);
    m_state->playerTimerBar = std::make_shared<PlayerTimerBar>(1000);
    m_clock.AdvanceMs(elapsedMs);
    const QImage frame = Render();
    // The bar's black box covers (639, 448) to (702, 453) over the ground
    // below the player; its lines run from x 641 for the progress made.
    QCOMPARE(Near(frame.pixel(700, 452), Qt::black, 2), shown);
    QCOMPARE(Near(frame.pixel(641, 450), QColor(206, 206, 206), 2), shown);
    if (shown) {
        // For 31 pixels of progress the last lit one is x 671, and x 673 must show the black box
        // again; the pixel between is not checked.
        QVERIFY(Near(frame.pixel(641 + progress - 1, 451), QColor(132, 132, 132), 2));
        QVERIFY(Near(frame.pixel(641 + progress + 1, 451), Qt::black, 2));
    }
    // Hiding and dropping are different things: while the player walks, the bar is not drawn but
    // the object stays, whereas past its 1000 ms the frame clears the pointer.
    QCOMPARE(m_state->playerTimerBar != nullptr, elapsedMs <= 1000);
}

void tst_GameScene::sharedExperienceShowsPartyNamesAndBars_data()
{
    QTest::addColumn<int>("shield");
    QTest::addColumn<int>("sharedState");
    QTest::addColumn<bool>("shown");
    QTest::newRow("shared experience on") << 4 << 1 << true;
    // Both conditions are needed: a shield that counts as party, 4 here and not 2, and a shared
    // state other than 0. The last two rows each take one of them away.
    QTest::newRow("member without shared experience") << 4 << 0 << false;
    QTest::newRow("shield outside the party") << 2 << 1 << false;
}

// With names and bars of other creatures turned off, only a party member
// sharing experience shows them, with its mana bar.
void tst_GameScene::sharedExperienceShowsPartyNamesAndBars()
{
    QFETCH(int, shield);
    QFETCH(int, sharedState);
    QFETCH(bool, shown);
    PutGround(kCentre);
    m_host->player = MakeCreature(1, 'P', QStringLiteral("Knight"), kCentre, *m_state);
    PlayerSession::Instance().localPlayer = m_host->player;
    m_state->settings.creatureName = false;
    m_state->settings.creatureHealth = false;
    auto friendly = MakeCreature(20, 'P', QStringLiteral("Healer"), Position(102, 100, 7), *m_state);
    friendly->SetPartyShield(uint8_t(shield));
    PartyMember received;
    // The shield is set on the creature and on the party record alike. The shared state can only
    // be set afterwards, on the stored record, as FindPartyMember needs the member to have been
    // added.
    received.id = 20;
    received.SetShield(uint8_t(shield));
    m_state->SetPartyMember(received);
    m_state->FindPartyMember(20)->SetSharedExpState(uint8_t(sharedState));
    const QImage frame = Render();
    // Two cells east of the player: bx = 589 + 128.
    const int bx = 589 + 128;
    QCOMPARE(AnyPixel(frame, QRect(bx - 6, 337, 162, 22), QColor(25, 195, 25), 30), shown);
    QCOMPARE(AnyPixel(frame, QRect(bx + 44, 357, 27, 4), kHealthFill, 10), shown);
    QCOMPARE(AnyPixel(frame, QRect(bx + 44, 363, 14, 4), kManaFill, 10), shown);
}

namespace {

struct MemberRow
{
    uint32_t id;
    uint8_t sharedState;
    uint32_t health;
};

} // namespace

void tst_GameScene::partyPanelsTakeOneMemberPerSlot_data()
{
    // A flat list of three numbers for each member, which the test reads in steps of three.
    QTest::addColumn<QVector<int>>("members");  // id, shared state, health, ...
    QTest::addColumn<QVector<int>>("fills");    // health fill of each panel from the top
    QTest::newRow("one sharing member") << QVector<int>{20, 2, 50} << QVector<int>{50};
    QTest::newRow("no shared experience: no panel") << QVector<int>{20, 0, 50} << QVector<int>{};
    // The shared state decides the order of the panels and 0 means none. Members 30 and 20 both
    // have state 2 and compete for one place, which goes to 20, so only its 50 is expected. In the
    // next row 20 has state 3 and comes second although its id is smaller.
    QTest::newRow("same slot: the smaller id") << QVector<int>{30, 2, 100, 20, 2, 50} << QVector<int>{50};
    QTest::newRow("slots in order") << QVector<int>{30, 2, 100, 20, 3, 50} << QVector<int>{100, 50};
    QTest::newRow("the local player has none") << QVector<int>{1, 1, 50} << QVector<int>{};
}

void tst_GameScene::partyPanelsTakeOneMemberPerSlot()
{
    QFETCH(QVector<int>, members);
    QFETCH(QVector<int>, fills);
    m_host->player = MakeCreature(1, 'P', QStringLiteral("Knight"), kCentre, *m_state);
    PlayerSession::Instance().localPlayer = m_host->player;
    for (int i = 0; i + 2 < members.size(); i += 3) {
        PartyMember received;
        received.id = uint32_t(members[i]);
        received.name = QStringLiteral("Member");
        received.SetShield(4);
        received.fullRecord = true;
        // With maxHealth at 100 the number from the table is also the percentage, and so the
        // length of the fill in panel units.
        received.health = uint32_t(members[i + 2]);
        received.maxHealth = 100;
        received.mana = 10;
        received.maxMana = 10;
        m_state->SetPartyMember(received);
        m_state->FindPartyMember(received.id)->SetSharedExpState(uint8_t(members[i + 1]));
    }
    const QImage frame = Render();
    // Under the status panel (image 141 is 95 high): y = 95 + 12 + 15; each
    // panel at scale 0.85 is ceil(95 * 0.85) + 10 high.
    const double k = 0.85;
    const int left = int(30 + 118 * k);
    // Looks at three places whatever the row expects, so a surplus panel fails just like an absent
    // one. The tops are 122, 213 and 304. Panels close up from the top: a lone member with state 2
    // is expected in the first place.
    for (int slot = 0; slot < 3; ++slot) {
        const int top = 122 + slot * (81 + 10);
        const int row = int(top + 28 * k);
        const bool panel = Near(frame.pixel(35, top + 5), QColor(60, 50, 50), 4);
        QCOMPARE(panel, slot < fills.size());
        if (slot < fills.size()) {
            const int fill = fills[slot];
            QVERIFY(frame.pixel(left + 1, row) == qRgb(255, 0, 0));
            // Two pixels past the end of the fill: 50 health ends at 30 + 168 * 0.85, cut to 172,
            // so x 174 must not be red.
            QVERIFY(frame.pixel(int(30 + (118 + fill) * k) + 2, row) != qRgb(255, 0, 0));
        }
    }
}

void tst_GameScene::partyPanelOfALeaverIsDropped()
{
    m_host->player = MakeCreature(1, 'P', QStringLiteral("Knight"), kCentre, *m_state);
    PlayerSession::Instance().localPlayer = m_host->player;
    PartyMember received;
    received.id = 20;
    received.SetShield(4);
    m_state->SetPartyMember(received);
    m_state->FindPartyMember(20)->SetSharedExpState(1);
    Render();
    // Shows that the panel existed, so that its absence later means it was dropped and not that it
    // was never made.
    QVERIFY(m_view->FindStatusPanel(20));
    m_state->RemovePartyMember(20);
    // Removing the member changes only the state; the view catches up when it makes the next
    // frame.
    Render();
    QVERIFY(!m_view->FindStatusPanel(20));
}

void tst_GameScene::drawsFloatingTextsAndSpeech()
{
    PutGround(kCentre);
    m_host->player = MakeCreature(1, 'P', QStringLiteral("Knight"), kCentre, *m_state);
    PlayerSession::Instance().localPlayer = m_host->player;
    m_state->settings.ownName = false;
    m_state->settings.ownHealth = false;
    // The 180 is the palette index of the text's colour, looked up again below for the comparison.
    m_state->floatingTexts.push_back(std::make_shared<CreatureDynamicText>(m_host->player, 123, 180, 0));
    auto message = std::make_shared<TileMessage>(QStringLiteral("Hello there"), kCentre);
    message->sender = QStringLiteral("Knight");
    m_state->tileMessages.push_back(message);
    const QImage frame = Render();
    const QColor textColour = ColorPalette::Instance().GetColor(180);
    // Floating text box at (515, 396), 302 x 28, centred; speech box from x 490 upward of y 315.
    const bool text = AnyPixel(frame, QRect(600, 396, 130, 28), textColour, 12);
    const bool speech = AnyPixel(frame, QRect(490, 250, 302, 80), QColor(240, 240, 0), 12);
    if (!text || !speech) {
        SaveFailure(frame, QStringLiteral("texts"));
        QFAIL(qPrintable(QStringLiteral("text %1 speech %2").arg(text).arg(speech)));
    }
    // Texts older than 1.5 s and speech older than 3 s leave their lists.
    m_clock.AdvanceMs(3100);
    Render();
    QVERIFY(m_state->floatingTexts.empty());
    QVERIFY(m_state->tileMessages.empty());
}

void tst_GameScene::stillSceneRendersNoTextRecoloursNoOutfitRebuildsNoTileList()
{
    BuildBusyScene(*m_state, *m_host, kCentre);
    Render();
    // The first two frames fill the caches for texts, coloured outfits, the atlas and the tile
    // list, so the counts that follow describe a scene in which nothing changes.
    Render();
    const quint64 texts = m_view->TextRenderCount();
    const quint64 colourings = OutfitImage::ColouringCount();
    const quint64 uploads = m_view->AtlasUploadCount();
    // Declared with plain auto, these are copies. They keep the values of this moment while the
    // view goes on counting.
    const auto before = m_view->GetCounters();
    const auto batch = m_view->GetBatchCounters();
    const quint64 painterDraws = m_view->PainterDrawCount();
    for (int i = 0; i < 5; ++i)
        Render();
    QCOMPARE(m_view->TextRenderCount(), texts);
    QCOMPARE(OutfitImage::ColouringCount(), colourings);
    QCOMPARE(m_view->AtlasUploadCount(), uploads);
    // The pictures reach OpenGL in a few batches, not one draw each.
    const auto after = m_view->GetBatchCounters();
    // Averages over the five frames, by whole-number division. More than 500 pictures a frame have
    // to go out in fewer than 50 draws, counting those still made through the painter.
    const quint64 quads = (after.quads - batch.quads) / 5, draws = (after.drawCalls - batch.drawCalls) / 5;
    QVERIFY2(quads > 500, qPrintable(QString::number(quads)));
    QVERIFY2(draws + (m_view->PainterDrawCount() - painterDraws) / 5 < 50, qPrintable(QString::number(draws)));
    // Some pictures must have been skipped as not visible, which shows that culling is at work in
    // the busy scene.
    QVERIFY(after.culled > batch.culled);
    QCOMPARE(m_view->GetCounters().tileListBuilds, before.tileListBuilds);
    QCOMPARE(m_view->GetCounters().outfitCompositions, before.outfitCompositions);
    // A changed tile keeps the list but drops the cover masks; a move rebuilds it.
    PutGround(Position(101, 101, 7), Raised);
    Render();
    QCOMPARE(m_view->GetCounters().tileListBuilds, before.tileListBuilds);
    // Exactly one rebuild is expected for a move of the centre, measured against the count before
    // the five still frames, so the tile change above must not have caused one either.
    GameMap::Instance().SetCentre(Position(101, 100, 7));
    Render();
    QCOMPARE(m_view->GetCounters().tileListBuilds, before.tileListBuilds + 1);
}

void tst_GameScene::matchesTheReferenceScreenshot_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("tileSize");
    QTest::newRow("busy scene") << QStringLiteral("busy_scene") << 64;
    QTest::newRow("busy scene at tile size 40") << QStringLiteral("busy_scene_40") << 40;
}

void tst_GameScene::matchesTheReferenceScreenshot()
{
    QFETCH(QString, name);
    QFETCH(int, tileSize);
    BuildBusyScene(*m_state, *m_host, kCentre);
    m_host->tileSize = tileSize;
    // The widget has to follow the tile size to keep showing 21 by 13 cells: 1344 by 832 pixels at
    // 64, 840 by 520 at 40.
    m_view->setFixedSize(21 * tileSize, 13 * tileSize);
    // The frame is handed to Compare before Writing is asked, so this call is made in both modes.
    // In writing mode the test is then reported as skipped, since a frame checked against itself
    // would prove nothing. Otherwise the text says what differs and is empty for a match.
    const QString why = ReferenceFrames::Compare(Render(), name);
    if (ReferenceFrames::Writing())
        QSKIP("reference written");
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

void tst_GameScene::batchedFrameMatchesThePaintersFrame_data()
{
    QTest::addColumn<int>("tileSize");
    QTest::newRow("tile size 64") << 64;
    QTest::newRow("tile size 96, scaled up") << 96;
    QTest::newRow("tile size 40, scaled down") << 40;
}

void tst_GameScene::batchedFrameMatchesThePaintersFrame()
{
    QFETCH(int, tileSize);
    BuildBusyScene(*m_state, *m_host, kCentre);
    m_host->tileSize = tileSize;
    m_view->setFixedSize(21 * tileSize, 13 * tileSize);
    // Both frames are brought to the same format without alpha, so that only the visible colours
    // are compared.
    const QImage batched = Render().convertToFormat(QImage::Format_RGB32);
    GLGameWidget::SetBatchingForTesting(false);
    const QImage painted = Render().convertToFormat(QImage::Format_RGB32);
    // The switch belongs to the class, not to this view. It is set back before the first check
    // because a failing check returns from the test, which would leave later tests running without
    // batching.
    GLGameWidget::SetBatchingForTesting(true);
    QCOMPARE(batched.size(), painted.size());
    // The same pictures sampled the same way: at most a level or two apart
    // where the two round a scaled edge differently.
    qint64 off = 0;
    for (int y = 0; y < batched.height(); ++y)
        for (int x = 0; x < batched.width(); ++x)
            off += Near(batched.pixel(x, y), painted.pixel(x, y), 8) ? 0 : 1;
    // Pictures are saved for any differing pixel, even when the number stays within the limit
    // below and the test passes.
    if (off > 0) {
        SaveFailure(batched, QStringLiteral("batched_%1").arg(tileSize));
        SaveFailure(painted, QStringLiteral("painted_%1").arg(tileSize));
    }
    // One pixel in a thousand may differ by more than 8 levels: 1118 of the 1118208 pixels at tile
    // size 64, 436 at 40.
    QVERIFY2(off <= qint64(batched.width()) * batched.height() / 1000, qPrintable(QString::number(off)));
}

// Supplies main with the application object that widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in a source file, and the generated code has to see the
// full class.
QTEST_MAIN(tst_GameScene)
#include "tst_gamescene.moc"
