// The creature menu as a player uses it through the main window against
// the local test server: opened with Control and the right button on the
// map, with the right button on a battle-list row and on a party-list row,
// for an NPC, a monster, another player and a party member; each entry
// chosen with the mouse, the server's received requests and the windows it
// opens the evidence; and the menu closed once its creature dies or leaves
// the view. The creatures are hand-written server messages.
#include "ServedMainWindowTest.h"

#include "FieldWriter.h"
#include "MenuEntries.h"

#include "ui/dialogs/character/dlg_battle_ogl.h"
#include "ui/dialogs/login/dlg_bug_repot.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/dialogs/social/ChatModel.h"
#include "ui/dialogs/social/GameChannel.h"
#include "ui/dialogs/social/dlg_party.h"
#include "world/PartyMember.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <algorithm>

namespace {

// The rat of the described map, two cells north of the player.
const QPoint kRatCell(10, 4);
// A player two cells west of the player.
constexpr std::uint32_t kTessa = 0x10000009;
// Map positions and view cells differ by a fixed offset: 498 - 8 and 502 - 12 are both 490, and
// 400 - 6 is 394. The player's own cell (10, 6) therefore stands for (500, 400, 7). Change a
// position and its cell together, or the click misses the creature.
const Position kTessaAt(498, 400, 7);
const QPoint kTessaCell(8, 6);
const QPoint kOwnCell(10, 6);
// An NPC two cells east of the player.
constexpr std::uint32_t kBram = 0x20000005;
const Position kBramAt(502, 400, 7);
const QPoint kBramCell(12, 6);

// Plain hex without separators, the form in which Requests() lists what the server received, so a
// whole request compares as one string.
QString Hex(const FieldWriter &w) { return QString::fromLatin1(w.bytes.toHex()); }

using Options = QList<int>;

} // namespace

// All tests share one world and one main window, entered once. Each test starts from a fresh map
// description with Tessa and Bram added. Requests() hands over what arrived since its last call,
// so a comparison covers exactly the steps after the previous one and doubles as a check that
// nothing extra was sent.
class TstCreatureMenuPlay : public ServedMainWindowTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void npcIsTalkedToAndFollowed();
    void monsterIsAttackedAndFollowedAndLeft();
    void playerEntriesReachTheServerAndTheirWindows();
    void partyMemberEntriesFromThePartyList();
    void invitationsAndTheirAnswers();
    void menuOfACreatureThatIsGoneCloses_data();
    void menuOfACreatureThatIsGoneCloses();

private:
    dlg_menu_context *Menu() const { return m_main->windows->contextMenu; }
    dlg_battle_ogl *Battle() const { return m_main->windows->battleWindow; }
    void Serve(const QByteArray &messages);
    // Control with the right button on a view cell: the menu's options,
    // empty when none is shown.
    Options OpenOnMap(const QPoint &cell);
    // The right button on the battle-list row of that creature.
    Options OpenInBattleList(std::uint32_t id);
    // A press with the mouse on the shown menu's entry; false when it has none.
    bool Choose(int option);
    // The defaults give the Tessa that init() places. Another name or first colour under the same
    // id describes her anew instead of adding a second player.
    static QByteArray Tessa(std::uint8_t shield, const char *name = "Tessa", std::uint8_t firstColour = 11);
    static QByteArray Bram();
    // Last light level used by Serve(). Qt Test runs the whole class on one object, so the value
    // carries over from test to test and from row to row.
    std::uint8_t m_light = 60;
};

void TstCreatureMenuPlay::initTestCase()
{
    QVERIFY(WorldFixture::LoadData());
    QVERIFY(EnterWorld());
    // The battle list has to be on screen before any test, because OpenInBattleList() clicks on
    // its painter.
    m_main->windows->ShowBattle(true);
    QVERIFY(QTest::qWaitForWindowExposed(Battle()));
}

void TstCreatureMenuPlay::cleanupTestCase() { LeaveWorld(); }

