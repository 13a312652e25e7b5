// The battle list: which creatures it lists, in each of its orders, with the
// pinned ones first.
#include "WorldSession.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "world/Creature.h"

#include <QtTest>

using namespace WorldFixture;

namespace {

using Ids = QList<quint32>;

} // namespace

// The session and the player last for the whole run, and init() puts creatures and pins back
// before each test. The battle order is not among the things it resets, so a test that depends on
// it sets its own.
class tst_BattleList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void listFollowsTheBattleOrder_data();
    void listFollowsTheBattleOrder();
    void listsOnlyLivingInteractiveCreaturesOnScreen_data();
    void listsOnlyLivingInteractiveCreaturesOnScreen();
    void pinnedCreaturesComeFirstInSlotOrder();
    void noLocalPlayerMeansAnEmptyList();

private:
    std::shared_ptr<Creature> Add(quint32 id, const QString &name, int dx, int dy, quint8 health);
    Ids List() const;
    GameState &State() { return m_session->State(); }

    std::unique_ptr<Session> m_session;
    std::shared_ptr<Creature> m_player;
};

void tst_BattleList::initTestCase()
{
    QVERIFY(LoadData());
    m_session = std::make_unique<Session>();
    m_player = Creature::Create(1);
    m_player->SetPresent(true);
    m_player->SetHealthPercent(100);
    m_player->SetPosition(Position(100, 100, 7));
    PlayerSession::Instance().localPlayer = m_player;
}

// The singleton outlives this object, so its share of the player is given up here.
void tst_BattleList::cleanupTestCase()
{
    PlayerSession::Instance().localPlayer.reset();
    m_session.reset();
}

// Qt calls this before every data row too, so a creature changed by one row is gone in the next.
// Clearing takes the player out of the reach of the tests, hence it is added again, and pinning id
// 0 empties a slot.
void tst_BattleList::init()
{
    State().ClearCreatures();
    State().AddCreature(m_player);
    for (quint32 slot = 0; slot < 4; ++slot)
        State().PinCreature(slot, 0);
    // Seen in this order: 2, 3, 4.
    Add(2, QStringLiteral("Cid"), 3, 4, 50);   // distance 5
    Add(3, QStringLiteral("Abe"), 1, 0, 90);   // distance 1
    Add(4, QStringLiteral("bob"), -6, 0, 20);  // distance 6
}

// The offsets count from the player at (100, 100), so -6 gives column 94. Each stamp is a higher
// number than the last, which makes the order of these calls the order in which the creatures were
// first seen.
std::shared_ptr<Creature> tst_BattleList::Add(quint32 id, const QString &name, int dx, int dy, quint8 health)
{
    auto c = Creature::Create(id);
    c->SetName(name);
    c->SetPosition(Position(quint16(100 + dx), quint16(100 + dy), 7));
    c->SetHealthPercent(health);
    c->SetPresent(true);
    State().StampCreature(*c);
    State().AddCreature(c);
    return c;
}

// The player is in the table as well, yet the expected lists do not hold it: the battle list
// leaves it out.
Ids tst_BattleList::List() const
{
    Ids ids;
    for (const auto &c : m_session->State().BuildBattleList())
        ids << c->GetId();
    return ids;
}

void tst_BattleList::listFollowsTheBattleOrder_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<Ids>("ids");
    QTest::newRow("1 first seen first") << 1 << Ids{2, 3, 4};
    QTest::newRow("2 last seen first") << 2 << Ids{4, 3, 2};
    QTest::newRow("3 nearest first") << 3 << Ids{3, 2, 4};
    QTest::newRow("4 farthest first") << 4 << Ids{4, 2, 3};
    QTest::newRow("5 weakest first") << 5 << Ids{4, 2, 3};
    QTest::newRow("6 healthiest first") << 6 << Ids{3, 2, 4};
    // Capitals sort before small letters, giving Abe, Cid, bob. Ignoring case would put bob second
    // and yield 3, 4, 2.
    QTest::newRow("7 names, case-sensitive") << 7 << Ids{3, 2, 4};
    QTest::newRow("8 names descending") << 8 << Ids{4, 2, 3};
}

void tst_BattleList::listFollowsTheBattleOrder()
{
    QFETCH(int, order);
    QFETCH(Ids, ids);
    State().settings.battleOrder = quint8(order);
    QCOMPARE(List(), ids);
}

// Each row spoils one condition of an extra creature; the three from init() must remain as they
// were.
void tst_BattleList::listsOnlyLivingInteractiveCreaturesOnScreen_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("an NPC") << "npc";
    QTest::newRow("a dead creature") << "dead";
    QTest::newRow("a creature no longer present") << "gone";
    QTest::newRow("a creature off screen") << "far";
    QTest::newRow("a creature on another floor") << "floor";
    QTest::newRow("a monster that is not targetable") << "untargetable";
}

void tst_BattleList::listsOnlyLivingInteractiveCreaturesOnScreen()
{
    QFETCH(QString, what);
    State().settings.battleOrder = 1;
    // Starts out alive, present and two tiles from the player, so that only the change below can
    // keep it off the list.
    const auto c = Add(5, QStringLiteral("Eve"), 2, 2, 70);
    if (what == QLatin1String("npc"))
        c->SetKind('N');
    else if (what == QLatin1String("dead"))
        c->SetHealthPercent(0);
    else if (what == QLatin1String("gone"))
        c->SetPresent(false);
    else if (what == QLatin1String("far"))
        c->SetPosition(Position(111, 100, 7));
    else if (what == QLatin1String("floor"))
        c->SetPosition(Position(101, 100, 6));
    else if (what == QLatin1String("untargetable")) {
        // The row is about monsters, so the kind is set along with the flag.
        c->SetKind('M');
        c->SetTargetable(false);
    }
    // The outer parentheses keep the macro from taking the commas inside the braces as separators
    // of its arguments.
    QCOMPARE(List(), (Ids{2, 3, 4}));
}

// Slots 0 and 2 yield nothing and leave no gap, so slot 1 leads with 4 and slot 3 follows with 3.
// The remaining creature, 2, comes after them in the chosen order, and the pinned ones are not
// listed a second time.
void tst_BattleList::pinnedCreaturesComeFirstInSlotOrder()
{
    State().settings.battleOrder = 1;
    Add(6, QStringLiteral("Far"), 20, 0, 70);
    State().PinCreature(0, 6);  // off screen: skipped
    State().PinCreature(1, 4);
    State().PinCreature(2, 99); // unknown
    State().PinCreature(3, 3);
    QCOMPARE(List(), (Ids{4, 3, 2}));
}

void tst_BattleList::noLocalPlayerMeansAnEmptyList()
{
    PlayerSession::Instance().localPlayer.reset();
    const Ids ids = List();
    // Put back before the check, because a failing QVERIFY returns at once and would leave later
    // tests without a player.
    PlayerSession::Instance().localPlayer = m_player;
    QVERIFY(ids.isEmpty());
}

QTEST_MAIN(tst_BattleList)
#include "tst_battlelist.moc"
