// Login, the world list with its pings, and the character list, creation
// and deletion, against the local test server over loopback.
#include "CurrentGameState.h"
#include "CurrentTemporaryDir.h"
#include "PumpUntil.h"
#include "TestServer.h"
#include "TestWorldEntry.h"

#include "core/GameState.h"
#include "core/PlayerInfo.h"
#include "core/PlayerSession.h"
#include "core/ServerInfo.h"
#include "net/DeviceIdentifier.h"
#include "net/GameConnection.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QtTest>

namespace {

// Binds a probe socket on loopback, notes its port and closes it again when probe goes out of
// scope on return. Nothing listens on the returned number, so a connect to it is refused. The port
// is not reserved, so callers fetch it right where they use it.
std::uint16_t FreePort()
{
    QTcpServer probe;
    // Port 0 asks the system for an unused port; serverPort() then reports which one it picked.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Makes a character whose level follows from its id, so Hero(2, "Brenno") has level 10 + 2 = 12.
// The six colours differ from one another, so two swapped in transit would show up in a
// comparison.
TestServer::Character Hero(std::uint32_t id, const QString &name)
{
    TestServer::Character c;
    c.id = id;
    c.name = name;
    c.level = std::uint16_t(10 + id);
    c.vocation = 2;
    c.outfitType = 130;
    c.colours = {1, 2, 3, 4, 5, 6};
    return c;
}

} // namespace

// Drives a client connection against a test server on loopback. A test typically starts a request,
// then pumps the connection until a value in the PlayerSession singleton or the error code shows
// the answer. The game state lasts for the whole run, while the login fixture is rebuilt around
// each test.
class tst_LoginFlow : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs initTestCase and cleanupTestCase once, but init and cleanup around each test
    // function and around each data row. A slot ending in _data fills the table for the slot of
    // the same name.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void loginBringsTheWorldListWithMeasuredPings();
    void pingsEveryWorldAtOnce();
    void loginSendsVersionCredentialsAndDeviceId();
    void loginFailuresLeaveTheirCode_data();
    void loginFailuresLeaveTheirCode();
    void emptyWorldListStillCompletesLogin();
    void worldEntryWithoutPortKeepsTheDefault();
    void characterListArrivesAfterTheWorldAcceptsUs();
    void characterListStopsWhenTheWorldRefuses_data();
    void characterListStopsWhenTheWorldRefuses();
    void characterListRequestNeedsAConnection();
    void createdCharacterIsAppended();
    void creationFailuresLeaveTheirCode_data();
    void creationFailuresLeaveTheirCode();
    void deletionFollowsTheWorldsAnswer_data();
    void deletionFollowsTheWorldsAnswer();
    void commandServesALogin();
    void commandRefusesOnlyThePlayStep();

private:
    // Logs in and picks a world, the common start of the character tests.
    void LoginAndSelectWorld();
    // Starts the test server command and points the login at it.
    void StartCommand(QProcess &command, const QStringList &options);

    CurrentTemporaryDir m_dir;  // the game state writes its options here
    // Created after m_dir exists and released in cleanupTestCase, so the directory outlives the
    // state that writes into it.
    std::unique_ptr<CurrentGameState> m_current;
    // Holds the server and the connection of the running test. A fresh one per test or row keeps
    // ports and scripts from carrying over to the next.
    std::unique_ptr<TestWorldEntry::LocalLogin> m_login;
};

void tst_LoginFlow::initTestCase()
{
    // Checked before the game state is created, because that state needs the directory for its
    // options.
    QVERIFY(m_dir.isValid());
    m_current = std::make_unique<CurrentGameState>();
}

void tst_LoginFlow::cleanupTestCase()
{
    m_current.reset();
}

void tst_LoginFlow::init()
{
    m_login = std::make_unique<TestWorldEntry::LocalLogin>();
    QVERIFY(m_login->Start());
}

void tst_LoginFlow::cleanup()
{
    // QtTest calls cleanup even after a failed check, so server and connection go away before the
    // next init either way.
    m_login.reset();
}

// Tests that script the world step install their script after this call, so the login itself still
// runs against an unmodified server.
void tst_LoginFlow::LoginAndSelectWorld()
{
    QVERIFY(TestWorldEntry::SelectWorld(m_login->connection));
}

