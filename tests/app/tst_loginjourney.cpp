// The whole road through the real windows against the local test server:
// log in, choose a world, choose a character, wait in the login queue, load
// the world and play, leave back to the character page; and what the
// player sees when any step of it fails.
#include "LoopbackServer.h"
#include "TestServer.h"
#include "TypedText.h"

#include "app/ClientStartup.h"
#include "base/Clock.h"
#include "core/ClientGlobals.h"
#include "core/GameState.h"
#include "core/PlayerInfo.h"
#include "core/PlayerSession.h"
#include "core/ServerInfo.h"
#include "fixtures/SampleDataSet.h"
#include "net/GameConnection.h"
#include "ui/dialogs/login/LoginWait.h"
#include "ui/dialogs/login/dlg_device_code.h"
#include "ui/dialogs/login/dlg_login.h"
#include "ui/dialogs/login/dlg_login_queue.h"
#include "ui/dialogs/login/dlg_new_char.h"
#include "ui/dialogs/login/dlg_servers.h"
#include "ui/dialogs/login/dlg_wait_connection.h"
#include "ui/widgets/Dialog.h"
#include "ui/main/MainWindow.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/dlg_messagebox.h"
#include "ui/widgets/gBtnChar.h"
#include "ui/widgets/gLineEdit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

// The real clocks, with a jump forward on demand, so the minute of the
// login queue passes at once; the steady clock can also be held, so that
// only the jumps move it.
class JumpingClock : public ClockSource
{
public:
    qint64 SystemMs() const override
    {
        return QDateTime::currentMSecsSinceEpoch() + m_offsetUs.load() / 1000;
    }
    qint64 SteadyUs() const override
    {
        const qint64 held = m_heldUs.load();
        return (held ? held : RealSteadyUs()) + m_offsetUs.load();
    }
    void JumpMs(qint64 ms) { m_offsetUs += ms * 1000; }
    void Hold() { m_heldUs = RealSteadyUs(); }
    // Goes on from where it was held.
    void Release()
    {
        m_offsetUs -= RealSteadyUs() - m_heldUs.load();
        m_heldUs = 0;
    }

private:
    static qint64 RealSteadyUs()
    {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    }
    std::atomic<qint64> m_offsetUs{0};
    std::atomic<qint64> m_heldUs{0};
};

TestServer::Character Hero(quint32 id, const QString &name)
{
    TestServer::Character c;
    c.id = id;
    c.name = name;
    c.level = 12;
    c.vocation = 2;
    c.outfitType = SampleData::Outfit;
    return c;
}

QVector<TestServer::Character> Heroes(int n)
{
    const QStringList names = {"Arin", "Bruna", "Caio", "Dora", "Enzo"};
    QVector<TestServer::Character> list;
    for (int i = 0; i < n; ++i)
        list.push_back(Hero(quint32(500 + i), names[i]));
    return list;
}

// A port on which nothing listens, kept so for the rest of the run: its
// socket stays bound without listening, so neither another test's server
// nor an outgoing socket can take the port, and a connect to it is refused.
quint16 DeadPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &size) != 0)
        return 0;
    return ntohs(a.sin_port);  // the socket is left open on purpose
}

QByteArray ErrorFrame(quint16 code)
{
    QByteArray c;
    TestServer::PutU8(c, 0xff);
    TestServer::PutU16(c, code);
    return TestServer::Frame(c);
}

// Runs action once, from the event loop of whatever wait is running, as
// soon as ready() holds.
class When : public QObject
{
public:
    When(std::function<bool()> ready, std::function<void()> action)
        : m_ready(std::move(ready)), m_action(std::move(action))
    {
        m_timer.setInterval(2);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (m_done || !m_ready())
                return;
            m_done = true;
            m_timer.stop();
            m_action();
        });
        m_timer.start();
    }
    bool Done() const { return m_done; }

private:
    QTimer m_timer;
    std::function<bool()> m_ready;
    std::function<void()> m_action;
    bool m_done = false;
};

dlg_login_queue *QueueBox()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *queue = qobject_cast<dlg_login_queue *>(w))
            return queue;
    return nullptr;
}

// The wait box of the running step while it shows, else null.
dlg_wait_connection *ShownWaitBox()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *wait = qobject_cast<dlg_wait_connection *>(w); wait && wait->isVisible())
            return wait;
    return nullptr;
}

// Cancels the wait box of the running step once it shows.
When CancelWaitBox(bool wanted)
{
    return When([=] { return wanted && ShownWaitBox(); }, [] {
        QTest::mouseClick(ShownWaitBox()->findChild<QPushButton *>(QStringLiteral("pb_cancel")), Qt::LeftButton);
    });
}

// The keyboard's repeats of an Escape held down, reaching the window that
// has the keys once the wait box is gone, then its release.
void RepeatHeldEscape(QWidget *window)
{
    for (int repeat = 0; repeat < 3; ++repeat)
        qt_handleKeyEvent(window->windowHandle(), QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    qt_handleKeyEvent(window->windowHandle(), QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
}

} // namespace

class tst_LoginJourney : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void playsFromTheLoginIntoTheGameAndBack();
    void oneCharacterAccountGetsInByKeysAlone();
    void pressesLeftForTheLoginWindowPlayNothingInTheGame();
    void heldReturnOnlyLogsIn();
    void loginFailuresShowTheirText_data();
    void loginFailuresShowTheirText();
    void loginAnsweredThenClosedStillShowsTheWorlds();
    void waitForThePingsCanBeCancelled();
    void accentedAccountAndPasswordGoAsUtf8();
    void rememberBoxDecidesTheNameKeptForTheNextStart_data();
    void rememberBoxDecidesTheNameKeptForTheNextStart();
    void escapingTheFirstWorldListLeadsBackToTheAccount();
    void worldListShowsTheWorldsOfTheNewLogin();
    void worldListShowsEachFieldTheLoginServerSent();
    void nextAccountRefusedByTheWorldShowsNoneOfTheLastOnesCharacters();
    void dismissedWorldListPlaysTheShownWorld();
    void failedWorldChoiceKeepsTheChosenCharacter();
    void characterListFailuresShowTheirText_data();
    void characterListFailuresShowTheirText();
    void playFailuresShowTheirText_data();
    void playFailuresShowTheirText();
    void pressingAgainWhileWaitingStartsNothing();
    void deletionAsksAndReloadsTheList_data();
    void deletionAsksAndReloadsTheList();
    void onlyTheServersOwnBoxAnswersTheServer_data();
    void onlyTheServersOwnBoxAnswersTheServer();
    void serverBoxAnswersWithThePressedButton_data();
    void serverBoxAnswersWithThePressedButton();
    void deviceCodeWaitCancelledKeepsTheWindow();
    void deviceCodeLetsThisDeviceIn();
    void deviceCodeSentAgainAfterARefusalGetsItsAnswer();
    void heldReturnSendsTheDeviceCodeOnce();
    void heldEscapeCancelsTheCodeWaitOnly();
    void deviceCodeWindowClosedWithEscapeIsGone();
    void everyDeviceCheckAsksTheLoginForItsCode_data();
    void everyDeviceCheckAsksTheLoginForItsCode();
    void createdCharacterAppearsInTheReloadedList();
    void creationFailuresAlert_data();
    void creationFailuresAlert();
    void takenNameThenAnotherCreatesAndTheNextFormIsFresh();
    void heldEscapeCancelsTheCreateWaitOnly();
    void longCreateWaitKeepsItsConnectionAlive();
    void heldEscapeCancelsTheCharacterListWaitOnly();
    void queueCountsDownAndTriesAgainAtTheNewPlace();

private:
    void LogIn(const QString &password = QStringLiteral("secret"));
    // A login from a device the server forgot, under script: the device
    // code window it asks for, or null.
    dlg_device_code *LogInFromANewDevice(const TestServer::Script &script);
    void ChooseWorld(int row = 0);
    dlg_new_char *FillCreateForASilentWorld();
    void Click(const char *name);
    QString Text(quint32 id) const { return m_client.GetMainWindow()->GetGameState()->GetText(id); }
    gBtnChar *CharButton(int slot) const
    {
        return g_loginWindow->findChild<gBtnChar *>(QStringLiteral("pb_char%1").arg(slot));
    }
    static void RunDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QTemporaryDir m_dir;
    QString m_previousDir;
    JumpingClock m_clock;
    ClientStartup m_client;
    TestServer m_server;
};

void tst_LoginJourney::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_previousDir = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    QVERIFY(SampleData::Write(m_dir.filePath(QStringLiteral("gamedata"))));
    Clock::SetSource(&m_clock);
    QVERIFY(m_client.Start());
    QVERIFY(g_loginWindow && g_messageBox);

    TestServer::World aurora;
    TestServer::World lost;
    lost.id = 2;
    lost.name = QStringLiteral("Lost");
    lost.reachable = false;
    QVERIFY(m_server.Start(0, {aurora, lost}));
}

void tst_LoginJourney::cleanupTestCase()
{
    m_server.Stop();
    m_client.Shutdown();
    Clock::SetSource(nullptr);
    QDir::setCurrent(m_previousDir);
}

void tst_LoginJourney::init()
{
    m_server.SetScript(TestServer::Script());
    m_server.SetCharacters(Heroes(3));
    m_server.ClearReceived();
    GameConnection::Instance().SetLoginPort(m_server.LoginPort());
    GameConnection::Instance().SetPingTimeoutMs(GameConnection::kPingTimeoutMs);
    QVERIFY(g_loginWindow->isVisible());
    QCOMPARE(g_loginWindow->CurrentPage(), 0);
}

