#pragma once
// One guild: the player's own (with its members, from the guild message) or
// a search result. Held by value; a copy shares the member records.

#include "core/GuildMemberInfo.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>

struct GuildInfo
{
    uint32_t id = 0;  // 0 in a record nobody filled
    QString name;
    QString description;
    QString leader;
    double creationTime = 0;  // seconds since 1970-01-01 UTC
    uint32_t minLevel = 0;
    uint32_t shield = 0;  // 0 to 3 name a picture; others none
    uint32_t level = 0;
    uint32_t memberCount = 0;
    uint32_t maxMembers = 0;
    uint8_t recruiting = 0;  // non-zero: joins directly; 0: applications
    uint8_t experiencePercent = 0;
    uint64_t experience = 0;
    uint64_t extra1 = 0;
    uint32_t ownMemberId = 0;
    uint64_t extra2 = 0;
    int32_t ownRank = 0;
    std::map<uint32_t, std::shared_ptr<GuildMemberInfo>> members;
};

using GuildList = std::map<uint32_t, GuildInfo>;
