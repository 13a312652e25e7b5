/*
 * Turns each account window call into a line of text, so a test can compare the whole sequence
 * with a list of strings. A line starts with the name of the call, then come its arguments, parted
 * by bars. Nothing here empties the list, so a test that reuses the object clears it itself.
 */
#pragma once
// The account windows as a test sees them: every call recorded as one line.

#include "net/AccountWindows.h"

#include <QStringList>

class RecordingWindows : public AccountWindows
{
public:
    QStringList calls;
    // The list of the latest transfer call; the recorded line holds only its size.
    QMap<std::uint16_t, TransferWorld> servers;

    void ShowServerMessage(const QString &title, const QString &text, std::uint32_t buttons,
                           std::uint32_t focus) override
    {
        // Title and text go in together, so a place marker inside the title is not filled with the
        // text. Title A, text B, buttons 1 and focus 0 give "message A|B|1|0".
        calls << QStringLiteral("message %1|%2|%3|%4").arg(title, text).arg(buttons).arg(focus);
    }
    void ShowNotice(const QString &title, const QString &text, std::uint32_t buttons, std::uint32_t focus) override
    {
        calls << QStringLiteral("notice %1|%2|%3|%4").arg(title, text).arg(buttons).arg(focus);
    }
    void ShowQuestion(std::uint32_t creatureId, std::uint32_t kind, const QString &text) override
    {
        calls << QStringLiteral("question %1|%2|%3").arg(creatureId).arg(kind).arg(text);
    }
    void StartHumanCheck(std::uint16_t number, std::uint32_t limitMs) override
    {
        calls << QStringLiteral("human check %1|%2").arg(number).arg(limitMs);
    }
    void RestartHumanCheck(std::uint32_t limitMs) override { calls << QStringLiteral("countdown %1").arg(limitMs); }
    void ShowDeadWithText(std::uint32_t countdownMs, const QString &text) override
    {
        // The text goes in last, so a percent sign and digit inside it stay as they are.
        calls << QStringLiteral("dead %1|%2").arg(countdownMs).arg(text);
    }
    void SetDeadText(const QString &text) override { calls << QStringLiteral("dead text %1").arg(text); }
    void ShowTransferServers(const QMap<std::uint16_t, TransferWorld> &list) override
    {
        servers = list;
        calls << QStringLiteral("transfer list %1").arg(list.size());
    }
    void ShowTransferError(const QString &text) override { calls << QStringLiteral("transfer error %1").arg(text); }
    void ShowGoldTransfer() override { calls << QStringLiteral("gold transfer"); }
    void ShowChangeName() override { calls << QStringLiteral("change name"); }
    void SetDeviceCodeStatus(std::uint8_t subCode) override { calls << QStringLiteral("device status %1").arg(subCode); }
    void SetDeviceCodeMessage(std::uint32_t textId) override
    {
        calls << QStringLiteral("device message %1").arg(textId);
    }
    // The flag is written as a number: true gives "device window 1".
    void ShowDeviceCode(bool show) override { calls << QStringLiteral("device window %1").arg(show); }
    void GoOffline() override { calls << QStringLiteral("offline"); }
};
