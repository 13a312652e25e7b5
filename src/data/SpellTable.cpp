/*
 * Reads the spell file into a map by id and answers questions about spells, areas and cooldowns
 * from it. The area shapes do not depend on the file: the constructor builds them, so they can be
 * looked up before Load. Spell objects are shared with callers and carry mutable state (learned
 * level, cooldown end, usable levels), which the vocation list and the cooldown check read from
 * the same objects. The folder matters only until the first Load, since its result is kept.
 */
#include "data/SpellTable.h"

#include "data/DataFiles.h"
#include "data/FileRead.h"

#include <QStringList>

#include <algorithm>

namespace {

// Sizes of the fixed part of a spell record and of one level record, the sums of the fields
// ReadFile takes. They must change together with those reads, because the checks against the
// remaining bytes rely on them.
constexpr qint64 kSpellBytes = 29;
constexpr qint64 kLevelBytes = 28;

// Rows separated by '/', cells by blanks.
std::shared_ptr<SpellArea> Shape(const char *rows)
{
    auto area = std::make_shared<SpellArea>();
    const QStringList lines = QString::fromLatin1(rows).split(QLatin1Char('/'));
    for (const QString &line : lines) {
        const QStringList cells = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Each line overwrites the width, so the rows of a shape must all have the same number of
        // cells; SpellArea finds a cell by row times width.
        area->width = quint8(cells.size());
        for (const QString &cell : cells)
            area->pattern.push_back(quint8(cell.toUInt()));
    }
    area->height = quint8(lines.size());
    return area;
}

std::shared_ptr<SpellArea> Filled(int width, int height, quint8 value)
{
    auto area = std::make_shared<SpellArea>();
    area->width = quint8(width);
    area->height = quint8(height);
    area->pattern.assign(size_t(width) * size_t(height), value);
    return area;
}

// A square cross: arms pointing north (1), east (2), south (4) and west (8).
std::shared_ptr<SpellArea> Cross(int arm, quint8 centre)
{
    // An odd side leaves a single centre cell: an arm of 4 gives a 9 by 9 square with its centre
    // at column 4, row 4.
    const int side = 2 * arm + 1;
    auto area = Filled(side, side, 0);
    auto at = [&](int c, int r) -> quint8 & { return area->pattern[size_t(r) * size_t(side) + size_t(c)]; };
    // Each step sets one cell of each arm, working inwards from the edge; i stops before arm, so
    // the centre is left for the caller's value.
    for (int i = 0; i < arm; ++i) {
        at(arm, i) = 1;
        at(arm, side - 1 - i) = 4;
        at(i, arm) = 8;
        at(side - 1 - i, arm) = 2;
    }
    at(arm, arm) = centre;
    return area;
}

std::array<std::shared_ptr<SpellArea>, SpellTable::kAreaCount> BuildAreas()
{
    // The position in this array is the area index stored in a spell level, so the order must not
    // change.
    std::array<std::shared_ptr<SpellArea>, SpellTable::kAreaCount> a;
    a[0] = Filled(1, 1, 15);
    a[1] = Shape("0 15 15 15 15 15 0/15 15 15 15 15 15 15/15 15 15 15 15 15 15/15 15 15 15 15 15 15/"
                 "15 15 15 15 15 15 15/15 15 15 15 15 15 15/0 15 15 15 15 15 0");
    a[2] = Filled(3, 3, 15);
    // Corners belong to two directions: 9 is north and west, 3 north and east. A caster facing
    // north therefore hits the whole top row, 9 1 3.
    a[3] = Shape("9 1 3/8 0 2/12 4 6");
    a[4] = Cross(4, 15);
    a[5] = Shape("0 1 0/8 15 2/0 4 0");
    a[6] = Cross(3, 15);
    a[7] = Shape("0 1 1 1 1 1 0/8 0 1 1 1 0 2/8 8 0 1 0 2 2/8 8 8 15 2 2 2/8 8 0 4 0 2 2/"
                 "8 0 4 4 4 0 2/0 4 4 4 4 4 0");
    a[8] = Filled(1, 1, 15);
    a[9] = Shape("0 1 1 1 0/8 9 1 3 2/8 8 0 2 2/8 12 4 6 2/0 4 4 4 0");
    a[10] = Filled(5, 5, 15);
    a[11] = Shape("0 0 1 1 1 0 0/0 0 1 1 1 0 0/8 8 9 1 3 2 2/8 8 8 9 2 2 2/8 8 12 4 6 2 2/"
                  "0 0 4 4 4 0 0/0 0 4 4 4 0 0");
    a[12] = Shape("0 0 0 1 1 1 1 1 0 0 0/0 0 0 1 1 1 1 1 0 0 0/0 0 0 0 1 1 1 0 0 0 0/"
                  "8 8 0 0 1 1 1 0 0 2 2/8 8 8 8 0 1 0 2 2 2 2/8 8 8 8 8 0 2 2 2 2 2/"
                  "8 8 8 8 0 4 0 2 2 2 2/8 8 0 0 4 4 4 0 0 2 2/0 0 0 0 4 4 4 0 0 0 0/"
                  "0 0 0 4 4 4 4 4 0 0 0/0 0 0 4 4 4 4 4 0 0 0");
    a[13] = Filled(13, 23, 15);
    a[14] = Shape("0 0 0 0 1 1 1 0 0 0 0/0 0 0 0 1 1 1 0 0 0 0/0 0 0 0 1 1 1 0 0 0 0/"
                  "0 0 0 0 1 1 1 0 0 0 0/8 8 8 8 9 1 3 2 2 2 2/8 8 8 8 8 0 2 2 2 2 2/"
                  "8 8 8 8 12 4 6 2 2 2 2/0 0 0 0 4 4 4 0 0 0 0/0 0 0 0 4 4 4 0 0 0 0/"
                  "0 0 0 0 4 4 4 0 0 0 0/0 0 0 0 4 4 4 0 0 0 0");
    a[15] = Shape("0 15 15 15 0/15 15 15 15 15/15 15 15 15 15/15 15 15 15 15/0 15 15 15 0");
    a[16] = Shape("0 1 0/8 0 2/0 4 0");
    a[17] = Cross(4, 0);
    a[18] = Shape("0 0 15 15 15 0 0/0 15 15 15 15 15 0/15 15 15 15 15 15 15/15 15 15 15 15 15 15/"
                  "15 15 15 15 15 15 15/0 15 15 15 15 15 0/0 0 15 15 15 0 0");
    a[19] = Shape("0 15 0/15 15 15/0 15 0");
    // A bar across the line of sight: 5 is north and south, 10 east and west. Facing north hits
    // the middle row, facing east the middle column.
    a[20] = Shape("0 0 10 0 0/0 0 10 0 0/5 5 15 5 5/0 0 10 0 0/0 0 10 0 0");
    a[21] = Cross(5, 0);
    const char *north = "0 0 0 1 1 1 1 1 1 1 0 0 0/";
    const char *upper = "8 8 8 9 9 9 1 3 3 3 2 2 2/";
    const char *middle = "8 8 8 8 8 8 0 2 2 2 2 2 2/";
    const char *lower = "8 8 8 12 12 12 4 6 6 6 2 2 2/";
    const char *south = "0 0 0 4 4 4 4 4 4 4 0 0 0";
    QByteArray big;
    for (int i = 0; i < 3; ++i) big += north;
    for (int i = 0; i < 3; ++i) big += upper;
    big += middle;
    for (int i = 0; i < 3; ++i) big += lower;
    // The last row gets no slash. A trailing one would make Shape see an empty extra line, which
    // would set the width to 0. The rows add up to 3 + 3 + 1 + 3 + 3 = 13.
    for (int i = 0; i < 3; ++i) big += QByteArray(south) + (i < 2 ? "/" : "");
    a[22] = Shape(big.constData());
    return a;
}

} // namespace

