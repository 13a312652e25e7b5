// The NPC messages, read through the real receive pump from frames written
// by hand from the message tables, each followed in its frame by a
// world-light message (0x48): when that takes effect, the NPC message read
// exactly its own bytes; when a malformed one ends its frame, it does not.
// The NPC windows are a recording fake. Then the NPC requests on the wire,
// with every check the trade request makes before anything goes out.
#include "MessageFixture.h"
#include "RecordingNpcWindows.h"
#include "RequestTable.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "data/Item.h"
#include "data/ItemTypeDatabase.h"
#include "net/GameConnection.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace MessageFixture;
using namespace WorldFixture;

namespace {

// An offer's header: NPC 7, text "Hi", trade value 100; 13 bytes.
Wire Offer(quint8 permissions) { return std::move(Wire().U8(0xe2).U32(7).Str("Hi").U32(100).U8(permissions)); }

// A chair's item record (3 bytes) and a stack of coins' (4 bytes).
Wire &ChairRecord(Wire &w) { return w.U16(WorldFixture::Chair).U8(0); }
// Coins stack, so their record has a count byte that a chair's lacks. The reader must know the
// type before it can tell how long a record is.
Wire &CoinRecord(Wire &w, quint8 count) { return w.U16(Coins).U8(count).U8(0); }

// A gold buy line of a chair: 26 bytes.
Wire &GoldChairLine(Wire &w) { return ChairRecord(w).U16(1).U8('G').U64(50).U32(0xFFFFFFFF).U64(0); }

// The rows fill this by position, as in {chair, 4, 0, 9, 3} for 9 carried and 3 in the depot, so
// reordering the fields would silently change what the rows test. Fields left out keep their
// defaults.
struct LineSpec
{
    quint32 type = 0;  // 0: no item
    quint32 amount = 0;
    quint32 limit = ItemTrade::kUnlimited;
    quint32 carried = 0;
    quint32 depot = 0;
};

} // namespace

// Lets QTest::addColumn and QFETCH carry the list in a QVariant. The macro specialises a Qt
// template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<LineSpec>)

class tst_NpcMessages : public QObject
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
    void rejectedOffersAreLoggedAndOpenNothing_data();
    void rejectedOffersAreLoggedAndOpenNothing();
    void rejectionLogFollowsNoLinkAndStartsAfreshPastItsLimit();
    void requestsOnTheWire_data();
    void requestsOnTheWire();
    void tradeRequestChecksEveryLine_data();
    void tradeRequestChecksEveryLine();

private:
    // Asked for on each use and not kept in a member, because the path depends on the environment
    // variable that initTestCase sets after the object is built.
    QString LogPath() const { return GameConnection::NpcTradeRejectionLogPath(); }
    QStringList LogLines() const;

    QTemporaryDir m_home;
    // Its starting time is the timestamp the expected rejection lines begin with, so advancing it
    // would make them differ.
    ManualClock m_clock;
    Receiver<RecordingNpcWindows> m_f;
};

void tst_NpcMessages::initTestCase()
{
    // The rejection log goes to the user's data folder: a fresh one here.
    qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
    // Must hold before any test runs: later tests delete the file at this path, put a link there
    // and append a mebibyte to it. If the redirection did not work, this fails, and Qt Test then
    // runs none of them on the user's real log.
    QVERIFY(LogPath().startsWith(m_home.path()));
    QVERIFY(m_f.Start(&m_clock));
}

void tst_NpcMessages::cleanupTestCase()
{
    m_f.Stop();
}

void tst_NpcMessages::init()
{
    m_f.Reset();
}

