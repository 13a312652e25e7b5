/*
 * Checks a map tile: how its item stack is ordered and replaced, which ground values and
 * walkability follow from it, and how creatures, group items and the expiry time behave. Tiles are
 * built by the world helpers from lists of type and count, bottom first. Two things outside the
 * tile are watched along the way: the map's revision, which tells whether a change was noted, and
 * the map's tick set, which holds the items and tiles that need time to pass. Tests that need a
 * game state create a StandInWorld of their own.
 */
#include "StandInWorld.h"
#include "WorldFixture.h"
#include "WorldPieces.h"

#include "base/Clock.h"
#include "data/Container.h"
#include "data/Item.h"
#include "data/ItemRecord.h"
#include "data/ItemTypeDatabase.h"
#include "world/Creature.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <QtTest>
#include <algorithm>
#include <random>

using namespace WorldFixture;
using namespace WorldPieces;

namespace {

// Reduces a tile to type and count pairs from the bottom up, the form in which the data rows give
// their stacks, so the two can be compared directly.
Stack StackOf(const Tile &tile)
{
    Stack stack;
    for (const std::shared_ptr<Item> &item : tile.GetItems())
        stack.append({item->GetTypeId(), item->GetCount()});
    return stack;
}

// Everything a tile shows of its stack and what it derives from it.
QString StateOf(const Tile &tile)
{
    GameMap &map = GameMap::Instance();
    QString s = QStringLiteral("colour %1 speed %2 see %3 flags %4 pathable %5 |")
                    .arg(tile.GetGroundColour())
                    .arg(tile.GetGroundSpeed())
                    .arg(tile.IsSeeThrough())
                    .arg(tile.GetWalkCell().itemFlags)
                    .arg(tile.IsPathable());
    for (const std::shared_ptr<Item> &item : tile.GetItems()) {
        // For a type with a random start frame, two correct tiles may show different frames, so
        // just a range check goes into the text. With three frames, indices 0 and 1 give "f?" and
        // index 2 gives "f!".
        const ItemType *type = item->GetType();
        s += QStringLiteral(" %1x%2 look %3").arg(item->GetTypeId()).arg(item->GetCount()).arg(item->GetLookByte());
        // Types that start on a random frame: only that it lies inside the cycle.
        if (type->animationMode == 1 && !type->flag9 && type->Frames().size() > 1)
            s += item->GetFrameIndex() + 1 < int(type->Frames().size()) ? QStringLiteral(" f?") : QStringLiteral(" f!");
        else
            s += QStringLiteral(" f%1/%2").arg(item->GetFrameIndex()).arg(item->GetElapsedUs());
        // The tick set belongs to the map, not to the tile. With it in the text, two equal stacks
        // still compare as different when one of them was not registered.
        if (map.IsItemRegistered(item.get()))
            s += QStringLiteral(" ticks");
        for (const ItemAttribute &a : item->GetAttributes())
            s += QStringLiteral(" a%1=%2").arg(a.id).arg(item->GetAttributeValue64(a.id));
    }
    return s;
}

} // namespace

class tst_Tile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void addItemPlacesByIndexOrStackOrder_data();
    void addItemPlacesByIndexOrStackOrder();
    void removeItemRecomputesUnlessMarker_data();
    void removeItemRecomputesUnlessMarker();
    void groundValuesFollowTheItems_data();
    void groundValuesFollowTheItems();
    void clearItemsResetsGroundValuesAndTickSet();
    void replaceItemsLeavesWhatAddingOneByOneLeaves();
    void replaceItemsRenewsOnlyPlainItemsNoOneElseHolds_data();
    void replaceItemsRenewsOnlyPlainItemsNoOneElseHolds();
    void renewedItemRejoinsTheTickSetAfterItsCountdownRanOut();
    void replaceItemsRegistersExactlyTheItemsThatTick_data();
    void replaceItemsRegistersExactlyTheItemsThatTick();
    void replaceItemsRenewsSpareItemsForNewSlots_data();
    void replaceItemsRenewsSpareItemsForNewSlots();
    void walkabilityFollowsWalkKindsAndGround_data();
    void walkabilityFollowsWalkKindsAndGround();
    void walkabilityNeedsAGameState();
    void topQueriesPickFromTheTop();
    void topCreaturePrefersTheLivingAndInteractive();
    void creatureMovesBetweenTilesOnlyWhenPresentOrDead();
    void groupItemReplacesSameTypeAndOriginOnly();
    void groupItemFiresOnceThenLeavesTheTickSet();
    void unknownGroupItemIsDroppedByTheNextTick();
    void tileUnregistersItsItemsWhenItGoes();
    void expiryCountsDownWithoutDividingByZero_data();
    void expiryCountsDownWithoutDividingByZero();
};

// The tests look up types by id, so the run stops here if the data cannot be loaded.
void tst_Tile::initTestCase() { QVERIFY(LoadData()); }

// Runs after a failed test as well, so a clock set by one test does not reach the next.
void tst_Tile::cleanup() { Clock::SetSource(nullptr); }

