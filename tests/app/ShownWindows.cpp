/*
 * Counts the mapped children of an X root window over a connection of its own, opened and closed
 * per call.
 */
#include "ShownWindows.h"

#include <X11/Xlib.h>

namespace ShownWindows {

namespace {
// A window may go between the listing and the question about it.
int IgnoreError(Display *, XErrorEvent *) { return 0; }
} // namespace

int Count(const QString &display)
{
    Display *d = XOpenDisplay(display.toLocal8Bit().constData());
    if (!d)
        return -1;
    // Xlib's default handler ends the process on such an error; handlers are process-wide, so the
    // previous one is put back below.
    XErrorHandler previous = XSetErrorHandler(&IgnoreError);
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int n = 0;
    int shown = 0;
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(d, children[i], &attributes) && attributes.map_state == IsViewable)
                ++shown;
        }
        XFree(children);
    }
    // Brings in any outstanding error while IgnoreError is still installed.
    XSync(d, False);
    XSetErrorHandler(previous);
    XCloseDisplay(d);
    return shown;
}

} // namespace ShownWindows
