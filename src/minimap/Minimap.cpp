#include "minimap/Minimap.h"

#include "data/ColorPalette.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "minimap/MinimapBlockFile.h"
#include "minimap/MinimapManager.h"
#include "minimap/MinimapMarksFile.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <QFile>
#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// The stack classes the map leaves out of a cell's items: stairs and the
// like (2), the two kinds of '9' (4, 6) and the 'I' items (8).
bool ShownOnMap(const ItemType &type)
{
    switch (type.stackClass) {
    case 2: case 4: case 6: case 8: return false;
    default: return type.movable == 0;
    }
}

// The palette as opaque pixels, by colour byte.
const std::array<QRgb, 256> &PixelColours()
{
    static const std::array<QRgb, 256> table = [] {
        std::array<QRgb, 256> t{};
        const ColorPalette &palette = ColorPalette::Instance();
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = palette.GetColor(i).rgb() | 0xff000000u;
        return t;
    }();
    return table;
}

uint8_t FlagsOf(const Tile::Passability &passability)
{
    uint8_t flags = 0;
    if (passability.walkable)
        flags |= passability.strictWalkable ? MinimapCell::Walkable : MinimapCell::Walkable | MinimapCell::StrictBlocked;
    if (passability.pathable)
        flags |= MinimapCell::Pathable;
    return flags;
}

// Appends the ids of the items the map shows, those drawn in the later pass
// after the others; gives how many.
uint32_t AppendShownItems(const TileItemList &items, std::vector<uint32_t> &ids)
{
    const size_t first = ids.size();
    bool later = false;
    for (const std::shared_ptr<Item> &item : items) {
        const ItemType *type = item ? item->GetType() : nullptr;
        if (type && ShownOnMap(*type)) {
            if (type->effectKind == 0)
                ids.push_back(type->id);
            else
                later = true;
        }
    }
    if (later) {
        for (const std::shared_ptr<Item> &item : items) {
            const ItemType *type = item ? item->GetType() : nullptr;
            if (type && ShownOnMap(*type) && type->effectKind != 0)
                ids.push_back(type->id);
        }
    }
    return uint32_t(ids.size() - first);
}

// Of a block: (floor << 32 | block index).
uint64_t BlockKey(const Position &p) { return (uint64_t(p.z) << 32) | MinimapBlock::IndexOf(p); }

} // namespace

bool Minimap::LoadBlock(const Position &p)
{
    const Position origin = MinimapBlock::OriginOf(p);
    try {
        if (m_store.HasBlock(origin))
            return true;
        MinimapBlockContent content;
        const MinimapBlockFile file(m_areaId);
        const MinimapBlockFile::Result result = file.Read(origin, content);
        if (result == MinimapBlockFile::Refused) {
            // The older files are never written over; a block file is.
            if (QFile::exists(file.BlockPath(MinimapBlock::IndexOf(origin), origin.z))) {
                std::lock_guard<std::mutex> lock(m_unreadMutex);
                m_unreadFiles.insert(BlockKey(origin));
            }
            return false;
        }
        const bool legacy = result == MinimapBlockFile::FromLegacy;
        if (!m_store.InsertBlock(origin, std::move(content), legacy))
            return m_store.HasBlock(origin);
        // Written again in the current format at the next save.
        if (legacy)
            MinimapManager::Instance().RequestSave();
        return true;
    } catch (const std::exception &e) {
        qWarning() << "Erro ao carregar bloco do minimapa:" << e.what();
    } catch (...) {
        qWarning() << "Erro desconhecido ao carregar bloco do minimapa.";
    }
    return false;
}

bool Minimap::LoadSavedBlock(const Position &p)
{
    const Position origin = MinimapBlock::OriginOf(p);
    if (m_store.HasBlock(origin))
        return true;
    return MinimapBlockFile(m_areaId).HasFile(origin) && LoadBlock(origin);
}

void Minimap::UpdateOffRunFloor(const Position &p, const Tile *tile, bool force)
{
    if (p.z <= MinimapBlock::kMaxFloor && (force || (m_runFloor < 0 && p.z == GameMap::Instance().GetCentre().z)))
        RecordTile(p, tile);
}

void Minimap::RecordTile(const Position &p, const Tile *tile)
{
    // Field by field into the list: a record put together beforehand and
    // copied in as a whole would be read back before its narrow fields
    // have all been written.
    MinimapStore::CellWrite &w = m_runCells.emplace_back();
    w.position = p;
    w.firstId = uint32_t(m_runIds.size());
    if (tile) {
        w.cell.flags = FlagsOf(tile->GetPassability());
        w.cell.colour = tile->GetGroundColour();
        w.cell.speed = tile->GetGroundSpeed();
        w.idCount = AppendShownItems(tile->GetItems(), m_runIds);
    } else {
        w.cell = MinimapCell{0, 0, 255};
        w.idCount = 0;
    }
    // Outside a run the cell is written at once, as a run of one.
    if (m_runDepth == 0)
        WriteRun();
}