void tst_Tile::addItemPlacesByIndexOrStackOrder_data()
{
    QTest::addColumn<Stack>("before");
    QTest::addColumn<uint>("type");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");
    QTest::addColumn<Stack>("after");
    QTest::addColumn<bool>("bumps");
    QTest::newRow("stack merges up to 100")
        << Stack{{Coins, 50}} << uint(Coins) << 30 << -1 << Stack{{Coins, 50}} << true;
    QTest::newRow("stack overflow goes above")
        << Stack{{Coins, 80}} << uint(Coins) << 30 << -1 << Stack{{Coins, 80}, {Coins, 10}} << true;
    QTest::newRow("exactly 100 merges")
        << Stack{{Coins, 60}} << uint(Coins) << 40 << -1 << Stack{{Coins, 60}} << true;
    QTest::newRow("merge only with the same type")
        << Items({Ground, Chair}) << uint(Coins) << 30 << -1 << Stack{{Ground, 1}, {Chair, 1}, {Coins, 30}} << true;
    QTest::newRow("ground over an ordinary item goes on top")
        << Items({Chair}) << uint(Ground) << 1 << -1 << Items({Chair, Ground}) << true;
    // With index -1 the tile finds the place by stack class: a chair goes above the ground and
    // above other chairs, but below walls and markers.
    QTest::newRow("ordinary item above ground")
        << Items({Ground}) << uint(Chair) << 1 << -1 << Items({Ground, Chair}) << true;
    QTest::newRow("ordinary item below a wall")
        << Items({Ground, Wall}) << uint(Chair) << 1 << -1 << Items({Ground, Chair, Wall}) << true;
    QTest::newRow("ordinary item below a marker")
        << Items({Ground, Marker}) << uint(Chair) << 1 << -1 << Items({Ground, Chair, Marker}) << true;
    QTest::newRow("same class goes above")
        << Items({Ground, Chair}) << uint(Chair) << 1 << -1 << Items({Ground, Chair, Chair}) << true;
    // An index from 0 up to the count is taken literally, whatever the stack class, so the coins
    // land even below the ground.
    QTest::newRow("index 0 inserts at the bottom")
        << Items({Ground, Chair}) << uint(Coins) << 7 << 0 << Stack{{Coins, 7}, {Ground, 1}, {Chair, 1}} << true;
    QTest::newRow("index of the count appends")
        << Items({Ground}) << uint(Wall) << 1 << 1 << Items({Ground, Wall}) << true;
    // With two items, index 5 names no place in the stack, and the item is placed by order as with
    // -1.
    QTest::newRow("index past the count places by order")
        << Items({Ground, Marker}) << uint(Chair) << 1 << 5 << Items({Ground, Chair, Marker}) << true;
    // Merging belongs to placing by order. A given index keeps the two stacks apart, each with its
    // own count.
    QTest::newRow("index does not merge stacks")
        << Stack{{Coins, 50}} << uint(Coins) << 30 << 1 << Stack{{Coins, 50}, {Coins, 30}} << true;
    QTest::newRow("marker on an empty tile leaves the revision")
        << Stack{} << uint(Marker) << 1 << -1 << Items({Marker}) << false;
    QTest::newRow("marker above ground bumps the revision")
        << Items({Ground}) << uint(Marker) << 1 << -1 << Items({Ground, Marker}) << true;
}

void tst_Tile::addItemPlacesByIndexOrStackOrder()
{
    QFETCH(Stack, before);
    QFETCH(uint, type);
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(Stack, after);
    QFETCH(bool, bumps);
    const std::shared_ptr<Tile> tile = MakeTile(before);
    // Read after MakeTile, because building the tile adds items and changes the revision as well.
    const uint64_t revision = GameMap::Instance().GetRevision();
    tile->AddItem(CreateItem(type, quint16(count)), index);
    QCOMPARE(StackOf(*tile), after);
    QCOMPARE(GameMap::Instance().GetRevision() != revision, bumps);
}

void tst_Tile::removeItemRecomputesUnlessMarker_data()
{
    QTest::addColumn<Stack>("before");
    QTest::addColumn<uint>("type");
    QTest::addColumn<int>("index");
    QTest::addColumn<Stack>("after");
    QTest::addColumn<bool>("bumps");
    QTest::newRow("matching type is removed") << Items({Ground, Chair}) << uint(Chair) << 1 << Items({Ground}) << true;
    QTest::newRow("the items above move down")
        << Items({Ground, Chair, Wall}) << uint(Ground) << 0 << Items({Chair, Wall}) << true;
    // The type passed in is a check on what lies at the index. On a mismatch the item stays, but
    // the tile still works its values out anew, which the revision shows.
    QTest::newRow("other type stays, still recomputed")
        << Items({Ground, Chair}) << uint(Coins) << 1 << Items({Ground, Chair}) << true;
    QTest::newRow("marker is removed without recompute")
        << Items({Ground, Marker}) << uint(Marker) << 1 << Items({Ground}) << false;
    // Whether to recompute hangs on the item found at the index, not on the type asked for: a
    // chair is asked for, a marker lies there, and the revision stays.
    QTest::newRow("mismatch at a marker changes nothing")
        << Items({Ground, Marker}) << uint(Chair) << 1 << Items({Ground, Marker}) << false;
    // An index below 0 or equal to the count names no item, so neither the stack nor the revision
    // changes.
    QTest::newRow("negative index") << Items({Ground}) << uint(Ground) << -1 << Items({Ground}) << false;
    QTest::newRow("index of the count") << Items({Ground}) << uint(Ground) << 1 << Items({Ground}) << false;
}

void tst_Tile::removeItemRecomputesUnlessMarker()
{
    QFETCH(Stack, before);
    QFETCH(uint, type);
    QFETCH(int, index);
    QFETCH(Stack, after);
    QFETCH(bool, bumps);
    const std::shared_ptr<Tile> tile = MakeTile(before);
    const uint64_t revision = GameMap::Instance().GetRevision();
    tile->RemoveItem(type, index);
    QCOMPARE(StackOf(*tile), after);
    QCOMPARE(GameMap::Instance().GetRevision() != revision, bumps);
}

