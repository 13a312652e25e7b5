#include "app/ClientDuties.h"

#include "core/ClientGlobals.h"
#include "core/RichPresence.h"
#include "net/GameConnection.h"
#include "ui/dialogs/login/dlg_login.h"
#include "ui/main/MainWindow.h"

#include <QCoreApplication>

bool ClientDuties::IsRunning() const { return m_window->IsRunning(); }

void ClientDuties::ProcessEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool ClientDuties::IsInGame() const { return g_inGame; }

void ClientDuties::PollHeldKeys() { m_window->PollHeldKeys(); }

void ClientDuties::SendKeepAlive() { GameConnection::Instance().SendKeepAlive(); }

void ClientDuties::PumpNetwork() { GameConnection::Instance().ProcessIncoming(false); }

bool ClientDuties::IsConnected() const { return GameConnection::Instance().IsConnected(); }

void ClientDuties::GoOffline() { m_window->GoOffline(); }

void ClientDuties::AnimateLogin()
{
    if (g_loginWindow)
        g_loginWindow->AnimateCharacterPreviews();
}

void ClientDuties::RunPresence(qint64 nowUs) { RichPresence::Instance().RunSlot(nowUs); }
