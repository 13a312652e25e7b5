#pragma once
// What the game state asks of the floating windows and the hotkey bar: the
// windows saved open, reopened when the world is entered, and the views of
// the party and of the hotkeys, refreshed when they change.
//
// The pattern by which every lower folder reaches a window, never including
// ui/ or render/:
// - the folder declares one small interface per family of calls (this one;
//   net/AccountWindows.h, MapWindows.h, CreatureWindows.h, PlayerWindows.h
//   for the message families), derived from Registered, each method named
//   after the window call it stands for; callers ask Instance() and do
//   nothing while it is null;
// - the window side implements it in one class (ui/main/Client...Windows, or
//   the unit of the window it fills), which the window manager owns, so it
//   is registered from the moment the main window is made;
// - a test makes a recording fake of it (tests/support/net/RecordingWindows.h),
//   which takes the real one's place while it lives.
// User-interface thread only.

#include "base/Registered.h"

#include <cstdint>

class GameStateWindows : public Registered<GameStateWindows>
{
public:
    virtual ~GameStateWindows() = default;

    // WindowManager::ShowChat, ShowMinimap, ShowBattle, ShowParty and
    // ShowInventory: the persistent windows and the equipment window.
    virtual void ShowChat(bool show) = 0;
    virtual void ShowMinimap(bool show) = 0;
    virtual void ShowBattle(bool show) = 0;
    virtual void ShowParty(bool show) = 0;
    virtual void ShowInventory(bool show) = 0;
    // WindowManager::ShowVip, ShowTracker and ShowTrackerDrop.
    virtual void ShowVip(bool show, bool activate) = 0;
    virtual void ShowTracker(bool show, bool activate) = 0;
    virtual void ShowTrackerDrop(bool show, bool activate) = 0;
    // MainWindow::UpdateMinimap: repaints the minimap window.
    virtual void UpdateMinimap() = 0;
    // dlg_party::RequestUpdate, with rebuild for a changed member list.
    virtual void RequestPartyUpdate(bool rebuild) = 0;
    // dlg_big_minimap::UpdatePartyMember and RemovePartyMember, when the big
    // map exists.
    virtual void UpdateBigMapPartyMember(uint32_t creatureId) = 0;
    virtual void RemoveBigMapPartyMember(uint32_t creatureId) = 0;
    // MainWindow::UpdateHotkeyButton: repaints one hotkey-bar button.
    virtual void UpdateHotkeyButton(uint8_t index) = 0;
    // MainWindow::DropCachedText: the game view forgets a cached text image.
    virtual void DropCachedText(uint32_t textId) = 0;
    // ChatModel::ClearAllChannels, then dlg_chat::SelectChannel of the
    // default channel: the channels stay open without their lines.
    virtual void ClearAllChannels() = 0;
};
