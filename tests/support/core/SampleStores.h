#pragma once
// The sample data set (tools/fixtures) written into a folder and opened in
// the process-wide stores: item types, sprites, spells and images, and its
// texts loaded into a game state. Once per test program.

#include <QString>

class GameState;

namespace SampleStores {

// Writes gamedata into folder and opens the stores from it.
bool WriteAndOpen(const QString &folder);
// The sample texts in English.
bool LoadTexts(GameState &state, const QString &folder);

} // namespace SampleStores
