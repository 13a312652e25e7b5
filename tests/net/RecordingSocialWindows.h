#pragma once
// The friend and guild messages' windows as their test sees them: every
// call one line, a guild list as "id:name|leader|..." items in map order.

#include "net/SocialWindows.h"

#include <QStringList>

class RecordingSocialWindows : public SocialWindows
{
public:
    QStringList calls;

    static QString Guilds(const GuildList &list)
    {
        QStringList items;
        for (const auto &[id, g] : list)
            items << QStringLiteral("%1:%2|%3|%4|%5|%6|%7|%8|%9")
                         .arg(id)
                         .arg(g.name, g.leader)
                         .arg(g.minLevel)
                         .arg(g.maxMembers)
                         .arg(g.memberCount)
                         .arg(g.shield)
                         .arg(g.level)
                         .arg(g.recruiting);
        return items.join(QLatin1Char(' '));
    }
    static QString Guild(const GuildInfo &g)
    {
        QStringList members;
        for (const auto &[id, m] : g.members)
            members << QStringLiteral("%1:%2|%3|%4|%5|%6|%7")
                           .arg(id)
                           .arg(m->name)
                           .arg(m->rank)
                           .arg(m->extra1)
                           .arg(m->extra2)
                           .arg(m->level)
                           .arg(m->vocation);
        return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                   .arg(g.id)
                   .arg(g.name, g.description, g.leader)
                   .arg(g.creationTime, 0, 'f', 0)
                   .arg(g.minLevel)
                   .arg(g.shield)
                   .arg(g.level)
                   .arg(g.memberCount)
               + QStringLiteral("|%1|%2|%3|%4|%5|%6|%7|%8 ")
                     .arg(g.maxMembers)
                     .arg(g.recruiting)
                     .arg(g.experience)
                     .arg(g.extra1)
                     .arg(g.experiencePercent)
                     .arg(g.ownMemberId)
                     .arg(g.extra2)
                     .arg(g.ownRank)
               + members.join(QLatin1Char(' '));
    }
    static QString Invites(const GuildInviteList &list)
    {
        QStringList items;
        for (const auto &[id, e] : list)
            items << QStringLiteral("%1:%2|%3|%4|%5|%6|%7|%8|%9")
                         .arg(id)
                         .arg(e.guildName, e.leaderName, e.playerName)
                         .arg(e.level)
                         .arg(e.memberCount)
                         .arg(e.maxMembers)
                         .arg(e.shield)
                         .arg(e.kind);
        return items.join(QLatin1Char(' '));
    }

    void RebuildVip() override { calls << QStringLiteral("rebuild"); }
    void UpdateVipEntry(const QString &name, const QString &description, uint8_t mark) override
    {
        calls << QStringLiteral("update %1|%2|%3").arg(name, description).arg(mark);
    }
    void ShowGuildSearch(const GuildList &results) override { calls << QStringLiteral("search ") + Guilds(results); }
    void RefillGuildSearch(const GuildList &results) override { calls << QStringLiteral("refill ") + Guilds(results); }
    void ShowGuild(const GuildInfo &guild) override { calls << QStringLiteral("guild ") + Guild(guild); }
    void ShowGuildInvites(uint8_t listKind, const GuildInviteList &entries) override
    {
        calls << QStringLiteral("invites %1 ").arg(listKind) + Invites(entries);
    }
    void SetGuildMemberRank(uint32_t memberId, uint8_t rank) override
    {
        calls << QStringLiteral("rank %1|%2").arg(memberId).arg(rank);
    }
    void RemoveGuildMember(uint32_t memberId) override { calls << QStringLiteral("remove %1").arg(memberId); }
    void SetGuildOptions(uint16_t shield, uint8_t recruiting, uint16_t minLevel, const QString &description) override
    {
        calls << QStringLiteral("options %1|%2|%3|%4").arg(shield).arg(recruiting).arg(minLevel).arg(description);
    }
    void CloseGuild() override { calls << QStringLiteral("close"); }
};
