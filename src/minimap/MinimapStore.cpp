// The cells and blocks of MinimapStore; its marks are in MinimapStoreMarks.cpp.
#include "minimap/MinimapStore.h"

#include <algorithm>

// Looks the block up by floor and index, trying the last block found first. It writes that cache
// although it is const, so even readers need m_mutex. A miss is not cached: InsertBlock can
// therefore add a block without touching the cache, and the next Find sees it.
MinimapBlock *MinimapStore::Find(const Position &p) const
{
    if (p.z > MinimapBlock::kMaxFloor)
        return nullptr;
    const uint64_t key = KeyOf(p);
    if (key == m_lastKey)
        return m_lastBlock;
    const Blocks &blocks = m_floors[p.z];
    const auto it = blocks.find(MinimapBlock::IndexOf(p));
    if (it == blocks.end())
        return nullptr;
    m_lastKey = key;
    m_lastBlock = it->second.get();
    return m_lastBlock;
}

// The caller must have checked the floor: Find answers null for a floor that is too high, and
// m_floors would then be indexed past its end. A new block is not marked dirty here; that is left
// to the caller, which learns of it through created.
MinimapBlock &MinimapStore::FindOrInsert(const Position &p, bool &created)
{
    created = false;
    if (MinimapBlock *block = Find(p))
        return *block;
    std::unique_ptr<MinimapBlock> &slot = m_floors[p.z][MinimapBlock::IndexOf(p)];
    slot = std::make_unique<MinimapBlock>();
    created = true;
    m_lastKey = KeyOf(p);
    m_lastBlock = slot.get();
    return *slot;
}

void MinimapStore::WriteCell(MinimapBlock &block, const Position &p, bool created, const MinimapCell &cell)
{
    // A new block is dirty even when the cell keeps the default values.
    const bool changed = block.SetCell(MinimapBlock::CellOf(p), cell);
    // Writing flags 4, colour 0 and speed 255 into a new block changes nothing in it, so the
    // revision has to be raised here.
    if (created && !changed)
        MinimapBlock::Raise(block.cellRevision);
    if (changed || created)
        MarkDirty(block, KeyOf(p));
}

// Compares first, so that writing the same list again neither dirties the block nor unpacks it.
void MinimapStore::WriteCellItems(MinimapBlock &block, uint64_t key, int cell, const uint32_t *ids, size_t n)
{
    if (!block.HasCellItems(cell, ids, n))
        ReplaceCellItems(block, key, cell, ids, n);
}

void MinimapStore::ReplaceCellItems(MinimapBlock &block, uint64_t key, int cell, const uint32_t *ids, size_t n)
{
    // Taken before the change, so that a block is queued for packing only when it goes from packed
    // to unpacked; further lists written to it in the same call do not queue it twice.
    const bool unpacked = block.IsUnpacked();
    if (!block.ReplaceCellItems(cell, ids, n))
        return;
    MarkDirty(block, key);
    if (!unpacked && block.IsUnpacked())
        m_unpacked.push_back(&block);
}

// Runs before the writing methods release the lock, so a block is packed once per call however
// many of its lists changed, and no raw pointer stays in m_unpacked between calls.
void MinimapStore::PackWritten()
{
    while (!m_unpacked.empty()) {
        m_unpacked.back()->Pack();
        m_unpacked.pop_back();
    }
}

MinimapCell MinimapStore::GetCell(const Position &p) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const MinimapBlock *block = Find(p);
    return block ? block->Cell(MinimapBlock::CellOf(p)) : MinimapCell();
}

void MinimapStore::SetCell(const Position &p, const MinimapCell &cell)
{
    if (p.z > MinimapBlock::kMaxFloor)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    bool created = false;
    MinimapBlock &block = FindOrInsert(p, created);
    WriteCell(block, p, created, cell);
}

