/*
 * Keeps a container's capacity and slot vector the same length, so comparing a slot number with
 * the capacity is the bounds check.
 */
#include "data/Container.h"

// NotPlain because Renew would leave slots and caption untouched.
Container::Container() : Item(nullptr, 1, NotPlain()) {}

Container::Container(ItemType *type, quint8 capacity) : Item(type, 1, NotPlain())
{
    SetCapacity(capacity);
}

Container::~Container() = default;

void Container::SetCapacity(quint8 capacity)
{
    m_capacity = capacity;
    m_slots.resize(capacity);
}

void Container::SetItem(const std::shared_ptr<Item> &item, quint8 slot)
{
    if (slot < m_capacity)
        m_slots[slot] = item;
}

std::shared_ptr<Item> Container::GetItem(quint8 slot) const
{
    return slot < m_capacity ? m_slots[slot] : nullptr;
}

void Container::RemoveItem(quint8 slot)
{
    if (slot < m_capacity)
        m_slots[slot].reset();
}

void Container::Clear()
{
    // Empties the slots but keeps their number.
    for (auto &slot : m_slots)
        slot.reset();
}