void tst_LoginJourney::cleanup()
{
    // Back to the account page, as a player leaving the character page.
    if (g_inGame)
        m_client.GetMainWindow()->GoOffline();
    if (g_loginWindow->ServerList())
        QMetaObject::invokeMethod(g_loginWindow, "slot_server_rejected");
    QMetaObject::invokeMethod(g_loginWindow, "on_pb_disconnect_clicked");
    QMetaObject::invokeMethod(g_loginWindow, "slot_timer_timeout");
    GameConnection::Instance().Disconnect();
    RunDeferredDeletes();
}

void tst_LoginJourney::LogIn(const QString &password)
{
    gLineEdit *account = g_loginWindow->AccountField();
    account->clear();
    QTest::keyClicks(account, QStringLiteral("account"));
    QTest::keyClicks(g_loginWindow->PasswordField(), password);
    QTest::keyClick(g_loginWindow->PasswordField(), Qt::Key_Return);
}

dlg_device_code *tst_LoginJourney::LogInFromANewDevice(const TestServer::Script &script)
{
    m_server.SetScript(script);
    m_server.ForgetDevices();
    LogIn();
    dlg_device_code *device = g_loginWindow->DeviceCodeWindow();
    return device && device->isVisible() ? device : nullptr;
}

void tst_LoginJourney::ChooseWorld(int row)
{
    dlg_servers *list = g_loginWindow->ServerList();
    QVERIFY(list && list->isVisible());
    list->Table()->selectRow(row);
    QTest::mouseClick(list->findChild<QPushButton *>(QStringLiteral("pb_confirm")), Qt::LeftButton);
    RunDeferredDeletes();
}

void tst_LoginJourney::Click(const char *name)
{
    auto *button = g_loginWindow->findChild<QPushButton *>(QLatin1String(name));
    QVERIFY2(button && button->isVisible(), name);
    QTest::mouseClick(button, Qt::LeftButton);
}

void tst_LoginJourney::playsFromTheLoginIntoTheGameAndBack()
{
    LogIn();
    QCOMPARE(g_loginWindow->CurrentPage(), 1);
    QVERIFY(g_loginWindow->PasswordField()->text().isEmpty());
    dlg_servers *list = g_loginWindow->ServerList();
    QVERIFY(list && list->isVisible());
    QCOMPARE(list->Table()->rowCount(), 2);
    QCOMPARE(list->Table()->item(0, 1)->text(), QStringLiteral("Aurora"));
    QCOMPARE(list->Table()->item(0, 3)->text(), QStringLiteral("3"));
    QCOMPARE(list->Table()->item(1, 5)->text(), QStringLiteral("Offline"));
    QVERIFY(list->PremiumText().contains(QStringLiteral("[30 ")));
    QVERIFY(m_client.GetMainWindow()->GetGameState()->options.user.isEmpty());

    ChooseWorld();
    QVERIFY(!g_loginWindow->ServerList());
    QCOMPARE(g_loginWindow->findChild<QPushButton *>(QStringLiteral("pb_server"))->text(), QStringLiteral("Aurora"));
    QCOMPARE(CharButton(1)->text(), QStringLiteral("Arin"));
    QCOMPARE(CharButton(2)->text(), QStringLiteral("Bruna"));
    QCOMPARE(CharButton(3)->text(), QStringLiteral("Caio"));
    QVERIFY(CharButton(1)->isChecked());
    QTest::mouseClick(CharButton(2), Qt::LeftButton);
    QCOMPARE(PlayerSession::Instance().selectedCharacter, QStringLiteral("Bruna"));

    // The world holds the first attempt in its queue, which moves on while
    // the client waits away from it; a minute later the next attempt gets in.
    TestServer::Script script;
    script.queuePosition = 4;
    m_server.SetScript(script);
    QString queueText;
    When queued([] { return QueueBox() && QueueBox()->isVisible(); }, [&] {
        queueText = QueueBox()->findChild<StrokeLabel *>(QStringLiteral("lbl_info"))->text();
        m_server.ReleaseQueue();
        m_clock.JumpMs(dlg_login::kQueueWaitMs + 1000);
    });
    Click("pb_play_game");
    QVERIFY(queued.Done());
    QVERIFY(queueText.contains(QStringLiteral("4")));
    QVERIFY(g_inGame);
    QCOMPARE(PlayerSession::Instance().worldEntryValue, 3);
    QVERIFY(m_client.GetMainWindow()->isVisible());
    QVERIFY(!g_loginWindow->isVisible());
    int entries = 0;
    for (const TestServer::Received &r : m_server.GetReceived())
        entries += r.server == 'W' && r.opcode == 0x06;
    QCOMPARE(entries, 2);

    // Logging out brings back the character page as it was.
    GameConnection::Instance().SendLogout();
    QTRY_VERIFY_WITH_TIMEOUT((GameConnection::Instance().ProcessIncoming(false), !g_inGame), 5000);
    QVERIFY(g_loginWindow->isVisible());
    QVERIFY(!m_client.GetMainWindow()->isVisible());
    QCOMPARE(g_loginWindow->CurrentPage(), 1);
    QCOMPARE(CharButton(2)->text(), QStringLiteral("Bruna"));
    QVERIFY(CharButton(2)->isChecked());
}

void tst_LoginJourney::oneCharacterAccountGetsInByKeysAlone()
{
    // A newcomer's account with its one character, and only the keys a
    // newcomer presses, each sent where the system sends it: the account,
    // Tab, the password and Return, Return on the world list, Return on the
    // character page.
    m_server.SetCharacters(Heroes(1));
    g_loginWindow->AccountField()->clear();  // as on a first start
    const auto keyboard = [] {
        return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    };
    g_loginWindow->activateWindow();
    g_loginWindow->FocusFirstField();
    QTRY_COMPARE(keyboard(), static_cast<QWidget *>(g_loginWindow->AccountField()));
    QTest::keyClicks(keyboard(), QStringLiteral("account"));
    QTest::keyClick(keyboard(), Qt::Key_Tab);
    QCOMPARE(keyboard(), static_cast<QWidget *>(g_loginWindow->PasswordField()));
    QTest::keyClicks(keyboard(), QStringLiteral("secret"));
    QTest::keyClick(keyboard(), Qt::Key_Return);

    dlg_servers *list = g_loginWindow->ServerList();
    QVERIFY(list && list->isVisible());
    QTRY_COMPARE(keyboard(), static_cast<QWidget *>(list->Table()));
    QTest::keyClick(keyboard(), Qt::Key_Return);
    RunDeferredDeletes();
    QVERIFY(!g_loginWindow->ServerList());
    QCOMPARE(CharButton(2)->text(), QStringLiteral("Arin"));
    QVERIFY(CharButton(2)->isChecked());

    // The desktop gives the keyboard back to the login window once the list
    // is gone.
    g_loginWindow->activateWindow();
    QTRY_VERIFY(keyboard() && keyboard()->window() == g_loginWindow);
    QTest::keyClick(keyboard(), Qt::Key_Return);
    QVERIFY(g_inGame);
    QVERIFY(m_client.GetMainWindow()->isVisible());
    // The enter request names the one character: id 500.
    QCOMPARE(m_server.LastReceived('W', 0x06).right(4), QByteArray("\xf4\x01\x00\x00", 4));
}

// A Return or a click on Play made while the world loads waits with the
// window events until the game shows; the system then hands it to the login
// window, which had the keyboard and the mouse, though it is hidden by now.
// It must not start another play step: that would greet the world again
// from inside the game and put a new connection in place of the game's.
void tst_LoginJourney::pressesLeftForTheLoginWindowPlayNothingInTheGame()
{
    LogIn();
    ChooseWorld();
    m_server.ClearReceived();
    QTest::keyClick(g_loginWindow->windowHandle(), Qt::Key_Return);
    QVERIFY(g_inGame);
    QVERIFY(!g_loginWindow->isVisible());
    const std::shared_ptr<TcpClient> game = GameConnection::Instance().GetClient();

    QTest::keyClick(g_loginWindow->windowHandle(), Qt::Key_Return);
    QTest::keyClick(g_loginWindow->windowHandle(), Qt::Key_Enter);
    QVERIFY(g_inGame);
    QVERIFY(!g_loginWindow->isVisible());
    QCOMPARE(GameConnection::Instance().GetClient(), game);
    QVERIFY(GameConnection::Instance().IsConnected());
    int hellos = 0, entries = 0;
    for (const TestServer::Received &r : m_server.GetReceived()) {
        hellos += r.server == 'W' && r.opcode == 0x08;
        entries += r.server == 'W' && r.opcode == 0x06;
    }
    QCOMPARE(hellos, 1);
    QCOMPARE(entries, 1);

    // Nor do clicks on its buttons: Play, or Exit, which would forget the
    // worlds and characters the game plays with.
    for (const char *name : {"pb_play_game", "pb_disconnect"}) {
        auto *button = g_loginWindow->findChild<QPushButton *>(QLatin1String(name));
        QVERIFY(button);
        const QPoint at = button->mapTo(g_loginWindow, button->rect().center());
        QTest::mouseClick(g_loginWindow->windowHandle(), Qt::LeftButton, {}, at);
    }
    QCOMPARE(GameConnection::Instance().GetClient(), game);
    QCOMPARE(g_loginWindow->CurrentPage(), 1);
    QCOMPARE(PlayerSession::Instance().characters.size(), std::size_t(3));
    QVERIFY(PlayerSession::Instance().GetSelectedServer());
}

