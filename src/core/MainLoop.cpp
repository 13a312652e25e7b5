#include "core/MainLoop.h"

#include "base/Clock.h"
#include "core/MainLoopDuties.h"

void MainLoop::Begin() { m_previousUs = Clock::SteadyUs(); }

void MainLoop::Run()
{
    Begin();
    while (m_duties.IsRunning())
        RunPass();
}

void MainLoop::RunPass()
{
    const qint64 start = Clock::SteadyUs();

    bool busy = false;
    // Tested before this pass's time is added.
    if (m_presenceUs > kPresenceUs) {
        m_presenceUs = 0;
        m_duties.RunPresence(start);
        busy = true;
    }

    busy |= m_duties.ProcessEvents();
    // Events can run for long (the login flow waits inside them and enters
    // the world there): that time belongs to this pass, or a keep-alive sent
    // below would find it added to its next interval and go out early.
    const qint64 now = Clock::SteadyUs();
    const qint64 delta = now - m_previousUs;

    m_keepAliveUs += delta;
    m_loginRepaintUs += delta;
    m_presenceUs += delta;

    bool lost = false;
    if (m_duties.IsInGame()) {
        m_duties.PollHeldKeys();
        if (m_keepAliveUs >= kKeepAliveUs) {
            m_keepAliveUs = 0;
            m_duties.SendKeepAlive();
            busy = true;
        }
        busy |= m_duties.PumpNetwork();
        if (!m_duties.IsConnected()) {
            m_duties.GoOffline();
            lost = true;
            busy = true;
        }
    }
    // A pump that ended the game lets the same pass animate the login screen.
    if (!lost && !m_duties.IsInGame() && m_loginRepaintUs >= kLoginRepaintUs) {
        m_loginRepaintUs = 0;
        m_duties.AnimateLogin();
        busy = true;
    }
    m_previousUs = now;
    if (!busy)
        m_duties.WaitForEvents(kIdleWaitMs);
}
