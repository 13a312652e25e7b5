/*
 * Checks how a creature animates, walks, finds its map cell, keeps its effects and party state,
 * and how floating texts rise and fade above it. Many tests are table driven: a _data method fills
 * the rows and Qt Test runs the method of the same name once for each row. Time comes from a
 * manual clock, so a test decides when a frame or a step ends. The map is a singleton that
 * outlives each row, so init() empties and recentres it, while Walker() supplies a living creature
 * positioned at its centre.
 */
#include "StandInWorld.h"
#include "WorldFixture.h"
#include "WorldPieces.h"

#include "base/Clock.h"
#include "data/Item.h"
#include "world/Creature.h"
#include "world/CreatureDynamicText.h"
#include "world/CreatureEffect.h"
#include "world/CreatureEffectItem.h"
#include "world/GameMap.h"
#include "world/PartyMember.h"
#include "world/Tile.h"

#include <QtTest>

using namespace WorldFixture;
using WorldPieces::Effect;

namespace {

const Position kCentre(800, 800, 7);

// One SetAnimation() call to replay. The state is 'S' for standing, 'W' for walking or 'A' for
// attacking; 'D' for dead appears only as a result. Directions run from 1 to 8, and 0 means none.
struct Call
{
    char state;
    uint8_t direction;
};

} // namespace

// Lets a test table hold a column of this type. The macro specialises a Qt template, so it has to
// stand at global scope, outside the unnamed namespace that declares Call.
Q_DECLARE_METATYPE(QVector<Call>)

class tst_Creature : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void animationStateFollowsTheRules_data();
    void animationStateFollowsTheRules();
    void standingLoopsThroughItsFrames();
    void attackPlaysOnceThenStands();
    void stepSpreadsItsFramesOverTheStepTime();
    void stepDurationFollowsGroundAndSpeed_data();
    void stepDurationFollowsGroundAndSpeed();
    void walkOffsetSlidesIntoTheDrawingCell_data();
    void walkOffsetSlidesIntoTheDrawingCell();
    void walkingRegistersOnTheDrawingCell_data();
    void walkingRegistersOnTheDrawingCell();
    void walkingOffTheWindowRegistersNowhere_data();
    void walkingOffTheWindowRegistersNowhere();
    void windowAndScreenAroundTheCreature_data();
    void windowAndScreenAroundTheCreature();
    void outfitInvisibleWithoutOpaquePixel_data();
    void outfitInvisibleWithoutOpaquePixel();
    void effectReplacesOnlyItsKind_data();
    void effectReplacesOnlyItsKind();
    void oneShotEffectEndsWithItsCycle();
    void leavingThePartyEndsSharedExperience_data();
    void leavingThePartyEndsSharedExperience();
    void sharedExperienceNeedsShieldAndRecord_data();
    void sharedExperienceNeedsShieldAndRecord();
    void partyShieldWithoutGameStateOnlyStores();
    void floatingTextsSpreadOverFiveSlots();
    void floatingTextRisesAndFades_data();
    void floatingTextRisesAndFades();

private:
    std::shared_ptr<Creature> Walker(uint16_t speed = 220);
    // Owned by the fixture and replaced for every row; null outside init() and cleanup().
    ManualClock *m_clock = nullptr;
};

// Runs once before all tests. If loading the data fails here, Qt Test runs none of the test
// methods, so they can rely on the item and outfit types being there.
void tst_Creature::initTestCase()
{
    qRegisterMetaType<QVector<Call>>();
    QVERIFY(LoadData());
}

// Qt Test calls this before every row, not just before every test method, so neither elapsed time
// nor tiles carry over from one row to the next.
void tst_Creature::init()
{
    m_clock = new ManualClock();
    Clock::SetSource(m_clock);
    // Recentring keeps the tiles that lie inside both the old and the new window. Going straight
    // back to kCentre would therefore keep the tiles of the previous row; the detour to a window
    // that does not overlap drops them.
    GameMap::Instance().SetCentre(Position(5000, 5000, 7)); // release old tiles
    GameMap::Instance().SetCentre(kCentre);
}