SpellTable &SpellTable::Instance()
{
    static SpellTable table;
    return table;
}

SpellTable::SpellTable(const QString &folder)
    : m_folder(folder.isEmpty() ? DataFiles::DefaultFolder() : folder), m_areas(BuildAreas())
{
}

bool SpellTable::Load()
{
    return m_load.Run([this] {
        if (ReadFile())
            return true;
        m_spells.clear();
        return false;
    });
}

bool SpellTable::ReadFile()
{
    FileRead file(DataFiles::Path(m_folder, QStringLiteral("korvalithe.spe")));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const quint32 version = file.ReadU32BE();
    if (file.Failed() || version < DataFiles::kMinimumVersion)
        return false;
    const qint32 count = qint32(file.ReadU32BE());
    if (file.Failed())
        return false;

    // A file that ends early keeps the spells read whole before its end.
    qint32 read = 0;
    // When the loop breaks, read has not counted the unfinished record, so the message below
    // reports only records read to their end.
    for (; read < count && !file.atEnd(); ++read) {
        if (file.Remaining() < kSpellBytes)
            break;
        auto spell = std::make_shared<SpellType>();
        spell->id = file.ReadU32BE();
        spell->nameTextId = file.ReadU32BE();
        spell->descriptionTextId = file.ReadU32BE();
        const quint8 kind = file.ReadU8();
        spell->kind = kind == 0 ? 'A' : kind == 1 ? 'H' : kind == 2 ? 'S' : char(kind);
        spell->value5 = file.ReadU16BE();
        spell->vocations = file.ReadU16BE();
        spell->subVocations = file.ReadU16BE();
        spell->imageId = file.ReadU32BE();
        spell->flag9 = file.ReadU8() != 0;
        spell->mainVocation = file.ReadU8() != 0;
        spell->flag11 = file.ReadU8() != 0;
        spell->flag12 = file.ReadU8() != 0;
        const quint16 levelCount = file.ReadU16BE();
        // Tested before the reserve and the level loop, so a level count larger than the file can
        // hold ends the reading. Three levels need 84 bytes.
        if (qint64(levelCount) * kLevelBytes > file.Remaining())
            break;
        // The levels are read even for a record that is not kept, so that the
        // next record starts in the right place.
        spell->levels.reserve(levelCount);
        for (quint16 i = 0; i < levelCount; ++i) {
            auto level = std::make_shared<SpellLevel>();
            level->value1 = file.ReadU32BE();
            level->extraDescriptionTextId = file.ReadU32BE();
            level->range = file.ReadU8();
            level->requiredLevel = file.ReadU16BE();
            level->requiredMana = file.ReadU16BE();
            const quint32 cooldown = file.ReadU32BE();
            level->cooldown = cooldown <= 100 ? 0 : cooldown;
            level->secondTime = file.ReadU32BE();
            level->skillPointCost = file.ReadU16BE();
            level->areaIndex = file.ReadU16BE();
            level->value10 = file.ReadU8();
            level->levelVocations = file.ReadU16BE();
            spell->levels.push_back(std::move(level));
        }
        if (file.Failed())
            break;
        // Spells without levels or with id 0 are dropped. If an id appears twice, the later record
        // replaces the earlier one.
        if (levelCount != 0 && spell->id != 0)
            m_spells[spell->id] = std::move(spell);
    }
    if (read < count)
        qDebug("The spell file ends after %d of %d spells.", read, count);
    return true;
}

