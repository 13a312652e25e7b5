// The right-click menu: the three builders give their entries for a table
// of targets, every entry sends its request or does its local effect (a
// monster's entries list it in the kill tracker or take it off), a custom
// menu gets every pressed option back, and the menu stays inside the
// screen's right and bottom edges.
#include "ItemWindowFixture.h"

#include "bestiary/BestiaryDatabase.h"
#include "core/PlayerSession.h"
#include "data/ItemType.h"
#include "ui/dialogs/bestiary/dlg_tracker.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/main/WindowManager.h"
#include "world/Creature.h"
#include "world/PartyMember.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QSignalSpy>

namespace {

// Two different ids keep the player's own character apart from the target. Other() and Member()
// can both use kOtherId, so the creature and member rows of the request test expect the same
// bytes.
constexpr uint32_t kLocalId = 0x10000001;
constexpr uint32_t kOtherId = 0x2a;
constexpr uint32_t kItemType = 0x1234;
constexpr uint32_t kRatMob = 1;  // the sample monster file's rat

// Adds a local player and the sample bestiary to the item window fixture. Both live in singletons
// that outlast the fixture, so whatever a test changes there has to be undone in the destructor.
struct MenuFixture : ItemWindowFixture
{
    MenuFixture()
    {
        menu = windows->contextMenu;
        local = Creature::Create(kLocalId);
        local->SetName(QStringLiteral("Alba"));
        PlayerSession::Instance().localPlayer = local;
        BestiaryDatabase::Instance().SetFolder(SampleFolder());
        // The bestiary is only loaded if the base fixture's data did load. One QVERIFY on loaded
        // thus covers both, and it has to pass before GetMob's result is used unchecked.
        loaded = loaded && BestiaryDatabase::Instance().Load();
    }
    // Drops the singleton's hold on the local player and puts the rat's counters back to zero, so
    // that a row which tracked the rat can't change the entries the next row sees. GetMob is
    // checked here because the destructor also runs after a failed load.
    ~MenuFixture()
    {
        PlayerSession::Instance().localPlayer.reset();
        if (const std::shared_ptr<MobInfo> rat = BestiaryDatabase::Instance().GetMob(kRatMob)) {
            rat->tracked = 0;
            rat->killCount = 0;
        }
    }

    // Makes the target creature and adds it to the game state under kOtherId. The kind is a
    // letter: 'M' for a monster, 'N' for an npc, 'P' for a player. The shield only matters to rows
    // about party entries.
    std::shared_ptr<Creature> Other(char kind, uint8_t shield = 0)
    {
        auto c = Creature::Create(kOtherId);
        c->SetName(QStringLiteral("Mira"));
        c->SetKind(kind);
        c->SetPartyShield(shield);
        state->AddCreature(c);
        return c;
    }
    // Adds a member to the party itself, not only to the caller, because the menu looks through
    // the whole party to learn which marks are taken. A mark of 0 means the member has none.
    std::shared_ptr<PartyMember> Member(uint32_t id, uint8_t shield, uint8_t mark)
    {
        auto member = std::make_shared<PartyMember>();
        member->id = id;
        member->name = QStringLiteral("Member %1").arg(id);
        member->SetShield(shield);
        member->SetSharedExpState(mark);
        state->party.insert(id, member);
        return member;
    }
    // Presses the entry of that option (the first one with that value).
    void Press(int option, int value = -1)
    {
        // The signal is emitted on the list directly, so an entry can be pressed without showing
        // the menu or working out where the entry lies.
        QListWidget *list = menu->List();
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem *entry = list->item(i);
            if (entry->data(dlg_menu_context::OptionRole).toInt() != option)
                continue;
            // The default of -1 takes the first entry with that option. A value is needed where an
            // option repeats: Press(27, 2) passes over the 27 entries with other values.
            if (value >= 0 && entry->data(dlg_menu_context::ValueRole).toInt() != value)
                continue;
            emit list->itemPressed(entry);
            return;
        }
        // QFAIL marks the test as failed but returns from this helper only; the calling test goes
        // on to its next line.
        QFAIL("no such entry");
    }

    dlg_menu_context *menu = nullptr;
    std::shared_ptr<Creature> local;
    ItemType type;
};