void tst_Creature::cleanup()
{
    // The clock source is detached before the object is deleted, so Clock never holds a pointer to
    // freed memory.
    Clock::SetSource(nullptr);
    delete m_clock;
    m_clock = nullptr;
}

// Only the position is set here; the creature is not added to a tile. Tests that look at a tile's
// creature list have to call AddCreature() themselves.
std::shared_ptr<Creature> tst_Creature::Walker(uint16_t speed)
{
    const std::shared_ptr<Creature> c = Creature::Create(42);
    c->SetOutfitType(Outfit);
    c->SetHealthPercent(100);
    c->SetSpeed(speed);
    c->SetPresent(true);
    c->SetPosition(kCentre);
    return c;
}

void tst_Creature::animationStateFollowsTheRules_data()
{
    QTest::addColumn<int>("health");
    QTest::addColumn<int>("speed");
    QTest::addColumn<uint>("attackTime");
    QTest::addColumn<bool>("outfit");
    QTest::addColumn<QVector<Call>>("calls");
    QTest::addColumn<char>("state");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("frameCount");
    QTest::addColumn<int>("frameDuration");
    QTest::newRow("stand") << 100 << 220 << 2000u << true << QVector<Call>{{'S', 2}} << 'S' << 2 << 6 << int(kStandMs);
    // The later call is dropped as a whole: neither the state nor direction 4 of the attack gets
    // through. The 454 is the step time, 100 * 1000 / 220 cut to whole milliseconds.
    QTest::newRow("attack never interrupts a step")
        << 100 << 220 << 2000u << true << QVector<Call>{{'W', 2}, {'A', 4}} << 'W' << 2 << 4 << 454;
    // Doubling comes after the division is cut off: 2 * 454 = 908, whereas 200000 / 220 would give
    // 909.
    QTest::newRow("diagonal step takes twice as long")
        << 100 << 220 << 2000u << true << QVector<Call>{{'W', 6}} << 'W' << 6 << 4 << 908;
    // Direction 0 leaves the 7 from the first call in place, and since 7 is a diagonal the step
    // takes the doubled time.
    QTest::newRow("step without a direction keeps the old one")
        << 100 << 220 << 2000u << true << QVector<Call>{{'S', 7}, {'W', 0}} << 'W' << 7 << 4 << 908;
    QTest::newRow("creature that cannot walk")
        << 100 << 0 << 2000u << true << QVector<Call>{{'W', 3}} << 'W' << 3 << 4 << 0;
    // Twelve frames have to fit into 2000 ms, which leaves 2000 / 12 = 166 ms for each. In the
    // next row 3000 ms leave 250 ms for each, enough for the frames to keep their own kAttackMs.
    QTest::newRow("attack frames squeezed into the attack time")
        << 100 << 220 << 2000u << true << QVector<Call>{{'A', 1}} << 'A' << 1 << 12 << 166;
    QTest::newRow("attack frames that fit")
        << 100 << 220 << 3000u << true << QVector<Call>{{'A', 1}} << 'A' << 1 << 12 << int(kAttackMs);
    // Health 0 overrides the requested state: asking for 'S' gives 'D', a single frame that has no
    // duration and so never runs out.
    QTest::newRow("dead creature faces south")
        << 0 << 220 << 2000u << true << QVector<Call>{{'S', 2}} << 'D' << 3 << 1 << 0;
    QTest::newRow("dead creature keeps its direction without one")
        << 0 << 220 << 2000u << true << QVector<Call>{{'S', 0}} << 'D' << 3 << 1 << 0;
    // With outfit type 0 there are no frames to play, so 'W' is not taken over, yet the direction
    // of the call still is.
    QTest::newRow("without outfit the state stays")
        << 100 << 220 << 2000u << false << QVector<Call>{{'W', 2}} << 'S' << 2 << 0 << 0;
}

