// Each painted frame advances the cursor ring, the step offsets of the
// grid and the tooltip; the input services find the cell under the cursor
// on the grid only, whatever the step animation's shift, the walking
// direction of the held keys, and cycle the attack target through the
// monsters of the battle list.
#include "MainWindowFixture.h"
#include "WorldFixture.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "platform/HeldKeys.h"
#include "ui/widgets/dlg_tooltip_game.h"
#include "world/Creature.h"

#include <QtTest>

namespace {

// Stands in for the running program in these tests: a shown main window whose time moves when a
// test advances the manual clock. The base fixture builds the window and the state first, then
// this part takes over the clock.
struct FrameFixture : MainWindowFixture
{
    FrameFixture()
    {
        // The source is set before the window is shown, so that frames painted while it is being
        // exposed already read the manual clock.
        Clock::SetSource(&clock);
        window->show();
        // Tests below compare screen positions and sizes, which can be relied on once the window
        // system has really put the window up.
        QVERIFY2(QTest::qWaitForWindowExposed(window.get()), "main window shown");
    }
    ~FrameFixture()
    {
        // The player session is a singleton and outlives the fixture; a player left in it would be
        // found by the next test's window.
        PlayerSession::Instance().localPlayer.reset();
        // The clock is a member and is destroyed before the base fixture with its window, so the
        // global source must let go of it here or it would point to a dead object.
        Clock::SetSource(nullptr);
    }
    ManualClock clock;
};

} // namespace

// Each test run builds its own FrameFixture, so window fields set by one data row do not reach the
// next. What does outlive a row is the loaded data and the singletons for the clock, the player
// and the held keys, which the fixture or the test itself has to reset.
class TstFrameUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(WorldFixture::LoadData()); }
    void cursorRingShrinksAtAnyFrameRate_data();
    void cursorRingShrinksAtAnyFrameRate();
    void stepShiftsGridAgainstPlayerOffset_data();
    void stepShiftsGridAgainstPlayerOffset();
    void gridIsNotShiftedWithoutStep();
    void stepEndsWhenPlayerStopsWalking();
    void hoverFindsCellOnGridOnly_data();
    void hoverFindsCellOnGridOnly();
    void tooltipStaysInsideMainWindow();
    void heldKeysGiveWalkDirection_data();
    void heldKeysGiveWalkDirection();
    void targetCyclesThroughMonsters_data();
    void targetCyclesThroughMonsters();
};

// The rows fix one speed: the radius starts at 100 and loses 1 for each 3 ms, reaching 0 after 300
// ms, however the time is cut into frames.
void TstFrameUpdate::cursorRingShrinksAtAnyFrameRate_data()
{
    QTest::addColumn<qint64>("frameUs");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("radius");
    QTest::newRow("frame of no time") << qint64(0) << 1 << 100;
    // 400 ms is more than the ring lasts: the plain sum would give about -33, so the radius has to
    // stop at 0.
    QTest::newRow("one long frame") << qint64(400000) << 1 << 0;
    // Nine frames of 16666 us make 149994 us, just short of 150 ms. That is 49 whole steps of 3
    // ms, hence 51 and not 50.
    QTest::newRow("60 fps for 0.15 s") << qint64(16666) << 9 << 51;
    // Each frame is a third of a step, so the rest must be carried from frame to frame; dropped
    // each time, it would leave the radius at 100.
    QTest::newRow("1000 fps for 0.15 s") << qint64(1000) << 150 << 50;
    // Here a frame is shorter than a millisecond, so rounding frame times to whole milliseconds
    // would lose the time or count too much of it.
    QTest::newRow("4000 fps for 0.3 s") << qint64(250) << 1200 << 0;
}

void TstFrameUpdate::cursorRingShrinksAtAnyFrameRate()
{
    QFETCH(qint64, frameUs);
    QFETCH(int, frames);
    QFETCH(int, radius);
    FrameFixture f;
    f.window->ShowCursorRing();
    for (int i = 0; i < frames; ++i)
        f.window->UpdateFrame(frameUs);
    QCOMPARE(f.window->GetCursorMarkRadius(), radius);
}