void Minimap::WriteRun()
{
    // The lists are empty afterwards, whatever is thrown.
    struct Clear
    {
        Minimap &m;
        ~Clear()
        {
            m.m_runCells.clear();
            m.m_runIds.clear();
        }
    } clear{*this};
    const uint32_t *ids = m_runIds.data();
    m_store.UpdateLoadedCells(m_runCells.data(), m_runCells.size(), ids, m_runMissed);
    if (m_runMissed.empty())
        return;
    // The explored blocks missing come from their files first, in order,
    // each read once; then their cells are written.
    std::vector<MinimapStore::CellWrite> missed;
    std::vector<uint64_t> read;
    for (const size_t i : m_runMissed) {
        const MinimapStore::CellWrite &w = m_runCells[i];
        const uint64_t key = BlockKey(w.position);
        if (std::find(read.begin(), read.end(), key) == read.end()) {
            read.push_back(key);
            LoadBlock(w.position);
        }
        missed.push_back(w);
    }
    std::vector<size_t> unread;
    m_store.UpdateLoadedCells(missed.data(), missed.size(), ids, unread);
    // A block without a readable file is made by its first write.
    for (const size_t i : unread) {
        const MinimapStore::CellWrite &w = missed[i];
        m_store.SetCell(w.position, w.cell);
        m_store.SetCellItems(w.position, std::vector<uint32_t>(ids + w.firstId, ids + w.firstId + w.idCount));
    }
}

Minimap::TileRun::~TileRun()
{
    if (!m_minimap || --m_minimap->m_runDepth > 0)
        return;
    m_minimap->m_runFloor = -1;
    try {
        m_minimap->WriteRun();
    } catch (const std::exception &e) {
        qWarning() << "Erro ao gravar células do minimapa:" << e.what();
    }
}

bool Minimap::CopyBlock(const Position &p, MinimapBlockItems &out) const
{
    uint64_t revision = 0;
    return m_store.CopyBlockItems(p, out, revision);
}

QImage Minimap::GetBlockImage(const Position &p)
{
    const uint64_t key = BlockKey(p);
    for (;;) {
        MinimapBlockColours colours;
        uint64_t revision = 0;
        if (!m_store.CopyBlockColours(p, colours, revision))
            return QImage();
        {
            std::lock_guard<std::mutex> lock(m_imageMutex);
            const auto it = m_images.find(key);
            if (it != m_images.end() && it->second.revision == revision && !it->second.image.isNull())
                return it->second.image;
        }
        QImage image(MinimapBlock::kSide, MinimapBlock::kSide, QImage::Format_ARGB32_Premultiplied);
        const std::array<QRgb, 256> &pixels = PixelColours();
        for (int row = 0; row < MinimapBlock::kSide; ++row) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(row));
            for (int column = 0; column < MinimapBlock::kSide; ++column)
                line[column] = pixels[colours.colour[size_t(row * MinimapBlock::kSide + column)]];
        }
        ++m_imagesBuilt;
        std::lock_guard<std::mutex> lock(m_imageMutex);
        CachedImage &cached = m_images[key];
        // Another thread may have stored a newer picture meanwhile: then
        // this one is stale and the colours are copied again.
        if (cached.image.isNull() || cached.revision <= revision) {
            cached.revision = revision;
            cached.image = image;
            return image;
        }
    }
}

bool Minimap::PointToPosition(const QPoint &point, Position &out)
{
    const MinimapManager &manager = MinimapManager::Instance();
    return PointToPosition(point, manager.GetViewPosition(), manager.GetZoom(), out);
}

bool Minimap::PointToPosition(const QPoint &point, const Position &view, float zoom, Position &out)
{
    const int rx = point.x() - 12;
    const int ry = point.y() - 17;
    if (rx < 0 || rx > 173 || ry < 0 || ry > 173 || !(zoom > 0))
        return false;
    // Halves go away from zero; the sums wrap to 16 bits.
    const long dx = std::lround((rx - 85) / double(zoom));
    const long dy = std::lround((ry - 85) / double(zoom));
    out = Position(uint16_t(view.x + dx), uint16_t(view.y + dy), view.z);
    return true;
}

void Minimap::Clear()
{
    m_store.Clear();
    std::lock_guard<std::mutex> lock(m_imageMutex);
    m_images.clear();
}