void tst_Creature::animationStateFollowsTheRules()
{
    QFETCH(int, health);
    QFETCH(int, speed);
    QFETCH(uint, attackTime);
    QFETCH(bool, outfit);
    QFETCH(QVector<Call>, calls);
    QFETCH(char, state);
    QFETCH(int, direction);
    QFETCH(int, frameCount);
    QFETCH(int, frameDuration);
    const std::shared_ptr<Creature> c = Walker(uint16_t(speed));
    if (!outfit)
        c->SetOutfitType(0);
    // Health and attack time go in before the calls are replayed, because SetAnimation() picks the
    // state and the frame time from them.
    c->SetHealthPercent(uint8_t(health));
    c->SetAttackTime(attackTime);
    for (const Call &call : calls)
        c->SetAnimation(call.state, call.direction);
    QCOMPARE(c->GetState(), state);
    QCOMPARE(int(c->GetDirection()), direction);
    QCOMPARE(int(c->GetFrameCount()), frameCount);
    QCOMPARE(c->GetFrameDuration(), frameDuration);
    QCOMPARE(int(c->GetFrameNumber()), 0);
}

// AdvanceAnimation() returns false while the cycle is still running and true once it is through.
// Each of the six frames lasts the full kStandMs: one millisecond less must not move on, and the
// sixth interval starts the cycle again at frame 0.
void tst_Creature::standingLoopsThroughItsFrames()
{
    const std::shared_ptr<Creature> c = Walker();
    c->Stand();
    for (int frame = 1; frame < 6; ++frame) {
        m_clock->AdvanceMs(kStandMs - 1);
        QVERIFY(!c->AdvanceAnimation());
        QCOMPARE(int(c->GetFrameNumber()), frame - 1);
        m_clock->AdvanceMs(1);
        QVERIFY(!c->AdvanceAnimation());
        QCOMPARE(int(c->GetFrameNumber()), frame);
    }
    m_clock->AdvanceMs(kStandMs);
    QVERIFY(c->AdvanceAnimation()); // restarts
    QCOMPARE(c->GetState(), 'S');
    QCOMPARE(int(c->GetFrameNumber()), 0);
}

void tst_Creature::attackPlaysOnceThenStands()
{
    const std::shared_ptr<Creature> c = Walker();
    c->SetAttackTime(3000);
    c->SetAnimation('A', 2);
    for (int frame = 1; frame < 12; ++frame) {
        m_clock->AdvanceMs(kAttackMs);
        QVERIFY(!c->AdvanceAnimation());
        QCOMPARE(c->GetState(), 'A');
    }
    // Eleven intervals have led to frame 11, the last one. The twelfth ends the attack, and the
    // creature stands facing the way it attacked.
    m_clock->AdvanceMs(kAttackMs);
    QVERIFY(c->AdvanceAnimation());
    QCOMPARE(c->GetState(), 'S');
    QCOMPARE(int(c->GetDirection()), 2);

    // Stand() on a creature without health gives 'D' instead of 'S'. That state has no end: even
    // after ten seconds AdvanceAnimation() reports nothing finished.
    c->SetHealthPercent(0);
    c->Stand();
    QCOMPARE(c->GetState(), 'D');
    m_clock->AdvanceMs(10000);
    QVERIFY(!c->AdvanceAnimation());
    QCOMPARE(c->GetState(), 'D');
}

void tst_Creature::stepSpreadsItsFramesOverTheStepTime()
{
    const std::shared_ptr<Creature> c = Walker(200); // 500 ms a step
    c->SetAnimation('W', 3);
    // For a step, GetFrameDuration() gives the time of the whole step, not of one frame as it does
    // for standing and attacking. The four frames share it, 125 ms each.
    QCOMPARE(c->GetFrameDuration(), 500);
    // The frame follows from the elapsed time as 4 * elapsed / 500, rounded down: 124 ms gives 0,
    // 125 ms gives 1 and 499 ms still gives 3. Only at 500 ms is the step over.
    const int frames[] = {0, 0, 1, 2, 3};
    const int at[] = {0, 124, 125, 250, 499};
    qint64 now = 0;
    for (int i = 0; i < 5; ++i) {
        m_clock->AdvanceMs(at[i] - now);
        now = at[i];
        QVERIFY(!c->AdvanceAnimation());
        QCOMPARE(int(c->GetFrameNumber()), frames[i]);
    }
    m_clock->AdvanceMs(1);
    QVERIFY(c->AdvanceAnimation());
    QCOMPARE(c->GetState(), 'S');

    // Speed 0 makes the step time 0, so the step is over at the first AdvanceAnimation() although
    // the clock has not moved. Nothing may divide by that speed or that duration.
    const std::shared_ptr<Creature> stuck = Walker(0);
    stuck->SetAnimation('W', 3);
    QVERIFY(stuck->AdvanceAnimation());
    QCOMPARE(stuck->GetState(), 'S');
}

