#pragma once
// A game state held by a real main window (which makes it the current
// one), for the tests that read what the main window and its windows show;
// working in the world fixture's folder (WorldFixture.h), where the state
// writes its options file when it goes.

#include "WorldFixture.h"

#include <memory>

class GameState;
class MainWindow;

namespace WorldFixture {

class WindowSession
{
public:
    WindowSession();
    ~WindowSession();
    GameState &State() { return *m_state; }
    MainWindow &Window() { return *m_window; }

private:
    GameState *m_state;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace WorldFixture
