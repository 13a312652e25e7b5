// What the layers below the game state ask of the current one, handed to
// them as functions so that none of them includes the game state.
#include "core/GameState.h"

#include "base/GameTexts.h"
#include "core/GameStateWindows.h"
#include "data/ItemCellOptions.h"
#include "minimap/Minimap.h"
#include "minimap/MinimapManager.h"

namespace {

bool FindText(std::uint32_t id, QString &text)
{
    const GameState *state = GameState::Current();
    if (!state)
        return false;
    text = state->GetText(id);
    return true;
}

bool ItemCellSettings(ItemCellOptions &options)
{
    const GameState *state = GameState::Current();
    if (!state)
        return false;
    options.rarity = state->settings.itemRarity;
    options.level = state->settings.itemLevel;
    options.tier = state->settings.itemTier;
    return true;
}

void ShowMarkAdded()
{
    if (GameState *state = GameState::Current())
        state->screenMessage = std::make_shared<GameMessage>(1, state->GetText(2738), 1);
}

void RepaintMinimap()
{
    if (GameStateWindows *windows = GameStateWindows::Instance())
        windows->UpdateMinimap();
}

} // namespace

void GameState::ConnectLayersBelow()
{
    GameTexts::SetSource(FindText);
    ItemCellOptions::SetSource(ItemCellSettings);
    Minimap::SetMarkNotice(ShowMarkAdded);
    MinimapManager::SetViewNotice(RepaintMinimap);
}
