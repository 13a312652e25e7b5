// Creature records and the messages that change creatures, read through the
// real receive pump from frames written by hand from the message tables.
// Frames end with a world-light message (0x48): when it takes effect, the
// messages before it read exactly their own bytes.
#include "RecordingGameStateWindows.h"
#include "WorldSession.h"
#include "WorldWire.h"

#include "base/Clock.h"
#include "core/GameScreenItem.h"
#include "core/GameScreenText.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "net/GameConnection.h"
#include "world/Creature.h"
#include "world/CreatureDynamicText.h"
#include "world/CreatureEffect.h"
#include "world/CreatureEffectItem.h"
#include "world/GameMap.h"
#include "world/Missile.h"
#include "world/PartyMember.h"
#include "world/Tile.h"

#include <QScopeGuard>
#include <QtTest>

using namespace WorldFixture;

namespace {

// Outside the ids 2 to 5 that init() removes, so the local player stays in the table from test to
// test.
constexpr quint32 kPlayerId = 1;

// The tests pass a level other than the 0 that init() sets. If a message before the probe reads
// too few or too many bytes, the pump meets this one at the wrong place and the level does not
// arrive.
QByteArray Probe(quint8 level) { return WorldWire::Probe(level, 0xff102030); }

// The fields every record starts with: id, kind, name, direction, speed,
// level, health percent, passable, blinking.
Wire Head(quint32 id, char kind, const QByteArray &name, quint8 health = 100)
{
    // Fixed values unless a test says otherwise: direction 3, speed 220, level 8, neither passable
    // nor blinking. The calls stand in wire order, so moving one changes the record.
    return Wire().U32(id).U8(quint8(kind)).Str(name).U8(3).U16(220).U16(8).U8(health).U8(0).U8(0);
}

// An NPC: the head, outfit, no effects.
QByteArray Npc(quint32 id) { return Head(id, 'N', "Ana").U16(Outfit).U8(0); }

// A player: the three player bytes (vocation first), guild, rank, outfit,
// translucent, six colours, skull, party shield, [mana], mark, no effects.
QByteArray Player(quint32 id, quint8 shield, bool mana, quint8 health = 100)
{
    // The mana byte must be there exactly when the reader expects it, which the tests show for the
    // local player and for a party shield of 3. A wrong choice shifts every byte after it.
    Wire w = Head(id, 'P', "Bea", health).U8(2).U8(7).U8(9).Str("Guild").U16(1).U16(Outfit).U8(0);
    w.U8(1).U8(2).U8(3).U8(4).U8(5).U8(6).U8(4).U8(shield);
    if (mana)
        w.U8(55);
    return w.U8(1).U8(0);
}

// A monster: value, blocking, targetable, icon flag, icon, size, outfit, no effects.
QByteArray Monster(quint32 id, quint8 health = 100)
{
    // Blocking and targetable are both 1, which gives the state messages something to switch off.
    // The size is 150 percent, so it cannot be mistaken for full health.
    return Head(id, 'M', "Rat", health).U32(77).U8(1).U8(1).U8(1).U8(2).U8(150).U16(Outfit).U8(0);
}

// Wraps a record in message 0x44, which puts the creature on a cell of floor 7, the floor of the
// window that init() sets up.
QByteArray Describe(quint16 x, quint16 y, const QByteArray &record)
{
    return Wire().U8(0x44).Pos(x, y, 7).Raw(record);
}

// One persistent effect record with one item.
QByteArray EffectRecord(quint32 id) { return Wire().U32(id).U8(3).U8(1).U8(1).U8(1).U8(0).U8(0).U16(Sparkle); }

// 0x91 with a lasting (replace 1) animated effect on a creature.
QByteArray LastingEffect(quint32 creature)
{
    // The byte after the origin 3 makes the effect last; the one-shot effect further down carries
    // 0 in that place. The effect has a single item at offset 0, 0.
    return Wire().U8(0x91).U32(9).U32(creature).U8(3).U8(1).U8(0).U8(0).U8(1).U8(0).U8(0).U16(Sparkle);
}

// Session start: player id, privilege, premium and save seconds, frames of
// several messages, one more byte.
QByteArray SessionStart(quint32 player) { return Wire().U8(0x20).U32(player).U32(0).U32(0).U32(0).U8(1).U8(0); }

} // namespace

// The tests share one session, one connection and one clock, and init() puts back only the light,
// creatures 2 to 5, the party and the map window. A test that uses missiles, floating texts or
// settings has to clear or restore them itself.
class tst_CreatureMessages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void recordReadsTheFieldsOfItsKind_data();
    void recordReadsTheFieldsOfItsKind();
    void playerRecordPutsTheThreePlayerBytesInTheirPlaces();
    void monsterRecordKeepsItsFlagsAndSize();
    void recordPutsEveryFieldInItsOwnPlace_data();
    void recordPutsEveryFieldInItsOwnPlace();
    void recordKeepsTenEffectsAndReadsThemAll();
    void creatureDescribedAgainLosesEveryEarlierEffect();
    void partyMemberRecordFillsThePartyTable();
    void recordOfAKnownMemberMovesItsBigMapMarker();
    void stateByteMessagesReadExactlyTheirFields_data();
    void stateByteMessagesReadExactlyTheirFields();
    void moveWalksInsideTheWindowAndPlacesWhenEntering_data();
    void moveWalksInsideTheWindowAndPlacesWhenEntering();
    void moveOutOfTheWindowTakesTheCreatureOffItsTile();
    void turnDuringStepKeepsTheWayOfTheStep();
    void deathKeepsPlayersInTheTableAndDropsMonsters_data();
    void deathKeepsPlayersInTheTableAndDropsMonsters();
    void removeOfTheLocalPlayerOnlyTakesItOffItsTile();
    void dynamicTextAddsOneEffectPerItem_data();
    void dynamicTextAddsOneEffectPerItem();
    void missileOfHiddenOriginIsReadButNotMade();
    void unpaintedFightKeepsOnlyLiveMissilesAndTexts_data();
    void unpaintedFightKeepsOnlyLiveMissilesAndTexts();
    void fightFromBeforeClockWasSetBackIsOver();
    void textsOverTheViewEndWithTheWorldLeft();
    void serverTargetsAreTakenWithoutAnswer();
    void worldLightIgnoresTheTopByte();
    void walkRetryClearsTheQueuedStep();
    void animatedCreatureOutOfTheWindowIsFreedOnceWhenTheTableIsCleared();
    void playerReplacedBySecondSessionStartIsFreedOnceOnClose();

