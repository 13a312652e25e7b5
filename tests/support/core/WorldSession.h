#pragma once
// A game state made the current one, as the main window makes the one it
// holds, so that the world and the message parsers see it; working in the
// world fixture's folder (WorldFixture.h), where the state writes its
// options file when it goes. WindowSession (support/ui) is the same state
// held by a real main window.

#include "WorldFixture.h"

class GameState;

namespace WorldFixture {

class Session
{
public:
    Session();
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;
    GameState &State() { return *m_state; }

private:
    GameState *m_state;
};

} // namespace WorldFixture
