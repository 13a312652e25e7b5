/*
 * Drives a GameConnection, mostly over loopback sockets, and checks both directions: how received
 * frames are split into messages and handed to handlers, and which bytes requests put on the wire.
 * A server peer writes frames, the client's receive steps queue them, and ProcessIncoming runs the
 * handlers, which append to the global g_seen that the tests compare. Handlers have to be
 * installed and the client set before the pump runs, and g_seen is cleared before each row. The
 * time budget is measured on a manual clock that a handler moves, so its test does not depend on
 * the machine's speed.
 */
#include "LoopbackServer.h"

#include "base/Clock.h"
#include "net/GameConnection.h"
#include "net/InvalidPacket.h"

#include <QtTest>
#include <future>
#include <memory>
#include <vector>

namespace {

const QString kLocalHost = QStringLiteral("127.0.0.1");

// What the test handlers saw, in order.
std::vector<int> g_seen;
// Null except while a CostlyHandlerClock lives. The costly handler uses it unchecked, so a kCostly
// message must not be pumped outside that span.
ManualClock *g_clock = nullptr;
qint64 g_costUs = 0;

// Test messages: opcode, then one u8 that is recorded.
constexpr quint8 kRecord = 0xa1;
// 0xa2 to 0xa4 are also catalogue opcodes, so the test handlers take over their routes; 0xa1 is
// not one.
constexpr quint8 kRecordThenBadCount = 0xa2;
constexpr quint8 kRecordThenBadItem = 0xa3;
constexpr quint8 kCostly = 0xa4;

// The handlers record their byte before they throw or charge time, so g_seen shows that a message
// was reached even when its handler then fails.
void InstallTestHandlers(GameConnection &c)
{
    MessageRoutes &r = c.GetRoutes();
    r.Inline(kRecord, "record", [](GameConnection &, const MessagePtr &m) { g_seen.push_back(m->ReadU8()); });
    r.Inline(kRecordThenBadCount, "bad count", [](GameConnection &, const MessagePtr &m) {
        g_seen.push_back(m->ReadU8());
        throw InvalidPacketCount();
    });
    r.Inline(kRecordThenBadItem, "bad item", [](GameConnection &, const MessagePtr &m) {
        g_seen.push_back(m->ReadU8());
        throw InvalidItemIdPacket();
    });
    r.Inline(kCostly, "costly", [](GameConnection &, const MessagePtr &m) {
        g_seen.push_back(m->ReadU8());
        g_clock->AdvanceUs(g_costUs);
    });
}

// The clock the costly handler charges, and how much, while it lives.
struct CostlyHandlerClock
{
    CostlyHandlerClock(ManualClock &clock, qint64 costUs)
    {
        g_clock = &clock;
        g_costUs = costUs;
    }
    ~CostlyHandlerClock()
    {
        g_clock = nullptr;
        g_costUs = 0;
    }
};

// A client connected to a loopback server, with the given frames received
// and waiting in its queue.
class QueuedFrames
{
public:
    // The list is captured by copy because the peer code runs beside this constructor and may read
    // it after the caller's temporary is gone. The frames are joined into one write, so the client
    // has to split them itself.
    explicit QueuedFrames(const QList<QByteArray> &contents)
        : m_server([contents](QTcpSocket &peer) {
              QByteArray all;
              for (const QByteArray &c : contents)
                  all += LoopbackServer::Frame(c);
              LoopbackServer::Write(peer, all);
              LoopbackServer::WaitForClose(peer);
          }),
          m_client(std::make_shared<TcpClient>())
    {
        if (!m_client->Connect(kLocalHost, m_server.Port(), 1000))
            return;
        QElapsedTimer timer;
        timer.start();
        // Receiving just fills the client's queue; nothing is dispatched until a GameConnection
        // gets the client and pumps. The limit of 5 s ends the wait if frames fail to arrive.
        while (m_client->GetQueuedFrames() < quint32(contents.size()) && timer.elapsed() < 5000)
            m_client->ReceiveStep();
    }
    ~QueuedFrames()
    {
        // Closing comes first: the peer waits for it, and Finish() waits for the peer.
        m_client->Disconnect();
        m_server.Finish();
    }
    std::shared_ptr<TcpClient> Client() const { return m_client; }

private:
    LoopbackServer m_server;
    std::shared_ptr<TcpClient> m_client;
};

QByteArray Hex(const char *text) { return QByteArray::fromHex(text); }

std::vector<int> Seen(std::initializer_list<int> values) { return std::vector<int>(values); }

// Every server opcode of the message catalogue.
const char kCatalogue[] =
    "01 02 03 05 07 08 09 11 12 13 14 16 20 21 22 23 24 26 27 28 29 2a 2b 2c 2d 30 31 32 33 34 35 36 37 38 39 3a"
    " 41 43 44 45 46 47 48 49 4a 50 51 52 53 54 55 59 60 61 62 63 64 65 66 67 68 69 6a 6b 6c 6d 6e 6f 70 71 72"
    " 73 74 75 76 77 78 80 81 82 83 84 85 86 87 89 8a 8b 90 91 92 93 94 95 96 97 98 99 9a 9b a2 a3 a4 a5 a6 a7"
    " a8 a9 aa ab ac ad ae af b0 b1 b2 b3 b4 b5 b6 b7 b8 b9 ba bb bc bd be bf c0 c1 c2 c3 c4 c5 c6 c7 c8 c9 ca"
    " d0 d1 d2 d3 d4 d5 d6 d7 d8 d9 da db dc e0 e1 e2 e3 e4 e5 e6 e7 e8 e9 ea eb ec ed ee ef f0 ff";

QStringList g_log;

void CaptureLog(QtMsgType, const QMessageLogContext &, const QString &text) { g_log << text; }

} // namespace