// Three worlds cover three ping outcomes: one answers (state 0), one accepts but stays silent
// (state 2) and one cannot be reached (state 1). Login counts as complete when the list arrives,
// so the pings are waited for separately.
void tst_LoginFlow::loginBringsTheWorldListWithMeasuredPings()
{
    QVector<TestServer::World> worlds(3);
    worlds[0].id = 11;
    worlds[0].name = QStringLiteral("Aurora");
    worlds[0].characters = 3;
    worlds[1].id = 12;
    worlds[1].name = QStringLiteral("Silent");
    worlds[1].answersPing = false;
    worlds[2].id = 13;
    worlds[2].name = QStringLiteral("Gone");
    worlds[2].reachable = false;
    // Start is given port 0, so the real port is known only afterwards; the connection has to be
    // pointed at LoginPort() before Login().
    QVERIFY(m_login->server.Start(0, worlds));
    m_login->connection.SetLoginPort(m_login->server.LoginPort());

    QVERIFY(m_login->connection.Login());
    QVERIFY(m_login->connection.IsConnected());
    // loginState turns to 1 once the world list has been taken in.
    QVERIFY(PumpUntil(m_login->connection, [] { return PlayerSession::Instance().loginState == 1; }));
    QCOMPARE(m_login->connection.GetErrorCode(), std::uint16_t(0));
    // The list comes first; its pings are measured meanwhile.
    QCOMPARE(int(PlayerSession::Instance().worlds[0]->pingState), 1);
    // CollectServerPings serves as the condition itself: it is asked repeatedly while pumping,
    // until it reports that the measuring is over.
    QVERIFY(PumpUntil(m_login->connection, [this] { return m_login->connection.CollectServerPings(); }));

    const PlayerSession &session = PlayerSession::Instance();
    // The 7 and the 30, like valueA, thirdText and valueC below, are not set in this test. They
    // come from the test server's side, so a change there has to be matched here.
    QCOMPARE(session.worldListValue, 7u);
    QCOMPARE(session.privilege, 30u);
    QCOMPARE(int(session.worlds.size()), 3);
    const ServerInfo &aurora = *session.worlds[0];
    QCOMPARE(aurora.id, 11u);
    QCOMPARE(aurora.name, QStringLiteral("Aurora"));
    QCOMPARE(aurora.host, QStringLiteral("127.0.0.1"));
    // Each world has a port of its own, and the list must carry the one opened for world 0.
    QCOMPARE(aurora.port, std::uint32_t(m_login->server.WorldPort(0)));
    QCOMPARE(aurora.valueA, 2u);
    QCOMPARE(int(aurora.valueB), 3);
    QCOMPARE(aurora.thirdText, QStringLiteral("BR"));
    QCOMPARE(int(aurora.valueC), 4);
    QCOMPARE(int(aurora.pingState), 0);  // measured
    // An answer slower than the one-second wait would count as none, so a measured latency stays
    // below 1000.
    QVERIFY(aurora.latencyMs < 1000);
    // No answer within the second: the request went out, nothing came back.
    QCOMPARE(int(session.worlds[1]->pingState), 2);
    QCOMPARE(session.worlds[1]->latencyMs, 0u);
    // No connection at all.
    QCOMPARE(int(session.worlds[2]->pingState), 1);
    // State 1 is the same value Aurora showed above before its answer was in.
    QCOMPARE(session.worlds[2]->latencyMs, 0u);
    // Message 0x01 on a world connection is the ping, so the latency above belongs to a request
    // the server really got.
    QVERIFY(m_login->server.HasReceived('W', 0x01));
}

