#pragma once
// Common base of everything that lies on a tile.

class Thing
{
};
