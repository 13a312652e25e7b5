#pragma once
// A read-only view of n contiguous values kept elsewhere: a type's frames
// and a frame's images, which the item type database keeps in its stores
// (or a test in a vector of its own, alive while the view is used).

#include <cstddef>

template <typename T> class Span
{
public:
    Span() = default;
    Span(const T *data, size_t size) : m_data(data), m_size(size) {}
    template <typename Container> Span(const Container &c) : m_data(c.data()), m_size(c.size()) {}

    const T *begin() const { return m_data; }
    const T *end() const { return m_data + m_size; }
    const T *data() const { return m_data; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const T &operator[](size_t i) const { return m_data[i]; }
    const T &front() const { return m_data[0]; }

private:
    const T *m_data = nullptr;
    size_t m_size = 0;
};