// Proves that the pings run in parallel. The server holds back its answers until four are waiting;
// a client that pinged one world after another would run out of time on the first and leave it in
// state 2.
void tst_LoginFlow::pingsEveryWorldAtOnce()
{
    // Each world answers only while all of them wait for their answer.
    QVector<TestServer::World> worlds(4);
    for (int i = 0; i < worlds.size(); ++i)
        worlds[i].id = std::uint32_t(20 + i);
    QVERIFY(m_login->server.Start(0, worlds));
    TestServer::Script script;
    script.pingsAnsweredTogether = worlds.size();
    // The script has to be in place before Login(), because the pings follow directly from the
    // list.
    m_login->server.SetScript(script);
    m_login->connection.SetLoginPort(m_login->server.LoginPort());

    QVERIFY(m_login->connection.Login());
    // The order of the two conditions matters: the short circuit keeps CollectServerPings from
    // being asked before the list has arrived.
    QVERIFY(PumpUntil(m_login->connection, [this] {
        return PlayerSession::Instance().loginState == 1 && m_login->connection.CollectServerPings();
    }));
    const auto &listed = PlayerSession::Instance().worlds;
    // Checked before the loop, which would pass without testing anything on an empty list.
    QCOMPARE(int(listed.size()), worlds.size());
    for (const auto &world : listed)
        QCOMPARE(int(world->pingState), 0);
}

// Rebuilds the login message field by field and compares the complete frame, so an extra field, a
// changed width or another order fails, not just a wrong value.
void tst_LoginFlow::loginSendsVersionCredentialsAndDeviceId()
{
    QVERIFY(m_login->connection.Login());
    // Login() has already sent the message. QTRY_VERIFY keeps the event loop running while it
    // polls, which gives the server its chance to read.
    QTRY_VERIFY(m_login->server.HasReceived('L', 0x02));
    QByteArray expected;
    // Field order on the wire: message 0x02, the 32-bit 149, account, password, device id.
    TestServer::PutU8(expected, 0x02);
    TestServer::PutU32(expected, 149);
    TestServer::PutString(expected, "account");
    TestServer::PutString(expected, "secret");
    TestServer::PutString(expected, GetDeviceId().toLatin1());
    QCOMPARE(m_login->server.LastReceived('L', 0x02), TestServer::Frame(expected));
    // The server also parses the device id on its own, which checks that the field can be found
    // and not just that the bytes agree.
    QCOMPARE(m_login->server.GetLastDeviceId(), GetDeviceId().toLatin1());
}

// sent is what Login() returns, code the error left behind, and connected whether the connection
// survives. A refusal by the server leaves a code and an open connection; a lost or unusable
// connection leaves code 0 and is recognised by being closed.
void tst_LoginFlow::loginFailuresLeaveTheirCode_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("connected");
    QTest::newRow("server refuses with its code") << 0 << true << 7 << true;
    QTest::newRow("wrong password") << 1 << true << 20 << true;
    QTest::newRow("no login server") << 2 << false << 0 << false;
    QTest::newRow("server drops the connection") << 3 << true << 0 << false;
    QTest::newRow("frame of 12 bytes") << 4 << true << 0 << false;
}

void tst_LoginFlow::loginFailuresLeaveTheirCode()
{
    QFETCH(int, failure);
    QFETCH(bool, sent);
    QFETCH(int, code);
    QFETCH(bool, connected);
    TestServer::Script script;
    // Each case changes one thing and leaves the rest of the login as it was.
    switch (failure) {
    case 0: script.loginRefusal = 7; break;
    // The password changes on the client's side only. The server compares it and answers with code
    // 20, which this test does not script.
    case 1: PlayerSession::Instance().SetPassword(QStringLiteral("wrong")); break;
    case 2: m_login->connection.SetLoginPort(FreePort()); break;
    // 0x02 is the login message, so the fault strikes when the server receives it, after Login()
    // has returned true.
    case 3: script.faultOn = 0x02; script.fault = TestServer::Fault::Drop; break;
    case 4: script.faultOn = 0x02; script.fault = TestServer::Fault::BadLength; break;
    }
    m_login->server.SetScript(script);

    QCOMPARE(m_login->connection.Login(), sent);
    // Login() only sends. The refusal comes later through the pump, so no code may be set yet,
    // even in the rows that end with one.
    QCOMPARE(m_login->connection.GetErrorCode(), std::uint16_t(0));
    // As the login window waits: pumping, with a keep-alive now and then,
    // which is how a connection closed by the server is noticed.
    QElapsedTimer timer;
    timer.start();
    // Pumps in slices of 100 ms for up to five seconds and stops at the first error code or
    // disconnect. When a slice passes without either, a keep-alive goes out. If nothing happens at
    // all, the loop runs out and the comparisons below fail. Where Login() returned false there is
    // nothing to wait for.
    while (sent && timer.elapsed() < 5000) {
        if (PumpUntil(m_login->connection, [&] { return m_login->connection.GetErrorCode() != 0 || !m_login->connection.IsConnected(); },
                      100))
            break;
        m_login->connection.SendWaitKeepAlive();
    }
    QCOMPARE(int(m_login->connection.GetErrorCode()), code);
    QCOMPARE(m_login->connection.IsConnected(), connected);
    // None of the failures may look like a finished login.
    QCOMPARE(int(PlayerSession::Instance().loginState), 0);
}

