#pragma once
// Everything the client knows about monsters: the list of korvalithe.mob,
// read once at start-up, with its name index and the monsters' locations,
// and the player's bestiary progress that the server reports (kill counts,
// details, seals, point totals). Monsters are kept by id in ascending order,
// which is the order every walk over them sees. Made on first use, lives
// until exit. User-interface thread only.
//
// The file: u32 version (at least 149), u32 record count, then a compressed
// block (u32 length, zlib stream) of big-endian records {u32 id, u32 look
// type, u32 kills needed, u16 type code, i8 flag, string name} followed by
// u32 pair count and {u32 monster id, u32 location text id} pairs; a string
// is a u32 byte count (all bits set for none) and UTF-16 big-endian text.

#include "bestiary/BestiaryItem.h"
#include "bestiary/MobInfo.h"
#include "bestiary/SearchIndex.h"
#include "data/OnceResult.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class BestiaryDatabase
{
public:
    static BestiaryDatabase &Instance();

    explicit BestiaryDatabase(const QString &folder = QString());
    BestiaryDatabase(const BestiaryDatabase &) = delete;
    BestiaryDatabase &operator=(const BestiaryDatabase &) = delete;

    void SetFolder(const QString &folder) { m_folder = folder; }

    // False when the file is missing, 8 bytes or shorter, older than
    // version 149, or holds records in a block that does not uncompress.
    // Reading stops at the end of the data: a record count larger than the
    // records gives the whole records there are. The first record of an id
    // wins. Runs once; a later call returns the first result.
    bool Load();

    std::shared_ptr<MobInfo> GetMob(std::uint32_t id) const;
    const std::map<std::uint32_t, std::shared_ptr<MobInfo>> &Monsters() const { return m_monsters; }
    // Every monster for a blank text; otherwise the monsters whose names hold
    // every word of the text, the last one as the start of a word, best
    // match first.
    std::vector<std::shared_ptr<MobInfo>> Search(const QString &text) const;
    // Location text ids of the monster, in file order.
    std::vector<std::uint32_t> GetLocations(std::uint32_t id) const;
    const SearchIndex &Index() const { return m_index; }

    std::shared_ptr<BestiaryItem> GetCategoryProgress(std::uint8_t seal) const;
    // Stores the seal under its category, replacing the one there.
    void SetCategoryProgress(const std::shared_ptr<BestiaryItem> &item);
    const std::map<std::uint8_t, std::shared_ptr<BestiaryItem>> &Seals() const { return m_seals; }
    void ResetKillCounts();

    // Written by the bestiary messages.
    std::uint32_t pointsCurrent = 0;
    std::uint32_t pointsMax = 0;
    std::uint32_t sealSlots = 0;
    std::uint32_t sealsAssigned = 0;

private:
    bool ReadFile();
    void AddMonster(const std::shared_ptr<MobInfo> &mob);

    QString m_folder;
    OnceResult m_load;
    std::map<std::uint32_t, std::shared_ptr<MobInfo>> m_monsters;
    SearchIndex m_index;
    std::map<std::uint8_t, std::shared_ptr<BestiaryItem>> m_seals;
    std::multimap<std::uint32_t, std::uint32_t> m_locations;
};
