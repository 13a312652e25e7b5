/*
 * Builds a main window around a new game state, inside the fixture's folder.
 */
#include "WindowSession.h"

#include "core/GameState.h"
#include "ui/main/MainWindow.h"

#include <QDir>

namespace WorldFixture {

WindowSession::WindowSession()
{
    QDir::setCurrent(Folder());
    m_state = new GameState();
    m_window = std::make_unique<MainWindow>(nullptr, m_state);
}

// Defaulted here because unique_ptr needs the complete MainWindow to delete it.
WindowSession::~WindowSession() = default;

} // namespace WorldFixture
