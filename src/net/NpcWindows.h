#pragma once
// What the NPC messages tell the windows: a step of a conversation, a trade
// offer and the counts owned for it, a vocation offer, and the closing of
// every window the server opened. Registered as core/GameStateWindows.h
// tells. User-interface thread only.

#include "base/Registered.h"
#include "net/ItemTrade.h"
#include "net/VocationProgress.h"

#include <QMap>
#include <cstdint>

class QString;
class QStringList;

class NpcWindows : public Registered<NpcWindows>
{
public:
    virtual ~NpcWindows() = default;

    // WindowManager::CloseServerDialogs.
    virtual void CloseServerDialogs() = 0;
    // WindowManager::OpenNpcTalk.
    virtual void OpenNpcTalk(std::uint32_t npcId, const QString &question, const QStringList &answers) = 0;
    // WindowManager::ShowNpcTrade, dlg_npc_trade::Open, then shown activated.
    virtual void OpenNpcTrade(std::uint32_t npcId, const QString &text, std::uint32_t defaultMaximum,
                              const ItemTradeList &buy, const ItemTradeList &sell, bool storageChoice) = 0;
    // dlg_npc_trade::UpdateOwnedCounts, while the trade window exists.
    virtual void UpdateNpcTradeOwnedCounts(const QMap<std::uint32_t, std::uint32_t> &counts) = 0;
    // WindowManager::ShowNpcChangeVocation, dlg_npc_change_vocation::Open,
    // then shown activated.
    virtual void OpenVocationChange(std::uint32_t npcId, const QString &text, const VocationOffer &offer) = 0;
};
