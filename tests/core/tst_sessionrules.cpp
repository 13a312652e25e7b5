/*
 * Checks what the local player may use and cast, and how hotkeys follow it, by running the rules
 * against small files written for the test. initTestCase writes those files and loads them once
 * into the shared ItemTypeDatabase and SpellTable. Before each test row init puts a level 15
 * player, 60 mana, learned spell levels and a new clock in place. Tests change these shared
 * objects and rely on init to set them again; experience is not among them, so a test that reads
 * it sets it first.
 */
#include "base/Clock.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpellTable.h"
#include "fixtures/ItemTypeFileWriter.h"
#include "fixtures/SpellFileWriter.h"
#include "world/Creature.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// qFatal ends the program, whereas QVERIFY would return from this helper alone and let the test go
// on without its file. A short write counts as a failure too. The file is closed on return, so a
// following Load finds it complete.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

// What the local player can use and cast, against small item and spell files.
class TstSessionRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void canUseItem_data();
    void canUseItem();
    void canCastSpell_data();
    void canCastSpell();
    void spellsFollowTheLocalPlayersVocation();
    void levelPercentNeedsLocalPlayer();
    void experienceToNextLevel();
    void hotkeyStatesFollowPlayerEveryTenthSecond();
    void coolingHotkeysAreRepainted();

private:
    // Deleted with its files when the test object goes, which is after the last test.
    QTemporaryDir m_dir;
    ManualClock *m_clock = nullptr;
};

void TstSessionRules::initTestCase()
{
    std::vector<ItemTypeRecord> types;
    // Type 100 asks for level 10 and 50 mana. The player of init meets both, so a row can make it
    // fail by mana alone.
    ItemTypeRecord usable = ItemTypeRecord::Simple(100, 'I', 0);
    usable.useKind = 1;
    usable.requiredLevel = 10;
    usable.requiredMana = 50;
    types.push_back(usable);
    ItemTypeRecord unusable = ItemTypeRecord::Simple(101, 'I', 0);
    types.push_back(unusable);
    ItemTypeRecord potion = ItemTypeRecord::Simple(102, 'U', 0);
    potion.useKind = 1;
    types.push_back(potion);
    WriteFile(m_dir.filePath(QStringLiteral("korvalithe.dat")), ItemTypeFileWriter::EncodeTypes(types));
    WriteFile(m_dir.filePath(QStringLiteral("korvalithe.ioi")), ItemTypeFileWriter::EncodeItemInfo({}));
    ItemTypeDatabase::Instance().SetFolder(m_dir.path());
    // When a check in initTestCase fails, Qt Test does not run the test functions, so they can
    // count on loaded tables.
    QVERIFY(ItemTypeDatabase::Instance().Load());

    SpellRecord knight;
    knight.id = 1;
    // A bit mask of vocations. Vocation 1 matches mask 1 and vocation 3 matches mask 4, which fits
    // bit v - 1 for vocation v.
    knight.vocations = 1;
    SpellLevelRecord first;
    first.requiredLevel = 5;
    first.requiredMana = 10;
    SpellLevelRecord second;
    // The second level asks for character level 20, out of reach for the level 15 player of init.
    second.requiredLevel = 20;
    second.requiredMana = 100;
    knight.levels = {first, second};
    SpellRecord mage;
    mage.id = 2;
    mage.vocations = 4;
    mage.levels = {first};
    WriteFile(m_dir.filePath(QStringLiteral("korvalithe.spe")), SpellFileWriter::Encode({knight, mage}));
    SpellTable::Instance().SetFolder(m_dir.path());
    QVERIFY(SpellTable::Instance().Load());
}

void TstSessionRules::init()
{
    m_clock = new ManualClock();
    Clock::SetSource(m_clock);
    PlayerSession &session = PlayerSession::Instance();
    auto player = Creature::Create(1);
    player->SetLevel(15);
    player->SetPlayerByte(1, 1);  // knight
    session.localPlayer = player;
    session.mana = 60;
    SpellTable::Instance().ResetCooldowns();
    // canCastSpell overwrites learned levels, so both are set anew for each row. The results are
    // used without a null check because initTestCase has loaded these two ids.
    SpellTable::Instance().FindSpell(1)->learnedLevel = 2;
    SpellTable::Instance().FindSpell(2)->learnedLevel = 1;
}

void TstSessionRules::cleanup()
{
    // The session is a shared instance that outlives the test, so the player has to be released
    // here or it would stay behind.
    PlayerSession::Instance().localPlayer.reset();
    Clock::SetSource(nullptr);
    delete m_clock;
}