private:
    // The bytes go out as a single frame, so several messages joined by a caller are read in one
    // pass. A failure here marks the test as failed but returns only from this helper.
    void Deliver(const QByteArray &messages) { QVERIFY(WorldWire::Deliver(m_connection, {messages})); }
    // Needs a live session. The last test drops the session and must build a new one before it
    // ends.
    GameState &State() { return m_session->State(); }
    std::shared_ptr<Creature> Find(quint32 id) { return State().FindCreature(id); }

    std::unique_ptr<Session> m_session;
    // Held here as well as in the session, so the same object can be put back after a test has
    // emptied the creature table or closed the session.
    std::shared_ptr<Creature> m_player;
    // Time moves only when a test moves it, so durations and expiry can be checked to the
    // millisecond.
    ManualClock m_clock;
    GameConnection m_connection;
};

void tst_CreatureMessages::initTestCase()
{
    QVERIFY(LoadData());
    // The clock is replaced before the session exists, so no time from the real clock gets into
    // its state.
    Clock::SetSource(&m_clock);
    m_session = std::make_unique<Session>();
    m_player = Creature::Create(kPlayerId);
    m_player->SetPresent(true);
    // The player has to be known in both places: the session's pointer marks it as the local
    // player, and the table lets messages find it by id.
    PlayerSession::Instance().localPlayer = m_player;
    State().AddCreature(m_player);
}

void tst_CreatureMessages::cleanupTestCase()
{
    PlayerSession::Instance().localPlayer.reset();
    m_session.reset();
    // The clock source is a member of this object, so the global pointer to it must not outlive
    // the tests. It goes last, after the session that may still read the time.
    Clock::SetSource(nullptr);
}

// Runs before each test and before each row of a data-driven test, so rows cannot see each other's
// creatures.
void tst_CreatureMessages::init()
{
    // A level left over from an earlier probe could otherwise pass for the one a test waits for.
    State().worldLightLevel = 0;
    for (quint32 id : {2u, 3u, 4u, 5u})
        State().RemoveCreature(id);
    State().party.clear();
    // The window around (100, 100, 7), every tile empty.
    const QByteArray full = Wire().U8(0x30).U32(0).U8(0).U32(1).Pos(100, 100, 7).Raw(QByteArray(8 * 384, '\0'));
    // The map body is 8 * 384 = 3072 zero bytes. The tests below rely on this window: x = 112 is
    // still inside it, x = 113 is not.
    QVERIFY(WorldWire::Deliver(m_connection, {full}));
}

// Mana is 55 where the record carries the byte and 0 where it does not. The local player has
// shield 0, so its row shows that being the local player is enough to expect the byte.
void tst_CreatureMessages::recordReadsTheFieldsOfItsKind_data()
{
    QTest::addColumn<quint32>("id");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<char>("kind");
    QTest::addColumn<int>("mana");
    QTest::newRow("NPC: no kind fields") << 2u << Npc(2) << 'N' << 0;
    QTest::newRow("player outside the party: no mana byte") << 3u << Player(3, 0, false) << 'P' << 0;
    QTest::newRow("party member: mana byte") << 3u << Player(3, 3, true) << 'P' << 55;
    QTest::newRow("local player: mana byte") << kPlayerId << Player(kPlayerId, 0, true) << 'P' << 55;
    QTest::newRow("monster") << 4u << Monster(4) << 'M' << 0;
}

void tst_CreatureMessages::recordReadsTheFieldsOfItsKind()
{
    QFETCH(quint32, id);
    QFETCH(QByteArray, record);
    QFETCH(char, kind);
    QFETCH(int, mana);
    Deliver(Describe(101, 100, record) + Probe(11));
    // The probe follows the record directly, so this fails if the reader takes a mana byte that is
    // not there or leaves one that is.
    QCOMPARE(State().worldLightLevel, quint8(11));
    const auto c = Find(id);
    QVERIFY(c);
    QCOMPARE(c->GetKind(), kind);
    QCOMPARE(c->GetOutfitId(), quint32(Outfit));
    QCOMPARE(c->GetSpeed(), quint16(220));
    QCOMPARE(c->GetHealthPercent(), quint8(100));
    QCOMPARE(int(c->GetManaPercent()), mana);
    QCOMPARE(c->GetPosition(), Position(101, 100, 7));
    QVERIFY(c->IsPresent());
    const auto tile = GameMap::Instance().GetTile(Position(101, 100, 7), false);
    // Exactly one entry: a creature listed twice on its tile would pass a plain search.
    QVERIFY(std::count(tile->GetCreatures().begin(), tile->GetCreatures().end(), c) == 1);
}

