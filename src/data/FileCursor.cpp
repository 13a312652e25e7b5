#include "data/FileCursor.h"

#include "data/FileRead.h"

#include <algorithm>
#include <cstring>

FileCursor::FileCursor(FileRead &file, Access access) : m_file(file)
{
    const qint64 rest = file.Remaining();
    // A small file costs less read once than mapped, faulted in and unmapped.
    if (access == Access::MapWhenPossible && rest >= qint64(kChunk)) {
        m_map = file.map(file.pos(), rest);
        if (m_map) {
            m_next = m_map;
            m_end = m_map + rest;
        } else {
            file.unsetError();  // read instead
        }
    }
}

FileCursor::~FileCursor()
{
    if (m_map)
        m_file.unmap(m_map);
}

bool FileCursor::Refill(quint64 n)
{
    if (m_map)
        return false;  // everything the file holds is readable already
    const size_t kept = size_t(m_end - m_next);
    // Never a buffer for more than the file can give.
    if (n > kept + quint64(m_file.Remaining()))
        return false;
    // A chunk at a time, or what is left of a smaller file.
    const size_t wanted = std::max(size_t(n), std::min(kChunk, kept + size_t(m_file.Remaining())));
    if (m_buffer.size() < wanted) {
        std::vector<uchar> larger(wanted);
        if (kept)
            std::memcpy(larger.data(), m_next, kept);
        m_buffer.swap(larger);
    } else if (kept) {
        std::memmove(m_buffer.data(), m_next, kept);
    }
    size_t filled = kept;
    while (filled < n) {
        const qint64 got = m_file.ReadChunk(reinterpret_cast<char *>(m_buffer.data() + filled),
                                            qint64(m_buffer.size() - filled));
        if (got <= 0)
            break;
        filled += size_t(got);
    }
    m_next = m_buffer.data();
    m_end = m_next + filled;
    return filled >= n;
}
