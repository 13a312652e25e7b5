/*
 * Runs TcpClient against scripted loopback servers and checks connecting, sending, framing, the
 * receive queue, pings and how connections end. A server script writes raw bytes on its side while
 * the client is read either by ReceiveStep calls on the test's own thread or by a GameMainLoop
 * thread that reads whatever client GameConnection holds. Promises and futures order the two sides
 * where a test depends on it. A script that waits for the close ends once the client disconnects,
 * so tests close the client first and then ask the server to Finish. Limits measured in time are
 * tested with a manual clock where they must be exact.
 */
#include "LoopbackServer.h"

#include "base/Clock.h"
#include "core/PlayerSession.h"
#include "net/GameConnection.h"
#include "net/GameMainLoop.h"
#include "net/TcpClient.h"
#include "platform/Sockets.h"

#include <QtTest>
#include <atomic>
#include <future>
#include <memory>
#include <vector>

namespace {

const QString kLocalHost = QStringLiteral("127.0.0.1");

// The opcode followed by a byte pattern, i * 13 + 5, so that lost or shifted bytes show up in a
// comparison: Content(0x09, 3) is 09 12 1f. The size must be at least 1, because the opcode is
// written without a check.
QByteArray Content(quint8 opcode, int size)
{
    QByteArray c(size, '\0');
    c[0] = char(opcode);
    for (int i = 1; i < size; ++i)
        c[i] = char(i * 13 + 5);
    return c;
}

// Four bytes, lowest first: 2500 gives c4 09 00 00. The ping tests use it for the number in a ping
// as well, which has the same layout.
QByteArray LengthPrefix(quint32 length)
{
    QByteArray b(4, '\0');
    qToLittleEndian(length, b.data());
    return b;
}

// Copies the whole message, its 12 header bytes included, whatever the read position is. The copy
// stays valid when the message is later given back to the client.
QByteArray Bytes(const BinaryData &m) { return QByteArray(reinterpret_cast<const char *>(m.GetData()), int(m.GetLength())); }

// Runs receive steps on this thread until the client closes or time runs out.
void StepUntilClosed(TcpClient &client, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    // The time limit is looked at between steps, so a step that blocks in a read can overrun it by
    // up to the receive time-out given to Connect.
    while (client.IsOpen() && timer.elapsed() < timeoutMs)
        client.ReceiveStep();
}

// Stops at the first step that reports a frame. Steps that report none, such as one that ran into
// the receive time-out, are repeated until the client closes or the limit passes.
bool StepUntilFrame(TcpClient &client, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (client.IsOpen() && timer.elapsed() < timeoutMs) {
        if (client.ReceiveStep())
            return true;
    }
    return false;
}

// Ends once a frame has been met that finds no room in the queue. QElapsedTimer keeps running
// under a ScopedManualClock, so this limit still works in tests where the client's own time stands
// still.
bool StepUntilHoldingBack(TcpClient &client, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!client.IsHoldingBack() && client.IsOpen() && timer.elapsed() < timeoutMs)
        client.ReceiveStep();
    return client.IsHoldingBack();
}

bool StepUntilQueued(TcpClient &client, quint32 frames, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (client.GetQueuedFrames() < frames && client.IsOpen() && timer.elapsed() < timeoutMs)
        client.ReceiveStep();
    // Exactly this many: the loop also ends when more have arrived, and that counts as a failure.
    // A ping that was wrongly queued would be caught this way.
    return client.GetQueuedFrames() == frames;
}

// A client of a loopback server that writes bytes and waits for the close,
// made the current connection and read by a running network thread.
class ReadByNetworkThread
{
public:
    // The bytes are captured by value, since the script runs on the server's side and may still
    // need them after the caller's argument is gone.
    explicit ReadByNetworkThread(const QByteArray &bytes)
        : m_server([bytes](QTcpSocket &peer) {
              LoopbackServer::Write(peer, bytes);
              LoopbackServer::WaitForClose(peer);
          }),
          m_client(std::make_shared<TcpClient>())
    {
        // A QVERIFY in here would leave just the constructor and let the test run on, so the
        // result is kept for the test to check through IsConnected.
        m_connected = m_client->Connect(kLocalHost, m_server.Port(), 1000);
        GameConnection::Instance().SetClient(m_client);
        m_loop.Start();
    }
    // Covers tests that leave early on a failed check: the shared GameConnection must not hand
    // this client on to the next test. After Finish it stops everything a second time, so
    // StopReading has to bear being repeated.
    ~ReadByNetworkThread() { StopReading(); }

    bool IsConnected() const { return m_connected; }
    TcpClient &Client() { return *m_client; }
    void StopReading()
    {
        // With the thread stopped first, the queue no longer changes while a test looks at it, and
        // the thread's hold on the client ends.
        m_loop.Stop();
        GameConnection::Instance().Disconnect();
    }
    // Closes the client; true when the server's script ended.
    bool Finish()
    {
        StopReading();
        // Must come before the server's Finish, as the script sits in WaitForClose until this side
        // closes.
        m_client->Disconnect();
        return m_server.Finish();
    }

private:
    // The order of the members matters. The server has to listen before the constructor connects,
    // and on destruction the loop goes first, then the client, whose closing lets the server's
    // script end before the server itself goes.
    LoopbackServer m_server;
    std::shared_ptr<TcpClient> m_client;
    GameMainLoop m_loop;
    bool m_connected = false;
};

} // namespace

