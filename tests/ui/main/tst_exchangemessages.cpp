// The trade, mail and items-inside messages, read through the real receive
// pump from frames written by hand from the message tables, each followed by
// a world-light probe (0x48) that shows the reader stayed aligned; and the
// requests of the trade, mail and items-inside windows as they reach a
// loopback server.
#include "MainWindowFixture.h"
#include "RecordingExchangeWindows.h"
#include "SampleStores.h"
#include "WorldWire.h"

#include "core/GameState.h"
#include "fixtures/SampleDataSet.h"
#include "net/GameConnection.h"

#include <QtTest>

using namespace SampleData;

namespace {

using WorldWire::Probe;

// Four bytes: type, count and a zero. Records have no length of their own; the type decides how
// many bytes follow.
QByteArray CoinsRecord(quint8 count) { return Wire().U16(GoldCoins).U8(count).U8(0); }
// A sword has no count byte, so its record is three bytes long. The recorder shows it as 140x1.
QByteArray SwordRecord() { return Wire().U16(Sword).U8(0); }
// Type 0 marks an empty cell and nothing follows it, which makes two bytes.
QByteArray EmptyRecord() { return Wire().U16(0); }

// A mail: caption, time, 36 records with the given ones at their cells.
QByteArray Mail(const QByteArray &caption, quint64 time, const QMap<int, QByteArray> &items = {})
{
    // The 36 records are written without a count in front, so a reader must take exactly that
    // many. With an empty caption and no items a mail is 2 + 8 + 36 * 2 = 82 bytes.
    Wire w;
    w.Str(caption).U64(time);
    // Cells missing from the map are written as empty ones, and a key outside 0 to 35 is never
    // looked up.
    for (int cell = 0; cell < 36; ++cell)
        w.Raw(items.value(cell, EmptyRecord()));
    return w;
}

QByteArray MailMessage(quint8 sub, const QByteArray &rest = {}) { return Wire().U8(0xed).U8(sub).Raw(rest); }

} // namespace

// Incoming messages go through one connection to windows that only note their calls as text.
// Outgoing requests are captured from a connection of their own.
class tst_ExchangeMessages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(SampleStores::WriteAndOpen(m_data.filePath(QStringLiteral("gamedata")))); }
    void init();
    void cleanup();
    void messagesCallTheirWindows_data();
    void messagesCallTheirWindows();
    void requestsCarryTheirFields_data();
    void requestsCarryTheirFields();

private:
    std::unique_ptr<MainWindowFixture> m_fixture;
    std::unique_ptr<RecordingExchangeWindows> m_windows;
    // Holds the data files written once in initTestCase(). QTemporaryDir deletes them when the
    // test object goes, so they last through all rows.
    QTemporaryDir m_data;
    GameConnection m_connection;
};

void tst_ExchangeMessages::init()
{
    // Both are rebuilt for each row, so the list of calls starts empty.
    m_fixture = std::make_unique<MainWindowFixture>();
    m_windows = std::make_unique<RecordingExchangeWindows>();
    // Neither probe uses 0, so a level of 1 or 2 afterwards can only come from a probe that was
    // read.
    m_fixture->state->worldLightLevel = 0;
}

void tst_ExchangeMessages::cleanup()
{
    // Taken down in the reverse of the order in init(), the recorder before the main window it was
    // made for.
    m_windows.reset();
    m_fixture.reset();
}

