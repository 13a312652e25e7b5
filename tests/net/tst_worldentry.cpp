// Entering a world through hello, the sealed key exchange, the login
// result, the queue and the session start, and leaving it again, against
// the local test server over loopback.
#include "CurrentGameState.h"
#include "CurrentTemporaryDir.h"
#include "PumpUntil.h"
#include "RecordingWindows.h"
#include "TestServer.h"
#include "TestWorldEntry.h"

#include "core/GameState.h"
#include "core/PlayerInfo.h"
#include "core/PlayerSession.h"
#include "core/RichPresence.h"
#include "core/ServerInfo.h"
#include "fixtures/TextFileWriter.h"
#include "net/DeviceIdentifier.h"
#include "net/GameConnection.h"
#include "world/Creature.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QtTest>

namespace {

// A presence service that is running and keeps every activity pushed to it.
class RecordingPresence : public PresenceBackend
{
public:
    // The backend hands itself out as the core, which gives the caller a non-null handle with
    // nothing to allocate or free; the other two methods ignore that handle.
    int CreateCore(quint64, quint64, void **core) override
    {
        *core = this;
        return kOk;
    }
    void UpdateActivity(void *, const PresenceActivity &activity) override { details << activity.details; }
    int RunCallbacks(void *) override { return kOk; }
    // One entry for each push, in order and with repeats kept, so a test that compares the whole
    // list also notices an update too many.
    QStringList details;
};

} // namespace

// init() gives each test a fresh server, connection and window recorder, while the game state from
// initTestCase() and the PlayerSession singleton live on across tests. A test selects the
// character, sets the server's script, calls EnterWorld() and then pumps until the session or the
// connection shows the awaited state. Frames are looked up by connection, 'W' for the world and
// 'L' for the login, and by opcode.
class tst_WorldEntry : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void entersTheWorldThroughTheQueue();
    void aClientThatLeftTheQueueGetsInOnItsNextTry();
    void sessionStartMakesTheRestOfItsFrameMessages();
    void singleMessageFramesStayTheDefault();
    void refusedWorldLoginLeaves239_data();
    void refusedWorldLoginLeaves239();
    void brokenWorldAnswersEndTheFlow_data();
    void brokenWorldAnswersEndTheFlow();
    void enteringNeedsWorldAndCharacter();
    void unreachableWorldLeaves3();
    void keyExchangeIsAnsweredOnlyAfterOurHello();
    void everyHelloHasItsOwnNonce();
    void logoutAcceptedGoesOfflineAfterThePump();
    void logoutRefusedShowsANoticeThatAnswersNobody();

private:
    void SelectCharacter();

    CurrentTemporaryDir m_dir;  // the game state writes its options here
    std::unique_ptr<CurrentGameState> m_current;
    std::unique_ptr<TestWorldEntry::LocalLogin> m_login;
    std::unique_ptr<RecordingWindows> m_windows;
    // Lent to the RichPresence singleton by reference, so it has to stay alive until cleanup() has
    // put the default backend back.
    RecordingPresence m_presence;
};

void tst_WorldEntry::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString textFile = m_dir.filePath(QStringLiteral("texts.msg"));
    // These two texts are the title and body of the notice that the refused logout shows. Loading
    // with 0 picks the first of the text columns, hence the Portuguese wording expected there.
    QVERIFY(TextFileWriter()
                .Add(189, QStringLiteral("Sair"), QStringLiteral("Logout"), QString(), QString())
                .Add(3431, QStringLiteral("Voce nao pode sair agora."), QStringLiteral("Not now."), QString(), QString())
                .WriteTo(textFile));
    auto *state = new GameState;
    QVERIFY(state->Texts().Load(textFile, 0));
    state->LoadMessages(2, false);
    m_current = std::make_unique<CurrentGameState>(state);
}

void tst_WorldEntry::cleanupTestCase()
{
    m_current.reset();
}

