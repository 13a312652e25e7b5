/*
 * Holds the one connection pointer for all game state requests, null until it is set.
 */
#include "core/GameStateRequests.h"

namespace {

GameStateRequests *g_connection = nullptr;

} // namespace

GameStateRequests *GameStateRequests::Connection() { return g_connection; }

void GameStateRequests::SetConnection(GameStateRequests *requests) { g_connection = requests; }
