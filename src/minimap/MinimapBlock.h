#pragma once
// One block of the explored map: the 16 x 16 cells of one floor whose x and
// y agree in all bits but the low four, in rows of 16 cells from the
// north-west corner (cell index (y & 15) * 16 + (x & 15)). A block is named
// by its floor and its index (y >> 4) << 12 | (x >> 4), below 2^24.
//
// Every cell has flags, a palette colour and a ground speed, and a list of
// item type ids. The lists share one pool that the 256 ranges cut into
// cells; every writer keeps each range inside the pool and every pool
// element in exactly one range (a pool holds unused ids only while the
// store holds its lock: see ReplaceCellItems). The cell revision counts the
// changes to the three cell arrays, the item revision those to the lists;
// both stop at their top value instead of wrapping.
//
// Plain values without a lock: the store (MinimapStore) guards the blocks it
// holds and hands out copies of them. A block in the store keeps its item
// lists packed, as lengths, between the store's operations, and no lists at
// all while none of its cells has items: about 3 bytes a cell, and 4 for
// each id.

#include "base/Position.h"
#include "minimap/MinimapCell.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct MinimapItemRange
{
    uint32_t first = 0;
    uint16_t count = 0;

    bool operator==(const MinimapItemRange &o) const { return first == o.first && count == o.count; }
};

// The cell arrays and the item lists of a block, as files and copies carry them.
struct MinimapBlockContent
{
    static constexpr int kCells = 256;

    std::array<uint8_t, kCells> colour;
    std::array<uint8_t, kCells> flags;
    std::array<uint8_t, kCells> speed;
    std::array<MinimapItemRange, kCells> ranges;
    std::vector<uint32_t> pool;

    // Every cell unexplored: flags 4, colour 0, speed 255, no items.
    MinimapBlockContent() { Reset(); }
    void Reset();

    MinimapCell Cell(int i) const { return MinimapCell{flags[size_t(i)], colour[size_t(i)], speed[size_t(i)]}; }
    // True when every range lies inside the pool.
    bool RangesInsidePool() const;
    // True when, besides, every pool element belongs to exactly one range.
    bool RangesCoverPool() const;
    // True when the lists lie in the pool in cell order, one right after
    // the other, an empty list starting where the next begins, and the pool
    // holds nothing else: the layout the store writes.
    bool IsPacked() const;
};

struct MinimapBlock
{
    static constexpr int kSide = 16;
    static constexpr int kCells = MinimapBlockContent::kCells;
    static constexpr uint8_t kMaxFloor = 15;
    static constexpr uint32_t kIndexLimit = 1u << 24;
    static constexpr size_t kMaxCellItems = 65535;

    static uint32_t IndexOf(const Position &p) { return (uint32_t(p.y >> 4) << 12) | uint32_t(p.x >> 4); }
    static Position Origin(uint32_t index, uint8_t floor)
    {
        return Position(uint16_t((index & 0xfff) << 4), uint16_t((index >> 12) << 4), floor);
    }
    static Position OriginOf(const Position &p) { return Position(p.x & 0xfff0, p.y & 0xfff0, p.z); }
    static int CellOf(const Position &p) { return (p.y & 15) * kSide + (p.x & 15); }
    static bool SameBlock(const Position &a, const Position &b)
    {
        return a.z == b.z && ((a.x ^ b.x) | (a.y ^ b.y)) < kSide;
    }

    // Every cell unexplored, no items.
    MinimapBlock();
    // The block a file or a copy holds, its lists in the layout they came in.
    explicit MinimapBlock(MinimapBlockContent content);

    uint64_t cellRevision = 1;
    uint64_t itemRevision = 1;
    // Whether the store's dirty set holds the block.
    bool dirty = false;

    MinimapCell Cell(int i) const { return MinimapCell{m_flags[size_t(i)], m_colour[size_t(i)], m_speed[size_t(i)]}; }
    const std::array<uint8_t, kCells> &Colours() const { return m_colour; }
    // Where cell i's list lies in Pool().
    MinimapItemRange Range(int i) const { return ListsView(*this).Range(i); }
    const uint32_t *Pool() const { return m_lists ? m_lists->pool.data() : nullptr; }
    // The lists as MinimapBlockContent carries them, in the block's layout.
    void CopyItems(std::array<MinimapItemRange, kCells> &ranges, std::vector<uint32_t> &pool) const;
    void CopyContent(MinimapBlockContent &out) const;

    // Writes the cell; true when a byte changed (the cell revision rose).
    bool SetCell(int i, const MinimapCell &cell)
    {
        const size_t c = size_t(i);
        if (m_flags[c] == cell.flags && m_colour[c] == cell.colour && m_speed[c] == cell.speed)
            return false;
        m_flags[c] = cell.flags;
        m_colour[c] = cell.colour;
        m_speed[c] = cell.speed;
        Raise(cellRevision);
        return true;
    }
    bool HasCellItems(int i, const uint32_t *ids, size_t n) const { return ListsView(*this).Holds(i, ids, n); }
    // Gives cell i the list ids[0..n); false, and the block untouched, when
    // the list is longer than a cell holds. The item revision rises on
    // success. A list of the same length is written in place; one of
    // another length goes to the end of the pool, which then is not packed
    // (IsPacked) until Pack runs: the store packs every block it wrote
    // before it lets go of its lock.
    bool ReplaceCellItems(int i, const uint32_t *ids, size_t n);
    bool IsUnpacked() const { return m_layout == Layout::Unpacked; }
    // Lays the lists out packed, in cell order.
    void Pack();

