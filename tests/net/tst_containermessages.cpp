// The container, corpse, equipment-slot, death-text and depot messages, read
// through the real receive pump from frames written by hand from the message
// tables. A frame ends with a world-light message (0x48) as its probe: when
// the probe takes effect, the messages before it read exactly their bytes;
// when it does not, the rest of the frame was dropped.
#include "WorldSession.h"
#include "RecordingContainerWindows.h"
#include "SampleStores.h"
#include "WorldWire.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/Container.h"
#include "data/Item.h"
#include "fixtures/SampleDataSet.h"
#include "net/GameConnection.h"
#include "net/PlayerWindows.h"

#include <QtTest>

using namespace SampleData;

namespace {

using WorldWire::Probe;

// Item records: a stack of coins, a sword, a bag, a corpse (with its look byte).
QByteArray CoinsRecord(quint8 count) { return Wire().U16(GoldCoins).U8(count).U8(0); }
// The record has no count byte, so it takes three bytes where a coins record takes four. Only the
// item type tells a reader how long a record is.
QByteArray SwordRecord() { return Wire().U16(Sword).U8(0); }
QByteArray BagRecord() { return Wire().U16(Bag).U8(0); }
// The three rows that send type 999 as a record all expect the frame to end there: its length
// cannot be told, so nothing behind it can be found.
QByteArray UnknownRecord() { return Wire().U16(999).U8(0); }

// Counts the money refreshes and answers the other calls with nothing. The test only constructs it
// and hands it to nobody, so the calls reach it through its PlayerWindows base.
class RecordingMoney : public PlayerWindows
{
public:
    int moneyUpdates = 0;
    void UpdatePlayerInfo() override {}
    void UpdateExpPerHour() override {}
    void RefreshSkills() override {}
    void ShowPlayerInfo(bool, bool) override {}
    void UpdateHotkeyBar() override {}
    void SetPvpMode(std::uint8_t) override {}
    bool ShowHouseMessage(const QString &) override { return false; }
    void UpdateMoney() override { ++moneyUpdates; }
    void UpdateSkillLevels() override {}
};

} // namespace

// Qt runs init() and cleanup() around every data row, so each row starts with a new session, new
// containers and an empty call list. Only the sample stores and the connection live on from row to
// row.
class tst_ContainerMessages : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, before any init(). The stores have to be open by then, because init() makes its
    // items by type; if this check fails, Qt runs none of the tests.
    void initTestCase() { QVERIFY(SampleStores::WriteAndOpen(m_data.filePath(QStringLiteral("gamedata")))); }
    void init();
    void cleanup();
    void containerOpenFillsTheContainerAndShowsIt_data();
    void containerOpenFillsTheContainerAndShowsIt();
    void containerCloseHidesAndKeepsTheContainer_data();
    void containerCloseHidesAndKeepsTheContainer();
    void cellMessagesSetAndClearOneCell_data();
    void cellMessagesSetAndClearOneCell();
    void containerOfATypeBecomesTheLootOrTheTileContainer_data();
    void containerOfATypeBecomesTheLootOrTheTileContainer();
    void closingTileAndLootAsksTheirWindows();
    void equipmentPairsFillOrEmptyTheirSlot_data();
    void equipmentPairsFillOrEmptyTheirSlot();
    void depotMessagesAreReadWholeAndPassedOn_data();
    void depotMessagesAreReadWholeAndPassedOn();
    void withoutAWindowTheMessagesAreReadAndDropped();
    void moneyChangesRefreshTheEquipmentWindow();

private:
    // Delivers each content as one frame; the state's light level tells
    // which probe took effect last.
    void Deliver(const QList<QByteArray> &frames) { QVERIFY(WorldWire::Deliver(m_connection, frames)); }
    GameState &State() { return m_session->State(); }
    // The same object that init() puts in equipment[12], so a change made through either is seen
    // through both.
    std::shared_ptr<Container> Bag1() const { return m_bag; }

    std::unique_ptr<WorldFixture::Session> m_session;
    std::unique_ptr<RecordingContainerWindows> m_windows;
    std::shared_ptr<Container> m_bag;
    QTemporaryDir m_data;
    // Shared by all rows: a row whose frame was cut short is followed by the next row on this same
    // connection.
    GameConnection m_connection;
};

