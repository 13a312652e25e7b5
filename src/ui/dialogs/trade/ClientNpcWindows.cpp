/*
 * Passes the NPC calls on to the window manager or to the trade and vocation windows it holds.
 * Talk and closing are left to the manager whole, while the two opening calls here show, fill and
 * then activate their window.
 */
#include "ui/dialogs/trade/ClientNpcWindows.h"

#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/trade/dlg_npc_change_vocation.h"
#include "ui/dialogs/trade/dlg_npc_trade.h"

ClientNpcWindows::ClientNpcWindows(GameWindowHost &host) : m_host(host) {}

void ClientNpcWindows::CloseServerDialogs() { m_host.CloseServerDialogs(); }

void ClientNpcWindows::OpenNpcTalk(std::uint32_t npcId, const QString &question, const QStringList &answers)
{
    m_host.OpenNpcTalk(npcId, question, answers);
}

void ClientNpcWindows::OpenNpcTrade(std::uint32_t npcId, const QString &text, std::uint32_t defaultMaximum,
                                    const ItemTradeList &buy, const ItemTradeList &sell, bool storageChoice)
{
    GameWindowHost &windows = m_host;
    windows.ShowWindow(WindowId::NpcTrade, true, false);
    // Read only after the first ShowWindow, which may be what creates the window. If there is
    // still none, the offer is dropped.
    if (dlg_npc_trade *trade = windows.npcTradeWindow)
        trade->Open(npcId, text, defaultMaximum, buy, sell, storageChoice);
    windows.ShowWindow(WindowId::NpcTrade, true, true);
}

void ClientNpcWindows::UpdateNpcTradeOwnedCounts(const QMap<std::uint32_t, std::uint32_t> &counts)
{
    // Refreshes a trade already open and never opens one, so counts that arrive without a window
    // have no effect.
    if (dlg_npc_trade *trade = m_host.npcTradeWindow)
        trade->UpdateOwnedCounts(counts);
}

void ClientNpcWindows::OpenVocationChange(std::uint32_t npcId, const QString &text, const VocationOffer &offer)
{
    GameWindowHost &windows = m_host;
    windows.ShowWindow(WindowId::NpcChangeVocation, true, false);
    if (dlg_npc_change_vocation *vocation = windows.npcChangeVocationWindow)
        vocation->Open(npcId, text, offer);
    windows.ShowWindow(WindowId::NpcChangeVocation, true, true);
}
