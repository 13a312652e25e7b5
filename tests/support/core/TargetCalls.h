#pragma once
// The game state's target changes by name, for the tables of the target
// tests: "attack <id>", "force <id>", "follow <id>" or "highlight <id>".

#include "core/GameState.h"

#include <QString>
#include <QStringList>

inline void ApplyTargetCall(GameState &state, const QString &call, bool send)
{
    const QStringList parts = call.split(QLatin1Char(' '));
    const uint32_t id = parts[1].toUInt();
    if (parts[0] == QLatin1String("attack"))
        state.SetAttackTarget(id, false, send);
    else if (parts[0] == QLatin1String("force"))
        state.SetAttackTarget(id, true, send);
    else if (parts[0] == QLatin1String("follow"))
        state.SetFollowTarget(id, false, send);
    else
        state.SetHighlightedCreature(id);
}
