#pragma once
// The part of the world the local player is in, as the server last named
// it: a value, the text shown when the player enters it, and a flag.

#include <cstdint>

class GameArea
{
public:
    uint32_t value = 0;
    uint32_t textId = 0;
    uint8_t flag = 0;
};
