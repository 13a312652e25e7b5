// The party messages and the health and mana percents, read through the real
// receive pump from frames written by hand from the message tables, and the
// party request's bytes. Frames end with a world-light message (0x48): when
// it takes effect, the messages before it read exactly their own bytes.
#include "RecordingCreatureWindows.h"
#include "WorldSession.h"
#include "WorldWire.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "net/GameConnection.h"
#include "world/Creature.h"
#include "world/PartyMember.h"

#include <QtTest>

using namespace WorldFixture;

namespace {

// The tests tell these two ids apart: shield 0 for the local player's id empties the whole party,
// and a 0x4a status for it changes nothing, while id 3 is handled as an ordinary member.
constexpr quint32 kPlayerId = 1;
constexpr quint32 kMember = 3;

// The colour is fixed because the tests compare only the level. The levels run from 30 to 34, none
// of them the 0 that init() sets, so a match means this probe was reached.
QByteArray Probe(quint8 level) { return WorldWire::Probe(level, 0xff102030); }

// 0x89 up to the shield.
Wire Members(quint32 id, quint8 shield)
{
    Wire w;
    // Six bytes: type, u32 id, shield. This is the shortest form of the message; the longer forms
    // are made by passing the result on to NameBlock and FullBlock.
    w.U8(0x89).U32(id).U8(shield);
    return w;
}

// The name block: name, the six-byte position, vocation.
Wire NameBlock(Wire w)
{
    // The zero is the position's sixth byte and the 4 is the vocation. The place differs from the
    // (104, 100, 7) of AddPlayer, so a test can tell whether the message or the creature supplied
    // it.
    w.Str("Cora").Pos(105, 102, 7).U8(0).U8(4);
    return w;
}

// The full block: outfit, health 150 of 300, mana 20 of 80, level 31, the
// further value 9, the further byte 6, six colours.
Wire FullBlock(Wire w)
{
    // Seven u32 values, one byte and six colours make 35 bytes. 150 of 300 gives 50 percent, which
    // cannot be mistaken for the creature's own 70.
    w.U32(Outfit).U32(150).U32(300).U32(20).U32(80).U32(31).U32(9).U8(6);
    // The colours all differ, so a swapped or shifted read shows in the comparison.
    for (quint8 colour = 1; colour <= 6; ++colour)
        w.U8(colour);
    return w;
}

} // namespace

// A test builds a message by hand, sends it through the one m_connection, checks the probe's light
// level first and then the stored party, the creature and the window calls. Session, player and
// connection last for the whole run; init() resets the state that the tests share.
class tst_PartyMessages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void memberRecordReadsWhatItsSizeHolds_data();
    void memberRecordReadsWhatItsSizeHolds();
    void shieldOutsideThePartyRemovesOrClears_data();
    void shieldOutsideThePartyRemovesOrClears();
    void statusTakesValuesOnlyWithTheirBlock_data();
    void statusTakesValuesOnlyWithTheirBlock();
    void healthPercentKillsRevivesAndAsksForTheList_data();
    void healthPercentKillsRevivesAndAsksForTheList();
    void manaPercentReachesCreatureAndMember();
    void partyActionCarriesIdAndAction();

private:
    // QVERIFY returns only from this helper. A failed delivery is recorded, but the calling test
    // goes on to its next line.
    void Deliver(const QList<QByteArray> &frames) { QVERIFY(WorldWire::Deliver(m_connection, frames)); }
    GameState &State() { return m_session->State(); }
    std::shared_ptr<Creature> AddPlayer(quint32 id, quint8 shield);
    void AddMember(quint32 id, quint8 shield);

    std::unique_ptr<Session> m_session;
    std::unique_ptr<RecordingCreatureWindows> m_windows;
    std::shared_ptr<Creature> m_player;
    GameConnection m_connection;
};

void tst_PartyMessages::initTestCase()
{
    // Qt Test runs no test function once initTestCase has failed, so a failed load stops the run
    // here.
    QVERIFY(LoadData());
    m_session = std::make_unique<Session>();
    m_player = Creature::Create(kPlayerId);
    m_player->SetPresent(true);
    PlayerSession::Instance().localPlayer = m_player;
}

