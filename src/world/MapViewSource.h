#pragma once
// What the visible map needs of the game view's owner: the position the view
// is centred on (the origin of the local player's step animation). Screen
// cells are counted from it.

#include "base/Position.h"

class MapViewSource
{
public:
    virtual ~MapViewSource() = default;
    virtual Position GetViewCentre() const = 0;
};