void TstCreatureMenuPlay::init()
{
    // The map is described first and the two creatures are put on it afterwards, whatever the
    // previous test did to them.
    QVERIFY(DescribeAfresh());
    Serve(FieldWriter().U8(0xaa).U32(0).U8(0x46).U32(0).bytes + Tessa(0) + Bram());
    // A slip in the layout of the hand-written records shows up here, not later as a menu that
    // fails to open.
    QVERIFY(m_main->state->FindCreature(kTessa));
    QVERIFY(m_main->state->FindCreature(kBram));
    // Drops the requests made while setting up, so a test's first comparison sees only its own.
    Requests();
}

void TstCreatureMenuPlay::cleanup()
{
    // A test that fails halfway can leave its menu open, and the next press on the map would then
    // only close it.
    if (Menu()->isVisible())
        Menu()->Close();
    m_main->windows->ShowBugRepot(false, true, QString());
}

void TstCreatureMenuPlay::Serve(const QByteArray &messages)
{
    // Steps through 60 to 90 and wraps: 89 gives 90, and 90 gives 60. The level differs from the
    // one before, so the wait below cannot be satisfied by the light of an earlier call.
    m_light = m_light >= 90 ? 60 : m_light + 1;
    const std::uint8_t light = m_light;
    // The light message comes last in the same frame. Once its level has arrived, everything in
    // front of it has been read, and read to the right length.
    m_scene.server.SendToWorld(TestServer::Frame(messages + WorldScene::WorldLight(light, 0)));
    QVERIFY(PumpUntil(GameConnection::Instance(), [&] { return m_main->state->worldLightLevel == light; }));
}

QByteArray TstCreatureMenuPlay::Tessa(std::uint8_t shield, const char *name, std::uint8_t firstColour)
{
    // The fields must follow in exactly the order and width the reader expects, since one byte too
    // many or too few shifts every message after it in the frame.
    FieldWriter w;
    w.U8(0x44).Pos(kTessaAt);
    w.U32(kTessa).U8('P').Str(name).U8(3).U16(220).U16(30).U8(90).U8(0).U8(0);
    w.U8(1).U8(0).U8(2).Str("").U16(0).U16(WorldFixture::Outfit).U8(0);
    // The literals are cast because a braced list in a range-for needs a single element type, and
    // firstColour is already a std::uint8_t.
    for (std::uint8_t colour : {firstColour, std::uint8_t(22), std::uint8_t(33), std::uint8_t(44), std::uint8_t(0),
                                std::uint8_t(0)})
        w.U8(colour);
    w.U8(0).U8(shield);
    // Shields 3 to 8 are followed by one more byte, others by none. With shield 0 the record goes
    // straight on to the two closing zeros.
    if (shield >= 3 && shield <= 8)
        w.U8(70);
    w.U8(0).U8(0);
    return w.bytes;
}

QByteArray TstCreatureMenuPlay::Bram()
{
    // The 'N' record is shorter than the 'P' one: after the outfit and one byte it ends, with no
    // colours and no shield.
    FieldWriter w;
    w.U8(0x44).Pos(kBramAt);
    w.U32(kBram).U8('N').Str("Bram").U8(2).U16(180).U16(12).U8(100).U8(0).U8(0);
    w.U16(WorldFixture::Outfit).U8(0);
    return w.bytes;
}

Options TstCreatureMenuPlay::OpenOnMap(const QPoint &cell)
{
    // A press while the menu shows only closes it.
    if (Menu()->isVisible())
        Menu()->Close();
    // Aims at the middle of the cell, with the tile size asked for at each call because it belongs
    // to the window. With 32-pixel tiles, cell (8, 6) would give the point (272, 208).
    const int t = m_main->window->GetTileSize();
    const QPoint at(cell.x() * t + t / 2, cell.y() * t + t / 2);
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, at, Qt::ControlModifier);
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, at, Qt::ControlModifier);
    // An empty list means that no menu came up. A shown menu has at least entry 0 in these tests,
    // so the two cases cannot be confused.
    return Menu()->isVisible() ? Menu()->GetOptions() : Options();
}