void tst_Tile::groundValuesFollowTheItems_data()
{
    QTest::addColumn<Stack>("items");
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("speed");
    QTest::addColumn<bool>("seeThrough");
    // These are the values of a tile without items: colour 0, speed 100 and a free view to the
    // floors below.
    QTest::newRow("no items") << Stack{} << 0 << 100 << true;
    QTest::newRow("ground") << Items({Ground}) << 10 << 100 << true;
    QTest::newRow("slow ground") << Items({SlowGround}) << 20 << 150 << true;
    // The two values are picked by different rules. The colour comes from the topmost item that
    // has one, here 10, while the speed is the largest figure in the stack, 150, although the item
    // with 100 lies above it.
    QTest::newRow("topmost colour, fastest is slowest") << Items({SlowGround, Ground}) << 10 << 150 << true;
    // The wall has no colour of its own, so the ground's 10 stays, but it closes the view to the
    // floors below.
    QTest::newRow("wall hides the floors below") << Items({Ground, Wall}) << 10 << 100 << false;
    // An item that brings neither colour nor speed leaves the values of an empty tile.
    QTest::newRow("item without speed") << Items({Chair}) << 0 << 100 << true;
}

void tst_Tile::groundValuesFollowTheItems()
{
    QFETCH(Stack, items);
    QFETCH(int, colour);
    QFETCH(int, speed);
    QFETCH(bool, seeThrough);
    const std::shared_ptr<Tile> tile = MakeTile(items);
    QCOMPARE(int(tile->GetGroundColour()), colour);
    QCOMPARE(int(tile->GetGroundSpeed()), speed);
    QCOMPARE(tile->IsSeeThrough(), seeThrough);
}

void tst_Tile::clearItemsResetsGroundValuesAndTickSet()
{
    // Slow ground and wall give speed 150, colour 20 and a closed view. Each differs from the
    // value of an empty tile, so the checks after ClearItems show a real reset.
    const std::shared_ptr<Tile> tile = MakeTile(Items({SlowGround, Wall, Sparkle}));
    // A raw pointer adds no owner, so ClearItems is free to let the item go. Afterwards it just
    // serves to ask the map about that address.
    Item *sparkle = tile->GetItem(2).get();
    QVERIFY(GameMap::Instance().IsItemRegistered(sparkle));
    const uint64_t revision = GameMap::Instance().GetRevision();
    tile->ClearItems();
    QCOMPARE(tile->GetItemCount(), 0);
    QVERIFY(!GameMap::Instance().IsItemRegistered(sparkle));
    QCOMPARE(int(tile->GetGroundSpeed()), 100);
    QCOMPARE(int(tile->GetGroundColour()), 0);
    QVERIFY(tile->IsSeeThrough());
    QVERIFY(GameMap::Instance().GetRevision() != revision);
}

// Compares two ways to the same stack over 400 random rounds: the reference tile is cleared and
// filled item by item, the other gets the whole list through ReplaceItems. Afterwards both must
// show the same state, and the map's revision must have grown by the same amount.
void tst_Tile::replaceItemsLeavesWhatAddingOneByOneLeaves()
{
    GameMap &map = GameMap::Instance();
    const ItemTypeDatabase &types = ItemTypeDatabase::Instance();
    const uint kinds[] = {Ground, SlowGround, Wall, Field, Coins, Marker, Chair, Sparkle,
                          SyncedA, Railing, Lever, Stair, Glow, Torch, Blank, Outfit};
    // The seed is fixed and the engine's sequence is laid down by the standard, so a failing round
    // comes back on the next run. The order of the pick calls is part of that sequence: adding one
    // shifts everything drawn after it.
    std::mt19937 random(18);
    const auto pick = [&](int n) { return int(random() % uint(n)); };
    // The same old stack on both; one replaced by adding one by one, the other at once.
    for (int round = 0; round < 400; ++round) {
        // Zero to four old items, so replacing on an empty tile occurs as well.
        std::vector<uint> before(size_t(pick(5)));
        for (uint &id : before)
            id = kinds[pick(int(std::size(kinds)))];
        const auto reference = std::make_shared<Tile>(Position(300, 300, 7));
        const auto batch = std::make_shared<Tile>(Position(301, 300, 7));
        for (uint id : before) {
            reference->AddItem(CreateItem(id, 1), -1);
            batch->AddItem(CreateItem(id, 1), -1);
        }
        // Sometimes someone else holds an item of the old stacks.
        std::shared_ptr<Item> heldReference, heldBatch;
        if (!before.empty() && pick(4) == 0) {
            // Asks the tile for its count instead of using before.size(), since coins added on top
            // of coins can merge and leave fewer items than ids.
            const unsigned at = unsigned(pick(reference->GetItemCount()));
            heldReference = reference->GetItem(at);
            heldBatch = batch->GetItem(at);
        }
        // Mostly a ground and things of rising stack class, as maps are; else anything.
        std::vector<ItemRecord> records(size_t(pick(7)));
        std::vector<std::vector<ItemAttribute>> attributes(records.size());
        for (ItemRecord &r : records) {
            r.type = types.FindType(kinds[pick(int(std::size(kinds)))]);
            // The counts run from 1 to 100 for stackable types and are 1 for the others.
            r.count = r.type->stackable ? quint16(1 + pick(100)) : 1;
            r.lookByte = r.type->typeCode == 'T' ? quint8(pick(256)) : 0;
        }
        // About half of the rounds are sorted by stack class. The stable sort keeps items of one
        // class in the order drawn, so it still matters within a class.
        if (pick(2) == 0) {
            std::stable_sort(records.begin(), records.end(), [](const ItemRecord &a, const ItemRecord &b) {
                return a.type->stackClass < b.type->stackClass;
            });
        }
        for (size_t i = 0; i < records.size(); ++i) {
            // About a third of the records get one or two attributes. Both may carry the same id,
            // in which case the reference sets the value twice and the replaced tile has to end up
            // with the same one.
            for (int a = pick(3) == 0 ? 1 + pick(2) : 0; a > 0; --a) {
                ItemAttribute &attribute = attributes[i].emplace_back();
                attribute.id = quint8(std::array<int, 4>{3, 39, 45, 72}[size_t(pick(4))]);
                // Attribute 72 takes a 64-bit value and the other three a 32-bit one, so the casts
                // decide which type is stored.
                if (attribute.id == 72)
                    attribute.value = quint64(pick(9000));
                else
                    attribute.value = quint32(pick(300));
            }
        }
        const uint64_t revision0 = map.GetRevision();
        std::vector<std::shared_ptr<Item>> spareReference, spareBatch;
        // Both ways pass a list for spare items, so both run with the same kind of arguments.
        reference->ClearItems(&spareReference);
        for (size_t i = 0; i < records.size(); ++i) {
            std::shared_ptr<Item> item = CreateItem(*records[i].type, records[i].count);
            // The reference leaves the look byte as CreateItem set it when the record has 0, and
            // ReplaceItems has to treat such a record in the same way.
            if (records[i].lookByte)
                item->SetLookByte(records[i].lookByte);
            for (const ItemAttribute &a : attributes[i])
                item->SetAttribute(a.id, a.value);
            reference->AddItem(item, -1);
        }
        const uint64_t revision1 = map.GetRevision();
        for (size_t i = 0; i < records.size(); ++i) {
            // The records just point at the attributes. The vectors are complete by now and
            // outlive the call below, so the pointers stay valid while ReplaceItems reads them.
            records[i].attributes = attributes[i].data();
            records[i].attributeCount = quint16(attributes[i].size());
        }
        batch->ReplaceItems(records.data(), records.size(), &spareBatch);
        const uint64_t revision2 = map.GetRevision();

        QCOMPARE(StateOf(*batch), StateOf(*reference));
        // Clearing and each single addition may change the revision. Replacing at once must move
        // it on by the same amount, so nobody watching the revision sees a difference between the
        // two ways.
        QCOMPARE(revision2 - revision1, revision1 - revision0);
        if (heldReference) {
            // An old item that someone else holds must not be rewritten into a new one. It keeps
            // its type and count, leaves the tick set and no longer lies on the tile.
            QCOMPARE(heldBatch->GetTypeId(), heldReference->GetTypeId());
            QCOMPARE(heldBatch->GetCount(), heldReference->GetCount());
            QVERIFY(!map.IsItemRegistered(heldBatch.get()));
            for (const std::shared_ptr<Item> &item : batch->GetItems())
                QVERIFY(item != heldBatch);
        }
    }
}

