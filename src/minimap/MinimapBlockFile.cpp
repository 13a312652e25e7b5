/*
 * Turns blocks into files and back, one file per block, floor and area, under the relative folder
 * minimap. Read takes the current format when such a file exists and otherwise merges the two
 * older files, one with cells and one with items. The parsers share the bounds-checked reader
 * Fields and refuse a file whose origin or length does not fit. They fill only what the file
 * lists, so they count on Read having reset the content first. Write encodes the whole block in
 * memory before it touches the disk.
 */
#include "minimap/MinimapBlockFile.h"

#include "base/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <array>

namespace {

constexpr char kMagic[4] = {'M', 'M', 'B', '2'};
constexpr quint8 kVersion = 2;
constexpr int kHeaderBytes = 10;  // magic, version, origin
constexpr int kCells = MinimapBlock::kCells;
// 10 + 768 + 2 = 780 bytes, the length of a file whose cells have no items; the last two hold the
// number of lists.
constexpr qint64 kFixedBytes = kHeaderBytes + 3 * kCells + 2;
// The largest block file: every cell with 65535 ids.
constexpr qint64 kMaxBlockFileBytes = kFixedBytes + qint64(kCells) * (4 + 4 * qint64(MinimapBlock::kMaxCellItems));
// The older files: origin, then three bytes per cell; origin, then per
// cell a u8 count and its ids.
constexpr qint64 kLegacyCellsBytes = 5 + 3 * kCells;
constexpr qint64 kMaxLegacyItemsBytes = 5 + qint64(kCells) * (1 + 4 * 255);

// Reads little-endian fields off a byte array, each only when it is all there.
class Fields
{
public:
    // Keeps a reference, so the byte array must outlive the reader.
    explicit Fields(const QByteArray &bytes) : m_bytes(bytes) {}
    qint64 Left() const { return m_bytes.size() - m_at; }
    bool Bytes(char *out, int n)
    {
        if (Left() < n)
            return false;
        std::copy(m_bytes.constData() + m_at, m_bytes.constData() + m_at + n, out);
        m_at += n;
        return true;
    }
    template <typename T> bool Take(T &out)
    {
        if (Left() < qint64(sizeof(T)))
            return false;
        out = qFromLittleEndian<T>(m_bytes.constData() + m_at);
        m_at += int(sizeof(T));
        return true;
    }
    // Reads x, y and z in file order; a file that was copied to another block's name is refused
    // here.
    bool Origin(const Position &expected)
    {
        quint16 x = 0, y = 0;
        quint8 z = 0;
        return Take(x) && Take(y) && Take(z) && Position(x, y, z) == expected;
    }
    // count ids appended to pool; false when they are not all there.
    bool Ids(quint32 count, std::vector<uint32_t> &pool)
    {
        // Dividing avoids an overflow of 4 * count: with 10 bytes left, 3 ids are refused because
        // 3 > 2. It also runs before the pool grows, so a false count costs no memory.
        if (count > Left() / 4)
            return false;
        const char *at = m_bytes.constData() + m_at;
        for (quint32 i = 0; i < count; ++i)
            pool.push_back(qFromLittleEndian<quint32>(at + 4 * i));
        m_at += int(4 * count);
        return true;
    }

private:
    const QByteArray &m_bytes;
    int m_at = 0;
};

// The whole file, or false when it cannot be opened or is longer than limit
// (which no good file is).
bool ReadWhole(const QString &path, qint64 limit, QByteArray &out)
{
    QFile file(path);
    // The size is checked before reading, so an oversized file is never taken into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return false;
    out = file.readAll();
    // readAll gives back what it got even after a failure; only the error state tells a short read
    // from a whole one.
    return file.error() == QFileDevice::NoError;
}

// After the header come 256 colours, 256 flags and 256 speeds, then the number of lists and, for
// each, its cell, its length and its ids. On false, out may be partly filled.
bool ParseBlockFile(const QByteArray &bytes, const Position &origin, MinimapBlockContent &out)
{
    Fields f(bytes);
    char magic[4];
    quint8 version = 0;
    if (!f.Bytes(magic, 4) || !std::equal(magic, magic + 4, kMagic) || !f.Take(version) || version != kVersion
        || !f.Origin(origin))
        return false;
    if (!f.Bytes(reinterpret_cast<char *>(out.colour.data()), kCells)
        || !f.Bytes(reinterpret_cast<char *>(out.flags.data()), kCells)
        || !f.Bytes(reinterpret_cast<char *>(out.speed.data()), kCells))
        return false;
    quint16 n = 0;
    if (!f.Take(n) || n > kCells)
        return false;
    // A second entry for a cell would replace its range and leave the first entry's ids in the
    // pool without an owner, which RangesCoverPool forbids.
    std::array<bool, kCells> seen{};
    for (quint16 e = 0; e < n; ++e) {
        quint16 cell = 0, count = 0;
        if (!f.Take(cell) || !f.Take(count) || cell >= kCells || seen[cell])
            return false;
        seen[cell] = true;
        if (quint64(out.pool.size()) + count > UINT32_MAX)
            return false;
        MinimapItemRange &range = out.ranges[cell];
        // Entries may come in any order, and cells without one keep start 0. With 2 ids in cell 0
        // and no entry for cell 1, cell 1 starts at 0 instead of 2, so the content is not packed
        // and MinimapBlock takes it as Unknown.
        range.first = quint32(out.pool.size());
        range.count = count;
        if (!f.Ids(count, out.pool))
            return false;
    }
    // Bytes after the last list make the file malformed.
    return f.Left() == 0;
}

// The length must be exactly 773 bytes, which is why the loop can read without further checks.
// Each cell's three bytes lie together, flags first, unlike the separate arrays of the current
// format.
bool ParseLegacyCells(const QByteArray &bytes, const Position &origin, MinimapBlockContent &out)
{
    Fields f(bytes);
    if (bytes.size() != kLegacyCellsBytes || !f.Origin(origin))
        return false;
    const char *cell = bytes.constData() + 5;
    for (size_t i = 0; i < size_t(kCells); ++i, cell += 3) {
        out.flags[i] = quint8(cell[0]);
        out.colour[i] = quint8(cell[1]);
        out.speed[i] = quint8(cell[2]);
    }
    return true;
}

// Entries for the first cells in order, up to all 256; a file that lists
// fewer leaves the rest empty.
bool ParseLegacyItems(const QByteArray &bytes, const Position &origin, MinimapBlockContent &out)
{
    Fields f(bytes);
    if (!f.Origin(origin))
        return false;
    for (size_t cell = 0; cell < size_t(kCells) && f.Left() > 0; ++cell) {
        quint8 count = 0;
        // Cannot fail, as the loop runs only while a byte is left.
        f.Take(count);
        out.ranges[cell].first = quint32(out.pool.size());
        out.ranges[cell].count = count;
        if (!f.Ids(count, out.pool))
            return false;
    }
    // Bytes can be left over only after all 256 cells had their entry.
    return f.Left() == 0;
}

template <typename T> void Put(QByteArray &out, T v)
{
    char raw[sizeof(T)];
    qToLittleEndian<T>(v, raw);
    out.append(raw, int(sizeof(T)));
}

} // namespace

