// The spell-area preview: which cells the spell waiting for its target (or
// the held smart-cast hotkeys) would hit, and whether it reaches them.
#include "render/GLGameWidget.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/SpellArea.h"
#include "data/SpellLevel.h"
#include "data/SpellTable.h"
#include "data/SpellType.h"
#include "render/GameViewHost.h"
#include "world/Creature.h"
#include "world/GameMap.h"

#include <cstdlib>

namespace {

// Turns directions 1 to 4 into the single bits 1, 2, 4 and 8 that pattern cells are tested
// against. Any other direction gives 0, which matches no cell.
uint8_t DirectionBit(uint8_t direction)
{
    switch (direction) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 4;
    case 4: return 8;
    default: return 0;
    }
}

// Levels count from 1, so index 1 reads levels[0], while 0 and anything past the last level give
// null. The pointer belongs to the spell, so the caller must keep the spell alive while using it.
const SpellLevel *LevelOf(const SpellType *spell, uint8_t index)
{
    if (!spell || index == 0 || index > spell->levels.size())
        return nullptr;
    return spell->levels[index - 1].get();
}

} // namespace

// Returns one mark for each preview that covers the cell, 1 for reachable and 0 for not, or an
// empty list where no preview falls.
std::vector<uint8_t> GLGameWidget::GetSpellAreaMarks(const Position &p) const
{
    auto it = m_spellAreaCells.find(p.Key());
    return it == m_spellAreaCells.end() ? std::vector<uint8_t>() : it->second;
}

// Chooses the spells and their target tiles, then leaves the marking to PreviewSpellArea. Marks
// are only appended, so those of an earlier pass stay until m_spellAreaCells is emptied.
void GLGameWidget::CollectSpellAreas(GameState &state)
{
    if (!state.settings.showSpellArea || !m_host || !m_player)
        return;
    SpellTable &spells = SpellTable::Instance();
    const bool cursorSpell = m_host->GetCursorMode() == 2;
    const std::shared_ptr<SpellType> cursorType = cursorSpell ? spells.FindSpell(m_host->GetCursorSpellId()) : nullptr;
    // A level found here implies a non-null cursorType, which is why the last branch may
    // dereference cursorType after testing only cursorLevel.
    const SpellLevel *cursorLevel = LevelOf(cursorType.get(), m_host->GetCursorSpellLevel());
    if (DirectionBit(m_player->GetDirection()) == 0)
        return;
    const quint16 vocation = SpellTable::VocationBit(m_player->GetVocation());
    int hc = 0, hr = 0;
    m_host->GetHoveredCell(hc, hr);
    const Position centre = m_host->GetViewCentre();
    // View cell (10, 6) lies on the view centre: with the centre at x 100, column 12 gives map x
    // 102.
    const int mouseX = int(centre.x) - 10 + hc, mouseY = int(centre.y) - 6 + hr;
    // With smart casting on, only held hotkeys are previewed, and a spell waiting on the cursor
    // shows no area.
    if (state.settings.smartCast) {
        const auto target = state.FindCreature(state.GetAttackTarget());
        for (const auto &hotkey : m_host->GetSmartCastHotkeys()) {
            const auto type = spells.FindSpell(hotkey.spellId);
            if (!type || (type->vocations & vocation) == 0)
                continue;
            const SpellLevel *level = LevelOf(type.get(), hotkey.levelIndex);
            if (!level)
                continue;
            if (hotkey.usage == 1) {
                PreviewSpellArea(type.get(), level, hotkey.usage, m_player->GetPosition().x, m_player->GetPosition().y);
            } else if (hotkey.usage == 2) {
                // Without an attack target there is no tile to centre on, so this hotkey adds no
                // marks.
                if (target)
                    PreviewSpellArea(type.get(), level, hotkey.usage, target->GetTilePosition().x,
                                     target->GetTilePosition().y);
            } else {
                PreviewSpellArea(type.get(), level, hotkey.usage, mouseX, mouseY);
            }
        }
    } else if (cursorLevel && cursorSpell && (cursorType->vocations & vocation) != 0) {
        PreviewSpellArea(cursorType.get(), cursorLevel, 4, mouseX, mouseY);
    }
}

// Centres the spell's pattern on tile (x, y) of the player's floor and appends a mark to each cell
// it hits for the direction the player faces.
void GLGameWidget::PreviewSpellArea(const SpellType *spell, const SpellLevel *level, uint16_t usage, int x, int y)
{
    if (!spell || !level || level->areaIndex >= 23 || !m_player)
        return;
    const auto area = SpellTable::Instance().GetArea(*level);
    if (!area)
        return;
    const Position p = m_player->GetPosition();
    const Position target(uint16_t(x), uint16_t(y), p.z);
    GameMap &map = GameMap::Instance();
    const PlayerSession &session = PlayerSession::Instance();
    bool reach = true;
    // One failed test marks the whole area as unreachable, but its cells are still recorded.
    // Distance is the larger of the two axis offsets, so a target 3 across and 5 down needs a
    // range of at least 5.
    if (spell->cooldownEndMs > uint64_t(m_frameNowMs))
        reach = false;
    else if (level->range < qMax(std::abs(x - int(p.x)), std::abs(y - int(p.y))))
        reach = false;
    else if (session.mana < level->requiredMana)
        reach = false;
    else if (!map.IsSightClear(p, target))
        reach = false;
    const uint8_t bit = DirectionBit(m_player->GetDirection());
    const int a = area->width, b = area->height;
    for (int i = y - a / 2, u = 0; i <= y + a / 2; ++i, ++u) {
        for (int j = x - b / 2, w = 0; j <= x + b / 2; ++j, ++w) {
            // Dropping cells outside 0 to 2047 also keeps the narrowing to uint16_t below from
            // wrapping a negative coordinate.
            if (j < 0 || j > 2047 || i < 0 || i > 2047)
                continue;
            // Usage 4 reads the pattern with its axes swapped. In a 3 by 3 pattern, row 0 and
            // column 2 give index 6 for usage 4 and index 2 for the others.
            const int index = usage == 4 ? u + w * b : w + u * a;
            if (index < 0 || index >= a * b || size_t(index) >= area->pattern.size())
                continue;
            const uint8_t cell = area->pattern[size_t(index)];
            if (cell == 0 || (cell & bit) == 0)
                continue;
            const Position q(uint16_t(j), uint16_t(i), p.z);
            // Even when the target is within reach, a cell that has no clear sight to it is marked
            // 0.
            m_spellAreaCells[q.Key()].push_back(reach && map.IsSightClear(q, target) ? 1 : 0);
        }
    }
}
