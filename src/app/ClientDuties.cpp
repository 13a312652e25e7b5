/*
 * Carries out the main loop's duties by passing them on to the main window, the game connection,
 * the login window, the presence slot and Qt's event dispatcher. It holds only a window it does
 * not own, which must outlive it, and the timer that bounds a wait.
 */
#include "app/ClientDuties.h"

#include "core/ClientGlobals.h"
#include "core/RichPresence.h"
#include "net/GameConnection.h"
#include "ui/dialogs/login/dlg_login.h"
#include "ui/main/MainWindow.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

ClientDuties::ClientDuties(MainWindow *window) : m_window(window)
{
    m_wake.setSingleShot(true);
    m_wake.setTimerType(Qt::PreciseTimer);
}

bool ClientDuties::IsRunning() const { return m_window->IsRunning(); }

bool ClientDuties::ProcessEvents()
{
    const bool any = QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
    // Qt's processEvents leaves deleteLater requests pending, so they are delivered here; they do
    // not count in the result.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return any;
}

bool ClientDuties::IsInGame() const { return g_inGame; }

void ClientDuties::PollHeldKeys() { m_window->PollHeldKeys(); }

void ClientDuties::SendKeepAlive() { GameConnection::Instance().SendKeepAlive(); }

bool ClientDuties::PumpNetwork() { return GameConnection::Instance().ProcessIncoming(false); }

// What came before a close is still read: the server's last notice may say
// why the session ended.
bool ClientDuties::IsConnected() const { return !GameConnection::Instance().HasEnded(); }

void ClientDuties::GoOffline() { m_window->GoOffline(); }

void ClientDuties::AnimateLogin()
{
    if (g_loginWindow)
        g_loginWindow->AnimateCharacterPreviews();
}

void ClientDuties::RunPresence(qint64 nowUs) { RichPresence::Instance().RunSlot(nowUs); }

void ClientDuties::WaitForEvents(int ms)
{
    // The timeout is itself an event, so the blocking call returns after about ms at the latest.
    // Stopping the timer keeps an unused timeout from cutting a later wait short.
    m_wake.start(ms);
    QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    m_wake.stop();
}
