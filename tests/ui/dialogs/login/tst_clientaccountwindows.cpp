/*
 * Drives the login-side windows through ClientAccountWindows and checks what appears in the main
 * window's set of window pointers. Each test builds its own main window fixture on the stack,
 * calls the facade as game code would, then inspects the window it finds. Time comes from a manual
 * clock installed before each test and removed after it, so deadlines compare exactly.
 */
#include "MainWindowFixture.h"

#include "base/Clock.h"
#include "core/ClientGlobals.h"
#include "ui/dialogs/login/ClientAccountWindows.h"
#include "ui/dialogs/login/dlg_check_human.h"
#include "ui/dialogs/login/dlg_dead.h"
#include "ui/dialogs/login/dlg_device_code.h"
#include "ui/dialogs/login/dlg_login.h"
#include "ui/dialogs/login/dlg_transfer_server.h"

#include <QtTest>

class TstClientAccountWindows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void humanCheckStartsAnewWithItsDeadline();
    void restartingMissingHumanCheckOpensNothing();
    void deathScreenShowsCountdownAndText();
    void transferListIsFilledThenShown();
    void deviceCodeWindowKeepsStatusWhileItExists();

private:
    ManualClock m_clock;
};

void TstClientAccountWindows::init()
{
    // A fresh clock drops the time an earlier test advanced. The member outlives each test, so the
    // source pointer stays valid until cleanup clears it.
    m_clock = ManualClock();
    Clock::SetSource(&m_clock);
}

void TstClientAccountWindows::cleanup() { Clock::SetSource(nullptr); }

void TstClientAccountWindows::humanCheckStartsAnewWithItsDeadline()
{
    MainWindowFixture f;
    ClientAccountWindows windows;
    windows.StartHumanCheck(4711, 30000);
    // QPointer turns null by itself if the window is destroyed when a second check replaces it.
    QPointer<dlg_check_human> first = f.windows->checkHumanWindow;
    QVERIFY(first && first->isVisible());
    QCOMPARE(first->GetNumber(), quint16(4711));
    QCOMPARE(first->GetDeadlineMs(), Clock::SteadyMs() + 30000);
    m_clock.AdvanceMs(1000);
    windows.RestartHumanCheck(5000);
    // A restart counts from now and replaces the old deadline: 1000 ms in, it becomes 6000 ms
    // after the start, no longer 30000.
    QCOMPARE(first->GetDeadlineMs(), Clock::SteadyMs() + 5000);
    windows.StartHumanCheck(815, 9000);
    QVERIFY(f.windows->checkHumanWindow != first.data());
    QCOMPARE(f.windows->checkHumanWindow->GetNumber(), quint16(815));
}

void TstClientAccountWindows::restartingMissingHumanCheckOpensNothing()
{
    MainWindowFixture f;
    ClientAccountWindows windows;
    windows.RestartHumanCheck(5000);
    // An error for a transfer window that isn't open must not create one either.
    windows.ShowTransferError(QStringLiteral("no"));
    QVERIFY(!f.windows->checkHumanWindow);
    QVERIFY(!f.windows->transferServerWindow);
}

void TstClientAccountWindows::deathScreenShowsCountdownAndText()
{
    MainWindowFixture f;
    ClientAccountWindows windows;
    windows.ShowDeadWithText(60000, QStringLiteral("You are dead."));
    QVERIFY(f.windows->deadWindow && f.windows->deadWindow->isVisible());
    QCOMPARE(f.windows->deadWindow->GetText(), QStringLiteral("You are dead."));
    QCOMPARE(f.windows->deadWindow->GetDeadlineMs(), Clock::SteadyMs() + 60000);
}

void TstClientAccountWindows::transferListIsFilledThenShown()
{
    MainWindowFixture f;
    ClientAccountWindows windows;
    QMap<std::uint16_t, TransferWorld> servers;
    servers[3].id = 3;
    servers[3].name = QStringLiteral("World 3");
    windows.ShowTransferServers(servers);
    dlg_transfer_server *transfer = f.windows->transferServerWindow;
    QVERIFY(transfer && transfer->isVisible());
    QCOMPARE(transfer->GetServers().value(3).name, QStringLiteral("World 3"));
    windows.ShowTransferError(QStringLiteral("Not now"));
    QCOMPARE(transfer->GetError(), QStringLiteral("Not now"));
}

void TstClientAccountWindows::deviceCodeWindowKeepsStatusWhileItExists()
{
    MainWindowFixture f;
    dlg_login login;
    g_loginWindow = &login;
    ClientAccountWindows windows;
    // No window exists yet, so this status is dropped: the window opened next starts at 0.
    windows.SetDeviceCodeStatus(2);
    windows.ShowDeviceCode(true);
    QPointer<dlg_device_code> window = login.DeviceCodeWindow();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->GetStatus(), 0);
    windows.SetDeviceCodeStatus(2);
    QCOMPARE(window->GetStatus(), 2);
    windows.ShowDeviceCode(false);
    QVERIFY(!login.DeviceCodeWindow());
    // deleteLater leaves the object alive until its event is delivered, and no event loop runs
    // here, so the deletion is flushed by hand before the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    // The login window is a local, so the global must let go of it before it goes out of scope.
    g_loginWindow = nullptr;
}

QTEST_MAIN(TstClientAccountWindows)
#include "tst_clientaccountwindows.moc"
