/*
 * Draws integers from one process-wide engine that is built on first use; drawing and reseeding
 * take the same lock, so they never interleave.
 */
#include "data/RandomSource.h"

#include <mutex>
#include <random>

namespace {

struct Generator
{
    Generator()
    {
        std::random_device device;
        engine.seed(device());
    }
    std::mutex lock;
    std::mt19937 engine;
};

Generator &TheGenerator()
{
    static Generator generator;
    return generator;
}

} // namespace

namespace RandomSource {

quint32 Integer(quint32 a, quint32 b)
{
    if (a > b)
        std::swap(a, b);
    // Equal bounds return without touching the engine, so the seeded sequence does not advance.
    if (a == b)
        return a;
    Generator &g = TheGenerator();
    std::lock_guard<std::mutex> locker(g.lock);
    return std::uniform_int_distribution<quint32>(a, b)(g.engine);
}

void Seed(quint32 seed)
{
    Generator &g = TheGenerator();
    std::lock_guard<std::mutex> locker(g.lock);
    g.engine.seed(seed);
}

} // namespace RandomSource
