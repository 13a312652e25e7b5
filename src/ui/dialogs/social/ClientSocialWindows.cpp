#include "ui/dialogs/social/ClientSocialWindows.h"

#include "ui/dialogs/social/dlg_guild.h"
#include "ui/dialogs/social/dlg_guild_invites.h"
#include "ui/dialogs/social/dlg_guild_search.h"
#include "ui/dialogs/social/dlg_vip.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

ClientSocialWindows::ClientSocialWindows(MainWindow &main) : m_main(main) {}

void ClientSocialWindows::RebuildVip()
{
    if (dlg_vip *vip = m_main.Windows().vipWindow) {
        vip->Rebuild();
        vip->update();
    }
}

void ClientSocialWindows::UpdateVipEntry(const QString &name, const QString &description, uint8_t mark)
{
    if (dlg_vip *vip = m_main.Windows().vipWindow)
        vip->UpdateEntry(name, description, mark);
}

void ClientSocialWindows::ShowGuildSearch(const GuildList &results)
{
    WindowManager &w = m_main.Windows();
    w.ShowGuildSearch(true, false);
    if (!w.guildSearchWindow)
        return;
    w.guildSearchWindow->SetResults(results);
    w.ShowGuildSearch(true, true);
}

void ClientSocialWindows::RefillGuildSearch(const GuildList &results)
{
    if (dlg_guild_search *search = m_main.Windows().guildSearchWindow)
        search->SetResults(results);
}

void ClientSocialWindows::ShowGuild(const GuildInfo &guild)
{
    WindowManager &w = m_main.Windows();
    w.ShowGuildSearch(false, false);
    w.ShowGuildCreate(false, false);
    w.ShowGuildInvites(false, false);
    w.ShowGuild(true, false);
    if (!w.guildWindow)
        return;
    w.guildWindow->SetGuild(guild);
    w.ShowGuild(true, true);
}

void ClientSocialWindows::ShowGuildInvites(uint8_t listKind, const GuildInviteList &entries)
{
    WindowManager &w = m_main.Windows();
    w.ShowGuildInvites(true, false);
    if (!w.guildInvitesWindow)
        return;
    w.guildInvitesWindow->SetListKind(listKind);
    w.guildInvitesWindow->SetEntries(entries);
    w.ShowGuildInvites(true, true);
}

void ClientSocialWindows::SetGuildMemberRank(uint32_t memberId, uint8_t rank)
{
    if (dlg_guild *guild = m_main.Windows().guildWindow)
        guild->SetMemberRank(memberId, rank);
}

void ClientSocialWindows::RemoveGuildMember(uint32_t memberId)
{
    if (dlg_guild *guild = m_main.Windows().guildWindow)
        guild->RemoveMember(memberId);
}

void ClientSocialWindows::SetGuildOptions(uint16_t shield, uint8_t recruiting, uint16_t minLevel,
                                          const QString &description)
{
    if (dlg_guild *guild = m_main.Windows().guildWindow)
        guild->SetGuildOptions(shield, recruiting, minLevel, description);
}

void ClientSocialWindows::CloseGuild() { m_main.Windows().ShowGuild(false, true); }