// The recorder exists before the connection does, so no window call can come too early for it. If
// a check in here fails, QtTest skips the test function.
void tst_WorldEntry::init()
{
    m_windows = std::make_unique<RecordingWindows>();
    m_login = std::make_unique<TestWorldEntry::LocalLogin>();
    QVERIFY(m_login->Start());
    m_login->server.SetCharacters({TestWorldEntry::Hero(QStringLiteral("Alba"))});
}

// The connection goes first, while the recorder is still there to take any window call made on the
// way down. Presence is reset here and not in the test that uses it, because a failed QVERIFY
// returns from the test at once and would leave the singleton on the recorder.
void tst_WorldEntry::cleanup()
{
    m_login.reset();
    m_windows.reset();
    RichPresence::Instance().SetBackend(PresenceBackend::Default());
    RichPresence::Instance().Start(0, QString(), 0);
}

// Login, world list, character list: what the play button starts from.
void tst_WorldEntry::SelectCharacter()
{
    // The server knows the character as "Alba"; the spaces and capitals check that the name typed
    // by the player is matched without regard to either.
    QVERIFY(TestWorldEntry::SelectCharacter(m_login->connection, QStringLiteral(" ALBA ")));
    // Drops the frames of the login, so later checks for a received or absent opcode concern the
    // world entry alone.
    m_login->server.ClearReceived();
}

void tst_WorldEntry::entersTheWorldThroughTheQueue()
{
    SelectCharacter();
    TestServer::Script script;
    // The position comes back as worldEntryValue2, beside a worldEntryValue of 2 for "queued"; 3
    // means the world was entered.
    script.queuePosition = 5;
    m_login->server.SetScript(script);
    PlayerSession &session = PlayerSession::Instance();
    // The recorder is installed before Start(), so the opening "Offline" activity is caught as
    // well and heads the list compared at the end.
    RichPresence::Instance().SetBackend(m_presence);
    RichPresence::Instance().Start(1, QStringLiteral("logo"), 0);

    // EnterWorld() returns with the login result still outstanding. The answers are handled only
    // as the connection is pumped, so the error code is still 0 here.
    QVERIFY(m_login->connection.EnterWorld());
    QVERIFY(m_login->connection.IsWaitingForLoginResult());
    QCOMPARE(m_login->connection.GetErrorCode(), std::uint16_t(0));
    QVERIFY(PumpUntil(m_login->connection, [&] { return session.worldEntryValue != 0; }));
    QCOMPARE(session.worldEntryValue, 2);
    QCOMPARE(session.worldEntryValue2, 5u);
    QCOMPARE(m_login->server.GetSealCheck(), TestServer::SealCheck::Ok);
    QVERIFY(!m_login->connection.IsWaitingForLoginResult());
    QCOMPARE(int(m_login->connection.GetLoginResult()), 1);

    // The enter-game request: version, language, device, account value, id.
    QByteArray enter;
    // Built by hand in wire order and wrapped by Frame(), since LastReceived() returns the whole
    // frame including its 12 header bytes. The device id comes from the function itself, so the
    // expectation holds on any machine.
    TestServer::PutU8(enter, 0x06);
    TestServer::PutU8(enter, 1);
    TestServer::PutU32(enter, 149);
    TestServer::PutU8(enter, 2);
    TestServer::PutString(enter, GetDeviceId().toLatin1());
    TestServer::PutU32(enter, 9);
    TestServer::PutU32(enter, 0x2222);
    QCOMPARE(m_login->server.LastReceived('W', 0x06), TestServer::Frame(enter));

    // The same connection goes on from the queue into the world; EnterWorld() is not called a
    // second time.
    m_login->server.ReleaseQueue();
    QVERIFY(PumpUntil(m_login->connection, [&] { return session.worldEntryValue == 3; }));
    QVERIFY(m_login->connection.IsMultiMessage());
    QCOMPARE(session.privilege, 30u);
    // The remaining seconds run down while the test is going on, so lower bounds are checked
    // instead of exact values.
    QVERIFY(session.GetVipSecondsLeft() > 3500);
    QVERIFY(session.GetSaveSecondsLeft() > 500);
    QVERIFY(session.localPlayer);
    QCOMPARE(session.localPlayer->GetId(), 0x10000001u);
    QCOMPARE(m_login->connection.GetPresenceText(), QStringLiteral("Online - Server Aurora"));
    // Exactly two activities: waiting in the queue pushes none of its own.
    QCOMPARE(m_presence.details, (QStringList{"Offline", "Online - Server Aurora"}));
    // The ping of the same frame: stored capped and answered once.
    QCOMPARE(session.GetPing(), 999u);
    QTRY_VERIFY(m_login->server.HasReceived('W', 0x11));
}