// A log that cannot be opened gives an empty list, the same as an empty log. Skipping empty parts
// drops the piece after the final newline, so last() is the last line written.
QStringList tst_NpcMessages::LogLines() const
{
    QFile file(LogPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void tst_NpcMessages::messagesReadExactlyTheirFields_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("call");
    const QString chair = QString::number(WorldFixture::Chair), coins = QString::number(Coins);

    QTest::newRow("closing every window an NPC opened") << Wire().U8(0xe0).Bytes() << QStringLiteral("close all");
    QTest::newRow("a question with its answers as received")
        << Wire().U8(0xe1).U32(7).Str("Buy?").U8(2).Str("trade").Str("bye\n").Bytes()
        << QStringLiteral("talk 7|Buy?|trade;bye\n");
    QTest::newRow("a question without answers")
        << Wire().U8(0xe1).U32(7).Str("Well?").U8(0).Bytes() << QStringLiteral("talk 7|Well?|");

    Wire sold = Offer(1).U16(2);
    GoldChairLine(sold);
    // A currency of 'I' is followed by the u32 type of the item to pay with, here a chair, which
    // 'G' does not have. The length of a line thus depends on its currency as well as its item.
    // The call shows the letters as numbers, 71 for 'G' and 73 for 'I'.
    CoinRecord(sold, 1).U16(100).U8('I').U32(WorldFixture::Chair).U64(3).U32(5).U64(1767225601000);
    // On the wire the line has 70000 carried and 9 in the depot. Permissions 1 leave the depot
    // out, so the 9 becomes 0, and the most that can be sold is 65535, the largest amount a u16 in
    // the trade request can hold.
    ChairRecord(sold.U16(1)).U8('G').U64(10).U32(70000).U32(9);
    QTest::newRow("an offer without the depot: depot counts dropped, a sale capped at 65535")
        << sold.Bytes()
        << QStringLiteral("trade 7|Hi|100|0|buy %1,71,0,50,1,4294967295,0 %2,73,%1,3,100,5,1767225601000"
                          "|sell %1,71,0,10,70000,0,65535")
               .arg(chair, coins);

    Wire depot = Offer(3).U16(0).U16(1);
    // With permissions 3 the depot's 9 is kept, but the last number stays at the 4 carried and
    // does not become 13.
    ChairRecord(depot).U8('C').U64(2).U32(4).U32(9);
    QTest::newRow("an offer with the depot keeps its counts")
        << depot.Bytes() << QStringLiteral("trade 7|Hi|100|1|buy |sell %1,67,0,2,4,9,4").arg(chair);

    QTest::newRow("owned counts: a repeated type replaces its count")
        << Wire().U8(0xe3).U16(3).U32(104).U32(5).U32(106).U32(1).U32(104).U32(7).Bytes()
        << QStringLiteral("counts 104=7,106=1");

    Wire vocation = std::move(Wire().U8(0xe9).U32(9).Str("Choose"));
    // Each record has 2 + 4 * 4 = 18 bytes, and no count stands before them: the reader has to
    // take exactly five. Every number is derived from v, so a field read out of place shows.
    for (quint32 v = 1; v <= 5; ++v)
        vocation.U16(10 * v).U32(v).U32(100 * v).U32(v + 1).U32(200 * v);
    QTest::newRow("a vocation offer holds five records, the fifth vocation 5")
        << vocation.Bytes()
        << QStringLiteral("vocation 9|Choose|1:10,1/100,2/200 2:20,2/200,3/400 3:30,3/300,4/600 "
                          "4:40,4/400,5/800 5:50,5/500,6/1000");
}

void tst_NpcMessages::messagesReadExactlyTheirFields()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, call);
    m_f.ExpectRead(message, {call});
}

void tst_NpcMessages::malformedMessagesEndTheirFrame_data()
{
    QTest::addColumn<QByteArray>("message");
    // Three pairs need 24 bytes, but 8 and the probe's 6 are there.
    QTest::newRow("owned counts promising more pairs than follow")
        << Wire().U8(0xe3).U16(3).U32(104).U32(5).Bytes();
    // The probe's first byte, 0x48, completes the u16 count to 0x4801, which is 18433 pairs with
    // five bytes left. The message is refused for its count, not for running out while reading it.
    QTest::newRow("owned counts without their count") << Wire().U8(0xe3).U8(1).Bytes();
    QTest::newRow("answers promising more strings than follow")
        << Wire().U8(0xe1).U32(7).Str("?").U8(200).Bytes();
    Wire unknown = Offer(1).U16(1);
    unknown.U16(999).U8(0);
    QTest::newRow("an offer naming an item type the data lacks") << unknown.Bytes();
}

