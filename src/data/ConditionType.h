#pragma once
// Name, description and icon of one condition id, from korvalithe.cod.

#include <QtGlobal>

struct ConditionType
{
    quint8 id = 179;
    quint32 nameTextId = 0;
    quint32 descriptionTextId = 0;
    quint32 imageId = 0;
};
