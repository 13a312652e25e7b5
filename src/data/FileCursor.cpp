#include "data/FileCursor.h"

#include "data/FileRead.h"

#include <algorithm>
#include <cstring>

FileCursor::FileCursor(FileRead &file) : m_file(file) {}

bool FileCursor::Refill(quint64 n)
{
    const size_t kept = size_t(m_end - m_next);
    // Never a buffer for more than the file can give.
    if (n > kept + quint64(m_file.Remaining()))
        return false;
    const size_t wanted = std::max(size_t(n), kChunk);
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
