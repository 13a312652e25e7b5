// The local player's state messages, read through the real receive pump
// from frames written by hand from the message tables. Frames end with a
// world-light message (0x48): when it takes effect, the messages before it
// read exactly their own bytes.
#include "WorldSession.h"
#include "WorldWire.h"

#include "base/Clock.h"
#include "core/GameArea.h"
#include "core/GameMessage.h"
#include "core/GameScreenText.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "core/PlayerTimerBar.h"
#include "data/Condition.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpellTable.h"
#include "data/SpellType.h"
#include "fixtures/SpellFileWriter.h"
#include "fixtures/TextFileWriter.h"
#include "net/GameConnection.h"
#include "world/Creature.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace WorldFixture;

namespace {

using WorldWire::Probe;

// level, experience, speed, health, maximum, mana, maximum, statistic 1 (u8),
// 2 and 3 (u16), gold, statistic 4 (u32), crystals, unverified crystals,
// skill points, statistic 6 (u32).
QByteArray Stats(quint64 experience, quint32 health, quint32 maxHealth)
{
    // Only the arguments vary between tests. The gold, 5000000000, is above the 32-bit limit of
    // 4294967295, so a read that kept 32 bits would give another number.
    return Wire()
        .U8(0x22)
        .U16(12)
        .U64(experience)
        .U16(330)
        .U32(health)
        .U32(maxHealth)
        .U32(40)
        .U32(50)
        .U8(1)
        .U16(2)
        .U16(3)
        .U64(5000000000ull)
        .U32(4)
        .U64(70)
        .U64(8)
        .U16(9)
        .U32(6);
}

// Twelve equipment records (a chair in the amulet slot), five bag records
// with the given indexes (coins in the first), then the owned counts.
QByteArray OwnedItems(const QList<quint8> &bags, quint16 count, const QByteArray &pairs)
{
    Wire w;
    // The length of a record depends on its type: the chair has one byte after its id, the coins
    // below have two, the first being the count, and type 0 is an empty slot with nothing after
    // it.
    w.U8(0x23).U16(Chair).U8(0);
    // Starts at 1 because the chair was the first record; eleven empty slots complete the twelve.
    for (int i = 1; i < 12; ++i)
        w.U16(0);
    // The index is written before its record and comes from the caller, who can so repeat one or
    // go out of range. A well-formed message needs a list of five.
    for (int i = 0; i < bags.size(); ++i) {
        w.U8(bags[i]);
        if (i == 0)
            w.U16(Coins).U8(20).U8(0);
        else
            w.U16(0);
    }
    // The count is not derived from the pairs, so a test can announce more than it sends. One pair
    // is a u16 type and a u32 count, six bytes.
    return w.U16(count).Raw(pairs);
}

} // namespace

// The tests share one session and run in the order of their declaration. init() resets only the
// light level and the experience gains; conditions, equipment, overlay and area carry over, so a
// test that depends on them clears them itself or relies on its place in the order.
class tst_PlayerMessages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void statsFollowTheServer();
    void experienceChangesAreRecordedIn64Bits_data();
    void experienceChangesAreRecordedIn64Bits();
    void anotherCharactersExperienceIsNoGain();
    void healthPercentIsRoundedUpAndClamped_data();
    void healthPercentIsRoundedUpAndClamped();
    void deadPlayerStandsUpWhenHealthReturns();
    void ownedItemsFillTheSlotsAndCounts();
    void ownedItemsWithABadBagIndexStoreNothing_data();
    void ownedItemsWithABadBagIndexStoreNothing();
    void conditionTakesTheServerTextsOnlyWithAnImage_data();
    void conditionTakesTheServerTextsOnlyWithAnImage();
    void conditionTimerReplacesOrRemoves();
    void conditionSentAgainCountsDownFromTheNewMessage();
    void mapOverlayShowsConsecutiveFrames_data();
    void mapOverlayShowsConsecutiveFrames();
    void areaTextIsShownWhenItChanges();
    void spellListSetsLevelsAndCooldownsOfKnownSpells();
    void spellListLongerThanItsBytesIsRefused();
    void characterSheetStoresStatsByKeyAndBothLists();
    void smallStateMessagesReadExactlyTheirFields();

