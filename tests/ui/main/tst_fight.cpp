// A fight through the main window against the local test server: the
// monster picked in the battle list, by the right button on the map and by
// the next-target key; what goes out for it, follow switch on and off; the
// server taking the target back; the monster falling and standing up
// again, dying, made untargetable and targetable, walking out of sight and
// back, going up a floor and down again; the newest-first order as
// creatures come, die and return; and what the battle list shows at each
// step, its target mark read from its pixels. Clicks and keys are real
// events, time a manual clock, and the server's received requests the
// evidence.
#include "ServedMainWindowTest.h"

#include "FieldWriter.h"
#include "MenuEntries.h"
#include "PaintCounter.h"

#include "core/OptionsFile.h"
#include "settings/Shortcut.h"
#include "ui/dialogs/character/dlg_battle_ogl.h"
#include "ui/dialogs/character/dlg_battle_order.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/dialogs/social/dlg_party.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QtTest>

namespace {

// The rat of the described map, two cells north of the player, and the
// view cell it is drawn in.
const Position kRatAt(500, 398, 7);
const QPoint kRatCell(10, 4);
// Another monster the tests bring in, three cells east of the player.
constexpr std::uint32_t kWolf = 0x40000007;
const Position kWolfAt(503, 400, 7);
// A player of the party, two cells west of the player.
constexpr std::uint32_t kTessa = 0x10000009;
const Position kTessaAt(498, 400, 7);
const QPoint kTessaCell(8, 6);

QString Hex(const FieldWriter &w) { return QString::fromLatin1(w.bytes.toHex()); }

} // namespace

class TstFight : public ServedMainWindowTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void battleListRowAttacksAndTheServerTakesItBack();
    void followSwitchChasesTheChosenTarget();
    void rightPressOnTheMapAttacksTheMonsterThere();
    void nextTargetKeyGoesOnFromTheTarget();
    void fallenMonsterLeavesTheListAndComesBackStanding();
    void deadMonsterLeavesTheListAndTheMap();
    void monsterOutOfReachLeavesTheListUntilItCanBeFoughtAgain_data();
    void monsterOutOfReachLeavesTheListUntilItCanBeFoughtAgain();
    void targetWalkingOutOfSightLeavesTheListUntilItReturns();
    void partyMemberTargetedIsMarkedInThePartyList();
    void newestFirstOrderFollowsWhoCameLast();
    void targetClimbingAFloorLeavesTheListUntilItComesDown();

private:
    dlg_battle_ogl *Battle() const { return m_main->windows->battleWindow; }
    std::vector<std::uint32_t> Rows() const { return Battle()->Painter()->GetRowIds(); }
    // The server's messages, in one frame, handled to the end.
    void Serve(const QByteArray &messages, std::uint8_t light);
    // The battle list painted and its rows those ids.
    bool Lists(const std::vector<std::uint32_t> &ids);
    // The first row painted with the attack target's shading.
    bool FirstRowMarked() const;
    void ClickFirstRow();
    // The next-target action bound to N alone, and N pressed and let go:
    // what went out for it.
    QStringList PressNextTarget();
    QByteArray WolfDescription() const;
    QByteArray TessaInTheParty() const;
    QByteArray TessaAlone() const;
    QByteArray RatDescription() const;
};

void TstFight::initTestCase()
{
    QVERIFY(WorldFixture::LoadData());
    QVERIFY(EnterWorld());
    m_main->windows->ShowBattle(true);
    QVERIFY(QTest::qWaitForWindowExposed(Battle()));
}

void TstFight::cleanupTestCase() { LeaveWorld(); }

void TstFight::init()
{
    QVERIFY(DescribeAfresh());
    // No target is left over from the last test.
    Serve(FieldWriter().U8(0xaa).U32(0).U8(0x46).U32(0).bytes, 40);
    QVERIFY(Lists({kMonster}));
    Requests();
}

void TstFight::cleanup()
{
    QPushButton *follow = Battle()->findChild<QPushButton *>(QStringLiteral("pb_follow"));
    if (follow->isChecked())
        QTest::mouseClick(follow, Qt::LeftButton);
    if (m_main->windows->contextMenu->isVisible())
        m_main->windows->contextMenu->Close();
    // The next test's list in the default order.
    m_main->state->settings.battleOrder = 1;
}

