// What the layers below the game state ask of the current one, handed to
// them as functions so that none of them includes the game state.
#include "core/GameState.h"

#include "base/GameTexts.h"

namespace {

bool FindText(std::uint32_t id, QString &text)
{
    const GameState *state = GameState::Current();
    if (!state)
        return false;
    text = state->GetText(id);
    return true;
}

} // namespace

void GameState::ConnectLayersBelow()
{
    GameTexts::SetSource(FindText);
}
