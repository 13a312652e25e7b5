#pragma once
// A game state made the current one, as the main window makes the one it
// holds, and released as the main window releases it: deleted while still
// the current one (it saves its options into the working folder), then
// forgotten. For the tests that need the state current and no window.

#include "core/GameState.h"

class CurrentGameState
{
public:
    explicit CurrentGameState(GameState *state = new GameState()) : m_state(state) { GameState::SetCurrent(state); }
    ~CurrentGameState() { Release(); }
    CurrentGameState(const CurrentGameState &) = delete;
    CurrentGameState &operator=(const CurrentGameState &) = delete;

    GameState &State() { return *m_state; }
    void Release()
    {
        GameState *state = m_state;
        m_state = nullptr;
        if (!state)
            return;
        delete state;
        if (GameState::Current() == state)
            GameState::SetCurrent(nullptr);
    }

private:
    GameState *m_state;
};
