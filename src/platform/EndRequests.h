#pragma once
// The system's requests that the program end (on Linux SIGTERM, SIGINT and
// SIGHUP: the desktop session ending, kill, Control+C in a terminal, the
// terminal closed), turned into one call on the thread that installed the
// handler, from its event loop, so the program can end as if its window
// were closed and save what it saves then. Only the first request is
// handled so: a second one of the same kind ends the process at once with
// the system's default action, in case the ending itself hangs.

#include <functional>

namespace EndRequests {

// Makes onRequest the one handler; false when the signals could not be
// taken (they then keep their default action). Needs the application object.
// From then on a write to a connection its peer closed fails (EPIPE) instead
// of ending the process (SIGPIPE).
bool Install(std::function<void()> onRequest);
// The signals go back to their default action.
void Uninstall();

// The windowing system ends the program with exit() from inside the event
// loop when its display goes (the X server gone), and the framework's own
// clean-up at exit then fails once an OpenGL view has drawn. From WatchExit
// to StopWatchingExit, both called on the thread that runs the loop, such an
// exit runs lastEffort once and ends the process at once with status 1,
// before any of that clean-up.
void WatchExit(void (*lastEffort)());
void StopWatchingExit();

} // namespace EndRequests