// The client leaves the queue to try again later; the queue moves on
// meanwhile (however soon after the leaving), and the next try gets in. The
// one after that is queued again.
void tst_WorldEntry::aClientThatLeftTheQueueGetsInOnItsNextTry()
{
    SelectCharacter();
    TestServer::Script script;
    script.queuePosition = 2;
    m_login->server.SetScript(script);
    PlayerSession &session = PlayerSession::Instance();
    // Starts from 0 so that the wait can only be ended by an answer to this attempt, not by the
    // value the previous one left behind. If EnterWorld() fails, the pump is skipped and the
    // result is false.
    const auto enter = [&](int state) {
        session.worldEntryValue = 0;
        return m_login->connection.EnterWorld()
            && PumpUntil(m_login->connection, [&] { return session.worldEntryValue == state; });
    };
    // Five rounds make ten entries that alternate between 2 and 3. The queued entry at the start
    // of a round also shows that the pass from the round before was used up by one entry.
    for (int round = 0; round < 5; ++round) {
        QVERIFY(enter(2));
        m_login->connection.Disconnect();
        // Released right after the disconnect, so the server may handle the two in quick
        // succession; repeating the round gives differing timings a chance to show.
        m_login->server.ReleaseQueue();
        QVERIFY(enter(3));
        m_login->connection.Disconnect();
    }
}

void tst_WorldEntry::sessionStartMakesTheRestOfItsFrameMessages()
{
    SelectCharacter();
    PlayerSession &session = PlayerSession::Instance();
    QVERIFY(m_login->connection.EnterWorld());
    // One frame holds session start, world entered and a ping.
    QVERIFY(PumpUntil(m_login->connection, [&] { return session.worldEntryValue == 3; }));
    // The switch to several messages per frame has to take effect within the frame that carries
    // it. Were it applied from the next frame on, the world entry and the ping behind the session
    // start would be lost, and neither the 3 nor the 999 would appear.
    QVERIFY(m_login->connection.IsMultiMessage());
    QCOMPARE(session.GetPing(), 999u);
}

void tst_WorldEntry::singleMessageFramesStayTheDefault()
{
    SelectCharacter();
    TestServer::Script script;
    // The world is entered all the same, so this checks that the flag follows what the server
    // announces and not the mere fact of being in.
    script.multiMessage = false;
    m_login->server.SetScript(script);
    PlayerSession &session = PlayerSession::Instance();
    QVERIFY(m_login->connection.EnterWorld());
    QVERIFY(PumpUntil(m_login->connection, [&] { return session.worldEntryValue == 3; }));
    QVERIFY(!m_login->connection.IsMultiMessage());
}

void tst_WorldEntry::refusedWorldLoginLeaves239_data()
{
    QTest::addColumn<int>("refusal");
    QTest::addColumn<int>("check");
    // The seal is correct here and the world refuses anyway; in the second row the seal itself is
    // wrong. The client must end with the same code in both. Enum values travel as int, which
    // QtTest can store without registering a type.
    QTest::newRow("world refuses") << 0 << int(TestServer::SealCheck::Ok);
    QTest::newRow("sealed password is wrong") << 1 << int(TestServer::SealCheck::BadCredentials);
}