void tst_ExchangeMessages::messagesCallTheirWindows_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("aligned");  // the probe after it took effect

    QTest::newRow("trade opened") << Wire().U8(0xb7).Str("Ana Lia").Bytes() << QStringList{"trade Ana Lia"} << true;
    QTest::newRow("partner's offer") << Wire().U8(0xb8).U32(100).U32(5).Bytes() << QStringList{"offer 100 5"}
                                     << true;
    // Read as a signed 32-bit number, 3000000000 would come out as -1294967296.
    QTest::newRow("an offer above 2^31") << Wire().U8(0xb8).U32(3000000000u).U32(0).Bytes()
                                         << QStringList{"offer 3000000000 0"} << true;
    QTest::newRow("trade closed") << Wire().U8(0xb9).Bytes() << QStringList{"trade closed"} << true;

    QTest::newRow("items inside shown") << Wire().U8(0xd6).Bytes() << QStringList{"inside shown"} << true;
    // The unknown type 999 is passed on here, since these are bare ids of four bytes each and no
    // record length depends on them.
    QTest::newRow("items inside") << Wire().U8(0xba).U32(Bag).U16(3).U32(Sword).U32(999).U32(Shield).Bytes()
                                  << QStringList{"inside 130: 140 999 141"} << true;
    QTest::newRow("nothing inside") << Wire().U8(0xba).U32(Bag).U16(0).Bytes() << QStringList{"inside 130: "}
                                    << true;
    // Three ids need 12 bytes, but only one id and the short probe are left. The window gets no
    // call at all, not even with the id that was there.
    QTest::newRow("more ids than bytes left") << Wire().U8(0xba).U32(Bag).U16(3).U32(Sword).Bytes()
                                              << QStringList() << false;
    QTest::newRow("items inside without a count") << Wire().U8(0xba).U32(Bag).Bytes() << QStringList() << false;

    QTest::newRow("mail opened") << MailMessage(1) << QStringList{"mail 1"} << true;
    QTest::newRow("mail closed") << MailMessage(2) << QStringList{"mail 0"} << true;
    // Cell 35 is the last of the 36, and 120x9 is the coin type with its count.
    QTest::newRow("mail cell set") << MailMessage(3, Wire().U8(35).Raw(CoinsRecord(9)))
                                   << QStringList{"mail cell 35 120x9"} << true;
    QTest::newRow("mail cell emptied") << MailMessage(3, Wire().U8(4).Raw(EmptyRecord()))
                                       << QStringList{"mail cell 4 -"} << true;
    // The length of a record of unknown type cannot be told, so the reader has lost its place: no
    // call is made and the probe behind it goes unread.
    QTest::newRow("mail cell of an unknown type") << MailMessage(3, Wire().U8(4).U16(999).U8(0)) << QStringList()
                                                  << false;

    // The first mail fills the first and the last cell, which shows that all 36 records are
    // stepped through. The second is wholly empty, which shows that it starts at the right byte.
    const QByteArray two = Wire().U32(2).Raw(Mail("From Bo", 1700000000, {{0, SwordRecord()}, {35, CoinsRecord(7)}}))
                               .Raw(Mail("", 0));
    // The two numbers shown as 3/50 are separate from the count of mails that follows, which is 2
    // here.
    QTest::newRow("received list") << MailMessage(8, Wire().U32(3).U32(50).Raw(two))
                                   << QStringList{"received 3/50 From Bo@1700000000[0:140x1 35:120x7] @0[]"} << true;
    QTest::newRow("no mail received") << MailMessage(8, Wire().U32(0).U32(50).U32(0))
                                      << QStringList{"received 0/50 "} << true;
    // A second mail would need 82 bytes more than remain.
    QTest::newRow("a mail count the bytes cannot hold")
        << MailMessage(8, Wire().U32(0).U32(50).U32(2).Raw(Mail("x", 0))) << QStringList() << false;
    QTest::newRow("a received list without a count") << MailMessage(8, Wire().U32(0).U32(50)) << QStringList()
                                                     << false;
    // One bad record in the fourth cell drops the whole list, including its readable caption.
    QTest::newRow("an unknown type in a received mail")
        << MailMessage(8, Wire().U32(0).U32(50).U32(1).Raw(Mail("x", 0, {{3, Wire().U16(999).U8(0)}}))) << QStringList()
        << false;
    QTest::newRow("received closed") << MailMessage(9) << QStringList{"received closed"} << true;
    QTest::newRow("received mail inserted") << MailMessage(13, Wire().U32(1).Raw(Mail("Hi", 5, {{2, SwordRecord()}})))
                                            << QStringList{"insert 1 Hi@5[2:140x1]"} << true;
    // Cut to 16 bits, row 65536 would become 0 and the mail would land in the first row.
    QTest::newRow("a row above 65535 reaches the window whole")
        << MailMessage(13, Wire().U32(65536).Raw(Mail("Hi", 5))) << QStringList{"insert 65536 Hi@5[]"} << true;
    QTest::newRow("received mail removed") << MailMessage(14, Wire().U32(2).U32(4).U32(50))
                                           << QStringList{"remove 2 4/50"} << true;
    QTest::newRow("received mail item set") << MailMessage(15, Wire().U32(1).U8(7).Raw(CoinsRecord(3)))
                                            << QStringList{"mail item 1 7 120x3"} << true;
    QTest::newRow("received mail item removed") << MailMessage(16, Wire().U32(1).U8(7).U32(9).U32(50))
                                                << QStringList{"remove item 1 7 9/50"} << true;
    // There is no call, and the probe goes unread too: an unhandled sub-code gives up the rest of
    // its frame.
    QTest::newRow("sub-code 7 does nothing") << MailMessage(7) << QStringList() << false;
    QTest::newRow("an unknown sub-code does nothing") << MailMessage(200, Wire().U32(1)) << QStringList() << false;
}