using Options = QList<int>;

} // namespace

// Every test builds its own MenuFixture, so the menu, party and pins start fresh for each test and
// each data row.
class TstContextMenu : public QObject
{
    Q_OBJECT

private slots:
    void creatureMenus_data();
    void creatureMenus();
    void freeMarksOnly();
    void itemMenus_data();
    void itemMenus();
    void entriesCarryThemselvesOut_data();
    void entriesCarryThemselvesOut();
    void pinAndUnpinTheCreature();
    void monsterEntriesFollowTheKillTracker();
    void useWithArmsTheTarget();
    void copiesTheNameAndAsksTheCustomUser();
    void customMenuGetsEveryOption();
    void builderLeavesNoCustomUser();
    void staysInsideTheScreen_data();
    void staysInsideTheScreen();
    void leavingTheGameClosesIt();
};

// Each row describes the target and the viewer, then lists the options in the order the menu shows
// them. All the lists end with option 0, the copy of the name.
void TstContextMenu::creatureMenus_data()
{
    QTest::addColumn<QChar>("kind");
    QTest::addColumn<int>("shield");
    QTest::addColumn<int>("localShield");
    QTest::addColumn<bool>("attacked");
    QTest::addColumn<bool>("self");
    QTest::addColumn<int>("mob");  // the monster value: its bestiary entry
    QTest::addColumn<bool>("tracked");
    QTest::addColumn<Options>("options");
    QTest::newRow("attacked monster") << QChar('M') << 0 << 0 << true << false << 0 << false << Options{7, 8, 0};
    // An attacked target offers 7 where another offers 6. The untracked rat adds 44, which the
    // first row lacks because its monster value is 0.
    QTest::newRow("attacked monster of the bestiary")
        << QChar('M') << 0 << 0 << true << false << int(kRatMob) << false << Options{7, 8, 44, 0};
    // The tracked flag swaps 44 for 45, so a monster offers either to be listed or to be taken
    // off, not both.
    QTest::newRow("tracked monster")
        << QChar('M') << 0 << 0 << false << false << int(kRatMob) << true << Options{6, 8, 45, 0};
    // A monster value without a bestiary entry counts like 0: neither 44 nor 45 appears.
    QTest::newRow("monster the bestiary lacks") << QChar('M') << 0 << 0 << false << false << 999 << false
                                                << Options{6, 8, 0};
    // The npc carries the rat's value on purpose: the value alone must not bring a tracker entry,
    // the kind has to be a monster's as well.
    QTest::newRow("npc") << QChar('N') << 0 << 0 << false << false << int(kRatMob) << false << Options{5, 8, 0};
    // For the player's own character both shield columns describe the same creature, so they hold
    // the same number. Shield 6 brings 18, 19 and 20; shield 0 leaves only the copy.
    QTest::newRow("own shield 6") << QChar('P') << 6 << 6 << false << true << 0 << false << Options{18, 19, 20, 0};
    QTest::newRow("own shield 0") << QChar('P') << 0 << 0 << false << true << 0 << false << Options{0};
    // The four 27 entries are the four free pin places. The rows from here on differ in the party
    // part between 11 and 14: shields 0 and 0 give 16, 1 seen by 4 gives 21, 3 seen by 4 gives 22
    // and 23, 2 seen by 6 gives 24.
    QTest::newRow("another player")
        << QChar('P') << 0 << 0 << false << false << 0 << false
        << Options{6, 8, 13, 27, 27, 27, 27, 10, 11, 16, 14, 15, 0};
    QTest::newRow("invited by the leader")
        << QChar('P') << 1 << 4 << false << false << 0 << false
        << Options{6, 8, 13, 27, 27, 27, 27, 10, 11, 21, 14, 15, 0};
    QTest::newRow("member under the leader")
        << QChar('P') << 3 << 4 << false << false << 0 << false
        << Options{6, 8, 13, 27, 27, 27, 27, 10, 11, 22, 23, 14, 15, 0};
    QTest::newRow("invited, seen by the leader")
        << QChar('P') << 2 << 6 << false << false << 0 << false
        << Options{6, 8, 13, 27, 27, 27, 27, 10, 11, 24, 14, 15, 0};
}