void tst_CreatureMessages::playerRecordPutsTheThreePlayerBytesInTheirPlaces()
{
    Deliver(Describe(101, 100, Player(3, 0, false)));
    const auto c = Find(3);
    QVERIFY(c);
    // The bytes are not stored in wire order. Of 2, 7 and 9, the first is the vocation, the second
    // goes to index 2 and the third to index 0.
    QCOMPARE(c->GetVocation(), quint8(2));
    QCOMPARE(c->GetPlayerByte(2), quint8(7));
    QCOMPARE(c->GetPlayerByte(0), quint8(9));
    QCOMPARE(c->GetGuildName(), QStringLiteral("Guild"));
    QCOMPARE(c->GetColours(), (std::array<uint8_t, 6>{1, 2, 3, 4, 5, 6}));
    QCOMPARE(c->GetSkull(), quint8(4));
    QCOMPARE(c->GetMark(), quint8(1));
}

// Both flags are 1 in this record, so it cannot tell them apart; the two monster rows of the next
// test set them to opposite values.
void tst_CreatureMessages::monsterRecordKeepsItsFlagsAndSize()
{
    Deliver(Describe(101, 100, Monster(4)));
    const auto c = Find(4);
    QVERIFY(c);
    QCOMPARE(c->GetMonsterValue(), quint32(77));
    QVERIFY(c->IsInteractive());
    QCOMPARE(c->GetMonsterIcon(), quint8(2));
    QCOMPARE(c->GetSizePercent(), quint8(150));
}

// Every field of a record carries a value of its own, so a field read from
// a neighbour's place shows.
void tst_CreatureMessages::recordPutsEveryFieldInItsOwnPlace_data()
{
    QTest::addColumn<quint32>("id");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QVariantMap>("expected");
    // Numbers are wrapped as qint64 on the expected side and on the read side, so the variants
    // compare as one type.
    const auto n = [](qint64 v) { return QVariant(v); };

    // Head, the player bytes 21, 22, 23, guild and rank, outfit,
    // translucent 6, colours 11..16, skull 17, shield 0 (no mana byte),
    // mark 18, then one effect: id, origin 2, anchor (5, 6), one item at
    // (7, 8).
    QTest::newRow("player") << 3u
        << QByteArray(Wire().U32(3).U8('P').Str("Beatrix").U8(4).U16(221).U16(9).U8(77).U8(1).U8(0)
                          .U8(21).U8(22).U8(23).Str("Order").U16(0x0105).U16(Outfit).U8(6)
                          .U8(11).U8(12).U8(13).U8(14).U8(15).U8(16).U8(17).U8(0).U8(18)
                          .U8(1).U32(0x0a0b0c0d).U8(2).U8(5).U8(6).U8(1).U8(7).U8(8).U16(Sparkle))
        << QVariantMap{{"name", QStringLiteral("Beatrix")}, {"direction", n(4)}, {"speed", n(221)},
                       {"level", n(9)}, {"health", n(77)}, {"passable", n(1)}, {"blinking", n(0)},
                       {"vocation", n(21)}, {"third player byte", n(22)}, {"first player byte", n(23)},
                       {"guild", QStringLiteral("Order")}, {"rank", n(0x0105)}, {"translucent", n(6)},
                       {"colours", QStringLiteral("11 12 13 14 15 16")}, {"skull", n(17)}, {"mark", n(18)},
                       {"mana", n(0)}, {"effect", QStringLiteral("0a0b0c0d from 2 at 5,6 lasting 1: %1 at 7,8")
                                                     .arg(quint32(Sparkle))}};
    // Head, value, blocking 1, targetable 0, icon flag 3, icon 24, size 150.
    QTest::newRow("monster blocking, not targetable") << 4u
        << QByteArray(Wire().U32(4).U8('M').Str("Rat").U8(2).U16(222).U16(10).U8(66).U8(0).U8(1)
                          .U32(0x01020304).U8(1).U8(0).U8(3).U8(24).U8(150).U16(Outfit).U8(0))
        << QVariantMap{{"name", QStringLiteral("Rat")}, {"direction", n(2)}, {"speed", n(222)}, {"level", n(10)},
                       {"health", n(66)}, {"passable", n(0)}, {"blinking", n(1)}, {"blink phase", n(1)},
                       {"blink time", n(0)}, {"value", n(0x01020304)}, {"blocking", n(1)},
                       {"targetable", n(0)}, {"icon flag", n(3)}, {"icon", n(24)}, {"size", n(150)}};
    // The mirror image of the row before: passable and blinking, blocking and targetable all
    // change places. A reader that swaps either pair fails in both rows.
    QTest::newRow("monster targetable, not blocking") << 5u
        << QByteArray(Wire().U32(5).U8('M').Str("Bat").U8(1).U16(223).U16(11).U8(55).U8(1).U8(0)
                          .U32(0x0d0c0b0a).U8(0).U8(1).U8(4).U8(25).U8(90).U16(Outfit).U8(0))
        << QVariantMap{{"passable", n(1)}, {"blinking", n(0)}, {"value", n(0x0d0c0b0a)}, {"blocking", n(0)},
                       {"targetable", n(1)}, {"icon flag", n(4)}, {"icon", n(25)}, {"size", n(90)}};
}