void tst_Tile::replaceItemsRenewsOnlyPlainItemsNoOneElseHolds_data()
{
    QTest::addColumn<uint>("before");
    QTest::addColumn<bool>("heldElsewhere");
    QTest::addColumn<uint>("after");
    QTest::addColumn<bool>("renewed");
    // ReplaceItems may turn an old item into the new one in place of creating another. That is
    // allowed when the tile is its sole owner and both the old and the new type make plain items.
    // The four rows vary these conditions.
    QTest::newRow("plain item held only here") << uint(Chair) << false << uint(Ground) << true;
    QTest::newRow("plain item held elsewhere") << uint(Chair) << true << uint(Ground) << false;
    // A container is an object of another class, so a plain item cannot be rewritten into one, nor
    // the other way round.
    QTest::newRow("plain item to a container type") << uint(Chair) << false << uint(Outfit) << false;
    QTest::newRow("container to a plain type") << uint(Outfit) << false << uint(Chair) << false;
}

void tst_Tile::replaceItemsRenewsOnlyPlainItemsNoOneElseHolds()
{
    QFETCH(uint, before);
    QFETCH(bool, heldElsewhere);
    QFETCH(uint, after);
    const std::shared_ptr<Tile> tile = MakeTile(Items({before}));
    // Keeps the old item's memory from being taken by a new one.
    const std::weak_ptr<Item> old = tile->GetItem(0);
    // When the row asks for it, this second owner is what has to keep the item from being reused.
    const std::shared_ptr<Item> held = heldElsewhere ? tile->GetItem(0) : nullptr;
    ItemRecord record;
    record.type = ItemTypeDatabase::Instance().FindType(after);
    tile->ReplaceItems(&record, 1);

    const std::shared_ptr<Item> now = tile->GetItem(0);
    QCOMPARE(now->GetTypeId(), quint32(after));
    // If the old item was destroyed, lock gives null and the comparison is false. If it is held
    // elsewhere, lock gives the old item, which must differ from the one now on the tile.
    QTEST(now == old.lock(), "renewed");
    // An item of a container type is a Container, any other a plain item.
    const bool container = record.type->IsContainer();
    QCOMPARE(bool(std::dynamic_pointer_cast<Container>(now)), container);
    QCOMPARE(now->IsPlain(), !container);
    if (held)
        QCOMPARE(held->GetTypeId(), quint32(before));
}

