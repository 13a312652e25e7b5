#include "ui/dialogs/equipment/ClientForgeWindows.h"

#include "ui/dialogs/equipment/dlg_forge_make.h"
#include "ui/dialogs/equipment/dlg_forja.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

ClientForgeWindows::ClientForgeWindows(MainWindow &main) : m_main(main) {}

void ClientForgeWindows::OpenForge(std::uint32_t titleTextId, std::uint8_t vocationSwitch, std::uint8_t tierSwitch,
                                   bool raritySwitch, const std::vector<std::uint32_t> &categories,
                                   const ForgeRecipeMap &recipes, const ForgeCounts *counts,
                                   const ForgeStationInfo &station)
{
    WindowManager &windows = m_main.Windows();
    windows.ShowForja(true, false, true);
    if (dlg_forja *forge = windows.forjaWindow)
        forge->Open(titleTextId, vocationSwitch, tierSwitch, raritySwitch, categories, recipes, counts, station);
    windows.ShowForja(true, true, true);
}

void ClientForgeWindows::SetForgeQueueState(const ForgeQueueInfo &info)
{
    if (dlg_forja *forge = m_main.Windows().forjaWindow)
        forge->SetQueueState(info);
}

void ClientForgeWindows::SetForgeQueueIdle(const ForgeQueueInfo &info)
{
    if (dlg_forja *forge = m_main.Windows().forjaWindow)
        forge->SetQueueIdle(info);
}

void ClientForgeWindows::SetForgeQueueJobs(const ForgeQueueInfo &info)
{
    if (dlg_forja *forge = m_main.Windows().forjaWindow)
        forge->SetQueueJobs(info);
}

void ClientForgeWindows::SetForgeTimeFactors(std::uint8_t stationId, std::uint32_t direct, std::uint32_t queue)
{
    if (dlg_forja *forge = m_main.Windows().forjaWindow)
        forge->SetTimeFactors(stationId, direct, queue);
}

void ClientForgeWindows::StartForgeProgress(std::uint32_t itemTypeId, std::uint32_t count,
                                            std::uint32_t secondsPerItem)
{
    WindowManager &windows = m_main.Windows();
    windows.ShowForgeMake(true, false);
    if (dlg_forge_make *progress = windows.forgeMakeWindow)
        progress->Start(itemTypeId, count, secondsPerItem);
    windows.ShowForgeMake(true, true);
}

void ClientForgeWindows::AddForgeResult(std::uint8_t result)
{
    if (dlg_forge_make *progress = m_main.Windows().forgeMakeWindow)
        progress->AddResult(result);
}
