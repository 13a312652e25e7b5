#pragma once
// The windows the protocol object drives while the server talks to the
// account: the shared message box, the human check, the death screen, the
// server transfer, gold transfer and name change windows, the device-code
// window of the login window, and going offline. The window manager owns one; it is registered while it exists.
// Every call does nothing while its window (or the main window) does not
// exist. User-interface thread only.

#include "net/AccountWindows.h"

class ClientAccountWindows : public AccountWindows
{
public:
    void ShowServerMessage(const QString &title, const QString &text, std::uint32_t buttons,
                           std::uint32_t focus) override;
    void ShowNotice(const QString &title, const QString &text, std::uint32_t buttons, std::uint32_t focus) override;
    void ShowQuestion(std::uint32_t creatureId, std::uint32_t kind, const QString &text) override;
    void StartHumanCheck(std::uint16_t number, std::uint32_t limitMs) override;
    void RestartHumanCheck(std::uint32_t limitMs) override;
    void ShowDeadWithText(std::uint32_t countdownMs, const QString &text) override;
    void SetDeadText(const QString &text) override;
    void ShowTransferServers(const QMap<std::uint16_t, TransferWorld> &servers) override;
    void ShowTransferError(const QString &text) override;
    void ShowGoldTransfer() override;
    void ShowChangeName() override;
    void SetDeviceCodeStatus(std::uint8_t subCode) override;
    void SetDeviceCodeMessage(std::uint32_t textId) override;
    void ShowDeviceCode(bool show) override;
    void GoOffline() override;
};