// A diagonal step applies one rule on each axis: south-west takes -px across and -py - 64 down.
// The direction numbers are the ones the held-key test expects too.
void TstFrameUpdate::stepShiftsGridAgainstPlayerOffset_data()
{
    // Horizontal and vertical rule: 'e' -px - 64, 'w' -px, 's' -py - 64,
    // 'n' -py, '0' no shift.
    QTest::addColumn<int>("direction");
    QTest::addColumn<char>("horizontal");
    QTest::addColumn<char>("vertical");
    QTest::newRow("north") << 1 << '0' << 'n';
    QTest::newRow("east") << 2 << 'e' << '0';
    QTest::newRow("south") << 3 << '0' << 's';
    QTest::newRow("west") << 4 << 'w' << '0';
    QTest::newRow("south-west") << 5 << 'w' << 's';
    QTest::newRow("south-east") << 6 << 'e' << 's';
    QTest::newRow("north-west") << 7 << 'w' << 'n';
    QTest::newRow("north-east") << 8 << 'e' << 'n';
}

void TstFrameUpdate::stepShiftsGridAgainstPlayerOffset()
{
    QFETCH(int, direction);
    QFETCH(char, horizontal);
    QFETCH(char, vertical);
    FrameFixture f;
    auto player = std::make_shared<Creature>(7);
    player->SetPosition(Position(100, 100, 7));
    player->SetHealthPercent(100);
    player->SetOutfitType(WorldFixture::Outfit);
    // The creature and the window each hold their own part of the step, so both are started with
    // the same direction.
    player->SetAnimation('W', uint8_t(direction));
    PlayerSession::Instance().localPlayer = player;
    f.window->StartWalkAnimation(uint8_t(direction), 400);
    // The clock and the frame length below must tell the same 100 ms, a quarter of the 400 ms
    // step.
    f.clock.AdvanceMs(100);
    f.window->UpdateFrame(100000);
    // The expected shift is worked out from the player's own offset rather than a fixed number.
    // With px = -48, for example, east gives 48 - 64 = -16 and west gives 48.
    const auto offset = player->GetWalkOffset();
    const int px = offset.first, py = offset.second;
    const int x = horizontal == 'e' ? -px - 64 : horizontal == 'w' ? -px : 0;
    const int y = vertical == 's' ? -py - 64 : vertical == 'n' ? -py : 0;
    QCOMPARE(f.window->GetMapPixelOffset(), QPoint(x, y));
    QCOMPARE(f.window->GetStepDurationMs(), qint64(400));
    QCOMPARE(f.window->GetStepElapsedMs(), qint64(100));
}

// Offsets left over from a step must not move the grid: with the active flag at 0 the result is a
// zero shift although both fields are set.
void TstFrameUpdate::gridIsNotShiftedWithoutStep()
{
    FrameFixture f;
    f.window->walkOffsetX = -30;
    f.window->walkOffsetY = -12;
    f.window->walkAnimationActive = 0;
    QCOMPARE(f.window->GetMapPixelOffset(), QPoint());
}

void TstFrameUpdate::stepEndsWhenPlayerStopsWalking()
{
    FrameFixture f;
    auto player = std::make_shared<Creature>(7);
    player->SetPosition(Position(100, 101, 7));
    player->SetHealthPercent(100);
    player->SetOutfitType(WorldFixture::Outfit);
    player->SetAnimation('W', 3);
    PlayerSession::Instance().localPlayer = player;
    // Even with a duration of zero the step counts as active until a frame is processed, as the
    // next check shows.
    f.window->StartWalkAnimation(3, 0);
    QCOMPARE(f.window->walkAnimationActive, 1);
    player->Stand();
    // After this frame the step is over and the view centre is the player's own cell.
    f.window->UpdateFrame(1000);
    QCOMPARE(f.window->walkAnimationActive, 0);
    QCOMPARE(f.window->GetViewCentre(), Position(100, 101, 7));
}

