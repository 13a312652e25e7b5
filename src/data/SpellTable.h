#pragma once
// Every spell of korvalithe.spe by id, the 23 built-in spell area shapes and
// the per-vocation limit of attack spells cooling down at once. Main thread only.

#include "data/OnceResult.h"
#include "data/SpellArea.h"
#include "data/SpellType.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <map>
#include <memory>
#include <vector>

class SpellTable
{
public:
    static constexpr int kAreaCount = 23;

    static SpellTable &Instance();

    explicit SpellTable(const QString &folder = QString());

    void SetFolder(const QString &folder) { m_folder = folder; }

    // Reads the file once; a later call returns the first result.
    bool Load();
    std::shared_ptr<SpellType> FindSpell(quint32 id) const;
    const std::map<quint32, std::shared_ptr<SpellType>> &GetSpells() const { return m_spells; }

    // Empty for an index of 23 or more.
    std::shared_ptr<SpellArea> GetArea(quint32 index) const;
    std::shared_ptr<SpellArea> GetArea(const SpellLevel &level) const { return GetArea(level.areaIndex); }

    // Bit of a vocation byte: 1..5 -> 1, 2, 4, 8, 16; 99 -> all; else 0.
    static quint16 VocationBit(quint8 vocation);
    static int AttackCooldownLimit(quint8 vocation);

    // The spells this vocation may use, by the required level of their current
    // level; sets every spell's usable levels.
    std::vector<std::shared_ptr<SpellType>> GetVocationSpells(quint8 vocation);
    // The id of the attack spell whose cooldown ends first once as many attack
    // spells cool down as the vocation allows, else 0.
    quint32 GetAttackCooldownBlock(quint8 vocation, quint64 nowMs) const;
    void ResetCooldowns();

private:
    bool ReadFile();

    QString m_folder;
    OnceResult m_load;
    std::array<std::shared_ptr<SpellArea>, kAreaCount> m_areas;
    std::map<quint32, std::shared_ptr<SpellType>> m_spells;
};
