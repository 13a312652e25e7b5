// Party members: their percents, shared experience, their cached picture,
// and the party table of the game state.
#include "WorldSession.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "world/Creature.h"
#include "world/PartyMember.h"

#include <QPixmap>
#include <QtTest>

using namespace WorldFixture;

// The percent, sharing and picture tests work on a PartyMember of their own. The table test goes
// through the GameState of m_session and also sets the global local player, so cleanupTestCase has
// to clear that again.
class tst_PartyMember : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void healthPercentComesFromTheValuesWhenTheMaximumIsKnown_data();
    void healthPercentComesFromTheValuesWhenTheMaximumIsKnown();
    void leavingThePartyEndsSharedExperience();
    void pictureIsComposedAgainOnlyAfterALookChange_data();
    void pictureIsComposedAgainOnlyAfterALookChange();
    void tableTakesFullRecordsAndStatusUpdates();

private:
    std::unique_ptr<Session> m_session;
};

void tst_PartyMember::initTestCase()
{
    // QVERIFY returns from the function on failure, so without the data no session is made and
    // m_session stays null; cleanupTestCase copes, since resetting a null pointer does nothing.
    QVERIFY(LoadData());
    m_session = std::make_unique<Session>();
}

void tst_PartyMember::cleanupTestCase()
{
    PlayerSession::Instance().localPlayer.reset();
    m_session.reset();
}

void tst_PartyMember::healthPercentComesFromTheValuesWhenTheMaximumIsKnown_data()
{
    QTest::addColumn<quint32>("health");
    QTest::addColumn<quint32>("maximum");
    QTest::addColumn<int>("percent");
    // 33 is the value the test puts in both percent fields. With a maximum of 0 there is nothing
    // to divide by, so it must come back unchanged; the other rows must ignore it, as 50 of 200
    // gives 25.
    QTest::newRow("no maximum: the percent sent") << 10u << 0u << 33;
    QTest::newRow("a quarter") << 50u << 200u << 25;
    QTest::newRow("above the maximum is full") << 150u << 100u << 100;
    // The health times 100 does not fit in 32 bits here, so the product needs a wider type to come
    // out as 100.
    QTest::newRow("no overflow in large values") << 0xffffffffu << 0xffffffffu << 100;
}

void tst_PartyMember::healthPercentComesFromTheValuesWhenTheMaximumIsKnown()
{
    QFETCH(quint32, health);
    QFETCH(quint32, maximum);
    QFETCH(int, percent);
    PartyMember m;
    m.health = health;
    m.maxHealth = maximum;
    m.healthPercent = 33;
    m.mana = health;
    m.maxMana = maximum;
    m.manaPercent = 33;
    QCOMPARE(int(m.GetHealthPercent()), percent);
    QCOMPARE(int(m.GetManaPercent()), percent);
}

void tst_PartyMember::leavingThePartyEndsSharedExperience()
{
    PartyMember m;
    m.SetShield(3);
    m.SetSharedExpState(2);
    QVERIFY(m.IsSharedExpActive());
    // Changing the shield from 3 to 2 must itself drop the sharing state to 0. The later attempt
    // to set 7 must leave it at 0 as long as the shield is 2.
    m.SetShield(2);
    QCOMPARE(m.GetSharedExpState(), quint8(0));
    m.SetSharedExpState(7);
    QCOMPARE(m.GetSharedExpState(), quint8(0));
}

void tst_PartyMember::pictureIsComposedAgainOnlyAfterALookChange_data()
{
    QTest::addColumn<quint32>("outfit");
    QTest::addColumn<quint8>("colour");
    QTest::addColumn<bool>("composedAgain");
    QTest::newRow("same look") << quint32(Outfit) << quint8(0) << false;
    QTest::newRow("another colour") << quint32(Outfit) << quint8(9) << true;
    QTest::newRow("another outfit") << quint32(GhostOutfit) << quint8(0) << true;
}

void tst_PartyMember::pictureIsComposedAgainOnlyAfterALookChange()
{
    QFETCH(quint32, outfit);
    QFETCH(quint8, colour);
    QFETCH(bool, composedAgain);
    PartyMember m;
    QVERIFY(!m.GetOutfitPixmap());  // outfit 0
    m.SetOutfitType(Outfit);
    const QPixmap *first = m.GetOutfitPixmap();
    QVERIFY(first);
    // The key is copied now because the second GetOutfitPixmap call may compose into the same
    // QPixmap that first points to. Qt gives a pixmap a new cache key when its contents change.
    const qint64 key = first->cacheKey();
    m.SetOutfitType(outfit);
    m.SetOutfitColors({colour, 0, 0, 0, 0, 0});
    const QPixmap *second = m.GetOutfitPixmap();
    QVERIFY(second);
    QCOMPARE(second->cacheKey() != key, composedAgain);
}

void tst_PartyMember::tableTakesFullRecordsAndStatusUpdates()
{
    GameState &state = m_session->State();
    auto player = Creature::Create(1);
    PlayerSession::Instance().localPlayer = player;

    PartyMember brief;
    brief.id = 5;
    brief.name = QStringLiteral("Ana");
    brief.SetShield(3);
    brief.SetOutfitType(Outfit);
    brief.health = 10;
    state.SetPartyMember(brief);
    auto member = state.FindPartyMember(5);
    QVERIFY(member);
    QCOMPARE(member->name, QStringLiteral("Ana"));
    // A record without fullRecord adds the member with its name, but its outfit and health are
    // left out, although both were set in brief.
    QCOMPARE(member->GetOutfitType(), quint32(0));  // not a full record
    QCOMPARE(member->health, quint32(0));

    PartyMember full;
    full.id = 5;
    full.fullRecord = true;
    full.SetOutfitType(Outfit);
    full.health = 30;
    full.maxHealth = 60;
    state.SetPartyMember(full);
    // member is not looked up again, so the second SetPartyMember must update the entry in place.
    // The percent is worked out from the values: 30 of 60 is 50.
    QCOMPARE(member->GetOutfitType(), quint32(Outfit));
    QCOMPARE(member->healthPercent, quint8(50));
    QVERIFY(member->fullRecord);

    PartyMember status;
    status.id = 5;
    status.position = Position(7, 8, 7);
    status.health = 45;
    state.UpdatePartyMemberStatus(status, true);
    QCOMPARE(member->position, Position(7, 8, 7));
    QCOMPARE(member->health, quint32(45));

    PartyMember own;
    own.id = 1;
    state.SetPartyMember(own);
    // Id 1 is the local player's id. The entry was stored without a position, and the status
    // update must not give it one, unlike member 5 above.
    own.position = Position(9, 9, 7);
    state.UpdatePartyMemberStatus(own, true);
    QVERIFY(state.FindPartyMember(1)->position.IsNone());

    state.RemovePartyMember(5);
    QVERIFY(!state.FindPartyMember(5));
    // Member 1 is still in the table here, so ClearParty has an entry to remove.
    state.ClearParty();
    QVERIFY(state.party.isEmpty());
}

QTEST_MAIN(tst_PartyMember)
#include "tst_partymember.moc"