std::vector<uint32_t> MinimapStore::GetCellItems(const Position &p) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const MinimapBlock *block = Find(p);
    if (!block)
        return {};
    const MinimapItemRange r = block->Range(MinimapBlock::CellOf(p));
    if (r.count == 0)
        return {};
    const uint32_t *first = block->Pool() + r.first;
    // A copy, since the pool may change as soon as the lock is released. A range with first 5 and
    // count 2 gives pool entries 5 and 6.
    return std::vector<uint32_t>(first, first + r.count);
}

void MinimapStore::SetCellItems(const Position &p, const std::vector<uint32_t> &ids)
{
    if (p.z > MinimapBlock::kMaxFloor)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    MinimapBlock *block = Find(p);
    if (!block) {
        // A missing block already reads as having no items, so an empty list does not create one.
        if (ids.empty())
            return;
        bool created = false;
        // created needs no look: the list is not empty, so it differs from the new block's and the
        // write itself marks the block dirty.
        block = &FindOrInsert(p, created);
    }
    WriteCellItems(*block, KeyOf(p), MinimapBlock::CellOf(p), ids.data(), ids.size());
    PackWritten();
}

// Applies a batch of cell and item writes under one lock, but only to blocks that are present.
// missed receives the indices into writes, in rising order, of the entries whose block is absent
// or whose floor is too high; nothing is created for them.
void MinimapStore::UpdateLoadedCells(const CellWrite *writes, size_t n, const uint32_t *ids,
                                    std::vector<size_t> &missed)
{
    missed.clear();
    std::lock_guard<std::mutex> lock(m_mutex);
    // The cells of a tile block come in runs through one block, column by
    // column through the few blocks the window spans: each block, present
    // or not, is looked up once a call (nothing comes or goes meanwhile).
    struct Found
    {
        uint64_t key;
        MinimapBlock *block;
    };
    std::array<Found, 8> found;
    size_t foundCount = 0;
    // No position has this key, as its floor part would not fit in 8 bits, so the first write
    // always does a look-up.
    uint64_t key = UINT64_MAX;
    MinimapBlock *block = nullptr;
    MinimapBlock::ListsView lists;
    for (size_t i = 0; i < n; ++i) {
        const CellWrite &w = writes[i];
        if (KeyOf(w.position) != key) {
            key = KeyOf(w.position);
            size_t k = 0;
            while (k < foundCount && found[k].key != key)
                ++k;
            if (k == foundCount) {
                // Past the first few, the latest takes the last place.
                k = std::min(foundCount, found.size() - 1);
                // With all 8 places taken, k is min(8, 7) = 7: the ninth block overwrites the last
                // place and foundCount stays 8. A block pushed out this way is just looked up
                // again.
                found[k] = Found{key, Find(w.position)};
                foundCount = k + 1;
            }
            block = found[k].block;
            if (block)
                lists = MinimapBlock::ListsView(*block);
        }
        if (!block) {
            missed.push_back(i);
            continue;
        }
        const int cell = MinimapBlock::CellOf(w.position);
        if (block->SetCell(cell, w.cell))
            MarkDirty(*block, key);
        // All writes share one id array: firstId 3 with idCount 2 means ids[3] and ids[4].
        const uint32_t *cellIds = ids + w.firstId;
        if (!lists.Holds(cell, cellIds, w.idCount)) {
            ReplaceCellItems(*block, key, cell, cellIds, w.idCount);
            // The lists have just changed, so the view is taken anew before later writes are
            // compared against it.
            lists = MinimapBlock::ListsView(*block);
        }
    }
    PackWritten();
}

bool MinimapStore::HasBlock(const Position &p) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return Find(p) != nullptr;
}

// Adds a block read from elsewhere. A block already present wins and false is returned, so cells
// written while the content was being read are not overwritten. The content is checked and the
// block built before the lock is taken, which keeps the locked part short.
bool MinimapStore::InsertBlock(const Position &p, MinimapBlockContent content, bool markDirty)
{
    if (p.z > MinimapBlock::kMaxFloor || !content.RangesInsidePool())
        return false;
    auto block = std::make_unique<MinimapBlock>(std::move(content));
    std::lock_guard<std::mutex> lock(m_mutex);
    std::unique_ptr<MinimapBlock> &slot = m_floors[p.z][MinimapBlock::IndexOf(p)];
    if (slot)
        return false;
    // Filled at once, so the empty slot that operator[] made is never left behind; Find would take
    // it for a block.
    slot = std::move(block);
    if (markDirty)
        MarkDirty(*slot, KeyOf(p));
    return true;
}

