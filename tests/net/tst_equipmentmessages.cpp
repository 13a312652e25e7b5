// The equipment service messages, read through the real receive pump from
// frames written by hand from the message tables, each followed in its
// frame by a world-light message (0x48) that proves the reader stayed
// aligned, or, for a malformed one, that it ended its frame. The windows are
// a recording fake. Then the requests on the wire.
#include "MessageFixture.h"
#include "RecordingEquipmentWindows.h"
#include "RequestTable.h"

#include "core/GameState.h"
#include "net/GameConnection.h"

#include <QtTest>

using namespace MessageFixture;
using namespace WorldFixture;

namespace {

// The bit pattern of a double, sent through a u64 field: exponent 3 and a fraction of 9/16 give 8
// * 1.5625 = 12.5, the number the expected texts show.
constexpr quint64 kTwelveAndAHalf = 0x4029000000000000;  // 12.5
constexpr quint64 kHundred = 0x4059000000000000;          // 100.0

// A chair's item record: type and no attributes.
Wire &Chair3(Wire &w) { return w.U16(Chair).U8(0); }

} // namespace

// A data row pairs message bytes, or a request call, with the text or bytes expected of it. One
// receiver serves the whole run, and Qt Test calls init() before each row, so calls recorded for
// one row do not reach the next.
class tst_EquipmentMessages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void messagesReadExactlyTheirFields_data();
    void messagesReadExactlyTheirFields();
    void malformedMessagesEndTheirFrame_data();
    void malformedMessagesEndTheirFrame();
    void shortContentsAndOtherSubCodesReachNoWindow();
    void dismantlingWithoutItsSubCodeReachesNoWindow();
    void ownedCountsRefreshTheImprovementMaterials();
    void requestsOnTheWire_data();
    void requestsOnTheWire();

private:
    Receiver<RecordingEquipmentWindows> m_f;
};

void tst_EquipmentMessages::initTestCase()
{
    QVERIFY(m_f.Start());
}

void tst_EquipmentMessages::cleanupTestCase()
{
    m_f.Stop();
}

void tst_EquipmentMessages::init()
{
    m_f.Reset();
}