void TstContextMenu::creatureMenus()
{
    QFETCH(QChar, kind);
    QFETCH(int, shield);
    QFETCH(int, localShield);
    QFETCH(bool, attacked);
    QFETCH(bool, self);
    QFETCH(int, mob);
    QFETCH(bool, tracked);
    QFETCH(Options, options);
    MenuFixture f;
    QVERIFY(f.loaded);
    f.local->SetPartyShield(uint8_t(localShield));
    // The own character is the very object the session holds, not a copy with the same id, so the
    // shield set below replaces the one set above.
    std::shared_ptr<Creature> c = self ? f.local : f.Other(kind.toLatin1(), uint8_t(shield));
    if (self)
        c->SetPartyShield(uint8_t(shield));
    // Attack target, monster value and tracked flag must all be in place before the build, since
    // the entries are chosen then and a later change doesn't alter the list.
    if (attacked)
        f.state->SetAttackTarget(c->GetId(), true, false);
    c->SetMonsterValue(quint32(mob));
    if (tracked)
        BestiaryDatabase::Instance().GetMob(kRatMob)->tracked = 1;
    f.menu->BuildCreatureMenu(c, true);
    QCOMPARE(f.menu->GetOptions(), options);
}

// Marks run from 1 to 4. Members 5 and 6 hold marks 1 and 3, so the third member is offered two
// entries of option 25, for marks 2 and 4.
void TstContextMenu::freeMarksOnly()
{
    MenuFixture f;
    f.local->SetPartyShield(4);
    f.Member(5, 3, 1);
    f.Member(6, 5, 3);
    const std::shared_ptr<PartyMember> p = f.Member(kOtherId, 3, 0);
    f.menu->BuildPartyMemberMenu(p, true);
    QCOMPARE(f.menu->GetOptions(), (Options{6, 8, 13, 10, 11, 22, 23, 25, 25, 14, 15, 0}));
    QListWidget *list = f.menu->List();
    // Seven entries (6, 8, 13, 10, 11, 22, 23) come before the marks, so these sit at indexes 7
    // and 8. The value role carries the mark itself, not its place among the free ones.
    QCOMPARE(list->item(7)->data(dlg_menu_context::ValueRole).toInt(), 2);
    QCOMPARE(list->item(8)->data(dlg_menu_context::ValueRole).toInt(), 4);
    QVERIFY(list->item(8)->text().endsWith(QStringLiteral(" 4")));
    // Taking mark 4 gives the member that mark; the marked member offers
    // its removal.
    f.Press(25, 4);
    QCOMPARE(p->GetSharedExpState(), uint8_t(4));
    // The list still shows the state of the last build, so the menu has to be built again before
    // it can offer 26.
    f.menu->BuildPartyMemberMenu(p, true);
    QVERIFY(f.menu->GetOptions().contains(26));
    f.Press(26);
    QCOMPARE(p->GetSharedExpState(), uint8_t(0));
}

void TstContextMenu::itemMenus_data()
{
    // The type's use flag, flag byte, loot-list, ignored and tracked flags,
    // drop total, option-46 byte, info-list flag; its id; the item's
    // attribute 100 (0 none); the menu's mode.
    QTest::addColumn<QList<int>>("fields");
    QTest::addColumn<int>("typeId");
    QTest::addColumn<int>("house");
    QTest::addColumn<int>("mode");
    QTest::addColumn<Options>("options");
    using F = QList<int>;
    // Use mode 4 gives option 2, the byte value40 of 2 gives 46, and the listed flag gives 3,
    // which stands after the copy.
    QTest::newRow("usable on the map") << F{1, 4, 0, 0, 0, 0, 2, 1} << 7 << 0 << 0 << Options{1, 2, 46, 0, 3};
    // The same use fields as in the row above, but mode 3 leaves out 1, 2, 46 and 3. What remains
    // comes from the loot fields: 38 as the type isn't ignored, 41 as it is tracked, 42 for the
    // drop total of 5.
    QTest::newRow("display only") << F{1, 4, 1, 0, 1, 5, 2, 1} << 7 << 0 << 3 << Options{38, 41, 42, 0};
    // The reverse case: the ignored flag turns 38 into 39, and without the tracked flag 41 becomes
    // 40. With no drops there is no 42.
    QTest::newRow("looted, ignored") << F{0, 0, 1, 1, 0, 0, 0, 0} << 7 << 0 << 0 << Options{39, 40, 0};
    QTest::newRow("item 21426 in a bag") << F{0, 0, 0, 0, 0, 0, 0, 1} << 21426 << 0 << 2 << Options{0, 4, 3};
    // Attribute 100 picks the house entries, and they stand before the copy. Value 1 gives 34 and
    // 33, value 2 gives 32, 36 and 35, value 3 gives 37 and 35, value 4 gives 35 alone.
    QTest::newRow("house value 1") << F{0, 0, 0, 0, 0, 0, 0, 0} << 7 << 1 << 0 << Options{34, 33, 0};
    QTest::newRow("house value 2") << F{0, 0, 0, 0, 0, 0, 0, 0} << 7 << 2 << 0 << Options{32, 36, 35, 0};
    QTest::newRow("house value 3") << F{0, 0, 0, 0, 0, 0, 0, 0} << 7 << 3 << 0 << Options{37, 35, 0};
    QTest::newRow("house value 4") << F{0, 0, 0, 0, 0, 0, 0, 0} << 7 << 4 << 2 << Options{35, 0};
}

