#pragma once
// The client's own main loop in place of the framework's event loop. Each
// pass processes window events and deferred deletions, then runs the timed
// duties: the presence slot at most once a second; while in the world the
// held keys, a keep-alive at least every 10 s, the network pump and the
// switch to offline when the connection has dropped; otherwise the login
// screen's animation at least every 14 285 us. Intervals come from the
// steady clock (Clock::SteadyUs), so a change of the wall clock stops no
// keep-alive. The three accumulators grow in every pass whatever the state
// and are reset only when their duty runs; the time a pass spends in its
// events counts in that pass, so no keep-alive gap is shorter than 10 s.
// A pass that found no event, no
// received frame and no duty due waits up to 1 ms for an event, so an idle
// client does not spin a core; the game view's continuous repaint keeps
// passes busy while in the world.

#include <QtGlobal>

class MainLoopDuties;

class MainLoop
{
public:
    static constexpr qint64 kPresenceUs = 1000000;
    static constexpr qint64 kKeepAliveUs = 10000000;
    static constexpr qint64 kLoginRepaintUs = 14285;
    static constexpr int kIdleWaitMs = 1;

    explicit MainLoop(MainLoopDuties &duties) : m_duties(duties) {}

    // Takes the first time stamp, then passes until the running flag clears.
    void Run();
    // The first time stamp, for tests that drive passes themselves.
    void Begin();
    void RunPass();

private:
    MainLoopDuties &m_duties;
    qint64 m_previousUs = 0;
    qint64 m_presenceUs = 0;
    qint64 m_keepAliveUs = 0;
    qint64 m_loginRepaintUs = 0;
};