void tst_EquipmentMessages::messagesReadExactlyTheirFields_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("call");
    const QString chair = QString::number(Chair);

    // The image id is on the wire when the creature id is 0. Here 9 is followed directly by the
    // text; a parser that read an image id anyway would take the text's first bytes for it.
    QTest::newRow("improvement opened by a creature: no image id")
        << Wire().U8(0xe6).U32(9).Str("Hello").Bytes() << QStringLiteral("improve 9,0|Hello");
    QTest::newRow("improvement opened by an image")
        << Wire().U8(0xe6).U32(0).U32(208).Str("Hi").Bytes() << QStringLiteral("improve 0,208|Hi");
    // After the chance, 12.5, come the fail stack numbers 2, 1 and 10, then the material count 2
    // and the materials as u8, type and count. The recorded text puts the materials before the
    // fail stack, so its order is not the wire order.
    QTest::newRow("improvement item with its materials and fail stack")
        << Wire().U8(0x75).U32(Chair).U8(3).U32(1500).U64(kTwelveAndAHalf).U32(2).U32(1).U32(10).U32(2)
               .U8(7).U32(Coins).U32(5).U8(0).U32(Chair).U32(1).Bytes()
        << QStringLiteral("improve item %1,3,1500,12.5|7:%2*5 0:%1*1|2/1/10").arg(chair).arg(Coins);
    QTest::newRow("improvement chance")
        << Wire().U8(0x77).U32(Coins).U8(4).U64(kHundred).U32(0).U32(3).U32(9).Bytes()
        << QStringLiteral("improve chance %1,4,100|0/3/9").arg(Coins);
    QTest::newRow("improvement result") << Wire().U8(0x76).U8(1).Bytes() << QStringLiteral("improve result 1");

    QTest::newRow("repair opened by a creature") << Wire().U8(0xe5).U32(9).Str("Fix?").Bytes()
                                                 << QStringLiteral("repair 9,0|Fix?");
    // 0x10025 is 65573 in full; its low 16 bits are 0x25 = 37. The high half has to be dropped,
    // not refused.
    QTest::newRow("repair item: the durability's low 16 bits")
        << Wire().U8(0xb4).U32(Chair).U32(0x10025).U32(1234567).Bytes()
        << QStringLiteral("repair item %1,37,1234567").arg(chair);
    QTest::newRow("repair item cleared") << Wire().U8(0xb5).Bytes() << QStringLiteral("repair cleared");
    // Both ids are on the wire here although the first is not 0, unlike in the improvement and
    // repair messages. The price is 2 to the power 32, whose low half is 0, so a price cut to 32
    // bits would show as 0.
    QTest::newRow("batch repair with a 64-bit price")
        << Wire().U8(0xbe).U32(5).U32(0).Str("All?").U32(3).U64(0x100000000).Bytes()
        << QStringLiteral("batch 5,0|All?|3,4294967296");

    QTest::newRow("rarity upgrade shown") << Wire().U8(0xd7).Bytes() << QStringLiteral("rarity");
    // The chain returns a reference to the temporary it began with, so the content is moved into a
    // named variable before the statement ends; Chair3 also needs an lvalue to append to.
    Wire rarity = std::move(Wire().U8(0xbb));
    // An item type of 0 means no item and has no attribute byte after it. Material type 999 passes
    // here, while the same number as an item type is refused below, because materials are bare
    // numbers and not item records.
    Chair3(rarity).U16(0).U32(20).U32(30).U32(2).U32(Coins).U32(5).U32(999).U32(7);
    QTest::newRow("rarity items: no second item, materials as type and count")
        << rarity.Bytes() << QStringLiteral("rarity items %1,0,20~30|%2*5 999*7").arg(chair).arg(Coins);
    QTest::newRow("rarity status") << Wire().U8(0x3a).U8(1).U32(7202).Bytes() << QStringLiteral("rarity status 1,7202");

    QTest::newRow("gems shown") << Wire().U8(0xd8).Bytes() << QStringLiteral("gems");
    QTest::newRow("gems of no item read nothing more") << Wire().U8(0xbc).U16(0).Bytes()
                                                       << QStringLiteral("gems item 0,0,0|");
    Wire gems = std::move(Wire().U8(0xbc));
    // The last of these three bytes is the socket count, 3. A socket is an item record, just the
    // type if that is 0, and then a flag; flag 1 brings two u32 values and flag 0 none, so the
    // sockets take 12, 4 and 3 bytes.
    Chair3(gems).U8(2).U8(9).U8(3);
    Chair3(gems).U8(1).U32(100).U32(200);
    Chair3(gems).U8(0);
    gems.U16(0).U8(0);
    QTest::newRow("gems: a set gem with its values, a placed gem, an empty socket")
        << gems.Bytes() << QStringLiteral("gems item %1,2,9|%1:1,100,200 %1:0,0,0 0:0,0,0").arg(chair);

    QTest::newRow("dismantling shown") << Wire().U8(0xbd).U8(0).Bytes() << QStringLiteral("waste");
    // Three cells, the middle one empty and kept as 0 so that the last holds its place, then one
    // scrap entry and the gold. 0x1FFFFFFFF is 8589934591; its low 32 bits alone would show as
    // 4294967295.
    Wire waste = std::move(Wire().U8(0xbd).U8(1).U32(3));
    Chair3(waste).U16(0);
    Chair3(waste).U32(1).U32(Coins).U32(12).U64(0x1FFFFFFFF);
    QTest::newRow("dismantling contents with the whole gold")
        << waste.Bytes() << QStringLiteral("waste contents %1,0,%1|%2*12|8589934591").arg(chair).arg(Coins);
}

void tst_EquipmentMessages::messagesReadExactlyTheirFields()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, call);
    m_f.ExpectRead(message, {call});
}

void tst_EquipmentMessages::malformedMessagesEndTheirFrame_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("improvement materials promising more than follow")
        << Wire().U8(0x75).U32(Chair).U8(3).U32(1).U64(0).U32(0).U32(0).U32(0).U32(2).U8(0).U32(Coins).U32(1).Bytes();
    QTest::newRow("improvement item without its material count")
        << Wire().U8(0x75).U32(Chair).U8(3).U32(1).U64(0).U32(0).U32(0).U32(0).U16(0).Bytes();
    // Both items are absent, which takes four bytes, so the refusal rests on the material count: 3
    // promised, one pair given.
    QTest::newRow("rarity materials promising more than follow")
        << Wire().U8(0xbb).U16(0).U16(0).U32(1).U32(2).U32(3).U32(Coins).U32(1).Bytes();
    QTest::newRow("rarity item of an unknown type") << Wire().U8(0xbb).U16(999).U8(0).Bytes();
    Wire gems = std::move(Wire().U8(0xbc));
    QTest::newRow("gems promising more sockets than follow") << Chair3(gems).U8(1).U8(0).U8(5).U16(0).Bytes();
    // Thirty-seven empty cells of two bytes need 74 bytes and 80 follow, so the cells themselves
    // would fit; it is their number that this row tries.
    QTest::newRow("dismantling with 37 cells") << Wire().U8(0xbd).U8(1).U32(37).Raw(QByteArray(80, '\0')).Bytes();
    QTest::newRow("dismantling cells promising more than follow") << Wire().U8(0xbd).U8(1).U32(3).U16(0).Bytes();
    QTest::newRow("dismantling scrap promising more than follow")
        << Wire().U8(0xbd).U8(1).U32(0).U32(2).U32(Coins).U32(1).Bytes();
}

