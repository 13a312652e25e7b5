// The bestiary and loot-flag messages, read through the real receive pump
// from frames written by hand from the message tables, each followed in its
// frame by a world-light message (0x48): when that takes effect, the message
// read exactly its own bytes; when a malformed one ends its frame, it does
// not, and neither the database nor a window was touched. The windows are a
// recording fake. Then the requests on the wire.
#include "MessageFixture.h"
#include "RecordingBestiaryWindows.h"
#include "RequestTable.h"

#include "bestiary/BestiaryDatabase.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/ItemTypeDatabase.h"
#include "fixtures/BigEndianWriter.h"
#include "fixtures/MonsterFileWriter.h"
#include "net/GameConnection.h"

#include "BestiaryScene.h"
#include "SampleWorld.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace MessageFixture;
using namespace WorldFixture;

namespace {

// Feeds hand-built server messages to the client and compares the stored results as text. Builders
// such as Details, Block and Seal assemble the bytes in wire order, and the data tables pair them
// with the expected state and window calls. The Describe overloads then read that state back from
// the singletons BestiaryDatabase, PlayerSession and ItemTypeDatabase. Since the rows share those
// singletons, init() puts them back before each row. The last tables go the other way: they check
// the bytes the client sends and what the test server's scene answers.
enum : quint32 { Rat = 1, Wolf = 2, Ghost = 3, Unknown = 99 };

// What the database holds of a monster, in one line.
QString Describe(const MobInfo &m)
{
    // Eight resistances come out as a comma list; the ninth value of the message is held apart in
    // resistanceExtra and printed after the x.
    QStringList res;
    for (auto r : m.resistances)
        res << QString::number(r);
    QStringList loot;
    for (const auto &l : m.loot)
        loot << QStringLiteral("%1:%2").arg(l->itemTypeId).arg(l->lootClass);
    // A rat with 5 of 100 kills, difficulty 2 and details up to date starts "5/100 d2 n0".
    // Expected strings in the tables depend on this exact layout, spaces included, so a change
    // here means changing them too.
    return QStringLiteral("%1/%2 d%3 n%4 | %5 %6 %7 %8 %9 %10 %11 | %12 x%13 | %14")
        .arg(m.killCount).arg(m.killsNeeded).arg(m.difficulty).arg(m.needsDetails)
        .arg(m.health).arg(m.experience).arg(m.speed).arg(m.armor).arg(m.attackDistance).arg(m.level).arg(m.points)
        .arg(res.join(QLatin1Char(','))).arg(m.resistanceExtra).arg(loot.join(QLatin1Char(' ')));
}

// Picks the state a row wants to see by a short key: "totals", "seals", "seal" plus a category,
// "items", or "mob" plus an id. A mob id must be in the database, because the last line
// dereferences the result of GetMob.
QString Describe(const QString &what)
{
    BestiaryDatabase &b = BestiaryDatabase::Instance();
    if (what == QLatin1String("totals"))
        return QStringLiteral("%1/%2 %3/%4 price %5")
            .arg(b.pointsCurrent).arg(b.pointsMax).arg(b.sealsAssigned).arg(b.sealSlots)
            .arg(PlayerSession::Instance().sealRemovalPrice);
    // This prefix also matches "seals", so that key is told apart by comparing the whole word; its
    // tail is not a number.
    if (what.startsWith(QLatin1String("seal"))) {
        // "seals" for all of them, "seal4" for one.
        const bool one = what != QLatin1String("seals");
        QStringList seals;
        // A category that was never stored yields an empty string, which is what the "seal9" row
        // expects.
        for (const auto &[id, s] : b.Seals())
            if (!one || id == what.mid(4).toUInt())
                seals << QStringLiteral("%1:%2,%3,%4,%5,%6,%7")
                         .arg(id).arg(s->nameTextId).arg(s->descriptionTextId).arg(s->imageId).arg(s->unlockPrice)
                         .arg(s->state).arg(s->sealLookType);
        return seals.join(QLatin1Char(' '));
    }
    if (what == QLatin1String("items")) {
        QStringList items;
        // Each type prints its ignore flag, then its track flag: "104:10" is ignored and not
        // tracked. FindType is dereferenced unchecked, so both types must have been loaded by
        // initTestCase().
        for (quint32 id : {quint32(Coins), quint32(Chair)}) {
            const ItemType *t = ItemTypeDatabase::Instance().FindType(id);
            items << QStringLiteral("%1:%2%3").arg(id).arg(t->lootIgnored).arg(t->lootTracked);
        }
        // The tracked set is kept apart from the flags on the types, so it is printed as well; an
        // update that reached one but not the other shows up as a mismatch.
        QStringList set;
        for (quint32 id : ItemTypeDatabase::Instance().GetTrackedDrops())
            set << QString::number(id);
        return items.join(QLatin1Char(' ')) + QStringLiteral(" set ") + set.join(QLatin1Char(','));
    }
    return Describe(*b.GetMob(what.mid(3).toUInt()));
}

// Every malformed row is short even of what the probe's six bytes add.

// A seal of the overview: category, then values A to F.
Wire &Seal(Wire &w, quint8 category, quint32 state, quint32 look = 0)
{
    // Writes 25 bytes: one for the category and six values of four. The ids derive from the
    // category, so category 2 gives 502, 602, 702 and price 20, and a swapped field or seal is
    // visible in the result.
    return w.U8(category).U32(500 + category).U32(600 + category).U32(700 + category).U32(category * 10).U32(state).U32(look);
}

// Starts a details message with the 11 bytes present at any kill count. What must follow depends
// on kills against the needed count in the database: nothing below 5 per cent, Block and a loot
// list from 5, and Resistances between those two from 50.
Wire Details(quint32 mob, quint32 kills, quint8 difficulty = 2)
{
    return Wire().U8(0x6e).U8(4).U32(mob).U32(kills).U8(difficulty);
}
// health, experience, speed, armor, distance, level, points: 17 bytes.
Wire &Block(Wire &w) { return w.U32(1500).U32(0xFFFFFFFEu).U16(210).U16(0xFFFF).U8(0xFF).U16(35).U16(25); }
// Nine single bytes, chosen to cover both ends of the signed range. The cast keeps the bit
// pattern, so -20 travels as 0xEC and must be read back as -20.
Wire &Resistances(Wire &w)
{
    for (int v : {10, -20, 0, 127, -128, 1, -1, 5, -6})
        w.U8(quint8(qint8(v)));
    return w;
}

// The rat as loaded and not yet touched by a message: -1 stands in the unread fields, and n1 says
// its details are still to be fetched.
const QString kFreshRat = QStringLiteral("0/100 d-1 n1 | -1 -1 -1 -1 -1 -1 -1 | 0,0,0,0,0,0,0,0 x0 | ");

} // namespace