void tst_LoginFlow::emptyWorldListStillCompletesLogin()
{
    QVERIFY(m_login->server.Start(0, {}));
    m_login->connection.SetLoginPort(m_login->server.LoginPort());
    // A leftover entry from before the login. Without it the vector would be empty anyway, and the
    // final check could not tell whether the received list replaces the old one.
    PlayerSession::Instance().worlds.push_back(std::make_shared<ServerInfo>());
    QVERIFY(m_login->connection.Login());
    QVERIFY(PumpUntil(m_login->connection, [] { return PlayerSession::Instance().loginState == 1; }));
    QVERIFY(PlayerSession::Instance().worlds.empty());
}

// The test answers the login itself, with a list whose single entry is shorter than usual, to show
// that the fields not sent keep their defaults.
void tst_LoginFlow::worldEntryWithoutPortKeepsTheDefault()
{
    TestServer::Script script;
    script.faultOn = 0x02;
    // Keeps the server from sending its own list, so the one built below is the only answer.
    script.fault = TestServer::Fault::Silent;
    m_login->server.SetScript(script);
    QVERIFY(m_login->connection.Login());
    // The login has to have reached the server before SendToLogin, which needs that connection to
    // write to.
    QTRY_VERIFY(m_login->server.HasReceived('L', 0x02));
    // One world whose entry ends after its host: the ping to 127.0.0.1:6387
    // is tried, and the port keeps its default.
    QByteArray list;
    // Message 0x01, two 32-bit values, a count of one world, then that world's id 5, its name, 9
    // for valueA and the host. The frame ends there, before the port.
    TestServer::PutU8(list, 0x01);
    TestServer::PutU32(list, 1);
    TestServer::PutU32(list, 2);
    TestServer::PutU8(list, 1);
    TestServer::PutU32(list, 5);
    TestServer::PutString(list, "Short");
    TestServer::PutU8(list, 9);
    TestServer::PutString(list, "127.0.0.1");
    m_login->server.SendToLogin(TestServer::Frame(list));
    QVERIFY(PumpUntil(m_login->connection, [] { return PlayerSession::Instance().loginState == 1; }));
    const PlayerSession &session = PlayerSession::Instance();
    QCOMPARE(int(session.worlds.size()), 1);
    QCOMPARE(session.worlds[0]->name, QStringLiteral("Short"));
    QCOMPARE(session.worlds[0]->valueA, 9u);
    QCOMPARE(session.worlds[0]->port, 6387u);
    QVERIFY(session.worlds[0]->thirdText.isEmpty());
}

// Follows characterListReceived through its stages. The test sets 1 after connecting and 3 after
// requesting; the world's acceptance turns 1 into 2, and the list turns 3 into 4. A refusal would
// give 5.
void tst_LoginFlow::characterListArrivesAfterTheWorldAcceptsUs()
{
    m_login->server.SetCharacters({Hero(1, QStringLiteral("Alba")), Hero(2, QStringLiteral("Brenno"))});
    LoginAndSelectWorld();
    PlayerSession &session = PlayerSession::Instance();
    // Starts away from 0, so the check below can see that the arriving list resets it.
    session.carouselFirst = 3;

    QVERIFY(m_login->connection.ConnectToServer());
    // Set before pumping, since the answer is processed there and the wait looks for a change away
    // from 1.
    session.characterListReceived = 1;
    QVERIFY(PumpUntil(m_login->connection, [&] { return session.characterListReceived != 1; }));
    QCOMPARE(int(session.characterListReceived), 2);
    // The server could open the sealed credentials and found them matching.
    QCOMPARE(m_login->server.GetSealCheck(), TestServer::SealCheck::Ok);

    QVERIFY(m_login->connection.SendCharacterListRequest());
    session.characterListReceived = 3;
    QVERIFY(PumpUntil(m_login->connection, [&] { return session.characterListReceived == 4; }));
    QCOMPARE(session.carouselFirst, 0);
    QCOMPARE(int(session.characters.size()), 2);
    const PlayerInfo &brenno = *session.characters[1];
    QCOMPARE(brenno.name, QStringLiteral("Brenno"));
    QCOMPARE(brenno.id, 2u);
    // index is the position in the received list, counted from 0, and is unrelated to the id.
    QCOMPARE(int(brenno.index), 1);
    // Not set by Hero; the server supplies this value with the list.
    QCOMPARE(brenno.accountValue, 9u);
    QCOMPARE(int(brenno.level), 12);
    QCOMPARE(int(brenno.vocation), 2);
    QCOMPARE(brenno.outfitType, 130u);
    QCOMPARE(int(brenno.sex), 0);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(brenno.colours, (std::array<std::uint8_t, 6>{1, 2, 3, 4, 5, 6}));
}

