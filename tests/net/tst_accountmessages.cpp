// Server notices and account messages reaching their windows, the device
// check with its web form, and the account requests on the wire.
#include "CurrentGameState.h"
#include "RecordingWindows.h"
#include "TestServer.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "fixtures/TextFileWriter.h"
#include "net/GameConnection.h"
#include "net/DeviceIdentifier.h"
#include "net/InvalidPacket.h"
#include "net/WebNetWork.h"

#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// A received message of that content (opcode and fields), read position at
// the opcode.
MessagePtr Message(const QByteArray &content)
{
    auto m = std::make_shared<BinaryData>();
    m->SetBytes(content.constData(), 12, std::uint32_t(content.size()));
    m->SetPosition(12);
    return m;
}

QByteArray U8(std::uint8_t v)
{
    QByteArray b;
    TestServer::PutU8(b, v);
    return b;
}
QByteArray U16(std::uint16_t v)
{
    QByteArray b;
    TestServer::PutU16(b, v);
    return b;
}
QByteArray U32(std::uint32_t v)
{
    QByteArray b;
    TestServer::PutU32(b, v);
    return b;
}
QByteArray Str(const QByteArray &s)
{
    QByteArray b;
    TestServer::PutString(b, s);
    return b;
}

// A stand-in for the web site on the loopback: takes TLS connections with
// its own certificate and keeps what each one sent.
class LoopbackSite : public QTcpServer
{
public:
    LoopbackSite(const QSslCertificate &certificate, const QSslKey &key) : m_certificate(certificate), m_key(key) {}
    QByteArray received;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_key);
        connect(socket, &QSslSocket::readyRead, this, [this, socket] { received += socket->readAll(); });
        socket->startServerEncryption();
    }

private:
    QSslCertificate m_certificate;
    QSslKey m_key;
};

QByteArray ReadDataFile(const char *name)
{
    QFile file(QStringLiteral(KV_TEST_DATA_DIR "/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_AccountMessages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void serverMessageBoxShowsTextsAndButtons();
    void messagesWithoutAGameStateAreReadToTheirEnd_data();
    void messagesWithoutAGameStateAreReadToTheirEnd();
    void shortServerMessageBoxIsMalformed_data();
    void shortServerMessageBoxIsMalformed();
    void questionsShowOnlyWhenTheSettingAllows_data();
    void questionsShowOnlyWhenTheSettingAllows();
    void humanCheckAndDeathWindowReachTheirWindows();
    void deathWindowWithoutTextLeavesTheStringUnread();
    void windowOpeningsReachTheirWindows_data();
    void windowOpeningsReachTheirWindows();
    void transferListNeedsSevenBytesPerWorld_data();
    void transferListNeedsSevenBytesPerWorld();
    void transferListKeepsTheLastOfARepeatedWorld();
    void transferErrorShowsItsText();
    void noticesWithoutWindowsAreStillRead();
    void deviceCheckFollowsItsSubCode_data();
    void deviceCheckFollowsItsSubCode();
    void deviceFormCarriesTheFieldsInOrder_data();
    void deviceFormCarriesTheFieldsInOrder();
    void deviceFormCarriesTheAccountAsTyped_data();
    void deviceFormCarriesTheAccountAsTyped();
    void deviceFormReachesTheSiteAsTyped();
    void deviceFormGoesOnlyToHttps_data();
    void deviceFormGoesOnlyToHttps();
    void deviceCodeGoesToTheLoginServer();
    void accountRequestsHaveTheirExactBytes_data();
    void accountRequestsHaveTheirExactBytes();

private:
    QTemporaryDir m_dir;
    QString m_previousDir;
    GameState *m_state = nullptr;
    std::unique_ptr<CurrentGameState> m_current;
    std::unique_ptr<GameConnection> m_connection;
    std::unique_ptr<RecordingWindows> m_windows;
};

void tst_AccountMessages::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_previousDir = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    const QString textFile = m_dir.filePath(QStringLiteral("texts.msg"));
    QVERIFY(TextFileWriter()
                .Add(50, QStringLiteral("Aviso"), QStringLiteral("Notice"), QString(), QString())
                .Add(51, QStringLiteral("%s deve %s moedas."), QString(), QString(), QString())
                .Add(235, QStringLiteral("%s convida voce para o grupo."), QString(), QString(), QString())
                .Add(2077, QStringLiteral("%s quer negociar."), QString(), QString(), QString())
                .Add(300, QStringLiteral("Mundo cheio."), QString(), QString(), QString())
                .WriteTo(textFile));
    m_state = new GameState;
    QVERIFY(m_state->Texts().Load(textFile, 0));
    m_current = std::make_unique<CurrentGameState>(m_state);
}

void tst_AccountMessages::cleanupTestCase()
{
    m_current.reset();
    QDir::setCurrent(m_previousDir);
}

void tst_AccountMessages::init()
{
    m_state->settings.inviteParty = true;
    m_state->settings.inviteTrade = true;
    m_state->settings.deviceFormUrl.clear();
    m_state->LoadMessages(0, false);
    PlayerSession &session = PlayerSession::Instance();
    session.loginState = 0;
    session.account = QStringLiteral("conta");
    session.SetPassword(QStringLiteral("a+b&c=d %"));
    m_windows = std::make_unique<RecordingWindows>();
    m_connection = std::make_unique<GameConnection>();
}

void tst_AccountMessages::cleanup()
{
    m_connection.reset();
    m_windows.reset();
}

void tst_AccountMessages::serverMessageBoxShowsTextsAndButtons()
{
    const MessagePtr m = Message(U8(0x05) + U32(12) + U32(4) + U32(50) + U32(51) + U32(2) + Str("Ana") + Str("10"));
    m_connection->Dispatch(m);
    QCOMPARE(m_windows->calls, QStringList{QStringLiteral("message Aviso|Ana deve 10 moedas.|12|4")});
    QCOMPARE(m->GetPosition(), m->GetLength());
}

void tst_AccountMessages::messagesWithoutAGameStateAreReadToTheirEnd_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("a server message box")
        << U8(0x05) + U32(12) + U32(4) + U32(50) + U32(51) + U32(2) + Str("Ana") + Str("10");
    QTest::newRow("a question") << U8(0x16) + U32(77) + U32(235) + U8(1) + Str("Ana");
}