// Colours and revision are copied under the same lock, so the revision belongs to exactly these
// colours. When there is no block, both outputs are left as they were.
bool MinimapStore::CopyBlockColours(const Position &p, MinimapBlockColours &out, uint64_t &cellRevision) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const MinimapBlock *block = Find(p);
    if (!block)
        return false;
    out.index = MinimapBlock::IndexOf(p);
    out.floor = p.z;
    out.colour = block->Colours();
    cellRevision = block->cellRevision;
    return true;
}

bool MinimapStore::CopyBlockItems(const Position &p, MinimapBlockItems &out, uint64_t &itemRevision) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const MinimapBlock *block = Find(p);
    if (!block)
        return false;
    out.index = MinimapBlock::IndexOf(p);
    out.floor = p.z;
    block->CopyItems(out.ranges, out.pool);
    itemRevision = block->itemRevision;
    return true;
}

bool MinimapStore::GetBlockRevisions(const Position &p, uint64_t &cellRevision, uint64_t &itemRevision) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const MinimapBlock *block = Find(p);
    if (!block)
        return false;
    cellRevision = block->cellRevision;
    itemRevision = block->itemRevision;
    return true;
}

// Splits each key into the index in the low 32 bits and the floor above them: 0x700000123 is floor
// 7, index 0x123. With a list of positions the blocks can be saved one by one, without holding the
// lock throughout.
std::vector<Position> MinimapStore::GetDirtyBlockPositions() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Position> out;
    out.reserve(m_dirty.size());
    for (const uint64_t key : m_dirty)
        out.push_back(MinimapBlock::Origin(uint32_t(key), uint8_t(key >> 32)));
    return out;
}

// False also for a block that was saved or cleared since its position was listed. The two
// revisions are to be handed to MarkBlockSaved once the copy is written.
bool MinimapStore::SnapshotDirtyBlock(const Position &p, MinimapBlockSnapshot &out, uint64_t &cellRevision,
                                      uint64_t &itemRevision) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const MinimapBlock *block = Find(p);
    if (!block || !block->dirty)
        return false;
    out.index = MinimapBlock::IndexOf(p);
    out.floor = p.z;
    block->CopyContent(out.content);
    cellRevision = block->cellRevision;
    itemRevision = block->itemRevision;
    return true;
}

void MinimapStore::MarkBlockSaved(const Position &p, uint64_t cellRevision, uint64_t itemRevision)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    MinimapBlock *block = Find(p);
    // If the copy was taken at cell revision 7 and a cell changed during the write, the revisions
    // differ and the block stays dirty, so that the newer state is saved next time.
    if (block && block->cellRevision == cellRevision && block->itemRevision == itemRevision) {
        block->dirty = false;
        m_dirty.erase(KeyOf(p));
    }
}

void MinimapStore::Clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Blocks &blocks : m_floors)
        blocks.clear();
    m_dirty.clear();
    m_unpacked.clear();
    // The cached pointer would otherwise lead to a block just destroyed.
    m_lastKey = UINT64_MAX;
    m_lastBlock = nullptr;
    m_marksByPosition.clear();
    m_marksById.clear();
    m_marksBySerial.clear();
    m_marksDirty = false;
}

// Remembers the last block looked up, and unlike Find also remembers that there was none. It takes
// no lock itself, so the store must not gain or lose blocks while a reader is in use.
MinimapCell MinimapStore::Reader::GetCell(const Position &p)
{
    if (p.z > MinimapBlock::kMaxFloor)
        return MinimapCell();
    const uint64_t key = KeyOf(p);
    if (key != m_key) {
        m_key = key;
        m_block = m_store.Find(p);
    }
    return m_block ? m_block->Cell(MinimapBlock::CellOf(p)) : MinimapCell();
}