// Return held down on the password field: the keyboard repeats it into the
// world list that the login opens, and on into the character page. The
// repeats choose no world and play no character; each needs a press of its
// own.
void tst_LoginJourney::heldReturnOnlyLogsIn()
{
    const auto repeatReturn = [](QWidget *window) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            qt_handleKeyEvent(window->windowHandle(), type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    };
    LogIn();
    dlg_servers *list = g_loginWindow->ServerList();
    QVERIFY(list && list->isVisible());
    list->Table()->setFocus(Qt::OtherFocusReason);
    m_server.ClearReceived();
    repeatReturn(list);
    repeatReturn(list);
    RunDeferredDeletes();
    QCOMPARE(g_loginWindow->ServerList(), list);
    QVERIFY(list->isVisible());
    QVERIFY(!m_server.HasReceived('W', 0x08));

    // A press of its own chooses; the list is gone before the key comes up.
    QTest::keyPress(list->windowHandle(), Qt::Key_Return);
    RunDeferredDeletes();
    QVERIFY(!g_loginWindow->ServerList());
    QVERIFY(CharButton(1)->isChecked());
    m_server.ClearReceived();
    repeatReturn(g_loginWindow);
    QVERIFY(!g_inGame);
    QVERIFY(!m_server.HasReceived('W', 0x08));
    QCOMPARE(g_loginWindow->CurrentPage(), 1);
}

void tst_LoginJourney::loginFailuresShowTheirText_data()
{
    QTest::addColumn<quint16>("refusal");
    QTest::addColumn<bool>("unreachable");
    QTest::addColumn<int>("fault");
    QTest::addColumn<quint32>("text");  // 0: nothing shown

    const int none = int(TestServer::Fault::None);
    QTest::newRow("server refuses with a code") << quint16(5102) << false << none << 5102u;
    QTest::newRow("server unreachable") << quint16(0) << true << none << 3u;
    QTest::newRow("closed without an answer") << quint16(0) << false << int(TestServer::Fault::Drop) << 0u;
    QTest::newRow("answer with a broken length") << quint16(0) << false << int(TestServer::Fault::BadLength) << 0u;
    // The box shows after a second without an answer.
    QTest::newRow("wait cancelled") << quint16(0) << false << int(TestServer::Fault::Silent) << 0u;
}

void tst_LoginJourney::loginFailuresShowTheirText()
{
    QFETCH(quint16, refusal);
    QFETCH(bool, unreachable);
    QFETCH(int, fault);
    QFETCH(quint32, text);
    TestServer::Script script;
    script.loginRefusal = refusal;
    script.fault = TestServer::Fault(fault);
    script.faultOn = 0x02;
    m_server.SetScript(script);
    if (unreachable)
        GameConnection::Instance().SetLoginPort(DeadPort());
    When cancel = CancelWaitBox(script.fault == TestServer::Fault::Silent);

    LogIn();
    QCOMPARE(cancel.Done(), script.fault == TestServer::Fault::Silent);
    QCOMPARE(g_loginWindow->CurrentPage(), 0);
    QCOMPARE(g_loginWindow->LoginErrorText(), text ? Text(text) : QString());
    if (text)
        QVERIFY(!g_loginWindow->LoginErrorText().isEmpty());
    QVERIFY(g_loginWindow->PasswordField()->text().isEmpty());
    QCOMPARE(g_loginWindow->focusWidget(), g_loginWindow->PasswordField());
    QVERIFY(PlayerSession::Instance().GetPassword().isEmpty());
    QVERIFY(!GameConnection::Instance().IsConnected());

    // The next login, typed again, brings the worlds.
    m_server.SetScript(TestServer::Script());
    GameConnection::Instance().SetLoginPort(m_server.LoginPort());
    LogIn();
    QCOMPARE(g_loginWindow->CurrentPage(), 1);
    QVERIFY(g_loginWindow->LoginErrorText().isEmpty());
    QVERIFY(g_loginWindow->ServerList() && g_loginWindow->ServerList()->isVisible());
    QCOMPARE(g_loginWindow->ServerList()->Table()->rowCount(), 2);
}

void tst_LoginJourney::loginAnsweredThenClosedStillShowsTheWorlds()
{
    // A login server that sends an empty world list and closes at once.
    std::promise<quint16> port;
    std::thread server([&port] {
        QTcpServer listener;
        listener.listen(QHostAddress::LocalHost, 0);
        port.set_value(listener.serverPort());
        if (!listener.waitForNewConnection(5000))
            return;
        QTcpSocket *socket = listener.nextPendingConnection();
        socket->waitForReadyRead(5000);
        QByteArray c;
        TestServer::PutU8(c, 0x01);
        TestServer::PutU32(c, 0);
        TestServer::PutU32(c, 0);
        TestServer::PutU8(c, 0);
        socket->write(TestServer::Frame(c));
        socket->waitForBytesWritten(5000);
        socket->disconnectFromHost();
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->waitForDisconnected(5000);
    });
    GameConnection::Instance().SetLoginPort(port.get_future().get());
    LogIn();
    server.join();
    QCOMPARE(g_loginWindow->CurrentPage(), 1);
    QVERIFY(g_loginWindow->ServerList() && g_loginWindow->ServerList()->isVisible());
    QCOMPARE(g_loginWindow->ServerList()->Table()->rowCount(), 0);
}

void tst_LoginJourney::waitForThePingsCanBeCancelled()
{
    // Aurora's ping is held for good (it would be answered with a second
    // one, and the other world is unreachable): only the box ends the wait.
    TestServer::Script script;
    script.pingsAnsweredTogether = 2;
    m_server.SetScript(script);
    GameConnection::Instance().SetPingTimeoutMs(60000);
    When cancel = CancelWaitBox(true);

    LogIn();
    QVERIFY(cancel.Done());
    QVERIFY(m_server.HasReceived('W', 0x01));
    QCOMPARE(g_loginWindow->CurrentPage(), 0);
    QVERIFY(!g_loginWindow->ServerList());
    QCOMPARE(g_loginWindow->LoginErrorText(), QString());
    QVERIFY(g_loginWindow->PasswordField()->text().isEmpty());
    QVERIFY(!GameConnection::Instance().IsConnected());
}

// Typed key by key, as a Portuguese keyboard gives them: the login request
// carries the account and the password as their UTF-8, behind the opcode
// and the version.
void tst_LoginJourney::accentedAccountAndPasswordGoAsUtf8()
{
    gLineEdit *account = g_loginWindow->AccountField();
    account->clear();
    TypeText(account, QString::fromUtf8("jo\xC3\xA3o"));
    TypeText(g_loginWindow->PasswordField(), QString::fromUtf8("p\xC3\xA3o\xE2\x82\xAC"));
    QTest::keyClick(g_loginWindow->PasswordField(), Qt::Key_Return);
    QTRY_VERIFY(m_server.HasReceived('L', 0x02));
    const QByteArray sent = m_server.LastReceived('L', 0x02);
    QCOMPARE(sent.mid(12 + 1 + 4, 16), QByteArray("\x05\x00" "jo\xC3\xA3o" "\x07\x00" "p\xC3\xA3o\xE2\x82\xAC", 16));
}

void tst_LoginJourney::rememberBoxDecidesTheNameKeptForTheNextStart_data()
{
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("kept");
    QTest::newRow("box ticked") << true << QStringLiteral("account");
    QTest::newRow("box left clear") << false << QString();
}

void tst_LoginJourney::rememberBoxDecidesTheNameKeptForTheNextStart()
{
    QFETCH(bool, ticked);
    QFETCH(QString, kept);
    GameState *state = m_client.GetMainWindow()->GetGameState();
    // A name left from an earlier login; this login decides anew.
    state->options.user = QStringLiteral("someone");
    state->options.remember = false;
    auto *box = g_loginWindow->findChild<QCheckBox *>(QStringLiteral("cbx_remeber"));
    QVERIFY(box && box->isVisible() && !box->isChecked());
    if (ticked)
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QCOMPARE(state->options.remember, ticked);

    LogIn();
    QCOMPARE(g_loginWindow->CurrentPage(), 1);
    QCOMPARE(state->options.user, kept);

    // The next start builds its login window on these settings.
    {
        dlg_login next;
        next.FocusFirstField();
        QCOMPARE(next.AccountField()->text(), kept);
        QCOMPARE(next.focusWidget(), ticked ? static_cast<QWidget *>(next.PasswordField())
                                            : static_cast<QWidget *>(next.AccountField()));
    }
    if (box->isChecked())
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    QVERIFY(!state->options.remember);
}

void tst_LoginJourney::escapingTheFirstWorldListLeadsBackToTheAccount()
{
    LogIn();
    QVERIFY(g_loginWindow->ServerList());
    QTest::keyClick(g_loginWindow->ServerList(), Qt::Key_Escape);
    RunDeferredDeletes();
    QCOMPARE(g_loginWindow->CurrentPage(), 0);
    QVERIFY(!g_loginWindow->ServerList());
    QVERIFY(PlayerSession::Instance().GetPassword().isEmpty());

    // Once characters were shown, Escape only hides the list and the world
    // button brings it back.
    LogIn();
    ChooseWorld();
    Click("pb_server");
    QVERIFY(g_loginWindow->ServerList()->isVisible());
    QTest::keyClick(g_loginWindow->ServerList(), Qt::Key_Escape);
    QCOMPARE(g_loginWindow->CurrentPage(), 1);
    QVERIFY(g_loginWindow->ServerList() && g_loginWindow->ServerList()->isHidden());
    Click("pb_server");
    QVERIFY(g_loginWindow->ServerList()->isVisible());
}