// Turns the whole creature into a map of named values and compares only the names a row lists, so
// each row can leave out the fields its kind does not have.
void tst_CreatureMessages::recordPutsEveryFieldInItsOwnPlace()
{
    QFETCH(quint32, id);
    QFETCH(QByteArray, record);
    QFETCH(QVariantMap, expected);
    Deliver(Describe(101, 100, record) + Probe(27));
    QCOMPARE(State().worldLightLevel, quint8(27));
    const auto c = Find(id);
    QVERIFY(c);
    QString colours;
    for (const std::uint8_t colour : c->GetColours())
        colours += QString::number(colour) + u' ';
    // An effect becomes one line of text, with its id as eight hex digits, so 0x0a0b0c0d keeps its
    // leading zero. The record has no byte for lasting, yet 1 is expected: effects that come with
    // a record are lasting ones.
    QString effects;
    for (const auto &e : c->GetEffects()) {
        effects += QStringLiteral("%1 from %2 at %3,%4 lasting %5:")
                       .arg(e->id, 8, 16, QLatin1Char('0')).arg(e->origin).arg(e->anchorX).arg(e->anchorY).arg(e->replace);
        for (const auto &item : e->items)
            effects += QStringLiteral(" %1 at %2,%3").arg(item->GetTypeId()).arg(item->x).arg(item->y);
    }
    // Blink time is taken relative to the current time. The manual clock stands still during the
    // test, so 0 means that blinking began at the moment the record was read.
    const QVariantMap got{
        {"name", c->GetName()}, {"direction", qint64(c->GetDirection())}, {"speed", qint64(c->GetSpeed())},
        {"level", qint64(c->GetLevel())}, {"health", qint64(c->GetHealthPercent())},
        {"passable", qint64(c->IsPassable())}, {"blinking", qint64(c->IsBlinking())},
        {"blink phase", qint64(c->GetBlinkPhase())}, {"blink time", qint64(c->GetBlinkTime()) - Clock::NowMs()},
        {"vocation", qint64(c->GetVocation())}, {"third player byte", qint64(c->GetPlayerByte(2))},
        {"first player byte", qint64(c->GetPlayerByte(0))}, {"guild", c->GetGuildName()},
        {"rank", qint64(c->GetGuildRankIndex())}, {"translucent", qint64(c->GetTranslucent())},
        {"colours", colours.trimmed()}, {"skull", qint64(c->GetSkull())}, {"mark", qint64(c->GetMark())},
        {"mana", qint64(c->GetManaPercent())}, {"effect", effects}, {"value", qint64(c->GetMonsterValue())},
        {"blocking", qint64(c->IsBlocking())}, {"targetable", qint64(c->IsTargetable())},
        {"icon flag", qint64(c->GetMonsterIconFlag())}, {"icon", qint64(c->GetMonsterIcon())},
        {"size", qint64(c->GetSizePercent())},
    };
    // A name that is missing from the values read gives an invalid variant, which equals no
    // expected value, so a misspelt name fails instead of passing unseen.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(got.value(it.key()) == it.value(),
                 qPrintable(QStringLiteral("%1: %2, not %3")
                                .arg(it.key(), got.value(it.key()).toString(), it.value().toString())));
}

void tst_CreatureMessages::recordKeepsTenEffectsAndReadsThemAll()
{
    // The count says 12 and twelve records follow. Stopping after the tenth would leave two
    // records of 12 bytes each, and those 24 bytes would be read as messages before the probe.
    Wire record = Head(2, 'N', "Ana").U16(Outfit).U8(12);
    for (quint32 i = 1; i <= 12; ++i)
        record.Raw(EffectRecord(i));
    Deliver(Describe(101, 100, record) + Probe(12));
    QCOMPARE(State().worldLightLevel, quint8(12));
    // Ten are kept, but all twelve have to be read.
    QCOMPARE(Find(2)->GetEffects().size(), size_t(10));
}

void tst_CreatureMessages::creatureDescribedAgainLosesEveryEarlierEffect()
{
    const QByteArray withEffect = Describe(101, 100, Head(2, 'N', "Ana").U16(Outfit).U8(1).Raw(EffectRecord(9)));
    // A one-shot effect from 0x91: effect 5, creature 2, origin 3, not persistent.
    const QByteArray oneShot = Wire().U8(0x91).U32(5).U32(2).U8(3).U8(0).U8(0).U8(0).U8(1).U8(0).U8(0).U16(Glow);
    Deliver(withEffect + oneShot);
    // One effect came with the record and one from the separate message. The second description
    // carries none, and both have to go, whichever way they arrived.
    QCOMPARE(Find(2)->GetEffects().size(), size_t(2));
    Deliver(Describe(101, 100, Npc(2)) + Probe(13));
    QCOMPARE(State().worldLightLevel, quint8(13));
    QVERIFY(Find(2)->GetEffects().empty());
}

// init() emptied the party, so the entry found here was made by the record itself. Health 40 and
// mana 55 differ, so a mix-up of the two would show.
void tst_CreatureMessages::partyMemberRecordFillsThePartyTable()
{
    Deliver(Describe(102, 100, Player(3, 3, true, 40)));
    const auto member = State().FindPartyMember(3);
    QVERIFY(member);
    QCOMPARE(member->name, QStringLiteral("Bea"));
    QCOMPARE(member->vocation, quint8(2));
    QCOMPARE(member->GetShield(), quint8(3));
    QCOMPARE(member->healthPercent, quint8(40));
    QCOMPARE(member->manaPercent, quint8(55));
    QCOMPARE(member->GetOutfitType(), quint32(Outfit));
    QCOMPARE(member->position, Position(102, 100, 7));
    QCOMPARE(member->further2, quint8(4));  // the skull
}

void tst_CreatureMessages::recordOfAKnownMemberMovesItsBigMapMarker()
{
    Deliver(Describe(102, 100, Player(3, 3, true)));
    // Made after the first description, so the calls recorded come from the second one, for a
    // member that is already known.
    RecordingGameStateWindows windows;
    // The member, already in the party table, is described again elsewhere.
    Deliver(Describe(104, 101, Player(3, 3, true)) + Probe(16));
    QCOMPARE(State().worldLightLevel, quint8(16));
    QCOMPARE(State().FindPartyMember(3)->position, Position(104, 101, 7));
    QVERIFY2(windows.calls.contains(QStringLiteral("big map member 3")), qPrintable(windows.calls.join(u',')));
}

