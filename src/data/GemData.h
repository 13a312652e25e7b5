#pragma once
// The gem-socket record of an item: a first value and a key -> value map.

#include <QtGlobal>
#include <map>

struct GemData
{
    quint32 first = 0;
    std::map<quint8, quint32> values;

    bool operator==(const GemData &o) const { return first == o.first && values == o.values; }
};