void tst_LoginJourney::worldListShowsTheWorldsOfTheNewLogin()
{
    // The list is left hidden, then the player leaves for the account page.
    LogIn();
    ChooseWorld();
    Click("pb_server");
    QTest::keyClick(g_loginWindow->ServerList(), Qt::Key_Escape);
    Click("pb_disconnect");
    QCOMPARE(g_loginWindow->CurrentPage(), 0);

    TestServer other;
    TestServer::World borealis;
    borealis.id = 7;
    borealis.name = QStringLiteral("Borealis");
    QVERIFY(other.Start(0, {borealis}));
    other.SetCharacters(Heroes(1));
    GameConnection::Instance().SetLoginPort(other.LoginPort());
    LogIn();
    dlg_servers *list = g_loginWindow->ServerList();
    QVERIFY(list && list->isVisible());
    QCOMPARE(list->Table()->rowCount(), 1);
    QCOMPARE(list->Table()->item(0, 1)->text(), QStringLiteral("Borealis"));
    ChooseWorld(0);
    QCOMPARE(PlayerSession::Instance().selectedWorldId, 7u);
    QCOMPARE(CharButton(2)->text(), QStringLiteral("Arin"));
}

void tst_LoginJourney::worldListShowsEachFieldTheLoginServerSent()
{
    // The login server's answer written by hand, a distinct value in every
    // field: the first world lies on a dead port, the second is the test
    // world.
    QByteArray answer;
    TestServer::PutU8(answer, 0x01);
    TestServer::PutU32(answer, 0x0a0b0c0d);  // world-list value
    TestServer::PutU32(answer, 45);          // premium days
    TestServer::PutU8(answer, 2);
    const auto world = [&answer](quint32 id, const QByteArray &name, quint8 type, quint16 port, quint8 characters,
                                 const QByteArray &country, quint8 population) {
        TestServer::PutU32(answer, id);
        TestServer::PutString(answer, name);
        TestServer::PutU8(answer, type);
        TestServer::PutString(answer, "127.0.0.1");
        TestServer::PutU32(answer, port);
        TestServer::PutU8(answer, characters);
        TestServer::PutString(answer, country);
        TestServer::PutU8(answer, population);
    };
    world(71, "Norte", 0, DeadPort(), 6, "US", 3);
    world(72, "<b>Brasa</b> & Cinza", 2, m_server.WorldPort(0), 8, "FR", 5);
    LoopbackServer login([&answer](QTcpSocket &peer) {
        LoopbackServer::Write(peer, LoopbackServer::Frame(answer));
        LoopbackServer::WaitForClose(peer);
    });
    GameConnection::Instance().SetLoginPort(login.Port());
    LogIn();
    QVERIFY(login.Finish());

    dlg_servers *list = g_loginWindow->ServerList();
    QVERIFY(list && list->isVisible());
    QTableWidget *table = list->Table();
    QCOMPARE(table->rowCount(), 2);
    // Name, type, the account's characters there, ping.
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("Norte"));
    QCOMPARE(table->item(0, 2)->text(), Text(114));
    QCOMPARE(table->item(0, 3)->text(), QStringLiteral("6"));
    QCOMPARE(table->item(0, 5)->text(), QStringLiteral("Offline"));
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("<b>Brasa</b> & Cinza"));
    QCOMPARE(table->item(1, 2)->text(), Text(5483));
    QCOMPARE(table->item(1, 3)->text(), QStringLiteral("8"));
    bool measured = false;
    table->item(1, 5)->text().toUInt(&measured);
    QVERIFY2(measured, qPrintable(table->item(1, 5)->text()));
    QVERIFY(list->PremiumText().contains(QStringLiteral("[45 ")));
    QCOMPARE(table->currentRow(), 0);

    // Down and Return choose the second world: its characters come, and its
    // name stands on the world button as the server wrote it.
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Return);
    RunDeferredDeletes();
    QVERIFY(!g_loginWindow->ServerList());
    QCOMPARE(PlayerSession::Instance().selectedWorldId, 72u);
    auto *worldButton = g_loginWindow->findChild<QPushButton *>(QStringLiteral("pb_server"));
    QCOMPARE(worldButton->text(), QStringLiteral("<b>Brasa</b> && Cinza"));
    QCOMPARE(CharButton(1)->text(), QStringLiteral("Arin"));
}

void tst_LoginJourney::nextAccountRefusedByTheWorldShowsNoneOfTheLastOnesCharacters()
{
    // The first account's characters show; the player leaves through the
    // world list's exit button and logs in with another account, whose
    // greeting the world refuses.
    LogIn();
    ChooseWorld();
    QCOMPARE(CharButton(1)->text(), QStringLiteral("Arin"));
    Click("pb_server");
    dlg_servers *list = g_loginWindow->ServerList();
    QVERIFY(list && list->isVisible());
    QTest::mouseClick(list->findChild<QPushButton *>(QStringLiteral("pb_disconnect")), Qt::LeftButton);
    RunDeferredDeletes();
    QCOMPARE(g_loginWindow->CurrentPage(), 0);

    TestServer::Script script;
    script.account = "second";
    script.worldLoginResult = 0;
    m_server.SetScript(script);
    g_loginWindow->AccountField()->clear();
    QTest::keyClicks(g_loginWindow->AccountField(), QStringLiteral("second"));
    QTest::keyClicks(g_loginWindow->PasswordField(), QStringLiteral("secret"));
    QTest::keyClick(g_loginWindow->PasswordField(), Qt::Key_Return);
    ChooseWorld();
    QVERIFY(!g_loginWindow->ServerList());

    // Nobody of the first account shows, nor can be played or deleted.
    QVERIFY(CharButton(1)->isHidden());
    QVERIFY(CharButton(3)->isHidden());
    QVERIFY(CharButton(2)->isVisible());
    QCOMPARE(CharButton(2)->text(), QString());
    QCOMPARE(CharButton(2)->GetIndex(), -1);
    m_server.ClearReceived();
    Click("pb_play_game");
    QCOMPARE(g_loginWindow->SelectionErrorText(), Text(2518));
    QVERIFY(!m_server.HasReceived('W', 0x08));
}

void tst_LoginJourney::dismissedWorldListPlaysTheShownWorld()
{
    // Aurora's characters show; the player tries the unreachable world,
    // gives up on the list and plays a character of Aurora.
    LogIn();
    ChooseWorld(0);
    Click("pb_server");
    ChooseWorld(1);
    QVERIFY(g_loginWindow->ServerList() && g_loginWindow->ServerList()->isVisible());
    QCOMPARE(g_loginWindow->ServerList()->ErrorText(), Text(3));
    QTest::keyClick(g_loginWindow->ServerList(), Qt::Key_Escape);
    QCOMPARE(g_loginWindow->findChild<QPushButton *>(QStringLiteral("pb_server"))->text(), QStringLiteral("Aurora"));
    QCOMPARE(CharButton(1)->text(), QStringLiteral("Arin"));

    QTest::mouseClick(CharButton(2), Qt::LeftButton);
    Click("pb_play_game");
    QCOMPARE(g_loginWindow->SelectionErrorText(), QString());
    QVERIFY(g_inGame);
    QVERIFY(m_server.HasReceived('W', 0x06));
}

void tst_LoginJourney::failedWorldChoiceKeepsTheChosenCharacter()
{
    // Caio is chosen on Aurora's page; the unreachable world brings no
    // list, and the player gives up on the list: Caio is still the one
    // checked, so Return plays him.
    LogIn();
    ChooseWorld(0);
    QTest::mouseClick(CharButton(3), Qt::LeftButton);
    Click("pb_server");
    ChooseWorld(1);
    QCOMPARE(g_loginWindow->ServerList()->ErrorText(), Text(3));
    QTest::keyClick(g_loginWindow->ServerList(), Qt::Key_Escape);
    QVERIFY(CharButton(3)->isChecked());

    m_server.ClearReceived();
    QTest::keyClick(g_loginWindow->windowHandle(), Qt::Key_Return);
    QCOMPARE(g_loginWindow->SelectionErrorText(), QString());
    QVERIFY(g_inGame);
    // The enter request names Caio: id 502.
    QCOMPARE(m_server.LastReceived('W', 0x06).right(4), QByteArray("\xf6\x01\x00\x00", 4));
}

void tst_LoginJourney::characterListFailuresShowTheirText_data()
{
    QTest::addColumn<int>("world");
    QTest::addColumn<int>("fault");
    QTest::addColumn<quint8>("loginResult");
    QTest::addColumn<quint16>("serverError");  // sent once the list was asked for
    QTest::addColumn<quint32>("text");         // on the world list; 0: nothing
    QTest::addColumn<bool>("listStays");

    const int none = int(TestServer::Fault::None);
    QTest::newRow("world unreachable") << 1 << none << quint8(1) << quint16(0) << 3u << true;
    QTest::newRow("error code during the fetch")
        << 0 << int(TestServer::Fault::Silent) << quint8(1) << quint16(5101) << 5101u << true;
    QTest::newRow("connection dropped") << 0 << int(TestServer::Fault::Drop) << quint8(1) << quint16(0) << 0u << true;
    QTest::newRow("greeting refused") << 0 << none << quint8(0) << quint16(0) << 0u << false;
    QTest::newRow("fetch cancelled") << 0 << int(TestServer::Fault::Silent) << quint8(1) << quint16(0) << 0u << true;
}