void TstFight::Serve(const QByteArray &messages, std::uint8_t light)
{
    m_scene.server.SendToWorld(TestServer::Frame(messages + WorldScene::WorldLight(light, 0)));
    QVERIFY(PumpUntil(GameConnection::Instance(), [&] { return m_main->state->worldLightLevel == light; }));
}

bool TstFight::Lists(const std::vector<std::uint32_t> &ids)
{
    // The refresh is a queued call; the paint follows it.
    QCoreApplication::processEvents();
    Battle()->Painter()->repaint();
    return Rows() == ids;
}

bool TstFight::FirstRowMarked() const
{
    // Between the picture and the name: the target's grey over the list's
    // own (54, 38, 42).
    const QImage shot = Battle()->Painter()->grab().toImage();
    return qGreen(shot.pixel(34, 17)) > 48;
}

void TstFight::ClickFirstRow() { QTest::mouseClick(Battle()->Painter(), Qt::LeftButton, {}, QPoint(60, 17)); }

QStringList TstFight::PressNextTarget()
{
    OptionsFile &options = m_main->state->options;
    options.SetDefaultShortcuts();
    for (const std::shared_ptr<Shortcut> &shortcut : options.Shortcuts())
        shortcut->ClearBinding();
    options.GetShortcut(22)->key = Qt::Key_N;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier);
    QApplication::sendEvent(m_main->window.get(), &press);
    m_main->window->PollHeldKeys();
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_N, Qt::NoModifier);
    QApplication::sendEvent(m_main->window.get(), &release);
    return Requests();
}

QByteArray TstFight::WolfDescription() const
{
    FieldWriter w;
    w.U8(0x44).Pos(kWolfAt);
    w.U32(kWolf).U8('M').Str("Wolf").U8(3).U16(180).U16(9).U8(100).U8(0).U8(0);
    w.U32(0).U8(1).U8(1).U8(0).U8(0).U8(100).U16(WorldFixture::Outfit).U8(0);
    return w.bytes;
}

QByteArray TstFight::RatDescription() const
{
    FieldWriter w;
    w.U8(0x44).Pos(kRatAt);
    w.U32(kMonster).U8('M').Str("Rat").U8(3).U16(200).U16(5).U8(100).U8(0).U8(0);
    w.U32(0).U8(1).U8(1).U8(0).U8(0).U8(100).U16(WorldFixture::Outfit).U8(0);
    return w.bytes;
}

// Her description out of any party.
QByteArray TstFight::TessaAlone() const
{
    FieldWriter w;
    w.U8(0x44).Pos(kTessaAt);
    w.U32(kTessa).U8('P').Str("Tessa").U8(3).U16(220).U16(30).U8(90).U8(0).U8(0);
    w.U8(1).U8(0).U8(2).Str("").U16(0).U16(WorldFixture::Outfit).U8(0);
    for (std::uint8_t colour : {11, 22, 33, 44, 0, 0})
        w.U8(colour);
    w.U8(0).U8(0).U8(0).U8(0);
    return w.bytes;
}

// Her description with the party shield and mana, then her full record.
QByteArray TstFight::TessaInTheParty() const
{
    FieldWriter w;
    w.U8(0x44).Pos(kTessaAt);
    w.U32(kTessa).U8('P').Str("Tessa").U8(3).U16(220).U16(30).U8(90).U8(0).U8(0);
    w.U8(1).U8(0).U8(2).Str("").U16(0).U16(WorldFixture::Outfit).U8(0);
    for (std::uint8_t colour : {11, 22, 33, 44, 0, 0})
        w.U8(colour);
    w.U8(0).U8(3).U8(70).U8(0).U8(0);
    w.U8(0x89).U32(kTessa).U8(3).Str("Tessa").Pos(kTessaAt).U8(0).U8(1).U32(WorldFixture::Outfit);
    w.U32(360).U32(400).U32(140).U32(200).U32(30).U32(0).U8(1);
    for (std::uint8_t colour : {11, 22, 33, 44, 0, 0})
        w.U8(colour);
    return w.bytes;
}