QString MinimapBlockFile::PathOf(const char *stem, uint32_t index, uint8_t floor) const
{
    QString path = QStringLiteral("minimap/%1_%2_%3").arg(QLatin1String(stem)).arg(index).arg(floor);
    // Area 1 has no suffix: index 12345 on floor 7 gives mapblock_12345_7.map there and
    // mapblock_12345_7_2.map in area 2. The cast prints a negative area as a large unsigned
    // number.
    if (m_areaId != 1)
        path += QLatin1Char('_') + QString::number(uint32_t(m_areaId));
    return path + QStringLiteral(".map");
}

QString MinimapBlockFile::BlockPath(uint32_t index, uint8_t floor) const { return PathOf("mapblock", index, floor); }

QString MinimapBlockFile::LegacyCellsPath(uint32_t index, uint8_t floor) const
{
    return PathOf("minimap", index, floor);
}

QString MinimapBlockFile::LegacyItemsPath(uint32_t index, uint8_t floor) const
{
    return PathOf("bigmap", index, floor);
}

// Looks only at whether a file exists, so one that Read would refuse counts as well.
bool MinimapBlockFile::HasFile(const Position &origin) const
{
    const uint32_t index = MinimapBlock::IndexOf(origin);
    return QFile::exists(BlockPath(index, origin.z)) || QFile::exists(LegacyCellsPath(index, origin.z)) ||
           QFile::exists(LegacyItemsPath(index, origin.z));
}

