/*
 * Carries the forge messages over to two windows of the GameWindowHost: the recipe window and the
 * progress window of a running order. OpenForge and StartForgeProgress show their window, fill it
 * and show it again activated. The other calls look the pointer up each time and are dropped while
 * it is null, so a queue record that arrives before OpenForge is not remembered.
 */
#include "ui/dialogs/equipment/ClientForgeWindows.h"

#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/equipment/dlg_forge_make.h"
#include "ui/dialogs/equipment/dlg_forja.h"

// Kept by reference for every later call, so the host must outlive this object.
ClientForgeWindows::ClientForgeWindows(GameWindowHost &host) : m_host(host) {}

void ClientForgeWindows::OpenForge(std::uint32_t titleTextId, std::uint8_t vocationSwitch, std::uint8_t tierSwitch,
                                   bool raritySwitch, const std::vector<std::uint32_t> &categories,
                                   const ForgeRecipeMap &recipes, const ForgeCounts *counts,
                                   const ForgeStationInfo &station)
{
    GameWindowHost &windows = m_host;
    windows.ShowForja(true, false, true);
    // Read only after the first show, so a window that call brings up is filled as well. The
    // counts pointer is handed on untested.
    if (dlg_forja *forge = windows.forjaWindow)
        forge->Open(titleTextId, vocationSwitch, tierSwitch, raritySwitch, categories, recipes, counts, station);
    windows.ShowForja(true, true, true);
}

void ClientForgeWindows::SetForgeQueueState(const ForgeQueueInfo &info)
{
    if (dlg_forja *forge = m_host.forjaWindow)
        forge->SetQueueState(info);
}

void ClientForgeWindows::SetForgeQueueIdle(const ForgeQueueInfo &info)
{
    if (dlg_forja *forge = m_host.forjaWindow)
        forge->SetQueueIdle(info);
}

void ClientForgeWindows::SetForgeQueueJobs(const ForgeQueueInfo &info)
{
    if (dlg_forja *forge = m_host.forjaWindow)
        forge->SetQueueJobs(info);
}

void ClientForgeWindows::SetForgeTimeFactors(std::uint8_t stationId, std::uint32_t direct, std::uint32_t queue)
{
    if (dlg_forja *forge = m_host.forjaWindow)
        forge->SetTimeFactors(stationId, direct, queue);
}

// Opens the progress window, which must exist before AddForgeResult can add to it. Start runs
// between the two shows, so the activated window already has the new order's type, count and time.
void ClientForgeWindows::StartForgeProgress(std::uint32_t itemTypeId, std::uint32_t count,
                                            std::uint32_t secondsPerItem)
{
    GameWindowHost &windows = m_host;
    windows.ShowWindow(WindowId::ForgeMake, true, false);
    if (dlg_forge_make *progress = windows.forgeMakeWindow)
        progress->Start(itemTypeId, count, secondsPerItem);
    windows.ShowWindow(WindowId::ForgeMake, true, true);
}

void ClientForgeWindows::AddForgeResult(std::uint8_t result)
{
    if (dlg_forge_make *progress = m_host.forgeMakeWindow)
        progress->AddResult(result);
}