void TstFight::battleListRowAttacksAndTheServerTakesItBack()
{
    QVERIFY(!FirstRowMarked());
    ClickFirstRow();
    // The follow target first (none), then the attack.
    QCOMPARE(Requests(), (QStringList{Hex(FieldWriter().U8(0x97).U32(0)), Hex(FieldWriter().U8(0x92).U32(kMonster))}));
    QCOMPARE(m_main->state->GetAttackTarget(), kMonster);
    QVERIFY(Lists({kMonster}));
    QVERIFY(FirstRowMarked());

    // The server will not have it: the mark goes, nothing is sent back.
    Serve(FieldWriter().U8(0xaa).U32(0).bytes, 41);
    QCOMPARE(m_main->state->GetAttackTarget(), 0u);
    QVERIFY(Lists({kMonster}));
    QVERIFY(!FirstRowMarked());
    QCOMPARE(Requests(), QStringList());

    // The server's own choice is marked the same way.
    Serve(FieldWriter().U8(0xaa).U32(kMonster).bytes, 42);
    QVERIFY(Lists({kMonster}));
    QVERIFY(FirstRowMarked());
    // A click on the target stops the attack.
    ClickFirstRow();
    QCOMPARE(Requests(), (QStringList{Hex(FieldWriter().U8(0x97).U32(0)), Hex(FieldWriter().U8(0x92).U32(0))}));
    QVERIFY(Lists({kMonster}));
    QVERIFY(!FirstRowMarked());
}

void TstFight::followSwitchChasesTheChosenTarget()
{
    QPushButton *follow = Battle()->findChild<QPushButton *>(QStringLiteral("pb_follow"));
    QVERIFY(follow);
    QTest::mouseClick(follow, Qt::LeftButton);
    QVERIFY(m_main->state->settings.battleFollow);
    QCOMPARE(Requests(), QStringList());

    ClickFirstRow();
    const QString chase = Hex(FieldWriter().U8(0x97).U32(kMonster));
    QCOMPARE(Requests(), (QStringList{Hex(FieldWriter().U8(0x97).U32(0)), Hex(FieldWriter().U8(0x92).U32(kMonster)), chase}));
    // The test server follows whom it is asked to and says so.
    QVERIFY(PumpUntil(GameConnection::Instance(), [&] { return m_main->state->GetFollowTarget() == kMonster; }));

    // A second monster, picked with the next-target key: the chase goes to it.
    Serve(WolfDescription(), 43);
    QVERIFY(Lists({kMonster, kWolf}));
    QCOMPARE(PressNextTarget(), (QStringList{chase, Hex(FieldWriter().U8(0x92).U32(kWolf)),
                                      Hex(FieldWriter().U8(0x97).U32(kWolf))}));
    QCOMPARE(m_main->state->GetAttackTarget(), kWolf);
    QVERIFY(PumpUntil(GameConnection::Instance(), [&] { return m_main->state->GetFollowTarget() == kWolf; }));
    Serve(FieldWriter().U8(0x45).U32(kWolf).bytes, 44);
}

void TstFight::rightPressOnTheMapAttacksTheMonsterThere()
{
    const int t = m_main->window->GetTileSize();
    const QPoint at(kRatCell.x() * t + t / 2, kRatCell.y() * t + t / 2);
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, at);
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, at);
    QCOMPARE(Requests(), (QStringList{Hex(FieldWriter().U8(0x97).U32(0)), Hex(FieldWriter().U8(0x92).U32(kMonster))}));
    QVERIFY(Lists({kMonster}));
    QVERIFY(FirstRowMarked());
}

void TstFight::nextTargetKeyGoesOnFromTheTarget()
{
    Serve(WolfDescription(), 45);
    QVERIFY(Lists({kMonster, kWolf}));
    const QString none = Hex(FieldWriter().U8(0x97).U32(0));
    QCOMPARE(PressNextTarget(), (QStringList{none, Hex(FieldWriter().U8(0x92).U32(kMonster))}));
    QCOMPARE(PressNextTarget(), (QStringList{none, Hex(FieldWriter().U8(0x92).U32(kWolf))}));
    // The wolf dies: the key starts from the first again.
    Serve(FieldWriter().U8(0x47).U32(kWolf).bytes, 46);
    QVERIFY(Lists({kMonster}));
    QCOMPARE(PressNextTarget(), (QStringList{none, Hex(FieldWriter().U8(0x92).U32(kMonster))}));
    // The only one left is the target already: nothing goes out.
    QCOMPARE(PressNextTarget(), QStringList());
}

