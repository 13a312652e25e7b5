#pragma once
// What the friend and guild messages tell the social windows: the friend
// list rebuilt or one of its rows changed, and the four guild windows
// opened, filled and closed. Registered as core/GameStateWindows.h tells.
// User-interface thread only.

#include "base/Registered.h"
#include "core/GuildInfo.h"
#include "core/GuildInviteInfo.h"

#include <QString>
#include <cstdint>

class SocialWindows : public Registered<SocialWindows>
{
public:
    virtual ~SocialWindows() = default;

    // dlg_vip::Rebuild and a repaint, while the friend list is open.
    virtual void RebuildVip() = 0;
    // dlg_vip::UpdateEntry, while the friend list is open.
    virtual void UpdateVipEntry(const QString &name, const QString &description, uint8_t mark) = 0;

    // A guild list: the search window is made, given it, shown and activated.
    virtual void ShowGuildSearch(const GuildList &results) = 0;
    // dlg_guild_search::SetResults, while the search window is open.
    virtual void RefillGuildSearch(const GuildList &results) = 0;
    // The guild: the search, create and invitations windows close; the guild
    // window is made, given it (dlg_guild::SetGuild), shown and activated.
    virtual void ShowGuild(const GuildInfo &guild) = 0;
    // The invitations window is made, set to the list kind (1 the player's,
    // 0 the guild's), given the entries, shown and activated.
    virtual void ShowGuildInvites(uint8_t listKind, const GuildInviteList &entries) = 0;
    // dlg_guild::SetMemberRank, RemoveMember and SetGuildOptions, while the
    // guild window is open.
    virtual void SetGuildMemberRank(uint32_t memberId, uint8_t rank) = 0;
    virtual void RemoveGuildMember(uint32_t memberId) = 0;
    virtual void SetGuildOptions(uint16_t shield, uint8_t recruiting, uint16_t minLevel,
                                 const QString &description) = 0;
    // The guild window closes.
    virtual void CloseGuild() = 0;
};