// The step time is the ground speed times 1000, divided by the creature's speed and cut to whole
// milliseconds, then doubled for directions 5 to 8. Ground 150 at speed 220 gives 681, and 1362
// diagonally.
void tst_Creature::stepDurationFollowsGroundAndSpeed_data()
{
    QTest::addColumn<uint>("ground"); // 0: no tile
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("duration");
    QTest::newRow("no tile, straight") << 0u << 220 << 2 << 454;
    QTest::newRow("no tile, diagonal") << 0u << 220 << 5 << 908;
    QTest::newRow("ground 100") << uint(Ground) << 220 << 1 << 454;
    QTest::newRow("ground 150") << uint(SlowGround) << 220 << 4 << 681;
    QTest::newRow("ground 150, diagonal") << uint(SlowGround) << 220 << 8 << 1362;
    QTest::newRow("fast") << uint(Ground) << 900 << 3 << 111;
    QTest::newRow("cannot walk") << uint(Ground) << 0 << 3 << 0;
}

void tst_Creature::stepDurationFollowsGroundAndSpeed()
{
    QFETCH(uint, ground);
    QFETCH(int, speed);
    QFETCH(int, direction);
    QFETCH(int, duration);
    // Without a tile the creature walks as if on ground 100, which is why the rows without a tile
    // expect the same 454 and 908. Where there is one, it must lie at kCentre, since that is where
    // Walker() puts the creature.
    if (ground)
        GameMap::Instance().GetTile(kCentre, true)->AddItem(CreateItem(ground, 1), -1);
    const std::shared_ptr<Creature> c = Walker(uint16_t(speed));
    c->SetDirection(uint8_t(direction));
    QCOMPARE(c->GetStepDuration(), duration);
}

// The creature's position is already the cell it walks to, and the offset is relative to the cell
// it is drawn from. East and south start at -64 and end at 0; north and west start at 0 and end at
// -64, because there the drawing cell is the one being left. South after a quarter of the step:
// -64 + 16 = -48.
void tst_Creature::walkOffsetSlidesIntoTheDrawingCell_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("elapsed"); // of a 500 ms step (1000 ms diagonally)
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::newRow("north, half way") << 1 << 250 << 0 << -32;
    QTest::newRow("east, start") << 2 << 0 << -64 << 0;
    QTest::newRow("east, end") << 2 << 500 << 0 << 0;
    // The clock passes the end of the step without AdvanceAnimation() being called, so the state
    // is still 'W'. The offset has to stop at 0 rather than run on into the next cell.
    QTest::newRow("east, past the end") << 2 << 900 << 0 << 0;
    QTest::newRow("south, quarter") << 3 << 125 << 0 << -48;
    QTest::newRow("west, half way") << 4 << 250 << -32 << 0;
    QTest::newRow("south-west, half way") << 5 << 500 << -32 << -32;
    QTest::newRow("south-east, half way") << 6 << 500 << -32 << -32;
    QTest::newRow("north-west, half way") << 7 << 500 << -32 << -32;
    // After 7 of 1000 ms the creature has moved 0.448 units: x is -63.552 and y is -0.448.
    // Rounding to the nearest whole number gives -64 and 0; cutting off the fraction would give
    // -63 for x.
    QTest::newRow("north-east, rounded") << 8 << 7 << -64 << 0;
}