private:
    // Everything passed in goes out as one frame, so a message that is refused takes the probe
    // behind it along. QVERIFY returns only from this helper, not from the calling test.
    void Deliver(const QByteArray &messages) { QVERIFY(WorldWire::Deliver(m_connection, {messages})); }
    GameState &State() { return m_session->State(); }

    QTemporaryDir m_texts;
    std::unique_ptr<Session> m_session;
    std::shared_ptr<Creature> m_player;
    // Time moves only when a test moves it, which is why end times can be compared exactly with
    // NowMs() plus a length.
    ManualClock m_clock;
    GameConnection m_connection;
};

void tst_PlayerMessages::initTestCase()
{
    QVERIFY(LoadData());
    // Set before the session is made, so whatever reads the time while it is being built already
    // sees the manual clock.
    Clock::SetSource(&m_clock);
    m_session = std::make_unique<Session>();
    const QString textFile = m_texts.path() + QStringLiteral("/korvalithe.msg");
    // Text 100 is the one the area test shows. The condition tests compare text ids only and need
    // no entry for 500 or 501.
    QVERIFY(TextFileWriter()
                .Add(2742, QStringLiteral("House %s left"), QString(), QString(), QString())
                .Add(100, QStringLiteral("Hello %s"), QString(), QString(), QString())
                .WriteTo(textFile));
    QVERIFY(State().Texts().Load(textFile, 0));
    // Spell 17 is the only one in the table and has two levels, enough for the level 2 that the
    // spell list gives it. Spell 99 stays unknown.
    SpellRecord spell;
    spell.id = 17;
    spell.levels.resize(2);
    QFile spells(m_texts.path() + QStringLiteral("/korvalithe.spe"));
    QVERIFY(spells.open(QIODevice::WriteOnly));
    spells.write(SpellFileWriter::Encode({spell}));
    // QFile buffers its writes; closing puts the bytes on disk before Load() reads the file.
    spells.close();
    SpellTable::Instance().SetFolder(m_texts.path());
    QVERIFY(SpellTable::Instance().Load());
    m_player = Creature::Create(1);
    m_player->SetPresent(true);
    PlayerSession::Instance().localPlayer = m_player;
    State().AddCreature(m_player);
}

void tst_PlayerMessages::cleanupTestCase()
{
    PlayerSession::Instance().localPlayer.reset();
    m_session.reset();
    // The source is a pointer to a member of this object, so it must be taken back before the
    // object is destroyed.
    Clock::SetSource(nullptr);
}

void tst_PlayerMessages::init()
{
    // The tests of refused messages expect exactly this 0 afterwards, as a sign that their probe
    // was not reached.
    State().worldLightLevel = 0;
    // Stats messages of earlier tests may have recorded gains, which would add to the hourly
    // figure.
    PlayerSession::Instance().ClearExperienceGains();
}

