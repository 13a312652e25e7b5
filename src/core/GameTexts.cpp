/*
 * Looks a text up in the current game state's table.
 */
#include "core/GameTexts.h"

#include "core/GameState.h"

namespace GameTexts {

QString Text(std::uint32_t id)
{
    const GameState *state = GameState::Current();
    return state ? state->GetText(id) : QString();
}

} // namespace GameTexts