// Qt Test runs each private slot as a test of its own, except that a slot ending in _data fills
// the table for its namesake. The tests share the process-wide GameConnection and PlayerSession,
// so one that sets a current client also takes it away before it ends normally.
class tst_TcpClient : public QObject
{
    Q_OBJECT
private slots:
    void framesReachTheQueueFromTheNetworkThread_data();
    void framesReachTheQueueFromTheNetworkThread();
    void framesOfEverySmallLengthInOneWriteArriveExact();
    void networkThreadFollowsTheCurrentClientAndLetsTheLastOneGo();
    void processEndsByExitWhileTheNetworkThreadWaits();
    void pingIsAnsweredOnTheSpotAndNeverQueued();
    void pingAmongFramesOfOneWriteIsAnsweredInTurn();
    void heldMessageIsNeverReusedForALaterFrame();
    void frameLengthOutsideTheLimitsClosesTheConnection_data();
    void frameLengthOutsideTheLimitsClosesTheConnection();
    void fullQueueClosesWithWarningAndKeepsWhatItHeld_data();
    void fullQueueClosesWithWarningAndKeepsWhatItHeld();
    void burstBeyondTheQueueArrivesWholeWhileThePumpRuns();
    void keepsHalfReadFrameOnReceiveTimeout();
    void peerCloseDuringReceiveReports10057();
    void quietPeerCloseIsNoticedWithoutASend();
    void connectToSilentAddressTimesOut();
    void connectTimeOutCountsOnTheSteadyClock();
    void cancelledConnectEndsAtTheFirstSlice();
    void refusedConnectKeepsTheSystemCode();
    void hostMustBeDottedIPv4();
    void sendWritesExactlyTheMessage();
    void overflowedMessageIsRefusedAndConnectionKept();
    void sendWithoutSocketReports10038();
    void sendThatCannotCompleteInOneSecondCloses();
    void peerResetDoesNotKillTheProcess();
    void waitForMessageKeepsWaitingAfterAPing();
    void waitForMessageGivesNothingWhenTimeRunsOut();
    void waitForMessageGivesEveryFrameThatArrivedBeforeTheClose();
};

void tst_TcpClient::framesReachTheQueueFromTheNetworkThread_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("13: opcode alone") << Content(0x05, 1);
    // A ping is opcode 0x21 with a four-byte number, 17 bytes as a frame. This row has the length
    // without the opcode and the next the opcode without the length; both must be queued like
    // other frames.
    QTest::newRow("17 without ping opcode") << Content(0x22, 5);
    QTest::newRow("18 with ping opcode") << Content(0x21, 6);
    // With the 12 header bytes this is a frame of 4100 bytes, which leaves exactly 4096 after the
    // length prefix; the next row leaves 4097.
    QTest::newRow("one read chunk") << Content(0x30, 4096 - 8);
    QTest::newRow("one byte over a chunk") << Content(0x30, 4096 - 7);
    // 524288 bytes in all, the highest length accepted; 524289 is refused in the test of the
    // limits below.
    QTest::newRow("largest frame") << Content(0x30, 524288 - 12);
}

void tst_TcpClient::framesReachTheQueueFromTheNetworkThread()
{
    QFETCH(QByteArray, content);
    QByteArray frame = LoopbackServer::Frame(content);
    frame.replace(4, 8, QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8));  // ignored, kept in place
    ReadByNetworkThread read(frame);
    QVERIFY(read.IsConnected());
    TcpClient &client = read.Client();
    // Polls, because the frame arrives on the network thread at a time this thread can't know.
    QTRY_COMPARE_WITH_TIMEOUT(client.GetQueuedFrames(), 1u, 5000);
    read.StopReading();

    const MessagePtr message = client.PopMessage();
    QVERIFY(message);
    QCOMPARE(Bytes(*message), frame);
    // A popped message stands just past the 12 header bytes, so the first read gives the opcode.
    QCOMPARE(message->GetPosition(), 12u);
    QCOMPARE(message->ReadU8(), quint8(content.at(0)));
    QCOMPARE(client.GetQueuedBytes(), 0u);
    QVERIFY(read.Finish());
}

void tst_TcpClient::framesOfEverySmallLengthInOneWriteArriveExact()
{
    // Back to back, each with bytes of its own, across the length where a
    // frame stops being copied whole into the queue.
    QList<QByteArray> frames;
    QByteArray burst;
    // Frames of 13 to 56 bytes. The fill depends on the size as well as the place (size 2 holds
    // 15, size 3 holds 22 and 23), so bytes left over from a neighbouring frame can't pass for the
    // right ones.
    for (int size = 1; size <= 44; ++size) {
        QByteArray content = Content(0x40, size);
        for (int i = 1; i < size; ++i)
            content[i] = char(size * 7 + i);
        frames << LoopbackServer::Frame(content);
        burst += frames.back();
    }
    ReadByNetworkThread read(burst);
    QVERIFY(read.IsConnected());
    TcpClient &client = read.Client();
    QTRY_COMPARE_WITH_TIMEOUT(client.GetQueuedFrames(), quint32(frames.size()), 5000);
    read.StopReading();

    MessagePtr message;
    for (const QByteArray &frame : frames) {
        // The same pointer goes in each time, so the message from the round before may be reused;
        // it has to be compared before the next call. An empty queue gives false, as checked after
        // the loop.
        QVERIFY(client.PopInto(message));
        QCOMPARE(Bytes(*message), frame);
    }
    QVERIFY(!client.PopInto(message));
    QVERIFY(read.Finish());
}

