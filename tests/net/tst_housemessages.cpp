// The house messages, read through the real receive pump from frames written
// by hand from the message tables, each followed in its frame by a
// world-light message (0x48): when that takes effect, the house message read
// exactly its own bytes; when a malformed one ends its frame, it does not and
// no window is touched. The house windows are a recording fake. Then the
// house requests on the wire.
#include "MessageFixture.h"
#include "RecordingHouseWindows.h"
#include "RequestTable.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "fixtures/TextFileWriter.h"
#include "net/GameConnection.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace MessageFixture;
using namespace WorldFixture;

namespace {

constexpr quint32 kHouseText = 9001;
constexpr qint64 kNow = 1767225600000;

// A house of the list with the given owner, occupancy and tiles: 42 bytes
// and five per tile.
Wire &House(Wire &w, quint32 id, quint8 number, const QByteArray &owner, quint32 occupancy, int tiles)
{
    w.U32(id).U32(kHouseText).U8(number).Pos(100, 200, 7).Pos(101, 201, 7).U32(2).U16(30).U8(2);
    w.U32(1500000).U32(2500).U32(occupancy).Str(owner).U16(tiles);
    for (int i = 0; i < tiles; ++i)
        w.Pos(100 + i, 200, 7);
    return w;
}

// The own house up to its name count.
Wire OwnHouse(quint8 number)
{
    Wire w;
    w.U8(0xd5).U32(5).U8(9).U32(kHouseText).U8(number).Str("Anna").Pos(10, 20, 7).Pos(11, 21, 6);
    w.U32(3).U32(800).U16(40).U8(3).U64(90000).U32(12).U32(100).U32(77).U32(6);
    return w;
}

} // namespace

class tst_HouseMessages : public QObject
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
    void requestsOnTheWire_data();
    void requestsOnTheWire();

private:
    QTemporaryDir m_texts;
    ManualClock m_clock;
    Receiver<RecordingHouseWindows> m_f;
};

void tst_HouseMessages::initTestCase()
{
    QVERIFY(m_f.Start(&m_clock));
    const QString textFile = m_texts.path() + QStringLiteral("/korvalithe.msg");
    QVERIFY(TextFileWriter().Add(kHouseText, QStringLiteral("Elm Row"), QString(), QString(), QString()).WriteTo(textFile));
    QVERIFY(m_f.State().Texts().Load(textFile, 0));
}

void tst_HouseMessages::cleanupTestCase()
{
    m_f.Stop();
}

void tst_HouseMessages::init()
{
    m_f.Reset();
}

void tst_HouseMessages::messagesReadExactlyTheirFields_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("call");
    Wire w;

    w = Wire();
    w.U8(0xd4).U8(0).U16(0);
    QTest::newRow("a list without its house id") << w.Bytes() << QStringLiteral("list 0 0|");
    w = Wire();
    House(w.U8(0xd4).U8(1).U32(8).U16(3), 8, 7, "", 0, 2);
    House(w, 9, 0, "Bo", 0, 0);
    House(w, 8, 7, "", 4, 1);
    QTest::newRow("a later house replaces an earlier one; numbers zero-filled; owned or occupied cannot be acted on")
        << w.Bytes()
        << QStringLiteral("list 1 8|8:Elm Row 07,100.200.7,101.201.7,2,30,2,1500000,2500,4,,0,100.200.7 "
                          "9:Elm Row,100.200.7,101.201.7,2,30,2,1500000,2500,0,Bo,0,");
    w = Wire();
    House(w.U8(0xd4).U8(0).U16(1), 3, 0, "", 0, 1);
    QTest::newRow("a free house can be acted on")
        << w.Bytes() << QStringLiteral("list 0 0|3:Elm Row,100.200.7,101.201.7,2,30,2,1500000,2500,0,,1,100.200.7");

    w = OwnHouse(7).U32(3).U8(3).Str("Cid").U8(2).Str("Ann").U8(5).Str("Dee").U16(2).Pos(10, 20, 7).Pos(11, 20, 7);
    QTest::newRow("the own house: number without zero fill, rent deadline from now, names by name")
        << w.Bytes()
        << QStringLiteral("manage 5:Elm Row 7,Anna,11.21.6,3,800,40,3,%1,12/100,6,Ann=2;Cid=3;Dee=5|10.20.7 11.20.7")
               .arg(kNow + 90000);

    // Number 0 is dropped in the house list only.
    w = OwnHouse(0).U32(0).U16(0);
    QTest::newRow("the own house numbered 0")
        << w.Bytes() << QStringLiteral("manage 5:Elm Row 0,Anna,11.21.6,3,800,40,3,%1,12/100,6,|").arg(kNow + 90000);
    w = Wire();
    w.U8(0xda).U32(6).U32(kHouseText).U8(0).U32(98).Str("Guests").U32(2).U32(0);
    QTest::newRow("the enter list of a house numbered 0") << w.Bytes() << QStringLiteral("enter 6|Elm Row 0|Guests|2|");
    w = Wire();
    w.U8(0xd9).U32(1).U32(kHouseText).U8(0).U32(4).U8(0).Str("Cid").Str("Dee").U32(700).U8(1);
    QTest::newRow("a transfer of a house numbered 0") << w.Bytes() << QStringLiteral("transfer Elm Row 0|0|Cid|Dee|700|1");

    w = Wire();
    w.U8(0xda).U32(5).U32(kHouseText).U8(2).U32(99).Str("Visits").U32(1).U32(2);
    w.U32(11).U32(10).U32(0).Str("Low").U8(1).U32(12).U32(30).U32(0).Str("High").U8(0);
    QTest::newRow("the enter list in the order sent")
        << w.Bytes() << QStringLiteral("enter 5|Elm Row 2|Visits|1|11,10,Low,1 12,30,High,0");

    w = Wire();
    w.U8(0xdb).U16(3).Str("Zed").U8(1).Str("Amy").U8(0).Str("Zed").U8(0);
    QTest::newRow("door access: a later duplicate replaces the flag") << w.Bytes() << QStringLiteral("door Amy=0;Zed=0");
    QTest::newRow("door access without names") << Wire().U8(0xdb).U16(0).Bytes() << QStringLiteral("door ");

    w = Wire();
    w.U8(0xd9).U32(1).U32(kHouseText).U8(3).U32(4).U8(1).Str("Anna").Str("Bob").U32(5000).U8(0);
    QTest::newRow("a transfer") << w.Bytes() << QStringLiteral("transfer Elm Row 3|1|Anna|Bob|5000|0");

    w = Wire();
    w.U8(0xdc).U8(1).U8(4).U8(3).U32(300).U32(5).U32(200).U32(2).U32(300).U32(7);
    QTest::newRow("upgrade: a later duplicate replaces the count") << w.Bytes() << QStringLiteral("upgrade 1/4|2x200 7x300");
    QTest::newRow("upgrade with nothing needed") << Wire().U8(0xdc).U8(4).U8(4).U8(0).Bytes()
                                                 << QStringLiteral("upgrade 4/4|");
}