void TstSessionRules::canUseItem_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<uint>("mana");
    QTest::addColumn<bool>("usable");
    QTest::newRow("level and mana enough") << 100u << 60u << true;
    QTest::newRow("mana short") << 100u << 49u << false;
    QTest::newRow("type without use") << 101u << 60u << false;
    QTest::newRow("unknown type") << 999u << 60u << false;
}

void TstSessionRules::canUseItem()
{
    QFETCH(uint, type);
    QFETCH(uint, mana);
    QFETCH(bool, usable);
    PlayerSession::Instance().mana = mana;
    QCOMPARE(PlayerSession::Instance().CanUseItem(type), usable);
}

void TstSessionRules::canCastSpell_data()
{
    QTest::addColumn<uint>("spell");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("learned");
    QTest::addColumn<uint>("mana");
    QTest::addColumn<bool>("castable");
    QTest::newRow("first level") << 1u << 1 << 2 << 60u << true;
    QTest::newRow("level 0") << 1u << 0 << 2 << 60u << false;
    // The learned level is 3 here, so it is the two levels in the spell's record that rule this
    // out.
    QTest::newRow("above level count") << 1u << 3 << 3 << 60u << false;
    QTest::newRow("above learned level") << 1u << 2 << 1 << 200u << false;
    // Learned level 2 and 200 mana are enough; character level 15 is below the 20 required.
    QTest::newRow("character level too low") << 1u << 2 << 2 << 200u << false;
    QTest::newRow("mana short") << 1u << 1 << 2 << 9u << false;
    // Level, learned level and mana all suffice, so the refusal comes from the vocation: mask 4
    // does not contain the knight's bit 1.
    QTest::newRow("knight lacks mage bit") << 2u << 1 << 1 << 60u << false;
    QTest::newRow("unknown spell") << 99u << 1 << 1 << 60u << false;
}

void TstSessionRules::spellsFollowTheLocalPlayersVocation()
{
    SpellRecord knight;
    knight.id = 1;
    knight.vocations = 1;
    knight.levels = {SpellLevelRecord()};
    SpellRecord mage;
    mage.id = 2;
    mage.vocations = 4;
    mage.levels = {SpellLevelRecord()};
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("korvalithe.spe")), SpellFileWriter::Encode({knight, mage}));
    // A separate table keeps the cooldowns set below out of the shared one.
    SpellTable table(dir.path());
    QVERIFY(table.Load());
    const quint64 now = quint64(Clock::NowMs());
    // The cooldowns run before the check without a player, so the 0 found there comes from the
    // missing player and not from an idle table.
    for (quint32 id : {1u, 2u})
        table.FindSpell(id)->cooldownEndMs = now + 1000;

    PlayerSession &session = PlayerSession::Instance();
    session.localPlayer.reset();
    QVERIFY(session.GetVocationSpells(table).empty());
    QCOMPARE(session.GetAttackCooldownBlock(table), 0u);

    session.localPlayer = Creature::Create(0x10000001);
    // Vocation 3 fits mask 4 but not mask 1, so the mage spell alone is listed.
    session.localPlayer->SetPlayerByte(1, 3);
    const auto spells = session.GetVocationSpells(table);
    QCOMPARE(int(spells.size()), 1);
    QCOMPARE(spells[0]->id, 2u);
    QCOMPARE(session.GetAttackCooldownBlock(table), 0u);  // two cooling, the limit of vocation 3 is 4
    session.localPlayer->SetPlayerByte(1, 9);              // no limit
    QCOMPARE(session.GetAttackCooldownBlock(table), 1u);
    // The cooldowns end exactly now, and an end time equal to the present counts as over.
    m_clock->AdvanceMs(1000);
    QCOMPARE(session.GetAttackCooldownBlock(table), 0u);
}

void TstSessionRules::canCastSpell()
{
    QFETCH(uint, spell);
    QFETCH(int, level);
    QFETCH(int, learned);
    QFETCH(uint, mana);
    QFETCH(bool, castable);
    // The row with spell 99 gets null here and skips the assignment, leaving CanCastSpell to deal
    // with the unknown id.
    if (auto s = SpellTable::Instance().FindSpell(spell))
        s->learnedLevel = uint8_t(learned);
    PlayerSession::Instance().mana = mana;
    QCOMPARE(PlayerSession::Instance().CanCastSpell(spell, uint8_t(level)), castable);
}

