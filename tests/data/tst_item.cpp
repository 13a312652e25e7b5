/*
 * Checks items from creation to ticking: which class an item gets, its attributes, countdown,
 * animation and renewal, along with container slots, attribute descriptions and random draws.
 * initTestCase writes a small type table and loads it into the shared ItemTypeDatabase, on which
 * Make and CreateItem rely, so it has to run first. Time is passed to Tick in microseconds, while
 * countdowns and frame durations are in milliseconds. Renewed items are compared with fresh ones
 * through StateOf, which turns what an item holds into one string, so a mismatch can be read in
 * the test output.
 */
#include "data/Container.h"
#include "data/Item.h"
#include "data/ItemAttTypeInfo.h"
#include "data/ItemTypeDatabase.h"
#include "data/RandomSource.h"
#include "fixtures/BigEndianWriter.h"
#include "fixtures/ItemTypeFileWriter.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Each value needs a record in initTestCase before Make or CreateItem can use it. 0 and 999 must
// stay free, because createsNothingForUnknownTypes counts on them being unknown.
enum TypeId : quint32 {
    Bag = 10,
    Corpse = 11,
    Coins = 12,
    Torch = 13,   // animates continuously over frames of 100, 1 and 100 ms
    Lever = 14,   // animates once per trigger
    Ring = 15,    // equipment class from attribute 52
    Shield = 16,
    Stone = 17,   // a still single frame
    Sword = 18,
};

ItemFrameRecord Frame(quint32 duration, quint32 sprite)
{
    ItemFrameRecord f;
    f.duration = duration;
    f.sprites = {sprite};
    return f;
}

// Attributes written as "id:kind:value" words: u, l, i for the numbers of
// 32, 64 and signed 32 bits, b for bytes, g for a gem of that gem type.
std::vector<ItemAttribute> Attributes(const QString &spec)
{
    std::vector<ItemAttribute> list;
    // Skipping empty parts makes an empty spec an empty list; an empty word would have no part[1]
    // to read the kind from.
    for (const QString &word : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList part = word.split(QLatin1Char(':'));
        ItemAttribute &a = list.emplace_back();
        a.id = quint8(part[0].toUInt());
        switch (part[1][0].toLatin1()) {
        // The cast picks the type the value holds, and with it the Kind that StateOf prints:
        // "39:u:1" and "39:i:1" hold the same number but differ there.
        case 'u': a.value = quint32(part[2].toUInt()); break;
        case 'l': a.value = quint64(part[2].toULongLong()); break;
        case 'i': a.value = qint32(part[2].toInt()); break;
        case 'b': a.value = part[2].toUtf8(); break;
        default: {
            gemData gem;
            gem.gemTypeId = part[2].toUInt();
            gem.attributes[1] = 2;
            a.value = gem;
        }
        }
    }
    return list;
}

// Animating continuously: two frames of 100 ms, then a pause of 300 ms.
struct PausingType
{
    PausingType()
    {
        type.animationMode = 1;
        // Equal bounds leave the draw only one result, so tests can count on exactly 300 ms.
        type.pauseMin = 300;
        type.pauseMax = 300;
        for (ItemFrame &frame : frames)
            frame.duration = 100;
        type.SetFrames(frames);
    }
    // Declared before type, so the frames given to SetFrames are destroyed only after the type is.
    std::vector<ItemFrame> frames = std::vector<ItemFrame>(2);
    ItemType type;
};

