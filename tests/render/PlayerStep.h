#pragma once
// The local player in the middle of a step, as the view tests draw it: the
// player already stands on the step's destination while the view stays on
// the origin and the grid shifts against the player's walk offset.

#include "SceneSamples.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "world/Creature.h"
#include "world/Direction.h"

#include <QPoint>

namespace PlayerStep {

// The cell one step from the origin towards direction.
inline QPoint Delta(uint8_t direction)
{
    return QPoint(Direction::HeadsEast(direction) ? 1 : Direction::HeadsWest(direction) ? -1 : 0,
                  Direction::HeadsSouth(direction) ? 1 : Direction::HeadsNorth(direction) ? -1 : 0);
}

// Puts the local player on the destination, walking at speed 200 from origin
// towards direction, and the host in the step.
inline void Start(SceneSamples::Host &host, GameState &state, const Position &origin, uint8_t direction)
{
    const QPoint d = Delta(direction);
    host.player = SceneSamples::MakeCreature(1, 'P', QStringLiteral("Knight"),
                                             Position(uint16_t(origin.x + d.x()), uint16_t(origin.y + d.y()), origin.z),
                                             state);
    PlayerSession::Instance().localPlayer = host.player;
    host.player->SetSpeed(200);
    host.player->SetAnimation('W', direction);
    host.stepping = true;
    host.stepOrigin = origin;
}

// Moves the host's player offset and grid shift to where the player is in
// its step now; returns the player's walk offset.
inline QPoint Follow(SceneSamples::Host &host, uint8_t direction)
{
    const QPoint d = Delta(direction);
    const auto step = host.player->GetWalkOffset();
    const int px = step.first, py = step.second;
    host.playerStep = QPoint(px, py);
    host.gridShift = QPoint(d.x() > 0 ? -px - 64 : d.x() < 0 ? -px : 0, d.y() > 0 ? -py - 64 : d.y() < 0 ? -py : 0);
    return host.playerStep;
}

} // namespace PlayerStep