void tst_PlayerMessages::statsFollowTheServer()
{
    // The checks below cover the message's fields one by one. Most of the values differ from one
    // another, so fields read in the wrong order show up.
    Deliver(Stats(1000, 80, 100) + Probe(1));
    QCOMPARE(State().worldLightLevel, quint8(1));
    const PlayerSession &s = PlayerSession::Instance();
    QCOMPARE(s.experience, quint64(1000));
    QCOMPARE(s.health, quint32(80));
    QCOMPARE(s.maxHealth, quint32(100));
    QCOMPARE(s.mana, quint32(40));
    QCOMPARE(s.maxMana, quint32(50));
    QCOMPARE(s.townIndex, quint8(1));  // statistic values 1, 2, 3, 4 and 6
    QCOMPARE(s.value2714, quint16(2));
    QCOMPARE(s.stamina, quint16(3));
    QCOMPARE(s.value2747, quint32(4));
    QCOMPARE(s.value4770, quint32(6));
    QCOMPARE(s.gold, quint64(5000000000ull));
    QCOMPARE(s.crystals, quint64(70));
    QCOMPARE(s.unverifiedCrystals, quint64(8));
    QCOMPARE(s.skillPoints, quint16(9));
    QCOMPARE(m_player->GetLevel(), quint16(12));
    QCOMPARE(m_player->GetSpeed(), quint16(330));
    // The message carries no percent; it is worked out from 80 of 100.
    QCOMPARE(m_player->GetHealthPercent(), quint8(80));
}

void tst_PlayerMessages::experienceChangesAreRecordedIn64Bits_data()
{
    QTest::addColumn<quint64>("before");
    QTest::addColumn<quint64>("after");
    QTest::addColumn<qint64>("perHour");
    // The hourly figure is four times the recorded gain: 500 gained reads as 2000.
    QTest::newRow("a gain") << quint64(1000) << quint64(1500) << qint64(4 * 500);
    QTest::newRow("a loss is no gain") << quint64(1000) << quint64(900) << qint64(0);
    // The low 32 bits of both values are 1000. Code that kept only those would see no change at
    // all.
    QTest::newRow("a gain above 32 bits") << quint64(1000) << quint64(1000 + 0x100000000ull) << qint64(4 * 0x100000000ll);
    // A previous value of 0 counts as not known yet, so the 5000 is a starting point and not a
    // gain.
    QTest::newRow("the first value is no gain") << quint64(0) << quint64(5000) << qint64(0);
}

void tst_PlayerMessages::experienceChangesAreRecordedIn64Bits()
{
    QFETCH(quint64, before);
    QFETCH(quint64, after);
    QFETCH(qint64, perHour);
    PlayerSession &s = PlayerSession::Instance();
    // Written directly, since setting it through a message could record a gain of its own.
    s.experience = before;
    Deliver(Stats(after, 1, 1));
    QCOMPARE(s.experience, after);
    QCOMPARE(qint64(s.GetExperiencePerHour()), perHour);
}

// Logged out and in as another character: its first stats are no gain over
// the last character's.
void tst_PlayerMessages::anotherCharactersExperienceIsNoGain()
{
    PlayerSession &s = PlayerSession::Instance();
    // In a full run experience is still 5000 from the last row above, so this message records a
    // gain itself. The 0 expected at the end therefore means that recorded gains are dropped too,
    // not just the old value.
    Deliver(Stats(10420, 1, 1));
    // If the old experience were kept, the new character would seem to have gained 37020 - 10420 =
    // 26600, or 106400 an hour.
    Deliver(Wire().U8(0x20).U32(1).U32(0).U32(0).U32(0).U8(1).U8(0).Bytes() + Wire().U8(0x14).Bytes()
            + Stats(37020, 1, 1));
    // The session start made a new local player.
    s.localPlayer = m_player;
    // Later tests look at m_player, so it is made the local player again and put back among the
    // creatures. This stands before the comparisons because a failing QCOMPARE leaves the function
    // at once.
    State().AddCreature(m_player);
    QCOMPARE(s.experience, quint64(37020));
    QCOMPARE(qint64(s.GetExperiencePerHour()), qint64(0));
}

