#pragma once
// One cell reached by a path search: its cost from the start (g), g plus the
// estimate to the target (f), and the step that entered it from its parent.

#include "core/Position.h"

#include <cstdint>
#include <memory>

struct AStarNode
{
    explicit AStarNode(const Position &p) : cell(p) {}

    float g = 0.0f;
    float f = 0.0f;
    Position cell;
    std::shared_ptr<AStarNode> parent; // empty for the start
    uint8_t direction = 0;             // 0 for the start
};
