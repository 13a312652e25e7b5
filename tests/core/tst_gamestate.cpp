/*
 * Checks the rules of GameState together with the helper functions, messages and cursor images
 * used around it. The state tests build a fresh local GameState, act on it through its methods and
 * compare what it then reports; table-driven tests take their rows from the matching _data
 * function. Time comes from a manual clock that is put in place before a test and taken away after
 * it, so expiry is tested without waiting. The last two tests make their local state the current
 * one, because the code they exercise looks for it there, and clear that pointer again before the
 * state goes out of scope.
 */
#include "base/Clock.h"
#include "base/GameTexts.h"
#include "core/GameMessage.h"
#include "core/GameScreenText.h"
#include "core/GameState.h"
#include "data/Container.h"
#include "data/ItemCellOptions.h"
#include "data/ItemType.h"
#include "minimap/Minimap.h"
#include "fixtures/TextFileWriter.h"
#include "world/WorldContext.h"

#include <QTemporaryDir>

#include <QtTest>

// Qt Test runs the private slots in the order of their declaration, and runs a slot once per row
// when a slot of the same name ending in _data fills a table. A new test has to be declared here
// as a private slot, or it is not run.
class TstGameState : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void baseSpeedOfLevel_data();
    void baseSpeedOfLevel();
    void opacityToAlpha_data();
    void opacityToAlpha();
    void capitalizeWords_data();
    void capitalizeWords();
    void hardLightChannel_data();
    void hardLightChannel();
    void tintedCursorNeedsMatchingImages();
    void tintKeepsShadingOutsideMask();

    void messageDisplayTimeGrowsWithLength_data();
    void messageDisplayTimeGrowsWithLength();
    void screenTextShowsForThreeSeconds();

    void pinningMovesIdBetweenSlots();
    void pinIgnoresBadSlotAndZero();
    void unpinClearsEverySlotWithId();
    void attackingCurrentTargetAgainStopsBoth();
    void forcedAttackKeepsTarget();
    void followingCurrentTargetAgainStops();

    void containerOfLocation_data();
    void containerOfLocation();
    void opacityByOrigin_data();
    void opacityByOrigin();
    void ignoreRules_data();
    void ignoreRules();
    void vipLookupIsExactWithAbsentEntry();
    void windowOptionLookups();
    void clearWorldDropsWorldState();
    void enteringWorldResetsSkills();
    void loadMessagesStoresLanguageAndReadsItsColumn_data();
    void loadMessagesStoresLanguageAndReadsItsColumn();
    void layersBelowAskOnlyTheCurrentState();
    void newMarkOnTheMinimapShowsTheStatusMessage();

private:
    // Owned by the fixture. Qt Test calls init() and cleanup() around each data row as well, so
    // time advanced in one row does not carry over into the next.
    ManualClock *m_clock = nullptr;
};

void TstGameState::init()
{
    m_clock = new ManualClock();
    Clock::SetSource(m_clock);
}

void TstGameState::cleanup()
{
    // The source is unset before the delete, so that Clock does not keep a pointer to a dead
    // object.
    Clock::SetSource(nullptr);
    delete m_clock;
}

// The rows sit on both sides of the levels where the gain changes: 5 per level up to level 5, 4 up
// to 10, 3 up to 25, 2 up to 50 and 1 after that. Level 11 thus gives 220 + 25 + 20 + 3 = 268.
void TstGameState::baseSpeedOfLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("speed");
    QTest::newRow("0") << 0 << 220;
    QTest::newRow("5") << 5 << 245;
    QTest::newRow("6") << 6 << 249;
    QTest::newRow("10") << 10 << 265;
    QTest::newRow("11") << 11 << 268;
    QTest::newRow("25") << 25 << 310;
    QTest::newRow("26") << 26 << 312;
    QTest::newRow("50") << 50 << 360;
    QTest::newRow("51") << 51 << 361;
    // 360 + 539 = 899, so one more level reaches 900, where the speed stays. The INT_MAX row would
    // expose a formula that multiplies before it applies the cap.
    QTest::newRow("589") << 589 << 899;
    QTest::newRow("590") << 590 << 900;
    QTest::newRow("1000") << 1000 << 900;
    QTest::newRow("int max") << INT_MAX << 900;
}