// Each row names one field and the value it must have after the message. The test starts its
// monster with the opposite or another value, except in the rows where nothing may change.
void tst_CreatureMessages::stateByteMessagesReadExactlyTheirFields_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value");
    // Bytes() is needed because the column holds a QByteArray, and the stream operator of a test
    // row takes the type it is given.
    QTest::newRow("turn") << Wire().U8(0x31).U32(4).U8(2).Bytes() << "direction" << 2;
    QTest::newRow("targetable off") << Wire().U8(0x2a).U32(4).U8(0).U8(0).Bytes() << "targetable" << 0;
    // With selector 1 the message ends right after the selector, one byte shorter than the row
    // before. The flag keeps its 1, and a reader that still took a value byte would eat into the
    // probe.
    QTest::newRow("targetable with another selector leaves the value byte")
        << Wire().U8(0x2a).U32(4).U8(1).Bytes() << "targetable" << 1;
    QTest::newRow("blocking off") << Wire().U8(0x2b).U32(4).U8(0).Bytes() << "blocking" << 0;
    QTest::newRow("passable") << Wire().U8(0xad).U32(4).U8(1).Bytes() << "passable" << 1;
    QTest::newRow("blinking") << Wire().U8(0xae).U32(4).U8(1).Bytes() << "blinking" << 1;
    QTest::newRow("skull") << Wire().U8(0xac).U32(4).U8(3).Bytes() << "skull" << 3;
    QTest::newRow("mark") << Wire().U8(0x50).U32(4).U8(1).Bytes() << "mark" << 1;
    QTest::newRow("speed") << Wire().U8(0xa6).U32(4).U16(500).Bytes() << "speed" << 500;
    QTest::newRow("attack animation") << Wire().U8(0xa7).U32(4).U32(900).U8(2).Bytes() << "attack" << 900;
    // The message must be read to its end even though no creature 99 exists, and creature 4 must
    // keep its skull of 0.
    QTest::newRow("unknown creature changes nothing") << Wire().U8(0xac).U32(99).U8(3).Bytes() << "skull" << 0;
    QTest::newRow("effect removed") << Wire().U8(0x92).U32(4).U32(7).Bytes() << "effects" << 0;
}

void tst_CreatureMessages::stateByteMessagesReadExactlyTheirFields()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, field);
    QFETCH(int, value);
    // Creature 4 starts blocking and targetable, facing 3, not passable or blinking, and with
    // effect 7, which the removal row takes away.
    Deliver(Describe(101, 100, Head(4, 'M', "Rat").U32(0).U8(1).U8(1).U8(0).U8(0).U8(100).U16(Outfit).U8(1).Raw(
        EffectRecord(7))));
    // The message goes in a delivery of its own, after the creature exists, with the probe right
    // behind it.
    Deliver(message + Probe(14));
    QCOMPARE(State().worldLightLevel, quint8(14));
    const auto c = Find(4);
    const QMap<QString, int> got = {
        {QStringLiteral("direction"), c->GetDirection()}, {QStringLiteral("targetable"), c->IsTargetable()},
        {QStringLiteral("blocking"), c->IsBlocking()},    {QStringLiteral("passable"), c->IsPassable()},
        {QStringLiteral("blinking"), c->IsBlinking()},    {QStringLiteral("skull"), c->GetSkull()},
        {QStringLiteral("mark"), c->GetMark()},           {QStringLiteral("speed"), c->GetSpeed()},
        {QStringLiteral("attack"), int(c->GetAttackTime())},
        {QStringLiteral("effects"), int(c->GetEffects().size())},
    };
    QCOMPARE(got.value(field), value);
}

// The tile column is the cell that lists the creature, which during a step need not be its
// position: a step west from 103 to 102 leaves it listed at 103 although its position is already
// 102.
void tst_CreatureMessages::moveWalksInsideTheWindowAndPlacesWhenEntering_data()
{
    QTest::addColumn<Position>("from");
    QTest::addColumn<Position>("to");
    QTest::addColumn<char>("state");
    QTest::addColumn<Position>("tile");
    QTest::newRow("step west: drawn from the cell east of the destination")
        << Position(103, 100, 7) << Position(102, 100, 7) << 'W' << Position(103, 100, 7);
    QTest::newRow("step south: drawn from the destination")
        << Position(103, 100, 7) << Position(103, 101, 7) << 'W' << Position(103, 101, 7);
    QTest::newRow("from outside the window: placed without walking")
        << Position(150, 100, 7) << Position(112, 100, 7) << 'S' << Position(112, 100, 7);
}

void tst_CreatureMessages::moveWalksInsideTheWindowAndPlacesWhenEntering()
{
    QFETCH(Position, from);
    QFETCH(Position, to);
    QFETCH(char, state);
    QFETCH(Position, tile);
    // The monster stands at 103 in all rows, even in the one whose message starts from 150. That
    // row shows that the origin named in the message decides between walking and placing.
    Deliver(Describe(103, 100, Monster(4)));
    const QByteArray move = Wire().U8(0x43).U32(4).Pos(from.x, from.y, from.z).Pos(to.x, to.y, to.z);
    Deliver(move + Probe(15));
    QCOMPARE(State().worldLightLevel, quint8(15));
    const auto c = Find(4);
    QCOMPARE(c->GetPosition(), to);
    QCOMPARE(c->GetState(), state);
    QCOMPARE(c->GetTilePosition(), tile);
    // Holds in the last row too: the creature placed without a step has state S and is still
    // counted as walking.
    QVERIFY(State().IsCreatureWalking(4));
}