void tst_Creature::walkOffsetSlidesIntoTheDrawingCell()
{
    QFETCH(int, direction);
    QFETCH(int, elapsed);
    QFETCH(int, dx);
    QFETCH(int, dy);
    const std::shared_ptr<Creature> c = Walker(200);
    c->SetAnimation('W', uint8_t(direction));
    m_clock->AdvanceMs(elapsed);
    QCOMPARE(c->GetWalkOffset(), std::make_pair(dx, dy));
    c->Stand();
    QCOMPARE(c->GetWalkOffset(), std::make_pair(0, 0));
}

// The drawing cell takes the larger x and the larger y of the cell left and the cell entered.
// Walking south-west into (800, 800) starts at (801, 799), so the creature is drawn from (801,
// 800), which is neither of the two.
void tst_Creature::walkingRegistersOnTheDrawingCell_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("cellDx");
    QTest::addColumn<int>("cellDy");
    QTest::newRow("north") << 1 << 0 << 1;
    QTest::newRow("east") << 2 << 0 << 0;
    QTest::newRow("south") << 3 << 0 << 0;
    QTest::newRow("west") << 4 << 1 << 0;
    QTest::newRow("south-west") << 5 << 1 << 0;
    QTest::newRow("south-east") << 6 << 0 << 0;
    QTest::newRow("north-west") << 7 << 1 << 1;
    QTest::newRow("north-east") << 8 << 0 << 1;
}

void tst_Creature::walkingRegistersOnTheDrawingCell()
{
    QFETCH(int, direction);
    QFETCH(int, cellDx);
    QFETCH(int, cellDy);
    const std::shared_ptr<Creature> c = Walker();
    GameMap &map = GameMap::Instance();
    map.GetTile(kCentre, true)->AddCreature(c);
    // Starting the step moves the creature from the tile it was added to onto the tile of its
    // drawing cell.
    c->SetAnimation('W', uint8_t(direction));
    const Position cell(uint16_t(kCentre.x + cellDx), uint16_t(kCentre.y + cellDy), kCentre.z);
    QCOMPARE(c->GetDrawingCell(), cell);
    QCOMPARE(c->GetTilePosition(), cell);
    // The lookup does not create a tile, and only the one at kCentre was made above. For any other
    // cell, the tile must have come from SetAnimation().
    const std::shared_ptr<Tile> tile = map.GetTile(cell, false);
    QVERIFY(tile);
    QCOMPARE(tile->GetCreatures(), std::vector<std::shared_ptr<Creature>>{c});
    if (cell != kCentre)
        QVERIFY(map.GetTile(kCentre, false)->GetCreatures().empty());
}

// In each row the drawing cell falls outside the window: x 813 where the last column is 812, y 809
// where the last row is 808, and floor 15 where tiles end at floor 14.
void tst_Creature::walkingOffTheWindowRegistersNowhere_data()
{
    QTest::addColumn<Position>("position");
    QTest::addColumn<int>("direction");
    QTest::newRow("east edge walking west") << Position(kCentre.x + 12, kCentre.y, 7) << 4;
    QTest::newRow("south edge walking north") << Position(kCentre.x, kCentre.y + 8, 7) << 1;
    QTest::newRow("preview creature on floor 15") << Position(2048, 2048, 15) << 7;
}

void tst_Creature::walkingOffTheWindowRegistersNowhere()
{
    QFETCH(Position, position);
    QFETCH(int, direction);
    const std::shared_ptr<Creature> c = Walker();
    c->SetPosition(position);
    // The walk starts all the same, but with no tile to move to, the registered position must stay
    // exactly as it was.
    const Position before = c->GetTilePosition();
    c->SetAnimation('W', uint8_t(direction));
    QCOMPARE(c->GetState(), 'W');
    QCOMPARE(c->GetTilePosition(), before);
}