void tst_PartyMessages::cleanupTestCase()
{
    // PlayerSession is a process-wide instance, so its pointer to the player is cleared by hand
    // before the session goes.
    m_windows.reset();
    PlayerSession::Instance().localPlayer.reset();
    m_session.reset();
}

void tst_PartyMessages::init()
{
    // Clearing comes first and the player is put back after it; the other way round the player
    // would be lost with the rest.
    State().ClearCreatures();
    State().AddCreature(m_player);
    State().party.clear();
    // In order 1 a mere change of health asks only for a repaint. The rows that need an order by
    // health set 5 or 6 themselves.
    State().settings.battleOrder = 1;
    // Without this a level left by an earlier test could pass for a probe that was never read.
    State().worldLightLevel = 0;
    // Made last, so calls starts empty and holds nothing from the resets above. The tests that
    // compare the whole list depend on this.
    m_windows = std::make_unique<RecordingCreatureWindows>();
}

std::shared_ptr<Creature> tst_PartyMessages::AddPlayer(quint32 id, quint8 shield)
{
    // Place and health differ from those in the party messages and so show where a member's values
    // came from. The name is "Cora" in both and shows nothing of the kind.
    auto c = Creature::Create(id);
    c->SetKind('P');
    c->SetName(QStringLiteral("Cora"));
    c->SetPresent(true);
    c->SetHealthPercent(70);
    c->SetPosition(Position(104, 100, 7));
    c->SetPartyShield(shield);
    c->SetOutfitType(Outfit);
    State().AddCreature(c);
    return c;
}

void tst_PartyMessages::AddMember(quint32 id, quint8 shield)
{
    // Stored directly, without a message. Only id and shield are set, so the percents a test finds
    // later were written by the message under test.
    PartyMember record;
    record.id = id;
    record.SetShield(shield);
    State().SetPartyMember(record);
}

void tst_PartyMessages::memberRecordReadsWhatItsSizeHolds_data()
{
    QTest::addColumn<QByteArray>("message");
    // False puts the probe in a frame of its own. In the same frame its six bytes would follow the
    // shield, and the message would no longer end there.
    QTest::addColumn<bool>("probeInFrame");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Position>("position");
    QTest::addColumn<bool>("full");
    // 50 comes from 150 of 300. With the name block alone the percent stays 0 and is not filled
    // from the creature; only the bare shield takes over the creature's 70.
    QTest::addColumn<int>("healthPercent");

    QTest::newRow("full record: every value")
        << FullBlock(NameBlock(Members(kMember, 5))).Bytes() << true << "Cora" << Position(105, 102, 7) << true << 50;
    // The probe's six bytes are fewer than the full block needs.
    QTest::newRow("name block only: name, place and vocation")
        << NameBlock(Members(kMember, 5)).Bytes() << true << "Cora" << Position(105, 102, 7) << false << 0;
    // Alone in its frame: nothing follows the shield, so the creature's own
    // values make the member.
    QTest::newRow("shield only: taken from the known creature")
        << Members(kMember, 5).Bytes() << false << "Cora" << Position(104, 100, 7) << false << 70;
}

void tst_PartyMessages::memberRecordReadsWhatItsSizeHolds()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, probeInFrame);
    QFETCH(QString, name);
    QFETCH(Position, position);
    QFETCH(bool, full);
    QFETCH(int, healthPercent);
    // The creature starts with shield 0, so the 5 found at the end was set by the message.
    const auto creature = AddPlayer(kMember, 0);
    if (probeInFrame)
        Deliver({message + Probe(30)});
    else
        Deliver({message, Probe(30)});
    // Checked before the values: had the record been read too long or too short, the probe would
    // not have been met at its first byte.
    QCOMPARE(State().worldLightLevel, quint8(30));

    const auto member = State().FindPartyMember(kMember);
    QVERIFY(member);
    QCOMPARE(member->GetShield(), quint8(5));
    QCOMPARE(member->name, name);
    QCOMPARE(member->position, position);
    QCOMPARE(member->fullRecord, full);
    QCOMPARE(int(member->GetHealthPercent()), healthPercent);
    if (full) {
        QCOMPARE(member->vocation, quint8(4));
        QCOMPARE(member->maxMana, 80u);
        QCOMPARE(member->level, 31u);
        QCOMPARE(member->further1, quint8(6));
        QCOMPARE(member->GetOutfitColors(), (std::array<uint8_t, 6>{1, 2, 3, 4, 5, 6}));
    }
    QCOMPARE(creature->GetPartyShield(), quint8(5));
    QVERIFY(m_windows->calls.contains(QStringLiteral("party 1")));
}