// Lets addColumn and QFETCH carry the vector. The macro has to stand outside the anonymous
// namespace.
Q_DECLARE_METATYPE(std::vector<int>)

class tst_GameConnection : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void dispatchTableKnowsEveryCatalogueMessageAndNothingElse();
    void pumpWalksFramesMessageByMessage_data();
    void pumpWalksFramesMessageByMessage();
    void pumpHandsAtMostTwoMillisecondsOfFramesPerPass_data();
    void pumpHandsAtMostTwoMillisecondsOfFramesPerPass();
    void placeholderDropsRestOfFrameAndSaysSoOnce();
    void memberParserRouteGetsTheSameMessage();
    void keepAliveRequestsHaveTheirExactBytes_data();
    void keepAliveRequestsHaveTheirExactBytes();
    void requestWithoutConnectionIsSilentlyNotSent();
    void overflowedRequestIsNotSentAndConnectionStays();
    void failedSendDropsTheConnection();
};

void tst_GameConnection::init() { g_seen.clear(); }

void tst_GameConnection::dispatchTableKnowsEveryCatalogueMessageAndNothingElse()
{
    // The test handlers stay out of this connection, since 0xa1 would then be known without being
    // in the catalogue.
    GameConnection c;
    QSet<int> catalogue;
    for (const QByteArray &op : QByteArray(kCatalogue).split(' '))
        catalogue.insert(op.toInt(nullptr, 16));
    // Compares both ways: a catalogue opcode without a route fails, and so does a route outside
    // the catalogue. The counter is an int because a quint8 would wrap from 255 to 0 and never end
    // the loop.
    for (int op = 0; op < 256; ++op)
        QVERIFY2(c.GetRoutes().IsKnown(quint8(op)) == catalogue.contains(op), qPrintable(QString::number(op, 16)));
    QVERIFY(!c.GetRoutes().IsPending(0xf0));
}

void tst_GameConnection::pumpWalksFramesMessageByMessage_data()
{
    QTest::addColumn<bool>("multi");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<std::vector<int>>("seen");
    QTest::newRow("flag clear: first message only") << false << Hex("a101a102") << Seen({1});
    QTest::newRow("two messages") << true << Hex("a101a102") << Seen({1, 2});
    QTest::newRow("no-op then a message") << true << Hex("f0a103") << Seen({3});
    QTest::newRow("unknown opcode drops the rest") << true << Hex("a101fea102") << Seen({1});
    QTest::newRow("opcode 0 drops the rest") << true << Hex("a10100a102") << Seen({1});
    QTest::newRow("waiting message drops the rest") << true << Hex("a10101a102") << Seen({1});
    QTest::newRow("bad count keeps what came before") << true << Hex("a101a205a102") << Seen({1, 5});
    QTest::newRow("bad item in the third message") << true << Hex("a101a102a307a109") << Seen({1, 2, 7});
    // a1 01 gives 1; the last byte, a1, is then taken for an opcode with nothing behind it, and
    // ReadU8 past the end gives 0.
    QTest::newRow("byte left unread is an opcode") << true << Hex("a101a1") << Seen({1, 0});
    QTest::newRow("bad count, flag clear") << false << Hex("a205") << Seen({5});
}