void tst_NpcMessages::malformedMessagesEndTheirFrame()
{
    QFETCH(QByteArray, message);
    m_f.ExpectRefused(message);
}

void tst_NpcMessages::rejectedOffersAreLoggedAndOpenNothing_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("remaining");
    // Where a row can carry the probe it does, and the probe's six bytes
    // count as left in the message.
    const QByteArray probe = Probe();
    Wire w;

    // Offsets count from the byte after the opcode. The NPC id and one byte are 5 bytes, too few
    // for the id and the text's u16 length. Rows like this one go without the probe, because its
    // bytes would fill up the field that is cut short.
    QTest::newRow("header") << Wire().U8(0xe2).U32(7).U8(0).Bytes() << "header" << 0 << 5;
    // Offset 6 is past the id and the length: 200 bytes are promised, while "Hi" and the probe
    // make 8.
    QTest::newRow("text longer than the bytes left")
        << (Wire().U8(0xe2).U32(7).U16(200).Raw("Hi").Bytes() + probe) << "question_header" << 6 << 8;
    // The permissions are refused once they are read, so the offset is the whole 13-byte header.
    // What remains is the two u16 line counts and the probe, 4 + 6. Permissions 1 and 3 are
    // accepted in the rows further up.
    for (quint8 permissions : {0, 2, 4}) {
        QTest::addRow("permissions %d", permissions)
            << (Offer(permissions).U16(0).U16(0).Bytes() + probe) << "source_permissions" << 13 << 10;
    }
    QTest::newRow("buy line without its item id") << Offer(1).U16(1).U8(0).Bytes() << "buy_item_id" << 15 << 1;
    QTest::newRow("buy line of no item") << (Offer(1).U16(1).U16(0).Bytes() + probe) << "buy_item" << 17 << 6;
    w = Offer(1).U16(1);
    // 13 of header, 2 of count and 3 of chair record make 18. The u16 and the currency letter that
    // come next need 3 bytes, and 2 are left.
    QTest::newRow("buy line cut after its item") << ChairRecord(w).U8(1).U8(0).Bytes() << "buy_item" << 18 << 2;
    w = Offer(1).U16(1);
    QTest::newRow("buy line paid in an item without its id")
        << ChairRecord(w).U16(1).U8('I').U16(0).Bytes() << "buy_item_currency" << 21 << 2;
    w = Offer(1).U16(1);
    // After the letter at offset 20 a gold line still needs 8 + 4 + 8 = 20 bytes, and the probe
    // offers 6.
    QTest::newRow("buy line without price, limit and end")
        << (ChairRecord(w).U16(1).U8('G').Bytes() + probe) << "buy_fields" << 21 << 6;
    w = Offer(1).U16(1);
    // A whole buy line of 26 bytes after the first 15 gives 41, where one byte is left for a u16
    // count.
    QTest::newRow("no sell count") << GoldChairLine(w).U8(0).Bytes() << "sell_count" << 41 << 1;
    QTest::newRow("sell line without its item id") << Offer(1).U16(0).U16(1).U8(0).Bytes() << "sell_item_id" << 17
                                                   << 1;
    QTest::newRow("sell line of no item") << (Offer(1).U16(0).U16(1).U16(0).Bytes() + probe) << "sell_item" << 19
                                          << 6;
    w = Offer(1).U16(0).U16(1);
    QTest::newRow("sell line cut after its item") << ChairRecord(w).Bytes() << "sell_item" << 20 << 0;
    w = Offer(1).U16(0).U16(1);
    // A sell line has no u16 between its record and its currency. Its fields therefore start at 17
    // + 3 + 1 = 21, the same offset as in a buy line, although a second count stands before it.
    QTest::newRow("sell line paid in an item without its id")
        << ChairRecord(w).U8('I').U16(0).Bytes() << "sell_item_currency" << 21 << 2;
    w = Offer(1).U16(0).U16(1);
    QTest::newRow("sell line without price and counts")
        << (ChairRecord(w).U8('G').Bytes() + probe) << "sell_fields" << 21 << 6;
}