void tst_PartyMessages::shieldOutsideThePartyRemovesOrClears_data()
{
    QTest::addColumn<quint32>("id");
    QTest::addColumn<quint8>("shield");
    QTest::addColumn<QList<quint32>>("left");
    // Before each: the local player and members 3 and 4 in the party.
    QTest::newRow("a member leaves") << kMember << quint8(0) << QList<quint32>{kPlayerId, 4};
    // The message names only the local player, yet members 3 and 4 go as well.
    QTest::newRow("the local player leaves: no party") << kPlayerId << quint8(0) << QList<quint32>{};
    // Shields 1 and 9 change the member's shield but keep its record; of the values tried here,
    // only 0 removes.
    QTest::newRow("shield 1 removes nobody") << kMember << quint8(1) << QList<quint32>{kPlayerId, kMember, 4};
    QTest::newRow("shield 9 removes nobody") << kMember << quint8(9) << QList<quint32>{kPlayerId, kMember, 4};
}

void tst_PartyMessages::shieldOutsideThePartyRemovesOrClears()
{
    QFETCH(quint32, id);
    QFETCH(quint8, shield);
    QFETCH(QList<quint32>, left);
    // Member 4 gets no creature. It must still be in the party after a message about somebody
    // else.
    const auto creature = AddPlayer(kMember, 4);
    m_player->SetPartyShield(4);
    for (quint32 member : {kPlayerId, kMember, 4u})
        AddMember(member, 4);

    Deliver({Members(id, shield).Bytes() + Probe(31)});
    QCOMPARE(State().worldLightLevel, quint8(31));
    QList<quint32> ids = State().party.keys();
    // Sorted so that the comparison does not depend on the order in which the container gives its
    // keys.
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, left);
    // The creature takes the new shield even in the row where shield 0 has just removed its party
    // record.
    if (id == kMember) {
        QCOMPARE(creature->GetPartyShield(), shield);
        if (const auto member = State().FindPartyMember(kMember))
            QCOMPARE(member->GetShield(), shield);  // refreshed from the creature
    }
    // The shield over the player's own head follows too.
    if (id == kPlayerId)
        QCOMPARE(m_player->GetPartyShield(), shield);
    QCOMPARE(m_windows->calls.last(), QStringLiteral("party 1"));
}

void tst_PartyMessages::statusTakesValuesOnlyWithTheirBlock_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<quint32>("id");
    QTest::addColumn<Position>("position");
    QTest::addColumn<quint32>("health");
    // Five u32 values, 20 bytes, stand between id and position; the first of them is the health,
    // 90.
    QTest::newRow("with the status block")
        << Wire().U8(0x4a).U32(kMember).U32(90).U32(300).U32(10).U32(80).U32(5).Pos(106, 101, 7).U8(0).Bytes()
        << kMember << Position(106, 101, 7) << 90u;
    // After the id come six bytes of position and the probe's six, 12 in all. Block and position
    // together need 26, so the health stays at the 150 set before.
    QTest::newRow("id and position only: the position")
        << Wire().U8(0x4a).U32(kMember).Pos(107, 101, 7).U8(0).Bytes() << kMember << Position(107, 101, 7) << 150u;
    // Position and health remain those of the earlier 0x89 record. The bytes must still be
    // consumed, or the probe behind them would fail.
    QTest::newRow("the local player's own record is left alone")
        << Wire().U8(0x4a).U32(kPlayerId).U32(90).U32(300).U32(10).U32(80).U32(5).Pos(106, 101, 7).U8(0).Bytes()
        << kPlayerId << Position(105, 102, 7) << 150u;
}

void tst_PartyMessages::statusTakesValuesOnlyWithTheirBlock()
{
    QFETCH(QByteArray, message);
    QFETCH(quint32, id);
    QFETCH(Position, position);
    QFETCH(quint32, health);
    // Both records come from full 0x89 messages, so they start at (105, 102, 7) with health 150,
    // the values an ignored field must keep.
    for (quint32 member : {kPlayerId, kMember})
        Deliver({FullBlock(NameBlock(Members(member, 4))).Bytes()});

    Deliver({message + Probe(32)});
    QCOMPARE(State().worldLightLevel, quint8(32));
    const auto member = State().FindPartyMember(id);
    QCOMPARE(member->position, position);
    QCOMPARE(member->health, health);
}