void tst_CreatureMessages::moveOutOfTheWindowTakesTheCreatureOffItsTile()
{
    // 112 is the last column of the window to the east, so the step to 113 leaves it.
    Deliver(Describe(112, 100, Monster(4)));
    Deliver(Wire().U8(0x43).U32(4).Pos(112, 100, 7).Pos(113, 100, 7));
    const auto tile = GameMap::Instance().GetTile(Position(112, 100, 7), false);
    QVERIFY(tile->GetCreatures().empty());
    // The creature stays in the table and takes the new position; only its tile lets go of it.
    QCOMPARE(Find(4)->GetPosition(), Position(113, 100, 7));
}

// A monster turning while its step is drawn looks the new way but goes on
// sliding west from the cell that lists it.
void tst_CreatureMessages::turnDuringStepKeepsTheWayOfTheStep()
{
    // The record has the monster facing 3, and the step that follows goes west with speed 220.
    Deliver(Describe(103, 100, Monster(4)));
    Deliver(Wire().U8(0x43).U32(4).Pos(103, 100, 7).Pos(102, 100, 7));
    const auto c = Find(4);
    QCOMPARE(c->GetFrameDuration(), 454);
    // Part of the 454 ms step passes before the turn arrives, so the creature is between two cells
    // when its direction changes.
    m_clock.AdvanceMs(100);
    Deliver(Wire().U8(0x31).U32(4).U8(1) + Probe(26));
    QCOMPARE(State().worldLightLevel, quint8(26));
    QCOMPARE(c->GetDirection(), quint8(1));
    QCOMPARE(c->GetState(), 'W');
    // The offset still runs along x and has no y part, so the slide follows the step and not the
    // new direction 1.
    QCOMPARE(c->GetWalkOffset(), std::make_pair(-14, 0));  // 100 of 454 ms west
    QCOMPARE(c->GetTilePosition(), Position(103, 100, 7));
}

void tst_CreatureMessages::deathKeepsPlayersInTheTableAndDropsMonsters_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<quint32>("id");
    QTest::addColumn<bool>("kept");
    QTest::newRow("player") << Player(3, 0, false) << 3u << true;
    QTest::newRow("monster") << Monster(4) << 4u << false;
}

void tst_CreatureMessages::deathKeepsPlayersInTheTableAndDropsMonsters()
{
    QFETCH(QByteArray, record);
    QFETCH(quint32, id);
    QFETCH(bool, kept);
    Deliver(Describe(104, 100, record));
    // This reference keeps a dropped monster alive after the table lets go of it, so its final
    // state can still be checked.
    const auto c = Find(id);
    Deliver(Wire().U8(0x47).U32(id) + Probe(16));
    QCOMPARE(State().worldLightLevel, quint8(16));
    QCOMPARE(bool(Find(id)), kept);
    QCOMPARE(c->GetState(), 'D');
    // The direction of the record is kept: dying changes the state and the health, not the way the
    // creature looks.
    QCOMPARE(c->GetDirection(), quint8(3));
    QCOMPARE(c->GetHealthPercent(), quint8(0));
    QVERIFY(!c->IsPresent());
}

void tst_CreatureMessages::removeOfTheLocalPlayerOnlyTakesItOffItsTile()
{
    Deliver(Describe(100, 100, Player(kPlayerId, 0, true)));
    QCOMPARE(m_player->GetTilePosition(), Position(100, 100, 7));
    // Two removals in one frame: the local player, then an id that does not exist. The second must
    // be read in full and change nothing, or the probe would be lost.
    Deliver(Wire().U8(0x45).U32(kPlayerId) + Wire().U8(0x45).U32(99) + Probe(17));
    QCOMPARE(State().worldLightLevel, quint8(17));
    QVERIFY(GameMap::Instance().GetTile(Position(100, 100, 7), false)->GetCreatures().empty());
    // It must be the same object, not a new one under the same id, since the session's pointer
    // refers to it.
    QCOMPARE(Find(kPlayerId), m_player);
    QVERIFY(m_player->IsPresent());
}

// An item id of 0 means no item, so the number of effects follows from the ids that are not 0. The
// text itself appears in every row.
void tst_CreatureMessages::dynamicTextAddsOneEffectPerItem_data()
{
    QTest::addColumn<quint32>("itemA");
    QTest::addColumn<quint32>("itemB");
    QTest::addColumn<int>("effects");
    QTest::newRow("no items: the text alone") << 0u << 0u << 0;
    QTest::newRow("one item") << quint32(Sparkle) << 0u << 1;
    QTest::newRow("two items") << quint32(Sparkle) << quint32(Glow) << 2;
}

void tst_CreatureMessages::dynamicTextAddsOneEffectPerItem()
{
    QFETCH(quint32, itemA);
    QFETCH(quint32, itemB);
    QFETCH(int, effects);
    Deliver(Describe(101, 100, Monster(4)));
    // init() does not clear the floating texts, so those of an earlier test have to go before the
    // count means anything.
    State().floatingTexts.clear();
    // Creature 4, value -25, colour 180, kind 1, the two items, origin 3.
    Deliver(Wire().U8(0xa8).U32(4).U32(quint32(-25)).U8(180).U8(1).U32(itemA).U32(itemB).U8(3) + Probe(18));
    QCOMPARE(State().worldLightLevel, quint8(18));
    QCOMPARE(State().floatingTexts.size(), size_t(1));
    // The value travels as an unsigned number, 4294967271 for -25, and has to be taken as signed
    // again.
    QCOMPARE(State().floatingTexts[0]->GetValue(), -25);
    QCOMPARE(int(Find(4)->GetEffects().size()), effects);
}

