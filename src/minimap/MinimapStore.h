#pragma once
// The explored map of one map area: its cells in blocks of 16 x 16 per floor
// (0..15), which blocks changed since they were last written (the dirty
// set), and the area's map marks. One per Minimap; nothing else makes one.
//
// Threads: any. Every operation takes the store's one mutex for its whole
// run and releases it before returning; it never calls out, reads or writes
// a file or takes another lock meanwhile, so callers may hold locks of their
// own. Everything handed out is a copy. Floors above 15 find nothing and
// change nothing; a cell not in the store reads as unexplored (flags 4,
// colour 0, speed 255, no items). Blocks enter by InsertBlock (read from a
// file: the big map's worker and the user-interface thread may both load
// one, and the first insert wins) or by the first write to one of their
// cells, and leave only by Clear.
//
// Writes that change nothing touch no revision and no dirty mark. The save
// thread writes a block in three steps, the file write without the lock:
// SnapshotDirtyBlock, MinimapBlockFile::Write, then MarkBlockSaved with the
// snapshot's revisions, which leaves the block dirty when it changed
// meanwhile. The marks go the same way with GetMarksIfDirty and
// MarkMarksSaved.

#include "minimap/MinimapBlock.h"
#include "minimap/MinimapBlockCopies.h"
#include "minimap/MinimapMark.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

class MinimapStore
{
public:
    MinimapStore() = default;
    MinimapStore(const MinimapStore &) = delete;
    MinimapStore &operator=(const MinimapStore &) = delete;

    // ---- Cells
    MinimapCell GetCell(const Position &p) const;
    void SetCell(const Position &p, const MinimapCell &cell);
    std::vector<uint32_t> GetCellItems(const Position &p) const;
    // An empty list makes no block; a list of more than 65535 ids is refused.
    void SetCellItems(const Position &p, const std::vector<uint32_t> &ids);
    // One cell and its item ids, ids[firstId, firstId + idCount) of a list
    // the writes share.
    struct CellWrite
    {
        Position position;
        MinimapCell cell;
        uint32_t firstId;
        uint32_t idCount;
    };
    // SetCell and SetCellItems for writes[0..n) in turn, under one hold of
    // the lock, but only where the block is in memory: missed gets the
    // indexes, in order, of the others (nothing written for them).
    void UpdateLoadedCells(const CellWrite *writes, size_t n, const uint32_t *ids, std::vector<size_t> &missed);

    // ---- Blocks (p: any cell of the block)
    bool HasBlock(const Position &p) const;
    // A block read from a file, with revisions 1 and 1. False when the floor
    // is above 15, a range lies outside the pool or the block is there
    // already (another thread loaded it first: the new one is dropped).
    bool InsertBlock(const Position &p, MinimapBlockContent content, bool markDirty);
    bool CopyBlockColours(const Position &p, MinimapBlockColours &out, uint64_t &cellRevision) const;
    bool CopyBlockItems(const Position &p, MinimapBlockItems &out, uint64_t &itemRevision) const;
    bool GetBlockRevisions(const Position &p, uint64_t &cellRevision, uint64_t &itemRevision) const;

    // ---- Saving
    // Origins of the dirty blocks, by floor, then block index.
    std::vector<Position> GetDirtyBlockPositions() const;
    // False unless the block is present and still dirty.
    bool SnapshotDirtyBlock(const Position &p, MinimapBlockSnapshot &out, uint64_t &cellRevision,
                            uint64_t &itemRevision) const;
    // Clean again only when neither revision moved since the snapshot.
    void MarkBlockSaved(const Position &p, uint64_t cellRevision, uint64_t itemRevision);

    // Forgets every block and mark and the dirty state; files are not
    // touched. The next mark serial and the marks revision go on.
    void Clear();

