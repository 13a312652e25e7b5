#pragma once
// The game state's windows as a test sees them: every call recorded as one
// line, for as long as the fake lives.

#include "core/GameStateWindows.h"

#include <QStringList>

class RecordingGameStateWindows : public GameStateWindows
{
public:
    QStringList calls;

    void ShowChat(bool show) override { Note("Chat", show); }
    void ShowMinimap(bool show) override { Note("Minimap", show); }
    void ShowBattle(bool show) override { Note("Battle", show); }
    void ShowParty(bool show) override { Note("Party", show); }
    void ShowInventory(bool show) override { Note("Inventory", show); }
    void ShowVip(bool show, bool activate) override { Note("Vip", show, activate); }
    void ShowTracker(bool show, bool activate) override { Note("Tracker", show, activate); }
    void ShowTrackerDrop(bool show, bool activate) override { Note("TrackerDrop", show, activate); }
    void UpdateMinimap() override { calls << QStringLiteral("minimap repaint"); }
    void RequestPartyUpdate(bool rebuild) override { calls << QStringLiteral("party update %1").arg(rebuild); }
    void UpdateBigMapPartyMember(uint32_t id) override { calls << QStringLiteral("big map member %1").arg(id); }
    void RemoveBigMapPartyMember(uint32_t id) override { calls << QStringLiteral("big map member %1 gone").arg(id); }
    void UpdateHotkeyButton(uint8_t index) override { calls << QStringLiteral("hotkey button %1").arg(index); }
    void DropCachedText(uint32_t textId) override { calls << QStringLiteral("drop text %1").arg(textId); }
    void ClearAllChannels() override { calls << QStringLiteral("chat channels cleared"); }

private:
    // "shown", "hidden", or "made" for a window made without activation,
    // which stays hidden as the real one does.
    void Note(const char *window, bool show, bool activate = true)
    {
        const char *what = !show ? "hidden" : activate ? "shown" : "made";
        calls << QStringLiteral("%1 %2").arg(QLatin1String(window), QLatin1String(what));
    }
};
