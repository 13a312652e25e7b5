#pragma once
// The label of one skill number.

#include <QtGlobal>

struct SkillInfo
{
    quint32 labelTextId = 0;
    quint32 index = 0;
};