void tst_ContainerMessages::init()
{
    // The session comes first, as State() reads through it.
    m_session = std::make_unique<WorldFixture::Session>();
    m_windows = std::make_unique<RecordingContainerWindows>();
    GameState &s = State();
    m_bag = std::dynamic_pointer_cast<Container>(CreateItem(Bag, 1));
    // Container locations count bags from 1 and the equipment records from 12: location 1 is
    // record 12, location 2 is record 13.
    s.equipment[12] = m_bag;               // bag 1: location 1
    s.equipment[13] = CreateItem(Sword, 1);  // bag 2 holds no container
    s.tileContainer = std::dynamic_pointer_cast<Container>(CreateItem(Bag, 1));
    s.lootContainer = std::dynamic_pointer_cast<Container>(CreateItem(Corpse, 1));
    // The probes send level 1, so 0 afterwards means that no probe took effect.
    s.worldLightLevel = 0;
}

// Lets go in the reverse order of init(). The windows may be gone already, as one test drops them
// itself; resetting an empty pointer does nothing.
void tst_ContainerMessages::cleanup()
{
    m_windows.reset();
    m_session.reset();
}

void tst_ContainerMessages::containerOpenFillsTheContainerAndShowsIt_data()
{
    QTest::addColumn<QByteArray>("message");
    // The container the test looks at, not always the one the message names. Rows that address a
    // place without a container look at bag 1 instead, which must stay as it was.
    QTest::addColumn<int>("location");
    QTest::addColumn<QString>("contents");  // type:count per slot, "-" for empty
    QTest::addColumn<QStringList>("calls");
    // The light level expected at the end: 1 when the message was read exactly, 0 when the rest of
    // its frame was dropped. -1 asks for the probe in a second frame, which must then take effect.
    QTest::addColumn<int>("probe");
    // The count and its records, as they follow opcode, location and open flag: 1 + 4 + 3 = 8
    // bytes.
    const QByteArray two = Wire().U8(2).Raw(CoinsRecord(7)).Raw(SwordRecord());
    QTest::newRow("a bag is filled and shown") << Wire().U8(0x80).U8(1).U8(1).Raw(two).Bytes() << 1
                                               << "120:7 140:1 - - - - - - - -" << QStringList{"show 1 1"} << 1;
    QTest::newRow("the tile container") << Wire().U8(0x80).U8(6).U8(1).Raw(two).Bytes() << 6
                                        << "120:7 140:1 - - - - - - - -" << QStringList{"show 6 1"} << 1;
    QTest::newRow("the loot shows the loot window") << Wire().U8(0x80).U8(7).U8(1).U8(1).Raw(SwordRecord()).Bytes()
                                                    << 7 << "140:1" << QStringList{"show 7 1"} << 1;
    // Eleven coin records with counts 1 to 11 for a bag of ten slots. The last finds no slot, yet
    // its four bytes must still be read, or the probe would be missed.
    Wire eleven;
    eleven.U8(0x80).U8(1).U8(1).U8(11);
    for (int i = 0; i < 11; ++i)
        eleven.Raw(CoinsRecord(quint8(i + 1)));
    QTest::newRow("records beyond the capacity are dropped") << eleven.Bytes() << 1 << "120:1 120:2 120:3 120:4 120:5 120:6 120:7 120:8 120:9 120:10"
                                                             << QStringList{"show 1 1"} << 1;
    // With the flag at 0 the message ends there. A reader that still looked for a count would take
    // the probe's opcode for it.
    QTest::newRow("open flag 0 changes nothing") << Wire().U8(0x80).U8(1).U8(0).Bytes() << 1 << "-"
                                                 << QStringList() << 1;
    // The server sends the records even where this client holds no
    // container: they are read to their end and dropped.
    QTest::newRow("an empty quiver slot drops its records") << Wire().U8(0x80).U8(0).U8(1).Raw(two).Bytes() << 1
                                                            << "-" << QStringList() << 1;
    QTest::newRow("a bag slot holding no container drops its records")
        << Wire().U8(0x80).U8(2).U8(1).Raw(two).Bytes() << 1 << "-" << QStringList() << 1;
    // Dropping records still means decoding them, since their lengths differ. An unknown type
    // therefore ends the frame even where nothing would have been stored.
    QTest::newRow("no container there and an unknown record type is refused")
        << Wire().U8(0x80).U8(2).U8(1).U8(1).Raw(UnknownRecord()).Bytes() << 1 << "-" << QStringList() << 0;
    QTest::newRow("a location above 7 drops the rest of the frame")
        << Wire().U8(0x80).U8(8).U8(1).U8(0).Bytes() << 1 << "-" << QStringList() << 0;
    // Each record opens with a two-byte type, so four records need at least eight bytes. Fewer are
    // left here, and the count is refused before the bag is touched.
    QTest::newRow("a count above half the bytes left is refused")
        << Wire().U8(0x80).U8(1).U8(1).U8(4).Raw(CoinsRecord(1)).Bytes() << 1 << "-" << QStringList() << 0;
    // In the same frame the probe's opcode 0x48 would be read as a count of 72, hence the -1.
    QTest::newRow("a missing count is refused") << Wire().U8(0x80).U8(1).U8(1).Bytes() << 1 << "-" << QStringList()
                                                << -1;
    // The first record is good, but the second spoils the whole message: the bag is neither shown
    // nor marked open.
    QTest::newRow("an unknown item type stores nothing")
        << Wire().U8(0x80).U8(1).U8(1).U8(2).Raw(SwordRecord()).Raw(UnknownRecord()).Bytes() << 1 << "-"
        << QStringList() << 0;
}

