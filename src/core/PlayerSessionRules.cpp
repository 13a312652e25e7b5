// What the session computes from the local player's creature and the game data.
#include "core/PlayerSession.h"

#include "base/Clock.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpellTable.h"
#include "world/Creature.h"

int PlayerSession::GetLevelPercent() const
{
    if (!localPlayer)
        return 0;
    return LevelPercent(experience, localPlayer->GetLevel());
}

bool PlayerSession::CanUseItem(uint32_t itemType) const
{
    const ItemType *type = ItemTypeDatabase::Instance().FindType(itemType);
    // A useKind of 0 marks a type that cannot be used, whatever the player's level and mana. Past
    // this test both requirements are inclusive: exactly the required level or mana is enough.
    if (!type || type->useKind == 0 || !localPlayer)
        return false;
    return localPlayer->GetLevel() >= type->requiredLevel && mana >= type->requiredMana;
}

bool PlayerSession::CanCastSpell(uint32_t spellId, uint8_t level) const
{
    if (!localPlayer)
        return false;
    const std::shared_ptr<SpellType> spell = SpellTable::Instance().FindSpell(spellId);
    // Spell levels count from 1. The lower bound must hold before the index below, because level 0
    // would turn level - 1 into a huge size_t. A level that has a record but lies above
    // learnedLevel is refused too.
    if (!spell || level < 1 || level > spell->levels.size() || level > spell->learnedLevel)
        return false;
    // vocations is a bit mask, so one spell can serve several vocations; the player's own bit must
    // be in it.
    if ((spell->vocations & SpellTable::VocationBit(localPlayer->GetVocation())) == 0)
        return false;
    // Level 3 reads levels[2]. The slot may hold no record, hence the null test before the
    // requirements.
    const std::shared_ptr<SpellLevel> record = spell->levels[size_t(level - 1)];
    return record && record->requiredLevel <= localPlayer->GetLevel() && record->requiredMana <= mana;
}

std::vector<std::shared_ptr<SpellType>> PlayerSession::GetVocationSpells(SpellTable &spells) const
{
    if (!localPlayer)
        return {};
    return spells.GetVocationSpells(localPlayer->GetVocation());
}

uint32_t PlayerSession::GetAttackCooldownBlock(const SpellTable &spells) const
{
    if (!localPlayer)
        return 0;
    return spells.GetAttackCooldownBlock(localPlayer->GetVocation(), quint64(Clock::NowMs()));
}

// The current level's own number is the target, as in LevelPercent: with 4200 needed, 4000
// experience leaves 200 and 4300 leaves 0. Without a local player the target is that of level 0.
uint64_t GetExperienceToNextLevel()
{
    const PlayerSession &session = PlayerSession::Instance();
    const auto player = session.GetLocalPlayer();
    const uint64_t level = player ? player->GetLevel() : 0;
    const uint64_t needed = PlayerSession::GetExperienceForLevel(level);
    // Experience past the level's (before the server's level change) leaves
    // nothing to go rather than wrapping.
    return needed > session.experience ? needed - session.experience : 0;
}
