/*
 * Blocks the caller in a loop: Run pumps the connection, tests the ways out in a fixed order and
 * then lets BoxPace show or turn the box and end the pass.
 */
#include "ui/dialogs/login/LoginWait.h"

#include "base/Clock.h"
#include "net/GameConnection.h"
#include "ui/dialogs/login/dlg_wait_connection.h"

#include <QApplication>
#include <QThread>

namespace LoginWait {

void BoxPace::Pass(qint64 now)
{
    if (!m_shown && now - m_start > kBoxDelayMs) {
        m_box.show();
        m_box.activateWindow();
        m_shown = true;
        // The first Advance thus gets 0 ms, not the second or more that passed unseen.
        m_lastSpinner = now;
    }
    if (m_shown) {
        m_box.Advance(now - m_lastSpinner);
        m_lastSpinner = now;
        QApplication::processEvents();
    }
    // Without this pause the loop would keep a processor core busy while it waits.
    QThread::msleep(1);
}

Exit Run(dlg_wait_connection &box, bool boxShown, qint64 keepAliveMs, const std::function<bool()> &done)
{
    GameConnection &connection = GameConnection::Instance();
    const qint64 start = Clock::SteadyMs();
    qint64 lastKeepAlive = start;
    BoxPace pace(box, boxShown, start);
    if (boxShown)
        connection.ProcessIncoming(true);
    for (;;) {
        connection.ProcessIncoming(true);
        if (box.IsCancelled())
            return Exit::Cancelled;
        if (done())
            return Exit::Done;
        if (connection.GetErrorCode() != 0)
            return Exit::Error;
        if (connection.HasEnded())
            return Exit::Cancelled;

        const qint64 now = Clock::SteadyMs();
        // At the default 5000, a pass 5000 ms after the last sending stays quiet; one at 5001 ms
        // sends.
        if (now - lastKeepAlive > keepAliveMs) {
            connection.SendWaitKeepAlive();
            lastKeepAlive = now;
            pace.Restart(now);
        }
        pace.Pass(now);
    }
}

} // namespace LoginWait
