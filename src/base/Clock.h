#pragma once
// The one source of time. Remembered moments are milliseconds of the system
// clock since 1970; intervals are measured on a steady clock. Tests install
// a ManualClock instead of sleeping.

#include <QtGlobal>

class ClockSource
{
public:
    virtual ~ClockSource() = default;
    virtual qint64 SystemMs() const = 0;  // milliseconds since 1970
    virtual qint64 SteadyUs() const = 0;  // microseconds, monotonic
};

namespace Clock {
qint64 NowMs();     // system milliseconds since 1970
qint64 SteadyUs();  // steady microseconds
qint64 SteadyMs();
// Replaces the source (nullptr restores the real clocks). Not thread-safe:
// tests install it before starting anything.
void SetSource(const ClockSource *source);
} // namespace Clock

// A clock that moves only when told to.
class ManualClock : public ClockSource
{
public:
    explicit ManualClock(qint64 systemMs = 1767225600000, qint64 steadyUs = 1000000)
        : m_systemMs(systemMs), m_steadyUs(steadyUs) {}
    qint64 SystemMs() const override { return m_systemMs + m_steadyUs / 1000 - m_startUs / 1000; }
    qint64 SteadyUs() const override { return m_steadyUs; }
    void AdvanceUs(qint64 us) { m_steadyUs += us; }
    void AdvanceMs(qint64 ms) { m_steadyUs += ms * 1000; }
    // Moves the wall clock alone, as a user changing the system time would.
    void JumpSystemMs(qint64 ms) { m_systemMs += ms; }

private:
    qint64 m_systemMs;
    qint64 m_steadyUs;
    qint64 m_startUs = m_steadyUs;
};

// A manual clock that is the source of time for as long as it lives: the
// real clocks come back when it goes, however a test ends.
class ScopedManualClock : public ManualClock
{
public:
    explicit ScopedManualClock(qint64 systemMs = 1767225600000, qint64 steadyUs = 1000000)
        : ManualClock(systemMs, steadyUs)
    {
        Clock::SetSource(this);
    }
    ~ScopedManualClock() override { Clock::SetSource(nullptr); }
    ScopedManualClock(const ScopedManualClock &) = delete;
    ScopedManualClock &operator=(const ScopedManualClock &) = delete;
};
