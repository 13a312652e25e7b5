#include "WorldSession.h"

#include "CurrentGameState.h"

#include <QDir>

namespace WorldFixture {

Session::Session()
{
    QDir::setCurrent(Folder());
    m_current = std::make_unique<CurrentGameState>();
}

Session::~Session() = default;

GameState &Session::State() { return m_current->State(); }

} // namespace WorldFixture
