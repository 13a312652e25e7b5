#pragma once
// The text images the game state keeps for the view (head-up lines, speech,
// the screen text): a GameText that the view's text cache made.

#include "world/GameText.h"

class TextImage : public GameText
{
};
