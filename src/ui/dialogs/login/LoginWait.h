#pragma once
// The wait of every step that talks to a server from the login windows
// (login, character list, play, creation, device code): it pumps the
// network queue itself, one message a pass, under a wait box that shows
// once the wait has lasted a second, sending the wait keep-alive now and
// then, until the answer is there, an error code is set, the box is
// cancelled or the connection is gone. The answer is judged before the
// connection: a server may answer and close right after. Window events are
// processed only while the box shows. User-interface thread only.

#include <QtGlobal>
#include <functional>

class dlg_wait_connection;

namespace LoginWait {

enum class Exit { Done, Error, Cancelled };

constexpr qint64 kBoxDelayMs = 1000;
constexpr qint64 kKeepAliveMs = 5000;

// The box's share of a wait: shown once the wait has lasted a second, then
// turning with the time and keeping the window's events going; a pass
// without the box only sleeps.
class BoxPace
{
public:
    BoxPace(dlg_wait_connection &box, bool shown, qint64 start)
        : m_box(box), m_shown(shown), m_start(start), m_lastSpinner(start)
    {
    }
    // The spinner leaves out the time a keep-alive took.
    void Restart(qint64 now) { m_lastSpinner = now; }
    void Pass(qint64 now);

private:
    dlg_wait_connection &m_box;
    bool m_shown;
    qint64 m_start;
    qint64 m_lastSpinner;
};

// Pumps until done() holds (Done), an error code is set (Error), or the
// box is cancelled or the connection closed with nothing left to read
// (Cancelled). A box shown from the start gets one message pumped before
// the first pass.
Exit Run(dlg_wait_connection &box, bool boxShown, qint64 keepAliveMs, const std::function<bool()> &done);

} // namespace LoginWait
