#pragma once
// Where things land on the game view. The scene is drawn in a logical view of
// 1344 x 832 pixels (21 x 13 cells of 64) that the painter maps, shifted by
// two cells, onto the widget of 21t x 13t pixels; tiles of the 24 x 16 map
// window get screen positions from their column and row, and things of
// several cells grow up and to the left of their tile. Pure arithmetic.

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <functional>
#include <map>

namespace ViewGeometry {

constexpr int kLogicalWidth = 1344;
constexpr int kLogicalHeight = 832;
constexpr int kCell = 64;

// The painter viewport for scale s = t / 64 (window 0, 0, 1344, 832).
QRect Viewport(float scale);
float Scale(int tileSize);

// Top-left of the tile in logical pixels.
QPoint TileScreen(int offX, int offY, int column, int row);
// The shift A (or B) of a thing W (or H) cells wide (or high).
int CellShift(int cells);
// Top-left of cell (c, r) of a W x H thing on the tile at s with extra offset e.
QPoint CellPosition(QPoint tile, int e, int c, int r, int w, int h);

// Opacity of a floor that fades during a step: elapsed over duration, a
// step of no duration counting as finished.
float FadeRatio(int64_t elapsedMs, int64_t durationMs);

struct FloorEntry
{
    bool visible = false;
    float opacity = 1.0f;
};

// The floors of one frame, from the deepest to the highest drawn one.
struct FloorPlan
{
    int deepest = 7;
    int highest = 7;     // the frame's highest drawn floor
    int coverLimit = 7;  // highest floor drawn at full opacity
    std::map<int, FloorEntry> floors;
};

struct FloorInputs
{
    int viewFloor = 7;
    bool onlyOwnFloor = false;
    bool centreNext = false;  // view centre next to a neighbour-flag item
    bool playerNext = false;
    bool stepAnimating = false;
    int64_t stepElapsedMs = 0;
    int64_t stepDurationMs = 0;
    // Whether floor f covers the player / the view centre.
    std::function<bool(int floor)> playerHasItemsAround;
    std::function<bool(int floor)> centreHasItemsAround;
};

int DeepestFloor(int z);
int HighestFloor(int z);
FloorPlan PlanFloors(const FloorInputs &in);

// Logical position of a missile between its source and target cells; f is
// 1 at launch and 0 on arrival.
QPoint MissilePosition(int cellX, int cellY, int dx, int dy, float f, int offsetX, int offsetY,
                       int offX, int offY);

} // namespace ViewGeometry
