#include "world/WorldContext.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "ui/main/MainWindow.h"
#include "world/Creature.h"
#include "world/Direction.h"

namespace WorldContext {

GameState *State()
{
    MainWindow *window = MainWindow::Instance();
    return window ? window->GetGameState() : nullptr;
}

std::shared_ptr<Creature> LocalPlayer() { return PlayerSession::Instance().GetLocalPlayer(); }

// The game state's own creature operations arrive with its creature table;
// until then the world reads the table directly and leaves it alone.
std::vector<std::shared_ptr<Creature>> CreaturesAt(GameState *state, const Position &p, bool walkingShift)
{
    std::vector<std::shared_ptr<Creature>> found;
    for (const std::shared_ptr<Creature> &c : state->Creatures()) {
        const Position at = walkingShift && c->GetState() == 'W'
            ? Direction::DrawingCell(c->GetPosition(), c->GetDirection())
            : c->GetPosition();
        if (at == p)
            found.push_back(c);
    }
    return found;
}

void ForgetCreaturesButLocalPlayer(GameState *) {}

void UpdateCreatureEffects(GameState *, uint64_t) {}

void AddEffectCreature(GameState *, const std::shared_ptr<Creature> &) {}

void RemoveEffectCreature(GameState *, const Creature *) {}

} // namespace WorldContext
