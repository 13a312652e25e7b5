#include "ui/dialogs/trade/ClientNpcWindows.h"

#include "ui/dialogs/trade/dlg_npc_change_vocation.h"
#include "ui/dialogs/trade/dlg_npc_trade.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

ClientNpcWindows::ClientNpcWindows(MainWindow &main) : m_main(main) {}

void ClientNpcWindows::CloseServerDialogs() { m_main.Windows().CloseServerDialogs(); }

void ClientNpcWindows::OpenNpcTalk(std::uint32_t npcId, const QString &question, const QStringList &answers)
{
    m_main.Windows().OpenNpcTalk(npcId, question, answers);
}

void ClientNpcWindows::OpenNpcTrade(std::uint32_t npcId, const QString &text, std::uint32_t defaultMaximum,
                                    const ItemTradeList &buy, const ItemTradeList &sell, bool storageChoice)
{
    WindowManager &windows = m_main.Windows();
    windows.ShowNpcTrade(true, false);
    if (dlg_npc_trade *trade = windows.npcTradeWindow)
        trade->Open(npcId, text, defaultMaximum, buy, sell, storageChoice);
    windows.ShowNpcTrade(true, true);
}

void ClientNpcWindows::UpdateNpcTradeOwnedCounts(const QMap<std::uint32_t, std::uint32_t> &counts)
{
    if (dlg_npc_trade *trade = m_main.Windows().npcTradeWindow)
        trade->UpdateOwnedCounts(counts);
}

void ClientNpcWindows::OpenVocationChange(std::uint32_t npcId, const QString &text, const VocationOffer &offer)
{
    WindowManager &windows = m_main.Windows();
    windows.ShowNpcChangeVocation(true, false);
    if (dlg_npc_change_vocation *vocation = windows.npcChangeVocationWindow)
        vocation->Open(npcId, text, offer);
    windows.ShowNpcChangeVocation(true, true);
}
