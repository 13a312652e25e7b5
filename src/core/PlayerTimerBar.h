#pragma once
// A bar under the local player that fills while a server-side action runs:
// its duration and the steady-clock moment it started.

#include "base/Clock.h"

#include <cstdint>

class PlayerTimerBar
{
public:
    explicit PlayerTimerBar(uint32_t durationMs) : durationMs(durationMs), startUs(Clock::SteadyUs()) {}

    int64_t ElapsedMs() const { return (Clock::SteadyUs() - startUs) / 1000; }
    bool IsOver() const { return ElapsedMs() > int64_t(durationMs); }

    uint32_t durationMs = 0;
    int64_t startUs = 0;
};
