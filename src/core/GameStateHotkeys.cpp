// Which hotkeys of the current set can be used now, and which cool down.
#include "core/GameState.h"

#include "base/Clock.h"
#include "core/GameStateWindows.h"
#include "core/PlayerSession.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpellTable.h"
#include "world/Creature.h"

void GameState::UpdateHotkeyStates()
{
    // The pace is steady time, so a wall clock set back does not hold the
    // bar; the cooldown ends are wall-clock moments.
    const int64_t steadyNow = Clock::SteadyMs();
    if (steadyNow < nextHotkeyUpdateMs)
        return;
    nextHotkeyUpdateMs = steadyNow + 100;
    const int64_t now = Clock::NowMs();

    const PlayerSession &session = PlayerSession::Instance();
    const auto player = session.GetLocalPlayer();
    const bool attackBlocked =
        SpellTable::Instance().GetAttackCooldownBlock(player ? player->GetVocation() : 0, uint64_t(now)) != 0;
    const auto set = hotkeys.GetCurrent();
    if (!set)
        return;
    for (const auto &hotkey : set->hotkeys) {
        if (!hotkey)
            continue;
        bool usable = false;
        bool cooling = false;
        if (hotkey->item != 0) {
            usable = session.CanUseItem(hotkey->item);
            const ItemType *type = ItemTypeDatabase::Instance().FindType(hotkey->item);
            cooling = type && type->typeCode == 'U' && potionCooldownMs != 0 && potionCooldownEndMs > now;
        } else if (hotkey->spell != 0) {
            usable = session.CanCastSpell(hotkey->spell, hotkey->spellLevel);
            const auto spell = SpellTable::Instance().FindSpell(hotkey->spell);
            cooling = spell && (spell->cooldownEndMs > uint64_t(now) || (spell->kind == 'A' && attackBlocked));
        }
        if (uint8_t(usable) != hotkey->available || cooling)
            hotkey->repaintPending = 1;
        hotkey->available = usable;
        // The paint clears the flag once no cooldown is left to show, so the
        // pass after a cooldown ends still repaints the tile without it.
        if (hotkey->repaintPending)
            if (GameStateWindows *windows = GameStateWindows::Instance())
                windows->UpdateHotkeyButton(hotkey->id);
    }
}
