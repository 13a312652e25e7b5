#pragma once
// One line of the guild invitations window: an invitation or an application,
// of the player's list (guild, leader) or of the guild's (a player's name).

#include <QString>
#include <cstdint>
#include <map>

struct GuildInviteInfo
{
    uint32_t id = 0;
    QString guildName;
    QString leaderName;
    QString playerName;
    uint16_t level = 0;  // a byte on the wire
    uint16_t memberCount = 0;
    uint16_t maxMembers = 0;
    uint16_t shield = 0;
    int32_t kind = 0;  // 1 an invitation, 0 an application
};

using GuildInviteList = std::map<uint32_t, GuildInviteInfo>;
