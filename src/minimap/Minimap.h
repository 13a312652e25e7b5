#pragma once
// The explored map of one map area: it turns the tiles the server describes
// into cells of its store (MinimapStore), loads blocks from their files on
// demand, serves cells, item lists, copies and 16 x 16 block pictures to the
// path finder, the minimap, the big map and the house previews, and keeps
// the area's marks with their file. Held by shared pointer: a caller keeps
// its copy while it works. Made by MinimapManager, one per area, never
// dropped.
//
// Threads. Cells, blocks, images and marks: any thread, each operation
// taking the store's lock or the image cache's briefly, never both, and
// never while a file is read or written. None of the copies loads a block:
// a reader that needs one calls LoadBlock first (the big map's worker does
// only that, and may race the user-interface thread for the same block:
// the first insert wins and both see the block afterwards).
// UpdateFromTile, PointToPosition and the notice of AddMark read the
// visible map and the view, or tell the game state: user-interface thread
// only.
// Save and SaveMarks: the save thread only.

#include "base/Position.h"
#include "minimap/MinimapBlockCopies.h"
#include "minimap/MinimapCell.h"
#include "minimap/MinimapMark.h"
#include "minimap/MinimapStore.h"
#include "world/ExploredMap.h"
#include "world/GameMap.h"

#include <QImage>
#include <QPoint>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class Tile;

class Minimap final : public ExploredMap
{
public:
    // The one area whose blocks and marks never reach the disk.
    static constexpr int kUnsavedArea = 99999;

    explicit Minimap(int areaId) : m_areaId(areaId) {}
    // Told when AddMark adds or changes a mark (the game state shows its
    // status message); none while nothing is handed over.
    using MarkNotice = void (*)();
    static void SetMarkNotice(MarkNotice notice);
    Minimap(const Minimap &) = delete;
    Minimap &operator=(const Minimap &) = delete;

    int GetAreaId() const { return m_areaId; }
    MinimapStore &GetStore() { return m_store; }

    // ---- The explored map
    // Makes sure the block of p is in memory, reading its file when it is
    // not (a block without a file comes in as unexplored and clean; one read
    // from the older files comes in dirty and asks for a save). False when
    // the file is unreadable or malformed: the next call tries it again.
    bool LoadBlock(const Position &p);
    // LoadBlock, but a block without any file stays out of memory (false):
    // the big map looks at far more blocks than were ever explored.
    bool LoadSavedBlock(const Position &p);
    // Records a tile as a cell when it lies on the floor of the map centre,
    // or always with force: its flags (4 walkable, 2 walkable but not in the
    // strict test, 1 pathable), colour, speed and the ids of the items the
    // map shows (a seen cell without a tile is recorded as not walkable).
    void UpdateFromTile(const Position &p, const Tile *tile, bool force)
    {
        // Inline: the visible map asks for every tile of every floor it is
        // told; in a run, one compare tells most of them apart.
        if (p.z == m_runFloor)
            RecordTile(p, tile);
        else if (force || m_runFloor < 0)
            UpdateOffRunFloor(p, tile, force);
    }
    // Whether UpdateFromTile(p, tile, false) records a tile of floor z: in
    // a run only those of its floor.
    bool RecordsFloor(int z) const { return m_runFloor < 0 || z == m_runFloor; }
    // The visible map's tiles and the path finder's reads (ExploredMap).
    void RememberTile(const Position &p, const Tile *tile) override { UpdateFromTile(p, tile, false); }
    std::unique_ptr<CellReader> ReadCells() const override;
    // While a run lives, the tiles UpdateFromTile records reach the store
    // together when it ends, under one hold of the store's lock: a
    // description sends its tiles in blocks of hundreds. Runs nest; the
    // outermost one writes. The centre floor is taken when the outermost
    // run begins: a run lasts one block of a description, which the map's
    // centre does not leave. User-interface thread only, like UpdateFromTile.
    class TileRun
    {
    public:
        explicit TileRun(Minimap *minimap) : m_minimap(minimap)
        {
            if (m_minimap && m_minimap->m_runDepth++ == 0)
                m_minimap->m_runFloor = CentreFloor();
        }
        ~TileRun();
        TileRun(const TileRun &) = delete;
        TileRun &operator=(const TileRun &) = delete;