class tst_BestiaryMessages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    // Qt calls the slot with the _data suffix to fill the table, then runs the test once per row
    // with init() before each.
    void messagesReadExactlyTheirFields_data();
    void messagesReadExactlyTheirFields();
    void malformedMessagesEndTheirFrame_data();
    void malformedMessagesEndTheirFrame();
    void killProgress_data();
    void killProgress();
    void requestsOnTheWire_data();
    void requestsOnTheWire();
    void testServerAnswersTheClientsRequests_data();
    void testServerAnswersTheClientsRequests();

private:
    QTemporaryDir m_dir;
    Receiver<RecordingBestiaryWindows> m_f;
    // Copies taken right after loading, from which init() restores the monsters.
    std::map<quint32, MobInfo> m_fresh;
};

// The order matters: the monster file must exist before Load(), and the copies must be taken
// before a message can change a monster.
void tst_BestiaryMessages::initTestCase()
{
    QVERIFY(LoadData());
    // The third number is the kills needed: 100 for the rat makes kills equal per cent, 20 for the
    // wolf is easily exceeded, and 0 for the ghost tests the division.
    QVERIFY(FixtureFiles::Write(m_dir.filePath(QStringLiteral("korvalithe.mob")),
                                MonsterFileWriter::Encode({{Rat, 21, 100, 2, 0, QStringLiteral("Rat")},
                                                           {Wolf, 22, 20, 3, 0, QStringLiteral("Wolf")},
                                                           {Ghost, 23, 0, 4, 0, QStringLiteral("Ghost")}})));
    BestiaryDatabase::Instance().SetFolder(m_dir.path());
    QVERIFY(BestiaryDatabase::Instance().Load());
    for (const auto &[id, mob] : BestiaryDatabase::Instance().Monsters())
        m_fresh[id] = *mob;
    QVERIFY(m_f.Start());
}

