#pragma once
// The creature messages' windows as a test sees them: every refresh asked
// of the battle and party lists recorded as one line, for as long as the
// fake lives.

#include "net/CreatureWindows.h"

#include <QStringList>

class RecordingCreatureWindows : public CreatureWindows
{
public:
    QStringList calls;

    void RequestBattleUpdate(bool rebuild) override { calls << QStringLiteral("battle %1").arg(rebuild); }
    void RequestPartyUpdate(bool rebuild) override { calls << QStringLiteral("party %1").arg(rebuild); }
    void WalkStopped(bool retry) override { calls << QStringLiteral("walk stopped %1").arg(retry); }
};
