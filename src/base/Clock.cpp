/*
 * Answers time queries through one replaceable source pointer, which starts at the real system and
 * steady clocks.
 */
#include "base/Clock.h"

#include <chrono>

namespace {

class RealClock : public ClockSource
{
public:
    qint64 SystemMs() const override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    qint64 SteadyUs() const override
    {
        using namespace std::chrono;
        return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

const RealClock g_realClock;
// Not owned, so an installed source must stay alive until SetSource puts another in its place.
const ClockSource *g_source = &g_realClock;

} // namespace

namespace Clock {

qint64 NowMs() { return g_source->SystemMs(); }
qint64 SteadyUs() { return g_source->SteadyUs(); }
// Whole milliseconds, rounded down: 1999 microseconds give 1.
qint64 SteadyMs() { return g_source->SteadyUs() / 1000; }

void SetSource(const ClockSource *source) { g_source = source ? source : &g_realClock; }

} // namespace Clock