// Follows one item through three states: counting until its time is up, renewed with a fresh
// countdown, and renewed without one. The address stays the same, so the tick set has to follow
// the item's state and not its identity.
void tst_Tile::renewedItemRejoinsTheTickSetAfterItsCountdownRanOut()
{
    GameMap &map = GameMap::Instance();
    const std::shared_ptr<Tile> tile = MakeTile(Items({Ground}));
    std::shared_ptr<Item> timed = CreateItem(Chair, 1);
    timed->SetAttributeU64(AttrRemainingTime, 50);
    tile->AddItem(timed, -1);
    QVERIFY(map.IsItemRegistered(timed.get()));
    map.Tick(60000); // the countdown runs out and the map lets go of it
    QVERIFY(!map.IsItemRegistered(timed.get()));
    // The raw pointer remembers the address without owning the item. With timed released on the
    // next line the tile is the sole owner, which ReplaceItems needs in order to renew the item.
    Item *item = timed.get();
    timed.reset(); // held only by the tile again

    std::vector<ItemAttribute> countdown(1);
    countdown[0].id = AttrRemainingTime;
    countdown[0].value = quint64(100);
    ItemRecord records[2];
    records[0].type = ItemTypeDatabase::Instance().FindType(Ground);
    records[1].type = ItemTypeDatabase::Instance().FindType(Chair);
    records[1].attributes = countdown.data();
    records[1].attributeCount = 1;
    tile->ReplaceItems(records, 2);
    // Checked first, because the next check means little unless this is the very item the map had
    // let go.
    QCOMPARE(tile->GetItem(1).get(), item);
    QVERIFY(map.IsItemRegistered(item));

    // With a count of 0 the record has no attributes, although its pointer still leads to the
    // countdown. The renewed item must drop the old countdown and leave the tick set.
    records[1].attributeCount = 0;
    tile->ReplaceItems(records, 2);
    QCOMPARE(tile->GetItem(1).get(), item);
    QVERIFY(!map.IsItemRegistered(item));
}

void tst_Tile::replaceItemsRegistersExactlyTheItemsThatTick_data()
{
    // Items as type ids, "@a" adding attribute a: 72 a running countdown,
    // 3 its pause.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // The rows cover the change in both directions, with the item alone on the tile and with a
    // ground below it.
    QTest::newRow("animated alone to still") << QStringLiteral("107") << QStringLiteral("100");
    QTest::newRow("still alone to animated") << QStringLiteral("100") << QStringLiteral("107");
    QTest::newRow("counting alone to still") << QStringLiteral("106@72") << QStringLiteral("106");
    QTest::newRow("still alone to counting") << QStringLiteral("106") << QStringLiteral("106@72");
    QTest::newRow("animated on a ground to still") << QStringLiteral("100 107") << QStringLiteral("100 106");
    // Attribute 3 next to the countdown pauses it: the item still has time left but needs no ticks
    // until the attribute is gone.
    QTest::newRow("counting to paused") << QStringLiteral("100 106@72") << QStringLiteral("100 106@3@72");
    QTest::newRow("paused to counting") << QStringLiteral("106@3@72") << QStringLiteral("106@72");
}

void tst_Tile::replaceItemsRegistersExactlyTheItemsThatTick()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    GameMap &map = GameMap::Instance();
    const ItemTypeDatabase &types = ItemTypeDatabase::Instance();
    const auto tile = std::make_shared<Tile>(Position(300, 300, 7));
    // Both stacks go through ReplaceItems on the same tile. The first call fills the empty tile,
    // the second meets the items of the first and their entries in the tick set.
    for (const QString &stack : {before, after}) {
        const QStringList words = stack.split(QLatin1Char(' '));
        std::vector<ItemRecord> records(size_t(words.size()));
        std::vector<std::vector<ItemAttribute>> attributes(records.size());
        for (int i = 0; i < words.size(); ++i) {
            // Splits a word such as "106@3@72" into type 106 and the attributes 3 and 72.
            const QStringList part = words[i].split(QLatin1Char('@'));
            records[size_t(i)].type = types.FindType(part[0].toUInt());
            for (int a = 1; a < part.size(); ++a) {
                ItemAttribute &attribute = attributes[size_t(i)].emplace_back();
                attribute.id = quint8(part[a].toUInt());
                attribute.value = attribute.id == AttrRemainingTime ? ItemAttribute::Value(quint64(50))
                                                                    : ItemAttribute::Value(quint32(1));
            }
            // Taken after the inner loop, because adding to the vector can move its elements and
            // leave an earlier pointer dangling.
            records[size_t(i)].attributes = attributes[size_t(i)].data();
            records[size_t(i)].attributeCount = quint16(attributes[size_t(i)].size());
        }
        tile->ReplaceItems(records.data(), records.size());
        // Checks both directions at once: an item that needs ticks must be registered, and a still
        // one must not be left behind in the set.
        for (const std::shared_ptr<Item> &item : tile->GetItems())
            QCOMPARE(map.IsItemRegistered(item.get()), item->NeedsTick());
    }
    // Words are separated by single spaces, so a stack with one space has two items.
    QCOMPARE(tile->GetItemCount(), int(after.count(QLatin1Char(' ')) + 1));
}

// The list of spare items works both ways: slots that the old stack did not have take items from
// it, and old items without a slot are put into it. spareLeft is the size of the list after the
// call.
void tst_Tile::replaceItemsRenewsSpareItemsForNewSlots_data()
{
    QTest::addColumn<Stack>("before");
    QTest::addColumn<Stack>("after");
    QTest::addColumn<int>("spares");
    QTest::addColumn<int>("spareLeft");
    // The ground slot is served by the tile's own ground, so the two further slots use up the two
    // spare items.
    QTest::newRow("a spare item for each new slot")
        << Items({Ground}) << Stack{{Ground, 1}, {Coins, 30}, {Chair, 1}} << 2 << 0;
    // Three slots and one spare item: one slot takes it, and the other two get new items.
    QTest::newRow("more new slots than spare items") << Stack() << Items({Ground, Chair, Torch}) << 1 << 0;
    // The further slot needs a Container, which a plain spare item cannot become, so the spare
    // item stays in the list.
    QTest::newRow("a container type takes none") << Items({Ground}) << Items({Ground, Outfit}) << 1 << 1;
    // The old stack is two items longer than the new one, and those two end up in the list.
    QTest::newRow("fewer slots give theirs") << Items({Ground, Chair, Torch}) << Items({Ground}) << 0 << 2;
}

