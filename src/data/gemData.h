#pragma once
// One socketed gem of an item (attributes 61 to 68): the gem's own item type
// and its attribute values in ascending id order.

#include <QtGlobal>
#include <map>

struct gemData
{
    quint32 gemTypeId = 0;
    std::map<quint8, quint32> attributes;

    bool operator==(const gemData &o) const { return gemTypeId == o.gemTypeId && attributes == o.attributes; }
};