void tst_BestiaryMessages::cleanupTestCase()
{
    m_f.Stop();
}

void tst_BestiaryMessages::init()
{
    m_f.Reset();
    // Assigns into the existing objects instead of replacing them, so pointers to a monster stay
    // valid.
    for (const auto &[id, mob] : BestiaryDatabase::Instance().Monsters())
        *mob = m_fresh[id];
    BestiaryDatabase &b = BestiaryDatabase::Instance();
    b.pointsCurrent = b.pointsMax = b.sealSlots = b.sealsAssigned = 0;
    PlayerSession::Instance().sealRemovalPrice = 0;
    // Category 4 exists before each row with default values, so the single-seal message has
    // something to update. It also appears as the last entry in the "seals" row, with state -1.
    auto seal = std::make_shared<BestiaryItem>();
    seal->category = 4;
    b.SetCategoryProgress(seal);
    ItemTypeDatabase &types = ItemTypeDatabase::Instance();
    for (quint32 id : {quint32(Coins), quint32(Chair)}) {
        types.FindType(id)->lootIgnored = 0;
        types.FindType(id)->lootTracked = 0;
        types.SetTrackedDrop(id, false);
    }
}

void tst_BestiaryMessages::messagesReadExactlyTheirFields_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("calls");
    // One builder serves many rows: assigning a new Wire or Details starts a new message, and rows
    // that follow without one reuse the same bytes to look at another part of the state.
    Wire w;

    QTest::newRow("a new kill count marks the details stale and asks the tracker")
        << Wire().U8(0x6e).U8(3).U32(Rat).U32(7).Bytes() << "mob1"
        << "7/100 d-1 n1 | -1 -1 -1 -1 -1 -1 -1 | 0,0,0,0,0,0,0,0 x0 | " << QStringList{"kill tracker"};
    QTest::newRow("the same kill count changes nothing") << Wire().U8(0x6e).U8(3).U32(Rat).U32(0).Bytes() << "mob1"
                                                         << kFreshRat << QStringList{};
    QTest::newRow("the kill count of an unknown monster") << Wire().U8(0x6e).U8(3).U32(Unknown).U32(5).Bytes()
                                                          << "mob1" << kFreshRat << QStringList{};

    // 3 of 100 is 3 per cent, so the message ends at the difficulty. That byte is signed: 0xFE is
    // stored as -2.
    QTest::newRow("details below 5 per cent: kills and difficulty only")
        << Details(Rat, 3, 0xFE).Bytes() << "mob1"
        << "3/100 d-2 n0 | -1 -1 -1 -1 -1 -1 -1 | 0,0,0,0,0,0,0,0 x0 | " << QStringList{"mob 1"};
    w = Details(Rat, 5);
    // The loot list is a 16-bit count, then five bytes per entry: a type id and a class. An entry
    // with type id 0 is kept, giving "0:2".
    Block(w).U16(2).U32(Coins).U8(0).U32(0).U8(2);
    QTest::newRow("details from 5 per cent: the block and the loot")
        << w.Bytes() << "mob1"
        << "5/100 d2 n0 | 1500 -2 210 -1 -1 35 25 | 0,0,0,0,0,0,0,0 x0 | 104:0 0:2" << QStringList{"mob 1"};
    w = Details(Rat, 50);
    Resistances(Block(w)).U16(0);
    QTest::newRow("details from 50 per cent: also the nine signed values")
        << w.Bytes() << "mob1"
        << "50/100 d2 n0 | 1500 -2 210 -1 -1 35 25 | 10,-20,0,127,-128,1,-1,5 x-6 | " << QStringList{"mob 1"};
    // 30 kills against 20 needed is capped at 100 per cent, so the full message is expected, and
    // the needed count becomes 30.
    w = Details(Wolf, 30);
    Resistances(Block(w)).U16(1).U32(Chair).U8(1);
    QTest::newRow("more kills than needed: 100 per cent, needed raised")
        << w.Bytes() << "mob2"
        << "30/30 d2 n0 | 1500 -2 210 -1 -1 35 25 | 10,-20,0,127,-128,1,-1,5 x-6 | 106:1" << QStringList{"mob 2"};
    // With 0 needed and 0 killed the progress must be 0. Were it taken as complete, the reader
    // would want a block here and run into the probe.
    QTest::newRow("nothing killed of a monster that needs nothing: 0 per cent")
        << Details(Ghost, 0).Bytes() << "mob3"
        << "0/0 d2 n0 | -1 -1 -1 -1 -1 -1 -1 | 0,0,0,0,0,0,0,0 x0 | " << QStringList{"mob 3"};

    w = Wire();
    // Three totals, the 16-bit price, then three kill entries of eight bytes. The unknown monster
    // sits in the middle, so it has to be read past for the wolf and the seals to be found.
    w.U8(0x6e).U8(2).U32(120).U32(900).U32(3).U16(15).U16(3).U32(Rat).U32(9).U32(Unknown).U32(4).U32(Wolf).U32(20);
    // The innermost call runs first, so the count goes out before seals 1, 2 and 3. Their states
    // are 0, 7 and 0x80000000; read as signed the last is negative, so only seal 2 counts as
    // assigned, giving 1/3.
    Seal(Seal(Seal(w.U16(3), 1, 0), 2, 7, 88), 3, 0x80000000u);
    QTest::newRow("the overview: totals, removal price and seals; E above 0 counts")
        << w.Bytes() << "totals" << "120/900 1/3 price 15" << QStringList{"kill tracker"};
    QTest::newRow("the overview's seals, stored by category")
        << w.Bytes() << "seals"
        << "1:501,601,701,10,0,0 2:502,602,702,20,7,88 3:503,603,703,30,-2147483648,0 4:0,0,0,0,-1,0"
        << QStringList{"kill tracker"};
    QTest::newRow("the overview's kill counts are written without a notice each")
        << w.Bytes() << "mob1" << "9/100 d-1 n1 | -1 -1 -1 -1 -1 -1 -1 | 0,0,0,0,0,0,0,0 x0 | "
        << QStringList{"kill tracker"};
    w = Wire();
    w.U8(0x6e).U8(2).U32(1).U32(2).U32(3).U16(0).U16(0).U16(0);
    QTest::newRow("an overview without entries zeroes the kill counts") << w.Bytes() << "totals"
                                                                        << "1/2 0/3 price 0" << QStringList{"kill tracker"};

    // Here the assigned seals (2) precede the slots (6). The overview carries just the slots and
    // leaves the assigned number to be counted.
    QTest::newRow("totals carry 4 before 3") << Wire().U8(0x6e).U8(5).U32(10).U32(20).U32(2).U32(6).Bytes()
                                             << "totals" << "10/20 2/6 price 0" << QStringList{};
    w = Wire();
    // Only state and look change on seal 4; its text ids, image and price stay 0 from init(). The
    // four totals come after it in the same message.
    w.U8(0x6e).U8(6).U8(4).U32(Wolf).U32(77).U32(11).U32(22).U32(1).U32(5);
    QTest::newRow("one seal takes its state and look, then the totals")
        << w.Bytes() << "seal4" << "4:0,0,0,0,2,77" << QStringList{"seals"};
    QTest::newRow("one seal: totals 4 before 3") << w.Bytes() << "totals" << "11/22 1/5 price 0" << QStringList{"seals"};
    w = Wire();
    // Category 9 is not in the database. Its values and the totals must still be consumed, and the
    // window is told all the same.
    w.U8(0x6e).U8(6).U8(9).U32(1).U32(1).U32(0).U32(0).U32(0).U32(0);
    QTest::newRow("a seal never sent is not made") << w.Bytes() << "seal9" << "" << QStringList{"seals"};

    w = Wire();
    // Two lists, each with a 32-bit count: ignored types, then tracked ones. The unknown id is
    // skipped without losing its place in the first list.
    w.U8(0x69).U32(2).U32(Coins).U32(Unknown).U32(1).U32(Chair);
    QTest::newRow("the loot lists set flags and the tracked set")
        << w.Bytes() << "items" << "104:10 106:01 set 106" << QStringList{"loot tracker"};
    QTest::newRow("the ignore flag of one type") << Wire().U8(0x6a).U32(Coins).U8(1).Bytes() << "items"
                                                 << "104:10 106:00 set " << QStringList{"loot flags"};
    QTest::newRow("the track flag of one type") << Wire().U8(0x6c).U32(Chair).U8(1).Bytes() << "items"
                                                << "104:00 106:01 set 106"
                                                << QStringList{"loot tracker", "loot check 106 1", "loot flags"};
    QTest::newRow("flags of an unknown type") << Wire().U8(0x6c).U32(Unknown).U8(1).Bytes() << "items"
                                              << "104:00 106:00 set " << QStringList{};
}