    private:
        Minimap *m_minimap;
    };
    MinimapCell GetCell(const Position &p) const { return m_store.GetCell(p); }
    std::vector<uint32_t> GetCellItems(const Position &p) const { return m_store.GetCellItems(p); }
    bool HasBlock(const Position &p) const { return m_store.HasBlock(p); }
    bool CopyBlock(const Position &p, MinimapBlockItems &out) const;
    bool CopyBlockItems(const Position &p, MinimapBlockItems &out, uint64_t &itemRevision) const
    {
        return m_store.CopyBlockItems(p, out, itemRevision);
    }
    bool CopyBlockColours(const Position &p, MinimapBlockColours &out, uint64_t &cellRevision) const
    {
        return m_store.CopyBlockColours(p, out, cellRevision);
    }
    bool GetBlockRevisions(const Position &p, uint64_t &cellRevision, uint64_t &itemRevision) const
    {
        return m_store.GetBlockRevisions(p, cellRevision, itemRevision);
    }
    // The block's colours as a 16 x 16 picture, rebuilt only after its cell
    // revision changed; null while the block is not in memory.
    QImage GetBlockImage(const Position &p);
    // How many block pictures were drawn (not taken from the cache).
    uint64_t GetBlockImagesBuilt() const { return m_imagesBuilt.load(); }
    // The map cell under a point of the minimap's drawing surface, from the
    // manager's zoom and view; false outside the map square.
    static bool PointToPosition(const QPoint &point, Position &out);
    static bool PointToPosition(const QPoint &point, const Position &view, float zoom, Position &out);
    // Forgets the blocks, marks and pictures; the files stay.
    void Clear();
    // Writes the dirty blocks, then the marks when they changed.
    void Save();

    // ---- Marks
    // Codes 0 and 1 tell the player on the game screen (text 2738).
    MinimapMarkChange AddMark(const MinimapMarkEntry &mark);
    void AddServerMark(const std::shared_ptr<MinimapMark> &mark);
    MinimapMarkChange RemoveMark(uint16_t id) { return m_store.RemoveMarkById(id); }
    MinimapMarkChange RemoveMarkAt(const Position &p) { return m_store.RemoveMarkAt(p); }
    bool GetMark(const Position &p, MinimapMarkEntry &out) const { return m_store.GetMark(p, out); }
    std::vector<MinimapMarkEntry> GetMarks() const { return m_store.GetMarks(); }
    // Once, when the area is made; the marks read are clean.
    void LoadMarks();
    void SaveMarks();

    // Cell reads for a path search under one hold of the store's lock;
    // other threads wait while it lives.
    class Reader
    {
    public:
        explicit Reader(const Minimap &minimap) : m_reader(minimap.m_store) {}
        MinimapCell GetCell(const Position &p) { return m_reader.GetCell(p); }

    private:
        MinimapStore::Reader m_reader;
    };

private:
    // UpdateFromTile for a tile outside a run, or forced off the run's floor.
    void UpdateOffRunFloor(const Position &p, const Tile *tile, bool force);
    // The floor of the map's centre, or -1 when the explored map has none.
    static int CentreFloor()
    {
        const uint8_t z = GameMap::Instance().GetCentre().z;
        return z <= MinimapBlock::kMaxFloor ? z : -1;
    }
    void RecordTile(const Position &p, const Tile *tile);
    // Writes the cells the run recorded and empties its lists.
    void WriteRun();
    // Save thread: moves aside the file of a block LoadBlock could not
    // read; false when it is still in the way.
    bool KeepUnreadFileAside(const Position &origin);

    struct CachedImage
    {
        uint64_t revision = 0;
        QImage image;
    };

    const int m_areaId;
    MinimapStore m_store;
    std::mutex m_imageMutex;  // guards m_images only
    std::map<uint64_t, CachedImage> m_images;  // by (floor << 32 | block index)
    std::atomic<uint64_t> m_imagesBuilt{0};
    // The marks file LoadMarks found was not well-formed: it is moved aside
    // before the first save writes over it.
    std::atomic<bool> m_marksFileIllFormed{false};
    // Blocks whose file LoadBlock could not read: the file is moved aside
    // before the first save writes the block over it.
    std::mutex m_unreadMutex;  // guards m_unreadFiles only
    std::set<uint64_t> m_unreadFiles;  // by (floor << 32 | block index)
    // The open runs and the cells they recorded (user-interface thread).
    int m_runDepth = 0;
    int m_runFloor = -1;  // CentreFloor() while a run lives
    std::vector<MinimapStore::CellWrite> m_runCells;
    std::vector<uint32_t> m_runIds;
    std::vector<size_t> m_runMissed;
};
