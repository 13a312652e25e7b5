#include "ui/dialogs/login/ClientAccountWindows.h"

#include "core/ClientGlobals.h"
#include "net/GameConnection.h"
#include "ui/dialogs/login/dlg_check_human.h"
#include "ui/dialogs/login/dlg_dead.h"
#include "ui/dialogs/login/dlg_device_code.h"
#include "ui/dialogs/login/dlg_login.h"
#include "ui/dialogs/login/dlg_transfer_server.h"
#include "ui/dialogs/popups/dlg_question.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/dlg_messagebox.h"

void ClientAccountWindows::ShowServerMessage(const QString &title, const QString &text, std::uint32_t buttons,
                                             std::uint32_t focus)
{
    if (!g_messageBox)
        return;
    // The box answers the server with the button that closed it.
    if (MainWindow *main = MainWindow::Instance()) {
        main->ConnectMessageBoxClose();
    } else {
        dlg_messagebox::AnswerTo(g_messageBox, [](MESSAGEBOX_BUTTON button) {
            GameConnection::Instance().SendMessageBoxClosed(std::uint16_t(button));
        });
    }
    g_messageBox->ShowMessage(title, text, int(buttons), int(focus));
}

void ClientAccountWindows::ShowNotice(const QString &title, const QString &text, std::uint32_t buttons,
                                      std::uint32_t focus)
{
    dlg_messagebox::Notify(title, text, int(buttons), int(focus));
}

void ClientAccountWindows::ShowQuestion(std::uint32_t creatureId, std::uint32_t kind, const QString &text)
{
    MainWindow *window = MainWindow::Instance();
    if (!window)
        return;
    // A question still shown is replaced: it gets no answer.
    WindowManager &windows = window->Windows();
    windows.ShowQuestion(true, false);
    if (windows.questionWindow)
        windows.questionWindow->SetQuestion(creatureId, int32_t(kind), text);
    windows.ShowQuestion(true, true);
}

void ClientAccountWindows::StartHumanCheck(std::uint16_t number, std::uint32_t limitMs)
{
    MainWindow *window = MainWindow::Instance();
    if (!window)
        return;
    WindowManager &windows = window->Windows();
    windows.ShowCheckHuman(false, true);
    windows.ShowCheckHuman(true, false);
    if (windows.checkHumanWindow)
        windows.checkHumanWindow->Start(number, limitMs);
    windows.ShowCheckHuman(true, true);
}

void ClientAccountWindows::RestartHumanCheck(std::uint32_t limitMs)
{
    MainWindow *window = MainWindow::Instance();
    if (window && window->Windows().checkHumanWindow)
        window->Windows().checkHumanWindow->RestartCountdown(limitMs);
}

void ClientAccountWindows::ShowDeadWithText(std::uint32_t countdownMs, const QString &text)
{
    if (MainWindow *window = MainWindow::Instance())
        window->Windows().ShowDeadWithText(countdownMs, text);
}

void ClientAccountWindows::SetDeadText(const QString &text)
{
    MainWindow *window = MainWindow::Instance();
    if (window && window->Windows().deadWindow)
        window->Windows().deadWindow->SetText(text);
}

void ClientAccountWindows::ShowTransferServers(const QMap<std::uint16_t, TransferWorld> &servers)
{
    MainWindow *window = MainWindow::Instance();
    if (!window)
        return;
    WindowManager &windows = window->Windows();
    windows.ShowTransferServer(true, false);
    if (windows.transferServerWindow)
        windows.transferServerWindow->SetServers(servers);
    windows.ShowTransferServer(true, true);
}

void ClientAccountWindows::ShowTransferError(const QString &text)
{
    MainWindow *window = MainWindow::Instance();
    if (window && window->Windows().transferServerWindow)
        window->Windows().transferServerWindow->ShowError(text);
}

void ClientAccountWindows::ShowGoldTransfer()
{
    if (MainWindow *window = MainWindow::Instance())
        window->Windows().ShowGoldTransfer(true, true);
}

void ClientAccountWindows::ShowChangeName()
{
    if (MainWindow *window = MainWindow::Instance())
        window->Windows().ShowChangeName(true, true);
}

void ClientAccountWindows::SetDeviceCodeStatus(std::uint8_t subCode)
{
    if (g_loginWindow && g_loginWindow->DeviceCodeWindow())
        g_loginWindow->DeviceCodeWindow()->SetStatus(subCode);
}

void ClientAccountWindows::SetDeviceCodeMessage(std::uint32_t textId)
{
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
    if (MainWindow *window = MainWindow::Instance())
        window->GoOffline();
}
