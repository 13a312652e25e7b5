#include "bestiary/MobInfo.h"

#include "bestiary/BestiaryWindows.h"
#include "core/GameState.h"

void MobInfo::SetKillCount(std::uint32_t kills)
{
    if (kills == killCount)
        return;
    killCount = kills;
    needsDetails = 1;
    if (BestiaryWindows *windows = BestiaryWindows::Instance())
        windows->RequestKillTrackerUpdate();
}

QString MobTypeName(std::uint8_t type)
{
    const GameState *state = GameState::Current();
    if (!state || type > 17)
        return QStringLiteral("Invalid");
    // Texts 3965 and 3966 belong to something else.
    return state->GetText(type <= 12 ? 3952u + type : 3967u + (type - 13u));
}