void tst_LoginFlow::characterListStopsWhenTheWorldRefuses_data()
{
    QTest::addColumn<bool>("wrongPassword");
    QTest::addColumn<int>("check");
    QTest::newRow("world refuses the account") << false << int(TestServer::SealCheck::Ok);
    QTest::newRow("sealed credentials do not match")
        << true << int(TestServer::SealCheck::BadCredentials);
}

// Both rows must end in stage 5, but for different reasons, which the server's seal check tells
// apart.
void tst_LoginFlow::characterListStopsWhenTheWorldRefuses()
{
    QFETCH(bool, wrongPassword);
    QFETCH(int, check);
    LoginAndSelectWorld();
    TestServer::Script script;
    script.worldLoginResult = 0;
    if (wrongPassword) {
        // With the wrong password the script would accept the account, so the refusal can come
        // only from the credentials not matching.
        script.worldLoginResult = 1;
        // Changed after the login succeeded, so the world step is the first to use it.
        PlayerSession::Instance().SetPassword(QStringLiteral("other"));
    }
    m_login->server.SetScript(script);
    PlayerSession &session = PlayerSession::Instance();
    QVERIFY(m_login->connection.ConnectToServer());
    session.characterListReceived = 1;
    // Waits for any change rather than for 5, so a wrong stage shows up as a value in the
    // comparison and not as a timeout.
    QVERIFY(PumpUntil(m_login->connection, [&] { return session.characterListReceived != 1; }));
    QCOMPARE(int(session.characterListReceived), 5);
    QCOMPARE(int(m_login->server.GetSealCheck()), check);
}

// No ConnectToServer() comes first, so a request for a valid world fails on sending and leaves a
// code.
void tst_LoginFlow::characterListRequestNeedsAConnection()
{
    LoginAndSelectWorld();
    QVERIFY(!m_login->connection.SendCharacterListRequest());
    QCOMPARE(m_login->connection.GetErrorCode(), GameConnection::kErrorSendFailed);

    // An id that is not in the list also makes the request fail, but with code 0, although the
    // previous call had left one.
    PlayerSession::Instance().selectedWorldId = 999;
    QVERIFY(!m_login->connection.SendCharacterListRequest());
    QCOMPARE(m_login->connection.GetErrorCode(), std::uint16_t(0));
}

// Creates two characters in a row and compares the local record with what was asked for and with
// the server's copy. The second name contains a letter outside ASCII, so its encoding is checked
// in both directions.
void tst_LoginFlow::createdCharacterIsAppended()
{
    LoginAndSelectWorld();
    PlayerSession &session = PlayerSession::Instance();
    for (const QString &name : {QStringLiteral("Caia"), QString::fromUtf8("D\xc3\xa1rio")}) {
        // Cleared each round; otherwise the second wait would be satisfied by the first creation.
        session.characterCreated = 0;
        QVERIFY(m_login->connection.CreateCharacter(name, 3, 2, {9, 8, 7, 6, 5, 4}));
        QVERIFY(m_login->connection.IsConnected());
        QVERIFY(PumpUntil(m_login->connection, [&] { return session.characterCreated == 1; }));
        QCOMPARE(m_login->connection.GetErrorCode(), std::uint16_t(0));
        const PlayerInfo &made = *session.characters.back();
        QCOMPARE(made.name, name);
        // Index 0, level 1, account value 0 and outfit 128 are not passed to CreateCharacter; they
        // are the starting values of a newly made record.
        QCOMPARE(int(made.index), 0);
        QCOMPARE(int(made.level), 1);
        QCOMPARE(made.accountValue, 0u);
        QCOMPARE(int(made.vocation), 3);
        QCOMPARE(int(made.sex), 2);
        QCOMPARE(made.outfitType, 128u);
        QCOMPARE(made.colours, (std::array<std::uint8_t, 6>{9, 8, 7, 6, 5, 4}));
        // The id is assigned by the server, so it is compared with the last character stored
        // there.
        QCOMPARE(made.id, m_login->server.GetCharacters().back().id);
    }
    // Two entries mean that the second creation was added behind the first and did not replace it.
    QCOMPARE(int(session.characters.size()), 2);
    // No hello goes out on a creation connection.
    QVERIFY(!m_login->server.HasReceived('W', 0x08));
}