void tst_PlayerMessages::healthPercentIsRoundedUpAndClamped_data()
{
    QTest::addColumn<quint32>("health");
    QTest::addColumn<quint32>("maximum");
    QTest::addColumn<int>("percent");
    // 1 of 3 is 33.3 percent and becomes 34. Rounding up keeps a player with a little health left
    // from showing 0.
    QTest::newRow("rounded up") << 1u << 3u << 34;
    // A maximum of 0 must give 0 percent and not be divided by.
    QTest::newRow("no maximum") << 50u << 0u << 0;
    QTest::newRow("full") << 100u << 100u << 100;
    // 256 of 100 is 256 percent, whose low 8 bits are 0: a living player would look dead. In the
    // next row 300 would be cut to 44.
    QTest::newRow("above the maximum is full, not its low 8 bits") << 256u << 100u << 100;
    QTest::newRow("far above the maximum") << 300u << 100u << 100;
}

void tst_PlayerMessages::healthPercentIsRoundedUpAndClamped()
{
    QFETCH(quint32, health);
    QFETCH(quint32, maximum);
    QFETCH(int, percent);
    Deliver(Stats(1, health, maximum));
    QCOMPARE(int(m_player->GetHealthPercent()), percent);
}

void tst_PlayerMessages::deadPlayerStandsUpWhenHealthReturns()
{
    // Health 0 comes first so that the second message is a change from 0 to 10 percent; the
    // animation is set by hand to make the state certainly 'D'.
    Deliver(Stats(1, 0, 100));
    m_player->SetAnimation('D', 3);
    Deliver(Stats(1, 10, 100));
    QCOMPARE(m_player->GetHealthPercent(), quint8(10));
    QCOMPARE(m_player->GetState(), 'S');
}

void tst_PlayerMessages::ownedItemsFillTheSlotsAndCounts()
{
    // The torch is not among the pairs below. Its old 99 has to become 0, because the list
    // replaces all counts and does not just update the types it names.
    ItemTypeDatabase::Instance().FindType(Torch)->SetOwnedCount(99);
    const QByteArray pairs = Wire().U16(Coins).U32(1234).U16(999).U32(5);
    Deliver(OwnedItems({0, 1, 2, 3, 4}, 2, pairs) + Probe(2));
    QCOMPARE(State().worldLightLevel, quint8(2));
    // The twelve equipment records fill slots 0 to 11. The bag with index 0 comes next, in slot
    // 12.
    QCOMPARE(State().equipment[0]->GetTypeId(), quint32(Chair));
    QVERIFY(!State().equipment[1]);
    QCOMPARE(State().equipment[12]->GetCount(), quint16(20));
    QCOMPARE(ItemTypeDatabase::Instance().FindType(Coins)->OwnedCount(), 1234);
    QCOMPARE(ItemTypeDatabase::Instance().FindType(Torch)->OwnedCount(), 0);
}

void tst_PlayerMessages::ownedItemsWithABadBagIndexStoreNothing_data()
{
    QTest::addColumn<QByteArray>("message");
    // Index 2 appears twice and 3 is missing; in the next row 5 lies outside the range 0 to 4.
    QTest::newRow("bag index given twice") << OwnedItems({0, 1, 2, 2, 4}, 0, {});
    QTest::newRow("bag index above 4") << OwnedItems({0, 1, 2, 5, 4}, 0, {});
    // Three pairs need 18 bytes, but one pair and the probe make only 12, so the count cannot be
    // met even by reading into the next message.
    QTest::newRow("more counts than the bytes hold") << OwnedItems({0, 1, 2, 3, 4}, 3, Wire().U16(Coins).U32(1));
}

void tst_PlayerMessages::ownedItemsWithABadBagIndexStoreNothing()
{
    QFETCH(QByteArray, message);
    // The previous test filled slots 0 and 12, the two that are checked below.
    for (auto &slot : State().equipment)
        slot.reset();
    Deliver(message + Probe(3));
    // Still 0: the refusal also ends the reading of this frame, so the probe has no effect.
    QCOMPARE(State().worldLightLevel, quint8(0));
    // The chair's record comes before the faulty part of the message. An empty slot 0 shows that
    // nothing is stored until the whole message has been checked.
    QVERIFY(!State().equipment[0]);
    QVERIFY(!State().equipment[12]);
}