std::shared_ptr<SpellType> SpellTable::FindSpell(quint32 id) const
{
    const auto it = m_spells.find(id);
    return it == m_spells.end() ? nullptr : it->second;
}

std::shared_ptr<SpellArea> SpellTable::GetArea(quint32 index) const
{
    return index < quint32(kAreaCount) ? m_areas[index] : nullptr;
}

// The bit is meant for masking against the vocation sets of spells and levels: vocation 3 gives 4,
// which matches a set of 5 (1 + 4). An unknown vocation gives 0 and so matches no set.
quint16 SpellTable::VocationBit(quint8 vocation)
{
    switch (vocation) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    case 4: return 8;
    case 5: return 16;
    case 99: return 31;
    default: return 0;
    }
}

int SpellTable::AttackCooldownLimit(quint8 vocation)
{
    switch (vocation) {
    case 1: case 2: case 5: return 3;
    case 3: case 4: return 4;
    default: return 0;
    }
}

// Writes usableLevels into the shared spells, so a call for another vocation replaces the counts
// of the one before.
std::vector<std::shared_ptr<SpellType>> SpellTable::GetVocationSpells(quint8 vocation)
{
    const quint16 bit = VocationBit(vocation);
    std::vector<std::shared_ptr<SpellType>> result;
    for (const auto &entry : m_spells) {
        SpellType &spell = *entry.second;
        spell.usableLevels = 0;
        // The count was already set to 0 above, so a spell skipped here does not keep a number
        // from an earlier call.
        if ((spell.vocations & bit) == 0)
            continue;
        quint32 usable = 0;
        for (const auto &level : spell.levels) {
            if (level->levelVocations == 0 || (level->levelVocations & bit) != 0)
                ++usable;
        }
        spell.usableLevels = usable;
        if (usable > 0)
            result.push_back(entry.second);
    }
    // The learned level is 1-based, so used as an index it points at the next level to learn,
    // capped at the last usable one. With 3 usable levels, learned 0 gives index 0, and learned 2
    // or 3 gives index 2. The subtraction cannot wrap because only spells with a usable level are
    // in the list.
    auto currentLevel = [](const SpellType &s) {
        const size_t index = qMin<size_t>(s.learnedLevel, s.usableLevels - 1);
        return index < s.levels.size() ? s.levels[index]->requiredLevel : quint16(0);
    };
    // The map was walked by ascending id and the sort is stable, so spells with the same required
    // level stay in id order.
    std::stable_sort(result.begin(), result.end(), [&](const auto &a, const auto &b) {
        return currentLevel(*a) < currentLevel(*b);
    });
    return result;
}

quint32 SpellTable::GetAttackCooldownBlock(quint8 vocation, quint64 nowMs) const
{
    int cooling = 0;
    const SpellType *earliest = nullptr;
    for (const auto &entry : m_spells) {
        const SpellType &spell = *entry.second;
        // A cooldown that ends exactly at nowMs counts as over.
        if (spell.kind != 'A' || spell.cooldownEndMs <= nowMs)
            continue;
        ++cooling;
        // The strict comparison keeps the lower id when two cooldowns end at the same moment.
        if (!earliest || spell.cooldownEndMs < earliest->cooldownEndMs)
            earliest = &spell;
    }
    // For vocation 1 the limit is 3: two attack spells cooling down give 0, a third gives the id
    // of the one that ends first.
    if (!earliest || cooling < AttackCooldownLimit(vocation))
        return 0;
    return earliest->id;
}

// Also forgets the learned levels, not just the cooldowns; the spells themselves and their usable
// level counts stay.
void SpellTable::ResetCooldowns()
{
    for (auto &entry : m_spells) {
        entry.second->learnedLevel = 0;
        entry.second->cooldownEndMs = 0;
        entry.second->cooldownLength = 0;
    }
}