// sent is what CreateCharacter returns. An unreachable world leaves the connect code at once,
// while a selection that matches no world fails without a code.
void tst_LoginFlow::creationFailuresLeaveTheirCode_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<int>("code");
    QTest::newRow("world refuses with its code") << 0 << true << 44;
    QTest::newRow("world not reachable") << 1 << false << int(GameConnection::kErrorConnectFailed);
    QTest::newRow("no world selected") << 2 << false << 0;
}

void tst_LoginFlow::creationFailuresLeaveTheirCode()
{
    QFETCH(int, failure);
    QFETCH(bool, sent);
    QFETCH(int, code);
    LoginAndSelectWorld();
    PlayerSession &session = PlayerSession::Instance();
    if (failure == 0) {
        TestServer::Script script;
        script.createRefusal = 44;
        m_login->server.SetScript(script);
    } else if (failure == 1) {
        // Changing the listed port leaves the finished login intact and makes just the new
        // connection to the world fail.
        session.worlds.front()->port = FreePort();
    } else {
        session.selectedWorldId = 0;
    }
    QCOMPARE(m_login->connection.CreateCharacter(QStringLiteral("Eda"), 1, 1, {}), sent);
    // Only a request that went out has an answer to wait for; in the other rows the code must
    // already stand when CreateCharacter returns.
    if (sent)
        QVERIFY(PumpUntil(m_login->connection, [&] { return m_login->connection.GetErrorCode() != 0; }));
    QCOMPARE(int(m_login->connection.GetErrorCode()), code);
    QCOMPARE(int(session.characterCreated), 0);
    QVERIFY(session.characters.empty());
}

// A deletion takes two answers, an acceptance and then a confirmation. A confirmation on its own
// does not count: the character stays and no code is left.
void tst_LoginFlow::deletionFollowsTheWorldsAnswer_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<int>("code");
    QTest::newRow("accepted then confirmed") << 0 << true << 0;
    QTest::newRow("refused with code 7") << 1 << false << 7;
    QTest::newRow("confirmed without accepting") << 2 << false << 0;
    QTest::newRow("no answer") << 3 << false << int(GameConnection::kErrorNoReply);
    QTest::newRow("world not reachable") << 4 << false << int(GameConnection::kErrorConnectFailed);
}