// Everything an item holds, the attributes with their kinds.
QString StateOf(const Item &item)
{
    // The fraction of a millisecond in a countdown and a drawn pause are not in this string, so
    // two equal strings do not prove that two items will tick alike; renewedItemTicksAsAFreshOne
    // checks that by ticking.
    QString s = QStringLiteral("type %1 count %2 look %3 frame %4/%5 lit %6 ticks %7 |")
                    .arg(item.GetTypeId())
                    .arg(item.GetCount())
                    .arg(item.GetLookByte())
                    .arg(item.GetFrameIndex())
                    .arg(item.GetElapsedUs())
                    .arg(item.GetHighlighted())
                    .arg(item.NeedsTick());
    for (const ItemAttribute &a : item.GetAttributes()) {
        s += QStringLiteral(" %1:%2:").arg(a.id).arg(int(a.Kind()));
        if (const gemData *gem = std::get_if<gemData>(&a.value))
            s += QString::number(gem->gemTypeId);
        else if (a.Kind() == ItemAttributeKind::Bytes)
            s += QString::fromUtf8(std::get<QByteArray>(a.value));
        else
            s += QString::number(item.GetAttributeValue64(a.id));
    }
    return s;
}

} // namespace

class TestItem : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Builds a plain Item by value, even for Bag and Corpse, which CreateItem turns into a
    // Container. The type is looked up in the shared database, so it is there only after
    // initTestCase.
    static Item Make(quint32 typeId, quint16 count = 1) { return Item(ItemTypeDatabase::Instance().FindType(typeId), count); }