void tst_ContainerMessages::containerOpenFillsTheContainerAndShowsIt()
{
    QFETCH(QByteArray, message);
    QFETCH(int, location);
    QFETCH(QString, contents);
    QFETCH(QStringList, calls);
    QFETCH(int, probe);
    // Taken before delivery, so the checks below hold only if the message fills this very object
    // and does not put a new one in its place. Every row names location 1, 6 or 7, which init()
    // fills.
    const std::shared_ptr<Container> container = State().GetContainer(uint8_t(location));
    container->SetItem(CreateItem(Sword, 1), 0);
    // A row without window calls is one that must leave the container alone. Its "-" in the
    // contents column is never compared, as the test returns before that.
    const bool refillExpected = !calls.isEmpty();
    // A missing count ends the frame there: the probe follows in a frame of its own.
    if (probe < 0)
        Deliver({message, Probe(1)});
    else
        Deliver({message + Probe(1)});
    QCOMPARE(int(State().worldLightLevel), probe < 0 ? 1 : probe);
    QCOMPARE(m_windows->calls, calls);
    if (!refillExpected) {
        // Unchanged: the sword put there before.
        QCOMPARE(container->GetItem(0)->GetTypeId(), quint32(Sword));
        QCOMPARE(container->IsOpen(), quint8(0));
        return;
    }
    QStringList got;
    for (int s = 0; s < container->GetCapacity(); ++s) {
        const std::shared_ptr<Item> item = container->GetItem(quint8(s));
        got << (item ? QStringLiteral("%1:%2").arg(item->GetTypeId()).arg(item->GetCount()) : QStringLiteral("-"));
    }
    // Only as many slots are compared as the row lists: ten entries cover a whole bag, while the
    // loot row's single entry covers slot 0.
    QCOMPARE(got.mid(0, contents.split(' ').size()).join(' '), contents);
    QCOMPARE(container->IsOpen(), quint8(1));
}