void TstGameState::baseSpeedOfLevel()
{
    QFETCH(int, level);
    QFETCH(int, speed);
    QCOMPARE(GetBaseSpeed(level), speed);
}

// Percentages are brought into 50 to 100 before the conversion, so 10 gives the same alpha as 50.
// The alpha is percent * 255 / 100 with a half rounded up: 50 gives 127.5 and so 128, while 60
// gives exactly 153.
void TstGameState::opacityToAlpha_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<int>("clamped");
    QTest::newRow("below range") << 10 << 128 << 50;
    QTest::newRow("50") << 50 << 128 << 50;
    QTest::newRow("60") << 60 << 153 << 60;
    QTest::newRow("100") << 100 << 255 << 100;
    QTest::newRow("above range") << 250 << 255 << 100;
}

void TstGameState::opacityToAlpha()
{
    QFETCH(int, percent);
    QFETCH(int, alpha);
    QFETCH(int, clamped);
    QCOMPARE(OpacityToAlpha(percent), alpha);
    QCOMPARE(ClampOpacityPercent(percent), clamped);
}

void TstGameState::capitalizeWords_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("result");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("one word") << QStringLiteral("rat") << QStringLiteral("Rat");
    QTest::newRow("words") << QStringLiteral("old cave rat") << QStringLiteral("Old Cave Rat");
    // Splitting at blanks and dropping the empty parts would lose one of the two blanks here.
    QTest::newRow("double blank kept") << QStringLiteral("a  b") << QStringLiteral("A  B");
    // Needs Unicode case mapping; an ASCII-only conversion would leave the first letter small.
    QTest::newRow("accented") << QStringLiteral("\u00e1gua") << QStringLiteral("\u00c1gua");
}

void TstGameState::capitalizeWords()
{
    QFETCH(QString, name);
    QFETCH(QString, result);
    QCOMPARE(CapitalizeWords(name), result);
}

// The colour picks the formula. In the dark half it is 2 * colour * shading / 255, so 100 and 255
// give 200. In the light half it is 255 - 2 * (255 - colour) * (255 - shading) / 255, so 170 and 0
// give 255 - 170 = 85. The order of the arguments matters: swapping 100 and 255 would give 255.
void TstGameState::hardLightChannel_data()
{
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("shading");
    QTest::addColumn<int>("result");
    QTest::newRow("black") << 0 << 200 << 0;
    QTest::newRow("dark half multiplies") << 100 << 255 << 200;
    QTest::newRow("white screens to white") << 255 << 0 << 255;
    QTest::newRow("light half screens") << 170 << 0 << 85;
}

void TstGameState::hardLightChannel()
{
    QFETCH(int, colour);
    QFETCH(int, shading);
    QFETCH(int, result);
    QCOMPARE(HardLightChannel(colour, shading), result);
}

// A null image is the answer both to a missing mask and to images of different sizes. No pixels
// are set, since the result must follow from the sizes alone.
void TstGameState::tintedCursorNeedsMatchingImages()
{
    QImage a(16, 16, QImage::Format_ARGB32);
    QImage b(8, 8, QImage::Format_ARGB32);
    QVERIFY(TintCursorImage(QImage(), a, Qt::red).isNull());
    QVERIFY(TintCursorImage(a, b, Qt::red).isNull());
}