void tst_PlayerMessages::conditionTakesTheServerTextsOnlyWithAnImage_data()
{
    // Signed: -3 travels as the u32 0xfffffffd and must count as no image, not as a huge image id.
    QTest::addColumn<qint32>("image");
    QTest::addColumn<quint32>("imageId");
    QTest::addColumn<quint32>("name");
    QTest::addColumn<quint32>("description");
    // The message sends 0 in all three rows. The 1 in the last two shows that without an image
    // this byte is ignored along with the texts.
    QTest::addColumn<quint8>("countdown");
    QTest::newRow("with an image") << qint32(44) << 44u << quint32(500) << 501u << quint8(0);
    QTest::newRow("image 0 keeps the type's texts") << qint32(0) << 0u << quint32(0) << 0u << quint8(1);
    QTest::newRow("negative image keeps the type's texts") << qint32(-3) << 0u << quint32(0) << 0u << quint8(1);
}

void tst_PlayerMessages::conditionTakesTheServerTextsOnlyWithAnImage()
{
    QFETCH(qint32, image);
    QFETCH(quint32, imageId);
    QFETCH(quint32, name);
    QFETCH(quint32, description);
    QFETCH(quint8, countdown);
    // Condition 2 for 60 s, the image, name text 500, description 501, no countdown.
    Deliver(Wire().U8(0x28).U8(2).U32(60000).U32(quint32(image)).U32(500).U32(501).U8(0) + Probe(4));
    QCOMPARE(State().worldLightLevel, quint8(4));
    const auto condition = State().conditions.value(2);
    // value() gives a null pointer for a missing key, so this stands before the first access.
    QVERIFY(condition);
    QCOMPARE(condition->imageId, imageId);
    QCOMPARE(condition->nameTextId, name);
    QCOMPARE(condition->descriptionTextId, description);
    QCOMPARE(condition->showsCountdown, countdown);
    // Condition 2 also starts the potion cooldown, stored as the time at which it ends: now plus
    // 60000 ms.
    QCOMPARE(State().potionCooldownEndMs, Clock::NowMs() + 60000);
}

void tst_PlayerMessages::conditionTimerReplacesOrRemoves()
{
    // Condition 2 may still be there from the test before, and the checks for an empty list would
    // fail.
    State().conditions.clear();
    Deliver(Wire().U8(0xab).U8(7).U8(0).U32(100) + Probe(5));  // off, never active
    QCOMPARE(State().worldLightLevel, quint8(5));
    QVERIFY(State().conditions.isEmpty());
    Deliver(Wire().U8(0xab).U8(7).U8(1).U32(100));
    QCOMPARE(State().conditions.value(7)->duration, quint32(100));
    // 0x29 carries only the id and removes the condition, while 0xab has an on/off byte and a
    // duration as well.
    Deliver(Wire().U8(0x29).U8(7));
    QVERIFY(State().conditions.isEmpty());
}

