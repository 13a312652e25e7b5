/*
 * Turns the game state's requests into calls on the main window and its window manager. Showing,
 * hiding and the small minimap's update go to the manager, and the hotkey button and cached text
 * go to the main window. Party and big map updates need the window itself, so they are dropped
 * while its pointer is null. Clearing the chat also touches the shared chat model, which is used
 * with or without a chat window.
 */
#include "ui/main/ClientGameStateWindows.h"

#include "ui/dialogs/minimap/dlg_big_minimap.h"
#include "ui/dialogs/social/ChatModel.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "ui/dialogs/social/dlg_party.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

ClientGameStateWindows::ClientGameStateWindows(MainWindow &main) : m_main(main) {}

void ClientGameStateWindows::ShowChat(bool show) { m_main.Windows().ShowChat(show); }
void ClientGameStateWindows::ShowMinimap(bool show) { m_main.Windows().ShowMinimap(show); }
void ClientGameStateWindows::ShowBattle(bool show) { m_main.Windows().ShowBattle(show); }
void ClientGameStateWindows::ShowParty(bool show) { m_main.Windows().ShowParty(show); }
void ClientGameStateWindows::ShowInventory(bool show) { m_main.Windows().ShowInventory(show); }
void ClientGameStateWindows::ShowVip(bool show, bool activate) { m_main.Windows().ShowVip(show, activate); }
void ClientGameStateWindows::ShowTracker(bool show, bool activate) { m_main.Windows().ShowTracker(show, activate); }

void ClientGameStateWindows::ShowTrackerDrop(bool show, bool activate)
{
    m_main.Windows().ShowTrackerDrop(show, activate);
}

void ClientGameStateWindows::UpdateMinimap() { m_main.Windows().UpdateMinimap(); }

void ClientGameStateWindows::RequestPartyUpdate(bool rebuild)
{
    if (dlg_party *party = m_main.Windows().partyWindow)
        party->RequestUpdate(rebuild);
}

void ClientGameStateWindows::UpdateBigMapPartyMember(uint32_t creatureId)
{
    if (dlg_big_minimap *bigMap = m_main.Windows().bigMinimapWindow)
        bigMap->UpdatePartyMember(creatureId);
}

void ClientGameStateWindows::RemoveBigMapPartyMember(uint32_t creatureId)
{
    if (dlg_big_minimap *bigMap = m_main.Windows().bigMinimapWindow)
        bigMap->RemovePartyMember(creatureId);
}

void ClientGameStateWindows::UpdateHotkeyButton(uint8_t index) { m_main.UpdateHotkeyButton(index); }

void ClientGameStateWindows::DropCachedText(uint32_t textId) { m_main.DropCachedText(textId); }

void ClientGameStateWindows::ClearAllChannels()
{
    // The model is cleared first and even without a chat window, so no old channels stay in it. An
    // existing window is then moved to the default channel, as the one it was showing may be gone.
    ChatModel::Instance().ClearAllChannels();
    if (dlg_chat *chat = m_main.Windows().chatWindow)
        chat->SelectChannel(ChatModel::kDefaultChannel, QString());
}
