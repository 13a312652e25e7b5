#include "minimap/MinimapBlock.h"

#include <algorithm>

void MinimapBlockContent::Reset()
{
    const MinimapCell unexplored;
    colour.fill(unexplored.colour);
    flags.fill(unexplored.flags);
    speed.fill(unexplored.speed);
    ranges.fill(MinimapItemRange());
    pool.clear();
}

bool MinimapBlockContent::RangesInsidePool() const
{
    const uint64_t size = pool.size();
    return std::all_of(ranges.begin(), ranges.end(), [size](const MinimapItemRange &r) {
        return r.first <= size && r.count <= size - r.first;
    });
}

bool MinimapBlockContent::RangesCoverPool() const
{
    if (!RangesInsidePool())
        return false;
    // Sorted by start, the non-empty ranges must tile the pool without gaps
    // or overlaps.
    std::array<MinimapItemRange, kCells> sorted = ranges;
    std::sort(sorted.begin(), sorted.end(),
              [](const MinimapItemRange &a, const MinimapItemRange &b) { return a.first < b.first; });
    uint64_t next = 0;
    for (const MinimapItemRange &r : sorted) {
        if (r.count == 0)
            continue;
        if (r.first != next)
            return false;
        next += r.count;
    }
    return next == pool.size();
}

bool MinimapBlockContent::IsPacked() const
{
    uint64_t next = 0;
    for (const MinimapItemRange &r : ranges) {
        if (r.first != next)
            return false;
        next += r.count;
    }
    return next == pool.size();
}

bool MinimapBlock::ReplaceCellItems(int i, const uint32_t *ids, size_t n)
{
    // 256 lists of at most 65535 ids always fit the 32-bit list starts.
    if (n > kMaxCellItems)
        return false;
    if (m_layout == Layout::Unknown) {
        // The lists a block came with are packed once, before they change.
        if (content.IsPacked())
            m_layout = Layout::Packed;
        else
            Pack();
    }
    MinimapItemRange &r = content.ranges[size_t(i)];
    if (n == r.count) {
        // A loop, not a copy call: lists hold a few ids.
        uint32_t *held = content.pool.data() + r.first;
        for (size_t k = 0; k < n; ++k)
            held[k] = ids[k];
    } else {
        if (content.pool.size() + n > UINT32_MAX)
            Pack();
        r.first = uint32_t(content.pool.size());
        r.count = uint16_t(n);
        content.pool.insert(content.pool.end(), ids, ids + n);
        m_layout = Layout::Unpacked;
    }
    Raise(itemRevision);
    return true;
}

void MinimapBlock::Pack()
{
    size_t total = 0;
    for (const MinimapItemRange &r : content.ranges)
        total += r.count;
    std::vector<uint32_t> pool(total);
    uint32_t next = 0;
    for (MinimapItemRange &r : content.ranges) {
        const uint32_t *from = content.pool.data() + r.first;
        for (uint32_t k = 0; k < r.count; ++k)
            pool[next + k] = from[k];
        r.first = next;
        next += r.count;
    }
    content.pool = std::move(pool);
    m_layout = Layout::Packed;
}