void TstContextMenu::itemMenus()
{
    QFETCH(QList<int>, fields);
    QFETCH(int, typeId);
    QFETCH(int, house);
    QFETCH(int, mode);
    QFETCH(Options, options);
    MenuFixture f;
    ItemType &t = f.type;
    t.id = quint32(typeId);
    t.nameTextId = 30000;
    t.useKind = quint8(fields[0]);
    t.useMode = quint8(fields[1]);
    t.catalogued = fields[2] != 0;
    t.lootIgnored = quint8(fields[3]);
    t.lootTracked = quint8(fields[4]);
    // The total is given as one drop of that size. For 0 nothing is added, so the type has an
    // empty drop list rather than a drop of zero.
    if (fields[5] != 0)
        t.AddTrackedDrop(std::make_shared<TrackLootInfo>(TrackLootInfo{t.id, 0, quint32(fields[5]), {}}));
    t.value40 = quint8(fields[6]);
    t.listed = quint8(fields[7]);
    const std::shared_ptr<Item> item = CreateItem(t, 1);
    // For 0 the attribute is left unset, which is how an ordinary item looks.
    if (house)
        item->SetAttributeU32(100, quint32(house));
    // The builder reads the mode, so it is set first.
    f.menu->mode = mode;
    f.menu->BuildItemMenu(item, true);
    QCOMPARE(f.menu->GetOptions(), options);
}