private slots:
    // Qt Test runs this once before the other slots, and the loaded table stays for all of them;
    // changing a record here can alter the outcome of several tests.
    void initTestCase()
    {
        std::vector<ItemTypeRecord> r;
        ItemTypeRecord bag = ItemTypeRecord::Simple(Bag, 'C', 1);
        bag.capacity = 8;
        r.push_back(bag);
        r.push_back(ItemTypeRecord::Simple(Corpse, 'T', 2));
        ItemTypeRecord coins = ItemTypeRecord::Simple(Coins, 'I', 3);
        coins.stackable = 1;
        r.push_back(coins);
        ItemTypeRecord torch = ItemTypeRecord::Simple(Torch, 'I', 0);
        torch.animationMode = 1;
        torch.frames = {Frame(100, 41), Frame(1, 42), Frame(100, 43)};
        r.push_back(torch);
        ItemTypeRecord lever = ItemTypeRecord::Simple(Lever, 'I', 0);
        lever.animationMode = 2;
        lever.frames = {Frame(100, 51), Frame(100, 52)};
        r.push_back(lever);
        ItemTypeRecord ring = ItemTypeRecord::Simple(Ring, 'R', 6);
        // 'R' as the class means that attribute 52 decides; the shield's 'S' is taken as it
        // stands, and the sword, with none set here, comes out as 'P'.
        ring.equipClass = 'R';
        r.push_back(ring);
        ItemTypeRecord shield = ItemTypeRecord::Simple(Shield, 'S', 7);
        shield.equipClass = 'S';
        r.push_back(shield);
        r.push_back(ItemTypeRecord::Simple(Stone, 'I', 8));
        r.push_back(ItemTypeRecord::Simple(Sword, 'W', 9));
        QVERIFY(FixtureFiles::Write(m_dir.filePath(QStringLiteral("korvalithe.dat")), ItemTypeFileWriter::EncodeTypes(r)));
        QVERIFY(FixtureFiles::Write(m_dir.filePath(QStringLiteral("korvalithe.ioi")), ItemTypeFileWriter::EncodeItemInfo({})));
        ItemTypeDatabase::Instance().SetFolder(m_dir.path());
        QVERIFY(ItemTypeDatabase::Instance().Load());
        RandomSource::Seed(1);
    }

    void createsItemsOfKnownTypes_data()
    {
        QTest::addColumn<quint32>("typeId");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("container");
        QTest::addColumn<int>("storedCount");
        QTest::addColumn<int>("slotCount");
        QTest::newRow("bag ignores the count") << quint32(Bag) << 5 << true << 1 << 8;
        QTest::newRow("corpse has 30 slots") << quint32(Corpse) << 1 << true << 1 << 30;
        QTest::newRow("stack keeps its count") << quint32(Coins) << 5 << false << 5 << 0;
        QTest::newRow("plain item") << quint32(Sword) << 1 << false << 1 << 0;
    }
    void createsItemsOfKnownTypes()
    {
        QFETCH(quint32, typeId);
        QFETCH(int, count);
        QFETCH(bool, container);
        QFETCH(int, slotCount);
        const auto item = CreateItem(typeId, quint16(count));
        QVERIFY(item);
        QCOMPARE(item->GetTypeId(), typeId);
        QTEST(int(item->GetCount()), "storedCount");
        QCOMPARE(item->IsContainer(), container);
        const auto asContainer = std::dynamic_pointer_cast<Container>(item);
        QCOMPARE(bool(asContainer), container);
        if (asContainer) {
            QCOMPARE(int(asContainer->GetCapacity()), slotCount);
            for (int s = 0; s < slotCount; ++s)
                QVERIFY(!asContainer->GetItem(quint8(s)));
        }
    }

    void createsNothingForUnknownTypes()
    {
        QVERIFY(!CreateItem(999, 1));
        QVERIFY(!CreateItem(0, 1));
    }

    void keepsSlotsWithinTheCapacity()
    {
        const auto bag = std::dynamic_pointer_cast<Container>(CreateItem(Bag, 1));
        for (quint8 s = 0; s < 8; ++s)
            bag->SetItem(CreateItem(Sword, 1), s);
        const auto outside = CreateItem(Coins, 3);
        // With 8 slots the last is 7. The use count of 1 shows that the container took no share of
        // the refused item.
        bag->SetItem(outside, 8);
        QVERIFY(!bag->GetItem(8));
        QCOMPARE(outside.use_count(), 1L);

        // A weak pointer does not keep the item alive, so it expires only if shrinking to 4
        // releases slot 6. Growing back to 8 must then give empty slots 4 to 7, not the old items.
        const std::weak_ptr<Item> dropped = bag->GetItem(6);
        bag->SetCapacity(4);
        QVERIFY(dropped.expired());
        bag->SetCapacity(8);
        for (quint8 s = 0; s < 4; ++s)
            QVERIFY(bag->GetItem(s));
        for (quint8 s = 4; s < 8; ++s)
            QVERIFY(!bag->GetItem(s));

        bag->RemoveItem(0);
        bag->RemoveItem(200);
        QVERIFY(!bag->GetItem(0));
        // Clear empties the slots but keeps their number: the capacity is still 8 afterwards, and
        // slot 1, which held a sword, is empty.
        bag->Clear();
        QCOMPARE(int(bag->GetCapacity()), 8);
        QVERIFY(!bag->GetItem(1));
    }

    void readsAbsentAttributesAsNothing()
    {
        Item item = Make(Sword);
        QCOMPARE(item.GetAttributeValue(54), 0u);
        QCOMPARE(item.GetAttributeValue64(72), quint64(0));
        QVERIFY(item.GetAttributeBytes(89).isEmpty());
        // The gem accessor returns a pointer, so absence is null; the number accessors give 0,
        // which cannot be told from a stored 0 except through HasAttribute.
        QVERIFY(!item.GetAttributeGem(61));
        QVERIFY(!item.HasAttribute(54));
    }

    void holdsOneValuePerAttributeId()
    {
        Item item = Make(Sword);
        item.SetAttributeI32(54, 3);
        // Setting an id again replaces the value and its kind, signed by unsigned here, instead of
        // adding a second entry.
        item.SetAttributeU32(54, 4);
        QCOMPARE(item.GetAttributeValue(54), 4u);
        QCOMPARE(int(item.GetAttributes().size()), 1);
        // 2^32 + 5 does not fit in 32 bits; cut short it would read back as 5.
        item.SetAttributeU64(72, 0x100000005ull);
        QCOMPARE(item.GetAttributeValue64(72), 0x100000005ull);
        item.SetAttributeBytes(89, "note");
        QCOMPARE(item.GetAttributeBytes(89), QByteArray("note"));
        QCOMPARE(item.GetAttributeValue(89), 0u);
        gemData gems;
        gems.gemTypeId = 2;
        gems.attributes[1] = 10;
        item.SetAttributeGem(61, gems);
        QCOMPARE(*item.GetAttributeGem(61), gems);
        item.SetAttributeI32(39, -1);
        QCOMPARE(item.GetAttributeSigned(39), -1);
    }

    void takesTheEquipmentClassFromTheTypeOrAttribute_data()
    {
        QTest::addColumn<quint32>("typeId");
        QTest::addColumn<int>("attribute52");
        QTest::addColumn<char>("expected");
        QTest::newRow("plain class") << quint32(Shield) << -1 << 'S';
        QTest::newRow("default class") << quint32(Sword) << -1 << 'P';
        QTest::newRow("from attribute") << quint32(Ring) << int('H') << 'H';
        QTest::newRow("attribute missing") << quint32(Ring) << -1 << char(0);
    }
    void takesTheEquipmentClassFromTheTypeOrAttribute()
    {
        QFETCH(quint32, typeId);
        QFETCH(int, attribute52);
        Item item = Make(typeId);
        if (attribute52 >= 0)
            item.SetAttributeI32(52, attribute52);
        QTEST(item.GetEquipTypeChar(), "expected");
    }

    void countsDownRemainingTime_data()
    {
        QTest::addColumn<quint64>("start");
        QTest::addColumn<int>("paused");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<quint64>("elapsedUs");
        QTest::addColumn<quint64>("left");
        // 16.667 ms off 5000 leaves 4983.333, and the value read back is rounded down to 4983.
        QTest::newRow("one frame at 60 Hz") << quint64(5000) << 0 << 1 << quint64(16667) << quint64(4983);
        QTest::newRow("paused") << quint64(5000) << 1 << 1 << quint64(16667) << quint64(5000);
        // 60 frames of 16667 us are 1.00002 s: the fractions of a millisecond add up.
        QTest::newRow("one second of frames") << quint64(5000) << 0 << 60 << quint64(16667) << quint64(3999);
        // Each tick is a quarter of a millisecond, so dropping the fraction every time would never
        // move the countdown; 1000 x 250 us must take off 250 ms.
        QTest::newRow("fast frames") << quint64(1000) << 0 << 1000 << quint64(250) << quint64(750);
        // 20 ms pass with 10 left: the result stops at 0 where an unsigned subtraction would wrap.
        QTest::newRow("overdue") << quint64(10) << 0 << 1 << quint64(20000) << quint64(0);
    }
    void countsDownRemainingTime()
    {
        QFETCH(quint64, start);
        QFETCH(int, paused);
        QFETCH(int, ticks);
        QFETCH(quint64, elapsedUs);
        Item item = Make(Stone);
        item.SetAttributeU64(72, start);
        if (paused)
            item.SetAttributeI32(3, 1);
        for (int i = 0; i < ticks; ++i)
            item.Tick(elapsedUs);
        QTEST(item.GetAttributeValue64(72), "left");
    }

    void keepsAHugeRemainingTimeFromWrapping()
    {
        Item item = Make(Stone);
        item.SetAttributeU64(72, 0xffffffffffffffffull);
        item.Tick(1000);
        // Checks for a large value, not an exact one. 2^64 - 1 ms cannot be turned into
        // microseconds in 64 bits; the largest count that can is the maximum divided by 1000, and
        // the bound, divided by 1001, lies just below that.
        QVERIFY(item.GetAttributeValue64(72) > 0xffffffffffffffffull / 1001);
    }

    void restartsTheFractionWhenANewTimeArrives()
    {
        Item item = Make(Stone);
        item.SetAttributeU64(72, 5000);
        item.Tick(16667);  // 4983.333 ms left
        // Had the 667 us already spent carried over, the next tick would make 1267 us and leave
        // 1998.733, read as 1998. Starting afresh leaves 1999.4, read as 1999.
        item.SetAttributeU64(72, 2000);
        item.Tick(600);
        QCOMPARE(item.GetAttributeValue64(72), quint64(1999));
    }

    void skipsFramesOfOneMillisecond()
    {
        Item torch = Make(Torch);
        QCOMPARE(torch.GetSpriteId(1, 1, 0), 41u);
        QCOMPARE(torch.Tick(50000), Item::Unchanged);
        // 100 ms have passed in all, so frame 0 is over. Frame 1 lasts only 1 ms and is passed
        // over, which puts the index straight at 2 with sprite 43.
        QCOMPARE(torch.Tick(50000), Item::FrameChanged);
        QCOMPARE(int(torch.GetFrameIndex()), 2);
        QCOMPARE(torch.GetSpriteId(1, 1, 0), 43u);
        QCOMPARE(torch.Tick(100000), Item::CycleEnded);
        QCOMPARE(int(torch.GetFrameIndex()), 0);
        QCOMPARE(torch.GetSpriteId(1, 1, 0), 41u);
        QCOMPARE(torch.GetSpriteId(2, 1, 0), 0u);
    }

    void waitsTheDrawnPauseBeforeTheNextCycle()
    {
        PausingType pausing;
        ItemType &type = pausing.type;
        Item item(&type);
        item.Tick(100000);
        QCOMPARE(item.Tick(100000), Item::CycleEnded);
        // The pause counts from the end of the cycle: 299 ms are not enough and 1 ms more
        // completes the 300. The first frame's own 100 ms is not waited for on top.
        QCOMPARE(item.Tick(299000), Item::Unchanged);
        QCOMPARE(item.Tick(1000), Item::FrameChanged);
    }

    void animatesOncePerTrigger()
    {
        Item lever = Make(Lever);
        QVERIFY(!lever.NeedsTick());
        QCOMPARE(lever.Tick(500000), Item::Unchanged);
        QCOMPARE(int(lever.GetFrameIndex()), 0);

        // Attribute 69 is the trigger. It still reads 1 on the tick that changes the frame and
        // drops to 0 on the next one, keeping its I32 kind, while the animation runs on to its end
        // after another 100 ms.
        lever.SetAttributeI32(69, 1);
        QVERIFY(lever.NeedsTick());
        QCOMPARE(lever.Tick(100000), Item::FrameChanged);
        QCOMPARE(lever.GetAttributeValue(69), 1u);
        QCOMPARE(lever.Tick(1000), Item::Unchanged);
        QCOMPARE(lever.GetAttributeValue(69), 0u);
        QCOMPARE(lever.GetAttributeKind(69), ItemAttributeKind::I32);
        QCOMPARE(lever.Tick(100000), Item::CycleEnded);
        QVERIFY(!lever.NeedsTick());
        QCOMPARE(lever.Tick(500000), Item::Unchanged);
        QCOMPARE(int(lever.GetFrameIndex()), 0);
    }

    void tellsWhichItemsNeedTicking_data()
    {
        QTest::addColumn<quint32>("typeId");
        // A remaining time of 0 and a trigger of -1 stand for attributes that are not set at all,
        // whereas a trigger of 0 is set.
        QTest::addColumn<quint64>("remaining");
        QTest::addColumn<int>("paused");
        QTest::addColumn<int>("trigger");
        QTest::addColumn<bool>("needs");
        QTest::newRow("still item") << quint32(Stone) << quint64(0) << 0 << -1 << false;
        QTest::newRow("still item counting down") << quint32(Stone) << quint64(10) << 0 << -1 << true;
        QTest::newRow("still item with another attribute") << quint32(Stone) << quint64(0) << 1 << -1 << false;
        QTest::newRow("paused countdown") << quint32(Stone) << quint64(10) << 1 << -1 << false;
        QTest::newRow("continuous animation") << quint32(Torch) << quint64(0) << 0 << -1 << true;
        QTest::newRow("trigger animation at rest") << quint32(Lever) << quint64(0) << 0 << 0 << false;
        QTest::newRow("trigger animation triggered") << quint32(Lever) << quint64(0) << 0 << 1 << true;
    }
    void tellsWhichItemsNeedTicking()
    {
        QFETCH(quint32, typeId);
        QFETCH(quint64, remaining);
        QFETCH(int, paused);
        QFETCH(int, trigger);
        Item item = Make(typeId);
        if (remaining)
            item.SetAttributeU64(72, remaining);
        if (paused)
            item.SetAttributeI32(3, 1);
        if (trigger >= 0)
            item.SetAttributeI32(69, trigger);
        QTEST(item.NeedsTick(), "needs");
        // An item without a type has to answer too, and needs no ticks.
        QVERIFY(!Item().NeedsTick());
    }

    void renewsAsAFreshItemWithTheAttributesSetInOrder_data()
    {
        // The held attributes are on the item before renewal and the given ones come with the
        // record, both in the notation of Attributes. The rows vary whether id, kind, number and
        // order agree, since old values have to be replaced, dropped or added to accordingly.
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("given");
        QTest::newRow("none before or after") << QString() << QString();
        QTest::newRow("one over one of its id") << QStringLiteral("39:u:1") << QStringLiteral("39:u:500");
        QTest::newRow("one number over one of another id") << QStringLiteral("39:u:1") << QStringLiteral("45:u:7");
        QTest::newRow("one signed over one signed") << QStringLiteral("45:i:1") << QStringLiteral("45:i:-2");
        QTest::newRow("one 64-bit over one 64-bit") << QStringLiteral("72:l:3") << QStringLiteral("6:l:9");
        QTest::newRow("one signed over one unsigned") << QStringLiteral("39:u:1") << QStringLiteral("39:i:-3");
        QTest::newRow("one unsigned over one 64-bit") << QStringLiteral("72:l:3") << QStringLiteral("72:u:4");
        QTest::newRow("one bytes over one bytes") << QStringLiteral("89:b:note") << QStringLiteral("89:b:other");
        QTest::newRow("one gem over one gem") << QStringLiteral("61:g:4") << QStringLiteral("62:g:5");
        QTest::newRow("fewer than before") << QStringLiteral("3:u:1 39:u:2 72:l:3") << QStringLiteral("45:u:7");
        QTest::newRow("more than before") << QStringLiteral("39:u:1") << QStringLiteral("3:u:1 45:i:-2 72:l:3");
        QTest::newRow("a number over bytes") << QStringLiteral("89:b:note") << QStringLiteral("89:u:5");
        QTest::newRow("bytes and a gem over numbers") << QStringLiteral("39:u:1 61:u:2")
                                                      << QStringLiteral("61:g:4 89:b:text");
        QTest::newRow("all dropped") << QStringLiteral("61:g:4 89:b:text") << QString();
        QTest::newRow("out of order") << QStringLiteral("39:u:1") << QStringLiteral("72:l:9 3:u:1");
        // The later value wins, as with two calls of SetAttribute: 45 ends up as 2.
        QTest::newRow("one id twice") << QStringLiteral("3:u:1") << QStringLiteral("45:u:1 45:u:2");
        QTest::newRow("out of order after a run in order") << QStringLiteral("3:u:1 39:u:1")
                                                           << QStringLiteral("39:u:2 45:u:3 3:u:4");
    }
    void renewsAsAFreshItemWithTheAttributesSetInOrder()
    {
        QFETCH(QString, held);
        QFETCH(QString, given);
        Item renewed = Make(Lever);
        // Gives the item a look, animation state and highlight of its own, so that anything Renew
        // leaves in place shows up in StateOf; the type also changes, from Lever to Coins.
        renewed.SetLookByte(7);
        renewed.SetAnimationState(1, 500);
        renewed.SetHighlighted(1);
        for (ItemAttribute &a : Attributes(held))
            renewed.SetAttribute(a.id, std::move(a.value));
        std::vector<ItemAttribute> attributes = Attributes(given);
        ItemRecord d;
        d.type = ItemTypeDatabase::Instance().FindType(Coins);
        d.count = 42;
        d.lookByte = 3;
        // The record only points at the attributes, so the vector has to live until Renew returns.
        d.attributes = attributes.data();
        d.attributeCount = quint16(attributes.size());
        renewed.Renew(d);

        Item fresh = Make(Coins, 42);
        fresh.SetLookByte(3);
        // The list is parsed anew, so the fresh item does not depend on what Renew has done to the
        // values the record pointed at. Expected order and kinds come from SetAttribute itself and
        // are not written out by hand.
        for (ItemAttribute &a : Attributes(given))
            fresh.SetAttribute(a.id, std::move(a.value));
        QCOMPARE(StateOf(renewed), StateOf(fresh));
    }

    void renewedItemTicksAsAFreshOne()
    {
        // A drawn pause, a countdown's fraction and a window frame's result
        // held before the renewal must not outlive it.
        PausingType pausing;
        ItemType &type = pausing.type;
        Item renewed(&type);
        renewed.SetAttributeU64(AttrRemainingTime, 5000);
        // Stays alive to the end of the method, so the TickInWindowFrame calls before and after
        // the renewal fall in the same window frame, where a kept result could be taken up again.
        ItemWindowFrame frame;
        renewed.Tick(100000);
        QCOMPARE(renewed.Tick(100000), Item::CycleEnded);
        renewed.Tick(16667);
        QCOMPARE(renewed.TickInWindowFrame(1000), Item::Unchanged);
        // 4782.333 ms left.
        QCOMPARE(renewed.GetAttributeValue64(AttrRemainingTime), quint64(4782));

        std::vector<ItemAttribute> attributes = Attributes(QStringLiteral("72:l:4782"));
        ItemRecord d;
        d.type = &type;
        d.attributes = attributes.data();
        d.attributeCount = 1;
        renewed.Renew(d);
        Item fresh(&type);
        fresh.SetAttributeU64(AttrRemainingTime, 4782);
        QCOMPARE(StateOf(renewed), StateOf(fresh));
        // A window frame's result left from before the renewal would skip this tick and keep 4782;
        // 0.1 ms leaves 4781.9. The next 100 ms complete the first frame, where a leftover pause
        // of 300 ms would give Unchanged.
        for (Item *item : {&renewed, &fresh}) {
            QCOMPARE(item->TickInWindowFrame(100), Item::Unchanged);
            QCOMPARE(item->GetAttributeValue64(AttrRemainingTime), quint64(4781));
            QCOMPARE(item->Tick(100000), Item::FrameChanged);
        }
        QCOMPARE(StateOf(renewed), StateOf(fresh));
    }

    void describesAttributeIds_data()
    {
        QTest::addColumn<quint32>("id");
        QTest::addColumn<quint32>("textId");
        QTest::addColumn<int>("listed");
        QTest::addColumn<quint32>("scale");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("8") << 8u << 307u << 0 << 1u << QString();
        // The suffix does not follow from the scale: 10 has a percent sign at scale 1, while 12
        // has one at scale 100.
        QTest::newRow("10") << 10u << 272u << 0 << 1u << QStringLiteral("%");
        QTest::newRow("12") << 12u << 274u << 1 << 100u << QStringLiteral("%");
        QTest::newRow("15") << 15u << 277u << 1 << 1u << QString();
        QTest::newRow("31") << 31u << 293u << 1 << 1u << QString();
        QTest::newRow("32") << 32u << 2725u << 1 << 1u << QString();
        QTest::newRow("33") << 33u << 294u << 1 << 1u << QString();
        QTest::newRow("38") << 38u << 299u << 1 << 1u << QString();
        QTest::newRow("39") << 39u << 270u << 0 << 1u << QString();
        QTest::newRow("44") << 44u << 304u << 1 << 1u << QString();
        QTest::newRow("50") << 50u << 2723u << 1 << 1u << QString();
        QTest::newRow("57") << 57u << 4844u << 0 << 1u << QString();
        QTest::newRow("80") << 80u << 6671u << 1 << 100u << QStringLiteral("%");
        QTest::newRow("84") << 84u << 2709u << 1 << 100u << QStringLiteral("%");
        QTest::newRow("86") << 86u << 6700u << 1 << 100u << QStringLiteral("%");
        QTest::newRow("91") << 91u << 7537u << 1 << 1u << QString();
        QTest::newRow("99") << 99u << 4843u << 0 << 1u << QString();
    }
    void describesAttributeIds()
    {
        QFETCH(quint32, id);
        const auto info = GetItemAttTypeInfo(id);
        QVERIFY(info);
        QCOMPARE(info->attributeId, id);
        QTEST(info->textId, "textId");
        QTEST(int(info->listed), "listed");
        QTEST(info->scale, "scale");
        QTEST(info->suffix, "suffix");
        QTEST(GetItemAttTextId(id), "textId");
    }

    void leavesUndescribedIdsEmpty()
    {
        // The list takes in ids next to described ones, such as 7 and 58, and one that the renewal
        // tests set on items, 45. 100000 goes beyond the 8 bits that ids are cast to in
        // Attributes.
        const quint32 empty[] = {0, 7, 45, 46, 47, 51, 56, 58, 73, 87, 90, 92, 98, 100, 103, 104, 255, 100000};
        for (quint32 id : empty) {
            QVERIFY2(!GetItemAttTypeInfo(id), qPrintable(QString::number(id)));
            QCOMPARE(GetItemAttTextId(id), 0u);
        }
    }

    void putsTheTextAttributeIntoTheDescriptionAsItStands_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << QStringLiteral("It reads: %s.") << QByteArray("hello") << QStringLiteral("It reads: hello.");
        // The inserted text must not be read as a format itself, so its own percent signs come
        // through unchanged.
        QTest::newRow("format signs in the text") << QStringLiteral("It reads: %s.") << QByteArray("%s %n %d %1")
                                                  << QStringLiteral("It reads: %s %n %d %1.");
        QTest::newRow("no place") << QStringLiteral("A stone.") << QByteArray("x") << QStringLiteral("A stone.");
        QTest::newRow("no text") << QStringLiteral("[%s]") << QByteArray() << QStringLiteral("[]");
        // Four bytes become two characters after "ma": the attribute is decoded as UTF-8, not byte
        // by byte.
        QTest::newRow("utf-8") << QStringLiteral("%s") << QByteArray("ma\xc3\xa7\xc3\xa3") << QStringLiteral("ma\u00e7\u00e3");
    }
    void putsTheTextAttributeIntoTheDescriptionAsItStands()
    {
        QFETCH(QString, description);
        QFETCH(QByteArray, text);
        Item item = Make(Stone);
        if (!text.isEmpty())
            item.SetAttributeBytes(89, text);
        QTEST(item.FormatDescription(description), "expected");
    }

    void drawsIntegersWithinEitherOrderOfBounds_data()
    {
        QTest::addColumn<quint32>("a");
        QTest::addColumn<quint32>("b");
        QTest::newRow("reversed") << 5000u << 2000u;
        QTest::newRow("ordered") << 2000u << 5000u;
        QTest::newRow("equal") << 7u << 7u;
        // The number of values here is 2^32, which wraps to 0 in 32 bits, so a span computed there
        // as hi - lo + 1 would be lost.
        QTest::newRow("full range") << 0u << 0xffffffffu;
    }
    void drawsIntegersWithinEitherOrderOfBounds()
    {
        QFETCH(quint32, a);
        QFETCH(quint32, b);
        const quint32 lo = qMin(a, b), hi = qMax(a, b);
        bool sawLow = false, sawHigh = false;
        for (int i = 0; i < 20000; ++i) {
            const quint32 v = RandomSource::Integer(a, b);
            QVERIFY(v >= lo && v <= hi);
            sawLow |= v == lo;
            sawHigh |= v == hi;
        }
        // Only the equal row has so narrow a range. With 3001 possible values 20000 draws can miss
        // an end, and over the full range they nearly always would, so the ends are not asked for
        // there.
        if (hi - lo < 100) {
            QVERIFY(sawLow);
            QVERIFY(sawHigh);
        }
    }
};

QTEST_GUILESS_MAIN(TestItem)
#include "tst_item.moc"
