/*
 * Checks how tiles and the game state answer once creatures are registered. A test opens a
 * Session, gives its creatures a position and adds them to the session's state, then asks the tile
 * or the state. Between tests init() puts in a manual clock and recentres the shared map.
 * PlayerSession and GameMap are shared as well, so a test that sets a local player or a handler
 * takes it out again at its end.
 */
#include "WorldPieces.h"
#include "WorldSession.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/Item.h"
#include "world/Creature.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <QtTest>

// The world's rules that ask the current game state about its creatures:
// which creatures block walking on a tile and where they stand, the
// creatures whose effects animate, and the creatures an area change
// forgets. The rules of the tiles, creatures and map themselves are tested
// in tests/world.

using namespace WorldFixture;
using namespace WorldPieces;

namespace {

const Position kCentre(800, 800, 7);

// The creature is complete but not yet in a game state; the caller adds it.
std::shared_ptr<Creature> Walker(uint16_t speed = 220)
{
    const std::shared_ptr<Creature> c = Creature::Create(42);
    c->SetOutfitType(Outfit);
    c->SetHealthPercent(100);
    c->SetSpeed(speed);
    c->SetPresent(true);
    c->SetPosition(kCentre);
    return c;
}

} // namespace

class tst_WorldCreatures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void creaturesBlockUnlessExempt_data();
    void creaturesBlockUnlessExempt();
    void walkTestFollowsACreatureThatMoves();
    void animatedEffectsRegisterWithTheGameState();
    void areaChangeForgetsCreaturesButThePlayer();

private:
    ManualClock *m_clock = nullptr;
};

void tst_WorldCreatures::initTestCase() { QVERIFY(LoadData()); }

void tst_WorldCreatures::init()
{
    m_clock = new ManualClock();
    Clock::SetSource(m_clock);
    // The detour over a far centre matters: tiles of an earlier test lie around the same kCentre
    // and would otherwise still be in the window.
    GameMap::Instance().SetCentre(Position(5000, 5000, 7)); // release old tiles
    GameMap::Instance().SetCentre(kCentre);
}

void tst_WorldCreatures::cleanup()
{
    // The source is taken away before the clock is deleted, so Clock is not left with a pointer to
    // a freed object.
    Clock::SetSource(nullptr);
    delete m_clock;
    m_clock = nullptr;
}

void tst_WorldCreatures::creaturesBlockUnlessExempt_data()
{
    QTest::addColumn<char>("kind");
    QTest::addColumn<bool>("blocking");
    QTest::addColumn<bool>("passable");
    QTest::addColumn<bool>("blinking");
    QTest::addColumn<int>("health");
    QTest::addColumn<bool>("localPlayer");
    QTest::addColumn<bool>("walkable");
    // The first row is the base case; the passable, blinking and dead monster rows each change one
    // value of it and become walkable. The blinking player differs from the blinking monster only
    // in its kind, which shows that blinking exempts 'M' but not 'P'.
    QTest::newRow("monster blocks") << 'M' << true << false << false << 100 << false << false;
    QTest::newRow("passable monster") << 'M' << true << true << false << 100 << false << true;
    QTest::newRow("blinking monster") << 'M' << true << false << true << 100 << false << true;
    QTest::newRow("blinking player still blocks") << 'P' << true << false << true << 100 << false << false;
    QTest::newRow("non-blocking npc") << 'N' << false << false << false << 100 << false << true;
    QTest::newRow("dead monster") << 'M' << true << false << false << 0 << false << true;
    QTest::newRow("local player") << 'P' << true << false << false << 100 << true << true;
}

void tst_WorldCreatures::creaturesBlockUnlessExempt()
{
    QFETCH(char, kind);
    QFETCH(bool, blocking);
    QFETCH(bool, passable);
    QFETCH(bool, blinking);
    QFETCH(int, health);
    QFETCH(bool, localPlayer);
    QFETCH(bool, walkable);
    Session session;
    const std::shared_ptr<Tile> tile = MakeTile(Items({Ground}));
    const std::shared_ptr<Creature> c = Creature::Create(77);
    c->SetKind(kind);
    c->SetBlocking(blocking);
    c->SetPassable(passable);
    c->SetBlinking(blinking);
    c->SetHealthPercent(uint8_t(health));
    c->SetPosition(tile->GetPosition());
    c->SetPresent(true);
    session.State().AddCreature(c);
    // Being the local player depends on this pointer, not on the kind: a 'P' without it still
    // blocks.
    if (localPlayer)
        PlayerSession::Instance().localPlayer = c;
    // The second argument says whether creatures count. With true the row's answer is expected,
    // with false the bare ground is walkable whatever stands on it.
    QCOMPARE(tile->IsWalkable(false, true), walkable);
    QVERIFY(tile->IsWalkable(false, false));
    PlayerSession::Instance().localPlayer.reset();
}