void TstSessionRules::levelPercentNeedsLocalPlayer()
{
    PlayerSession &session = PlayerSession::Instance();
    const uint64_t from = PlayerSession::GetExperienceForLevel(14);
    const uint64_t to = PlayerSession::GetExperienceForLevel(15);
    // Level 15 runs from the figure of level 14 to that of level 15; this is a quarter of the way.
    session.experience = from + (to - from) / 4;
    QCOMPARE(session.GetLevelPercent(), 25);
    session.localPlayer.reset();
    QCOMPARE(session.GetLevelPercent(), 0);
    // With the player of init both calls would be allowed, so it is the missing player that makes
    // them false.
    QVERIFY(!session.CanUseItem(100));
    QVERIFY(!session.CanCastSpell(1, 1));
}

void TstSessionRules::experienceToNextLevel()
{
    PlayerSession::Instance().experience = PlayerSession::GetExperienceForLevel(15) - 123;
    QCOMPARE(GetExperienceToNextLevel(), uint64_t(123));
    // Experience can stand at or past the end of level 15 while the player's level still reads 15.
    // An unsigned difference would wrap for 1 and 1000, so 0 is expected.
    for (uint64_t past : {0, 1, 1000}) {
        PlayerSession::Instance().experience = PlayerSession::GetExperienceForLevel(15) + past;
        QCOMPARE(GetExperienceToNextLevel(), uint64_t(0));
    }
}

void TstSessionRules::hotkeyStatesFollowPlayerEveryTenthSecond()
{
    GameState state;
    auto set = state.hotkeys.GetCurrent();
    set->hotkeys[0]->item = 100;
    set->hotkeys[1]->spell = 1;
    set->hotkeys[1]->spellLevel = 1;
    // Cleared so that a flag found later was set by UpdateHotkeyStates.
    for (const auto &h : set->hotkeys)
        h->repaintPending = 0;

    state.UpdateHotkeyStates();
    QCOMPARE(int(set->hotkeys[0]->available), 1);
    QCOMPARE(int(set->hotkeys[1]->available), 1);
    QCOMPARE(int(set->hotkeys[2]->available), 0);
    // Slot 0 became usable and asks for a repaint; the empty slot 2 did not change and asks for
    // none.
    QCOMPARE(int(set->hotkeys[0]->repaintPending), 1);
    QCOMPARE(int(set->hotkeys[2]->repaintPending), 0);

    PlayerSession::Instance().mana = 0;
    // States are worked out again once 100 ms have passed. At 99 ms the old result stands although
    // the mana is gone; one more millisecond brings the new one.
    m_clock->AdvanceMs(99);
    state.UpdateHotkeyStates();
    QCOMPARE(int(set->hotkeys[0]->available), 1);  // not yet looked at again
    m_clock->AdvanceMs(1);
    state.UpdateHotkeyStates();
    QCOMPARE(int(set->hotkeys[0]->available), 0);
    QCOMPARE(int(set->hotkeys[1]->available), 0);
}

void TstSessionRules::coolingHotkeysAreRepainted()
{
    GameState state;
    auto set = state.hotkeys.GetCurrent();
    set->hotkeys[0]->item = 102;
    set->hotkeys[1]->spell = 1;
    // The first pass settles availability, so its repaint requests are not mistaken for those of
    // the cooldowns.
    state.UpdateHotkeyStates();
    for (const auto &h : set->hotkeys)
        h->repaintPending = 0;

    state.potionCooldownMs = 1000;
    state.potionCooldownEndMs = Clock::NowMs() + 1000;
    SpellTable::Instance().FindSpell(1)->cooldownEndMs = uint64_t(Clock::NowMs() + 500);
    // Less than 100 ms would make the update skip its work. The cooldowns have 900 and 400 ms
    // left, and a running cooldown asks for a repaint on each pass that looks.
    m_clock->AdvanceMs(100);
    state.UpdateHotkeyStates();
    QCOMPARE(int(set->hotkeys[0]->repaintPending), 1);
    QCOMPARE(int(set->hotkeys[1]->repaintPending), 1);

    for (const auto &h : set->hotkeys)
        h->repaintPending = 0;
    // Now 1100 ms after the start, past the ends at 1000 and 500 ms, so no repaint is due.
    m_clock->AdvanceMs(1000);
    state.UpdateHotkeyStates();
    QCOMPARE(int(set->hotkeys[0]->repaintPending), 0);
    QCOMPARE(int(set->hotkeys[1]->repaintPending), 0);
}

QTEST_MAIN(TstSessionRules)
#include "tst_sessionrules.moc"