bool Minimap::KeepUnreadFileAside(const Position &origin)
{
    const uint64_t key = BlockKey(origin);
    {
        std::lock_guard<std::mutex> lock(m_unreadMutex);
        if (m_unreadFiles.erase(key) == 0)
            return true;
    }
    const QString path = MinimapBlockFile(m_areaId).BlockPath(MinimapBlock::IndexOf(origin), origin.z);
    const QString aside = path + QStringLiteral(".damaged");
    if (!QFile::exists(path))
        return true;
    QFile::remove(aside);
    if (QFile::rename(path, aside)) {
        qWarning("%s could not be read; it is kept as %s.", qPrintable(path), qPrintable(aside));
        return true;
    }
    std::lock_guard<std::mutex> lock(m_unreadMutex);
    m_unreadFiles.insert(key);
    return false;
}

void Minimap::Save()
{
    if (m_areaId == kUnsavedArea)
        return;
    const std::vector<Position> dirty = m_store.GetDirtyBlockPositions();
    // A folder removed while the client runs is made again rather than
    // every block being lost.
    if (!dirty.empty())
        MinimapBlockFile::EnsureFolder();
    const MinimapBlockFile file(m_areaId);
    MinimapBlockSnapshot snapshot;
    for (const Position &p : dirty) {
        uint64_t cellRevision = 0, itemRevision = 0;
        if (!m_store.SnapshotDirtyBlock(p, snapshot, cellRevision, itemRevision))
            continue;
        if (!KeepUnreadFileAside(p))
            continue;  // tried again at the next save
        QString reason;
        if (file.Write(snapshot, &reason)) {
            m_store.MarkBlockSaved(p, cellRevision, itemRevision);
        } else {
            // The block stays dirty and is written again at the next save.
            qWarning("%s could not be saved (%s); the file there is left as it was.",
                     qPrintable(file.BlockPath(snapshot.index, snapshot.floor)), qPrintable(reason));
        }
    }
    SaveMarks();
}

namespace {

Minimap::MarkNotice g_markNotice = nullptr;

// The path finder's reads, under one hold of the store's lock.
class ExploredCells final : public ExploredMap::CellReader
{
public:
    explicit ExploredCells(const Minimap &minimap) : m_reader(minimap) {}
    bool Examine(const Position &p, bool strict, uint8_t &base) override
    {
        const MinimapCell cell = m_reader.GetCell(p);
        base = cell.speed;
        return strict ? (cell.flags & 6) == MinimapCell::Walkable : (cell.flags & MinimapCell::Walkable) != 0;
    }

private:
    Minimap::Reader m_reader;
};

} // namespace

void Minimap::SetMarkNotice(MarkNotice notice) { g_markNotice = notice; }

std::unique_ptr<ExploredMap::CellReader> Minimap::ReadCells() const { return std::make_unique<ExploredCells>(*this); }

MinimapMarkChange Minimap::AddMark(const MinimapMarkEntry &mark)
{
    const MinimapMarkChange change = m_store.AddMark(mark);
    if (change.code != MinimapMarkChange::Added && change.code != MinimapMarkChange::Updated)
        return change;
    if (g_markNotice)
        g_markNotice();
    return change;
}

void Minimap::AddServerMark(const std::shared_ptr<MinimapMark> &mark)
{
    if (!mark)
        return;
    MinimapMarkEntry entry;
    entry.description = mark->description;
    entry.position = mark->position;
    entry.type = mark->type;
    entry.id = mark->id;
    AddMark(entry);
}

void Minimap::LoadMarks()
{
    std::vector<MinimapMarkEntry> marks;
    bool illFormed = false;
    if (MinimapMarksFile::Read(MinimapMarksFile::PathFor(m_areaId), marks, &illFormed))
        m_store.ReplaceMarks(marks);
    m_marksFileIllFormed = illFormed;
}

void Minimap::SaveMarks()
{
    if (m_areaId == kUnsavedArea)
        return;
    std::vector<MinimapMarkEntry> marks;
    uint64_t revision = 0;
    if (!m_store.GetMarksIfDirty(marks, revision))
        return;
    const QString path = MinimapMarksFile::PathFor(m_areaId);
    // The marks a hand edit broke are the player's still: kept, not written over.
    if (m_marksFileIllFormed.exchange(false)) {
        if (MinimapMarksFile::KeepAside(path))
            qWarning("%s could not be read; it is kept as %s.damaged.", qPrintable(path), qPrintable(path));
        else
            m_marksFileIllFormed = QFile::exists(path);
        if (m_marksFileIllFormed)
            return;  // tried again at the next save
    }
    if (MinimapMarksFile::Write(path, marks))
        m_store.MarkMarksSaved(revision);
}