void tst_CreatureMessages::missileOfHiddenOriginIsReadButNotMade()
{
    GameMap::Instance().GetMissiles().clear();
    // Missiles of origin 3 are governed by index 2 of the opacities, and 0 hides them. Origin 1
    // has its own entry and stays visible.
    State().settings.missileOpacity[2] = 0;  // monsters
    auto missile = [](quint8 origin) {
        // The last two bytes are signed offsets: 0xfe is 254 as unsigned and -2 as signed.
        return Wire().U8(0xa4).U8(origin).Pos(100, 100, 7).Pos(103, 102, 7).U32(Sparkle).U32(100).U8(0xfe).U8(2);
    };
    // The hidden missile comes first, so a reader that skipped it without taking all its bytes
    // would spoil the visible one behind it.
    Deliver(missile(3) + missile(1) + Probe(19));
    // Put back before the first check, because a failing check returns at once and the settings
    // live on into the next tests.
    State().settings.missileOpacity[2] = 100;
    QCOMPARE(State().worldLightLevel, quint8(19));
    QCOMPARE(GameMap::Instance().GetMissiles().size(), size_t(1));
    const Missile &m = *GameMap::Instance().GetMissiles()[0];
    QCOMPARE(m.GetOrigin(), quint8(1));
    QCOMPARE(m.GetOffsetX(), -2);
    QCOMPARE(m.GetOffsetY(), 2);
    QCOMPARE(m.GetSource(), Position(100, 100, 7));
    QCOMPARE(m.GetTarget(), Position(103, 102, 7));
    QCOMPARE(m.GetThingId(), quint32(Sparkle));
}

void tst_CreatureMessages::unpaintedFightKeepsOnlyLiveMissilesAndTexts_data()
{
    // The missile flies 189 ms, the text rises 1500 ms; a second of each
    // arrives later, with no frame painted in between.
    QTest::addColumn<int>("laterMs");
    // Both counts include what the second hit adds, so 1 means that the first one is gone. After
    // 1000 ms the missile of 189 ms is over while the text of 1500 ms still rises, which gives 1
    // and 2.
    QTest::addColumn<int>("missiles");
    QTest::addColumn<int>("texts");
    QTest::newRow("both under way") << 150 << 2 << 2;
    QTest::newRow("missile landed, text rising") << 1000 << 1 << 2;
    QTest::newRow("both over") << 1600 << 1 << 1;
}

void tst_CreatureMessages::unpaintedFightKeepsOnlyLiveMissilesAndTexts()
{
    QFETCH(int, laterMs);
    QFETCH(int, missiles);
    QFETCH(int, texts);
    GameMap::Instance().GetMissiles().clear();
    State().floatingTexts.clear();
    Deliver(Describe(101, 100, Monster(4)));
    // One hit is a missile and a floating text in the same frame, so both start at the same time.
    const QByteArray hit = Wire().U8(0xa4).U8(3).Pos(100, 100, 7).Pos(103, 102, 7).U32(Sparkle).U32(100).U8(0).U8(0) +
                           Wire().U8(0xa8).U32(4).U32(7).U8(180).U8(0).U32(0).U32(0).U8(3);
    Deliver(hit);
    m_clock.AdvanceMs(laterMs);
    // Nothing is painted between the hits, so it has to be the arrival of the second that drops
    // what has run out; otherwise the lists would grow for as long as no frame is drawn.
    Deliver(hit + Probe(21));
    QCOMPARE(State().worldLightLevel, quint8(21));
    QCOMPARE(int(GameMap::Instance().GetMissiles().size()), missiles);
    QCOMPARE(int(State().floatingTexts.size()), texts);
    // Leaves no missile or text behind for the tests that follow.
    GameMap::Instance().GetMissiles().clear();
    State().floatingTexts.clear();
}

// The system clock set back an hour mid-fight: what flew and rose before is
// over, not held on screen for the hour.
void tst_CreatureMessages::fightFromBeforeClockWasSetBackIsOver()
{
    GameMap::Instance().GetMissiles().clear();
    State().floatingTexts.clear();
    Deliver(Describe(101, 100, Monster(4)));
    const QByteArray hit = Wire().U8(0xa4).U8(3).Pos(100, 100, 7).Pos(103, 102, 7).U32(Sparkle).U32(100).U8(0).U8(0) +
                           Wire().U8(0xa8).U32(4).U32(7).U8(180).U8(0).U32(0).U32(0).U8(3);
    Deliver(hit);
    m_clock.JumpSystemMs(-3600000);
    // The checks below return on failure, so the hour is given back in a guard that runs on every
    // way out. Without it the later tests would run on the shifted clock.
    const auto restore = qScopeGuard([&] {
        m_clock.JumpSystemMs(3600000);
        GameMap::Instance().GetMissiles().clear();
        State().floatingTexts.clear();
    });
    m_clock.AdvanceMs(10);
    // The first hit now lies 3600000 - 10 = 3599990 ms in the future. A start time ahead of the
    // clock has to count as expired, not as freshly started.
    const uint64_t now = uint64_t(Clock::NowMs());
    QCOMPARE(GameMap::Instance().GetMissiles().size(), size_t(1));
    QVERIFY(GameMap::Instance().GetMissiles()[0]->IsExpired(now));
    QVERIFY(State().floatingTexts[0]->IsExpired(now));
    Deliver(hit + Probe(22));
    QCOMPARE(State().worldLightLevel, quint8(22));
    QCOMPARE(int(GameMap::Instance().GetMissiles().size()), 1);
    QCOMPARE(int(State().floatingTexts.size()), 1);
    // The one left is the second hit, which started at this very time, so the old one was dropped
    // and not the new one.
    QVERIFY(!GameMap::Instance().GetMissiles()[0]->IsExpired(now));
    QVERIFY(!State().floatingTexts[0]->IsExpired(now));
}

