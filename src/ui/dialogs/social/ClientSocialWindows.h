#pragma once
// The friend and guild messages' calls, on the friend list and the four
// guild windows of the window manager that owns it. Registered while it
// exists. User-interface thread only.

#include "net/SocialWindows.h"

class GameWindowHost;

class ClientSocialWindows : public SocialWindows
{
public:
    explicit ClientSocialWindows(GameWindowHost &host);

    void RebuildVip() override;
    void UpdateVipEntry(const QString &name, const QString &description, uint8_t mark) override;
    void ShowGuildSearch(const GuildList &results) override;
    void RefillGuildSearch(const GuildList &results) override;
    void ShowGuild(const GuildInfo &guild) override;
    void ShowGuildInvites(uint8_t listKind, const GuildInviteList &entries) override;
    void SetGuildMemberRank(uint32_t memberId, uint8_t rank) override;
    void RemoveGuildMember(uint32_t memberId) override;
    void SetGuildOptions(uint16_t shield, uint8_t recruiting, uint16_t minLevel, const QString &description) override;
    void CloseGuild() override;

private:
    GameWindowHost &m_host;
};
