#pragma once
// The current game state's text table, for the windows and messages that
// show a text by its id without holding the game state themselves. The game
// state hands the look-up over when it is made; until then there is no text.

#include <QString>
#include <cstdint>

namespace GameTexts {

// Finds the text of that id in the player's language; false without a
// current game state.
using Source = bool (*)(std::uint32_t id, QString &text);
void SetSource(Source source);

// The text of that id in the player's language; empty without a current
// game state.
QString Text(std::uint32_t id);
// As Text, telling whether there is a current game state to ask.
bool Find(std::uint32_t id, QString &text);

} // namespace GameTexts