Options TstCreatureMenuPlay::OpenInBattleList(std::uint32_t id)
{
    // Pending events and an immediate repaint come before the ids are read, so that the row found
    // is the row the click will hit.
    QCoreApplication::processEvents();
    Battle()->Painter()->repaint();
    const std::vector<std::uint32_t> rows = Battle()->Painter()->GetRowIds();
    const auto row = std::find(rows.begin(), rows.end(), id);
    // A creature without a row gives an empty list and no click, so the caller's comparison fails
    // instead of another creature's menu opening.
    if (row == rows.end())
        return {};
    // Rows are 34 pixels high and 17 is the middle of the first one. The third row, index 2, is
    // clicked at y = 85.
    const int y = int(row - rows.begin()) * 34 + 17;
    QTest::mouseClick(Battle()->Painter(), Qt::RightButton, {}, QPoint(60, y));
    return Menu()->isVisible() ? Menu()->GetOptions() : Options();
}

// A hidden menu gives false without any press, which the test of creatures that are gone relies
// on.
bool TstCreatureMenuPlay::Choose(int option) { return Menu()->isVisible() && PressMenuEntry(*Menu(), option, true); }

void TstCreatureMenuPlay::npcIsTalkedToAndFollowed()
{
    QCOMPARE(OpenOnMap(kBramCell), (Options{5, 8, 0}));
    QVERIFY(Choose(5));
    QCOMPARE(Requests(), QStringList{Hex(FieldWriter().U8(0xe0).U32(kBram))});
    QVERIFY(!Menu()->isVisible());

    OpenOnMap(kBramCell);
    QVERIFY(Choose(8));
    QCOMPARE(Requests(), QStringList{Hex(FieldWriter().U8(0x97).U32(kBram))});
    // While Bram is followed, entry 9 takes the place of 8. Choosing it sends the follow request
    // with id 0, which ends the following.
    QCOMPARE(OpenOnMap(kBramCell), (Options{5, 9, 0}));
    QVERIFY(Choose(9));
    QCOMPARE(Requests(), QStringList{Hex(FieldWriter().U8(0x97).U32(0))});
    QCOMPARE(m_main->state->GetFollowTarget(), 0u);
}

void TstCreatureMenuPlay::monsterIsAttackedAndFollowedAndLeft()
{
    const Options first = OpenOnMap(kRatCell);
    // With at least three entries, the two checked at the front and the one at the end are
    // different ones. What lies between them is left open.
    QVERIFY(first.size() >= 3);
    QCOMPARE(first.mid(0, 2), (Options{6, 8}));
    QCOMPARE(first.last(), 0);
    QVERIFY(Choose(6));
    QCOMPARE(Requests(), QStringList{Hex(FieldWriter().U8(0x92).U32(kMonster))});
    // Attacking swaps 6 for 7 and leaves 8 alone. The menu is opened from the battle list this
    // time, so the state is seen to be shared with the map.
    QCOMPARE(OpenInBattleList(kMonster).mid(0, 2), (Options{7, 8}));
    QVERIFY(Choose(8));
    QCOMPARE(Requests(), QStringList{Hex(FieldWriter().U8(0x97).U32(kMonster))});
    // Attack and follow hold side by side: both entries are now in their ending form, and each is
    // then ended by its own request with id 0.
    QCOMPARE(OpenOnMap(kRatCell).mid(0, 2), (Options{7, 9}));
    QVERIFY(Choose(7));
    QCOMPARE(Requests(), QStringList{Hex(FieldWriter().U8(0x92).U32(0))});
    OpenOnMap(kRatCell);
    QVERIFY(Choose(9));
    QCOMPARE(Requests(), QStringList{Hex(FieldWriter().U8(0x97).U32(0))});
    QCOMPARE(OpenOnMap(kRatCell).mid(0, 2), (Options{6, 8}));
}

