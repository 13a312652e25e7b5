#pragma once
// A benchmark measured against its floor in the same run: the floor (the
// least work any implementation of the path must do) runs as many times as
// the benchmark, in eight turns taken between the benchmark's own, so both
// see the same machine. The benchmark reports the user counter "ratio": its
// time per iteration over the floor's (lower is better). Both are timed in
// the processor time of this thread, which a busy machine's other work does
// not add to; the benchmark's own figures leave the floor's turns out.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <time.h>

inline double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

template <typename Floor, typename Work>
void RunAgainstFloor(benchmark::State &state, Floor &&floor, Work &&work)
{
    // Each turn is two plain loops of the same count, so neither side is
    // charged for the other's bookkeeping or for the benchmark's own.
    constexpr benchmark::IterationCount kTurns = 8;
    const benchmark::IterationCount turn = std::max<benchmark::IterationCount>(1, state.max_iterations / kTurns);
    double floorTime = 0;
    double workTime = 0;
    while (state.KeepRunningBatch(turn)) {
        state.PauseTiming();
        const double floorStart = ThreadSeconds();
        for (benchmark::IterationCount i = 0; i < turn; ++i)
            floor();
        floorTime += ThreadSeconds() - floorStart;
        state.ResumeTiming();
        const double workStart = ThreadSeconds();
        for (benchmark::IterationCount i = 0; i < turn; ++i)
            work();
        workTime += ThreadSeconds() - workStart;
    }
    state.counters["ratio"] = floorTime > 0 ? workTime / floorTime : 0.0;
}
