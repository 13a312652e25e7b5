#pragma once
// The client's sound player: a master switch and three categories (music,
// effects, ambient), each with its own switch and volume (0..100). The
// options file reads and writes these values; the player itself is made
// on first use and lives until exit, on the main thread only.

#include <cstdint>

class SoundManager
{
public:
    static SoundManager &Instance();

    bool enabled = true;
    bool musicEnabled = true;
    int32_t musicVolume = 10;
    bool effectsEnabled = true;
    int32_t effectsVolume = 30;
    bool ambientEnabled = true;
    int32_t ambientVolume = 30;
};