// After Refused, out may hold part of a file and must not be used.
MinimapBlockFile::Result MinimapBlockFile::Read(const Position &origin, MinimapBlockContent &out) const
{
    out.Reset();
    // Only the north-west corner names a block: x = 35 is refused because 35 & 15 is 3.
    if ((origin.x & 15) != 0 || (origin.y & 15) != 0 || origin.z > MinimapBlock::kMaxFloor)
        return Refused;
    const uint32_t index = MinimapBlock::IndexOf(origin);
    QByteArray bytes;
    const QString block = BlockPath(index, origin.z);
    // A current file decides alone: when it is malformed the answer is Refused, without a fall
    // back to older files that may hold an earlier state.
    if (QFile::exists(block))
        return ReadWhole(block, kMaxBlockFileBytes, bytes) && ParseBlockFile(bytes, origin, out) ? Loaded : Refused;

    bool legacy = false;
    const QString cells = LegacyCellsPath(index, origin.z);
    if (QFile::exists(cells)) {
        if (!ReadWhole(cells, kLegacyCellsBytes, bytes) || !ParseLegacyCells(bytes, origin, out))
            return Refused;
        legacy = true;
    }
    // Either older file may be absent. The cells file fills only the three arrays and this one
    // only ranges and pool, so neither disturbs the other.
    const QString items = LegacyItemsPath(index, origin.z);
    if (QFile::exists(items)) {
        if (!ReadWhole(items, kMaxLegacyItemsBytes, bytes) || !ParseLegacyItems(bytes, origin, out))
            return Refused;
        legacy = true;
    }
    // With no file at all this is Loaded with an unexplored block; HasFile tells the two cases
    // apart.
    return legacy ? FromLegacy : Loaded;
}

// An empty array means the block was refused; it cannot be mistaken for a file, which has at least
// 780 bytes.
QByteArray MinimapBlockFile::Encode(const MinimapBlockSnapshot &block)
{
    const MinimapBlockContent &c = block.content;
    // RangesCoverPool also keeps the pool reads below in bounds.
    if (block.floor > MinimapBlock::kMaxFloor || block.index >= MinimapBlock::kIndexLimit || !c.RangesCoverPool())
        return QByteArray();
    const Position origin = MinimapBlock::Origin(block.index, block.floor);
    QByteArray out;
    out.reserve(int(kFixedBytes + 4 * kCells + 4 * c.pool.size()));
    out.append(kMagic, 4);
    Put<quint8>(out, kVersion);
    Put<quint16>(out, origin.x);
    Put<quint16>(out, origin.y);
    Put<quint8>(out, origin.z);
    out.append(reinterpret_cast<const char *>(c.colour.data()), kCells);
    out.append(reinterpret_cast<const char *>(c.flags.data()), kCells);
    out.append(reinterpret_cast<const char *>(c.speed.data()), kCells);
    // Counted in a pass of its own because the number stands before the lists.
    quint16 n = 0;
    for (const MinimapItemRange &r : c.ranges)
        n += r.count != 0;
    Put<quint16>(out, n);
    // Written in cell order whatever the order in the pool. One cell with 2 ids adds 4 + 8 bytes
    // to the 780, giving 792.
    for (int cell = 0; cell < kCells; ++cell) {
        const MinimapItemRange &r = c.ranges[size_t(cell)];
        if (r.count == 0)
            continue;
        Put<quint16>(out, quint16(cell));
        Put<quint16>(out, r.count);
        for (quint32 i = 0; i < r.count; ++i)
            Put<quint32>(out, c.pool[r.first + i]);
    }
    return out;
}

bool MinimapBlockFile::Write(const MinimapBlockSnapshot &block, QString *error) const
{
    const QByteArray bytes = Encode(block);
    // A malformed block ends here, before the disk is touched, so an existing file stays as it
    // was.
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("malformed block");
        return false;
    }
    return WholeFile::Replace(BlockPath(block.index, block.floor), bytes, error);
}

// Relative to the working directory, like the names from PathOf; mkpath also succeeds when the
// folder is already there.
bool MinimapBlockFile::EnsureFolder() { return QDir().mkpath(QStringLiteral("minimap")); }