void tst_TcpClient::networkThreadFollowsTheCurrentClientAndLetsTheLastOneGo()
{
    // Each server writes one frame and notes whether the client closed.
    std::atomic<bool> closedA{false}, closedB{false};
    const auto serve = [](const QByteArray &content, std::atomic<bool> &closed) {
        return [frame = LoopbackServer::Frame(content), &closed](QTcpSocket &peer) {
            LoopbackServer::Write(peer, frame);
            closed = LoopbackServer::WaitForClose(peer);
        };
    };
    LoopbackServer serverA(serve(Content(0x0a, 3), closedA)), serverB(serve(Content(0x0b, 3), closedB));
    GameConnection &connection = GameConnection::Instance();
    // Starts the loop without a client, whatever an earlier test left behind, so the thread has to
    // pick up the first one while it is already running.
    connection.Disconnect();
    GameMainLoop loop;
    loop.Start();

    auto a = std::make_shared<TcpClient>();
    QVERIFY(a->Connect(kLocalHost, serverA.Port(), 1000));
    connection.SetClient(a);
    QTRY_COMPARE_WITH_TIMEOUT(a->GetQueuedFrames(), 1u, 5000);

    // The thread reads the new client and lets go of the old one, so the
    // last holder closes its socket.
    auto b = std::make_shared<TcpClient>();
    QVERIFY(b->Connect(kLocalHost, serverB.Port(), 1000));
    connection.SetClient(b);
    QTRY_COMPARE_WITH_TIMEOUT(b->GetQueuedFrames(), 1u, 5000);
    // The count falls to 1 when the network thread has dropped its own reference. Only then does
    // the reset below destroy the client here and close its socket, which is what closedA records.
    QTRY_COMPARE_WITH_TIMEOUT(a.use_count(), 1L, 5000);
    // The queue belongs to the client, so its frame can still be taken after another client has
    // become current.
    QCOMPARE(a->PopMessage()->ReadU8(), quint8(0x0a));
    a.reset();
    QVERIFY(serverA.Finish());
    QVERIFY(closedA);

    connection.Disconnect();
    // Checked while the loop still runs: the thread must let go because the connection was taken
    // away, not because it was stopped.
    QTRY_COMPARE_WITH_TIMEOUT(b.use_count(), 1L, 5000);
    loop.Stop();
    QCOMPARE(b->PopMessage()->ReadU8(), quint8(0x0b));
    b.reset();
    QVERIFY(serverB.Finish());
    QVERIFY(closedB);
}

