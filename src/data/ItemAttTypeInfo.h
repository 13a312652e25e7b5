#pragma once
// How each item attribute id is described: its label text, whether the
// item tooltip lists it, its scale (1 whole numbers, 100 two decimals) and
// suffix. A fixed table of ids 0..103.

#include <QString>
#include <QtGlobal>
#include <memory>

struct ItemAttTypeInfo
{
    quint32 attributeId = 0;
    quint32 textId = 0;
    quint8 listed = 0;
    quint32 scale = 1;
    QString suffix;
};

constexpr int kItemAttributeTableSize = 104;

// Empty for an id without a description.
std::shared_ptr<ItemAttTypeInfo> GetItemAttTypeInfo(quint32 attributeId);
// The label text id, 0 for an id without a description.
quint32 GetItemAttTextId(quint32 attributeId);