void tst_GameConnection::pumpWalksFramesMessageByMessage()
{
    QFETCH(bool, multi);
    QFETCH(QByteArray, frame);
    QFETCH(std::vector<int>, seen);
    GameConnection c;
    InstallTestHandlers(c);
    c.SetMultiMessage(multi);
    // The second frame, a1 63, shows that dropping the rest ends one frame and leaves the next
    // alone.
    QueuedFrames queued({frame, Hex("a163")});
    QCOMPARE(queued.Client()->GetQueuedFrames(), 2u);
    c.SetClient(queued.Client());

    c.ProcessIncoming(true);
    QCOMPARE(g_seen, seen);
    c.ProcessIncoming(true);
    seen.push_back(0x63);
    QCOMPARE(g_seen, seen);
}

void tst_GameConnection::pumpHandsAtMostTwoMillisecondsOfFramesPerPass_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<qint64>("costUs");
    QTest::addColumn<int>("firstPass");
    QTest::newRow("cheap frames: all of them") << false << qint64(0) << 25;
    QTest::newRow("100 us each: twenty") << false << qint64(100) << 20;
    QTest::newRow("1 ms each: two") << false << qint64(1000) << 2;
    // The budget is looked at between frames: after one frame 1999 us are used, less than 2000, so
    // a second starts and the pass ends at 3998. At 1000 us each, two frames use exactly 2000 and
    // no third starts.
    QTest::newRow("just under the budget") << false << qint64(1999) << 2;
    QTest::newRow("slow frame: still one") << false << qint64(5000) << 1;
    QTest::newRow("single: one") << true << qint64(0) << 1;
}

void tst_GameConnection::pumpHandsAtMostTwoMillisecondsOfFramesPerPass()
{
    QFETCH(bool, single);
    QFETCH(qint64, costUs);
    QFETCH(int, firstPass);
    ScopedManualClock clock;
    const CostlyHandlerClock cost(clock, costUs);
    GameConnection c;
    InstallTestHandlers(c);
    QList<QByteArray> frames;
    for (int i = 1; i <= 25; ++i)
        frames.append(QByteArray(1, char(kCostly)) + QByteArray(1, char(i)));
    QueuedFrames queued(frames);
    c.SetClient(queued.Client());

    c.ProcessIncoming(single);
    QCOMPARE(int(g_seen.size()), firstPass);
    // Frames past the budget stay queued for a later pass and are not lost.
    QCOMPARE(queued.Client()->GetQueuedFrames(), quint32(25 - firstPass));
}

void tst_GameConnection::placeholderDropsRestOfFrameAndSaysSoOnce()
{
    ScopedManualClock clock;  // a busy machine must not end the pass early
    GameConnection c;
    InstallTestHandlers(c);
    // A message whose parser is not built: the row of one made pending here.
    c.GetRoutes().Pending(0x01, "ParseServerList");
    c.SetMultiMessage(true);
    // 0x01 is met in the first and the second frame. In the first, a1 02 is not reached, because
    // the length of a pending message is unknown; the third frame is read as usual, which gives 1,
    // 3, 4 and one note for two encounters.
    QueuedFrames queued({Hex("a1010102030405a102"), Hex("a10301"), Hex("a104")});
    c.SetClient(queued.Client());

    g_log.clear();
    // Installed around the pump call alone, so that other logging is not counted, and put back
    // before a failed check can return early.
    const QtMessageHandler previous = qInstallMessageHandler(CaptureLog);
    c.ProcessIncoming(false);
    qInstallMessageHandler(previous);

    QCOMPARE(g_seen, Seen({1, 3, 4}));
    QCOMPARE(g_log.size(), 1);
    QVERIFY2(g_log.first().contains(QLatin1String("ParseServerList")), qPrintable(g_log.first()));
}

void tst_GameConnection::memberParserRouteGetsTheSameMessage()
{
    GameConnection c;
    InstallTestHandlers(c);
    // Any member taking the message can be a parser; Dispatch itself will do.
    c.GetRoutes().Parse<&GameConnection::Dispatch>(0xa9, "dispatch again");
    auto m = std::make_shared<BinaryData>();
    m->WriteU8(0xa9);
    m->WriteU8(kRecord);
    m->WriteU8(5);
    // Goes back from the end of writing to the first byte after the header. From there the outer
    // Dispatch reads 0xa9, the inner one 0xa1, and the handler 5, on one shared read position.
    m->SetPosition(BinaryData::kHeaderSize);
    c.Dispatch(m);
    QCOMPARE(g_seen, Seen({5}));
    QCOMPARE(m->GetPosition(), m->GetLength());
}

void tst_GameConnection::keepAliveRequestsHaveTheirExactBytes_data()
{
    QTest::addColumn<bool>("waiting");
    QTest::addColumn<QByteArray>("bytes");
    // The leading u32 counts the whole frame: its own 4 bytes, 8 zero bytes and the opcode make
    // 13, 0x0d.
    QTest::newRow("in game") << false << Hex("0d000000" "0000000000000000" "10");
    QTest::newRow("waiting for a reply") << true << Hex("0d000000" "0000000000000000" "0a");
}