void tst_ContainerMessages::containerCloseHidesAndKeepsTheContainer_data()
{
    QTest::addColumn<int>("location");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("probe");
    QTest::newRow("a bag") << 1 << QStringList{"show 1 0"} << 1;
    // Closing hides the window but must not clear State().lootContainer, which the last check of
    // the test looks at.
    QTest::newRow("the loot window keeps container 7") << 7 << QStringList{"show 7 0"} << 1;
    QTest::newRow("a location above 7 drops the rest") << 8 << QStringList() << 0;
}

void tst_ContainerMessages::containerCloseHidesAndKeepsTheContainer()
{
    QFETCH(int, location);
    QFETCH(QStringList, calls);
    QFETCH(int, probe);
    // Opened first, since a container that was closed all along would pass the check below without
    // the message doing anything. Location 8 yields no container, so both blocks are skipped for
    // it.
    if (const auto container = State().GetContainer(uint8_t(location)))
        container->SetOpen(1);
    Deliver({Wire().U8(0x81).U8(quint32(location)).Raw(Probe(1))});
    QCOMPARE(int(State().worldLightLevel), probe);
    QCOMPARE(m_windows->calls, calls);
    if (const auto container = State().GetContainer(uint8_t(location)))
        QCOMPARE(container->IsOpen(), quint8(0));
    QVERIFY(State().lootContainer);
}

void tst_ContainerMessages::cellMessagesSetAndClearOneCell_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QStringList>("calls");
    // The test puts a sword in this slot beforehand. A sword afterwards thus means the message
    // left the bag alone, coins that it was set, and 0 that it was cleared.
    QTest::addColumn<int>("bagSlot3");  // item type in bag 1 slot 3 afterwards, 0 for none
    QTest::newRow("set a bag cell") << Wire().U8(0x82).U8(1).U8(3).Raw(CoinsRecord(9)).Bytes()
                                    << QStringList{"slot 1 3"} << int(GoldCoins);
    QTest::newRow("clear a bag cell") << Wire().U8(0x83).U8(1).U8(3).Bytes() << QStringList{"slot 1 3"} << 0;
    QTest::newRow("set a loot cell") << Wire().U8(0x82).U8(7).U8(0).Raw(CoinsRecord(9)).Bytes()
                                     << QStringList{"slot 7 0"} << int(Sword);
    // Locations 8 and 9 are no containers but the two trade grids, own and partner. The call lists
    // slot, type and count: slot 32, type 120, nine coins.
    QTest::newRow("own trade cell") << Wire().U8(0x82).U8(8).U8(32).Raw(CoinsRecord(9)).Bytes()
                                    << QStringList{"own 32 120 9"} << int(Sword);
    QTest::newRow("partner trade cell") << Wire().U8(0x82).U8(9).U8(4).Raw(SwordRecord()).Bytes()
                                        << QStringList{"partner 4 140 1"} << int(Sword);
    // A cleared trade cell is passed on as type 0 with count 0.
    QTest::newRow("clear a partner cell") << Wire().U8(0x83).U8(9).U8(4).Bytes() << QStringList{"partner 4 0 0"}
                                          << int(Sword);
    // Slot 10 is the first past the bag's ten, 0 to 9. The record is read all the same and no
    // window is called.
    QTest::newRow("a slot beyond the capacity changes nothing")
        << Wire().U8(0x82).U8(1).U8(10).Raw(CoinsRecord(9)).Bytes() << QStringList() << int(Sword);
    QTest::newRow("no container at the location")
        << Wire().U8(0x82).U8(2).U8(0).Raw(CoinsRecord(9)).Bytes() << QStringList() << int(Sword);
    // Unlike the open and close messages, a cell message with a location out of range does not
    // cost the rest of the frame: the probe is still expected to work.
    QTest::newRow("a location past the trade grids") << Wire().U8(0x83).U8(10).U8(0).Bytes() << QStringList()
                                                     << int(Sword);
}

