// The local player's conditions in GameState.
#include "core/GameState.h"

#include "base/Clock.h"
#include "data/Condition.h"

std::shared_ptr<Condition> GameState::AddCondition(uint8_t id, uint32_t durationMs)
{
    if (id == 2) {
        potionCooldownMs = durationMs;
        // Kept as an end time: 1000 ms added at clock 5000 ends at 6000.
        potionCooldownEndMs = Clock::NowMs() + int64_t(durationMs);
    }
    auto condition = std::make_shared<Condition>(id, durationMs);
    condition->showsCountdown = 1;
    conditions.insert(id, condition);
    return condition;
}

// Removing id 2 leaves both potion cooldown fields as they are.
void GameState::RemoveCondition(uint8_t id) { conditions.remove(id); }