void tst_Tile::replaceItemsRenewsSpareItemsForNewSlots()
{
    QFETCH(Stack, before);
    QFETCH(Stack, after);
    QFETCH(int, spares);
    const ItemTypeDatabase &types = ItemTypeDatabase::Instance();
    // Spare items as other tiles leave them: anything but what they become.
    std::vector<std::shared_ptr<Item>> spare;
    for (int i = 0; i < spares; ++i) {
        // Gives the spare item an attribute, a look byte and an animation state that a fresh item
        // would not have. If renewing left one of them in place, the state text would differ from
        // the reference.
        spare.push_back(CreateItem(Torch, 1));
        spare.back()->SetAttributeU32(AttrDurability, 7);
        spare.back()->SetLookByte(5);
        spare.back()->SetAnimationState(1, 300);
    }
    // Weak pointers watch the items without owning them. Shared ones would count as holders, and
    // held items are not renewed.
    const std::vector<std::weak_ptr<Item>> given(spare.begin(), spare.end());
    std::vector<ItemRecord> records(size_t(after.size()));
    for (int i = 0; i < after.size(); ++i) {
        records[size_t(i)].type = types.FindType(after[i].first);
        records[size_t(i)].count = quint16(after[i].second);
    }
    const std::shared_ptr<Tile> tile = MakeTile(before);
    tile->ReplaceItems(records.data(), records.size(), &spare);

    // Builds the expected result with newly created items, added one by one on a cleared tile.
    const std::shared_ptr<Tile> reference = MakeTile(before);
    reference->ClearItems();
    for (const auto &entry : after)
        reference->AddItem(CreateItem(entry.first, quint16(entry.second)), -1);
    QCOMPARE(StateOf(*tile), StateOf(*reference));
    QTEST(int(spare.size()), "spareLeft");
    // The spare items taken lie on the tile now.
    for (const std::weak_ptr<Item> &weak : given) {
        // A destroyed item gives null here, which is found neither in the list nor on the tile, so
        // the check below fails. Each spare item therefore has to be in exactly one of the two
        // places.
        const std::shared_ptr<Item> item = weak.lock();
        const bool kept = std::find(spare.begin(), spare.end(), item) != spare.end();
        const auto &onTile = tile->GetItems();
        QCOMPARE(std::find(onTile.begin(), onTile.end(), item) != onTile.end(), !kept);
    }
}

void tst_Tile::walkabilityFollowsWalkKindsAndGround_data()
{
    QTest::addColumn<Stack>("items");
    QTest::addColumn<bool>("pathable");
    QTest::addColumn<bool>("walkable");
    QTest::addColumn<bool>("strictWalkable");
    // A tile needs ground to be walked on: without items, or with just a chair, the three answers
    // are no.
    QTest::newRow("no items") << Stack{} << false << false << false;
    QTest::newRow("ground") << Items({Ground}) << true << true << true;
    QTest::newRow("ground and chair") << Items({Ground, Chair}) << true << true << true;
    // The field makes the one difference between the modes: the tile stays pathable and walkable,
    // but strict mode refuses it.
    QTest::newRow("avoided field") << Items({Ground, Field}) << true << true << false;
    QTest::newRow("wall") << Items({Ground, Wall}) << false << false << false;
    QTest::newRow("no ground") << Items({Chair}) << false << false << false;
}

void tst_Tile::walkabilityFollowsWalkKindsAndGround()
{
    QFETCH(Stack, items);
    QFETCH(bool, pathable);
    QFETCH(bool, walkable);
    QFETCH(bool, strictWalkable);
    // IsWalkable says no without a game state, so the world must exist before the questions are
    // asked.
    StandInWorld world;
    const std::shared_ptr<Tile> tile = MakeTile(items);
    QCOMPARE(tile->IsPathable(), pathable);
    QCOMPARE(tile->IsWalkable(false, false), walkable);
    QCOMPARE(tile->IsWalkable(true, false), strictWalkable);
    // On these tiles, which hold no creatures, the second argument makes no difference.
    QCOMPARE(tile->IsWalkable(true, true), strictWalkable);
}

void tst_Tile::walkabilityNeedsAGameState()
{
    const std::shared_ptr<Tile> tile = MakeTile(Items({Ground}));
    // The same ground passes the checks of the test before, so here the answer comes from the
    // absent game state alone. IsPathable looks at the items and needs no world.
    QVERIFY(!tile->IsWalkable(false, false));
    QVERIFY(tile->IsPathable());
}