void tst_BestiaryMessages::messagesReadExactlyTheirFields()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, what);
    m_f.Deliver(message + Probe());
    QTEST(Describe(what), "state");
    QTEST(m_f.windows->calls, "calls");
    // The light reaches this level only if the probe was read from its own first byte, so one byte
    // too many or too few in the message fails here.
    QCOMPARE(m_f.Light(), kProbeLevel);
}

void tst_BestiaryMessages::malformedMessagesEndTheirFrame_data()
{
    QTest::addColumn<QByteArray>("message");
    Wire w;
    // The kill count has one byte of its own. Even with the probe's opcode taken as the second,
    // the count is far above what the remaining bytes can hold.
    QTest::newRow("an overview without its kill count") << Wire().U8(0x6e).U8(2).U32(1).U32(2).U32(3).U16(0).U8(0).Bytes();
    w = Wire();
    // Four entries need 32 bytes; 12 follow, or 18 with the probe.
    w.U8(0x6e).U8(2).U32(1).U32(2).U32(3).U16(0).U16(4).U32(Rat).U32(5).U32(0);
    QTest::newRow("an overview promising more kills than 8 bytes each") << w.Bytes();
    w = Wire();
    // One seal needs 25 bytes and 10 are left with the probe. The kill entry before it is
    // complete, so this row also shows that the rat's 5 kills are not stored early.
    w.U8(0x6e).U8(2).U32(1).U32(2).U32(3).U16(0).U16(1).U32(Rat).U32(5).U16(1).U32(0);
    QTest::newRow("an overview promising more seals than 25 bytes each") << w.Bytes();
    w = Wire();
    w.U8(0x6e).U8(2).U32(1).U32(2).U32(3).U16(0).U16(1).U32(Rat).U32(5);
    QTest::newRow("an overview without its seal count") << w.Bytes();
    QTest::newRow("details at 5 per cent short of the block") << Details(Rat, 5).U32(1).U32(2).Bytes();
    w = Details(Rat, 50);
    Block(w);
    QTest::newRow("details at 50 per cent short of the nine values") << w.Bytes();
    w = Details(Rat, 5);
    Block(w).U16(4).U32(Coins).U8(0).U32(1);  // with the probe's six bytes, 15 of 20
    QTest::newRow("details promising more loot than 5 bytes each") << w.Bytes();
    w = Details(Rat, 5);
    Block(w).U8(0);
    QTest::newRow("details without the loot count") << w.Bytes();
    // The length of what follows is unknown to this client: the frame ends.
    w = Details(Unknown, 100);
    Resistances(Block(w)).U16(1).U32(Chair).U8(1);
    QTest::newRow("details of an unknown monster") << w.Bytes();
    QTest::newRow("details of an unknown monster without its blocks") << Details(Unknown, 1).Bytes();
    QTest::newRow("another kind") << Wire().U8(0x6e).U8(9).Bytes();
    QTest::newRow("loot lists without a count") << Wire().U8(0x69).U16(0).Bytes();
    QTest::newRow("loot lists promising more ids than 4 bytes each") << Wire().U8(0x69).U32(5).U32(Coins).U32(0).Bytes();
    // The first list is complete, but the second needs 12 bytes and has 10 with the probe. Coins
    // must not end up ignored.
    QTest::newRow("loot lists with a second list too long")
        << Wire().U8(0x69).U32(1).U32(Coins).U32(3).U32(Chair).Bytes();
}

