#pragma once
// Sample data and scenes for the game view's tests and benchmarks: a small
// data set (ground, wall, elevated and big items, a roof, an effect, a
// missile, a coloured player look and a monster look, bar images, a lamp, a
// corpse, items to highlight, head-up images and a few texts) written by our
// own fixture writers, and a host that shows a fixed view.

#include "base/Position.h"
#include "render/GameViewHost.h"

#include <QColor>
#include <QPoint>
#include <QString>
#include <memory>

class GameState;
class Creature;
class Tile;

namespace SceneSamples {

enum Type : uint32_t {
    Ground = 100,
    Wall = 101,
    Raised = 102,
    Big = 103,
    Roof = 104,
    Spark = 105,
    Bolt = 106,
    Canopy = 107,  // hides what lies below but shows no picture
    AttackMark = 108,
    FollowMark = 109,
    HighlightMark = 110,
    Corpse = 111,  // a look whose dead frame is red above and blue below
    Coin = 112,    // named by kCoinName
    Flash = 113,   // the spark's picture in two frames of 100 ms, animating
    PlayerLook = 200,
    MonsterLook = 201,
    WideLook = 202,     // 22 x 1 cells: one column more than the view
    TallLook = 203,     // 1 x 14 cells: one row more than the view
    LargestLook = 204,  // 21 x 13 cells, as large as the view
    PulseBase = 300,    // PulseBase + i (i < kPulseTypes): an item of colour PulseColour(i)
    Lamp = 12111,
};

constexpr int kPulseTypes = 32;
QColor PulseColour(int i);

// Texts of the sample text table.
constexpr uint32_t kBoostText = 3883;
constexpr uint32_t kNoticeText = 7597;
constexpr uint32_t kCoinName = 40000;
constexpr uint32_t kScreenText = 40001;

// Interface images: condition icons and the loot notice's background.
constexpr int kConditionIcon = 900;
constexpr int kOtherConditionIcon = 901;

// Colours of the sample sprites.
extern const QColor kGround, kWall, kRaised, kBigCells[4], kRoof, kSpark, kBolt, kLookBase, kMonster,
    kHealthFill, kManaFill, kAttackMark, kFollowMark, kHighlightMark, kCorpseTop, kCorpseBottom, kCoin, kLamp,
    kNoticeBackground, kCorners[4], kIcon, kOtherIcon;

// Writes gamedata/ under workDir (the working folder) and opens the stores;
// a game state reads the texts with LoadMessages(0, true).
bool WriteAndLoad(const QString &workDir);

// Empties the visible map and centres it on p.
void ResetMap(const Position &p);
std::shared_ptr<Tile> PutGround(const Position &p, uint32_t type = Ground);
std::shared_ptr<Creature> MakeCreature(uint32_t id, char kind, const QString &name, const Position &p,
                                       GameState &state);

class Host : public GameViewHost
{
public:
    void UpdateFrame(int64_t) override {}
    void SetFps(int) override {}
    GameState *GetGameState() const override { return state; }
    std::shared_ptr<Creature> GetLocalPlayer() const override { return player; }
    int GetTileSize() const override { return tileSize; }
    Position GetViewCentre() const override;
    QPoint GetMapPixelOffset() const override { return stepping ? gridShift : QPoint(); }
    int GetWalkOffsetX() const override { return playerStep.x(); }
    int GetWalkOffsetY() const override { return playerStep.y(); }
    bool IsStepAnimating() const override { return stepping; }
    bool GetHoveredCell(int &column, int &row) const override
    {
        column = hoverColumn;
        row = hoverRow;
        return hovering;
    }
    int GetCursorMode() const override { return 0; }
    uint32_t GetCursorSpellId() const override { return 0; }
    uint8_t GetCursorSpellLevel() const override { return 0; }
    std::vector<SmartCast> GetSmartCastHotkeys() const override { return {}; }

    GameState *state = nullptr;
    std::shared_ptr<Creature> player;
    int tileSize = 64;
    bool hovering = false;
    int hoverColumn = 0, hoverRow = 0;
    // A step of the local player: the view stays centred on its origin and
    // the grid shifts by gridShift while the player moves by playerStep.
    bool stepping = false;
    Position stepOrigin;
    QPoint gridShift;
    QPoint playerStep;
};

// The busy scene of the benchmark: ground with 2-4 items a tile on floor 7,
// tiles on the floors above away from the player, 60 creatures with names
// and bars, 20 floating texts and 20 missiles.
void BuildBusyScene(GameState &state, Host &host, const Position &centre);

} // namespace SceneSamples
