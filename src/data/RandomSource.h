#pragma once
// The process-wide random integer source: a Mersenne twister seeded once
// from the system's random device. Thread-safe.

#include <QtGlobal>

namespace RandomSource {

// A uniformly drawn integer between the two bounds inclusive, in either order.
quint32 Integer(quint32 a, quint32 b);
// Restarts the sequence from a fixed seed (tests).
void Seed(quint32 seed);

} // namespace RandomSource