// The window reaches 11 cells west, 12 east, 7 north and 8 south, so it is not symmetric. The
// screen is smaller, 10 cells sideways and 6 up or down, and takes in the creature's own floor
// only. From floor 7 the window does not reach underground floor 8.
void tst_Creature::windowAndScreenAroundTheCreature_data()
{
    QTest::addColumn<Position>("p");
    QTest::addColumn<bool>("inWindow");
    QTest::addColumn<bool>("onScreen");
    const int x = kCentre.x, y = kCentre.y;
    QTest::newRow("own cell") << kCentre << true << true;
    QTest::newRow("10 east") << Position(x + 10, y, 7) << true << true;
    QTest::newRow("11 east") << Position(x + 11, y, 7) << true << false;
    QTest::newRow("12 east") << Position(x + 12, y, 7) << true << false;
    QTest::newRow("13 east") << Position(x + 13, y, 7) << false << false;
    QTest::newRow("11 west") << Position(x - 11, y, 7) << true << false;
    QTest::newRow("12 west") << Position(x - 12, y, 7) << false << false;
    QTest::newRow("6 north") << Position(x, y - 6, 7) << true << true;
    QTest::newRow("7 north") << Position(x, y - 7, 7) << true << false;
    QTest::newRow("8 north") << Position(x, y - 8, 7) << false << false;
    QTest::newRow("8 south") << Position(x, y + 8, 7) << true << false;
    QTest::newRow("9 south") << Position(x, y + 9, 7) << false << false;
    QTest::newRow("floor above") << Position(x, y, 6) << true << false;
    QTest::newRow("underground") << Position(x, y, 8) << false << false;
}

void tst_Creature::windowAndScreenAroundTheCreature()
{
    QFETCH(Position, p);
    QFETCH(bool, inWindow);
    QFETCH(bool, onScreen);
    const std::shared_ptr<Creature> c = Walker();
    QCOMPARE(c->IsInMapWindow(p), inWindow);
    QCOMPARE(c->IsOnScreen(p), onScreen);
}

void tst_Creature::outfitInvisibleWithoutOpaquePixel_data()
{
    QTest::addColumn<uint>("outfit");
    QTest::addColumn<bool>("invisible");
    QTest::newRow("solid look") << uint(Outfit) << false;
    QTest::newRow("translucent look") << uint(GhostOutfit) << true;
    // A look that is not in the data does not count as invisible, while a known look without any
    // frames does.
    QTest::newRow("unknown look") << 777777u << false;
    QTest::newRow("look without frames") << uint(Blank) << true;
}

void tst_Creature::outfitInvisibleWithoutOpaquePixel()
{
    QFETCH(uint, outfit);
    QFETCH(bool, invisible);
    const std::shared_ptr<Creature> c = Creature::Create(1);
    c->SetOutfitType(outfit);
    QCOMPARE(c->IsOutfitInvisible(), invisible);
}

// An effect without the flag replaces one of the same origin whose item types match in the same
// order; its id plays no part, as 1 replaces 3 in the first row. A flagged effect goes by its id
// alone, so 7 replaces 7 although origin and items differ.
void tst_Creature::effectReplacesOnlyItsKind_data()
{
    QTest::addColumn<uint>("id");
    QTest::addColumn<int>("origin");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QVector<uint>>("types");
    QTest::addColumn<bool>("replaces");
    // The creature already has a one-shot effect from origin 2 with the
    // items (Sparkle, Glow) and a flagged effect id 7 with a Chair.
    QTest::newRow("same origin and item types") << 1u << 2 << false << QVector<uint>{Sparkle, Glow} << true;
    QTest::newRow("items in the other order") << 1u << 2 << false << QVector<uint>{Glow, Sparkle} << false;
    QTest::newRow("other origin") << 1u << 3 << false << QVector<uint>{Sparkle, Glow} << false;
    QTest::newRow("fewer items") << 1u << 2 << false << QVector<uint>{Sparkle} << false;
    QTest::newRow("flagged, same id, other items") << 7u << 1 << true << QVector<uint>{Glow} << true;
    QTest::newRow("flagged, other id") << 8u << 1 << true << QVector<uint>{Chair} << false;
}