// Under the mask, a pixel takes the mask's alpha and the hard-light mix of tint and shading: on
// white shading the tint 100, 0, 255 becomes 200, 0, 255. Where the mask's alpha is 0, the shading
// pixel comes through unchanged with its own alpha of 90.
void TstGameState::tintKeepsShadingOutsideMask()
{
    QImage mask(2, 1, QImage::Format_ARGB32);
    mask.setPixel(0, 0, qRgba(0, 0, 0, 200));
    mask.setPixel(1, 0, qRgba(0, 0, 0, 0));
    QImage shading(2, 1, QImage::Format_ARGB32);
    shading.fill(qRgba(255, 255, 255, 90));
    const QImage out = TintCursorImage(mask, shading, QColor(100, 0, 255));
    QCOMPARE(out.pixel(0, 0), qRgba(200, 0, 255, 200));
    QCOMPARE(out.pixel(1, 0), qRgba(255, 255, 255, 90));
}

// Short texts share a floor of 5000 ms, so 0 and 20 characters get the same time; 40 characters
// are above it.
void TstGameState::messageDisplayTimeGrowsWithLength_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("displayMs");
    QTest::newRow("empty") << 0 << 5000;
    QTest::newRow("20 characters") << 20 << 5000;
    QTest::newRow("40 characters") << 40 << 6000;
}

void TstGameState::messageDisplayTimeGrowsWithLength()
{
    QFETCH(int, length);
    QFETCH(int, displayMs);
    GameMessage m(1, QString(length, QLatin1Char('x')));
    QCOMPARE(m.displayMs, displayMs);
    // The limit is inclusive: a message of exactly displayMs age still counts as live, and one
    // more millisecond ends it.
    m_clock->AdvanceMs(displayMs);
    QVERIFY(!m.IsExpired());
    m_clock->AdvanceMs(1);
    QVERIFY(m.IsExpired());
}

// Uses the same inclusive limit with a fixed 3000 ms. A text on which Show() was not yet called
// must be invisible, so its initial state may not look like a showing that began at the clock's
// start.
void TstGameState::screenTextShowsForThreeSeconds()
{
    GameScreenText t;
    QVERIFY(!t.IsVisible());
    t.Show(42);
    QVERIFY(t.IsVisible());
    m_clock->AdvanceMs(3000);
    QVERIFY(t.IsVisible());
    m_clock->AdvanceMs(1);
    QVERIFY(!t.IsVisible());
}

// An id sits in one slot at most. Pinning 77 to slot 2 takes it out of slot 0, which then reads 0,
// the value of a free slot.
void TstGameState::pinningMovesIdBetweenSlots()
{
    GameState s;
    s.PinCreature(0, 77);
    s.PinCreature(2, 77);
    QCOMPARE(s.GetPinnedCreature(0), 0u);
    QCOMPARE(s.GetPinnedCreature(2), 77u);
}

// Slots run from 0 to 3. A slot beyond them or an id of 0 makes the call do nothing, so
// PinCreature(1, 0) is no way to unpin and 5 stays. Reading a slot out of range gives 0, just like
// a free one.
void TstGameState::pinIgnoresBadSlotAndZero()
{
    GameState s;
    s.PinCreature(1, 5);
    s.PinCreature(4, 9);
    s.PinCreature(1, 0);
    QCOMPARE(s.GetPinnedCreature(1), 5u);
    QCOMPARE(s.GetPinnedCreature(4), 0u);
    QCOMPARE(s.GetPinnedCreature(100), 0u);
}

// Unpinning goes by id, not by slot. As 0 stands for a free slot, UnpinCreature(0) must leave the
// other pins as they are.
void TstGameState::unpinClearsEverySlotWithId()
{
    GameState s;
    s.PinCreature(0, 5);
    s.PinCreature(3, 6);
    s.UnpinCreature(5);
    s.UnpinCreature(0);
    QCOMPARE(s.GetPinnedCreature(0), 0u);
    QCOMPARE(s.GetPinnedCreature(3), 6u);
}