void tst_AccountMessages::messagesWithoutAGameStateAreReadToTheirEnd()
{
    QFETCH(QByteArray, content);
    const MessagePtr m = Message(content);
    GameState *const current = GameState::Current();
    GameState::SetCurrent(nullptr);
    m_connection->Dispatch(m);
    GameState::SetCurrent(current);
    // The next message of a frame would start at its own first byte.
    QCOMPARE(m->GetPosition(), m->GetLength());
    QVERIFY(m_windows->calls.isEmpty());
}

void tst_AccountMessages::shortServerMessageBoxIsMalformed_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("19 bytes of fields") << U8(0x05) + U32(1) + U32(1) + U32(50) + U32(51) + QByteArray(3, '\0');
    QTest::newRow("argument missing") << U8(0x05) + U32(1) + U32(1) + U32(50) + U32(51) + U32(1);
}

void tst_AccountMessages::shortServerMessageBoxIsMalformed()
{
    QFETCH(QByteArray, content);
    QVERIFY_EXCEPTION_THROWN(m_connection->Dispatch(Message(content)), InvalidPacketCount);
    QVERIFY(m_windows->calls.isEmpty());
}

void tst_AccountMessages::questionsShowOnlyWhenTheSettingAllows_data()
{
    QTest::addColumn<quint32>("kind");
    QTest::addColumn<bool>("party");
    QTest::addColumn<bool>("trade");
    QTest::addColumn<QString>("shown");
    QTest::newRow("party invitation") << 235u << true << false << QStringLiteral("question 77|235|Ana convida voce para o grupo.");
    QTest::newRow("party invitation, setting off") << 235u << false << true << QString();
    QTest::newRow("trade invitation") << 2077u << false << true << QStringLiteral("question 77|2077|Ana quer negociar.");
    QTest::newRow("trade invitation, setting off") << 2077u << true << false << QString();
    QTest::newRow("any other kind") << 50u << true << true << QString();
}