void TstFight::fallenMonsterLeavesTheListAndComesBackStanding()
{
    ClickFirstRow();
    Requests();
    Serve(FieldWriter().U8(0xa5).U32(kMonster).U8(30).bytes, 47);
    QVERIFY(Lists({kMonster}));
    QCOMPARE(int(m_main->state->FindCreature(kMonster)->GetHealthPercent()), 30);
    Serve(FieldWriter().U8(0xa5).U32(kMonster).U8(0).bytes, 48);
    QVERIFY(Lists({}));
    // It gets up again: listed, and still the target.
    Serve(FieldWriter().U8(0xa5).U32(kMonster).U8(40).bytes, 49);
    QVERIFY(Lists({kMonster}));
    QVERIFY(FirstRowMarked());
}

void TstFight::deadMonsterLeavesTheListAndTheMap()
{
    ClickFirstRow();
    Requests();
    Serve(FieldWriter().U8(0x47).U32(kMonster).bytes, 50);
    QVERIFY(Lists({}));
    QVERIFY(!m_main->state->FindCreature(kMonster));
    // A right press where it lay attacks nothing.
    const int t = m_main->window->GetTileSize();
    const QPoint at(kRatCell.x() * t + t / 2, kRatCell.y() * t + t / 2);
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, at);
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, at);
    QCOMPARE(Requests(), QStringList());
}

// Not targetable, or not blocking: no longer a creature to fight, off the
// list; the flag set again brings it back.
void TstFight::monsterOutOfReachLeavesTheListUntilItCanBeFoughtAgain_data()
{
    QTest::addColumn<QByteArray>("off");
    QTest::addColumn<QByteArray>("on");
    QTest::newRow("targetable") << FieldWriter().U8(0x2a).U32(kMonster).U8(0).U8(0).bytes
                                << FieldWriter().U8(0x2a).U32(kMonster).U8(0).U8(1).bytes;
    QTest::newRow("blocking") << FieldWriter().U8(0x2b).U32(kMonster).U8(0).bytes
                              << FieldWriter().U8(0x2b).U32(kMonster).U8(1).bytes;
}

void TstFight::monsterOutOfReachLeavesTheListUntilItCanBeFoughtAgain()
{
    QFETCH(QByteArray, off);
    QFETCH(QByteArray, on);
    Serve(off, 54);
    QVERIFY(Lists({}));
    // Nothing left in the list to click.
    ClickFirstRow();
    QCOMPARE(Requests(), QStringList());
    Serve(on, 55);
    QVERIFY(Lists({kMonster}));
    ClickFirstRow();
    QCOMPARE(Requests(), (QStringList{Hex(FieldWriter().U8(0x97).U32(0)), Hex(FieldWriter().U8(0x92).U32(kMonster))}));
}

void TstFight::targetWalkingOutOfSightLeavesTheListUntilItReturns()
{
    ClickFirstRow();
    Requests();
    // Seven rows north of the player: off the list's screen, still in the
    // map's window.
    const Position away(500, 393, 7);
    Serve(WorldScene::CreatureMove(kMonster, kRatAt, Position(500, 397, 7)) +
              WorldScene::CreatureMove(kMonster, Position(500, 397, 7), Position(500, 396, 7)),
          51);
    QVERIFY(Lists({kMonster}));
    Serve(WorldScene::CreatureMove(kMonster, Position(500, 396, 7), Position(500, 395, 7)) +
              WorldScene::CreatureMove(kMonster, Position(500, 395, 7), Position(500, 394, 7)) +
              WorldScene::CreatureMove(kMonster, Position(500, 394, 7), away),
          52);
    QVERIFY(Lists({}));
    Serve(WorldScene::CreatureMove(kMonster, away, Position(500, 394, 7)), 53);
    QVERIFY(Lists({kMonster}));
    QVERIFY(FirstRowMarked());
}