// With the second argument false, attacking the current target once more works as a switch: it
// ends the attack and clears the follow target with it, even though only the attack was asked for.
void TstGameState::attackingCurrentTargetAgainStopsBoth()
{
    GameState s;
    s.SetAttackTarget(10, false, false);
    s.SetFollowTarget(10, false, false);
    s.SetAttackTarget(10, false, false);
    QCOMPARE(s.GetAttackTarget(), 0u);
    QCOMPARE(s.GetFollowTarget(), 0u);
}

// With the second argument true the repeated call is no switch, so callers that only want to
// confirm a target must pass true to keep both ids.
void TstGameState::forcedAttackKeepsTarget()
{
    GameState s;
    s.SetAttackTarget(10, false, false);
    s.SetFollowTarget(10, false, false);
    s.SetAttackTarget(10, true, false);
    QCOMPARE(s.GetAttackTarget(), 10u);
    QCOMPARE(s.GetFollowTarget(), 10u);
}

void TstGameState::followingCurrentTargetAgainStops()
{
    GameState s;
    s.SetFollowTarget(3, false, false);
    s.SetFollowTarget(3, false, false);
    QCOMPARE(s.GetFollowTarget(), 0u);
    // The switch has left the target at 0, so it is set again to give the forced call a current
    // target to repeat.
    s.SetFollowTarget(3, false, false);
    s.SetFollowTarget(3, true, false);
    QCOMPARE(s.GetFollowTarget(), 3u);
}

// Location 0 is equipment index 2, the five bags are locations 1 to 5 at index location + 11, and
// 6 and 7 are the tile and loot containers. Bag 5 is thus equipment[16]. An empty holder means
// that a null pointer is expected.
void TstGameState::containerOfLocation_data()
{
    QTest::addColumn<int>("location");
    QTest::addColumn<QString>("holder");
    QTest::newRow("quiver") << 0 << "quiver";
    QTest::newRow("bag 1") << 1 << "bag1";
    QTest::newRow("bag 5") << 5 << "bag5";
    QTest::newRow("bag 2 holds no container") << 2 << "";
    QTest::newRow("bag 3 is empty") << 3 << "";
    QTest::newRow("tile") << 6 << "tile";
    QTest::newRow("loot") << 7 << "loot";
    QTest::newRow("trade grid is none") << 8 << "";
    QTest::newRow("far beyond") << 200 << "";
}

void TstGameState::containerOfLocation()
{
    QFETCH(int, location);
    QFETCH(QString, holder);
    // The types are declared before the state, so they outlive the items that are built on their
    // addresses.
    ItemType bagType;
    bagType.typeCode = 'C';
    ItemType swordType;
    swordType.typeCode = 'W';
    GameState s;
    std::map<QString, std::shared_ptr<Container>> made;
    // Keeps a second reference under the row's holder name, so that the result can be compared by
    // identity and not merely as some container.
    auto make = [&](const QString &name) { return made[name] = std::make_shared<Container>(&bagType, 8); };
    s.equipment[2] = make("quiver");
    s.equipment[12] = make("bag1");
    // A plain Item in a bag's place: location 2 must give null and not treat the sword as a
    // Container. Index 14, bag 3, stays unset for the empty case.
    s.equipment[13] = std::make_shared<Item>(&swordType, 1);
    s.equipment[16] = make("bag5");
    s.tileContainer = make("tile");
    s.lootContainer = make("loot");
    const auto got = s.GetContainer(uint8_t(location));
    QCOMPARE(got, holder.isEmpty() ? nullptr : made[holder]);
    // The bag at index 12 has nothing in slot 5, and index 4 has no equipment at all; both lookups
    // must give null.
    QVERIFY(!s.GetSlotContainer(12, 5));
    QVERIFY(!s.GetSlotContainer(4, 0));
}

void TstGameState::opacityByOrigin_data()
{
    QTest::addColumn<int>("origin");
    QTest::addColumn<int>("stored");
    QTest::addColumn<double>("opacity");
    QTest::newRow("self half") << 1 << 50 << 0.5;
    QTest::newRow("others zero") << 2 << 0 << 0.0;
    QTest::newRow("monsters over 100") << 3 << 150 << 1.0;
    QTest::newRow("server negative") << 0 << -20 << 0.0;
    QTest::newRow("unknown origin is server") << 9 << 30 << 0.3;
}