void tst_AccountMessages::questionsShowOnlyWhenTheSettingAllows()
{
    QFETCH(quint32, kind);
    QFETCH(bool, party);
    QFETCH(bool, trade);
    QFETCH(QString, shown);
    m_state->settings.inviteParty = party;
    m_state->settings.inviteTrade = trade;
    const MessagePtr m = Message(U8(0x16) + U32(77) + U32(kind) + U8(1) + Str("Ana"));
    m_connection->Dispatch(m);
    QCOMPARE(m_windows->calls, shown.isEmpty() ? QStringList() : QStringList{shown});
    QCOMPARE(m->GetPosition(), m->GetLength());
}

void tst_AccountMessages::humanCheckAndDeathWindowReachTheirWindows()
{
    m_connection->Dispatch(Message(U8(0x62) + U16(4711) + U32(30000)));
    m_connection->Dispatch(Message(U8(0x67) + U32(15000)));
    m_connection->Dispatch(Message(U8(0xaf) + U32(60000) + U8(1) + Str("Voce morreu.")));
    QCOMPARE(m_windows->calls, (QStringList{QStringLiteral("human check 4711|30000"), QStringLiteral("countdown 15000"),
                                            QStringLiteral("dead 60000|Voce morreu.")}));
}

void tst_AccountMessages::deathWindowWithoutTextLeavesTheStringUnread()
{
    const MessagePtr m = Message(U8(0xaf) + U32(5000) + U8(0) + Str("nao lido"));
    m_connection->Dispatch(m);
    QCOMPARE(m_windows->calls, QStringList{QStringLiteral("dead 5000|")});
    QCOMPARE(m->GetPosition(), 12u + 1 + 4 + 1);
}

void tst_AccountMessages::windowOpeningsReachTheirWindows_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("call");
    QTest::newRow("death text") << U8(0x94) + Str("Bênção") << QStringLiteral("dead text Bênção");
    QTest::newRow("empty death text") << U8(0x94) + Str("") << QStringLiteral("dead text ");
    QTest::newRow("gold transfer") << U8(0xc5) << QStringLiteral("gold transfer");
    QTest::newRow("name change") << U8(0xc6) << QStringLiteral("change name");
}

void tst_AccountMessages::windowOpeningsReachTheirWindows()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, call);
    // Each followed by a probe: the reader ends where its message does.
    const MessagePtr m = Message(content + U8(0x67) + U32(3));
    m_connection->Dispatch(m);
    m_connection->Dispatch(m);
    QCOMPARE(m_windows->calls, (QStringList{call, QStringLiteral("countdown 3")}));
}

void tst_AccountMessages::transferListNeedsSevenBytesPerWorld_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("read");
    const QByteArray worlds = U16(1) + Str("A") + Str("") + U8(1) + U16(2) + Str("") + Str("") + U8(2);
    QTest::newRow("14 bytes for two") << U8(0xc7) + U16(2) + worlds << true;
    QTest::newRow("13 bytes for two") << U8(0xc7) + U16(2) + worlds.left(13) << false;
    QTest::newRow("count missing") << U8(0xc7) + U8(2) << false;
}

void tst_AccountMessages::transferListNeedsSevenBytesPerWorld()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, read);
    if (read) {
        m_connection->Dispatch(Message(content));
        QCOMPARE(m_windows->calls, QStringList{QStringLiteral("transfer list 2")});
        QCOMPARE(m_windows->servers.value(1).name, QStringLiteral("A"));
    } else {
        QVERIFY_EXCEPTION_THROWN(m_connection->Dispatch(Message(content)), InvalidPacketCount);
        QVERIFY(m_windows->calls.isEmpty());
    }
}

