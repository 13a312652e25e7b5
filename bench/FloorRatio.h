#pragma once
// A benchmark measured against its floor in the same run: the floor (the
// least work any implementation of the path must do) is timed for as many
// iterations as the benchmark then runs, right before it, so both see the
// same machine. The benchmark reports the user counter "ratio": its time
// per iteration over the floor's (lower is better).

#include <benchmark/benchmark.h>
#include <chrono>

template <typename Floor, typename Work>
void RunAgainstFloor(benchmark::State &state, Floor &&floor, Work &&work)
{
    using Clock = std::chrono::steady_clock;
    const benchmark::IterationCount n = state.max_iterations;
    const Clock::time_point floorStart = Clock::now();
    for (benchmark::IterationCount i = 0; i < n; ++i)
        floor();
    const Clock::time_point workStart = Clock::now();
    for (auto _ : state)
        work();
    const Clock::time_point end = Clock::now();
    const double floorTime = std::chrono::duration<double>(workStart - floorStart).count();
    const double workTime = std::chrono::duration<double>(end - workStart).count();
    state.counters["ratio"] = floorTime > 0 ? workTime / floorTime : 0.0;
}