    static void Raise(uint64_t &revision)
    {
        if (revision != UINT64_MAX)
            ++revision;
    }

    // The lists as they lie now, for many reads in a row without going
    // through the block for each; valid until one of its lists changes.
    class ListsView
    {
    public:
        ListsView() = default;  // of a block without lists
        explicit ListsView(const MinimapBlock &block);
        MinimapItemRange Range(int i) const;
        // Whether cell i's list is ids[0..n).
        bool Holds(int i, const uint32_t *ids, size_t n) const;

    private:
        // The sum of row[0..column), row being a row's 16 lengths.
        static uint32_t LengthsBefore(const uint16_t *row, int column);

        const uint32_t *m_pool = nullptr;
        const MinimapItemRange *m_ranges = nullptr;  // null while packed
        const uint16_t *m_counts = nullptr;          // null without lists
        const uint32_t *m_rowFirst = nullptr;
    };

private:
    // Packed: as IsPacked says; Unpacked: every list in a range of its own,
    // with ids no list uses between them; Unknown: as inserted, not checked
    // yet (a file's lists may start anywhere, and a list may even be shared).
    enum class Layout : uint8_t { Unknown, Packed, Unpacked };
    // Packed lists need only their lengths, the start of each row's lists
    // and the pool; the other layouts keep every list's range besides.
    struct Lists
    {
        std::vector<uint32_t> pool;
        std::array<uint16_t, kCells> counts{};
        std::array<uint32_t, kSide> rowFirst{};
        std::unique_ptr<std::array<MinimapItemRange, kCells>> ranges;
    };
    // From the ranges (Unknown, Unpacked) or the lengths (Packed).
    void SetRanges(const std::array<MinimapItemRange, kCells> &ranges);
    // The lists with every range set, made from the lengths when packed.
    Lists &WideLists();

    std::array<uint8_t, kCells> m_colour{};
    std::array<uint8_t, kCells> m_flags{};
    std::array<uint8_t, kCells> m_speed{};
    // Null while no cell has items.
    std::unique_ptr<Lists> m_lists;
    Layout m_layout = Layout::Packed;
};

inline MinimapBlock::ListsView::ListsView(const MinimapBlock &block)
{
    if (!block.m_lists)
        return;
    const Lists &lists = *block.m_lists;
    m_pool = lists.pool.data();
    if (lists.ranges)
        m_ranges = lists.ranges->data();
    m_counts = lists.counts.data();
    m_rowFirst = lists.rowFirst.data();
}

inline MinimapItemRange MinimapBlock::ListsView::Range(int i) const
{
    if (m_ranges)
        return m_ranges[i];
    if (!m_counts)
        return MinimapItemRange();
    const int row = i / kSide;
    return MinimapItemRange{m_rowFirst[row] + LengthsBefore(m_counts + row * kSide, i % kSide), m_counts[i]};
}

inline uint32_t MinimapBlock::ListsView::LengthsBefore(const uint16_t *row, int column)
{
#if defined(__SSE2__)
    // The whole row under a mask, in a few steps and no branch: a loop of
    // its own does not stay that when inlined.
    const __m128i limit = _mm_set1_epi16(int16_t(column));
    const __m128i low = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(row)),
                                      _mm_cmplt_epi16(_mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7), limit));
    const __m128i high = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i *>(row + 8)),
                                       _mm_cmplt_epi16(_mm_setr_epi16(8, 9, 10, 11, 12, 13, 14, 15), limit));
    const __m128i zero = _mm_setzero_si128();
    __m128i sum = _mm_add_epi32(_mm_add_epi32(_mm_unpacklo_epi16(low, zero), _mm_unpackhi_epi16(low, zero)),
                                _mm_add_epi32(_mm_unpacklo_epi16(high, zero), _mm_unpackhi_epi16(high, zero)));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0x4e));
    sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0xb1));
    return uint32_t(_mm_cvtsi128_si32(sum));
#else
    uint32_t before = 0;
    for (int k = 0; k < column; ++k)
        before += row[k];
    return before;
#endif
}

inline bool MinimapBlock::ListsView::Holds(int i, const uint32_t *ids, size_t n) const
{
    // The length first: only a list of the same length needs its start.
    const size_t count = m_ranges ? m_ranges[i].count : m_counts ? m_counts[i] : 0;
    if (count != n)
        return false;
    if (n == 0)
        return true;
    const uint32_t *held = m_pool + Range(i).first;
    for (size_t k = 0; k < n; ++k)
        if (held[k] != ids[k])
            return false;
    return true;
}
