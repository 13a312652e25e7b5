#pragma once
// A game state made the current one (CurrentGameState.h), so that the
// world and the message parsers see it; working in the world fixture's
// folder (WorldFixture.h), where the state writes its options file when it
// goes. WindowSession (support/ui) is the same state
// held by a real main window.

#include "WorldFixture.h"

#include <memory>

class CurrentGameState;
class GameState;

namespace WorldFixture {

class Session
{
public:
    Session();
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;
    GameState &State();

private:
    std::unique_ptr<CurrentGameState> m_current;
};

} // namespace WorldFixture