void TstCreatureMenuPlay::playerEntriesReachTheServerAndTheirWindows()
{
    // Order and repeats both count. The four 27s are separate entries that share one number.
    QCOMPARE(OpenInBattleList(kTessa), (Options{6, 8, 13, 27, 27, 27, 27, 10, 11, 16, 14, 15, 0}));
    QVERIFY(Choose(11));
    QCOMPARE(Requests(), QStringList{Hex(FieldWriter().U8(0xd4).Str("Tessa").Str("").U8(0).U8(0))});
    OpenInBattleList(kTessa);
    QVERIFY(Choose(14));
    QCOMPARE(Requests(), QStringList{Hex(FieldWriter().U8(0xd7).U32(kTessa))});
    OpenInBattleList(kTessa);
    QVERIFY(Choose(10));
    // Entry 10 opens a chat channel under her name, while entry 0 copies the name. The empty
    // request list below covers both, as the list was last emptied before entry 10 was chosen.
    QVERIFY(ChatModel::Instance().FindChannel(8, QStringLiteral("Tessa")));
    OpenInBattleList(kTessa);
    QVERIFY(Choose(0));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Tessa"));
    QCOMPARE(Requests(), QStringList{});

    // The report form offers the categories for reporting a player and
    // sends her name.
    OpenOnMap(kTessaCell);
    QVERIFY(Choose(15));
    dlg_bug_repot *report = m_main->windows->bugRepotWindow;
    QVERIFY(report && report->isVisible());
    // The form's parts are looked up by object name, and findChild returns null when none matches,
    // so renaming one in the form means renaming it here.
    auto *category = report->findChild<QComboBox *>(QStringLiteral("cbx_town_filter"));
    // The preselected category's value, 7, is also the byte that comes first in the report sent
    // below.
    QCOMPARE(category->currentData().toInt(), 7);
    QTest::keyClicks(report->findChild<QTextEdit *>(QStringLiteral("tet_description")), QStringLiteral("spam"));
    QTest::mouseClick(report->findChild<QPushButton *>(QStringLiteral("pb_send")), Qt::LeftButton);
    QCOMPARE(Requests(), QStringList{Hex(FieldWriter().U8(0xda).U8(7).Str("Tessa").Str("spam"))});
}

void TstCreatureMenuPlay::partyMemberEntriesFromThePartyList()
{
    // The player a member, Tessa the leader.
    const std::uint32_t own = m_player->GetId();
    Serve(FieldWriter().U8(0x89).U32(own).U8(3).Str("Alba").Pos(kCentre).U8(0).U8(1).bytes);
    FieldWriter leader;
    // Tessa's record runs on after this point with outfit, six numbers, a byte and six colours,
    // whereas the player's own record above stops before them.
    leader.U8(0x89).U32(kTessa).U8(4).Str("Tessa").Pos(kTessaAt).U8(0).U8(1).U32(WorldFixture::Outfit);
    leader.U32(360).U32(400).U32(140).U32(200).U32(30).U32(0).U8(1);
    for (std::uint8_t colour : {11, 22, 33, 44, 0, 0})
        leader.U8(colour);
    Serve(leader.bytes);
    m_main->windows->ShowParty(true);
    dlg_party *party = m_main->windows->partyWindow;
    QVERIFY(QTest::qWaitForWindowExposed(party));
    QCoreApplication::processEvents();
    // The player has no row in the party list, so Tessa's is the first one and y = 17 hits it.
    QCOMPARE(party->Painter()->GetRowIds(), std::vector<std::uint32_t>{kTessa});
    const auto openOnRow = [&] {
        QTest::mouseClick(party->Painter(), Qt::RightButton, {}, QPoint(60, 17));
        return Menu()->isVisible() ? Menu()->GetOptions() : Options();
    };

    QCOMPARE(openOnRow(), (Options{6, 8, 13, 10, 11, 25, 25, 25, 25, 14, 15, 0}));
    QVERIFY(Choose(6));
    QCOMPARE(Requests(), QStringList{Hex(FieldWriter().U8(0x92).U32(kTessa))});
    QCOMPARE(openOnRow().mid(0, 1), Options{7});
    QVERIFY(PressMenuEntry(*Menu(), 25, true));
    // Kept over both choices, so the same member object is seen changing to 1 and back to 0.
    const std::shared_ptr<PartyMember> tessa = m_main->state->FindPartyMember(kTessa);
    QCOMPARE(int(tessa->GetSharedExpState()), 1);
    // With sharing on, the four 25s give way to a single 26. The leading 7 is there because the
    // attack on her is still running.
    QCOMPARE(openOnRow(), (Options{7, 8, 13, 10, 11, 26, 14, 15, 0}));
    QVERIFY(Choose(26));
    QCOMPARE(int(tessa->GetSharedExpState()), 0);
    openOnRow();
    QVERIFY(Choose(15));
    QVERIFY(m_main->windows->bugRepotWindow);
    m_main->windows->ShowBugRepot(false, true, QString());
    // Nothing was sent since the attack: entries 25 and 26 change only the client's own record of
    // the member, and 15 merely opens the form.
    QCOMPARE(Requests(), QStringList{});

    // State 0 for both undoes the party, and the window is closed after that, so the next test
    // begins without either.
    Serve(FieldWriter().U8(0x89).U32(own).U8(0).U8(0x89).U32(kTessa).U8(0).bytes);
    QCoreApplication::processEvents();
    m_main->windows->ShowParty(false);
}