void tst_GameConnection::keepAliveRequestsHaveTheirExactBytes()
{
    QFETCH(bool, waiting);
    QFETCH(QByteArray, bytes);
    std::promise<QByteArray> received;
    LoopbackServer server([&](QTcpSocket &peer) {
        received.set_value(LoopbackServer::Read(peer, 14, 200));  // one byte more than expected
        LoopbackServer::WaitForClose(peer);
    });
    auto client = std::make_shared<TcpClient>();
    QVERIFY(client->Connect(kLocalHost, server.Port(), 1000));
    GameConnection c;
    c.SetClient(client);
    waiting ? c.SendWaitKeepAlive() : c.SendKeepAlive();
    QCOMPARE(received.get_future().get(), bytes);
    // The connection's Disconnect lets go of the client without closing it, so the client is
    // closed as well; the peer waits for that before Finish() can succeed.
    c.Disconnect();
    client->Disconnect();
    QVERIFY(server.Finish());
}

void tst_GameConnection::requestWithoutConnectionIsSilentlyNotSent()
{
    GameConnection c;
    BinaryData request(64);
    request.WriteU8(0x64);
    c.Send(request);
    c.SendKeepAlive();
    c.SendWaitKeepAlive();
    QVERIFY(!c.IsConnected());
    QVERIFY(!c.ReceiveStep());
    c.ProcessIncoming(false);
}

void tst_GameConnection::overflowedRequestIsNotSentAndConnectionStays()
{
    std::promise<QByteArray> received;
    LoopbackServer server([&](QTcpSocket &peer) {
        received.set_value(LoopbackServer::Read(peer, 13));
        LoopbackServer::WaitForClose(peer);
    });
    auto client = std::make_shared<TcpClient>();
    QVERIFY(client->Connect(kLocalHost, server.Port(), 1000));
    GameConnection c;
    c.SetClient(client);

    // The opcode, 58 characters and the u32 make 63 bytes, which leaves one byte of the 64 for
    // everything else in the request.
    BinaryData tooLong(64);
    tooLong.WriteU8(0x7a);
    tooLong.WriteString(QByteArray(58, 's'));
    tooLong.WriteU32(7);
    // Has to stand before Send(); Qt Test also fails the test if this warning does not come.
    QTest::ignoreMessage(QtWarningMsg, "A request did not fit its buffer and was not sent.");
    c.Send(tooLong);
    QVERIFY(c.IsConnected());
    c.SendKeepAlive();
    // The peer's first 13 bytes are the keep-alive, so no part of the refused request went out
    // before it.
    QCOMPARE(received.get_future().get(), Hex("0d000000" "0000000000000000" "10"));
    c.Disconnect();
    QVERIFY(!c.IsConnected());
    QVERIFY(client->IsOpen());  // the test still holds it
    client->Disconnect();
    QVERIFY(server.Finish());
}

void tst_GameConnection::failedSendDropsTheConnection()
{
    std::promise<void> connected;
    auto goOn = connected.get_future();
    LoopbackServer server([&](QTcpSocket &peer) {
        // Holds the reset back until Connect() has returned, so that it cannot spoil the
        // connecting itself. The limit keeps the peer from waiting for ever if connecting fails.
        goOn.wait_for(std::chrono::seconds(5));
        LoopbackServer::Reset(peer);
    });
    auto client = std::make_shared<TcpClient>();
    QVERIFY(client->Connect(kLocalHost, server.Port(), 1000));
    connected.set_value();
    QVERIFY(server.Finish());
    GameConnection c;
    c.SetClient(client);
    // A send can still succeed locally before the reset is noticed, so it is repeated, with 1 ms
    // between, until the connection drops or 100 tries are used up.
    for (int i = 0; i < 100 && c.IsConnected(); ++i) {
        c.SendKeepAlive();
        QTest::qWait(1);
    }
    QVERIFY(!c.IsConnected());
    QVERIFY(c.GetClient());  // closed, not dropped: the main loop notices and goes offline
}

int main(int argc, char **argv)
{
    // The dispatcher's notes go to the debug log, which the test run mutes.
    qputenv("QT_LOGGING_RULES", "default.debug=true");
    // The rules have to be in the environment by now, because Qt reads them as it starts. Muted,
    // the note on a pending message would not reach CaptureLog, and the test that counts it would
    // find none.
    QCoreApplication app(argc, argv);
    tst_GameConnection test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_gameconnection.moc"