void TstFrameUpdate::hoverFindsCellOnGridOnly_data()
{
    // The point in tiles plus pixels, the grid shift, the cell hit.
    QTest::addColumn<QPoint>("tiles");
    QTest::addColumn<QPoint>("pixels");
    QTest::addColumn<QPoint>("shift");
    QTest::addColumn<bool>("hit");
    QTest::addColumn<QPoint>("cell");
    QTest::newRow("first cell") << QPoint(0, 0) << QPoint(1, 1) << QPoint() << true << QPoint(0, 0);
    QTest::newRow("inner cell") << QPoint(3, 2) << QPoint(1, 1) << QPoint() << true << QPoint(3, 2);
    // The point is 5 pixels in and the grid starts at 10, so it lies at -5 on the grid. Dividing
    // that by the tile size would truncate to cell 0, so negative values have to be turned away
    // first.
    QTest::newRow("left of shifted grid") << QPoint(0, 0) << QPoint(5, 5) << QPoint(10, 0) << false << QPoint();
    QTest::newRow("above shifted grid") << QPoint(0, 0) << QPoint(5, 5) << QPoint(0, 10) << false << QPoint();
    // A grid moved one pixel west puts the point 2 pixels into its tile instead of 1, still in the
    // same cell.
    QTest::newRow("grid shifted west") << QPoint(2, 1) << QPoint(1, 1) << QPoint(-1, 0) << true << QPoint(2, 1);
}

void TstFrameUpdate::hoverFindsCellOnGridOnly()
{
    QFETCH(QPoint, tiles);
    QFETCH(QPoint, pixels);
    QFETCH(QPoint, shift);
    QFETCH(bool, hit);
    QFETCH(QPoint, cell);
    FrameFixture f;
    MainWindow &w = *f.window;
    const int t = w.GetTileSize();
    QVERIFY(t > 0);
    w.walkOffsetX = shift.x();
    w.walkOffsetY = shift.y();
    // Cell 9, 9 is in none of the rows, so it shows whether the call wrote the fields or left them
    // alone.
    w.hoverCol = w.hoverRow = 9;
    // The point is built inside the game area from the real tile size, then turned into the screen
    // coordinates that both calls take.
    const QPoint global = w.GetGameArea()->mapToGlobal(tiles * t + pixels);
    w.UpdateHoverCell(global);
    QCOMPARE(w.cursorOverMap, hit);
    w.UpdateHoveredCreature(global);
    if (hit) {
        QCOMPARE(QPoint(w.hoverCol, w.hoverRow), cell);
        QCOMPARE(QPoint(w.lastHoverCol, w.lastHoverRow), cell);
    } else {
        // A miss keeps the old column and row, so they mean nothing unless cursorOverMap is true.
        QCOMPARE(QPoint(w.hoverCol, w.hoverRow), QPoint(9, 9));
        QCOMPARE(w.lastHoverCol, -1);
    }
}

void TstFrameUpdate::tooltipStaysInsideMainWindow()
{
    FrameFixture f;
    MainWindow &w = *f.window;
    dlg_tooltip_game *tooltip = f.windows->tooltipWindow;
    QVERIFY(tooltip);
    tooltip->SetText(QStringLiteral("A fairly long line of tooltip text"));
    w.tooltipOwner = 8;
    w.tooltipChanged = true;
    // The window's own area on the screen, inside the frame.
    const QRect main(w.mapToGlobal(QPoint(0, 0)), w.size());
    // The anchor is 5 pixels from the right edge, too little room for the long text, so the
    // tooltip is moved left until the right edges meet. Vertically it has room and sits 12 below
    // the anchor: 100 + 12 = 112.
    w.tooltipAnchor = QPoint(main.x() + main.width() - 5, main.y() + 100);
    w.UpdateTooltip();
    QVERIFY(tooltip->isVisible());
    QCOMPARE(tooltip->x() + tooltip->width(), main.x() + main.width());
    QCOMPARE(tooltip->y(), main.y() + 112);
    QVERIFY(!w.tooltipChanged);
    w.HideTooltip();
    QVERIFY(!tooltip->isVisible());
}

void TstFrameUpdate::heldKeysGiveWalkDirection_data()
{
    QTest::addColumn<QVector<int>>("keys");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("direction");
    QTest::newRow("up and right") << QVector<int>{0x26, 0x27} << false << 8;
    QTest::newRow("up and left") << QVector<int>{0x26, 0x25} << false << 7;
    QTest::newRow("down and right") << QVector<int>{0x28, 0x27} << false << 6;
    QTest::newRow("down and left") << QVector<int>{0x25, 0x28} << false << 5;
    // Up is pressed first and wins here, while in the row of home with up it is pressed last and
    // wins as well: the choice goes by the key's rank, not by the order of pressing.
    QTest::newRow("up and down") << QVector<int>{0x26, 0x28} << false << 1;
    QTest::newRow("page down") << QVector<int>{0x22} << false << 6;
    QTest::newRow("home with up") << QVector<int>{0x24, 0x26} << false << 1;
    QTest::newRow("end before home") << QVector<int>{0x23, 0x24} << false << 7;
    QTest::newRow("shift held") << QVector<int>{0x26} << true << 0;
    QTest::newRow("no walking key") << QVector<int>{0x41} << false << 0;
}

