/*
 * Turns friend and guild calls into work on the windows the host points to. The pointers are read
 * afresh in each call and tested, because a window may not be there. Calls that show something ask
 * the host for the window, fill it and then ask again with the last argument true, while calls
 * that only change what is shown do nothing without their window.
 */
#include "ui/dialogs/social/ClientSocialWindows.h"

#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/social/dlg_guild.h"
#include "ui/dialogs/social/dlg_guild_invites.h"
#include "ui/dialogs/social/dlg_guild_search.h"
#include "ui/dialogs/social/dlg_vip.h"

ClientSocialWindows::ClientSocialWindows(GameWindowHost &host) : m_host(host) {}

void ClientSocialWindows::RebuildVip()
{
    if (dlg_vip *vip = m_host.vipWindow) {
        vip->Rebuild();
        // update() only queues a repaint, so the rows are rebuilt before the list is painted
        // again.
        vip->update();
    }
}

void ClientSocialWindows::UpdateVipEntry(const QString &name, const QString &description, uint8_t mark)
{
    if (dlg_vip *vip = m_host.vipWindow)
        vip->UpdateEntry(name, description, mark);
}

void ClientSocialWindows::ShowGuildSearch(const GuildList &results)
{
    GameWindowHost &w = m_host;
    w.ShowWindow(WindowId::GuildSearch, true, false);
    // Read after ShowWindow, which may be what sets the pointer. If it is still null, the results
    // are dropped.
    if (!w.guildSearchWindow)
        return;
    w.guildSearchWindow->SetResults(results);
    w.ShowWindow(WindowId::GuildSearch, true, true);
}

void ClientSocialWindows::RefillGuildSearch(const GuildList &results)
{
    // Unlike ShowGuildSearch, this never brings the window up: results that arrive without one are
    // dropped.
    if (dlg_guild_search *search = m_host.guildSearchWindow)
        search->SetResults(results);
}

void ClientSocialWindows::ShowGuild(const GuildInfo &guild)
{
    GameWindowHost &w = m_host;
    w.ShowWindow(WindowId::GuildSearch, false, false);
    w.ShowWindow(WindowId::GuildCreate, false, false);
    w.ShowWindow(WindowId::GuildInvites, false, false);
    w.ShowWindow(WindowId::Guild, true, false);
    if (!w.guildWindow)
        return;
    w.guildWindow->SetGuild(guild);
    w.ShowWindow(WindowId::Guild, true, true);
}

void ClientSocialWindows::ShowGuildInvites(uint8_t listKind, const GuildInviteList &entries)
{
    GameWindowHost &w = m_host;
    w.ShowWindow(WindowId::GuildInvites, true, false);
    if (!w.guildInvitesWindow)
        return;
    // The kind goes in before the entries, so SetEntries already runs with the new kind in place.
    w.guildInvitesWindow->SetListKind(listKind);
    w.guildInvitesWindow->SetEntries(entries);
    w.ShowWindow(WindowId::GuildInvites, true, true);
}

void ClientSocialWindows::SetGuildMemberRank(uint32_t memberId, uint8_t rank)
{
    if (dlg_guild *guild = m_host.guildWindow)
        guild->SetMemberRank(memberId, rank);
}

void ClientSocialWindows::RemoveGuildMember(uint32_t memberId)
{
    if (dlg_guild *guild = m_host.guildWindow)
        guild->RemoveMember(memberId);
}

void ClientSocialWindows::SetGuildOptions(uint16_t shield, uint8_t recruiting, uint16_t minLevel,
                                          const QString &description)
{
    if (dlg_guild *guild = m_host.guildWindow)
        guild->SetGuildOptions(shield, recruiting, minLevel, description);
}

void ClientSocialWindows::CloseGuild() { m_host.ShowWindow(WindowId::Guild, false, true); }