void tst_PlayerMessages::conditionSentAgainCountsDownFromTheNewMessage()
{
    // The earlier test with condition 2 has set the end time. Without this reset the last checks
    // could not tell whether condition 5 touches it.
    State().potionCooldownMs = 0;
    State().potionCooldownEndMs = 0;
    // Condition 5 for 10 s with image 44, name text 500, description 501, no countdown.
    Deliver(Wire().U8(0x28).U8(5).U32(10000).U32(44).U32(500).U32(501).U8(0));
    m_clock.AdvanceMs(4000);
    // 10000 ms less the 4000 that have passed.
    QCOMPARE(State().conditions.value(5)->GetRemainingMs(), quint32(6000));

    // Again, for 3 s and without an image: the server's earlier texts go too.
    Deliver(Wire().U8(0x28).U8(5).U32(3000).U32(0).U32(600).U32(601).U8(0) + Probe(6));
    QCOMPARE(State().worldLightLevel, quint8(6));
    // The second message replaces the entry with the same id and does not add another.
    QCOMPARE(State().conditions.size(), 1);
    // Fetched after the second message, so it is the current entry whether the old one was changed
    // or replaced.
    const auto condition = State().conditions.value(5);
    // The full 3000 of the new message; the 6000 still left from the first one play no part.
    QCOMPARE(condition->GetRemainingMs(), quint32(3000));
    QCOMPARE(condition->imageId, quint32(0));
    QCOMPARE(condition->nameTextId, quint32(0));
    QCOMPARE(condition->descriptionTextId, quint32(0));
    QCOMPARE(condition->showsCountdown, quint8(1));
    // 500 ms beyond the end. The remaining time is unsigned and has to stop at 0, as a plain
    // subtraction would wrap round to a huge number.
    m_clock.AdvanceMs(3500);
    QCOMPARE(condition->GetRemainingMs(), quint32(0));
    // Only condition 2 sets the potion cooldown.
    QCOMPARE(State().potionCooldownMs, quint64(0));
    QCOMPARE(State().potionCooldownEndMs, qint64(0));
    State().conditions.clear();
}

void tst_PlayerMessages::mapOverlayShowsConsecutiveFrames_data()
{
    QTest::addColumn<quint8>("keep");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("entries");
    // This row runs before the one with entries, so there is nothing to keep yet: the overlay is
    // shown with an empty list.
    QTest::newRow("keep, no entries: shown and empty") << quint8(1) << 0 << 0;
    QTest::newRow("three entries") << quint8(0) << 3 << 3;
}

void tst_PlayerMessages::mapOverlayShowsConsecutiveFrames()
{
    QFETCH(quint8, keep);
    QFETCH(int, count);
    QFETCH(int, entries);
    // Cleared so that the flag found below was set by this message.
    State().overlayShown = false;
    Wire w;
    w.U8(0x6b).U8(keep).U32(Sparkle).U32(quint32(count));
    // The places differ only in x, from 10 up, so the loop below can find each entry by its place
    // and compare its frame with the order of sending: 0, 1, 0 for three entries.
    for (int i = 0; i < count; ++i)
        w.Pos(quint16(10 + i), 20, 7);
    Deliver(w.Bytes() + Probe(6));
    QCOMPARE(State().worldLightLevel, quint8(6));
    QVERIFY(State().overlayShown);
    QCOMPARE(State().overlayValue, quint32(Sparkle));
    QCOMPARE(State().overlayItems.size(), entries);
    // Sparkle has two frames.
    for (int i = 0; i < count; ++i)
        QCOMPARE(int(State().overlayItems.value(Position(quint16(10 + i), 20, 7))->GetFrameIndex()), i % 2);
}

void tst_PlayerMessages::areaTextIsShownWhenItChanges()
{
    // The area record is the session's own, made with it.
    PlayerSession &s = PlayerSession::Instance();
    QVERIFY(s.gameArea);
    // The text appears because the id changes from 0 to 100. A test that set the area earlier in
    // the run would break this one.
    QCOMPARE(s.gameArea->textId, quint32(0));
    State().screenText.reset();
    Deliver(Wire().U8(0x61).U32(1).U32(100).U8(0) + Probe(7));
    QCOMPARE(State().worldLightLevel, quint8(7));
    QVERIFY(State().screenText && State().screenText->IsVisible());
    QCOMPARE(s.gameArea->textId, quint32(100));
    // Shown for its three seconds, not for an hour when the clock is set back.
    {
        // With the clock an hour back, the present lies before the moment the text was first
        // shown, and it must count as not visible.
        m_clock.JumpSystemMs(-3600000);
        // The guard puts the clock right even when the QVERIFY below leaves the function, and the
        // block ends its life before the next check, which needs the normal time.
        const auto restore = qScopeGuard([&] { m_clock.JumpSystemMs(3600000); });
        QVERIFY(!State().screenText->IsVisible());
    }
    QVERIFY(State().screenText->IsVisible());
    // A marker: the next message names text 100 again, and if it were shown anew this 0 would be
    // overwritten. The area's value still changes, to 2.
    State().screenText->textId = 0;  // as if it had gone
    Deliver(Wire().U8(0x61).U32(2).U32(100).U8(1));
    QCOMPARE(State().screenText->textId, quint32(0));
    QCOMPARE(s.gameArea->value, quint32(2));
}

