/*
 * Passes each call on to the cyclopedia, the kill tracker or the loot tracker through the pointers
 * the window manager keeps. The pointer is read again on each call, so no stale window is held
 * here. A null pointer means the window is not there, and the call is dropped: nothing is stored
 * for a window opened later.
 */
#include "ui/main/ClientBestiaryWindows.h"

#include "ui/dialogs/bestiary/dlg_cyclopedia.h"
#include "ui/dialogs/bestiary/dlg_tracker.h"
#include "ui/dialogs/bestiary/dlg_trackerDrop.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

ClientBestiaryWindows::ClientBestiaryWindows(MainWindow &main) : m_main(main) {}

void ClientBestiaryWindows::RequestKillTrackerUpdate()
{
    if (dlg_tracker *tracker = m_main.Windows().trackerWindow)
        tracker->RequestUpdate();
}

void ClientBestiaryWindows::RequestLootTrackerRebuild()
{
    // The loot tracker has its own pointer, trackerDropWindow; trackerWindow is the kill tracker.
    if (dlg_trackerDrop *tracker = m_main.Windows().trackerDropWindow)
        tracker->RequestRebuild();
}

void ClientBestiaryWindows::RefreshMobIfShown(std::uint32_t mobId)
{
    if (dlg_cyclopedia *cyclopedia = m_main.Windows().cyclopediaWindow)
        cyclopedia->RefreshMobIfShown(mobId);
}

void ClientBestiaryWindows::RefreshCategories()
{
    if (dlg_cyclopedia *cyclopedia = m_main.Windows().cyclopediaWindow)
        cyclopedia->RefreshCategories();
}

void ClientBestiaryWindows::SetLootTrackChecked(std::uint32_t itemTypeId, std::uint8_t state)
{
    if (dlg_cyclopedia *cyclopedia = m_main.Windows().cyclopediaWindow)
        cyclopedia->SetLootTrackChecked(itemTypeId, state);
}

void ClientBestiaryWindows::ShowLootFlags()
{
    if (dlg_cyclopedia *cyclopedia = m_main.Windows().cyclopediaWindow)
        cyclopedia->ShowLootFlags();
}
