#pragma once
// One typed attribute value of an item, under its id. The kind of each
// attribute id is fixed by whoever stores it (the wire readers); an item
// holds one value per id. Numbers are held inline, so an item with numeric
// attributes costs one small array and no allocation per value.

#include "data/gemData.h"

#include <QByteArray>
#include <QtGlobal>
#include <variant>

// In the order of the alternatives of ItemAttribute::Value.
enum class ItemAttributeKind : quint8 { U32, U64, I32, Bytes, Gem };

struct ItemAttribute
{
    using Value = std::variant<quint32, quint64, qint32, QByteArray, gemData>;

    quint8 id = 0;
    Value value;

    ItemAttributeKind Kind() const { return ItemAttributeKind(value.index()); }
};