// The party list marks the attack target too: a target picked on the map
// or taken back by the server is shown there at once.
void TstFight::partyMemberTargetedIsMarkedInThePartyList()
{
    Serve(TessaInTheParty(), 56);
    m_main->windows->ShowParty(true);
    dlg_party *party = m_main->windows->partyWindow;
    QVERIFY(QTest::qWaitForWindowExposed(party));
    QCoreApplication::processEvents();
    QCOMPARE(party->Painter()->GetRowIds(), std::vector<std::uint32_t>{kTessa});
    PaintCounter paints;
    party->Painter()->installEventFilter(&paints);

    const int t = m_main->window->GetTileSize();
    const QPoint at(kTessaCell.x() * t + t / 2, kTessaCell.y() * t + t / 2);
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, at);
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, at);
    QCOMPARE(Requests(), (QStringList{Hex(FieldWriter().U8(0x97).U32(0)), Hex(FieldWriter().U8(0x92).U32(kTessa))}));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(paints.paints > 0);

    paints.paints = 0;
    Serve(FieldWriter().U8(0xaa).U32(0).bytes, 57);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(paints.paints > 0);
    party->Painter()->removeEventFilter(&paints);
    m_main->windows->ShowParty(false);
    Serve(FieldWriter().U8(0x45).U32(kTessa).bytes, 58);
}

// Newest first, ticked in the order popup: each creature that comes into
// view, or stands again after dying, goes to the top; one that only walks
// keeps its place; and the rows' clicks after each new order name the
// creature painted there.
void TstFight::newestFirstOrderFollowsWhoCameLast()
{
    QTest::mouseClick(Battle()->findChild<QPushButton *>(QStringLiteral("pb_order")), Qt::LeftButton);
    dlg_battle_order *popup = m_main->windows->battleOrderWindow;
    QVERIFY(popup && popup->isVisible());
    QCheckBox *newest = popup->Box(2);
    QTest::mouseClick(newest, Qt::LeftButton, {}, QPoint(6, newest->height() / 2));
    QCOMPARE(int(m_main->state->settings.battleOrder), 2);

    Serve(TessaAlone(), 61);
    Serve(WolfDescription(), 62);
    QVERIFY(Lists({kWolf, kTessa, kMonster}));
    Serve(WorldScene::CreatureMove(kMonster, kRatAt, Position(500, 397, 7)) +
              WorldScene::CreatureMove(kMonster, Position(500, 397, 7), kRatAt),
          63);
    QVERIFY(Lists({kWolf, kTessa, kMonster}));
    Serve(FieldWriter().U8(0x47).U32(kTessa).bytes, 64);
    QVERIFY(Lists({kWolf, kMonster}));
    Serve(TessaAlone(), 65);
    QVERIFY(Lists({kTessa, kWolf, kMonster}));
    Serve(FieldWriter().U8(0x45).U32(kMonster).bytes + RatDescription(), 66);
    QVERIFY(Lists({kMonster, kTessa, kWolf}));

    dlg_menu_context *menu = m_main->windows->contextMenu;
    QTest::mouseClick(Battle()->Painter(), Qt::RightButton, {}, QPoint(60, 17));
    QVERIFY(menu->isVisible());
    QVERIFY(PressMenuEntry(*menu, MenuAttack, true));
    QCOMPARE(Requests(), QStringList{Hex(FieldWriter().U8(0x92).U32(kMonster))});
    QTest::mouseClick(Battle()->Painter(), Qt::RightButton, {}, QPoint(60, 2 * 34 + 17));
    QVERIFY(menu->isVisible());
    QVERIFY(PressMenuEntry(*menu, MenuAttack, true));
    QCOMPARE(Requests(), QStringList{Hex(FieldWriter().U8(0x92).U32(kWolf))});
    Serve(FieldWriter().U8(0x45).U32(kWolf).bytes + FieldWriter().U8(0x45).U32(kTessa).bytes, 67);
}

// The target going up the stairs beside it: off the list, and a press
// where it stood finds no one; back down it is listed and marked again.
void TstFight::targetClimbingAFloorLeavesTheListUntilItComesDown()
{
    ClickFirstRow();
    Requests();
    const Position up(500, 398, 6);
    Serve(WorldScene::CreatureMove(kMonster, kRatAt, up), 70);
    QVERIFY(Lists({}));
    QVERIFY(!FirstRowMarked());
    const int t = m_main->window->GetTileSize();
    const QPoint at(kRatCell.x() * t + t / 2, kRatCell.y() * t + t / 2);
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, at);
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, at);
    QCOMPARE(Requests(), QStringList());
    Serve(WorldScene::CreatureMove(kMonster, up, kRatAt), 71);
    QVERIFY(Lists({kMonster}));
    QVERIFY(FirstRowMarked());
}

QTEST_MAIN(TstFight)
#include "tst_fight.moc"
