#pragma once
// An item with slots holding further items: bags, corpses, quivers, mails.
// Slot operations outside the capacity do nothing or give an empty pointer.

#include "data/Item.h"

#include <QString>
#include <vector>

class Container : public Item
{
public:
    Container();
    Container(ItemType *type, quint8 capacity);
    ~Container() override;

    quint8 GetCapacity() const { return m_capacity; }
    // Resizes the slots: shrinking releases the items beyond, growing adds empty slots.
    void SetCapacity(quint8 capacity);
    void SetItem(const std::shared_ptr<Item> &item, quint8 slot);
    std::shared_ptr<Item> GetItem(quint8 slot) const;
    void RemoveItem(quint8 slot);
    void Clear();

    quint8 IsOpen() const { return m_open; }
    void SetOpen(quint8 open) { m_open = open; }
    const QString &GetCaption() const { return m_caption; }
    void SetCaption(const QString &caption) { m_caption = caption; }
    // A received mail's send time, seconds since 1970-01-01 UTC.
    qint64 GetSentTime() const { return m_sentTime; }
    void SetSentTime(qint64 seconds) { m_sentTime = seconds; }

private:
    quint8 m_capacity = 0;
    quint8 m_open = 0;
    QString m_caption;
    qint64 m_sentTime = 0;
    std::vector<std::shared_ptr<Item>> m_slots;
};