void tst_Tile::topCreaturePrefersTheLivingAndInteractive()
{
    const std::shared_ptr<Tile> tile = MakeTile(Items({Ground}));
    // Asked before the world exists, so the null comes from the absent game state as well as from
    // the empty tile.
    QVERIFY(!tile->GetTopCreature()); // no game state
    StandInWorld world;
    // Builds a creature on the tile. Position and presence are set before Place, since a creature
    // that is neither present nor dead would not be taken onto a tile.
    auto make = [&](uint32_t id, char kind, int health, bool targetable, uint16_t speed) {
        const std::shared_ptr<Creature> c = Creature::Create(id);
        c->SetKind(kind);
        c->SetHealthPercent(uint8_t(health));
        c->SetTargetable(targetable);
        c->SetSpeed(speed);
        c->SetPosition(tile->GetPosition());
        c->SetPresent(true);
        world.Place(c);
        return c;
    };
    // With health 0 the creature is still returned while nobody better is there, but it does not
    // count as movable.
    const std::shared_ptr<Creature> corpse = make(1, 'M', 0, true, 100);
    QCOMPARE(tile->GetTopCreature(), corpse);
    QVERIFY(!tile->GetTopMovableCreature());
    // Alive, so it goes before the corpse. Its speed of 0 keeps it out of the movable ones.
    const std::shared_ptr<Creature> statue = make(2, 'N', 100, true, 0);
    QCOMPARE(tile->GetTopCreature(), statue);
    QVERIFY(!tile->GetTopMovableCreature());
    // Alive and quick, yet not targetable, so the choice stays with the statue although this one
    // was placed later.
    make(3, 'M', 100, false, 100); // not interactive
    QCOMPARE(tile->GetTopCreature(), statue);
    // Alive, targetable and with a speed above 0: the first creature here that meets the three
    // conditions for a movable one.
    const std::shared_ptr<Creature> walker = make(4, 'P', 100, true, 200);
    QCOMPARE(tile->GetTopMovableCreature(), walker);
}


void tst_Tile::topQueriesPickFromTheTop()
{
    // The marker on top is passed over by both queries, which settle on the chair below it.
    // Neither the chair nor the railing answers the kind 2 query.
    const std::shared_ptr<Tile> tile = MakeTile(Items({Ground, Railing, Chair, Marker}));
    QCOMPARE(tile->GetTopUseItem()->GetTypeId(), quint32(Chair));
    QCOMPARE(tile->GetTopFlaggedItem()->GetTypeId(), quint32(Chair));
    QVERIFY(!tile->GetTopKind2Item());
    QVERIFY(tile->HasNeighbourFlagItem());

    const std::shared_ptr<Tile> stairs = MakeTile(Items({Marker, Stair}));
    // This query falls back to the bottom item when it finds none to use, so on a tile with items
    // callers cannot take a result as proof that it is usable.
    QCOMPARE(stairs->GetTopUseItem()->GetTypeId(), quint32(Marker)); // none usable: the bottom
    QVERIFY(!stairs->GetTopFlaggedItem());
    QVERIFY(!stairs->HasNeighbourFlagItem());

    // The torch lies above the lever, yet the lever is returned. A torch is the answer when
    // nothing better lies on the tile, as the next tile shows.
    const std::shared_ptr<Tile> lever = MakeTile(Items({Ground, Lever, Torch}));
    QCOMPARE(lever->GetTopKind2Item()->GetTypeId(), quint32(Lever));
    const std::shared_ptr<Tile> torch = MakeTile(Items({Ground, Torch}));
    QCOMPARE(torch->GetTopKind2Item()->GetTypeId(), quint32(Torch));

    const std::shared_ptr<Tile> empty = MakeTile({});
    QVERIFY(!empty->GetTopUseItem());
    QVERIFY(!empty->GetItem(0));
    // Cast to unsigned, -1 becomes the largest index and lies past the end like index 0 of an
    // empty tile.
    QVERIFY(!empty->GetItem(unsigned(-1)));
}

// Takes one creature through a chain of moves in which each step starts from the state the one
// before it left. AddCreature first takes the creature off its old tile and then adds it if it is
// present or dead.
void tst_Tile::creatureMovesBetweenTilesOnlyWhenPresentOrDead()
{
    GameMap &map = GameMap::Instance();
    // The tiles come from the map itself, so the map is centred on them before they are asked for.
    map.SetCentre(Position(400, 400, 7));
    const std::shared_ptr<Tile> a = map.GetTile(Position(400, 400, 7), true);
    const std::shared_ptr<Tile> b = map.GetTile(Position(401, 400, 7), true);
    const std::shared_ptr<Creature> c = Creature::Create(9);
    c->SetHealthPercent(100);

    a->AddCreature(c); // neither present nor dead
    QVERIFY(a->GetCreatures().empty());

    c->SetPresent(true);
    a->AddCreature(c);
    // Adding twice to the same tile must leave one entry.
    a->AddCreature(c);
    QCOMPARE(int(a->GetCreatures().size()), 1);
    QCOMPARE(c->GetTilePosition(), a->GetPosition());

    // Nobody takes the creature off the first tile. Adding it to the second has to do that, or it
    // would stand on both.
    b->AddCreature(c);
    QVERIFY(a->GetCreatures().empty());
    QCOMPARE(int(b->GetCreatures().size()), 1);
    QCOMPARE(c->GetTilePosition(), b->GetPosition());

    c->SetPresent(false);
    a->AddCreature(c); // only taken off its tile
    QVERIFY(a->GetCreatures().empty());
    QVERIFY(b->GetCreatures().empty());
    // A creature that stands on no tile has the position 0, 0, 0.
    QCOMPARE(c->GetTilePosition(), Position(0, 0, 0));

    // Still not present, but dead now, and that is enough to be placed.
    c->SetHealthPercent(0);
    a->AddCreature(c);
    QCOMPARE(int(a->GetCreatures().size()), 1);
    a->RemoveCreature(c);
    QVERIFY(a->GetCreatures().empty());
    QCOMPARE(c->GetTilePosition(), Position(0, 0, 0));
}