void tst_LoginJourney::characterListFailuresShowTheirText()
{
    QFETCH(int, world);
    QFETCH(int, fault);
    QFETCH(quint8, loginResult);
    QFETCH(quint16, serverError);
    QFETCH(quint32, text);
    QFETCH(bool, listStays);

    LogIn();
    TestServer::Script script;
    script.fault = TestServer::Fault(fault);
    script.faultOn = 0x03;
    script.worldLoginResult = loginResult;
    m_server.SetScript(script);
    When error([&] { return serverError && m_server.HasReceived('W', 0x03); },
               [&] { m_server.SendToWorld(ErrorFrame(serverError)); });
    When cancel = CancelWaitBox(script.fault == TestServer::Fault::Silent && !serverError);
    ChooseWorld(world);

    QCOMPARE(g_loginWindow->CurrentPage(), 1);
    QCOMPARE(g_loginWindow->LoginErrorText(), QString());
    QCOMPARE(bool(g_loginWindow->ServerList()), listStays);
    if (listStays) {
        QVERIFY(g_loginWindow->ServerList()->isVisible());
        QCOMPARE(g_loginWindow->ServerList()->ErrorText(), text ? Text(text) : QString());
    } else {
        QCOMPARE(g_loginWindow->SelectionErrorText(), QString());
        QVERIFY(CharButton(2)->isVisible());
        QCOMPARE(CharButton(2)->text(), QString());
    }
    QVERIFY(!GameConnection::Instance().IsConnected());

    // Choosing the world again brings its characters.
    m_server.SetScript(TestServer::Script());
    if (!listStays)
        Click("pb_server");
    ChooseWorld(0);
    QVERIFY(!g_loginWindow->ServerList());
    QCOMPARE(CharButton(1)->text(), QStringLiteral("Arin"));
    QCOMPARE(CharButton(2)->text(), QStringLiteral("Bruna"));
    QVERIFY(g_loginWindow->SelectionErrorText().isEmpty());
    QVERIFY(!GameConnection::Instance().IsConnected());
}

void tst_LoginJourney::playFailuresShowTheirText_data()
{
    QTest::addColumn<quint8>("loginResult");
    QTest::addColumn<bool>("deadWorld");
    QTest::addColumn<int>("fault");
    QTest::addColumn<quint16>("serverError");
    QTest::addColumn<bool>("cancelQueue");
    QTest::addColumn<quint32>("text");  // 0: the line is empty
    QTest::addColumn<quint8>("faultOn");

    const int none = int(TestServer::Fault::None);
    QTest::newRow("world refuses the character") << quint8(0) << false << none << quint16(0) << false << 239u
                                                 << quint8(0x06);
    QTest::newRow("world connection fails") << quint8(1) << true << none << quint16(0) << false << 3u << quint8(0x06);
    QTest::newRow("error code while entering")
        << quint8(1) << false << int(TestServer::Fault::Silent) << quint16(5102) << false << 5102u << quint8(0x06);
    QTest::newRow("dropped while entering") << quint8(1) << false << int(TestServer::Fault::Drop) << quint16(0) << false
                                            << 0u << quint8(0x06);
    QTest::newRow("dropped before the key exchange")
        << quint8(1) << false << int(TestServer::Fault::Drop) << quint16(0) << false << 0u << quint8(0x08);
    QTest::newRow("bad frame before the key exchange")
        << quint8(1) << false << int(TestServer::Fault::BadLength) << quint16(0) << false << 0u << quint8(0x08);
    QTest::newRow("login queue cancelled") << quint8(1) << false << none << quint16(0) << true << 0u << quint8(0x06);
    QTest::newRow("entering cancelled") << quint8(1) << false << int(TestServer::Fault::Silent) << quint16(0) << false
                                        << 0u << quint8(0x06);
}

void tst_LoginJourney::playFailuresShowTheirText()
{
    QFETCH(quint8, loginResult);
    QFETCH(bool, deadWorld);
    QFETCH(int, fault);
    QFETCH(quint16, serverError);
    QFETCH(bool, cancelQueue);
    QFETCH(quint32, text);
    QFETCH(quint8, faultOn);

    LogIn();
    ChooseWorld();
    QVERIFY(CharButton(1)->isChecked());
    TestServer::Script script;
    script.worldLoginResult = loginResult;
    script.fault = TestServer::Fault(fault);
    script.faultOn = faultOn;
    script.queuePosition = cancelQueue ? 2 : 0;
    m_server.SetScript(script);
    if (deadWorld)
        PlayerSession::Instance().GetSelectedServer()->port = DeadPort();
    When error([&] { return serverError && m_server.HasReceived('W', 0x06); },
               [&] { m_server.SendToWorld(ErrorFrame(serverError)); });
    When cancelWait = CancelWaitBox(script.fault == TestServer::Fault::Silent && !serverError);
    When cancel([&] { return cancelQueue && QueueBox() && QueueBox()->isVisible(); },
                [] { QTest::mouseClick(QueueBox()->findChild<QPushButton *>(QStringLiteral("pb_cancel")), Qt::LeftButton); });

    Click("pb_play_game");
    QVERIFY(!g_inGame);
    QVERIFY(g_loginWindow->isVisible());
    QCOMPARE(g_loginWindow->CurrentPage(), 1);
    QCOMPARE(g_loginWindow->SelectionErrorText(), text ? Text(text) : QString());
    if (text)
        QVERIFY(!g_loginWindow->SelectionErrorText().isEmpty());
    QVERIFY(!QueueBox());
    QVERIFY(!GameConnection::Instance().IsConnected());

    // Pressing play again gets in, on the character still chosen.
    m_server.SetScript(TestServer::Script());
    if (deadWorld)
        PlayerSession::Instance().GetSelectedServer()->port = m_server.WorldPort(0);
    m_server.ClearReceived();
    Click("pb_play_game");
    QVERIFY(g_inGame);
    QCOMPARE(PlayerSession::Instance().worldEntryValue, 3);
    QVERIFY(g_loginWindow->SelectionErrorText().isEmpty());
    int entries = 0;
    for (const TestServer::Received &r : m_server.GetReceived())
        entries += r.server == 'W' && r.opcode == 0x06;
    QCOMPARE(entries, 1);
}

void tst_LoginJourney::pressingAgainWhileWaitingStartsNothing()
{
    auto count = [this](char server, quint8 opcode) {
        int n = 0;
        for (const TestServer::Received &r : m_server.GetReceived())
            n += r.server == server && r.opcode == opcode;
        return n;
    };
    auto waitBox = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *wait = qobject_cast<dlg_wait_connection *>(w); wait && wait->isVisible())
                return wait;
        return static_cast<dlg_wait_connection *>(nullptr);
    };

    // Return again in the password field while the login waits.
    TestServer::Script script;
    script.fault = TestServer::Fault::Silent;
    script.faultOn = 0x02;
    m_server.SetScript(script);
    int boxes = 0;
    When again([&] { return waitBox() != nullptr; }, [&] {
        QTest::keyClicks(g_loginWindow->PasswordField(), QStringLiteral("x"));
        QTest::keyClick(g_loginWindow->PasswordField(), Qt::Key_Return);
        for (QWidget *w : QApplication::topLevelWidgets())
            boxes += qobject_cast<dlg_wait_connection *>(w) != nullptr;
        QTest::mouseClick(waitBox()->findChild<QPushButton *>(QStringLiteral("pb_cancel")), Qt::LeftButton);
    });
    LogIn();
    QVERIFY(again.Done());
    QCOMPARE(boxes, 1);
    QCOMPARE(count('L', 0x02), 1);
    QCOMPARE(g_loginWindow->CurrentPage(), 0);

    // Play pressed again while the world is being entered.
    m_server.SetScript(TestServer::Script());
    LogIn();
    ChooseWorld();
    script.faultOn = 0x06;
    m_server.SetScript(script);
    m_server.ClearReceived();
    boxes = 0;
    When playAgain([&] { return waitBox() != nullptr && m_server.HasReceived('W', 0x06); }, [&] {
        Click("pb_play_game");
        for (QWidget *w : QApplication::topLevelWidgets())
            boxes += qobject_cast<dlg_wait_connection *>(w) != nullptr;
        QTest::mouseClick(waitBox()->findChild<QPushButton *>(QStringLiteral("pb_cancel")), Qt::LeftButton);
    });
    Click("pb_play_game");
    QVERIFY(playAgain.Done());
    QCOMPARE(boxes, 1);
    QCOMPARE(count('W', 0x08), 1);
    QVERIFY(!g_inGame);
    QCOMPARE(g_loginWindow->CurrentPage(), 1);
    QVERIFY(!GameConnection::Instance().IsConnected());
}

void tst_LoginJourney::deletionAsksAndReloadsTheList_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<quint16>("refusal");
    QTest::addColumn<quint16>("reloadError");
    QTest::addColumn<QStringList>("after");  // pb_char1..3 captions
    QTest::addColumn<quint32>("text");       // on the page; 0: nothing

    QTest::newRow("deleted") << true << quint16(0) << quint16(0) << QStringList{"", "Arin", ""} << 0u;
    QTest::newRow("refused") << true << quint16(5102) << quint16(0) << QStringList{"Arin", "", "Bruna"} << 5102u;
    QTest::newRow("answered no") << false << quint16(0) << quint16(0) << QStringList{"Arin", "", "Bruna"} << 0u;
    QTest::newRow("reload fails after the deletion")
        << true << quint16(0) << quint16(5101) << QStringList{"", "", ""} << 5101u;
}