void tst_AccountMessages::transferListKeepsTheLastOfARepeatedWorld()
{
    m_connection->Dispatch(Message(U8(0xc7) + U16(3) + U16(9) + Str("Nove") + Str("BR") + U8(1) + U16(3)
                                   + Str("Tres") + Str("US") + U8(0) + U16(9) + Str("Nove de novo") + Str("PL")
                                   + U8(5)));
    QCOMPARE(m_windows->servers.keys(), (QList<std::uint16_t>{3, 9}));
    const TransferWorld nine = m_windows->servers.value(9);
    QCOMPARE(nine.name, QStringLiteral("Nove de novo"));
    QCOMPARE(nine.country, QStringLiteral("PL"));
    QCOMPARE(int(nine.kind), 5);
}

void tst_AccountMessages::transferErrorShowsItsText()
{
    m_connection->Dispatch(Message(U8(0xc8) + U32(300)));
    QCOMPARE(m_windows->calls, QStringList{QStringLiteral("transfer error Mundo cheio.")});
}

void tst_AccountMessages::noticesWithoutWindowsAreStillRead()
{
    m_windows.reset();
    m_connection->SetMultiMessage(true);
    // Every notice of one frame is read to its end, so the next one starts
    // where it should; the last one changes the error code.
    const QByteArray frame = U8(0x62) + U16(1) + U32(2) + U8(0x67) + U32(3) + U8(0xaf) + U32(4) + U8(1) + Str("x")
                             + U8(0xc8) + U32(5) + U8(0xff) + U16(321);
    TestServer server;
    QVERIFY(server.Start(0));
    auto client = std::make_shared<TcpClient>();
    QVERIFY(client->Connect(QStringLiteral("127.0.0.1"), server.WorldPort(0), 1000));
    m_connection->SetClient(client);
    server.SendToWorld(TestServer::Frame(frame));
    QTRY_VERIFY(client->ReceiveStep() || client->GetQueuedFrames() > 0);
    m_connection->ProcessIncoming(true);
    QCOMPARE(int(m_connection->GetErrorCode()), 321);
}

void tst_AccountMessages::deviceCheckFollowsItsSubCode_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("loginState");
    QTest::newRow("0 posts the form only") << U8(0x6d) + U8(0) << QStringList{QStringLiteral("device status 0")} << 0;
    QTest::newRow("1 asks for the code")
        << U8(0x6d) + U8(1) << QStringList{QStringLiteral("device status 1"), QStringLiteral("device window 1")} << 2;
    QTest::newRow("2 shows a message")
        << U8(0x6d) + U8(2) + U32(77) << QStringList{QStringLiteral("device status 2"), QStringLiteral("device message 77")}
        << 0;
    QTest::newRow("3 is only recorded") << U8(0x6d) + U8(3) << QStringList{QStringLiteral("device status 3")} << 0;
}

void tst_AccountMessages::deviceCheckFollowsItsSubCode()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, calls);
    QFETCH(int, loginState);
    const MessagePtr m = Message(content);
    m_connection->Dispatch(m);
    QCOMPARE(m_windows->calls, calls);
    QCOMPARE(int(PlayerSession::Instance().loginState), loginState);
    QCOMPARE(m->GetPosition(), m->GetLength());
}

void tst_AccountMessages::deviceFormCarriesTheFieldsInOrder_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("code");
    QTest::newRow("0") << 0 << QStringLiteral("BR");
    QTest::newRow("1") << 1 << QStringLiteral("US");
    QTest::newRow("2") << 2 << QStringLiteral("EN");
    QTest::newRow("3") << 3 << QStringLiteral("PL");
    QTest::newRow("7") << 7 << QStringLiteral("BR");
}

void tst_AccountMessages::deviceFormCarriesTheFieldsInOrder()
{
    QFETCH(int, language);
    QFETCH(QString, code);
    const WebForm form = m_connection->MakeDeviceForm(std::uint8_t(language));
    QStringList keys;
    QString lang;
    for (const auto &item : form) {
        keys << item.first;
        if (item.first == QLatin1String("lang"))
            lang = item.second;
    }
    QCOMPARE(keys, (QStringList{QStringLiteral("action"), QStringLiteral("username"), QStringLiteral("password"),
                                QStringLiteral("device"), QStringLiteral("lang"), QStringLiteral("name"),
                                QStringLiteral("os")}));
    QCOMPARE(lang, code);
    const QByteArray text = WebNetWork::EncodeForm(form);
    QVERIFY2(text.startsWith("action=mudarDispositivo&username=conta&password=a%2Bb%26c%3Dd%20%25&device="), text);
}