void TstCreatureMenuPlay::invitationsAndTheirAnswers()
{
    const std::uint32_t own = m_player->GetId();
    // Outside a party the player's own menu has nothing but the copy entry.
    QCOMPARE(OpenOnMap(kOwnCell), Options{0});
    QVERIFY(OpenOnMap(kTessaCell).contains(16));
    QVERIFY(Choose(16));
    // Party requests share one form: 0xd1, the creature's id and a command byte. Entry 16 gives
    // 100, 24 gives 108, 17 gives 101, 20 gives 104 and 21 gives 105.
    QCOMPARE(Requests(), QStringList{Hex(FieldWriter().U8(0xd1).U32(kTessa).U8(100))});
    // The player leads a party of one and Tessa is invited.
    Serve(FieldWriter().U8(0x89).U32(own).U8(4).Str("Alba").Pos(kCentre).U8(0).U8(1).bytes);
    Serve(FieldWriter().U8(0x89).U32(kTessa).U8(2).bytes);
    QCOMPARE(OpenOnMap(kOwnCell), (Options{17, 19, 20, 0}));
    // Where 16 stood, 24 now appears, because Tessa already has an invitation. The rest of her
    // menu is as it was.
    QCOMPARE(OpenOnMap(kTessaCell), (Options{6, 8, 13, 27, 27, 27, 27, 10, 11, 24, 14, 15, 0}));
    QVERIFY(Choose(24));
    QCOMPARE(Requests(), QStringList{Hex(FieldWriter().U8(0xd1).U32(kTessa).U8(108))});
    OpenOnMap(kOwnCell);
    QVERIFY(Choose(17));
    // Requests from the player's own menu carry the player's id in the place where Tessa's stood.
    QCOMPARE(Requests(), QStringList{Hex(FieldWriter().U8(0xd1).U32(own).U8(101))});
    OpenOnMap(kOwnCell);
    QVERIFY(Choose(20));
    QCOMPARE(Requests(), QStringList{Hex(FieldWriter().U8(0xd1).U32(own).U8(104))});
    Serve(FieldWriter().U8(0x89).U32(own).U8(0).U8(0x89).U32(kTessa).U8(0).bytes);
    // The second half needs a player without a party, or Tessa's menu would not offer to join
    // hers.
    QCOMPARE(m_player->GetPartyShield(), std::uint8_t(0));

    // She invites the player, who joins from her menu.
    Serve(FieldWriter().U8(0x89).U32(kTessa).U8(1).bytes);
    QCOMPARE(OpenOnMap(kTessaCell), (Options{6, 8, 13, 27, 27, 27, 27, 10, 11, 21, 14, 15, 0}));
    QVERIFY(Choose(21));
    QCOMPARE(Requests(), QStringList{Hex(FieldWriter().U8(0xd1).U32(kTessa).U8(105))});
    Serve(FieldWriter().U8(0x89).U32(kTessa).U8(0).bytes);
}

