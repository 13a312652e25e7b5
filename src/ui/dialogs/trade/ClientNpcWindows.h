#pragma once
// The NPC messages' calls, on the window manager and the NPC windows:
// opening in three steps (shown without activation, filled, shown
// activated). The window manager owns it; it is registered while it exists.
// User-interface thread only.

#include "net/NpcWindows.h"

class GameWindowHost;

class ClientNpcWindows : public NpcWindows
{
public:
    explicit ClientNpcWindows(GameWindowHost &host);

    void CloseServerDialogs() override;
    void OpenNpcTalk(std::uint32_t npcId, const QString &question, const QStringList &answers) override;
    void OpenNpcTrade(std::uint32_t npcId, const QString &text, std::uint32_t defaultMaximum,
                      const ItemTradeList &buy, const ItemTradeList &sell, bool storageChoice) override;
    void UpdateNpcTradeOwnedCounts(const QMap<std::uint32_t, std::uint32_t> &counts) override;
    void OpenVocationChange(std::uint32_t npcId, const QString &text, const VocationOffer &offer) override;

private:
    GameWindowHost &m_host;
};
