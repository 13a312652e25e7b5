#include "WorldSession.h"

#include "core/GameState.h"

#include <QDir>

namespace WorldFixture {

Session::Session()
{
    QDir::setCurrent(Folder());
    m_state = new GameState();
    GameState::SetCurrent(m_state);
}

Session::~Session()
{
    // Released as the main window releases its state: deleted while still
    // the current one (it saves its options), then forgotten.
    GameState *state = m_state;
    delete state;
    if (GameState::Current() == state)
        GameState::SetCurrent(nullptr);
}

} // namespace WorldFixture