void TstCreatureMenuPlay::menuOfACreatureThatIsGoneCloses_data()
{
    // The menu open on a creature, opened in the battle list or on the map;
    // the server's message; whether the menu closes at the next frame, and
    // else the name its copy entry takes.
    QTest::addColumn<quint32>("creature");
    QTest::addColumn<bool>("onMap");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("name");
    // Both messages have the same shape and differ in the opcode alone: 0x47 for a death, 0x45 for
    // leaving the view.
    const auto gone = [](std::uint8_t opcode, std::uint32_t id) { return FieldWriter().U8(opcode).U32(id).bytes; };
    QTest::newRow("the monster dies") << kMonster << false << gone(0x47, kMonster) << true << QString();
    QTest::newRow("the monster dies, menu from the map") << kMonster << true << gone(0x47, kMonster) << true
                                                          << QString();
    QTest::newRow("the monster leaves the view") << kMonster << false << gone(0x45, kMonster) << true << QString();
    QTest::newRow("the player dies") << kTessa << false << gone(0x47, kTessa) << true << QString();
    QTest::newRow("the player leaves the view, menu from the map") << kTessa << true << gone(0x45, kTessa) << true
                                                                   << QString();
    // Back on its feet after the death window, away from the rat.
    QTest::newRow("the player dies and wakes elsewhere")
        << kMonster << false
        << gone(0x47, m_player->GetId()) +
               WorldScene::MapDescription(3, Position(600, 500, 7), SceneTypes(), m_player->GetId(), 0, true)
        << true << QString();
    // The menu is bound to its creature, so another one leaving must not close it.
    QTest::newRow("another creature leaves") << kMonster << false << gone(0x45, kTessa) << false
                                             << QStringLiteral("Rat");
    QTest::newRow("the monster is hurt") << kMonster << false << FieldWriter().U8(0xa5).U32(kMonster).U8(40).bytes
                                         << false << QStringLiteral("Rat");
    // The same id arrives with a new name while the menu is open. The copy entry must give
    // Tessaly, so the name cannot be one remembered from the opening.
    QTest::newRow("the player's new name and colours") << kTessa << false << Tessa(0, "Tessaly", 77) << false
                                                       << QStringLiteral("Tessaly");
}

void TstCreatureMenuPlay::menuOfACreatureThatIsGoneCloses()
{
    QFETCH(quint32, creature);
    QFETCH(bool, onMap);
    QFETCH(QByteArray, message);
    QFETCH(bool, closes);
    QFETCH(QString, name);
    const Options shown = onMap ? OpenOnMap(creature == kMonster ? kRatCell : kTessaCell) : OpenInBattleList(creature);
    // Both creatures start with 6 and 8, which also shows that no attack or follow is left over
    // from an earlier row.
    QCOMPARE(shown.mid(0, 2), (Options{6, 8}));
    Serve(message);
    // The frame is run by hand between the message and the check, because the menu's closing is
    // expected there.
    m_main->window->UpdateFrame(16000);
    QCOMPARE(Menu()->isVisible(), !closes);
    if (closes) {
        // Nothing it offered can go out any more.
        QVERIFY(!Choose(6));
        QCOMPARE(Requests(), QStringList{});
        QCOMPARE(m_main->state->GetAttackTarget(), 0u);
        return;
    }
    // What stayed acts on the creature as it is now.
    QVERIFY(Choose(0));
    QCOMPARE(QGuiApplication::clipboard()->text(), name);
    // The copy closed the menu, so it is opened again to show that the creature can still be
    // attacked under its id.
    OpenInBattleList(creature);
    QVERIFY(Choose(6));
    QCOMPARE(Requests(), QStringList{Hex(FieldWriter().U8(0x92).U32(creature))});
}

QTEST_MAIN(TstCreatureMenuPlay)
#include "tst_creaturemenuplay.moc"