void tst_PlayerMessages::spellListSetsLevelsAndCooldownsOfKnownSpells()
{
    // Skill points 6; spell 17 at level 2 cooling down 3 s; spell 99 is unknown.
    Deliver(Wire().U8(0x26).U16(6).U16(2).U16(17).U8(2).U32(3000).U16(99).U8(1).U32(10) + Probe(11));
    // The seven bytes of the unknown spell 99 are consumed as well, or the probe would not be
    // found.
    QCOMPARE(State().worldLightLevel, quint8(11));
    // The list gives spell ids as u16, the separate level and cooldown messages as u32. The same
    // spell object is checked after both.
    const auto spell = SpellTable::Instance().FindSpell(17);
    QCOMPARE(spell->learnedLevel, quint8(2));
    // The message holds the time left; what is stored is the time at which the cooldown ends.
    QCOMPARE(spell->cooldownEndMs, quint64(Clock::NowMs() + 3000));
    QCOMPARE(PlayerSession::Instance().skillPoints, quint16(6));
    // Level and cooldown messages of their own.
    Deliver(Wire().U8(0x33).U32(17).U8(1) + Wire().U8(0xa3).U32(17).U32(500) + Wire().U8(0x33).U32(99).U8(1)
            + Probe(12));
    QCOMPARE(State().worldLightLevel, quint8(12));
    QCOMPARE(spell->learnedLevel, quint8(1));
    QCOMPARE(spell->cooldownLength, quint32(500));
}

void tst_PlayerMessages::spellListLongerThanItsBytesIsRefused()
{
    // 1 is neither the old nor the sent value of 6, so the check at the end shows that the skill
    // points were not taken from the refused message.
    PlayerSession::Instance().skillPoints = 1;
    // Three entries of seven bytes need 21; one entry and the probe give 13. The skill points
    // stand before the count in the message, yet they must not be stored either.
    Deliver(Wire().U8(0x26).U16(6).U16(3).U16(17).U8(2).U32(3000) + Probe(13));
    QCOMPARE(State().worldLightLevel, quint8(0));
    QCOMPARE(PlayerSession::Instance().skillPoints, quint16(1));
}

