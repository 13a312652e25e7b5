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

bool MinimapBlock::SetCell(int i, const MinimapCell &cell)
{
    const size_t c = size_t(i);
    if (content.flags[c] == cell.flags && content.colour[c] == cell.colour && content.speed[c] == cell.speed)
        return false;
    content.flags[c] = cell.flags;
    content.colour[c] = cell.colour;
    content.speed[c] = cell.speed;
    Raise(cellRevision);
    return true;
}

bool MinimapBlock::HasCellItems(int i, const uint32_t *ids, size_t n) const
{
    const MinimapItemRange &r = content.ranges[size_t(i)];
    return r.count == n && std::equal(ids, ids + n, content.pool.begin() + r.first);
}

bool MinimapBlock::ReplaceCellItems(int i, const uint32_t *ids, size_t n)
{
    if (n > kMaxCellItems)
        return false;
    uint64_t total = n;
    for (int c = 0; c < kCells; ++c)
        if (c != i)
            total += content.ranges[size_t(c)].count;
    if (total > UINT32_MAX)
        return false;
    std::vector<uint32_t> pool;
    pool.reserve(size_t(total));
    std::array<MinimapItemRange, kCells> ranges;
    for (int c = 0; c < kCells; ++c) {
        MinimapItemRange &r = ranges[size_t(c)];
        r.first = uint32_t(pool.size());
        if (c == i) {
            pool.insert(pool.end(), ids, ids + n);
            r.count = uint16_t(n);
        } else {
            const MinimapItemRange &old = content.ranges[size_t(c)];
            pool.insert(pool.end(), content.pool.begin() + old.first, content.pool.begin() + old.first + old.count);
            r.count = old.count;
        }
    }
    content.ranges = ranges;
    content.pool = std::move(pool);
    Raise(itemRevision);
    return true;
}