void TstGameState::opacityByOrigin()
{
    QFETCH(int, origin);
    QFETCH(int, stored);
    QFETCH(double, opacity);
    GameState s;
    // Origins 1 to 3 use entries 0 to 2, and other values such as 0 and 9 share entry 3. The value
    // must land in the entry the getters will read, or the row would compare a default setting.
    const int index = origin >= 1 && origin <= 3 ? origin - 1 : 3;
    s.settings.missileOpacity[index] = stored;
    s.settings.effectOpacity[index] = stored;
    QCOMPARE(s.GetMissileOpacity(uint8_t(origin)), opacity);
    QCOMPARE(s.GetEffectOpacity(uint8_t(origin)), opacity);
    QCOMPARE(s.IsMissileVisible(uint8_t(origin)), opacity > 0);
    QCOMPARE(s.IsEffectVisible(uint8_t(origin)), opacity > 0);
}

// Two separate rules are covered: the list counts only while active, and the private rule works
// even when the list is inactive. The exemption for friends overrides both. Names are compared
// trimmed and without regard to case on both sides.
void TstGameState::ignoreRules_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("privateOn");
    QTest::addColumn<bool>("friendsExempt");
    QTest::addColumn<QStringList>("ignoreList");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<bool>("isPrivate");
    QTest::addColumn<bool>("ignored");
    const QStringList list{QStringLiteral(" Troll ")};
    // The private rule is on and the line is private, so this row passes only if the empty sender
    // is let through before that rule is applied.
    QTest::newRow("empty sender never") << true << true << false << list << QString() << true << false;
    QTest::newRow("listed, trimmed and lower-cased") << true << false << false << list << QStringLiteral("troll  ")
                                                     << false << true;
    QTest::newRow("listed but inactive") << false << false << false << list << QStringLiteral("Troll") << false
                                         << false;
    QTest::newRow("empty list ignores nobody") << true << false << false << QStringList() << QStringLiteral("Troll")
                                               << false << false;
    QTest::newRow("private ignored") << false << true << false << QStringList() << QStringLiteral("Anyone") << true
                                     << true;
    QTest::newRow("public line not by private rule") << false << true << false << QStringList()
                                                     << QStringLiteral("Anyone") << false << false;
    QTest::newRow("friend exempt from private rule") << false << true << true << QStringList()
                                                     << QStringLiteral(" BUDDY") << true << false;
    QTest::newRow("friend exempt from list") << true << false << true << QStringList{QStringLiteral("buddy")}
                                             << QStringLiteral("Buddy") << false << false;
    QTest::newRow("friend not exempt without switch") << true << false << false
                                                      << QStringList{QStringLiteral("buddy")}
                                                      << QStringLiteral("Buddy") << false << true;
}

void TstGameState::ignoreRules()
{
    QFETCH(bool, active);
    QFETCH(bool, privateOn);
    QFETCH(bool, friendsExempt);
    QFETCH(QStringList, ignoreList);
    QFETCH(QString, sender);
    QFETCH(bool, isPrivate);
    QFETCH(bool, ignored);
    GameState s;
    s.settings.ignoreActive = active;
    s.settings.ignorePrivate = privateOn;
    s.settings.ignoreFriendsExempt = friendsExempt;
    s.settings.ignoreList = ignoreList;
    // The trailing blank in the stored name checks that friends' names are trimmed too, not just
    // the sender's.
    VipEntry buddy;
    buddy.name = QStringLiteral("buddy ");
    s.friends.push_back(buddy);
    QCOMPARE(s.IsIgnored(sender, isPrivate), ignored);
}