void tst_ContainerMessages::cellMessagesSetAndClearOneCell()
{
    QFETCH(QByteArray, message);
    QFETCH(QStringList, calls);
    QFETCH(int, bagSlot3);
    Bag1()->SetItem(CreateItem(Sword, 1), 3);
    Deliver({message + Probe(1)});
    QCOMPARE(int(State().worldLightLevel), 1);
    QCOMPARE(m_windows->calls, calls);
    const std::shared_ptr<Item> item = Bag1()->GetItem(3);
    QCOMPARE(item ? int(item->GetTypeId()) : 0, bagSlot3);
}

void tst_ContainerMessages::containerOfATypeBecomesTheLootOrTheTileContainer_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QStringList>("calls");
    // The capacity expected of the new container. Each row replaces one of the two at most, so at
    // least one of these columns is -1.
    QTest::addColumn<int>("lootCapacity");  // -1: the loot container was not replaced
    QTest::addColumn<int>("tileCapacity");
    const QByteArray one = Wire().U8(1).Raw(CoinsRecord(3));
    QTest::newRow("a corpse always holds 30")
        << Wire().U8(0x85).U32(Corpse).U8(1).Raw(one).Bytes() << QStringList{"corpse 1"} << 30 << -1;
    QTest::newRow("the second opcode reads the same")
        << Wire().U8(0x86).U32(Corpse).U8(1).Raw(one).Bytes() << QStringList{"corpse 1"} << 30 << -1;
    QTest::newRow("a bag becomes the tile container")
        << Wire().U8(0x85).U32(Bag).U8(1).Raw(one).Bytes() << QStringList{"tile 1"} << -1 << 10;
    QTest::newRow("open flag 0 reads nothing more") << Wire().U8(0x85).U32(Corpse).U8(0).Bytes() << QStringList()
                                                    << -1 << -1;
    // The records follow for every type: one this client knows as no
    // container, or does not know, has them read and dropped.
    const QByteArray two = Wire().U8(2).Raw(CoinsRecord(5)).Raw(SwordRecord());
    QTest::newRow("a type that holds nothing drops its records")
        << Wire().U8(0x85).U32(Sword).U8(1).Raw(two).Bytes() << QStringList() << -1 << -1;
    QTest::newRow("an unknown type drops its records")
        << Wire().U8(0x85).U32(999).U8(1).Raw(two).Bytes() << QStringList() << -1 << -1;
    QTest::newRow("the second opcode drops them the same")
        << Wire().U8(0x86).U32(Sword).U8(1).Raw(two).Bytes() << QStringList() << -1 << -1;
}

void tst_ContainerMessages::containerOfATypeBecomesTheLootOrTheTileContainer()
{
    QFETCH(QByteArray, message);
    QFETCH(QStringList, calls);
    QFETCH(int, lootCapacity);
    QFETCH(int, tileCapacity);
    // Holding the old containers keeps them alive during delivery. A new one can then never get
    // the address of an old one, which makes the pointer comparisons below reliable.
    const std::shared_ptr<Container> loot = State().lootContainer;
    const std::shared_ptr<Container> tile = State().tileContainer;
    Deliver({message + Probe(1)});
    QCOMPARE(int(State().worldLightLevel), 1);
    QCOMPARE(m_windows->calls, calls);
    QCOMPARE(State().lootContainer == loot, lootCapacity < 0);
    QCOMPARE(State().tileContainer == tile, tileCapacity < 0);
    // For rows that replace neither this picks the old tile container, but the condition below
    // keeps it from being looked at.
    const std::shared_ptr<Container> opened = lootCapacity >= 0 ? State().lootContainer : State().tileContainer;
    if (lootCapacity >= 0 || tileCapacity >= 0) {
        // The unused column is -1, so the larger value is the expected one: max(30, -1) = 30 for a
        // corpse, max(-1, 10) = 10 for a bag.
        QCOMPARE(int(opened->GetCapacity()), std::max(lootCapacity, tileCapacity));
        QCOMPARE(opened->GetItem(0)->GetCount(), quint16(3));
    }
}