void TstContextMenu::entriesCarryThemselvesOut_data()
{
    // The target (creature, member or item), its option and what goes out.
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("option");
    QTest::addColumn<QByteArray>("request");
    // Names the rows by option and mode, because options 1 and 3 come in both modes with different
    // requests.
    const auto item = [](int option, int mode, const QByteArray &request) {
        QTest::addRow("item %d mode %d", option, mode) << "item" << mode << option << request;
    };
    // In mode 0 the item is found by its map position. In mode 2 the same option 1 sends another
    // opcode with the type id and no position.
    item(1, 0, Wire().U8(0x90).Pos(100, 101, 7).Pos(100, 101, 7).U32(kItemType).U8(0));
    item(1, 2, Wire().U8(0x99).U32(kItemType));
    item(3, 0, Wire().U8(0x6b).Pos(100, 101, 7).U32(kItemType));
    // Mode 2 names the place by container index 1 and slot 3, the values the test writes into the
    // menu, where mode 0 sends the position.
    item(3, 2, Wire().U8(0x7d).U32(kItemType).U8(1).U8(3));
    item(4, 2, Wire().U8(0x69).U32(kItemType).U8(1).U8(3));
    // Options 32 and 34 are separate entries that send the same bytes, so each has its own row.
    item(32, 0, Wire().U8(0xdb).Pos(100, 101, 7));
    item(33, 0, Wire().U8(0xbc).Pos(100, 101, 7));
    item(34, 0, Wire().U8(0xdb).Pos(100, 101, 7));
    item(35, 0, Wire().U8(0xc9));
    item(36, 0, Wire().U8(0xc8));
    item(37, 0, Wire().U8(0xca).Pos(100, 101, 7));
    // 38 and 39 share opcode 0x22, 40 and 41 share 0x23; in both pairs the byte after the opcode,
    // 1 or 2, tells the two choices apart.
    item(38, 0, Wire().U8(0x22).U8(1).U32(kItemType));
    item(39, 0, Wire().U8(0x22).U8(2).U32(kItemType));
    item(40, 0, Wire().U8(0x23).U8(1).U32(kItemType));
    item(41, 0, Wire().U8(0x23).U8(2).U32(kItemType));
    item(46, 0, Wire().U8(0x6c).Pos(100, 101, 7).U32(kItemType));
    const auto creature = [](const char *target, int option, const QByteArray &request) {
        QTest::addRow("%s %d", target, option) << target << 0 << option << request;
    };
    // Runs the nine rows once for a creature and once for a party member, as both kinds of target
    // must lead to the same request.
    for (const char *target : {"creature", "member"}) {
        creature(target, 6, Wire().U8(0x92).U32(kOtherId));
        // 7 and 9 undo 6 and 8: same opcode, but id 0 in place of the target's id.
        creature(target, 7, Wire().U8(0x92).U32(0));
        creature(target, 8, Wire().U8(0x97).U32(kOtherId));
        creature(target, 9, Wire().U8(0x97).U32(0));
        // This request carries the name instead of an id, which is why the test renames its member
        // to "Mira" like the creature.
        creature(target, 11, Wire().U8(0xd4).Str("Mira").Str("").U8(0).U8(0));
        creature(target, 13, Wire().U8(0xa4).U8(1).U32(kOtherId));
        creature(target, 14, Wire().U8(0xd7).U32(kOtherId));
        // 16 and 24 share an opcode and differ in the last byte, 100 against 108.
        creature(target, 16, Wire().U8(0xd1).U32(kOtherId).U8(100));
        creature(target, 24, Wire().U8(0xd1).U32(kOtherId).U8(108));
    }
    creature("creature", 5, Wire().U8(0xe0).U32(kOtherId));
}

void TstContextMenu::entriesCarryThemselvesOut()
{
    QFETCH(QString, target);
    QFETCH(int, mode);
    QFETCH(int, option);
    QFETCH(QByteArray, request);
    MenuFixture f;
    // Mode, position, container index and slot are the menu's own fields; the requests are put
    // together from them and from the target that the builder takes.
    f.menu->mode = mode;
    f.menu->targetPosition = Position(100, 101, 7);
    f.menu->containerIndex = 1;
    f.menu->slot = 3;
    f.type.id = kItemType;
    if (target == QLatin1String("item")) {
        f.menu->BuildItemMenu(CreateItem(f.type, 1), true);
    } else if (target == QLatin1String("creature")) {
        f.menu->BuildCreatureMenu(f.Other('P'), true);
    } else {
        auto member = f.Member(kOtherId, 0, 0);
        member->name = QStringLiteral("Mira");
        f.menu->BuildPartyMemberMenu(member, true);
    }
    // The built entries are replaced by the single one under test, while the target from the build
    // stays. That way options can be pressed which this target wouldn't offer, such as 7 with
    // nothing attacked.
    f.menu->List()->clear();
    f.menu->AddOption(CONTEXT_MENU_OPTION(option));
    QSignalSpy selected(f.menu, &dlg_menu_context::signal_select);
    const QList<QByteArray> sent = ItemWindowFixture::Sent([&] { f.Press(option); });
    QCOMPARE(ItemWindowFixture::Hex(sent), ItemWindowFixture::Hex({request}));
    // An entry that sends its own request must not also be reported to a custom user.
    QCOMPARE(selected.count(), 0);
}

void TstContextMenu::pinAndUnpinTheCreature()
{
    MenuFixture f;
    const std::shared_ptr<Creature> c = f.Other('P');
    f.menu->BuildCreatureMenu(c, true);
    // The value is the pin place. Without it Press would take the first 27 entry, which need not
    // be place 2.
    f.Press(27, 2);
    QCOMPARE(f.state->GetPinnedCreature(2), kOtherId);
    f.menu->BuildCreatureMenu(c, true);
    // Once pinned, the creature gets one 28 entry where four 27 entries stood. An id of 0 below
    // means the place is empty again.
    QCOMPARE(f.menu->GetOptions(), (Options{6, 8, 13, 28, 10, 11, 16, 14, 15, 0}));
    f.Press(28);
    QCOMPARE(f.state->GetPinnedCreature(2), 0u);
}

