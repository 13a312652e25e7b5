#pragma once
// One typed attribute value of an item. The kind of each attribute id is
// fixed by whoever stores it (the wire readers); an item holds one value per id.

#include "data/GemData.h"

#include <QByteArray>
#include <QtGlobal>

enum class ItemAttributeKind : quint8 { U32, U64, I32, Bytes, Gem };

class ItemAttributeBase
{
public:
    explicit ItemAttributeBase(ItemAttributeKind kind) : m_kind(kind) {}
    virtual ~ItemAttributeBase() = default;
    ItemAttributeKind Kind() const { return m_kind; }

private:
    ItemAttributeKind m_kind;
};

template <typename T> struct ItemAttributeKindOf;
template <> struct ItemAttributeKindOf<quint32> { static constexpr ItemAttributeKind value = ItemAttributeKind::U32; };
template <> struct ItemAttributeKindOf<quint64> { static constexpr ItemAttributeKind value = ItemAttributeKind::U64; };
template <> struct ItemAttributeKindOf<qint32> { static constexpr ItemAttributeKind value = ItemAttributeKind::I32; };
template <> struct ItemAttributeKindOf<QByteArray> { static constexpr ItemAttributeKind value = ItemAttributeKind::Bytes; };
template <> struct ItemAttributeKindOf<GemData> { static constexpr ItemAttributeKind value = ItemAttributeKind::Gem; };

template <typename T>
class ItemAttribute final : public ItemAttributeBase
{
public:
    explicit ItemAttribute(T v) : ItemAttributeBase(ItemAttributeKindOf<T>::value), value(std::move(v)) {}
    T value;
};
