#pragma once
// The current game state's text table, for the windows and messages that
// show a text by its id without holding the game state themselves.

#include <QString>
#include <cstdint>

namespace GameTexts {

// The text of that id in the player's language; empty without a current
// game state.
QString Text(std::uint32_t id);

} // namespace GameTexts