void TstContextMenu::monsterEntriesFollowTheKillTracker()
{
    MenuFixture f;
    QVERIFY(f.loaded);
    const std::shared_ptr<MobInfo> rat = BestiaryDatabase::Instance().GetMob(kRatMob);
    rat->killCount = 3;  // the tracker lists monsters killed at least once
    const std::shared_ptr<Creature> c = f.Other('M');
    c->SetMonsterValue(kRatMob);
    QSignalSpy selected(f.menu, &dlg_menu_context::signal_select);

    // Without the kill tracker only the flag changes, and nothing is sent.
    f.menu->BuildCreatureMenu(c, true);
    QCOMPARE(ItemWindowFixture::Sent([&] { f.Press(44); }).size(), 0);
    QCOMPARE(rat->tracked, uint8_t(1));
    // The press must not create the tracker: the window pointer stays null until ShowTracker is
    // called.
    QVERIFY(!f.windows->trackerWindow);

    // With it, each choice rebuilds and shows the hidden tracker.
    f.windows->ShowTracker(true, false);
    dlg_tracker *tracker = f.windows->trackerWindow;
    QVERIFY(tracker);
    // Hidden first, so that being visible after the press can only come from the press.
    tracker->hide();
    f.menu->BuildCreatureMenu(c, true);
    f.Press(45);
    QCOMPARE(rat->tracked, uint8_t(0));
    QVERIFY(tracker->isVisible());
    // Posted events are delivered before the rows are read, so the check sees the tracker's list
    // after its pending work. The rat is missing then although its kill count is 3, because it is
    // no longer tracked.
    QCoreApplication::sendPostedEvents();
    QVERIFY(tracker->List()->Rows().empty());
    tracker->hide();
    f.menu->BuildCreatureMenu(c, true);
    f.Press(44);
    QVERIFY(tracker->isVisible());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(tracker->List()->Rows().size(), size_t(1));
    QCOMPARE(tracker->List()->Rows().front(), rat);
    QCOMPARE(selected.count(), 0);
}

// Option 2 needs a second click on a target, so the press only stores state: the pending use on
// the window, the item's place in dragSource and cursor mode 2. In mode 2 the place comes from the
// menu's container index 1 and slot 3.
void TstContextMenu::useWithArmsTheTarget()
{
    MenuFixture f;
    f.type.id = kItemType;
    f.type.useMode = 4;
    f.menu->mode = 2;
    f.menu->containerIndex = 1;
    f.menu->slot = 3;
    f.menu->BuildItemMenu(CreateItem(f.type, 1), true);
    f.Press(2);
    QCOMPARE(f.window->pendingUseMode, 1);
    QCOMPARE(f.window->pendingUseId, int(kItemType));
    QCOMPARE(f.state->dragSource.kind, int32_t(ItemLocation::ContainerSlot));
    QCOMPARE(f.state->dragSource.place, uint8_t(1));
    QCOMPARE(f.state->dragSource.slot, 3);
    QCOMPARE(f.state->dragSource.count, 1);
    QCOMPARE(f.state->GetCursorMode(), quint8(2));
}

// Option 0 does both: it fills the clipboard and still emits signal_select. The spy is attached
// after the build, since building a menu can cut earlier connections, as builderLeavesNoCustomUser
// checks for items.
void TstContextMenu::copiesTheNameAndAsksTheCustomUser()
{
    MenuFixture f;
    f.menu->BuildCreatureMenu(f.Other('M'), true);
    QSignalSpy selected(f.menu, &dlg_menu_context::signal_select);
    f.Press(0);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Mira"));
    QCOMPARE(selected.count(), 1);
}