void TstGameState::vipLookupIsExactWithAbsentEntry()
{
    GameState s;
    VipEntry v;
    v.name = QStringLiteral("Ana");
    v.mark = 3;
    v.relation = 1;
    s.friends.push_back(v);
    QCOMPARE(int(s.FindVipEntry(QStringLiteral("Ana")).mark), 3);
    // Unlike the ignore rules, this lookup minds case. A miss gives a default entry, not an error,
    // so callers recognise it by the empty name; its relation is 4, not 0.
    const VipEntry none = s.FindVipEntry(QStringLiteral("ana"));
    QVERIFY(none.name.isEmpty());
    QCOMPARE(int(none.relation), 4);
    QCOMPARE(int(none.mark), 0);
    QCOMPARE(int(none.online), 0);
}

void TstGameState::windowOptionLookups()
{
    GameState s;
    OptionsFile::BuildDefaultWindows(s.settings, QSize(1024, 768));
    QCOMPARE(s.GetWindowOption(WindowBattle)->name, QStringLiteral("Battle"));
    QVERIFY(!s.GetWindowOption(17));
    QVERIFY(!s.FindWindowOption(QStringLiteral("battle")));
    // Works on a copy, so the option already held by the state stays unchanged until
    // SetWindowOption() swaps the pointer.
    auto replacement = std::make_shared<GameWindowOption>(*s.FindWindowOption(QStringLiteral("Vip")));
    replacement->open = true;
    s.SetWindowOption(QStringLiteral("Vip"), replacement);
    // Compares shared pointers: the state must hold this very object, reachable by number as well
    // as by name.
    QCOMPARE(s.GetWindowOption(WindowVip), replacement);
    s.SetWindowOption(QStringLiteral("Nothing"), replacement);
    QCOMPARE(int(s.settings.windows.size()), 18);
}

void TstGameState::clearWorldDropsWorldState()
{
    GameState s;
    // Targets are plain ids here and need no creature behind them, so clearing the creatures alone
    // would not reset them.
    s.SetAttackTarget(5, false, false);
    s.SetFollowTarget(6, false, false);
    s.SetHighlightedCreature(7);
    s.tileMessages.push_back(std::make_shared<TileMessage>(QStringLiteral("hi"), Position(1, 2, 7)));
    s.screenMessage = std::make_shared<GameMessage>(1, QStringLiteral("x"));
    s.ClearWorld();
    QCOMPARE(s.GetAttackTarget(), 0u);
    QCOMPARE(s.GetFollowTarget(), 0u);
    QCOMPARE(s.GetHighlightedCreature(), 0u);
    QVERIFY(s.tileMessages.empty());
    QVERIFY(!s.screenMessage);
    QVERIFY(s.Creatures().isEmpty());
}

// Entering the game wipes the skills, so anything that fills them has to run after OnEnterGame(),
// or its values are lost.
void TstGameState::enteringWorldResetsSkills()
{
    GameState s;
    s.skillValue[3] = 40;
    s.skillProgress[16] = 99;
    s.OnEnterGame();
    QCOMPARE(s.skillValue[3], uint16_t(0));
    QCOMPARE(s.skillProgress[16], uint64_t(0));
    QCOMPARE(int(s.GetCursorMode()), 1);
}


// Language n reads the text column n + 1, counted from 1, so language 2 gives the third text. A
// language without a column, such as 7, falls back to the first text but is still stored as 7.
// With load false, only the number changes and the texts of language 1 remain.
void TstGameState::loadMessagesStoresLanguageAndReadsItsColumn_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("load");
    QTest::addColumn<QString>("text");
    QTest::newRow("language 2") << 2 << true << QStringLiteral("two");
    QTest::newRow("language 7 reads column 1") << 7 << true << QStringLiteral("zero");
    QTest::newRow("without load the old texts stay") << 3 << false << QStringLiteral("one");
}

