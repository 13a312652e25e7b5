#pragma once
// What the game view needs of the window that hosts it: the per-frame update
// and tooltip placement, the frame-rate report, the game state, the local
// player and the view and walking state it draws from. The main window
// implements it; tests give a host of their own. Main thread only.

#include "base/Position.h"

#include <QPoint>
#include <cstdint>
#include <memory>
#include <vector>

class Creature;
class GameState;

class GameViewHost
{
public:
    virtual ~GameViewHost() = default;

    virtual void UpdateFrame(int64_t elapsedUs) = 0;
    virtual void UpdateTooltip() {}
    virtual void SetFps(int frames) = 0;

    virtual GameState *GetGameState() const = 0;
    virtual std::shared_ptr<Creature> GetLocalPlayer() const = 0;

    virtual int GetTileSize() const = 0;
    // The step-animation origin; the player's position while no step runs.
    virtual Position GetViewCentre() const = 0;
    // Logical pixels the map is shifted by during a step (0, 0 otherwise).
    virtual QPoint GetMapPixelOffset() const { return QPoint(); }
    // The local player's own step offset.
    virtual int GetWalkOffsetX() const { return 0; }
    virtual int GetWalkOffsetY() const { return 0; }
    virtual bool IsStepAnimating() const { return false; }
    virtual int64_t GetStepElapsedMs() const { return 0; }
    virtual int64_t GetStepDurationMs() const { return 0; }
    // The hovered view cell (column 0..20, row 0..12); false off the map.
    virtual bool GetHoveredCell(int &column, int &row) const
    {
        column = row = 0;
        return false;
    }
    // Cursor mode 2: a spell waits for its target, named by id and 1-based
    // level. Without defaults, so that no host leaves the preview blank.
    virtual int GetCursorMode() const = 0;
    virtual uint32_t GetCursorSpellId() const = 0;
    virtual uint8_t GetCursorSpellLevel() const = 0;
    // Hotkeys held down for smart casting: usage 1 at the player, 2 at the
    // attack target, any other at the hovered tile.
    struct SmartCast
    {
        uint32_t spellId = 0;
        uint8_t levelIndex = 0;
        uint8_t usage = 0;
    };
    virtual std::vector<SmartCast> GetSmartCastHotkeys() const = 0;
    virtual int GetCursorMarkRadius() const { return 0; }
};