void tst_PartyMessages::healthPercentKillsRevivesAndAsksForTheList_data()
{
    QTest::addColumn<quint8>("before");
    QTest::addColumn<quint8>("percent");
    QTest::addColumn<quint8>("order");
    QTest::addColumn<char>("state");
    QTest::addColumn<QString>("battle");
    QTest::newRow("a hit: repaint") << quint8(100) << quint8(60) << quint8(1) << 'S' << "battle 0";
    QTest::newRow("a hit, ordered by health: new list") << quint8(100) << quint8(60) << quint8(5) << 'S' << "battle 1";
    QTest::newRow("a hit, by health descending") << quint8(100) << quint8(60) << quint8(6) << 'S' << "battle 1";
    // Order 1 does not sort by health, but a death changes who is listed, so a new list is asked
    // for all the same.
    QTest::newRow("dead: lies down, leaves the list") << quint8(20) << quint8(0) << quint8(1) << 'D' << "battle 1";
    QTest::newRow("revived: stands up, back in the list") << quint8(0) << quint8(30) << quint8(1) << 'S' << "battle 1";
}

void tst_PartyMessages::healthPercentKillsRevivesAndAsksForTheList()
{
    QFETCH(quint8, before);
    QFETCH(quint8, percent);
    QFETCH(quint8, order);
    QFETCH(char, state);
    QFETCH(QString, battle);
    const auto creature = AddPlayer(kMember, 4);
    creature->SetHealthPercent(before);
    // Setting the percent directly is not relied on to lay the creature down; the dead animation
    // is set by hand so that there is something to revive from.
    if (before == 0)
        creature->SetAnimation('D', 3);
    // 2 is not the 3 expected of the dead, so the check below shows that dying turns the creature.
    creature->SetDirection(2);
    AddMember(kMember, 4);
    State().settings.battleOrder = order;

    Deliver({Wire().U8(0xa5).U32(kMember).U8(percent).Bytes() + Probe(33)});
    QCOMPARE(State().worldLightLevel, quint8(33));
    QCOMPARE(creature->GetHealthPercent(), percent);
    QCOMPARE(creature->GetState(), state);
    // Dead creatures lie facing south; the revived stand as they faced.
    QCOMPARE(int(creature->GetDirection()), state == 'D' ? 3 : 2);
    QCOMPARE(State().FindPartyMember(kMember)->healthPercent, percent);
    // The whole list is compared: one battle call, then one party call, in this order and with
    // nothing more.
    QCOMPARE(m_windows->calls, (QStringList{battle, QStringLiteral("party 0")}));
}

void tst_PartyMessages::manaPercentReachesCreatureAndMember()
{
    const auto creature = AddPlayer(kMember, 4);
    AddMember(kMember, 4);
    // The message for the unknown id 77 stands between the known one and the probe, so it has to
    // be consumed in full although it changes nothing.
    Deliver({Wire().U8(0xa2).U32(kMember).U8(45).Bytes() + Wire().U8(0xa2).U32(77).U8(10).Bytes() + Probe(34)});
    QCOMPARE(State().worldLightLevel, quint8(34));
    QCOMPARE(creature->GetManaPercent(), quint8(45));
    QCOMPARE(State().FindPartyMember(kMember)->manaPercent, quint8(45));
    // The unknown creature 77 asks nothing.
    QCOMPARE(m_windows->calls, QStringList{QStringLiteral("party 0")});
}

void tst_PartyMessages::partyActionCarriesIdAndAction()
{
    // The four bytes of the id all differ, which makes the byte order visible: low byte first
    // gives 04 03 02 01, and action 105 is 0x69.
    const QByteArray sent = WorldWire::Capture([](GameConnection &c) { c.SendPartyAction(0x01020304, 105); });
    QCOMPARE(sent.toHex(), QByteArray("d10403020169"));
}

QTEST_MAIN(tst_PartyMessages)
#include "tst_partymessages.moc"