// A key has to be known in two places, the system's held keys and the window's own pressed keys,
// to give a direction.
void TstFrameUpdate::heldKeysGiveWalkDirection()
{
    QFETCH(QVector<int>, keys);
    QFETCH(bool, shift);
    QFETCH(int, direction);
    FrameFixture f;
    HeldKeys &held = HeldKeys::Instance();
    // The held keys are shared by the whole process, and a failed check returns before the
    // clearing at the end, so the row starts by clearing them.
    held.Clear();
    for (int v : keys) {
        held.Press(v);
        f.window->AddPressedKey(v);
    }
    if (shift)
        held.Press(0x10);
    QCOMPARE(int(f.window->GetHeldWalkDirection()), direction);
    // A key the system no longer reports as down counts for nothing.
    for (int v : keys)
        held.Release(v, false);
    // The window was not told of the releases, so its own list alone must not keep the player
    // walking.
    QCOMPARE(int(f.window->GetHeldWalkDirection()), 0);
    held.Clear();
}

void TstFrameUpdate::targetCyclesThroughMonsters_data()
{
    // Monsters 11, 12, 13 in battle-list order, 14 not attackable.
    QTest::addColumn<QString>("action");
    QTest::addColumn<quint32>("current");
    QTest::addColumn<int>("monsters");
    QTest::addColumn<quint32>("chosen");
    QTest::newRow("next without target") << "next" << 0u << 3 << 11u;
    QTest::newRow("next after first") << "next" << 11u << 3 << 12u;
    QTest::newRow("next after last wraps") << "next" << 13u << 3 << 11u;
    QTest::newRow("previous without target") << "previous" << 0u << 3 << 13u;
    QTest::newRow("previous before first wraps") << "previous" << 11u << 3 << 13u;
    QTest::newRow("previous after second") << "previous" << 12u << 3 << 11u;
    QTest::newRow("first") << "first" << 13u << 3 << 11u;
    // With one monster the step past the end wraps back to 11, so the target stays as it was.
    QTest::newRow("only one, already target") << "next" << 11u << 1 << 11u;
    // Creature 14 is still there in this row, so no target shows that it is passed over and not
    // taken for want of another.
    QTest::newRow("none to choose") << "next" << 0u << 0 << 0u;
}

void TstFrameUpdate::targetCyclesThroughMonsters()
{
    QFETCH(QString, action);
    QFETCH(quint32, current);
    QFETCH(int, monsters);
    QFETCH(quint32, chosen);
    FrameFixture f;
    GameState &state = *f.state;
    // The order setting decides what next and previous mean, so it is fixed before the creatures
    // come in.
    state.settings.battleOrder = 1;
    auto player = std::make_shared<Creature>(7);
    player->SetPosition(Position(100, 100, 7));
    PlayerSession::Instance().localPlayer = player;
    for (uint32_t id = 11; id <= 14; ++id) {
        // Creature 14 is added in every row; the others up to the count, so a count of 1 gives 11
        // and 14.
        if (id != 14 && int(id - 11) >= monsters)
            continue;
        auto c = std::make_shared<Creature>(id);
        c->SetKind('M');
        c->SetPresent(true);
        c->SetHealthPercent(100);
        c->SetPosition(Position(uint16_t(100 + id - 11), 101, 7));
        c->SetTargetable(id != 14);
        state.AddCreature(c);
        // Creatures are stamped in rising id order, keeping the order of arrival the same as the
        // order of ids.
        state.StampCreature(*c);
    }
    if (current)
        state.SetAttackTarget(current, true, false);
    if (action == QLatin1String("next"))
        f.window->TargetNextMonster();
    else if (action == QLatin1String("previous"))
        f.window->TargetPreviousMonster();
    else
        f.window->TargetFirstMonster();
    QCOMPARE(state.GetAttackTarget(), chosen);
    state.ClearCreatures();
}

QTEST_MAIN(TstFrameUpdate)
#include "tst_frameupdate.moc"
