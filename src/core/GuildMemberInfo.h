#pragma once
// One member of a guild as the guild message sends it; the guild record
// holds its members by shared pointer, so copies of a guild share them.

#include <QString>
#include <cstdint>

struct GuildMemberInfo
{
    uint32_t id = 0;
    QString name;
    int32_t rank = 0;  // a byte on the wire; higher is more senior, 5 leads
    double extra1 = 0;
    uint8_t extra2 = 0;
    uint16_t level = 0;
    uint8_t vocation = 0;  // 1 to 5; 0 none
};