// The places a look-up found are kept: a creature that moves afterwards must
// still count where it went, and no longer where it was.
void tst_WorldCreatures::walkTestFollowsACreatureThatMoves()
{
    Session session;
    const std::shared_ptr<Tile> from = MakeTile(Items({Ground}));
    const auto to = std::make_shared<Tile>(Position(301, 300, 7));
    to->AddItem(CreateItem(Ground, 1), 0);
    // The test adds this creature to neither tile; only its position and its place in the game
    // state tie it to one.
    const std::shared_ptr<Creature> c = Creature::Create(78);
    c->SetKind('M');
    c->SetBlocking(true);
    c->SetHealthPercent(100);
    c->SetPosition(from->GetPosition());
    c->SetPresent(true);
    session.State().AddCreature(c);
    // These look-ups have to come before the move: they let the first place be kept, so the checks
    // after SetPosition() would fail on a stale one.
    QVERIFY(!from->GetPassability().walkable);
    QVERIFY(to->GetPassability().walkable);
    c->SetPosition(to->GetPosition());
    QVERIFY(!to->GetPassability().walkable);
    QVERIFY(from->GetPassability().walkable);
    QVERIFY(!to->IsWalkable(false, true));
}

void tst_WorldCreatures::animatedEffectsRegisterWithTheGameState()
{
    Session session;
    GameState &state = session.State();
    const std::shared_ptr<Creature> c = Walker();
    state.AddCreature(c);
    c->AddEffect(Effect(5, 1, true, {Chair}));
    // The Chair effect alone does not register the creature, the Glow effect does: what the effect
    // shows decides, not merely having one.
    QVERIFY(!state.HasEffectCreature(c.get()));
    c->AddEffect(Effect(6, 1, true, {Glow}));
    QVERIFY(state.HasEffectCreature(c.get()));
    c->AddEffect(Effect(1, 1, false, {Sparkle}));
    c->RemoveFlaggedEffects();
    // The two effects made with true are removed and the Sparkle made with false stays, which is
    // enough to keep the creature registered.
    QCOMPARE(int(c->GetEffects().size()), 1);
    QVERIFY(state.HasEffectCreature(c.get()));
    GameMap::Instance().Tick(100000);
    GameMap::Instance().Tick(100000); // the one-shot sparkle ends
    QVERIFY(c->GetEffects().empty());
    // Nothing is unregistered by hand here: the end of the last effect takes the creature off the
    // state's list.
    QVERIFY(!state.HasEffectCreature(c.get()));
}

void tst_WorldCreatures::areaChangeForgetsCreaturesButThePlayer()
{
    WorldFixture::Session session;
    GameState &state = session.State();
    GameMap &map = GameMap::Instance();
    map.SetCentre(Position(2200, 2200, 7));
    const std::shared_ptr<Tile> tile = map.GetTile(Position(2200, 2200, 7), true);
    const std::shared_ptr<Creature> player = Creature::Create(1);
    const std::shared_ptr<Creature> other = Creature::Create(2);
    for (const auto &c : {player, other}) {
        c->SetHealthPercent(100);
        c->SetPresent(true);
        c->SetPosition(tile->GetPosition());
        state.AddCreature(c);
        // The creatures go into the state and onto the tile, so that the checks below can tell the
        // two apart.
        tile->AddCreature(c);
    }
    // Has to be set before the area changes, since it is what marks creature 1 as the one to keep.
    PlayerSession::Instance().localPlayer = player;
    int oldArea = 0;
    map.SetAreaChangeHandler([&](int id) { oldArea = id; });
    const int before = map.GetAreaId();
    map.SetAreaId(before);
    QCOMPARE(oldArea, 0);
    // The handler is given the area that is left, not the new one, so a change from before to
    // before + 1 hands over before.
    map.SetAreaId(before + 1);
    QCOMPARE(map.GetAreaId(), before + 1);
    QCOMPARE(oldArea, before);
    QCOMPARE(state.FindCreature(1), player);
    QVERIFY(!state.FindCreature(2));
    QCOMPARE(int(tile->GetCreatures().size()), 2); // tiles are left alone
    // The handler holds a reference to the local oldArea while the map outlives this test, so it
    // must be gone before the function returns.
    map.SetAreaChangeHandler(nullptr);
    PlayerSession::Instance().localPlayer.reset();
}

QTEST_MAIN(tst_WorldCreatures)
#include "tst_worldcreatures.moc"
