#pragma once
// What the account messages ask of the login and account windows while the
// server drives them: the shared message box and the question box, the human
// check, the death window, the server transfer window, the gold transfer and
// name change windows, the device-code window of the login window, and going
// offline. Until an implementation is
// registered (core/GameStateWindows.h tells the pattern) the server's
// notices are read and have no visible effect.
//
// Each operation opens its window the way the window manager does (show
// without activation, fill, show with activation) unless it says otherwise.
// User-interface thread only.

#include "base/Registered.h"

#include <QMap>
#include <QString>
#include <cstdint>

// One world the server offers a character's move to.
struct TransferWorld
{
    std::uint16_t id = 0;
    QString name;
    QString country;        // "BR", "US" and "FR" have flags
    std::uint8_t kind = 0;  // 0 shows as peaceful, anything else as open
};

class AccountWindows : public Registered<AccountWindows>
{
public:
    virtual ~AccountWindows() = default;

    // The shared message box with the given MESSAGEBOX_BUTTON mask and
    // focus; closing it sends the button back (SendMessageBoxClosed).
    virtual void ShowServerMessage(const QString &title, const QString &text, std::uint32_t buttons,
                                   std::uint32_t focus) = 0;
    // The same box for the client's own notices: closing it answers nobody.
    virtual void ShowNotice(const QString &title, const QString &text, std::uint32_t buttons,
                            std::uint32_t focus) = 0;
    // The question box (kind 235 party invitation, 2077 trade invitation).
    virtual void ShowQuestion(std::uint32_t creatureId, std::uint32_t kind, const QString &text) = 0;
    // Closes an open human check and starts a new one (dlg_check_human::Start).
    virtual void StartHumanCheck(std::uint16_t number, std::uint32_t limitMs) = 0;
    // dlg_check_human::RestartCountdown, only while the window exists.
    virtual void RestartHumanCheck(std::uint32_t limitMs) = 0;
    // The death window, shown without activation (dlg_dead::Show).
    virtual void ShowDeadWithText(std::uint32_t countdownMs, const QString &text) = 0;
    // dlg_dead::SetText, only while the death window exists.
    virtual void SetDeadText(const QString &text) = 0;
    // dlg_transfer_server::SetServers, keyed by world id.
    virtual void ShowTransferServers(const QMap<std::uint16_t, TransferWorld> &servers) = 0;
    // dlg_transfer_server::ShowError, only while the window is open.
    virtual void ShowTransferError(const QString &text) = 0;
    // The gold transfer window (WindowManager::ShowGoldTransfer), shown and
    // activated.
    virtual void ShowGoldTransfer() = 0;
    // The name change window (WindowManager::ShowChangeName), shown and
    // activated.
    virtual void ShowChangeName() = 0;
    // The device-code window records the last sub-code, while it exists.
    virtual void SetDeviceCodeStatus(std::uint8_t subCode) = 0;
    // dlg_login::SetDeviceCodeMessage.
    virtual void SetDeviceCodeMessage(std::uint32_t textId) = 0;
    // dlg_login::ShowDeviceCode.
    virtual void ShowDeviceCode(bool show) = 0;
    // MainWindow::GoOffline; called from a zero-delay timer after the pump.
    virtual void GoOffline() = 0;
};