void tst_EquipmentMessages::malformedMessagesEndTheirFrame()
{
    QFETCH(QByteArray, message);
    m_f.ExpectRefused(message);
}

void tst_EquipmentMessages::shortContentsAndOtherSubCodesReachNoWindow()
{
    // Cut short before its gold (no probe: its bytes would fill the gold).
    m_f.Deliver(Wire().U8(0xbd).U8(1).U32(0).U32(0).U32(5).Bytes());
    // Another sub-code does nothing: the next message of its frame is read.
    m_f.Deliver(Wire().U8(0xbd).U8(2).Raw(Probe()).Bytes());
    // Covers both frames above. The light below can come from the second one alone, as the first
    // carried no probe.
    QVERIFY(m_f.windows->calls.isEmpty());
    QCOMPARE(m_f.Light(), kProbeLevel);
}

void tst_EquipmentMessages::dismantlingWithoutItsSubCodeReachesNoWindow()
{
    // The sub-code is required: the opcode alone is refused.
    m_f.Deliver(Wire().U8(0xbd).Bytes());
    QVERIFY2(m_f.windows->calls.isEmpty(), qPrintable(m_f.windows->calls.join(QLatin1Char(','))));
}

void tst_EquipmentMessages::ownedCountsRefreshTheImprovementMaterials()
{
    m_f.ExpectRead(Wire().U8(0x8b).U32(Coins).U32(5).Bytes(), {QStringLiteral("improve materials")});
}

void tst_EquipmentMessages::requestsOnTheWire_data()
{
    RequestTable::Columns();
    RequestTable::Add("improvement confirm", Hex("85"), [](GameConnection &c) { c.SendEquipImproveConfirm(); });
    RequestTable::Add("repair confirm", Hex("e5"), [](GameConnection &c) { c.SendRepairConfirm(); });
    RequestTable::Add("batch repair", Hex("ea 05000000"), [](GameConnection &c) { c.SendRepairBatch(5); });
    RequestTable::Add("rarity upgrade confirm", Hex("56"), [](GameConnection &c) { c.SendRarityUpgradeConfirm(); });
    RequestTable::Add("gems confirm", Hex("58"), [](GameConnection &c) { c.SendGemsConfirm(); });
    RequestTable::Add("gem removal of socket 2", Hex("5b 02000000"), [](GameConnection &c) { c.SendGemsRemove(2); });
    // The argument 9 does not appear in the bytes: a reset sends its sub-code without a cell,
    // whereas taking out adds the cell as one byte.
    RequestTable::Add("dismantling reset: sub-code alone", Hex("d8 04"),
                      [](GameConnection &c) { c.SendEquipWasteCommand(GameConnection::kEquipWasteReset, 9); });
    RequestTable::Add("dismantling take out cell 7", Hex("d8 03 07"),
                      [](GameConnection &c) { c.SendEquipWasteCommand(GameConnection::kEquipWasteTakeOut, 7); });
    RequestTable::Add("dismantling process", Hex("d8 06"),
                      [](GameConnection &c) { c.SendEquipWasteCommand(GameConnection::kEquipWasteProcess); });
    // The first two coordinates go out as two bytes each, low byte first: 0x10a becomes 0a 01 and
    // 0x214 becomes 14 02. The third takes one byte.
    RequestTable::Add("gems of the item at a position", Hex("bc 0a01 1402 07"),
                      [](GameConnection &c) { c.SendGemsRequest(Position(0x10a, 0x214, 7)); });
}

void tst_EquipmentMessages::requestsOnTheWire()
{
    RequestTable::Compare();
}

QTEST_MAIN(tst_EquipmentMessages)
#include "tst_equipmentmessages.moc"
