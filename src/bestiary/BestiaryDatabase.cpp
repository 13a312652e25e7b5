/*
 * Loads the monster list from a binary file and answers look-ups by id, name and location. Load
 * runs ReadFile, which checks the header, inflates the rest and passes each record to AddMonster;
 * that fills both the id map and the name index that Search queries. Monsters and seals are handed
 * out as shared pointers, so a change to one is seen by everyone who holds it.
 */
#include "bestiary/BestiaryDatabase.h"

#include "data/DataFiles.h"
#include "data/FileRead.h"
#include "data/TextTable.h"

#include <QtEndian>

namespace {

// Big-endian reads over the uncompressed block that never pass its end: a
// read that does not fit whole takes nothing and answers false.
class BlockReader
{
public:
    explicit BlockReader(const QByteArray &data) : m_data(data) {}

    quint64 Left() const { return quint64(m_data.size()) - m_pos; }

    template <typename T> bool Read(T &value)
    {
        if (Left() < sizeof(T))
            return false;
        value = qFromBigEndian<T>(m_data.constData() + m_pos);
        m_pos += sizeof(T);
        return true;
    }

    // A u32 byte count, all bits set for a null string, then UTF-16
    // big-endian text; a count beyond the data or odd is damage.
    bool ReadString(QString &text)
    {
        quint32 bytes = 0;
        if (!Read(bytes))
            return false;
        if (bytes == 0xFFFFFFFFu) {
            text.clear();
            return true;
        }
        // Checked before the resize, so a damaged count cannot ask for more memory than the
        // remaining data justifies. A count of 6 gives three UTF-16 units.
        if (bytes > Left() || bytes % 2 != 0)
            return false;
        const int units = int(bytes / 2);
        text.resize(units);
        const char *p = m_data.constData() + m_pos;
        for (int i = 0; i < units; ++i)
            text[i] = QChar(qFromBigEndian<quint16>(p + 2 * i));
        m_pos += bytes;
        return true;
    }

private:
    // A reference, not a copy: the byte array must outlive the reader, as the local data in
    // ReadFile does.
    const QByteArray &m_data;
    quint64 m_pos = 0;
};

// Shifts the file's codes 1 to 18 down to 0 to 17; 0, 19 and anything higher become 255.
std::uint8_t TypeFromCode(quint16 code) { return code >= 1 && code <= 18 ? std::uint8_t(code - 1) : 255; }

} // namespace

BestiaryDatabase &BestiaryDatabase::Instance()
{
    static BestiaryDatabase database;
    return database;
}

BestiaryDatabase::BestiaryDatabase(const QString &folder)
    : m_folder(folder.isEmpty() ? DataFiles::DefaultFolder() : folder)
{
}

bool BestiaryDatabase::Load()
{
    return m_load.Run([this] { return ReadFile(); });
}

bool BestiaryDatabase::ReadFile()
{
    FileRead file(DataFiles::Path(m_folder, QStringLiteral("korvalithe.mob")));
    // The two header numbers take exactly 8 bytes, so a file of that size has no block after them.
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 8)
        return false;
    const quint32 version = file.ReadU32BE();
    const quint32 count = file.ReadU32BE();
    if (file.Failed() || version < DataFiles::kMinimumVersion)
        return false;
    const QByteArray data = TextTable::Inflate(file.readAll());
    // Records promised in a block that gives nothing are damage, not a
    // monster 0 made of zeros.
    if (count > 0 && data.isEmpty())
        return false;

    BlockReader in(data);
    for (quint32 i = 0; i < count; ++i) {
        auto mob = std::make_shared<MobInfo>();
        quint16 typeCode = 0;
        qint8 flag = 0;
        // The chain reads left to right and stops at the first failure, so its order is the
        // record's layout; swapping two terms would misread the fields that follow.
        if (!in.Read(mob->id) || !in.Read(mob->lookType) || !in.Read(mob->killsNeeded) || !in.Read(typeCode) ||
            !in.Read(flag) || !in.ReadString(mob->name))
            return true;  // the records end here: keep the whole ones before
        mob->type = TypeFromCode(typeCode);
        mob->badgeFlag = flag != 0 ? 1 : 0;
        AddMonster(mob);
    }
    quint32 pairs = 0;
    // A block that ends before the pair count still loads successfully, with monsters but no
    // locations. A pair cut short below likewise keeps the pairs before it.
    if (!in.Read(pairs))
        return true;
    for (quint32 i = 0; i < pairs; ++i) {
        quint32 mobId = 0, textId = 0;
        if (!in.Read(mobId) || !in.Read(textId))
            break;
        m_locations.emplace(mobId, textId);  // after the equal keys already there
    }
    return true;
}

void BestiaryDatabase::AddMonster(const std::shared_ptr<MobInfo> &mob)
{
    if (!m_monsters.emplace(mob->id, mob).second)
        return;  // the first record of an id wins
    if (!m_index.Contains(mob->id))
        m_index.AddDocument({mob->id, {{mob->name.toUtf8(), 1.0f}}});
}

std::shared_ptr<MobInfo> BestiaryDatabase::GetMob(std::uint32_t id) const
{
    const auto found = m_monsters.find(id);
    return found == m_monsters.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<MobInfo>> BestiaryDatabase::Search(const QString &text) const
{
    std::vector<std::shared_ptr<MobInfo>> found;
    // Blank text skips the index and lists monsters by ascending id, not by match.
    if (text.trimmed().isEmpty()) {
        found.reserve(m_monsters.size());
        for (const auto &entry : m_monsters)
            found.push_back(entry.second);
        return found;
    }
    const SearchQueryOptions options{std::uint32_t(m_monsters.size()), true, true};
    // AddMonster indexes names as UTF-8, so the query has to be given in the same encoding. The
    // order of the index's results is kept.
    for (const SearchResult &r : m_index.Query(text.toUtf8(), options))
        if (auto mob = GetMob(r.docId))
            found.push_back(std::move(mob));
    return found;
}

std::vector<std::uint32_t> BestiaryDatabase::GetLocations(std::uint32_t id) const
{
    std::vector<std::uint32_t> ids;
    // A multimap keeps equal keys in the order they were inserted, which preserves the file's
    // order here. An unknown id gives an empty range and so an empty list.
    const auto range = m_locations.equal_range(id);
    for (auto it = range.first; it != range.second; ++it)
        ids.push_back(it->second);
    return ids;
}

std::shared_ptr<BestiaryItem> BestiaryDatabase::GetCategoryProgress(std::uint8_t seal) const
{
    // Uses find because the subscript operator would insert a null entry for a seal not yet
    // reported.
    const auto found = m_seals.find(seal);
    return found == m_seals.end() ? nullptr : found->second;
}

void BestiaryDatabase::SetCategoryProgress(const std::shared_ptr<BestiaryItem> &item)
{
    // A null item is ignored. The pointer itself is stored, so later changes to the item show here
    // too.
    if (item)
        m_seals[item->category] = item;
}

void BestiaryDatabase::ResetKillCounts()
{
    // Zeroes the shared objects in place, so pointers handed out earlier see the reset; seals and
    // point totals stay as they are.
    for (auto &entry : m_monsters)
        entry.second->killCount = 0;
}