void tst_Creature::effectReplacesOnlyItsKind()
{
    QFETCH(uint, id);
    QFETCH(int, origin);
    QFETCH(bool, replace);
    QFETCH(QVector<uint>, types);
    QFETCH(bool, replaces);
    const std::shared_ptr<Creature> c = Walker();
    c->AddEffect(Effect(3, 2, false, {Sparkle, Glow}));
    c->AddEffect(Effect(7, 2, true, {Chair}));
    auto added = std::make_shared<CreatureEffect>();
    added->id = id;
    added->origin = uint8_t(origin);
    added->replace = replace;
    uint8_t x = 0;
    for (uint type : types)
        added->items.push_back(std::make_shared<CreatureEffectItem>(x++, 0, type));
    c->AddEffect(added);
    // Replacing removes the old effect and appends the new one, so the new effect is last in the
    // list in both cases.
    QCOMPARE(int(c->GetEffects().size()), replaces ? 2 : 3);
    QCOMPARE(c->GetEffects().back(), added);
}

void tst_Creature::oneShotEffectEndsWithItsCycle()
{
    const std::shared_ptr<Creature> c = Walker();
    c->AddEffect(Effect(1, 3, false, {Sparkle}));
    c->AddEffect(Effect(2, 3, true, {Glow}));
    // Neither of these items counts as animated, so this effect has no cycle that could end. It
    // alone is left further down, where UpdateEffects() returns false.
    c->AddEffect(Effect(3, 3, false, {Chair, 424242}));
    QVERIFY(c->HasAnimatedEffectItems());
    QVERIFY(c->UpdateEffects(100000));
    QCOMPARE(int(c->GetEffects().size()), 3);
    QVERIFY(c->UpdateEffects(100000)); // the sparkle's cycle ends, the flagged glow loops on
    QCOMPARE(int(c->GetEffects().size()), 2);
    QCOMPARE(c->GetEffects().front()->id, 2u);
    c->RemoveEffect(2);
    QVERIFY(!c->HasAnimatedEffectItems());
    QVERIFY(!c->UpdateEffects(100000));
    QCOMPARE(int(c->GetEffects().size()), 1); // a still effect stays until replaced
    c->ClearEffects();
    QVERIFY(c->GetEffects().empty());
}

// Shields 3 to 8 mean being in the party. Any other value resets the member record's shared
// experience state from 2 to 0.
void tst_Creature::leavingThePartyEndsSharedExperience_data()
{
    QTest::addColumn<int>("shield");
    QTest::addColumn<int>("stateAfter");
    QTest::newRow("no shield") << 0 << 0;
    QTest::newRow("shield 2") << 2 << 0;
    QTest::newRow("shield 3") << 3 << 2;
    QTest::newRow("shield 8") << 8 << 2;
    QTest::newRow("shield 9") << 9 << 0;
}

void tst_Creature::leavingThePartyEndsSharedExperience()
{
    QFETCH(int, shield);
    QFETCH(int, stateAfter);
    StandInWorld world;
    // The record is found through the creature's id, and 42 is the id Walker() uses. StandInWorld
    // has to live until the end of the test, as it provides the records.
    const auto member = world.AddPartyMember(42);
    member->SetShield(5);
    QVERIFY(member);
    member->SetSharedExpState(2);
    const std::shared_ptr<Creature> c = Walker();
    c->SetPartyShield(uint8_t(shield));
    QCOMPARE(int(c->GetPartyShield()), shield);
    QCOMPARE(int(member->GetSharedExpState()), stateAfter);
    Creature::Create(43)->SetPartyShield(0); // no record: nothing to end
}

// Four things must hold together: the creature's shield is a party one, a record exists for its
// id, the record's own shield is a party one, and the record's state is not 0.
void tst_Creature::sharedExperienceNeedsShieldAndRecord_data()
{
    QTest::addColumn<int>("creatureShield");
    QTest::addColumn<bool>("withRecord");
    QTest::addColumn<int>("recordShield");
    QTest::addColumn<int>("recordState");
    QTest::addColumn<bool>("active");
    QTest::newRow("member with active record") << 4 << true << 4 << 1 << true;
    QTest::newRow("record state 4") << 4 << true << 4 << 4 << true;
    QTest::newRow("record state 0") << 4 << true << 4 << 0 << false;
    QTest::newRow("record out of the party") << 4 << true << 2 << 1 << false;
    QTest::newRow("no record") << 4 << false << 0 << 0 << false;
    QTest::newRow("creature out of the party") << 0 << true << 4 << 1 << false;
}