void tst_BestiaryMessages::malformedMessagesEndTheirFrame()
{
    QFETCH(QByteArray, message);
    m_f.ExpectRefused(message);
    // Compared with the state init() leaves, so a message applied halfway before the error was
    // noticed would show.
    QCOMPARE(Describe(QStringLiteral("mob1")), kFreshRat);
    QCOMPARE(Describe(QStringLiteral("totals")), QStringLiteral("0/0 0/0 price 0"));
    QCOMPARE(Describe(QStringLiteral("items")), QStringLiteral("104:00 106:00 set "));
    // The next frame is read from its first byte.
    m_f.Deliver(Probe());
    QCOMPARE(m_f.Light(), kProbeLevel);
}

void tst_BestiaryMessages::killProgress_data()
{
    QTest::addColumn<quint32>("kills");
    QTest::addColumn<quint32>("needed");
    QTest::addColumn<quint32>("percent");
    // A needed count of 0 gives 0 and must not divide.
    QTest::newRow("nothing") << 0u << 0u << 0u;
    QTest::newRow("3 of 100") << 3u << 100u << 3u;
    QTest::newRow("49.9 per cent truncates") << 499u << 1000u << 49u;
    QTest::newRow("beyond the needed") << 120u << 100u << 100u;
    // Kills times 100 does not fit in 32 bits here, so the product needs a wider type.
    QTest::newRow("no 32-bit wrap") << 0xFFFFFFFFu << 0xFFFFFFFFu << 100u;
    QTest::newRow("large counts") << 0x80000000u << 0xFFFFFFFFu << 50u;
}

