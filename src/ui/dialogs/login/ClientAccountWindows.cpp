/*
 * Carries out account and session requests on the client's windows, reached through the current
 * GameWindowHost, the message box or the login window. Where the code checks for one of these and
 * finds none, the request is dropped, except that a server message can do without the host.
 * Windows that need contents follow one order: a first ShowWindow call, the contents through the
 * host's pointer if it is set, then a second ShowWindow call.
 */
#include "ui/dialogs/login/ClientAccountWindows.h"

#include "core/ClientGlobals.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/login/dlg_check_human.h"
#include "ui/dialogs/login/dlg_dead.h"
#include "ui/dialogs/login/dlg_device_code.h"
#include "ui/dialogs/login/dlg_login.h"
#include "ui/dialogs/login/dlg_transfer_server.h"
#include "ui/dialogs/popups/dlg_question.h"
#include "ui/widgets/dlg_messagebox.h"

void ClientAccountWindows::ShowServerMessage(const QString &title, const QString &text, std::uint32_t buttons,
                                             std::uint32_t focus)
{
    // Without the box nothing is shown, and no answer is sent to the server from here.
    if (!g_messageBox)
        return;
    // The box answers the server with the button that closed it.
    if (GameWindowHost *host = GameWindowHost::Current()) {
        host->ConnectMessageBoxClose();
    } else {
        // With no host the button goes straight to the connection as a 16-bit number. In both
        // cases the answer is arranged before ShowMessage, so it is in place by the time the
        // player can close the box.
        dlg_messagebox::AnswerTo(g_messageBox, [](MESSAGEBOX_BUTTON button) {
            GameConnection::Instance().SendMessageBoxClosed(std::uint16_t(button));
        });
    }
    g_messageBox->ShowMessage(title, text, int(buttons), int(focus));
}

// Unlike ShowServerMessage, this arranges no answer to the server.
void ClientAccountWindows::ShowNotice(const QString &title, const QString &text, std::uint32_t buttons,
                                      std::uint32_t focus)
{
    dlg_messagebox::Notify(title, text, int(buttons), int(focus));
}

void ClientAccountWindows::ShowQuestion(std::uint32_t creatureId, std::uint32_t kind, const QString &text)
{
    GameWindowHost *host = GameWindowHost::Current();
    if (!host)
        return;
    // A question still shown is replaced: it gets no answer.
    host->ShowWindow(WindowId::Question, true, false);
    // The pointer is tested after the first ShowWindow call, as the window may not have existed
    // before it.
    if (host->questionWindow)
        host->questionWindow->SetQuestion(creatureId, int32_t(kind), text);
    host->ShowWindow(WindowId::Question, true, true);
}

void ClientAccountWindows::StartHumanCheck(std::uint16_t number, std::uint32_t limitMs)
{
    GameWindowHost *host = GameWindowHost::Current();
    if (!host)
        return;
    // A check still open is closed first, so the new number and time limit start with a fresh
    // request for the window.
    host->ShowWindow(WindowId::CheckHuman, false, true);
    host->ShowWindow(WindowId::CheckHuman, true, false);
    if (host->checkHumanWindow)
        host->checkHumanWindow->Start(number, limitMs);
    host->ShowWindow(WindowId::CheckHuman, true, true);
}

// Gives a check that is already open a new time limit in milliseconds, 60000 being one minute. Its
// number stays as it was, and with no check open nothing happens.
void ClientAccountWindows::RestartHumanCheck(std::uint32_t limitMs)
{
    GameWindowHost *host = GameWindowHost::Current();
    if (host && host->checkHumanWindow)
        host->checkHumanWindow->RestartCountdown(limitMs);
}

void ClientAccountWindows::ShowDeadWithText(std::uint32_t countdownMs, const QString &text)
{
    if (GameWindowHost *host = GameWindowHost::Current())
        host->ShowDeadWithText(countdownMs, text);
}

// Changes the text only if the window exists; ShowDeadWithText is the call that asks the host to
// show it.
void ClientAccountWindows::SetDeadText(const QString &text)
{
    GameWindowHost *host = GameWindowHost::Current();
    if (host && host->deadWindow)
        host->deadWindow->SetText(text);
}

void ClientAccountWindows::ShowTransferServers(const QMap<std::uint16_t, TransferWorld> &servers)
{
    GameWindowHost *host = GameWindowHost::Current();
    if (!host)
        return;
    host->ShowWindow(WindowId::TransferServer, true, false);
    // The servers are handed over between the two calls, so the list is filled before the final
    // request to show it.
    if (host->transferServerWindow)
        host->transferServerWindow->SetServers(servers);
    host->ShowWindow(WindowId::TransferServer, true, true);
}

// Does not open the window: an error that arrives when it is gone is dropped.
void ClientAccountWindows::ShowTransferError(const QString &text)
{
    GameWindowHost *host = GameWindowHost::Current();
    if (host && host->transferServerWindow)
        host->transferServerWindow->ShowError(text);
}

// There are no contents to hand over, so a single ShowWindow call is enough.
void ClientAccountWindows::ShowGoldTransfer()
{
    if (GameWindowHost *host = GameWindowHost::Current())
        host->ShowWindow(WindowId::GoldTransfer, true, true);
}

void ClientAccountWindows::ShowChangeName()
{
    if (GameWindowHost *host = GameWindowHost::Current())
        host->ShowWindow(WindowId::ChangeName, true, true);
}

void ClientAccountWindows::SetDeviceCodeStatus(std::uint8_t subCode)
{
    // The code window belongs to the login window and may be absent while that one exists, so both
    // are tested.
    if (g_loginWindow && g_loginWindow->DeviceCodeWindow())
        g_loginWindow->DeviceCodeWindow()->SetStatus(subCode);
}

void ClientAccountWindows::SetDeviceCodeMessage(std::uint32_t textId)
{
    // Goes to the login window itself, so unlike SetDeviceCodeStatus it does not depend on the
    // code window being there.
    if (g_loginWindow)
        g_loginWindow->SetDeviceCodeMessage(textId);
}

void ClientAccountWindows::ShowDeviceCode(bool show)
{
    if (g_loginWindow)
        g_loginWindow->ShowDeviceCode(show);
}

void ClientAccountWindows::GoOffline()
{
    if (GameWindowHost *host = GameWindowHost::Current())
        host->GoOffline();
}