void TstContextMenu::customMenuGetsEveryOption()
{
    MenuFixture f;
    // A menu set this way has no target, so even 41, which sends a request from an item's menu, is
    // only reported. 47 has no text of its own and shows "Invalid", yet it is handed back like the
    // others.
    f.menu->SetOptions({CONTEXT_MENU_OPTION(42), CONTEXT_MENU_OPTION(43), CONTEXT_MENU_OPTION(41),
                        CONTEXT_MENU_OPTION(0), CONTEXT_MENU_OPTION(47)});
    QCOMPARE(f.menu->List()->item(4)->text(), QStringLiteral("Invalid"));
    QList<int> got;
    QObject::connect(f.menu, &dlg_menu_context::signal_select, [&](CONTEXT_MENU_OPTION o) { got << o; });
    const QList<QByteArray> sent = ItemWindowFixture::Sent([&] {
        for (const int option : {42, 43, 41, 0, 47})
            f.Press(option);
    });
    QVERIFY(sent.isEmpty());
    QCOMPARE(got, (QList<int>{42, 43, 41, 0, 47}));
}

void TstContextMenu::builderLeavesNoCustomUser()
{
    MenuFixture f;
    int custom = 0;
    // Connected before the build on purpose: BuildItemMenu has to drop this listener, or the user
    // of an earlier custom menu would receive presses meant for the item.
    QObject::connect(f.menu, &dlg_menu_context::signal_select, [&](CONTEXT_MENU_OPTION) { ++custom; });
    f.type.id = kItemType;
    f.type.nameTextId = 30000;
    f.menu->mode = 0;
    f.menu->BuildItemMenu(CreateItem(f.type, 1), true);
    f.Press(0);
    QCOMPARE(custom, 0);
}

// A negative coordinate counts back from the screen's right or bottom edge, so the rows work for
// any screen size.
void TstContextMenu::staysInsideTheScreen_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<bool>("movedLeft");
    QTest::addColumn<bool>("movedUp");
    QTest::newRow("inside") << QPoint(10, 10) << false << false;
    QTest::newRow("right edge") << QPoint(-100, 10) << true << false;
    QTest::newRow("bottom edge") << QPoint(10, -30) << false << true;
}

void TstContextMenu::staysInsideTheScreen()
{
    QFETCH(QPoint, from);
    QFETCH(bool, movedLeft);
    QFETCH(bool, movedUp);
    MenuFixture f;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int x = from.x() < 0 ? screen.right() + from.x() : from.x();
    const int y = from.y() < 0 ? screen.bottom() + from.y() : from.y();
    f.menu->BuildCreatureMenu(f.Other('M'), true);
    f.menu->ShowAt(x, y);
    QVERIFY(f.menu->isVisible());
    // The monster's menu has three entries (6, 8, 0): 3 times 20 plus 10 gives 70 pixels. Opened
    // 30 pixels from the bottom it can't fit, and with at least 205 pixels of width it can't fit
    // 100 pixels from the right edge either.
    QCOMPARE(f.menu->height(), 20 * 3 + 10);
    QVERIFY(f.menu->width() >= 205);
    // Uses x plus width because QRect::right() is one pixel less. On a screen 1000 wide starting
    // at 0, right() is 999, the menu is asked for at 899 and ends up at 1000 minus its width.
    QCOMPARE(f.menu->x(), movedLeft ? screen.x() + screen.width() - f.menu->width() : x);
    QCOMPARE(f.menu->y(), movedUp ? screen.y() + screen.height() - f.menu->height() : y);
    // The picture has one file name, so only the row that isn't moved writes it.
    if (!movedLeft && !movedUp) {
        const QString out = QStringLiteral(KV_TEST_OUTPUT_DIR "/popups_context_menu.png");
        QVERIFY(f.menu->grab().save(out));
    }
    f.menu->Close();
    QVERIFY(!f.menu->isVisible());
}

// The menu is opened by ShowAt and not by the window manager, but CloseAllWindows has to reach it
// as well.
void TstContextMenu::leavingTheGameClosesIt()
{
    MenuFixture f;
    f.menu->BuildCreatureMenu(f.Other('P'), true);
    f.menu->ShowAt(100, 100);
    QVERIFY(f.menu->isVisible());
    f.windows->CloseAllWindows();
    QVERIFY(!f.menu->isVisible());
}

QTEST_MAIN(TstContextMenu)
#include "tst_contextmenu.moc"