void tst_LoginJourney::deletionAsksAndReloadsTheList()
{
    QFETCH(bool, yes);
    QFETCH(quint16, refusal);
    QFETCH(quint16, reloadError);
    QFETCH(QStringList, after);
    QFETCH(quint32, text);

    m_server.SetCharacters(Heroes(2));
    LogIn();
    ChooseWorld();
    // Two characters sit on the outer buttons; the second is list index 1.
    QTest::mouseClick(CharButton(3), Qt::LeftButton);
    QCOMPARE(PlayerSession::Instance().selectedCharacter, QStringLiteral("Bruna"));

    TestServer::Script script;
    script.deleteRefusal = refusal;
    if (reloadError) {
        script.fault = TestServer::Fault::Silent;
        script.faultOn = 0x03;
    }
    m_server.SetScript(script);
    m_server.ClearReceived();
    When error([&] { return reloadError && m_server.HasReceived('W', 0x03); },
               [&] { m_server.SendToWorld(ErrorFrame(reloadError)); });

    Click("pb_del_char");
    QVERIFY(g_messageBox->isVisible());
    QTest::mouseClick(g_messageBox->findChild<QPushButton *>(yes ? "pb_yes" : "pb_no"), Qt::LeftButton);

    QCOMPARE(m_server.HasReceived('W', 0x05), yes);
    if (yes && !refusal)
        QCOMPARE(m_server.GetCharacters().size(), 1);
    for (int k = 0; k < 3; ++k)
        if (!after[k].isEmpty())
            QCOMPARE(CharButton(k + 1)->text(), after[k]);
    if (reloadError)
        for (int k = 1; k <= 3; ++k)
            QCOMPARE(CharButton(k)->GetIndex(), -1);
    QCOMPARE(g_loginWindow->SelectionErrorText(), text ? Text(text) : QString());
    QCOMPARE(PlayerSession::Instance().carouselFirst, 0);
}

void tst_LoginJourney::onlyTheServersOwnBoxAnswersTheServer_data()
{
    QTest::addColumn<bool>("serverBox");  // else the box of a refused logout
    QTest::newRow("server's message box") << true;
    QTest::newRow("logout refused") << false;
}

void tst_LoginJourney::onlyTheServersOwnBoxAnswersTheServer()
{
    QFETCH(bool, serverBox);
    LogIn();
    ChooseWorld();
    Click("pb_play_game");
    QVERIFY(g_inGame);
    GameConnection &connection = GameConnection::Instance();
    // Left over from an earlier box of the client's own.
    g_messageBox->DisconnectAll();
    if (serverBox) {
        QByteArray c;
        TestServer::PutU8(c, 0x05);
        for (quint32 v : {1u, 1u, 189u, 3431u, 0u})
            TestServer::PutU32(c, v);
        m_server.SendToWorld(TestServer::Frame(c));
    } else {
        TestServer::Script script;
        script.logoutResult = 0;
        m_server.SetScript(script);
        connection.SendLogout();
    }
    QTRY_VERIFY_WITH_TIMEOUT((connection.ProcessIncoming(false), g_messageBox->isVisible()), 5000);
    m_server.ClearReceived();
    QTest::mouseClick(g_messageBox->findChild<QPushButton *>(QStringLiteral("pb_ok")), Qt::LeftButton);
    // The server reads one connection in order: once the keep-alive sent
    // after the click is in, an answer to the box would be in too.
    connection.SendWaitKeepAlive();
    QTRY_VERIFY_WITH_TIMEOUT(m_server.HasReceived('W', 0x0a), 5000);
    QCOMPARE(m_server.HasReceived('W', 0x59), serverBox);
    QVERIFY(g_inGame);
}

void tst_LoginJourney::serverBoxAnswersWithThePressedButton_data()
{
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<quint32>("focus");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<quint16>("answer");
    QTest::newRow("yes and no, yes focused, no pressed") << 12u << 4u << "pb_yes" << "pb_no" << quint16(8);
    QTest::newRow("yes and no, no focused, yes pressed") << 12u << 8u << "pb_no" << "pb_yes" << quint16(4);
    QTest::newRow("ok and cancel, cancel pressed") << 3u << 1u << "pb_ok" << "pb_cancel" << quint16(2);
}