void tst_Tile::groupItemReplacesSameTypeAndOriginOnly()
{
    const std::shared_ptr<Tile> tile = MakeTile(Items({Ground}));
    // An entry is identified by type and origin together, so these three differ in at least one of
    // the two and stay side by side.
    tile->AddGroupItem(Sparkle, 1);
    tile->AddGroupItem(Glow, 1);
    tile->AddGroupItem(Sparkle, 2);
    QCOMPARE(int(tile->GetGroupItems().size()), 3);
    // Matches the first entry in both values. The old one is taken out and the new one is put at
    // the end, which leaves glow 1, sparkle 2, sparkle 1.
    tile->AddGroupItem(Sparkle, 1);
    const auto &groups = tile->GetGroupItems();
    QCOMPARE(int(groups.size()), 3);
    QCOMPARE(groups[0].item->GetTypeId(), quint32(Glow));
    QCOMPARE(groups[1].origin, uint8_t(2));
    QCOMPARE(groups[2].item->GetTypeId(), quint32(Sparkle));
    QCOMPARE(groups[2].origin, uint8_t(1));
}

void tst_Tile::groupItemFiresOnceThenLeavesTheTickSet()
{
    GameMap &map = GameMap::Instance();
    const std::shared_ptr<Tile> tile = MakeTile(Items({Ground}));
    tile->AddGroupItem(Sparkle, 3);
    // For group items the map registers the tile, not the item, and lets it go once nothing on it
    // needs ticks.
    QVERIFY(map.IsEffectTileRegistered(tile.get()));
    // One such tick moves the effect on by one frame. The second one ends the cycle, and in place
    // of starting over the effect is removed.
    map.Tick(100000); // into the second frame
    QCOMPARE(int(tile->GetGroupItems().size()), 1);
    QVERIFY(map.IsEffectTileRegistered(tile.get()));
    map.Tick(100000); // the cycle ends
    QVERIFY(tile->GetGroupItems().empty());
    QVERIFY(!map.IsEffectTileRegistered(tile.get()));
}

void tst_Tile::unknownGroupItemIsDroppedByTheNextTick()
{
    GameMap &map = GameMap::Instance();
    const std::shared_ptr<Tile> tile = MakeTile(Items({Ground}));
    // No type has this id, so the entry is kept with a null item. It gives the tile no reason to
    // be ticked, and whoever walks the list has to expect the null.
    tile->AddGroupItem(54321, 1);
    QCOMPARE(int(tile->GetGroupItems().size()), 1);
    QVERIFY(!tile->GetGroupItems().front().item);
    QVERIFY(!map.IsEffectTileRegistered(tile.get()));
    // Called directly, since the map would not tick an unregistered tile. False tells that nothing
    // on the tile needs a further tick.
    QVERIFY(!tile->TickGroupItems(16000));
    QVERIFY(tile->GetGroupItems().empty());
    // A still group item stays until it is replaced, but needs no ticks.
    tile->AddGroupItem(Chair, 1);
    QVERIFY(!map.IsEffectTileRegistered(tile.get()));
}

// The tick sets are asked by address, so an entry outliving its tile would leave the map with a
// dangling one. The tile therefore has to sign off its items and itself when it is destroyed.
void tst_Tile::tileUnregistersItsItemsWhenItGoes()
{
    GameMap &map = GameMap::Instance();
    std::shared_ptr<Tile> tile = MakeTile(Items({Ground, Sparkle}));
    tile->AddGroupItem(Glow, 1);
    // Both addresses are remembered as raw pointers, because a shared one would keep the item or
    // the tile alive past the reset below.
    Item *sparkle = tile->GetItem(1).get();
    Tile *raw = tile.get();
    QVERIFY(map.IsItemRegistered(sparkle));
    // The plain ground needs no ticks, which shows that lying on a tile is not enough to be
    // registered.
    QVERIFY(!map.IsItemRegistered(tile->GetItem(0).get()));
    QVERIFY(map.IsEffectTileRegistered(raw));
    tile.reset();
    QVERIFY(!map.IsItemRegistered(sparkle));
    QVERIFY(!map.IsEffectTileRegistered(raw));
}

void tst_Tile::expiryCountsDownWithoutDividingByZero_data()
{
    QTest::addColumn<qint64>("expiresIn");
    QTest::addColumn<uint>("duration");
    QTest::addColumn<qint64>("after");
    QTest::addColumn<float>("percent");
    QTest::newRow("just set") << qint64(4000) << 4000u << qint64(0) << 100.0f;
    // The percentage is the time left divided by the duration: 4000 - 2000 = 2000 of 4000 ms is
    // 50.
    QTest::newRow("half way") << qint64(4000) << 4000u << qint64(2000) << 50.0f;
    QTest::newRow("reached") << qint64(4000) << 4000u << qint64(4000) << 0.0f;
    // 5000 ms past the end the time left would be negative, and the result stays at 0.
    QTest::newRow("passed") << qint64(4000) << 4000u << qint64(9000) << 0.0f;
    // Time is left here, but a duration of 0 cannot be divided by, so the answer is 0.
    QTest::newRow("duration 0") << qint64(4000) << 0u << qint64(0) << 0.0f;
    // 8000 of 4000 ms would be 200 percent and is held at 100.
    QTest::newRow("more left than the duration") << qint64(8000) << 4000u << qint64(0) << 100.0f;
}

void tst_Tile::expiryCountsDownWithoutDividingByZero()
{
    QFETCH(qint64, expiresIn);
    QFETCH(uint, duration);
    QFETCH(qint64, after);
    QFETCH(float, percent);
    // Time stands still between SetExpiry and the question except for the advance below, so the
    // percentages can be compared exactly.
    ScopedManualClock clock;
    Tile tile(Position(1, 1, 7));
    tile.SetExpiry(uint64_t(Clock::NowMs() + expiresIn), duration);
    clock.AdvanceMs(after);
    QCOMPARE(tile.GetExpiryPercent(), percent);
}

QTEST_MAIN(tst_Tile)
#include "tst_tile.moc"