void tst_ContainerMessages::closingTileAndLootAsksTheirWindows()
{
    Deliver({Wire().U8(0x84).U8(0x87).U8(0x95).Raw(Probe(1))});
    QCOMPARE(int(State().worldLightLevel), 1);
    // The whole list is compared, so the order counts as well: the tile window first, then the
    // loot window, and no other call.
    QCOMPARE(m_windows->calls, (QStringList{"tile 0", "corpse 0"}));
}

void tst_ContainerMessages::equipmentPairsFillOrEmptyTheirSlot_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("slot");    // of the seventeen records
    QTest::addColumn<int>("type");    // afterwards, 0 for none
    QTest::addColumn<int>("probe");
    QTest::newRow("the weapon") << Wire().U8(0x73).U8(9).U8(0).Raw(SwordRecord()).Bytes() << 9 << int(Sword) << 1;
    // Code 12 stands for the bags and the second byte picks one from 0: 12 + 4 = 16, the last of
    // the seventeen records.
    QTest::newRow("bag 5") << Wire().U8(0x73).U8(12).U8(4).Raw(BagRecord()).Bytes() << 16 << int(Bag) << 1;
    QTest::newRow("cleared") << Wire().U8(0x74).U8(12).U8(0).Bytes() << 12 << 0 << 1;
    // 12 + 5 = 17 would lie past the last record, 16. The slot column names bag 1 here, which must
    // still be a bag.
    QTest::newRow("bag index 5 drops the rest") << Wire().U8(0x74).U8(12).U8(5).Bytes() << 12 << int(Bag) << 0;
    // Record 13 exists, but only code 12 with index 1 leads to it; 13 as a code is refused.
    QTest::newRow("code 13 drops the rest") << Wire().U8(0x73).U8(13).U8(0).Raw(SwordRecord()).Bytes() << 12
                                            << int(Bag) << 0;
    QTest::newRow("an unknown item leaves the slot")
        << Wire().U8(0x73).U8(12).U8(0).Raw(UnknownRecord()).Bytes() << 12 << int(Bag) << 0;
}

void tst_ContainerMessages::equipmentPairsFillOrEmptyTheirSlot()
{
    QFETCH(QByteArray, message);
    QFETCH(int, slot);
    QFETCH(int, type);
    QFETCH(int, probe);
    Deliver({message + Probe(1)});
    QCOMPARE(int(State().worldLightLevel), probe);
    const std::shared_ptr<Item> &item = State().equipment[size_t(slot)];
    QCOMPARE(item ? int(item->GetTypeId()) : 0, type);
    // Equipment messages change the state only; no row may cause a container window call.
    QVERIFY(m_windows->calls.isEmpty());
}

void tst_ContainerMessages::depotMessagesAreReadWholeAndPassedOn_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("probe");
    // The picture field is present only when the leading number is 0. The window calls must come
    // in this order, with the open call between the two depot calls.
    QTest::newRow("the depot itself names its picture")
        << Wire().U8(0xe4).U32(0).U32(77).Str("Depot").U32(3).U32(50).Bytes()
        << QStringList{"depot 1 0", "open 0 77 Depot 3 50", "depot 1 1"} << 1;
    // The number is 9, so the name follows at once and the picture is passed on as 0. Reading a
    // picture here would eat the start of the string.
    QTest::newRow("a creature's store has no picture field")
        << Wire().U8(0xe4).U32(9).Str("Store").U32(3).U32(50).Bytes()
        << QStringList{"depot 1 0", "open 9 0 Store 3 50", "depot 1 1"} << 1;
    QTest::newRow("an item added") << Wire().U8(0xb0).U32(4).U32(50).U16(2).U8(1).U32(1).Raw(CoinsRecord(5)).Bytes()
                                   << QStringList{"insert 1 120 5", "capacity 4 50", "redraw 2"} << 1;
    // With the flag at 0 neither position nor record follows, and the insert call is left out.
    QTest::newRow("only the counts") << Wire().U8(0xb0).U32(4).U32(50).U16(2).U8(0).Bytes()
                                     << QStringList{"capacity 4 50", "redraw 2"} << 1;
    // The message says 10 used and the window is told 9. The removed item comes as a position and
    // a four-byte type, not as an item record.
    QTest::newRow("an item removed shows one less used")
        << Wire().U8(0xb1).U32(10).U32(50).U16(3).U8(1).U32(2).U32(Sword).Bytes()
        << QStringList{"remove 140 2", "pages 3", "capacity 9 50"} << 1;
    // The one less used must stop at 0: an unsigned 0 - 1 would wrap to a huge number.
    QTest::newRow("none used stays none") << Wire().U8(0xb1).U32(0).U32(50).U16(1).U8(0).Bytes()
                                          << QStringList{"pages 1", "capacity 0 50"} << 1;
    // The 16-bit 7 is read but turns up in no call, unlike the same field of the two messages
    // above.
    QTest::newRow("an item changed") << Wire().U8(0xb2).U32(4).U32(50).U16(7).U8(1).U32(0).Raw(SwordRecord()).Bytes()
                                     << QStringList{"update 0 140 1", "capacity 4 50"} << 1;
    QTest::newRow("a page") << Wire().U8(0xb3).U16(2).U16(5).U16(2).Raw(CoinsRecord(5)).Raw(SwordRecord()).Bytes()
                            << QStringList{"page 2 5 2"} << 1;
    QTest::newRow("a page count of 3 with 4 bytes left is refused")
        << Wire().U8(0xb3).U16(2).U16(5).U16(3).Raw(CoinsRecord(5)).Bytes() << QStringList() << 0;
}