void tst_BestiaryMessages::killProgress()
{
    QFETCH(quint32, kills);
    QFETCH(quint32, needed);
    QTEST(GameConnection::KillProgressPercent(kills, needed), "percent");
}

void tst_BestiaryMessages::requestsOnTheWire_data()
{
    RequestTable::Columns();
    // Numbers go out with the low byte first: 42 is 2a 00 00 00.
    RequestTable::Add("select a monster", Hex("6e 00 2a000000"), [](GameConnection &c) { c.SendBestiarySelect(42); });
    RequestTable::Add("a seal's action with a monster", Hex("6e 01 03000000 07000000"),
                      [](GameConnection &c) { c.SendBestiaryPowerAction(3, 7); });
    RequestTable::Add("a seal's action without one", Hex("6e 01 05000000 00000000"),
                      [](GameConnection &c) { c.SendBestiaryPowerAction(5, 0); });
    RequestTable::Add("ignore a loot", Hex("22 01 68000000"), [](GameConnection &c) { c.SendSetLootIgnore(1, 104); });
    // The byte after the opcode is the action, here 2, and the type id follows: 106 is 6a.
    RequestTable::Add("stop tracking a loot", Hex("23 02 6a000000"),
                      [](GameConnection &c) { c.SendSetLootTrack(2, 106); });
}

void tst_BestiaryMessages::requestsOnTheWire()
{
    RequestTable::Compare();
}

void tst_BestiaryMessages::testServerAnswersTheClientsRequests_data()
{
    // The number selects a case of the switch in the test, so rows and cases must be kept in step.
    QTest::addColumn<int>("request");
    QTest::addColumn<QString>("answer");  // the first answer's opcode and sub-code, or its opcode
    // The sample world's wolf is monster 2, its second seal the filled one.
    QTest::newRow("the wolf's selection: its details") << 0 << "6e04";
    QTest::newRow("an attack on the scene's monster: a rat kill") << 1 << "6e03";
    QTest::newRow("the action on a seal: its totals") << 2 << "6e06";
    QTest::newRow("ignoring a loot type: the new flag") << 3 << "6a";
}

void tst_BestiaryMessages::testServerAnswersTheClientsRequests()
{
    QFETCH(int, request);
    QFETCH(QString, answer);
    constexpr quint32 kMonster = 0x40000007;
    // The scene is called directly, without a socket. It is given the same monster id that request
    // 1 attacks.
    BestiaryScene scene(SampleWorld::Bestiary(), kMonster);
    const QByteArray sent = WorldWire::Capture([request](GameConnection &c) {
        switch (request) {
        case 0: c.SendBestiarySelect(2); break;
        case 1: c.SendAttack(kMonster); break;
        case 2: c.SendBestiaryPowerAction(2, 0); break;
        default: c.SendSetLootIgnore(1, 3031); break;
        }
    });
    QVERIFY(!sent.isEmpty());
    // As the server receives it: behind the 12 header bytes.
    const QList<QByteArray> answers = scene.Answer(quint8(sent[0]), QByteArray(12, '\0') + sent);
    QVERIFY(!answers.isEmpty());
    // Only the leading bytes named by the row are compared: "6e04" is two bytes, "6a" one. The
    // rest of the answer is not looked at.
    QCOMPARE(QString::fromLatin1(answers.front().left(answer.size() / 2).toHex()), answer);
}

QTEST_MAIN(tst_BestiaryMessages)
#include "tst_bestiarymessages.moc"