void tst_PlayerMessages::characterSheetStoresStatsByKeyAndBothLists()
{
    Wire w;
    // Town 5, emblem flags 0x25, 2714: 0x0203, 2747: 0x04050607, the per-second
    // values 0x08090a0b and 0x0c0d0e0f.
    w.U8(0x39).Hex("05 25000000 0302 07060504 0b0a0908 0f0e0d0c");
    // Six values from 60 to 65; the first and last are checked as percentages[0] and [5].
    for (int i = 0; i < 6; ++i)
        w.U16(quint32(60 + i));
    w.U16(900);  // stat 9
    // The 31 values are numbered from 1000, so a result tells its place in the message. The keys
    // have gaps: place 4 belongs to key 21, place 22 to key 50 and the last, 30, to key 81.
    for (quint32 i = 0; i < 31; ++i)
        w.U32(1000 + i);
    // IEEE 754 singles: 12.5, 3.25; then 0.75, 40, -2, 1e6.
    w.U8(1).Hex("00004841 00005040");
    // A count byte comes before the pairs. The lists have different lengths, 1 and 2, so mixing
    // them up or using one count for both is noticed.
    w.U8(2).Hex("0000403f 00002042 000000c0 00247449");
    Deliver(w.Bytes() + Probe(9));
    QCOMPARE(State().worldLightLevel, quint8(9));
    const PlayerSession &s = PlayerSession::Instance();
    // The same field that the stats message fills with its first statistic; the sheet's 5 replaces
    // the 1 from there.
    QCOMPARE(s.townIndex, quint8(5));
    QCOMPARE(s.emblemFlags, 0x25u);
    QCOMPARE(s.value2714, quint16(0x0203));
    QCOMPARE(s.value2747, 0x04050607u);
    QCOMPARE(s.perSecondA, 0x08090a0bu);
    QCOMPARE(s.perSecondB, 0x0c0d0e0fu);
    QCOMPARE(s.sheetListA, (QVector<QPair<float, float>>{{12.5f, 3.25f}}));
    // These numbers are exact in single precision, so the lists can be compared without a
    // tolerance.
    QCOMPARE(s.sheetListB, (QVector<QPair<float, float>>{{0.75f, 40.0f}, {-2.0f, 1e6f}}));
    QCOMPARE(s.GetStat(9), 900);
    QCOMPARE(s.GetStat(11), 1000);
    QCOMPARE(s.GetStat(21), 1004);
    QCOMPARE(s.GetStat(50), 1022);
    QCOMPARE(s.GetStat(81), 1030);
    QCOMPARE(s.percentages[0], quint16(60));
    QCOMPARE(s.percentages[5], quint16(65));
}

void tst_PlayerMessages::smallStateMessagesReadExactlyTheirFields()
{
    PlayerSession &s = PlayerSession::Instance();
    // Cleared so that the check after the first frame shows that selector 1 left it alone.
    s.statusByte = 0;
    // All in one frame, so one field read too long or too short shifts the messages behind it.
    // After 0x49 with selector 1 no value follows; taking one would swallow the 0x78 of the next
    // message.
    const QByteArray messages = Wire()
                                    .U8(0x27).U8(0x1f)                      // bag mask
                                    .U8(0x49).U8(1)                          // another selector: no value
                                    .U8(0x78).U32(30).U32(60)                // further bar
                                    .U8(0x8b).U32(Coins).U32(77)             // owned count
                                    .U8(0xa9).U8(1).U32(2500)                // timer bar
                                    .U8(0x66).U8(1).U64(10000).U8(1)         // head-up timer
                                    .U8(0x32).U8(2);                         // fight mode
    Deliver(messages + Probe(10));
    QCOMPARE(State().worldLightLevel, quint8(10));
    QCOMPARE(s.bagMask, quint8(0x1f));
    QCOMPARE(s.statusByte, quint8(0));
    QCOMPARE(s.thirdBarValue, quint32(30));
    QCOMPARE(s.thirdBarMaximum, quint32(60));
    QCOMPARE(ItemTypeDatabase::Instance().FindType(Coins)->OwnedCount(), 77);
    QVERIFY(State().playerTimerBar);
    QCOMPARE(State().playerTimerBar->durationMs, quint32(2500));
    QVERIFY(State().hudTimerShown && State().hudBannerShown);
    // The message holds a length, 10000 ms, and the state keeps the end time.
    QCOMPARE(State().hudTimerEndMs, Clock::NowMs() + 10000);
    // The off forms differ: 0xa9 still carries its u32, while 0x66 ends after the flag. 0x49 with
    // selector 0 does have a value byte, here 3.
    Deliver(Wire().U8(0x49).U8(0).U8(3) + Wire().U8(0xa9).U8(0).U32(0) + Wire().U8(0x66).U8(0));
    QCOMPARE(s.statusByte, quint8(3));
    QVERIFY(!State().playerTimerBar);
    QVERIFY(!State().hudTimerShown);
}

QTEST_MAIN(tst_PlayerMessages)
#include "tst_playermessages.moc"