void tst_LoginJourney::serverBoxAnswersWithThePressedButton()
{
    QFETCH(quint32, mask);
    QFETCH(quint32, focus);
    QFETCH(QString, focused);
    QFETCH(QString, pressed);
    QFETCH(quint16, answer);
    LogIn();
    ChooseWorld();
    Click("pb_play_game");
    QVERIFY(g_inGame);
    GameConnection &connection = GameConnection::Instance();
    QByteArray c;
    TestServer::PutU8(c, 0x05);
    for (quint32 v : {mask, focus, 189u, 3431u, 0u})
        TestServer::PutU32(c, v);
    m_server.SendToWorld(TestServer::Frame(c));
    QTRY_VERIFY_WITH_TIMEOUT((connection.ProcessIncoming(false), g_messageBox->isVisible()), 5000);
    for (const char *name : {"pb_ok", "pb_cancel", "pb_yes", "pb_no"}) {
        const QString button = QLatin1String(name);
        const bool shown = (mask & 1u && button == "pb_ok") || (mask & 2u && button == "pb_cancel")
                           || (mask & 4u && button == "pb_yes") || (mask & 8u && button == "pb_no");
        QCOMPARE(g_messageBox->findChild<QPushButton *>(button)->isVisible(), shown);
    }
    QCOMPARE(g_messageBox->focusWidget(), g_messageBox->findChild<QPushButton *>(focused));
    m_server.ClearReceived();
    QTest::mouseClick(g_messageBox->findChild<QPushButton *>(pressed), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(m_server.HasReceived('W', 0x59), 5000);
    QByteArray closed;
    TestServer::PutU8(closed, 0x59);
    TestServer::PutU16(closed, answer);
    QCOMPARE(m_server.LastReceived('W', 0x59), TestServer::Frame(closed));
    QVERIFY(!g_messageBox->isVisible());
    QVERIFY(g_inGame);
}

void tst_LoginJourney::deviceCodeWaitCancelledKeepsTheWindow()
{
    // The login server asks this device for a code and keeps the code's
    // connection without an answer.
    TestServer::Script script;
    script.deviceCheck = 1;
    script.fault = TestServer::Fault::Silent;
    script.faultOn = 0x6d;
    m_server.SetScript(script);
    LogIn();
    QPointer<dlg_device_code> device = g_loginWindow->DeviceCodeWindow();
    QVERIFY(device && device->isVisible());
    QCOMPARE(g_loginWindow->CurrentPage(), 0);
    device->SetErrorText(QStringLiteral("earlier"));
    device->findChild<QLineEdit *>(QStringLiteral("le_code"))->setText(QStringLiteral("999"));
    When cancel = CancelWaitBox(true);
    device->findChild<QPushButton *>(QStringLiteral("pb_send"))->click();
    QVERIFY(cancel.Done());
    QVERIFY(device && device->isVisible());
    QCOMPARE(device->ErrorText(), QString());
    QVERIFY(!GameConnection::Instance().IsConnected());
    device->findChild<QPushButton *>(QStringLiteral("pb_close"))->click();
    QVERIFY(!g_loginWindow->DeviceCodeWindow());
    RunDeferredDeletes();
    QVERIFY(!device);
}

void tst_LoginJourney::deviceCodeLetsThisDeviceIn()
{
    TestServer::Script script;
    script.deviceCheck = 1;
    m_server.SetScript(script);
    LogIn();
    QPointer<dlg_device_code> device = g_loginWindow->DeviceCodeWindow();
    QVERIFY(device && device->isVisible());
    QLineEdit *code = device->findChild<QLineEdit *>(QStringLiteral("le_code"));
    QTest::keyClicks(code, QStringLiteral("12345678901"));
    QCOMPARE(code->text(), QStringLiteral("1234567890"));

    // A wrong code: the server's text, the code kept for another try.
    QPushButton *send = device->findChild<QPushButton *>(QStringLiteral("pb_send"));
    send->click();
    QVERIFY(device && device->isVisible());
    QCOMPARE(device->ErrorText(), Text(script.wrongCodeTextId));
    QCOMPARE(code->text(), QStringLiteral("1234567890"));
    device->grab().save(QStringLiteral(KV_TEST_OUTPUT_DIR "/account_device_code.png"));

    code->setText(QString::fromLatin1(script.deviceCode));
    send->click();
    QVERIFY(!g_loginWindow->DeviceCodeWindow());
    RunDeferredDeletes();
    QVERIFY(!device);
    QVERIFY(!GameConnection::Instance().IsConnected());
    QCOMPARE(g_loginWindow->CurrentPage(), 0);

    // The device is known now: the next login gets the worlds.
    LogIn();
    QCOMPARE(g_loginWindow->CurrentPage(), 1);
    QVERIFY(g_loginWindow->ServerList() && g_loginWindow->ServerList()->isVisible());
}

void tst_LoginJourney::deviceCodeSentAgainAfterARefusalGetsItsAnswer()
{
    // The login server refuses the first code with an error of its own.
    TestServer::Script script;
    script.deviceCheck = 1;
    script.deviceCodeRefusal = 20;
    QPointer<dlg_device_code> device = LogInFromANewDevice(script);
    QVERIFY(device);
    QLineEdit *code = device->findChild<QLineEdit *>(QStringLiteral("le_code"));
    QTest::keyClicks(code, QString::fromLatin1(script.deviceCode));
    QPushButton *send = device->findChild<QPushButton *>(QStringLiteral("pb_send"));
    QTest::mouseClick(send, Qt::LeftButton);
    QVERIFY(device && device->isVisible());
    QCOMPARE(device->ErrorText(), Text(20));
    QVERIFY(!GameConnection::Instance().IsConnected());

    // Sent again, the code is answered: accepted, the window closes.
    script.deviceCodeRefusal = 0;
    m_server.SetScript(script);
    QTest::mouseClick(send, Qt::LeftButton);
    QVERIFY(!g_loginWindow->DeviceCodeWindow());
    RunDeferredDeletes();
    QVERIFY(!device);
    LogIn();
    QCOMPARE(g_loginWindow->CurrentPage(), 1);
}

// Return held down in the code field: the first press sends the code, the
// keyboard's repeats of it send nothing more, however the server answered.
void tst_LoginJourney::heldReturnSendsTheDeviceCodeOnce()
{
    TestServer::Script script;
    script.deviceCheck = 2;
    QPointer<dlg_device_code> device = LogInFromANewDevice(script);
    QVERIFY(device);
    QLineEdit *code = device->findChild<QLineEdit *>(QStringLiteral("le_code"));
    QTest::keyClicks(code, QStringLiteral("999"));
    m_server.ClearReceived();
    QTest::keyPress(device->windowHandle(), Qt::Key_Return);
    QVERIFY(device && device->isVisible());
    QVERIFY(!device->ErrorText().isEmpty());
    for (int repeat = 0; repeat < 3; ++repeat)
        qt_handleKeyEvent(device->windowHandle(), QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier,
                          QStringLiteral("\r"), true);
    int codes = 0;
    for (const TestServer::Received &r : m_server.GetReceived())
        codes += r.server == 'L' && r.opcode == 0x6d;
    QCOMPARE(codes, 1);
    QTest::mouseClick(device->findChild<QPushButton *>(QStringLiteral("pb_close")), Qt::LeftButton);
}

// Escape held down to cancel the wait of a sent code: its repeats closed
// the code window behind the box, the password let go with it, so the
// player had to log in again for another mailed code.
void tst_LoginJourney::heldEscapeCancelsTheCodeWaitOnly()
{
    TestServer::Script script;
    script.deviceCheck = 1;
    script.fault = TestServer::Fault::Silent;
    script.faultOn = 0x6d;
    QPointer<dlg_device_code> device = LogInFromANewDevice(script);
    QVERIFY(device);
    QLineEdit *code = device->findChild<QLineEdit *>(QStringLiteral("le_code"));
    QTest::keyClicks(code, QStringLiteral("654321"));
    When escape([] { return ShownWaitBox() != nullptr; },
                [] { QTest::keyPress(ShownWaitBox()->windowHandle(), Qt::Key_Escape); });
    QTest::mouseClick(device->findChild<QPushButton *>(QStringLiteral("pb_send")), Qt::LeftButton);
    QVERIFY(escape.Done());
    QVERIFY(!GameConnection::Instance().IsConnected());
    RepeatHeldEscape(device);
    RunDeferredDeletes();
    QVERIFY(device && device->isVisible());
    QCOMPARE(g_loginWindow->DeviceCodeWindow(), device.data());
    QCOMPARE(code->text(), QStringLiteral("654321"));
    QCOMPARE(PlayerSession::Instance().GetPassword(), QStringLiteral("secret"));

    QTest::keyClick(code, Qt::Key_Escape);
    QVERIFY(!g_loginWindow->DeviceCodeWindow());
}

void tst_LoginJourney::deviceCodeWindowClosedWithEscapeIsGone()
{
    TestServer::Script script;
    script.deviceCheck = 1;
    QPointer<dlg_device_code> device = LogInFromANewDevice(script);
    QVERIFY(device);
    QLineEdit *code = device->findChild<QLineEdit *>(QStringLiteral("le_code"));
    QTest::keyClicks(code, QStringLiteral("999"));
    QTest::keyClick(code, Qt::Key_Escape);
    // Closed as its close button closes it: the account's password is let
    // go, and the next new-device login finds a fresh window.
    QVERIFY(!g_loginWindow->DeviceCodeWindow());
    RunDeferredDeletes();
    QVERIFY(!device);
    QVERIFY(PlayerSession::Instance().GetPassword().isEmpty());
    LogIn();
    device = g_loginWindow->DeviceCodeWindow();
    QVERIFY(device && device->isVisible());
    QCOMPARE(device->findChild<QLineEdit *>(QStringLiteral("le_code"))->text(), QString());
    QTest::mouseClick(device->findChild<QPushButton *>(QStringLiteral("pb_close")), Qt::LeftButton);
}

void tst_LoginJourney::everyDeviceCheckAsksTheLoginForItsCode_data()
{
    QTest::addColumn<int>("check");
    QTest::addColumn<bool>("wrongCodeText");  // else a new code is mailed, nothing shown
    QTest::newRow("0") << 0 << false;
    QTest::newRow("1") << 1 << true;
    QTest::newRow("2") << 2 << true;
}

void tst_LoginJourney::everyDeviceCheckAsksTheLoginForItsCode()
{
    QFETCH(int, check);
    QFETCH(bool, wrongCodeText);
    TestServer::Script script;
    script.deviceCheck = check;
    m_server.SetScript(script);
    m_server.ForgetDevices();
    // A login left waiting would show its box after a second: end it then.
    When stuck = CancelWaitBox(true);
    LogIn();
    QVERIFY(!stuck.Done());
    QPointer<dlg_device_code> device = g_loginWindow->DeviceCodeWindow();
    QVERIFY(device && device->isVisible());
    QCOMPARE(g_loginWindow->CurrentPage(), 0);
    QVERIFY(!GameConnection::Instance().IsConnected());

    device->findChild<QLineEdit *>(QStringLiteral("le_code"))->setText(QStringLiteral("999"));
    QTest::mouseClick(device->findChild<QPushButton *>(QStringLiteral("pb_send")), Qt::LeftButton);
    QVERIFY(!stuck.Done());
    QVERIFY(device && device->isVisible());
    QCOMPARE(device->ErrorText(), wrongCodeText ? Text(script.wrongCodeTextId) : QString());
    QVERIFY(!GameConnection::Instance().IsConnected());
    QTest::mouseClick(device->findChild<QPushButton *>(QStringLiteral("pb_close")), Qt::LeftButton);
    QVERIFY(!g_loginWindow->DeviceCodeWindow());
}

void tst_LoginJourney::createdCharacterAppearsInTheReloadedList()
{
    m_server.SetCharacters(Heroes(2));
    LogIn();
    ChooseWorld();
    Click("pb_add_char");
    dlg_new_char *create = g_loginWindow->NewCharacterWindow();
    QVERIFY(create && create->isVisible());
    QTest::keyClicks(create->findChild<QLineEdit *>(QStringLiteral("le_name")), QStringLiteral(" jOHN smith"));
    create->findChild<QAbstractButton *>(QStringLiteral("rbt_knight"))->click();
    create->findChild<QAbstractButton *>(QStringLiteral("rbt_female"))->click();
    create->findChild<QAbstractButton *>(QStringLiteral("pb_create"))->click();

    QVERIFY(!create->isVisible());
    QCOMPARE(m_server.GetCharacters().size(), 3);
    QCOMPARE(m_server.GetCharacters().last().name, QStringLiteral("John Smith"));
    QCOMPARE(int(m_server.GetCharacters().last().vocation), 1);
    QCOMPARE(int(m_server.GetCharacters().last().sex), 2);
    QStringList shown;
    for (int k = 1; k <= 3; ++k)
        shown << CharButton(k)->text();
    QVERIFY2(shown.contains(QStringLiteral("John Smith")), qPrintable(shown.join(QLatin1Char(','))));
    QVERIFY(!GameConnection::Instance().IsConnected());
}

void tst_LoginJourney::creationFailuresAlert_data()
{
    QTest::addColumn<quint16>("refusal");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("text");
    const int none = int(TestServer::Fault::None);
    QTest::newRow("refused by the world") << quint16(5102) << none << QStringLiteral("Nova") << 5102u;
    QTest::newRow("closed without an answer") << quint16(0) << int(TestServer::Fault::Drop) << QStringLiteral("Nova")
                                              << 0u;
    QTest::newRow("wait cancelled") << quint16(0) << int(TestServer::Fault::Silent) << QStringLiteral("Nova") << 0u;
    // Bruna is on the world already; the name is written as the dialog writes it.
    QTest::newRow("name taken") << quint16(0) << none << QStringLiteral("bRUNA") << 21u;
}

void tst_LoginJourney::creationFailuresAlert()
{
    QFETCH(quint16, refusal);
    QFETCH(int, fault);
    QFETCH(QString, name);
    QFETCH(quint32, text);
    m_server.SetCharacters(Heroes(2));
    LogIn();
    ChooseWorld();
    TestServer::Script script;
    script.createRefusal = refusal;
    script.fault = TestServer::Fault(fault);
    script.faultOn = 0x04;
    m_server.SetScript(script);
    When cancel = CancelWaitBox(script.fault == TestServer::Fault::Silent);

    Click("pb_add_char");
    dlg_new_char *create = g_loginWindow->NewCharacterWindow();
    create->findChild<QLineEdit *>(QStringLiteral("le_name"))->setText(name);
    create->findChild<QAbstractButton *>(QStringLiteral("rbt_mage"))->click();
    create->findChild<QAbstractButton *>(QStringLiteral("pb_create"))->click();

    QCOMPARE(cancel.Done(), script.fault == TestServer::Fault::Silent);
    QVERIFY(create->isVisible());
    QCOMPARE(create->AlertText(), Text(text));
    QCOMPARE(m_server.GetCharacters().size(), 2);
    QVERIFY(!GameConnection::Instance().IsConnected());
    create->hide();
}

// A name the world has already is refused with its text; another name then
// creates the character as typed and picked, and the form opened next is a
// fresh one: the refusal's alert had stayed on it, over an empty name.
void tst_LoginJourney::takenNameThenAnotherCreatesAndTheNextFormIsFresh()
{
    m_server.SetCharacters(Heroes(2));
    LogIn();
    ChooseWorld();
    Click("pb_add_char");
    dlg_new_char *create = g_loginWindow->NewCharacterWindow();
    QVERIFY(create && create->isVisible());
    const auto button = [create](const char *name) { return create->findChild<QAbstractButton *>(QLatin1String(name)); };
    QLineEdit *name = create->findChild<QLineEdit *>(QStringLiteral("le_name"));
    QTest::keyClicks(name, QStringLiteral("bRUNA"));
    QTest::mouseClick(button("rbt_mage"), Qt::LeftButton);
    QTest::mouseClick(button("pb_create"), Qt::LeftButton);
    QVERIFY(create->isVisible());
    QCOMPARE(create->AlertText(), Text(21));
    QCOMPARE(name->text(), QStringLiteral("Bruna"));
    QCOMPARE(m_server.GetCharacters().size(), 2);

    // The second attempt: another name, female shaman, colour 37 in slot 3.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("nOVA"));
    QTest::mouseClick(button("rbt_female"), Qt::LeftButton);
    QTest::mouseClick(button("rbt_shaman"), Qt::LeftButton);
    When pick([create] { return create->Picker() && create->Picker()->isVisible(); }, [create] {
        QTableWidget *table = create->Picker()->findChild<QTableWidget *>();
        const QPoint centre = table->visualRect(table->model()->index(6, 3)).center();
        QWidget *swatch = table->viewport()->childAt(centre);
        QTest::mouseClick(swatch, Qt::LeftButton, Qt::NoModifier, swatch->mapFrom(table->viewport(), centre));
        QTest::mouseClick(create->Picker()->findChild<QAbstractButton *>(QStringLiteral("pb_confirm")), Qt::LeftButton);
    });
    QTest::mouseClick(button("pb_color3"), Qt::LeftButton);
    QVERIFY(pick.Done());
    m_server.ClearReceived();
    QTest::mouseClick(button("pb_create"), Qt::LeftButton);

    QByteArray request;
    TestServer::PutU8(request, 0x04);
    TestServer::PutString(request, "account");
    TestServer::PutString(request, "secret");
    TestServer::PutString(request, "Nova");
    TestServer::PutU8(request, 4);  // shaman
    TestServer::PutU8(request, 2);  // female
    // The colours the mage look gave the slots stay for the shaman; slot 3 picked.
    for (quint8 colour : {78, 68, 37, 76, 0, 0})
        TestServer::PutU8(request, colour);
    QCOMPARE(m_server.LastReceived('W', 0x04), TestServer::Frame(request));
    QVERIFY(!create->isVisible());
    QCOMPARE(m_server.GetCharacters().size(), 3);
    QCOMPARE(CharButton(3)->text(), QStringLiteral("Nova"));
    QVERIFY(!GameConnection::Instance().IsConnected());

    Click("pb_add_char");
    QVERIFY(create->isVisible());
    QCOMPARE(name->text(), QString());
    QCOMPARE(create->AlertText(), QString());
    create->hide();
}

// Logged in with two characters, a world that never answers a create, and
// the creation form filled for a mage named "nova", not yet sent.
dlg_new_char *tst_LoginJourney::FillCreateForASilentWorld()
{
    m_server.SetCharacters(Heroes(2));
    LogIn();
    ChooseWorld();
    TestServer::Script script;
    script.fault = TestServer::Fault::Silent;
    script.faultOn = 0x04;
    m_server.SetScript(script);
    Click("pb_add_char");
    dlg_new_char *create = g_loginWindow->NewCharacterWindow();
    QTest::keyClicks(create->findChild<QLineEdit *>(QStringLiteral("le_name")), QStringLiteral("nova"));
    QTest::mouseClick(create->findChild<QAbstractButton *>(QStringLiteral("rbt_mage")), Qt::LeftButton);
    return create;
}

// Escape held down to cancel the wait of a create: the keyboard repeats it
// into the creation window once the wait box is gone, which closed it, and
// the next Add started over with an empty form. Only a press of its own
// closes the window.
void tst_LoginJourney::heldEscapeCancelsTheCreateWaitOnly()
{
    dlg_new_char *create = FillCreateForASilentWorld();
    QLineEdit *name = create->findChild<QLineEdit *>(QStringLiteral("le_name"));
    auto *mage = create->findChild<QAbstractButton *>(QStringLiteral("rbt_mage"));
    When escape([] { return ShownWaitBox() != nullptr; },
                [] { QTest::keyPress(ShownWaitBox()->windowHandle(), Qt::Key_Escape); });
    QTest::mouseClick(create->findChild<QAbstractButton *>(QStringLiteral("pb_create")), Qt::LeftButton);
    QVERIFY(escape.Done());
    QVERIFY(!GameConnection::Instance().IsConnected());
    RepeatHeldEscape(create);
    QVERIFY(create->isVisible());
    QCOMPARE(name->text(), QStringLiteral("Nova"));
    QVERIFY(mage->isChecked());

    QTest::keyClick(name, Qt::Key_Escape);
    QVERIFY(!create->isVisible());
}

// Escape held down to cancel the wait for a world's characters: its
// repeats reached the world list behind the box and left it, and with the
// first list of a login that is the way back to the account page, the
// worlds forgotten. The list stays for another choice.
void tst_LoginJourney::heldEscapeCancelsTheCharacterListWaitOnly()
{
    LogIn();
    dlg_servers *list = g_loginWindow->ServerList();
    QVERIFY(list && list->isVisible());
    TestServer::Script script;
    script.fault = TestServer::Fault::Silent;
    script.faultOn = 0x08;
    m_server.SetScript(script);
    When escape([] { return ShownWaitBox() != nullptr; },
                [] { QTest::keyPress(ShownWaitBox()->windowHandle(), Qt::Key_Escape); });
    list->Table()->selectRow(0);
    QTest::mouseClick(list->findChild<QPushButton *>(QStringLiteral("pb_confirm")), Qt::LeftButton);
    QVERIFY(escape.Done());
    QVERIFY(!GameConnection::Instance().IsConnected());
    RepeatHeldEscape(list);
    RunDeferredDeletes();
    QCOMPARE(g_loginWindow->ServerList(), list);
    QVERIFY(list->isVisible());
    QCOMPARE(g_loginWindow->CurrentPage(), 1);
    QCOMPARE(PlayerSession::Instance().worlds.size(), std::size_t(2));

    m_server.SetScript(TestServer::Script());
    ChooseWorld();
    QCOMPARE(CharButton(1)->text(), QStringLiteral("Arin"));
}

// The queue box counts the minute down in whole seconds by the clock, then
// tries again on a new connection; the world's next answer puts the player
// at a new place, shown with a new minute; the one after lets them in.
void tst_LoginJourney::queueCountsDownAndTriesAgainAtTheNewPlace()
{
    LogIn();
    ChooseWorld();
    TestServer::Script script;
    script.queuePosition = 7;
    m_server.SetScript(script);
    m_server.ClearReceived();
    m_clock.Hold();
    const auto release = qScopeGuard([this] { m_clock.Release(); });
    const auto queueText = [this](int place, int seconds) {
        return Text(2076).arg(QString::number(place), QString::number(seconds));
    };
    QStringList shown;
    QPointer<dlg_login_queue> box;
    int boxes = 0;
    QTimer tick;
    tick.setInterval(2);
    connect(&tick, &QTimer::timeout, this, [&] {
        dlg_login_queue *queue = QueueBox();
        if (!queue || !queue->isVisible())
            return;
        if (queue != box) {
            box = queue;
            ++boxes;
        }
        const QString text = queue->findChild<StrokeLabel *>(QStringLiteral("lbl_info"))->text();
        if (shown.isEmpty() || shown.last() != text)
            shown << text;
        if (text == queueText(7, 1)) {
            script.queuePosition = 3;
            m_server.SetScript(script);
        }
        if (boxes == 2)
            m_server.ReleaseQueue();
        m_clock.JumpMs(500);
    });
    tick.start();
    Click("pb_play_game");
    tick.stop();

    QStringList expected;
    for (int seconds = 60; seconds >= 1; --seconds)
        expected << queueText(7, seconds);
    for (int seconds = 60; seconds >= 1; --seconds)
        expected << queueText(3, seconds);
    QCOMPARE(shown, expected);
    QCOMPARE(boxes, 2);
    QVERIFY(g_inGame);
    int entries = 0;
    for (const TestServer::Received &r : m_server.GetReceived())
        entries += r.server == 'W' && r.opcode == 0x06;
    QCOMPARE(entries, 3);
}

// A world slow to answer a create: the wait box comes after a second, and
// every five seconds the wait tells the world on the create's connection
// that the client still waits.
void tst_LoginJourney::longCreateWaitKeepsItsConnectionAlive()
{
    dlg_new_char *create = FillCreateForASilentWorld();
    m_server.ClearReceived();
    bool aliveBeforeFive = true;
    When boxShown([] { return ShownWaitBox() != nullptr; }, [&] {
        aliveBeforeFive = m_server.HasReceived('W', 0x0a);
        m_clock.JumpMs(LoginWait::kKeepAliveMs);
    });
    When alive([this] { return m_server.HasReceived('W', 0x0a); }, [] {
        QTest::mouseClick(ShownWaitBox()->findChild<QPushButton *>(QStringLiteral("pb_cancel")), Qt::LeftButton);
    });
    QTest::mouseClick(create->findChild<QAbstractButton *>(QStringLiteral("pb_create")), Qt::LeftButton);
    QVERIFY(boxShown.Done());
    QVERIFY(!aliveBeforeFive);
    QVERIFY(alive.Done());
    QByteArray keepAlive;
    TestServer::PutU8(keepAlive, 0x0a);
    QCOMPARE(m_server.LastReceived('W', 0x0a), TestServer::Frame(keepAlive));
    int creates = 0;
    for (const TestServer::Received &r : m_server.GetReceived())
        creates += r.server == 'W' && r.opcode == 0x04;
    QCOMPARE(creates, 1);
    QVERIFY(create->isVisible());
    QVERIFY(!GameConnection::Instance().IsConnected());
    create->hide();
}

QTEST_MAIN(tst_LoginJourney)
#include "tst_loginjourney.moc"