void tst_AccountMessages::deviceFormCarriesTheAccountAsTyped_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("fields");
    QTest::newRow("escape of a letter") << QStringLiteral("conta") << QStringLiteral("ab%41")
                                        << QByteArray("username=conta&password=ab%2541");
    QTest::newRow("escape of a plus") << QStringLiteral("c%2Bd") << QStringLiteral("a%2Bb")
                                      << QByteArray("username=c%252Bd&password=a%252Bb");
    QTest::newRow("lone percent") << QStringLiteral("conta") << QStringLiteral("100%")
                                  << QByteArray("username=conta&password=100%25");
    QTest::newRow("accented") << QStringLiteral("jo\u00e3o") << QStringLiteral("\u00e9%e9")
                              << QByteArray("username=jo%C3%A3o&password=%C3%A9%25e9");
}

void tst_AccountMessages::deviceFormCarriesTheAccountAsTyped()
{
    QFETCH(QString, account);
    QFETCH(QString, password);
    QFETCH(QByteArray, fields);
    // As the login step leaves them in the session.
    PlayerSession &session = PlayerSession::Instance();
    session.account = account;
    session.SetPassword(password);
    const QByteArray text = WebNetWork::EncodeForm(m_connection->MakeDeviceForm(0));
    QVERIFY2(text.startsWith("action=mudarDispositivo&" + fields + "&device="), text);
}

void tst_AccountMessages::deviceFormReachesTheSiteAsTyped()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS in this build of the framework");
    const QSslCertificate certificate(ReadDataFile("loopback-site.crt"), QSsl::Pem);
    const QSslKey key(ReadDataFile("loopback-site.key"), QSsl::Rsa, QSsl::Pem);
    QVERIFY(!certificate.isNull() && !key.isNull());
    // The site's certificate is trusted for this test only.
    struct Trust
    {
        QSslConfiguration previous = QSslConfiguration::defaultConfiguration();
        ~Trust() { QSslConfiguration::setDefaultConfiguration(previous); }
    } trust;
    QSslConfiguration trusting = trust.previous;
    trusting.addCaCertificate(certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);
    LoopbackSite site(certificate, key);
    QVERIFY(site.listen(QHostAddress::LocalHost, 0));
    m_state->settings.deviceFormUrl =
        QStringLiteral("https://127.0.0.1:%1/includes/control/dispositivos.php").arg(site.serverPort());
    PlayerSession::Instance().SetPassword(QStringLiteral("ab%41 +&"));

    // Sub-code 0: a new code is on its way, the site is told of the device.
    m_connection->Dispatch(Message(U8(0x6d) + U8(0)));
    const QByteArray body = "action=mudarDispositivo&username=conta&password=ab%2541%20%2B%26&device="
                            + QUrl::toPercentEncoding(GetDeviceId()) + "&lang=BR&name="
                            + QUrl::toPercentEncoding(QString::fromUtf8(GetComputerNameText())) + "&os="
                            + QUrl::toPercentEncoding(QString::fromUtf8(GetOsVersionText()));
    QTRY_VERIFY2(site.received.endsWith(body), site.received);
    QVERIFY2(site.received.startsWith("POST /includes/control/dispositivos.php HTTP/1.1\r\n"), site.received);
    QVERIFY2(site.received.contains("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), site.received);
    QVERIFY2(site.received.contains("\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n"),
             site.received);
}

void tst_AccountMessages::deviceFormGoesOnlyToHttps_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("posted");
    QTest::newRow("https") << QStringLiteral("https://127.0.0.1:%1/includes/control/dispositivos.php") << true;
    QTest::newRow("http") << QStringLiteral("http://127.0.0.1:%1/includes/control/dispositivos.php") << false;
    QTest::newRow("empty setting") << QString() << false;
    QTest::newRow("no host") << QStringLiteral("https:///x%1") << false;
}