void tst_WorldEntry::refusedWorldLoginLeaves239()
{
    QFETCH(int, refusal);
    QFETCH(int, check);
    SelectCharacter();
    TestServer::Script script;
    // The password is changed only after SelectCharacter(), because the login before it needs the
    // right one. The sealed reply is made from the session's password later, during the world
    // entry.
    if (refusal == 0)
        script.worldLoginResult = 0;
    else
        PlayerSession::Instance().SetPassword(QStringLiteral("other"));
    m_login->server.SetScript(script);
    QVERIFY(m_login->connection.EnterWorld());
    QVERIFY(PumpUntil(m_login->connection, [&] { return m_login->connection.GetErrorCode() != 0; }));
    QCOMPARE(m_login->connection.GetErrorCode(), GameConnection::kErrorWorldLoginRefused);
    QCOMPARE(int(m_login->server.GetSealCheck()), check);
    // The enter-game request must wait for an accepted login, so a refusal leaves it unsent and
    // worldEntryValue at 0.
    QVERIFY(!m_login->server.HasReceived('W', 0x06));
    QCOMPARE(PlayerSession::Instance().worldEntryValue, 0);
}

void tst_WorldEntry::brokenWorldAnswersEndTheFlow_data()
{
    // The opcode is that of the client's message whose answer goes wrong: 0x08 is the hello, 0x09
    // the sealed reply and 0x06 the enter-game request.
    QTest::addColumn<int>("opcode");
    QTest::addColumn<int>("fault");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("connected");
    // A key exchange without its bytes is answered with zeros, which the
    // world does not accept.
    QTest::newRow("key exchange cut short") << 0x08 << int(TestServer::Fault::Truncated) << 239 << true;
    // A connection lost on the way leaves the error code at 0, so the waiting side has to look at
    // IsConnected() as well.
    QTest::newRow("sealed reply dropped") << 0x09 << int(TestServer::Fault::Drop) << 0 << false;
    QTest::newRow("frame of 12 bytes after entering") << 0x06 << int(TestServer::Fault::BadLength) << 0 << false;
    // Neither an error nor a lost connection ends the wait in this row. It stops on the
    // multi-message flag or the local player, or else when the five seconds are over.
    QTest::newRow("session start cut short") << 0x06 << int(TestServer::Fault::Truncated) << 0 << true;
}

void tst_WorldEntry::brokenWorldAnswersEndTheFlow()
{
    QFETCH(int, opcode);
    QFETCH(int, fault);
    QFETCH(int, code);
    QFETCH(bool, connected);
    SelectCharacter();
    TestServer::Script script;
    script.faultOn = std::uint8_t(opcode);
    script.fault = TestServer::Fault(fault);
    m_login->server.SetScript(script);
    PlayerSession &session = PlayerSession::Instance();
    QVERIFY(m_login->connection.EnterWorld());
    QElapsedTimer timer;
    timer.start();
    // As the play button waits, with a keep-alive now and then.
    while (timer.elapsed() < 5000) {
        // Pumps for at most 100 ms at a time, so that a keep-alive goes out between the passes;
        // any of the four signs ends the loop.
        if (PumpUntil(m_login->connection, [&] { return m_login->connection.GetErrorCode() != 0 || !m_login->connection.IsConnected()
                                                 || m_login->connection.IsMultiMessage() || session.localPlayer; },
                      100))
            break;
        m_login->connection.SendWaitKeepAlive();
    }
    QCOMPARE(int(m_login->connection.GetErrorCode()), code);
    QCOMPARE(m_login->connection.IsConnected(), connected);
    QVERIFY(session.worldEntryValue != 3);
}