void tst_TcpClient::pingIsAnsweredOnTheSpotAndNeverQueued()
{
    // Opcode 0x21 and a number of milliseconds, which the client stores as the player's ping.
    QByteArray ping("\x21", 1);
    ping.append(LengthPrefix(2500));
    std::promise<QByteArray> pong;
    LoopbackServer server([&](QTcpSocket &peer) {
        LoopbackServer::Write(peer, LoopbackServer::Frame(ping));
        pong.set_value(LoopbackServer::Read(peer, 13));
        // Written once the pong has been read, so a queue count of 1 afterwards stands for this
        // frame and shows that the ping took no place.
        LoopbackServer::Write(peer, LoopbackServer::Frame(Content(0x06, 3)));
        LoopbackServer::WaitForClose(peer);
    });
    auto pongBytes = pong.get_future();

    auto client = std::make_shared<TcpClient>();
    QVERIFY(client->Connect(kLocalHost, server.Port(), 1000));
    GameConnection::Instance().SetClient(client);
    GameMainLoop loop;
    loop.Start();
    // Waits with a limit, so a missing pong fails the test instead of blocking it for good.
    QCOMPARE(pongBytes.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    QTRY_COMPARE_WITH_TIMEOUT(client->GetQueuedFrames(), 1u, 5000);
    loop.Stop();
    GameConnection::Instance().Disconnect();

    // The pong is a bare opcode, 0x11, in a frame of 13 bytes.
    QCOMPARE(pongBytes.get(), LoopbackServer::Frame(QByteArray("\x11", 1)));
    QCOMPARE(PlayerSession::Instance().GetPing(), 999u);  // 2500 ms, capped
    const MessagePtr message = client->PopMessage();
    QCOMPARE(message->ReadU8(), quint8(0x06));
    QVERIFY(!client->PopMessage());
    client->Disconnect();
    QVERIFY(server.Finish());
}

void tst_TcpClient::pingAmongFramesOfOneWriteIsAnsweredInTurn()
{
    QByteArray ping("\x21", 1);
    ping.append(LengthPrefix(30));
    const QByteArray before = LoopbackServer::Frame(Content(0x06, 3));
    const QByteArray after = LoopbackServer::Frame(Content(0x07, 300));
    std::promise<QByteArray> pong;
    LoopbackServer server([&](QTcpSocket &peer) {
        // One write puts the ping between two ordinary frames, 15 and 312 bytes long. Exactly two
        // may be queued, with their bytes intact on both sides of the ping.
        LoopbackServer::Write(peer, before + LoopbackServer::Frame(ping) + after);
        pong.set_value(LoopbackServer::Read(peer, 13));
        LoopbackServer::WaitForClose(peer);
    });
    auto pongBytes = pong.get_future();
    TcpClient client;
    QVERIFY(client.Connect(kLocalHost, server.Port(), 1000));
    QVERIFY(StepUntilQueued(client, 2));
    QCOMPARE(pongBytes.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    QCOMPARE(pongBytes.get(), LoopbackServer::Frame(QByteArray("\x11", 1)));
    QCOMPARE(PlayerSession::Instance().GetPing(), 30u);
    QCOMPARE(Bytes(*client.PopMessage()), before);
    QCOMPARE(Bytes(*client.PopMessage()), after);
    client.Disconnect();
    QVERIFY(server.Finish());
}

void tst_TcpClient::heldMessageIsNeverReusedForALaterFrame()
{
    const QByteArray first = LoopbackServer::Frame(Content(0x31, 20));
    const QByteArray second = LoopbackServer::Frame(Content(0x32, 20));
    const QByteArray third = LoopbackServer::Frame(Content(0x33, 20));
    std::promise<void> handed;
    auto goOn = handed.get_future();
    LoopbackServer server([&](QTcpSocket &peer) {
        LoopbackServer::Write(peer, first + second);
        goOn.wait_for(std::chrono::seconds(5));
        LoopbackServer::Write(peer, third);
        LoopbackServer::WaitForClose(peer);
    });
    TcpClient client;
    QVERIFY(client.Connect(kLocalHost, server.Port(), 1000));
    QVERIFY(StepUntilQueued(client, 2));
    MessagePtr done = client.PopMessage();
    MessagePtr kept = client.PopMessage();
    const MessagePtr held = kept;  // kept by whoever handled it
    // Moves the read position away from 12. If this message is reused for the third frame, the
    // check below shows that its position was set back.
    done->SetPosition(20);
    QVERIFY(!client.PopMessage(std::move(done)));  // held by nobody: may carry a later frame
    // Giving back kept leaves held as a second reference to the same message. The client must
    // notice that and not write a later frame into it; held still has to read as the second frame
    // at the end.
    QVERIFY(!client.PopMessage(std::move(kept)));
    // Lets the third frame go out only now, when both messages have been given back and could be
    // picked for it.
    handed.set_value();

    QVERIFY(StepUntilQueued(client, 1));
    const MessagePtr last = client.PopMessage();
    QCOMPARE(Bytes(*last), third);
    QCOMPARE(last->GetPosition(), 12u);
    QCOMPARE(Bytes(*held), second);
    client.Disconnect();
    QVERIFY(server.Finish());
}

void tst_TcpClient::frameLengthOutsideTheLimitsClosesTheConnection_data()
{
    QTest::addColumn<quint32>("length");
    // 12 would be a header without an opcode, one below the smallest frame of 13; 524289 is one
    // above the largest.
    QTest::newRow("12") << 12u;
    QTest::newRow("0") << 0u;
    QTest::newRow("524289") << 524289u;
    QTest::newRow("all ones") << 0xFFFFFFFFu;
}

void tst_TcpClient::frameLengthOutsideTheLimitsClosesTheConnection()
{
    QFETCH(quint32, length);
    LoopbackServer server([&](QTcpSocket &peer) {
        // With the prefix this makes 24 bytes, enough to complete a frame of length 12, so that
        // row can't pass merely for want of data.
        LoopbackServer::Write(peer, LengthPrefix(length) + QByteArray(20, '\x05'));
        LoopbackServer::WaitForClose(peer);
    });
    TcpClient client;
    QVERIFY(client.Connect(kLocalHost, server.Port(), 1000));
    StepUntilClosed(client);
    QVERIFY(!client.IsOpen());
    QCOMPARE(client.GetQueuedFrames(), 0u);
    QVERIFY(server.Finish());
}

void tst_TcpClient::fullQueueClosesWithWarningAndKeepsWhatItHeld_data()
{
    QTest::addColumn<int>("frameSize");
    QTest::addColumn<int>("frames");
    QTest::addColumn<quint32>("held");
    QTest::newRow("4096 frames") << 13 << 4097 << 4096u;
    // The length prefix doesn't count towards the limit, so each frame takes 524284 bytes. Sixteen
    // make 8388544, which is 64 short of 8 MiB, and the seventeenth no longer fits.
    QTest::newRow("8 MiB of bodies") << 524288 << 17 << 16u;
}

// A frame that finds the queue full waits for room as long as the receive
// time-out (1000 ms here); when the pump took nothing meanwhile, it is refused.
void tst_TcpClient::fullQueueClosesWithWarningAndKeepsWhatItHeld()
{
    QFETCH(int, frameSize);
    QFETCH(int, frames);
    QFETCH(quint32, held);
    // The client's time moves only through AdvanceMs, which lets the test stand one millisecond
    // before the limit and then exactly on it.
    ScopedManualClock clock;
    const QByteArray frame = LoopbackServer::Frame(Content(0x07, frameSize - 12));
    LoopbackServer server([&](QTcpSocket &peer) {
        LoopbackServer::Write(peer, frame.repeated(frames));
        LoopbackServer::WaitForClose(peer);
    });
    TcpClient client;
    QVERIFY(client.Connect(kLocalHost, server.Port(), 1000));
    QVERIFY(StepUntilHoldingBack(client));
    QCOMPARE(client.GetQueuedFrames(), held);
    clock.AdvanceMs(999);
    // At 999 ms the frame is still waiting: the step gives nothing, but the connection and the
    // queue stay as they were.
    QVERIFY(!client.ReceiveStep());
    QVERIFY(client.IsOpen());
    QCOMPARE(client.GetQueuedFrames(), held);

    clock.AdvanceMs(1);
    // Has to be announced before the step that logs it, and Qt Test fails the test if the warning
    // never comes.
    QTest::ignoreMessage(QtWarningMsg, "Receive queue limit exceeded; disconnecting.");
    QVERIFY(!client.ReceiveStep());
    QVERIFY(!client.IsOpen());
    QCOMPARE(client.GetQueuedFrames(), held);
    QCOMPARE(client.GetQueuedBytes(), held * quint32(frameSize - 4));
    // Closing doesn't empty the queue, so frames received before the limit was hit can still be
    // handled.
    const MessagePtr first = client.PopMessage();
    QVERIFY(first);
    QCOMPARE(Bytes(*first), frame);
    QVERIFY(server.Finish());
}

// The network thread holds frames back while the queue is full (the clock
// stands still, so no wait runs out) and lets them in as the pump takes the
// ones before: every frame of the burst arrives, in order.
void tst_TcpClient::burstBeyondTheQueueArrivesWholeWhileThePumpRuns()
{
    constexpr int kFrames = 10000;
    ScopedManualClock clock;
    QByteArray burst;
    for (int i = 0; i < kFrames; ++i) {
        QByteArray content = Content(0x07, 3 + i % 40);
        // Puts the frame's number into bytes 1 and 2, lowest first, so frame 258 carries 02 01
        // there and a swap of two frames is seen. The smallest content, 3 bytes, has just enough
        // room for it.
        qToLittleEndian(quint16(i), content.data() + 1);
        burst += LoopbackServer::Frame(content);
    }
    ReadByNetworkThread read(burst);
    QVERIFY(read.IsConnected());
    TcpClient &client = read.Client();
    QTRY_VERIFY_WITH_TIMEOUT(client.IsHoldingBack(), 5000);
    // Frames of 15 to 54 bytes fill the queue by their number long before their bytes come near 8
    // MiB.
    QCOMPARE(client.GetQueuedFrames(), TcpClient::kMaxQueuedFrames);

    QByteArray received;
    QElapsedTimer timer;
    timer.start();
    MessagePtr message;
    while (received.size() < burst.size() && client.IsOpen() && timer.elapsed() < 10000) {
        // Gives the last message back and takes the next. A null result means that the thread
        // hasn't refilled the queue yet; the loop then simply asks again, with nothing to give
        // back.
        if ((message = client.PopMessage(std::move(message))))
            received += Bytes(*message);
    }
    QVERIFY(client.IsOpen());
    QCOMPARE(received.size(), burst.size());
    QVERIFY(received == burst);
    QVERIFY(read.Finish());
}

void tst_TcpClient::keepsHalfReadFrameOnReceiveTimeout()
{
    const QByteArray frame = LoopbackServer::Frame(Content(0x09, 40));
    std::promise<void> timedOut;
    auto goOn = timedOut.get_future();
    LoopbackServer server([&](QTcpSocket &peer) {
        // The first 20 of 52 bytes: the full header and 8 bytes of content, so the time-out
        // strikes in the middle of the body.
        LoopbackServer::Write(peer, frame.left(20));
        goOn.wait_for(std::chrono::seconds(5));
        LoopbackServer::Write(peer, frame.mid(20));
        LoopbackServer::WaitForClose(peer);
    });
    TcpClient client;
    // The last argument is also the receive time-out, here 50 ms, so the wait for the second half
    // soon runs out.
    QVERIFY(client.Connect(kLocalHost, server.Port(), 50));
    QElapsedTimer timer;
    timer.start();
    while (client.GetLastError() != Sockets::kTimedOut && timer.elapsed() < 5000)
        QVERIFY(!client.ReceiveStep());
    QCOMPARE(client.GetLastError(), int(Sockets::kTimedOut));
    QVERIFY(client.IsOpen());
    // Releases the other half only after the time-out was seen. The frame must then come out
    // whole, which fails if the first 20 bytes were dropped.
    timedOut.set_value();

    QVERIFY(StepUntilFrame(client));
    QCOMPARE(Bytes(*client.PopMessage()), frame);
    client.Disconnect();
    QVERIFY(server.Finish());
}

void tst_TcpClient::peerCloseDuringReceiveReports10057()
{
    LoopbackServer server([&](QTcpSocket &peer) {
        // Sends 30 of 52 bytes and lets the script end, which closes the connection inside a
        // frame. The unfinished frame must not reach the queue.
        LoopbackServer::Write(peer, LoopbackServer::Frame(Content(0x09, 40)).left(30));
    });
    TcpClient client;
    QVERIFY(client.Connect(kLocalHost, server.Port(), 1000));
    StepUntilClosed(client);
    QCOMPARE(client.GetLastError(), int(Sockets::kNotConnected));
    QCOMPARE(client.GetQueuedFrames(), 0u);
    QVERIFY(server.Finish());
}

void tst_TcpClient::quietPeerCloseIsNoticedWithoutASend()
{
    LoopbackServer server([&](QTcpSocket &) {});
    TcpClient client;
    QVERIFY(client.Connect(kLocalHost, server.Port(), 1000));
    // The peer is gone before the first step, so the client has to learn of the close from reading
    // alone.
    QVERIFY(server.Finish());
    StepUntilClosed(client);
    QCOMPARE(client.GetLastError(), int(Sockets::kNotConnected));
}

// A listener whose accept queue is full drops further connection requests,
// so a connect to it never completes.
class SilentListener
{
public:
    SilentListener()
    {
        int error = 0;
        std::uint32_t loopback = 0;
        Sockets::ParseIPv4("127.0.0.1", &loopback);
        // Port 0 lets the system pick a free one, which LocalPort then reports.
        m_handle = Sockets::Listen(loopback, 0, 0, &error);
        m_port = Sockets::LocalPort(m_handle);
        // Nobody accepts this connection, so it keeps occupying the accept queue. It is a member
        // because it has to stay open as long as the listener is in use.
        m_filler.Connect(kLocalHost, m_port, 1000);
    }
    ~SilentListener() { Sockets::Close(m_handle); }
    quint16 Port() const { return m_port; }

private:
    Sockets::Handle m_handle = Sockets::kInvalidHandle;
    quint16 m_port = 0;
    TcpClient m_filler;
};

void tst_TcpClient::connectToSilentAddressTimesOut()
{
    SilentListener silent;
    TcpClient client;
    QVERIFY(!client.Connect(kLocalHost, silent.Port(), 300));
    QCOMPARE(client.GetLastError(), int(Sockets::kTimedOut));
    QVERIFY(!client.IsOpen());
}

void tst_TcpClient::connectTimeOutCountsOnTheSteadyClock()
{
    SilentListener silent;
    ScopedManualClock clock;  // moves on only when the connect asks its callback
    int calls = 0;
    TcpClient client;
    // Connect asks the callback between slices of its wait, and true means go on. Each call adds
    // 250 ms to a clock that otherwise stands still, so the fourth reaches the 1000 ms limit and
    // no fifth follows.
    const bool connected = client.Connect(kLocalHost, silent.Port(), 1000, [&] {
        ++calls;
        clock.AdvanceMs(250);
        return true;
    });
    QVERIFY(!connected);
    QCOMPARE(client.GetLastError(), int(Sockets::kTimedOut));
    QCOMPARE(calls, 4);
}

void tst_TcpClient::cancelledConnectEndsAtTheFirstSlice()
{
    SilentListener silent;
    int calls = 0;
    TcpClient client;
    // False ends the connect at once with kInterrupted, although 5000 ms were allowed.
    const bool connected = client.Connect(kLocalHost, silent.Port(), 5000, [&] {
        ++calls;
        return false;
    });
    QVERIFY(!connected);
    QCOMPARE(client.GetLastError(), int(Sockets::kInterrupted));
    QCOMPARE(calls, 1);
}

void tst_TcpClient::refusedConnectKeepsTheSystemCode()
{
    int error = 0;
    std::uint32_t loopback = 0;
    Sockets::ParseIPv4("127.0.0.1", &loopback);
    // Listens for a moment to get a port number from the system, then closes it again, so the
    // connect meets a port on which nobody listens.
    const Sockets::Handle closed = Sockets::Listen(loopback, 0, 1, &error);
    const quint16 port = Sockets::LocalPort(closed);
    Sockets::Close(closed);
    TcpClient client;
    QVERIFY(!client.Connect(kLocalHost, port, 1000));
    QCOMPARE(client.GetLastError(), int(Sockets::kConnectionRefused));
}

void tst_TcpClient::hostMustBeDottedIPv4()
{
    TcpClient client;
    // A host name is not looked up. The test asks for some error code but leaves open which one.
    QVERIFY(!client.Connect(QStringLiteral("localhost"), 1, 100));
    QVERIFY(!client.IsOpen());
    QVERIFY(client.GetLastError() != 0);
}

void tst_TcpClient::sendWritesExactlyTheMessage()
{
    BinaryData small(64);
    small.WriteU8(0x64);
    small.WriteU32(0x01020304);
    BinaryData big;
    big.WriteU8(0x65);
    // Fills the message up to kMaxSize exactly, the largest that can be sent. The small one is 17
    // bytes: header, opcode and a 32-bit number.
    for (quint32 i = 0; big.GetLength() < BinaryData::kMaxSize; ++i)
        big.WriteU8(quint8(i));
    const int total = int(small.GetLength() + big.GetLength());
    std::promise<QByteArray> received;
    LoopbackServer server([&](QTcpSocket &peer) {
        received.set_value(LoopbackServer::Read(peer, total));
        LoopbackServer::WaitForClose(peer);
    });
    TcpClient client;
    QVERIFY(client.Connect(kLocalHost, server.Port(), 1000));
    QCOMPARE(client.Send(small), 17u);
    QCOMPARE(client.Send(big), big.GetLength());
    QCOMPARE(client.GetLastError(), 0);

    auto bytes = received.get_future();
    QCOMPARE(bytes.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    const QByteArray got = bytes.get();
    QCOMPARE(got.left(17), Bytes(small));
    QCOMPARE(got.mid(17), Bytes(big));
    client.Disconnect();
    QVERIFY(server.Finish());
}

void tst_TcpClient::overflowedMessageIsRefusedAndConnectionKept()
{
    std::promise<QByteArray> received;
    LoopbackServer server([&](QTcpSocket &peer) {
        received.set_value(LoopbackServer::Read(peer, 13));
        LoopbackServer::WaitForClose(peer);
    });
    TcpClient client;
    QVERIFY(client.Connect(kLocalHost, server.Port(), 1000));
    BinaryData shifted(64);
    shifted.WriteU8(0x70);
    // Doesn't fit into 64 bytes beside the header and the opcode, whereas the single byte written
    // next would. Sent like that, the message would reach the server with a field missing, so Send
    // must refuse it as a whole.
    shifted.WriteString(QByteArray(60, 'p'));
    shifted.WriteU8(0x01);
    QCOMPARE(client.Send(shifted), 0u);
    QCOMPARE(client.GetLastError(), TcpClient::kErrorMessageOverflow);
    QVERIFY(client.IsOpen());

    BinaryData next(64);
    next.WriteU8(0x71);
    QCOMPARE(client.Send(next), 13u);
    auto bytes = received.get_future();
    QCOMPARE(bytes.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // The first 13 bytes the server reads are those of the next message, so nothing of the refused
    // one went out.
    QCOMPARE(bytes.get(), Bytes(next));
    client.Disconnect();
    QVERIFY(server.Finish());
}

void tst_TcpClient::sendWithoutSocketReports10038()
{
    TcpClient client;
    BinaryData m(64);
    m.WriteU8(0x10);
    QCOMPARE(client.Send(m), 0u);
    QCOMPARE(client.GetLastError(), int(Sockets::kNotSocket));
    // Receiving without a socket reports the same code as sending and returns at once with no
    // frame.
    QVERIFY(!client.ReceiveStep());
    QCOMPARE(client.GetLastError(), int(Sockets::kNotSocket));
}

void tst_TcpClient::sendThatCannotCompleteInOneSecondCloses()
{
    std::promise<void> done;
    auto clientDone = done.get_future();
    LoopbackServer server([&](QTcpSocket &) { clientDone.wait_for(std::chrono::seconds(5)); });  // never reads
    TcpClient client;
    QVERIFY(client.Connect(kLocalHost, server.Port(), 1000));
    BinaryData big;
    big.WriteU8(0x65);
    big.WriteString(QByteArray(60000, 'q'));
    std::uint32_t sent = 1;
    // Up to about 120 MB go to a peer that never reads, so the socket buffers fill and a send
    // can't complete. The loop ends at the first 0.
    for (int i = 0; i < 2000 && sent; ++i)
        sent = client.Send(big);
    // Comes before the checks, so the server's script can end even if one of them fails.
    done.set_value();
    QCOMPARE(sent, 0u);
    QCOMPARE(client.GetLastError(), int(Sockets::kTimedOut));
    QVERIFY(!client.IsOpen());
    QVERIFY(server.Finish());
}

void tst_TcpClient::peerResetDoesNotKillTheProcess()
{
    // The peer resets only once our connect has completed.
    std::promise<void> connected;
    auto goOn = connected.get_future();
    LoopbackServer server([&](QTcpSocket &peer) {
        // 25 of 52 bytes, so the reset hits a client that holds half a frame; that half must not
        // be queued.
        LoopbackServer::Write(peer, LoopbackServer::Frame(Content(0x09, 40)).left(25));
        goOn.wait_for(std::chrono::seconds(5));
        LoopbackServer::Reset(peer);
    });
    TcpClient receiver;
    QVERIFY(receiver.Connect(kLocalHost, server.Port(), 1000));
    connected.set_value();
    QVERIFY(server.Finish());
    StepUntilClosed(receiver);
    QVERIFY(!receiver.IsOpen());
    QCOMPARE(receiver.GetQueuedFrames(), 0u);

    std::promise<void> secondConnected;
    auto secondGoOn = secondConnected.get_future();
    LoopbackServer second([&](QTcpSocket &peer) {
        secondGoOn.wait_for(std::chrono::seconds(5));
        LoopbackServer::Reset(peer);
    });
    TcpClient sender;
    QVERIFY(sender.Connect(kLocalHost, second.Port(), 1000));
    secondConnected.set_value();
    QVERIFY(second.Finish());
    BinaryData m(64);
    m.WriteU8(0x10);
    std::uint32_t sent = 1;
    // The first sends may still succeed while the reset is on its way, hence the repeats with a
    // short wait. On POSIX systems, writing to a broken connection can raise SIGPIPE, which ends a
    // process by default; here it must come back as an error code.
    for (int i = 0; i < 100 && sent; ++i) {
        sent = sender.Send(m);
        QTest::qWait(1);
    }
    QCOMPARE(sent, 0u);
    QCOMPARE(sender.GetLastError(), int(Sockets::kConnectionReset));
    QVERIFY(!sender.IsOpen());
}

void tst_TcpClient::waitForMessageKeepsWaitingAfterAPing()
{
    QByteArray ping("\x21", 1);
    ping.append(LengthPrefix(40));
    LoopbackServer server([&](QTcpSocket &peer) {
        LoopbackServer::Write(peer, LoopbackServer::Frame(ping));
        // The second frame leaves only after the pong has arrived, so the single WaitForMessage
        // call has to answer the ping and then go on waiting.
        LoopbackServer::Read(peer, 13);  // the pong comes first
        LoopbackServer::Write(peer, LoopbackServer::Frame(Content(0x02, 9)));
        LoopbackServer::WaitForClose(peer);
    });
    TcpClient client;
    QVERIFY(client.Connect(kLocalHost, server.Port(), 1000));
    const MessagePtr reply = client.WaitForMessage(5000);
    QVERIFY(reply);
    QCOMPARE(reply->ReadU8(), quint8(0x02));
    client.Disconnect();
    QVERIFY(server.Finish());
}

void tst_TcpClient::waitForMessageGivesNothingWhenTimeRunsOut()
{
    LoopbackServer server([&](QTcpSocket &peer) { LoopbackServer::WaitForClose(peer); });
    TcpClient client;
    // A receive time-out of 20 ms fits several times into the 60 ms wait, so a read that times out
    // must neither end the wait with an error nor close the connection.
    QVERIFY(client.Connect(kLocalHost, server.Port(), 20));
    QVERIFY(!client.WaitForMessage(60));
    QVERIFY(client.IsOpen());
    client.Disconnect();
    QVERIFY(!client.WaitForMessage(1000));
    QVERIFY(server.Finish());
}

void tst_TcpClient::waitForMessageGivesEveryFrameThatArrivedBeforeTheClose()
{
    LoopbackServer server([&](QTcpSocket &peer) {
        LoopbackServer::Write(peer, LoopbackServer::Frame(Content(0x0a, 4)) + LoopbackServer::Frame(Content(0x0b, 4)));
    });
    TcpClient client;
    QVERIFY(client.Connect(kLocalHost, server.Port(), 1000));
    // Both frames and the close are already there before the first wait. The close may be reported
    // only after the two frames have been handed out, which the third call checks.
    QVERIFY(server.Finish());
    const MessagePtr first = client.WaitForMessage(5000);
    const MessagePtr second = client.WaitForMessage(5000);
    QVERIFY(first && second);
    QCOMPARE(first->ReadU8(), quint8(0x0a));
    QCOMPARE(second->ReadU8(), quint8(0x0b));
    QVERIFY(!client.WaitForMessage(5000));
    QCOMPARE(client.GetLastError(), int(Sockets::kNotConnected));
}

// The X11 platform ends the client with exit() from inside the event loop,
// the network thread still running: the process must end all the same.
// Each program ends so while the thread waits on the connection (a
// millisecond at a time, without a client); a few of them at once make the
// machine as busy as one where the client once hung there.
void tst_TcpClient::processEndsByExitWhileTheNetworkThreadWaits()
{
    constexpr int kPrograms = 40;
    std::vector<std::unique_ptr<QProcess>> programs;
    for (int i = 0; i < kPrograms; ++i) {
        programs.push_back(std::make_unique<QProcess>());
        // The argument runs from 1000 to 2750 in steps of 250, so five programs share each value.
        programs.back()->start(QStringLiteral(KV_EXIT_WHILE_WAITING), {QString::number(1000 + 250 * (i % 8))});
    }
    // Two seconds for all of them: each takes a few milliseconds (a
    // sanitizer build's, on a busy machine, a few dozen), while those
    // held up by the waiting thread took seconds.
    QElapsedTimer timer;
    timer.start();
    int ended = 0;
    for (const std::unique_ptr<QProcess> &program : programs) {
        // All programs share one limit: after 1900 ms the next gets 100 ms. The floor of 1 matters
        // because QProcess takes -1 as a wait without end. A crash or a non-zero exit code doesn't
        // count as ended.
        if (program->waitForFinished(int(std::max<qint64>(1, 2000 - timer.elapsed())))
            && program->exitStatus() == QProcess::NormalExit && program->exitCode() == 0)
            ++ended;
        else
            program->kill();
    }
    // Collects the programs killed above, so that no QProcess is destroyed while its program still
    // runs.
    for (const std::unique_ptr<QProcess> &program : programs)
        program->waitForFinished();
    QCOMPARE(ended, kPrograms);
}

QTEST_GUILESS_MAIN(tst_TcpClient)
#include "tst_tcpclient.moc"