void tst_Creature::sharedExperienceNeedsShieldAndRecord()
{
    QFETCH(int, creatureShield);
    QFETCH(bool, withRecord);
    QFETCH(int, recordShield);
    QFETCH(int, recordState);
    QFETCH(bool, active);
    StandInWorld world;
    const std::shared_ptr<Creature> c = Walker();
    // The shield is set before the record exists. Setting shield 0 afterwards would reset the
    // record's state, and the last row would then pass without testing the creature's own shield.
    c->SetPartyShield(uint8_t(creatureShield));
    if (withRecord) {
        const auto member = world.AddPartyMember(c->GetId());
        member->SetShield(uint8_t(recordShield));
        member->SetSharedExpState(uint8_t(recordState));
    }
    QCOMPARE(c->IsSharedExpActive(), active);
}

// No StandInWorld is created here, so there is no record to consult or reset. The shield is still
// stored, and leaving the party with shield 1 must work too.
void tst_Creature::partyShieldWithoutGameStateOnlyStores()
{
    const std::shared_ptr<Creature> c = Walker();
    c->SetPartyShield(5);
    QVERIFY(c->IsPartyMember());
    QVERIFY(!c->IsSharedExpActive());
    c->SetPartyShield(1);
    QCOMPARE(int(c->GetPartyShield()), 1);
}

void tst_Creature::floatingTextsSpreadOverFiveSlots()
{
    const std::shared_ptr<Creature> c = Walker();
    // The sixth text starts over at the first slot. Each text is destroyed before the next is
    // made, so the slot follows the number of texts made, not the number still alive.
    const int expected[] = {0, 30, -30, 15, -15, 0};
    for (int x : expected) {
        const CreatureDynamicText text(c, 12, 180, 0);
        QCOMPARE(text.GetOffsetX(), x);
        QCOMPARE(text.GetOffsetY(), 0);
        QCOMPARE(text.GetStartTime(), uint64_t(Clock::NowMs()));
    }
}

// A text lives 1500 ms and rises 48 units evenly, so 36 at 1125 ms. It stays opaque for the first
// half and then fades to 0.5, which makes 0.75 at 1125 ms. It expires only after 1500 ms, and from
// then on rise and opacity keep their last values.
void tst_Creature::floatingTextRisesAndFades_data()
{
    QTest::addColumn<qint64>("age");
    QTest::addColumn<double>("rise");
    QTest::addColumn<double>("opacity");
    QTest::addColumn<bool>("expired");
    QTest::newRow("new") << qint64(0) << 0.0 << 1.0 << false;
    QTest::newRow("half its life") << qint64(750) << 24.0 << 1.0 << false;
    QTest::newRow("fading") << qint64(1125) << 36.0 << 0.75 << false;
    QTest::newRow("last moment") << qint64(1500) << 48.0 << 0.5 << false;
    QTest::newRow("over") << qint64(1501) << 48.0 << 0.5 << true;
    // Made before the clock was set back: over, not held for the minute.
    QTest::newRow("clock set back") << qint64(-60000) << 0.0 << 1.0 << true;
}

void tst_Creature::floatingTextRisesAndFades()
{
    QFETCH(qint64, age);
    QFETCH(double, rise);
    QFETCH(double, opacity);
    QFETCH(bool, expired);
    const CreatureDynamicText text(Walker(), 7, 1, 2);
    // The sum is formed with signed numbers, so that the negative age counts back from the start
    // time.
    const uint64_t now = uint64_t(qint64(text.GetStartTime()) + age);
    QCOMPARE(text.GetRise(now), rise);
    QCOMPARE(text.GetOpacity(now), opacity);
    QCOMPARE(text.IsExpired(now), expired);
}

QTEST_MAIN(tst_Creature)
#include "tst_creature.moc"