void tst_WorldEntry::enteringNeedsWorldAndCharacter()
{
    SelectCharacter();
    // The name is not in the character list, so the entry fails before a connection is opened:
    // there is no client afterwards, though the code is the one for a failed connect.
    PlayerSession::Instance().selectedCharacter = QStringLiteral("Nobody");
    QVERIFY(!m_login->connection.EnterWorld());
    QCOMPARE(m_login->connection.GetErrorCode(), GameConnection::kErrorConnectFailed);
    QVERIFY(!m_login->connection.GetClient());
}

void tst_WorldEntry::unreachableWorldLeaves3()
{
    SelectCharacter();
    QTcpServer probe;
    // Port 0 lets the system choose a free port. Once the probe is closed nobody listens there,
    // and a connect over loopback is refused at once. The port must be read before close(), after
    // which serverPort() is 0.
    probe.listen(QHostAddress::LocalHost, 0);
    PlayerSession::Instance().worlds.front()->port = probe.serverPort();
    probe.close();
    QVERIFY(!m_login->connection.EnterWorld());
    QCOMPARE(m_login->connection.GetErrorCode(), GameConnection::kErrorConnectFailed);
    QVERIFY(!m_login->connection.ConnectToServer());
    QCOMPARE(m_login->connection.GetErrorCode(), GameConnection::kErrorConnectFailed);
}

void tst_WorldEntry::keyExchangeIsAnsweredOnlyAfterOurHello()
{
    SelectCharacter();
    PlayerSession &session = PlayerSession::Instance();
    QVERIFY(m_login->connection.EnterWorld());
    QVERIFY(PumpUntil(m_login->connection, [&] { return session.worldEntryValue == 3; }));
    QTRY_VERIFY(m_login->server.HasReceived('W', 0x11));
    // The ping answer is awaited first so that it cannot arrive after the clearing and pass for
    // the answer to the second ping. The 0x09 of the regular exchange is dropped here too.
    m_login->server.ClearReceived();

    // A second key exchange on the same connection is not answered.
    QByteArray again;
    TestServer::PutU8(again, 0x07);
    again += QByteArray(32, 'k');
    again.prepend(char(0xf0));  // multi-message frames are on: a no-op first
    m_login->server.SendToWorld(TestServer::Frame(again));
    QByteArray ping;
    TestServer::PutU8(ping, 0x21);
    TestServer::PutU32(ping, 5);
    // The ping marks the end of the wait: messages are read in order, so once 5 is stored the key
    // exchange before it has been dealt with. Its answer also reaches the server behind any 0x09,
    // which makes the absence of one conclusive.
    m_login->server.SendToWorld(TestServer::Frame(ping));
    QVERIFY(PumpUntil(m_login->connection, [&] { return session.GetPing() == 5; }));
    QTRY_VERIFY(m_login->server.HasReceived('W', 0x11));
    QVERIFY(!m_login->server.HasReceived('W', 0x09));

    // Nor one that arrives on the login connection.
    TestServer::Script silent;
    // The server leaves the login request unanswered, so the login connection stays open and the
    // test can send its own frames on it.
    silent.faultOn = 0x02;
    silent.fault = TestServer::Fault::Silent;
    m_login->server.SetScript(silent);
    QVERIFY(m_login->connection.Login());
    QTRY_VERIFY(m_login->server.HasReceived('L', 0x02));
    QByteArray exchange;
    TestServer::PutU8(exchange, 0x07);
    exchange += QByteArray(32, 'x');
    m_login->server.SendToLogin(TestServer::Frame(exchange));
    // Again a marker behind the exchange: the two bytes 2a 00 are 42, low byte first, and show up
    // as the error code. The length is passed because the zero byte would otherwise end the
    // string.
    m_login->server.SendToLogin(TestServer::Frame(QByteArray(1, char(0xff)) + QByteArray("\x2a\x00", 2)));
    QVERIFY(PumpUntil(m_login->connection, [&] { return m_login->connection.GetErrorCode() == 42; }));
    // A reply would have gone out while the exchange was read, before this.
    m_login->connection.SendWaitKeepAlive();
    QTRY_VERIFY(m_login->server.HasReceived('L', 0x0a));
    QVERIFY(!m_login->server.HasReceived('L', 0x09));
}