void tst_HouseMessages::messagesReadExactlyTheirFields()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, call);
    m_f.ExpectRead(message, {call});
}

void tst_HouseMessages::malformedMessagesEndTheirFrame_data()
{
    QTest::addColumn<QByteArray>("message");
    Wire w;
    QTest::newRow("a list without its count") << Wire().U8(0xd4).U8(1).U32(8).U8(0).Bytes();
    QTest::newRow("a list promising more houses than 42 bytes each") << Wire().U8(0xd4).U8(0).U16(2).U64(0).Bytes();
    w = Wire();
    House(w.U8(0xd4).U8(0).U16(1), 3, 0, "", 0, 0);
    w.Raw(QByteArray(6, '\0'));
    QByteArray bytes = w.Bytes();
    bytes[bytes.size() - 8] = char(9);  // nine tiles where one fits
    QTest::newRow("a house promising more tiles than follow") << bytes;
    QTest::newRow("the own house without its name count") << OwnHouse(0).U16(0).Bytes();
    QTest::newRow("the own house promising more names than follow") << OwnHouse(0).U32(40).U8(1).Str("A").Bytes();
    QTest::newRow("the own house without its tile count") << OwnHouse(0).U32(0).U8(1).Bytes();
    w = Wire();
    w.U8(0xda).U32(5).U32(kHouseText).U8(0).U32(0).Str("").U32(0).U32(2).U32(1).U32(1).U32(0).Str("A").U8(1);
    QTest::newRow("an enter list promising more entries than 15 bytes each") << w.Bytes();
    QTest::newRow("door access promising more names than follow") << Wire().U8(0xdb).U16(5).Str("A").U8(1).Bytes();
    QTest::newRow("upgrade promising more pairs than follow") << Wire().U8(0xdc).U8(1).U8(4).U8(2).U32(1).U32(1).Bytes();
}

void tst_HouseMessages::malformedMessagesEndTheirFrame()
{
    QFETCH(QByteArray, message);
    m_f.ExpectRefused(message);
}

void tst_HouseMessages::requestsOnTheWire_data()
{
    RequestTable::Columns();
    RequestTable::Add("buy or leave", Hex("b4 07000000"), [](GameConnection &c) { c.SendHouseAction(7); });
    RequestTable::Add("show map", Hex("b5 07000000"), [](GameConnection &c) { c.SendHouseShowMap(7); });
    RequestTable::Add("save the names in name order", Hex("b6 02000000 0300 416e6e 02 0300 436964 03"),
                      [](GameConnection &c) {
                          c.SendHouseSave({{QStringLiteral("Cid"), 3}, {QStringLiteral("Ann"), 2}});
                      });
    RequestTable::Add("enter", Hex("be 07000000"), [](GameConnection &c) { c.SendHouseEnter(7); });
    RequestTable::Add("door access with no ticked names", Hex("cb 0000"),
                      [](GameConnection &c) { c.SendHouseDoorSave({}); });
    RequestTable::Add("door access with two names", Hex("cb 0200 0100 41 0100 42"),
                      [](GameConnection &c) { c.SendHouseDoorSave({QStringLiteral("A"), QStringLiteral("B")}); });
    RequestTable::Add("transfer", Hex("bd 0300 426f62 88130000"),
                      [](GameConnection &c) { c.SendHouseTransfer(QStringLiteral("Bob"), 5000); });
    RequestTable::Add("upgrade the second row", Hex("cc 02"), [](GameConnection &c) { c.SendHouseUpgrade(2); });
    RequestTable::Add("ask for a door's access list", Hex("db 6400 c800 07"),
                      [](GameConnection &c) { c.SendHouseDoorManageRequest(Position(100, 200, 7)); });
}

void tst_HouseMessages::requestsOnTheWire()
{
    RequestTable::Compare();
}

QTEST_MAIN(tst_HouseMessages)
#include "tst_housemessages.moc"