void tst_NpcMessages::rejectedOffersAreLoggedAndOpenNothing()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, field);
    QFETCH(int, offset);
    QFETCH(int, remaining);
    const QString line = QStringLiteral("2026-01-01T00:00:00Z NPC_TRADE_OPEN rejected field=%1 offset=%2 "
                                        "remaining=%3 clientBuild=20261113")
                             .arg(field)
                             .arg(offset)
                             .arg(remaining);
    // Qt Test fails a row whose announced message does not come, so this checks the warning as
    // well as hiding it. The same text must then be the last line of the log file.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(line));
    m_f.Deliver(message);
    QVERIFY(m_f.windows->calls.isEmpty());
    // No light means that a probe in the same frame was not read either: the rejection ended the
    // frame.
    QCOMPARE(m_f.Light(), quint8(0));
    const QStringList lines = LogLines();
    QVERIFY(!lines.isEmpty());
    // The log grows from row to row, so only its last line belongs to this one.
    QCOMPARE(lines.last(), line);
}

void tst_NpcMessages::rejectionLogFollowsNoLinkAndStartsAfreshPastItsLimit()
{
    const QByteArray rejected = Wire().U8(0xe2).U8(0).Bytes();
    // One expectation for each of the three deliveries below, as each is used up by a single
    // warning.
    for (int i = 0; i < 3; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("NPC_TRADE_OPEN rejected field=header")));
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("target"));
    QFile::remove(LogPath());
    // The link points to a file that does not exist. A writer that followed it would create the
    // target, so the target's absence is the proof. The old log is removed first, since a link
    // cannot be made over an existing file.
    QVERIFY(QFile::link(target, LogPath()));
    m_f.Deliver(rejected);
    QVERIFY(!QFile::exists(target));

    // A log it makes is the user's own; past 1 MiB it starts afresh.
    QFile::remove(LogPath());
    m_f.Deliver(rejected);
    QCOMPARE(QFile(LogPath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QFile big(LogPath());
    QVERIFY(big.open(QIODevice::Append));
    // Together with the line already there, this takes the file past 1 MiB. The next rejection
    // must then leave a single line, with neither the old one nor the filling.
    big.write(QByteArray(1024 * 1024, 'x'));
    big.close();
    m_f.Deliver(rejected);
    QCOMPARE(LogLines().size(), 1);
    QVERIFY(LogLines().first().contains(QLatin1String("field=header offset=0 remaining=1")));
QCOMPARE(QFile(LogPath()).permissions() & (QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
}

void tst_NpcMessages::requestsOnTheWire_data()
{
    RequestTable::Columns();
    RequestTable::Add("talk to an NPC", Hex("e0 07000000"), [](GameConnection &c) { c.SendTalkToNpc(7); });
    // The answer goes out as four bytes, although the talk message counts its answers in one. Here
    // too a number differs by direction: 0xe2 received opens a trade.
    RequestTable::Add("the third answer as a u32", Hex("e2 03000000"), [](GameConnection &c) { c.SendNpcAnswer(3); });
    RequestTable::Add("the close notification", Hex("e1"), [](GameConnection &c) { c.SendNpcTalkClose(); });
    RequestTable::Add("main Archer, sub none", Hex("e8 05 00"), [](GameConnection &c) { c.SendChangeVocation(5, 0); });
}

void tst_NpcMessages::requestsOnTheWire()
{
    RequestTable::Compare();
}

void tst_NpcMessages::tradeRequestChecksEveryLine_data()
{
    QTest::addColumn<bool>("buy");
    QTest::addColumn<int>("storage");
    QTest::addColumn<QList<LineSpec>>("lines");
    QTest::addColumn<QByteArray>("bytes");  // empty: nothing sent
    const quint32 chair = WorldFixture::Chair;

    // The coins line with amount 0 is left out and not counted, so the count is 2. Buying exactly
    // the 5 in stock is allowed. A purchase ends after its lines, without the storage byte a sale
    // has.
    QTest::newRow("bought lines with an amount, in list order")
        << true << 0 << QList<LineSpec>{{chair, 2}, {Coins, 0}, {Coins, 5, 5}}
        << Hex("e3 01 0200 6a000000 0200 68000000 0500");
    QTest::newRow("a purchase above a stock below 2^31") << true << 0 << QList<LineSpec>{{chair, 6, 5}}
                                                         << QByteArray();
    QTest::newRow("a stock with its top bit set is no limit")
        << true << 0 << QList<LineSpec>{{chair, 65535, 0x80000000}} << Hex("e3 01 0100 6a000000 ffff");
    // 65536 would be 0 in the u16 amount, so the request is held back and not cut to fit.
    QTest::newRow("an amount above 65535") << true << 0 << QList<LineSpec>{{chair, 65536}} << QByteArray();
    // One line without an item stops the whole request, even though its amount is 0 and the line
    // before it is good.
    QTest::newRow("a line without an item") << true << 0 << QList<LineSpec>{{chair, 1}, {0, 0}} << QByteArray();
    QTest::newRow("a sale of what is carried ends with its storage")
        << false << 0 << QList<LineSpec>{{chair, 3, 0, 3, 0}} << Hex("e3 00 0100 6a000000 0300 00");
    // Storage 1 looks at the depot alone: the 9 carried do not help against the 3 stored.
    QTest::newRow("a sale from the depot above its count") << false << 1 << QList<LineSpec>{{chair, 4, 0, 9, 3}}
                                                           << QByteArray();
    // 0xFFFFFFFF + 1 is 0 in 32 bits, so a sum taken in that width would refuse this sale.
    QTest::newRow("a sale from both checked against 65535")
        << false << 2 << QList<LineSpec>{{chair, 65535, 0, 0xFFFFFFFF, 1}} << Hex("e3 00 0100 6a000000 ffff 02");
    // 70 is exactly 40 + 30: neither count covers it alone, and the two together just do.
    QTest::newRow("a sale from both below their sum")
        << false << 2 << QList<LineSpec>{{chair, 70, 0, 40, 30}} << Hex("e3 00 0100 6a000000 4600 02");
    QTest::newRow("another storage type sells nothing") << false << 3 << QList<LineSpec>{{chair, 1, 0, 5, 5}}
                                                        << QByteArray();
    QTest::newRow("nothing chosen sends an empty purchase") << true << 0 << QList<LineSpec>{{chair, 0}}
                                                            << Hex("e3 01 0000");
}

void tst_NpcMessages::tradeRequestChecksEveryLine()
{
    QFETCH(bool, buy);
    QFETCH(int, storage);
    QFETCH(QList<LineSpec>, lines);
    QFETCH(QByteArray, bytes);
    ItemTradeList list;
    for (const LineSpec &spec : lines) {
        auto line = std::make_shared<ItemTrade>();
        // Type 0 leaves the item pointer null, which is how a row makes a line without an item.
        if (spec.type)
            line->item = std::make_shared<Item>(ItemTypeDatabase::Instance().FindType(spec.type));
        line->amount = spec.amount;
        line->limit = spec.limit;
        line->inventoryCount = spec.carried;
        line->depotCount = spec.depot;
        list.push_back(line);
    }
    bool sent = false;
    const QByteArray wire = WorldWire::Capture(
        [&](GameConnection &c) { sent = c.SendNpcTrade(buy, list, quint8(storage)); });
    QCOMPARE(wire.toHex(' '), bytes.toHex(' '));
    // The return value has to agree with the wire: false exactly when no byte went out. An empty
    // purchase still sends its four bytes and so gives true.
    QCOMPARE(sent, !bytes.isEmpty());
}

QTEST_MAIN(tst_NpcMessages)
#include "tst_npcmessages.moc"