void tst_ExchangeMessages::messagesCallTheirWindows()
{
    QFETCH(QByteArray, message);
    QFETCH(QStringList, calls);
    QFETCH(bool, aligned);
    // Message and probe travel in one frame, so the probe takes effect only if the message was
    // read to its exact end.
    QVERIFY(WorldWire::Deliver(m_connection, {message + Probe(1)}));
    QCOMPARE(m_windows->calls, calls);
    QCOMPARE(m_fixture->state->worldLightLevel == 1, aligned);
    // The next frame is read whatever became of this one.
    QVERIFY(WorldWire::Deliver(m_connection, {Probe(2)}));
    // A rejected message may cost the rest of its own frame but not the next one, as the second
    // probe shows for every row.
    QCOMPARE(int(m_fixture->state->worldLightLevel), 2);
}

void tst_ExchangeMessages::requestsCarryTheirFields_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("trade invitation") << 0 << Wire().U8(0xa4).U8(1).U32(0x10000007).Bytes();
    // The call behind this row passes 5 and 6 as well, and neither may appear in the bytes.
    QTest::newRow("trade cancel carries nothing more") << 1 << Wire().U8(0xa4).U8(2).Bytes();
    QTest::newRow("trade offer") << 2 << Wire().U8(0xa4).U8(3).U32(500).U32(0).Bytes();
    QTest::newRow("trade confirm") << 3 << Wire().U8(0xa4).U8(4).Bytes();
    QTest::newRow("mail closed") << 4 << Wire().U8(0xa7).U8(2).Bytes();
    QTest::newRow("received mail closed") << 5 << Wire().U8(0xa7).U8(9).Bytes();
    // The blanks around the name go out as typed and count towards the string's length.
    QTest::newRow("mail sent, the name untrimmed") << 6 << Wire().U8(0xa7).U8(4).Str(" Bo ").Bytes();
    // The row goes out in 16 bits here, although the incoming mail messages carry it in 32.
    QTest::newRow("received mail to the depot") << 7 << Wire().U8(0xa7).U8(12).U16(3).Bytes();
    QTest::newRow("item type taken out") << 8 << Wire().U8(0x6a).U32(Sword).Bytes();
}

void tst_ExchangeMessages::requestsCarryTheirFields()
{
    QFETCH(int, request);
    QFETCH(QByteArray, bytes);
    const QByteArray sent = WorldWire::Capture([request](GameConnection &c) {
        // The numbers match the first column of the data rows, so a new request needs a row and a
        // case with the same number.
        switch (request) {
        case 0: c.SendTradeRequest(GameConnection::kTradeInvite, 0x10000007); break;
        case 1: c.SendTradeRequest(GameConnection::kTradeCancel, 5, 6); break;
        case 2: c.SendTradeRequest(GameConnection::kTradeOffer, 500, 0); break;
        case 3: c.SendTradeRequest(GameConnection::kTradeConfirm); break;
        case 4: c.SendMailCommand(GameConnection::kMailClose); break;
        case 5: c.SendMailCommand(GameConnection::kMailReceivedClose); break;
        case 6: c.SendMailSend(QStringLiteral(" Bo ")); break;
        case 7: c.SendMailReceivedCommand(3); break;
        case 8: c.SendItemsInsideRemove(Sword); break;
        }
    });
    // Compared as spaced hex text, so a failure prints both byte sequences in readable form.
    QCOMPARE(sent.toHex(' '), bytes.toHex(' '));
}

QTEST_MAIN(tst_ExchangeMessages)
#include "tst_exchangemessages.moc"
