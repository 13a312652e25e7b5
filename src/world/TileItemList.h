/*
 * Elements are constructed by hand in raw storage: push_back and resize build them and call Grow
 * when room runs out, insert relies on push_back, and clear on resize. Grow moves them from the
 * inline bytes to a heap buffer, and from then on the capacity alone tells which union member is
 * live, so element access goes through data(). Growth invalidates pointers, references and
 * iterators. Indexes and positions are not checked, so callers keep them within the list.
 */
#pragma once
// A tile's stack of items: a vector of shared item pointers that holds the
// first kInline of them in itself, so that a tile of one item (most are)
// reaches no further buffer. Reads as a std::vector does; the elements stay
// in place until the list grows past its room, which it never gives back.

#include "data/Item.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

class TileItemList
{
public:
    using value_type = std::shared_ptr<Item>;
    using size_type = size_t;
    using reference = value_type &;
    using const_reference = const value_type &;
    using iterator = value_type *;
    using const_iterator = const value_type *;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    static constexpr uint32_t kInline = 1;

    TileItemList() = default;
    ~TileItemList()
    {
        // The items must be destroyed first, since operator delete frees only raw memory and would
        // leave their references counted.
        clear();
        if (OnHeap())
            ::operator delete(m_heap);
    }
    TileItemList(const TileItemList &) = delete;
    TileItemList &operator=(const TileItemList &) = delete;

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    value_type *data() { return OnHeap() ? m_heap : Inline(); }
    const value_type *data() const { return OnHeap() ? m_heap : Inline(); }

    iterator begin() { return data(); }
    iterator end() { return data() + m_size; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + m_size; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    value_type &operator[](size_t i) { return data()[i]; }
    const value_type &operator[](size_t i) const { return data()[i]; }
    value_type &front() { return data()[0]; }
    const value_type &front() const { return data()[0]; }
    value_type &back() { return data()[m_size - 1]; }
    const value_type &back() const { return data()[m_size - 1]; }

    void push_back(value_type item)
    {
        if (m_size == m_capacity)
            Grow(m_size + 1);
        new (data() + m_size) value_type(std::move(item));
        ++m_size;
    }
    iterator insert(const_iterator at, value_type item)
    {
        // Taken before push_back, which may move the elements and leave at dangling.
        const size_t index = size_t(at - begin());
        push_back(std::move(item));
        value_type *d = data();
        // Swaps the new last element down into place without touching reference counts: X inserted
        // at 1 in A B C goes A B C X, A B X C, A X B C.
        for (size_t i = m_size - 1; i > index; --i)
            d[i].swap(d[i - 1]);
        return d + index;
    }
    iterator erase(const_iterator at)
    {
        const size_t index = size_t(at - begin());
        value_type *d = data();
        // The first move assignment drops the erased item's reference; the last slot ends up empty
        // and is then destroyed. at must point to an element, not end().
        for (size_t i = index; i + 1 < m_size; ++i)
            d[i] = std::move(d[i + 1]);
        d[--m_size].~value_type();
        return d + index;
    }
    // Empty pointers added, or those beyond n destroyed.
    void resize(size_t n)
    {
        if (n > m_capacity)
            Grow(n);
        value_type *d = data();
        // At most one of these two loops runs, depending on whether n is above or below the old
        // size.
        for (size_t i = m_size; i < n; ++i)
            new (d + i) value_type();
        for (size_t i = n; i < m_size; ++i)
            d[i].~value_type();
        m_size = uint32_t(n);
    }
    void clear() { resize(0); }

private:
    bool OnHeap() const { return m_capacity > kInline; }
    value_type *Inline() { return reinterpret_cast<value_type *>(m_inline); }
    const value_type *Inline() const { return reinterpret_cast<const value_type *>(m_inline); }
    void Grow(size_t least)
    {
        // Callers pass least above the current capacity, so the result exceeds kInline and OnHeap
        // turns true. Pushing one by one gives room for 1, 2, 4, 8; resize(7) from 2 gives exactly
        // 7.
        const size_t capacity = std::max<size_t>(least, size_t(m_capacity) * 2);
        auto *grown = static_cast<value_type *>(::operator new(capacity * sizeof(value_type)));
        value_type *d = data();
        for (size_t i = 0; i < m_size; ++i) {
            new (grown + i) value_type(std::move(d[i]));
            d[i].~value_type();
        }
        if (OnHeap())
            ::operator delete(m_heap);
        // m_heap shares its bytes with the inline item, so it is written only after that item was
        // moved out and destroyed.
        m_heap = grown;
        m_capacity = uint32_t(capacity);
    }

    uint32_t m_size = 0;
    uint32_t m_capacity = kInline;
    // The first kInline items, or the buffer once the list outgrew them.
    union {
        alignas(value_type) unsigned char m_inline[kInline * sizeof(value_type)];
        value_type *m_heap;
    };
};
