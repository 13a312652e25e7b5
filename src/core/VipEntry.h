#pragma once
// One entry of the friend list that the server sends and GameState keeps.

#include <QString>
#include <cstdint>

struct VipEntry
{
    QString name;
    QString description;
    uint8_t mark = 0;
    uint8_t relation = 0;  // 4 stands for "no such friend"
    uint8_t online = 0;
};