// A loot notice, the area's name and a damage number arrive; the player
// leaves and enters the world again at once: none of them is left for the
// next character's view to draw while it would still be fading.
void tst_CreatureMessages::textsOverTheViewEndWithTheWorldLeft()
{
    // Both lists are emptied first, because init() leaves them alone and the counts below expect
    // one entry in each.
    State().floatingTexts.clear();
    State().screenItems.clear();
    Deliver(Describe(101, 100, Monster(4)));
    Deliver(Wire().U8(0x93).U8(1).U32(Coins).U32(37) + Wire().U8(0x61).U32(6).U32(4321).U8(2) +
            Wire().U8(0xa8).U32(4).U32(58).U8(180).U8(0).U32(0).U32(0).U8(3) + Probe(23));
    // All three have to be there before the world is left, or finding them gone afterwards would
    // prove nothing.
    QCOMPARE(State().worldLightLevel, quint8(23));
    QCOMPARE(State().screenItems.size(), size_t(1));
    QVERIFY(State().screenText && State().screenText->IsVisible());
    QCOMPARE(State().screenText->textId, quint32(4321));
    QCOMPARE(State().floatingTexts.size(), size_t(1));
    m_clock.AdvanceMs(200);
    // Entering again (the play button's way in) starts from a world left
    // behind; no world is chosen here, so no connection is made.
    QVERIFY(!PlayerSession::Instance().GetSelectedServer());
    // Entering fails for want of a server, but the old view has to be cleared before that point is
    // reached.
    QVERIFY(!m_connection.EnterWorld());
    QVERIFY(State().screenItems.empty());
    // The lists are emptied, while the area text keeps its object and only stops being visible.
    QVERIFY(!State().screenText->IsVisible());
    QVERIFY(State().floatingTexts.empty());
}

void tst_CreatureMessages::serverTargetsAreTakenWithoutAnswer()
{
    // Neither creature 4 nor creature 5 is in the table, so the targets are taken as plain ids,
    // without looking the creatures up.
    Deliver(Wire().U8(0xaa).U32(4) + Wire().U8(0x46).U32(5) + Probe(20));
    QCOMPARE(State().worldLightLevel, quint8(20));
    QCOMPARE(State().GetAttackTarget(), quint32(4));
    QCOMPARE(State().GetFollowTarget(), quint32(5));
    // Id 0 stands for no target and clears the attack.
    Deliver(Wire().U8(0xaa).U32(0));
    QCOMPARE(State().GetAttackTarget(), quint32(0));
}

void tst_CreatureMessages::worldLightIgnoresTheTopByte()
{
    Deliver(Probe(21));
    QCOMPARE(State().worldLightLevel, quint8(21));
    // From 0xff102030 the lower three bytes give red 0x10, green 0x20 and blue 0x30. Three
    // different values would show any change of their order.
    QCOMPARE(State().worldLightColor, QColor(0x10, 0x20, 0x30));
    QCOMPARE(State().worldLightColor.alpha(), 255);
}

void tst_CreatureMessages::walkRetryClearsTheQueuedStep()
{
    PlayerSession &s = PlayerSession::Instance();
    // Both start out different from 0, so the zeros checked below must come from the message.
    s.queuedStep = 2;
    s.walking = 1;
    Deliver(Wire().U8(0x41).Pos(1, 2, 7).U8(1) + Probe(22));
    QCOMPARE(State().worldLightLevel, quint8(22));
    QCOMPARE(s.queuedStep, quint8(0));
    QCOMPARE(s.walking, quint8(0));
}

// Its lasting effect keeps the creature in the animated set; once off its
// tile, that set holds the last reference.
void tst_CreatureMessages::animatedCreatureOutOfTheWindowIsFreedOnceWhenTheTableIsCleared()
{
    // The order in the frame matters: the effect has to reach the creature before the step from
    // 112 to 113 takes it out of the window and off its tile.
    Deliver(Describe(112, 100, Monster(4)) + LastingEffect(4) + Wire().U8(0x43).U32(4).Pos(112, 100, 7).Pos(113, 100, 7)
            + Probe(23));
    QCOMPARE(State().worldLightLevel, quint8(23));
    // A weak reference, so the test does not keep the creature alive itself. The temporary from
    // lock() in the next line is gone at the end of that statement.
    const std::weak_ptr<Creature> gone = Find(4);
    QVERIFY(State().HasEffectCreature(gone.lock().get()));
    State().ClearCreatures();  // as when the world is entered again
    QVERIFY(gone.expired());
    // Clearing the table also took out the local player, which the other tests expect to find
    // there.
    State().AddCreature(m_player);
}

void tst_CreatureMessages::playerReplacedBySecondSessionStartIsFreedOnceOnClose()
{
    // A session start makes a creature of its own for player 7 and sets it as the local player in
    // place of the fixture's. The lasting effect then puts it into the animated set.
    Deliver(SessionStart(7) + LastingEffect(7) + Probe(24));
    QCOMPARE(State().worldLightLevel, quint8(24));
    const std::weak_ptr<Creature> first = PlayerSession::Instance().localPlayer;
    QVERIFY(State().HasEffectCreature(first.lock().get()));
    // The same id again brings a new object, so the first has to leave the animated set, or the
    // set would go on holding a creature that has been replaced.
    Deliver(SessionStart(7) + Probe(25));
    QCOMPARE(State().worldLightLevel, quint8(25));
    QVERIFY(!State().HasEffectCreature(first.lock().get()));
    m_session.reset();  // the client closes
    // No owner may be left once the session is gone; a reference forgotten anywhere would keep the
    // creature alive and show here.
    QVERIFY(first.expired());

    // The other tests and cleanupTestCase work on a live session with the fixture's player in it,
    // so both are put back the way initTestCase set them up. The loaded data and the clock source
    // are not touched.
    m_session = std::make_unique<Session>();
    PlayerSession::Instance().localPlayer = m_player;
    State().AddCreature(m_player);
}

QTEST_MAIN(tst_CreatureMessages)
#include "tst_creaturemessages.moc"
