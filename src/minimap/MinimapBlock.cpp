/*
 * Keeps a block's item lists in one of two forms and moves them between the two: lengths plus a
 * start per row while packed, a full range per cell otherwise. A block built from content that is
 * not packed stays as it came until its first list change, which packs it. ReplaceCellItems may
 * then scatter lists over the pool, and Pack gathers them again in cell order. Once ranges exist
 * they alone are current; the lengths are stale until SetRanges rewrites them.
 */
#include "minimap/MinimapBlock.h"

#include <algorithm>

void MinimapBlockContent::Reset()
{
    const MinimapCell unexplored;
    colour.fill(unexplored.colour);
    flags.fill(unexplored.flags);
    speed.fill(unexplored.speed);
    // Ranges of start 0 and count 0 over an empty pool count as packed, so a reset content makes a
    // block without lists.
    ranges.fill(MinimapItemRange());
    pool.clear();
}

bool MinimapBlockContent::RangesInsidePool() const
{
    const uint64_t size = pool.size();
    return std::all_of(ranges.begin(), ranges.end(), [size](const MinimapItemRange &r) {
        // The start is tested first so that the subtraction cannot wrap: with 10 ids, start 8 and
        // count 3 fail because 3 > 2.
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
        // Starts 3 and 0 with counts 2 and 3 cover a pool of 5: sorted, they run 0 to 3, then 3 to
        // 5. A second non-empty range at the same start fails here, as next has moved on.
        if (r.first != next)
            return false;
        next += r.count;
    }
    return next == pool.size();
}

namespace {

// Unlike RangesCoverPool this takes the ranges unsorted and checks empty ones too: counts 2, 0, 3
// need starts 0, 2, 2, and all later cells start 5.
bool PackedRanges(const std::array<MinimapItemRange, MinimapBlockContent::kCells> &ranges, size_t poolSize)
{
    uint64_t next = 0;
    for (const MinimapItemRange &r : ranges) {
        if (r.first != next)
            return false;
        next += r.count;
    }
    return next == poolSize;
}

} // namespace

bool MinimapBlockContent::IsPacked() const
{
    return PackedRanges(ranges, pool.size());
}

MinimapBlock::MinimapBlock()
{
    const MinimapCell unexplored;
    m_colour.fill(unexplored.colour);
    m_flags.fill(unexplored.flags);
    m_speed.fill(unexplored.speed);
}

MinimapBlock::MinimapBlock(MinimapBlockContent content)
    : m_colour(content.colour), m_flags(content.flags), m_speed(content.speed)
{
    // Decided before the pool is moved out, as the test needs its size.
    const bool packed = PackedRanges(content.ranges, content.pool.size());
    if (packed && content.pool.empty())
        return;
    m_lists = std::make_unique<Lists>();
    m_lists->pool = std::move(content.pool);
    if (packed) {
        SetRanges(content.ranges);
    } else {
        m_lists->ranges = std::make_unique<std::array<MinimapItemRange, kCells>>(content.ranges);
        m_layout = Layout::Unknown;
    }
}

// Reads only the counts, never the starts, so it is right only when the pool already lies in cell
// order; Pack relies on this and passes ranges with outdated starts. m_lists must exist.
void MinimapBlock::SetRanges(const std::array<MinimapItemRange, kCells> &ranges)
{
    Lists &lists = *m_lists;
    uint32_t next = 0;
    for (int i = 0; i < kCells; ++i) {
        if (i % kSide == 0)
            lists.rowFirst[size_t(i / kSide)] = next;
        lists.counts[size_t(i)] = ranges[size_t(i)].count;
        next += ranges[size_t(i)].count;
    }
}

MinimapBlock::Lists &MinimapBlock::WideLists()
{
    if (!m_lists)
        m_lists = std::make_unique<Lists>();
    Lists &lists = *m_lists;
    if (!lists.ranges) {
        auto ranges = std::make_unique<std::array<MinimapItemRange, kCells>>();
        // The running sum restores the starts that packed lists do not store.
        uint32_t next = 0;
        for (int i = 0; i < kCells; ++i) {
            (*ranges)[size_t(i)] = MinimapItemRange{next, lists.counts[size_t(i)]};
            next += lists.counts[size_t(i)];
        }
        lists.ranges = std::move(ranges);
    }
    return lists;
}

void MinimapBlock::CopyItems(std::array<MinimapItemRange, kCells> &ranges, std::vector<uint32_t> &pool) const
{
    const ListsView lists(*this);
    for (int i = 0; i < kCells; ++i)
        ranges[size_t(i)] = lists.Range(i);
    if (m_lists)
        pool = m_lists->pool;
    else
        pool.clear();
}

void MinimapBlock::CopyContent(MinimapBlockContent &out) const
{
    out.colour = m_colour;
    out.flags = m_flags;
    out.speed = m_speed;
    CopyItems(out.ranges, out.pool);
}

bool MinimapBlock::ReplaceCellItems(int i, const uint32_t *ids, size_t n)
{
    // 256 lists of at most 65535 ids always fit the 32-bit list starts.
    if (n > kMaxCellItems)
        return false;
    // Lists as inserted may share ids, so writing one in place could change another cell's;
    // packing gives each list ids of its own.
    if (m_layout == Layout::Unknown) {
        // The lists a block came with are packed once, before they change.
        if (PackedRanges(*m_lists->ranges, m_lists->pool.size())) {
            SetRanges(*m_lists->ranges);
            m_lists->ranges.reset();
            m_layout = Layout::Packed;
        } else {
            Pack();
        }
    }
    const MinimapItemRange r = Range(i);
    if (n == r.count) {
        // A loop, not a copy call: lists hold a few ids.
        for (size_t k = 0; k < n; ++k)
            m_lists->pool[r.first + k] = ids[k];
    } else {
        // Packing drops the ids no list uses, leaving at most 256 * 65535, so the new start fits
        // 32 bits. It comes before WideLists because it may free the ranges or the lists.
        if (m_lists && m_lists->pool.size() + n > UINT32_MAX)
            Pack();
        Lists &lists = WideLists();
        MinimapItemRange &range = (*lists.ranges)[size_t(i)];
        // The old ids stay in the pool unused: a list {1, 2} in a pool of 5 that gets 3 ids
        // becomes {5, 3} in a pool of 8, and Pack cuts that to 6. ids must not point into this
        // pool, which may move as it grows.
        range.first = uint32_t(lists.pool.size());
        range.count = uint16_t(n);
        lists.pool.insert(lists.pool.end(), ids, ids + n);
        m_layout = Layout::Unpacked;
    }
    Raise(itemRevision);
    return true;
}

void MinimapBlock::Pack()
{
    if (!m_lists) {
        m_layout = Layout::Packed;
        return;
    }
    Lists &lists = *m_lists;
    if (lists.ranges) {
        const std::array<MinimapItemRange, kCells> &ranges = *lists.ranges;
        size_t total = 0;
        for (const MinimapItemRange &r : ranges)
            total += r.count;
        // A second pool, since lists may lie in any order or overlap and the old one must stay
        // whole until the last is copied. Every range must lie inside the old pool.
        std::vector<uint32_t> pool(total);
        uint32_t next = 0;
        for (const MinimapItemRange &r : ranges) {
            const uint32_t *from = lists.pool.data() + r.first;
            for (uint32_t k = 0; k < r.count; ++k)
                pool[next + k] = from[k];
            next += r.count;
        }
        lists.pool = std::move(pool);
        // Before the reset below, which frees the array that ranges refers to.
        SetRanges(ranges);
        lists.ranges.reset();
    }
    m_layout = Layout::Packed;
    // Last, because lists refers to what this frees; it restores the rule that a block without
    // items has no lists.
    if (lists.pool.empty())
        m_lists.reset();
}