void tst_AccountMessages::deviceFormGoesOnlyToHttps()
{
    QFETCH(QString, url);
    QFETCH(bool, posted);
    QTcpServer site;
    QVERIFY(site.listen(QHostAddress::LocalHost, 0));
    m_state->settings.deviceFormUrl = url.isEmpty() ? url : url.arg(site.serverPort());
    QCOMPARE(m_connection->PostDeviceForm(), posted);
    if (posted) {
        // The form leaves for the site (its TLS greeting reaches us).
        QTRY_VERIFY(site.hasPendingConnections());
    }
}

void tst_AccountMessages::deviceCodeGoesToTheLoginServer()
{
    TestServer server;
    QVERIFY(server.Start(0));
    m_connection->SetLoginPort(server.LoginPort());
    QVERIFY(m_connection->SendDeviceCode(QStringLiteral("654321")));
    QVERIFY(m_connection->IsConnected());
    QTRY_VERIFY(server.HasReceived('L', 0x6d));
    QCOMPARE(server.LastReceived('L', 0x6d),
             TestServer::Frame(U8(0x6d) + Str("conta") + Str("a+b&c=d %") + Str("654321")));
    // The server says the code is wrong.
    QTRY_VERIFY(m_connection->ReceiveStep() || m_connection->GetClient()->GetQueuedFrames() > 0);
    m_connection->ProcessIncoming(true);
    QVERIFY(m_windows->calls.contains(QStringLiteral("device message 78")));

    server.Stop();
    const std::shared_ptr<TcpClient> before = m_connection->GetClient();
    QVERIFY(!m_connection->SendDeviceCode(QStringLiteral("1")));
    QCOMPARE(m_connection->GetClient(), before);
}

void tst_AccountMessages::accountRequestsHaveTheirExactBytes_data()
{
    QTest::addColumn<int>("request");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("crash report") << 0 << U8(0x0c) + Str("falhou");
    QTest::newRow("message box closed with NO") << 1 << U8(0x59) + U16(8);
    QTest::newRow("human check answer") << 2 << U8(0xd6) + U16(4711);
    QTest::newRow("gold transfer") << 3 << U8(0xd5) + Str("Ana") + U32(1000);
    QTest::newRow("bug report") << 4 << U8(0xda) + U8(9) + Str("Ana") + Str("texto");
    QTest::newRow("change name") << 5 << U8(0xa8) + Str("Novo");
    QTest::newRow("death return") << 6 << U8(0xb0);
    QTest::newRow("death resurrect") << 7 << U8(0xb1);
    QTest::newRow("transfer server") << 8 << U8(0xdc) + U32(12);
    QTest::newRow("logout") << 9 << U8(0x07);
}

void tst_AccountMessages::accountRequestsHaveTheirExactBytes()
{
    QFETCH(int, request);
    QFETCH(QByteArray, content);
    TestServer server;
    QVERIFY(server.Start(0));
    auto client = std::make_shared<TcpClient>();
    QVERIFY(client->Connect(QStringLiteral("127.0.0.1"), server.WorldPort(0), 1000));
    m_connection->SetClient(client);
    GameConnection &c = *m_connection;
    const std::function<void()> send[] = {
        [&] { c.SendCrashReport("falhou", 6); },
        [&] { c.SendMessageBoxClosed(8); },
        [&] { c.SendHumanCheckAnswer(4711); },
        [&] { c.SendGoldTransfer(QStringLiteral("Ana"), 1000); },
        [&] { c.SendBugReport(9, QStringLiteral("Ana"), QStringLiteral("texto")); },
        [&] { c.SendChangeName(QStringLiteral("Novo")); },
        [&] { c.SendDeathChoiceA(); },
        [&] { c.SendDeathChoiceB(); },
        [&] { c.SendTransferServer(12); },
        [&] { c.SendLogout(); },
    };
    send[request]();
    const std::uint8_t opcode = std::uint8_t(content[0]);
    QTRY_VERIFY(server.HasReceived('W', opcode));
    QCOMPARE(server.LastReceived('W', opcode), TestServer::Frame(content));
}

QTEST_MAIN(tst_AccountMessages)
#include "tst_accountmessages.moc"