void tst_LoginFlow::deletionFollowsTheWorldsAnswer()
{
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    QFETCH(int, code);
    m_login->server.SetCharacters({Hero(1, QStringLiteral("Alba")), Hero(2, QStringLiteral("Brenno")),
                             Hero(3, QStringLiteral("Ciro"))});
    LoginAndSelectWorld();
    PlayerSession &session = PlayerSession::Instance();
    QVERIFY(m_login->connection.ConnectToServer());
    session.characterListReceived = 1;
    QVERIFY(PumpUntil(m_login->connection, [&] { return session.characterListReceived == 2; }));
    QVERIFY(m_login->connection.SendCharacterListRequest());
    QVERIFY(PumpUntil(m_login->connection, [&] { return session.characterListReceived == 4; }));
    // Holding the pointer keeps the client alive, so a replacement could not reuse its address and
    // pass for it in the comparison below.
    const std::shared_ptr<TcpClient> current = m_login->connection.GetClient();

    TestServer::Script script;
    // Answer 0 has no case and keeps the default script, in which the deletion succeeds.
    switch (answer) {
    case 1: script.deleteRefusal = 7; break;
    case 2: script.deleteSkipsAccept = true; break;
    // 0x05 is the delete request. Left without an answer, the client has to give up by itself and
    // report kErrorNoReply.
    case 3: script.faultOn = 0x05; script.fault = TestServer::Fault::Silent; break;
    // The open connection to the world is not affected; only one made from now on uses the new
    // port.
    case 4: session.worlds.front()->port = FreePort(); break;
    }
    m_login->server.SetScript(script);

    // The argument is a position in the list, not an id: 1 removes Brenno, whose id is 2, and not
    // Alba, whose id is 1. The call waits for the outcome, so result and code can be compared
    // without pumping.
    QCOMPARE(m_login->connection.DeleteCharacter(1), deleted);
    QCOMPARE(int(m_login->connection.GetErrorCode()), code);
    QStringList names;
    for (const auto &c : session.characters)
        names << c->name;
    const QStringList kept = deleted ? QStringList{QStringLiteral("Alba"), QStringLiteral("Ciro")}
                                     : QStringList{QStringLiteral("Alba"), QStringLiteral("Brenno"), QStringLiteral("Ciro")};
    QCOMPARE(names, kept);
    // The deletion used a connection of its own.
    QCOMPARE(m_login->connection.GetClient(), current);
    QVERIFY(m_login->connection.IsConnected());
}

void tst_LoginFlow::StartCommand(QProcess &command, const QStringList &options)
{
    // The command's path comes from the build as a string literal. With login port 0 the process
    // picks a port itself and has to announce it.
    command.start(QStringLiteral(KV_TEST_SERVER_COMMAND),
                  QStringList{QStringLiteral("--login-port"), QStringLiteral("0")} + options);
    QVERIFY(command.waitForStarted());
    // QProcess takes in output while the event loop runs, which QTRY_VERIFY keeps going.
    QTRY_VERIFY(command.canReadLine());
    const QByteArray first = command.readLine().trimmed();
    QVERIFY2(first.startsWith("login server 127.0.0.1:"), first.constData());
    m_login->connection.SetLoginPort(std::uint16_t(first.mid(first.lastIndexOf(':') + 1).toUInt()));
}

void tst_LoginFlow::commandServesALogin()
{
    QProcess command;
    StartCommand(command, {QStringLiteral("--worlds"), QStringLiteral("3")});
    // A failed check inside StartCommand returns from that helper alone. Without this test the
    // login would go on with no command behind it.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_login->connection.Login());
    QVERIFY(PumpUntil(m_login->connection, [this] {
        return PlayerSession::Instance().loginState == 1 && m_login->connection.CollectServerPings();
    }));
    QCOMPARE(int(PlayerSession::Instance().worlds.size()), 3);
    // The command numbers its worlds from 1, so the third one sits at index 2.
    QCOMPARE(PlayerSession::Instance().worlds[2]->name, QStringLiteral("World 3"));
    QCOMPARE(int(PlayerSession::Instance().worlds[2]->pingState), 0);
    command.kill();
    // Waits for the killed process to end, so the QProcess is not destroyed while it still runs.
    command.waitForFinished();
}

void tst_LoginFlow::commandRefusesOnlyThePlayStep()
{
    // The characters still come, so a player reaches the refusal.
    QProcess command;
    StartCommand(command, {QStringLiteral("--refuse-world")});
    if (QTest::currentTestFailed())
        return;
    // Goes through login, world and character list to pick a character, which shows that the
    // option leaves those steps working.
    QVERIFY(TestWorldEntry::SelectCharacter(m_login->connection, QStringLiteral("Knight")));
    QVERIFY(PlayerSession::Instance().GetSelectedCharacter());
    // Success here means the request went out; the refusal arrives while pumping, as code 239.
    QVERIFY(m_login->connection.EnterWorld());
    QVERIFY(PumpUntil(m_login->connection, [this] { return m_login->connection.GetErrorCode() != 0; }));
    QCOMPARE(m_login->connection.GetErrorCode(), std::uint16_t(239));
    command.kill();
    command.waitForFinished();
}

// Supplies main(). The moc file is included below because a class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_MAIN(tst_LoginFlow)
#include "tst_loginflow.moc"