void tst_ContainerMessages::depotMessagesAreReadWholeAndPassedOn()
{
    QFETCH(QByteArray, message);
    QFETCH(QStringList, calls);
    QFETCH(int, probe);
    Deliver({message + Probe(1)});
    QCOMPARE(int(State().worldLightLevel), probe);
    QCOMPARE(m_windows->calls, calls);
}

void tst_ContainerMessages::withoutAWindowTheMessagesAreReadAndDropped()
{
    // The real windows: no depot, trade or death window exists.
    m_windows.reset();
    // Five messages stand before a single probe, so a wrong length in any one of them shifts all
    // that follows and the light level stays 0.
    Deliver({Wire()
                 .U8(0xe4).U32(9).Str("Store").U32(3).U32(50)
                 .U8(0xb0).U32(4).U32(50).U16(2).U8(1).U32(0).Raw(CoinsRecord(5))
                 .U8(0xb3).U16(1).U16(1).U16(1).Raw(SwordRecord())
                 .U8(0x82).U8(8).U8(0).Raw(SwordRecord())
                 .U8(0x94).Str("text")
                 .Raw(Probe(1))});
    QCOMPARE(int(State().worldLightLevel), 1);
}

void tst_ContainerMessages::moneyChangesRefreshTheEquipmentWindow()
{
    RecordingMoney money;
    // Builds a whole 0x22 message in which only three amounts vary, so any refresh after the first
    // message comes from one of them.
    auto stats = [](quint64 gold, quint64 crystals, quint64 unverified) {
        return Wire().U8(0x22).U16(1).U64(0).U16(1).U32(1).U32(1).U32(1).U32(1).U8(0).U16(0).U16(0)
            .U64(gold).U32(0).U64(crystals).U64(unverified).U16(0).U32(0).Bytes();
    };
    // Five messages in one frame: the first counts, the second repeats it, then gold, crystals and
    // the third amount change once each, 1 + 0 + 1 + 1 + 1 = 4. No probe is needed, as the fourth
    // refresh can only come from the last message.
    Deliver({stats(100, 5, 1) + stats(100, 5, 1) + stats(101, 5, 1) + stats(101, 6, 1) + stats(101, 6, 2)});
    const PlayerSession &s = PlayerSession::Instance();
    QCOMPARE(s.gold, quint64(101));
    // The first differs from the session's start; the repeat changes nothing.
    QCOMPARE(money.moneyUpdates, 4);
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the moc output
// has to be included below it for the test to link.
QTEST_MAIN(tst_ContainerMessages)
#include "tst_containermessages.moc"