void tst_WorldEntry::everyHelloHasItsOwnNonce()
{
    SelectCharacter();
    QVERIFY(m_login->connection.ConnectToServer());
    QTRY_VERIFY(m_login->server.HasReceived('W', 0x08));
    const QByteArray first = m_login->server.LastReceived('W', 0x08);
    // 49 bytes in all: the header of 12, the opcode, a field of 4 and the nonce of 32, which
    // therefore starts at byte 17.
    QCOMPARE(first.size(), 12 + 1 + 4 + 32);
    QCOMPARE(first.mid(17), QByteArray(reinterpret_cast<const char *>(m_login->connection.GetClientNonce().data()), 32));
    QVERIFY(PumpUntil(m_login->connection, [&] { return PlayerSession::Instance().characterListReceived == 2; }));
    const QByteArray firstReply = m_login->server.LastReceived('W', 0x09);
    m_login->server.ClearReceived();

    QVERIFY(m_login->connection.ConnectToServer());
    QTRY_VERIFY(m_login->server.HasReceived('W', 0x08));
    const QByteArray second = m_login->server.LastReceived('W', 0x08);
    QVERIFY(first.mid(17) != second.mid(17));
    // The first connection left this at 2, and the wait below would end at once without setting it
    // back.
    PlayerSession::Instance().characterListReceived = 1;
    QVERIFY(PumpUntil(m_login->connection, [&] { return PlayerSession::Instance().characterListReceived == 2; }));
    QCOMPARE(m_login->server.GetSealCheck(), TestServer::SealCheck::Ok);
    // Both replies pass the seal check, yet they differ: the reply to one exchange cannot serve
    // for another.
    QVERIFY(firstReply != m_login->server.LastReceived('W', 0x09));
}

void tst_WorldEntry::logoutAcceptedGoesOfflineAfterThePump()
{
    SelectCharacter();
    PlayerSession &session = PlayerSession::Instance();
    QVERIFY(m_login->connection.EnterWorld());
    QVERIFY(PumpUntil(m_login->connection, [&] { return session.worldEntryValue == 3; }));
    m_login->connection.SendLogout();
    // The client object is gone while the pump is still running, but the window call is left to
    // the event loop. QTRY_VERIFY runs that loop; the plain check before it must not.
    QVERIFY(PumpUntil(m_login->connection, [&] { return !m_login->connection.GetClient(); }));
    // Offline only once the events after the pump run.
    QVERIFY(!m_windows->calls.contains(QStringLiteral("offline")));
    QTRY_VERIFY(m_windows->calls.contains(QStringLiteral("offline")));
    QVERIFY(m_login->server.HasReceived('W', 0x07));
}

void tst_WorldEntry::logoutRefusedShowsANoticeThatAnswersNobody()
{
    SelectCharacter();
    TestServer::Script script;
    script.logoutResult = 0;
    m_login->server.SetScript(script);
    PlayerSession &session = PlayerSession::Instance();
    QVERIFY(m_login->connection.EnterWorld());
    QVERIFY(PumpUntil(m_login->connection, [&] { return session.worldEntryValue == 3; }));
    m_login->connection.SendLogout();
    QVERIFY(PumpUntil(m_login->connection, [&] { return !m_windows->calls.isEmpty(); }));
    // Comparing the whole list proves that the notice is the only window call: a refused logout
    // must neither report offline nor drop the connection.
    QCOMPARE(m_windows->calls, QStringList{QStringLiteral("notice Sair|Voce nao pode sair agora.|1|1")});
    QVERIFY(m_login->connection.IsConnected());
}

QTEST_MAIN(tst_WorldEntry)
#include "tst_worldentry.moc"