    // ---- Marks, by cell, by server id and by serial; at most one per cell.
    // A description is stored without the characters XML 1.0 forbids, so
    // the marks file always reads back.
    MinimapMarkChange AddMark(MinimapMarkEntry mark);
    MinimapMarkChange RemoveMarkAt(const Position &p);
    MinimapMarkChange RemoveMarkById(uint16_t id);
    bool GetMark(const Position &p, MinimapMarkEntry &out) const;
    // By floor, then y, then x.
    std::vector<MinimapMarkEntry> GetMarks() const;
    // False, and nothing copied, while the marks are clean.
    bool GetMarksIfDirty(std::vector<MinimapMarkEntry> &out, uint64_t &revision) const;
    void MarkMarksSaved(uint64_t revision);
    // The marks of a file: applied in order by AddMark's rules, then clean
    // with revision 0. Serials go on from where they were.
    void ReplaceMarks(const std::vector<MinimapMarkEntry> &marks);
    uint64_t GetMarksRevision() const;
    // The serial the next new mark takes (tests start it near its end).
    void SetNextMarkSerial(uint64_t serial);

    // Many cell reads under one hold of the lock, for a path search; other
    // threads wait while it lives, so keep it short.
    class Reader
    {
    public:
        explicit Reader(const MinimapStore &store) : m_store(store), m_lock(store.m_mutex) {}
        MinimapCell GetCell(const Position &p);

    private:
        const MinimapStore &m_store;
        std::lock_guard<std::mutex> m_lock;
        uint64_t m_key = UINT64_MAX;  // of the block looked up last
        const MinimapBlock *m_block = nullptr;
    };

private:
    using Blocks = std::unordered_map<uint32_t, std::unique_ptr<MinimapBlock>>;
    static uint64_t KeyOf(uint8_t floor, uint32_t index) { return (uint64_t(floor) << 32) | index; }
    static uint64_t KeyOf(const Position &p) { return KeyOf(p.z, MinimapBlock::IndexOf(p)); }

    // The lock held by the caller from here on. Null when absent (or the
    // floor is above 15).
    MinimapBlock *Find(const Position &p) const;
    MinimapBlock &FindOrInsert(const Position &p, bool &created);
    void MarkDirty(MinimapBlock &block, uint64_t key)
    {
        if (!block.dirty) {
            block.dirty = true;
            m_dirty.insert(key);
        }
    }
    void WriteCell(MinimapBlock &block, const Position &p, bool created, const MinimapCell &cell);
    void WriteCellItems(MinimapBlock &block, uint64_t key, int cell, const uint32_t *ids, size_t n);
    // WriteCellItems for a list that differs from the cell's.
    void ReplaceCellItems(MinimapBlock &block, uint64_t key, int cell, const uint32_t *ids, size_t n);
    // Packs the blocks whose lists the writes left unpacked; every write
    // ends with it, so no other thread sees an unpacked pool.
    void PackWritten();

    MinimapMarkChange Add(MinimapMarkEntry mark);
    // The mark found by id or serial (known) moves to mark's cell, taking
    // its serial and pushing aside what stood there (onCell, may be null).
    MinimapMarkChange Move(MinimapMarkEntry mark, const MinimapMarkEntry &known, const MinimapMarkEntry *onCell);
    MinimapMarkChange Replace(MinimapMarkEntry mark, const MinimapMarkEntry &old);
    MinimapMarkChange AddNew(MinimapMarkEntry mark);
    MinimapMarkChange Remove(const Position &p);
    void Store(const MinimapMarkEntry &mark);
    void Unstore(const MinimapMarkEntry &mark);
    void NoteMarksChanged();

    mutable std::mutex m_mutex;
    std::array<Blocks, MinimapBlock::kMaxFloor + 1> m_floors;
    std::set<uint64_t> m_dirty;  // KeyOf(floor, index)
    std::vector<MinimapBlock *> m_unpacked;
    // The block found last: tile updates come in runs through one block.
    mutable uint64_t m_lastKey = UINT64_MAX;
    mutable MinimapBlock *m_lastBlock = nullptr;

    std::map<Position, MinimapMarkEntry> m_marksByPosition;
    std::map<uint16_t, Position> m_marksById;
    std::map<uint64_t, Position> m_marksBySerial;
    uint64_t m_nextSerial = 1;
    uint64_t m_marksRevision = 0;
    bool m_marksDirty = false;
    bool m_replacing = false;  // inside ReplaceMarks: no revision rises
};