void TstGameState::loadMessagesStoresLanguageAndReadsItsColumn()
{
    QFETCH(int, language);
    QFETCH(bool, load);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString old = QDir::currentPath();
    // LoadMessages() takes no path and finds its file relative to the current directory, so the
    // test moves into the temporary one first.
    QDir::setCurrent(dir.path());
    TextFileWriter w;
    w.Add(1, QStringLiteral("zero"), QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"));
    QVERIFY(w.WriteTo(QStringLiteral("gamedata/korvalithe.msg")));
    GameState s;
    QVERIFY(s.LoadMessages(1, true));
    QVERIFY(s.LoadMessages(uint8_t(language), load));
    QCOMPARE(int(s.GetLanguage()), language);
    QCOMPARE(s.GetText(1), text);
    QVERIFY(s.GetText(2).isEmpty());
    // Goes back before dir is destroyed, since Windows does not remove a directory that is some
    // process's current one.
    QDir::setCurrent(old);
}

// The texts, the item cells' options and the world's context come from the
// current state alone.
void TstGameState::layersBelowAskOnlyTheCurrentState()
{
    QTemporaryDir dir;
    TextFileWriter w;
    w.Add(1, QStringLiteral("zero"), QString(), QString(), QString());
    QVERIFY(w.WriteTo(dir.filePath(QStringLiteral("texts.msg"))));
    GameState s;
    QVERIFY(s.Texts().Load(dir.filePath(QStringLiteral("texts.msg")), 0));
    s.settings.itemRarity = true;
    s.settings.itemLevel = false;
    s.settings.itemTier = true;
    QString text;
    ItemCellOptions options;
    // The state exists and its texts are loaded, yet nothing may be found, because no state is
    // current yet.
    QVERIFY(!GameTexts::Find(1, text));
    QVERIFY(!ItemCellOptions::Current(options));
    QVERIFY(!WorldContext::Current());

    GameState::SetCurrent(&s);
    QVERIFY(GameTexts::Find(1, text));
    QCOMPARE(text, QStringLiteral("zero"));
    QCOMPARE(GameTexts::Text(1), QStringLiteral("zero"));
    QVERIFY(ItemCellOptions::Current(options));
    QVERIFY(options.rarity && !options.level && options.tier);
    // QCOMPARE needs both sides to have the same type, hence the cast to the base class.
    QCOMPARE(WorldContext::Current(), static_cast<WorldContext *>(&s));

    // Checks that the lookups fail again, and also keeps the global pointer from outliving the
    // local state.
    GameState::SetCurrent(nullptr);
    QVERIFY(!GameTexts::Find(1, text));
    QVERIFY(GameTexts::Text(1).isEmpty());
    QVERIFY(!WorldContext::Current());
}

// The explored map tells of a new or changed mark (tests/minimap); the
// current game state shows it as a status message.
void TstGameState::newMarkOnTheMinimapShowsTheStatusMessage()
{
    const QString old = QDir::currentPath();
    QTemporaryDir dir;
    QDir::setCurrent(dir.path()); // where the state writes its options file
    {
        // The block ends the state's life while the temporary directory is still current, so files
        // it writes on the way stay out of the real working directory.
        GameState s;
        GameState::SetCurrent(&s);
        Minimap area(Minimap::kUnsavedArea);
        MinimapMarkEntry mark;
        mark.position = Position(100, 100, 7);
        mark.type = 3;
        mark.description = QStringLiteral("a");
        area.AddMark(mark);
        QVERIFY(s.screenMessage);
        QCOMPARE(int(s.screenMessage->type), 1);
        // Cleared so that a message found after the second AddMark() could only come from that
        // call.
        s.screenMessage.reset();
        area.AddMark(mark); // the same mark again: nothing changed
        QVERIFY(!s.screenMessage);
        GameState::SetCurrent(nullptr);
    }
    QDir::setCurrent(old);
}

// Runs with QCoreApplication and without a window system; QImage works without one.
QTEST_GUILESS_MAIN(TstGameState)
#include "tst_gamestate.moc"
