#pragma once
// Asks an X server how many top-level windows it shows: a test that ends
// the server learns from it that its client has put up its window.

#include <QString>

namespace ShownWindows {

// The viewable children of the root window of display (":N"); -1 when the
// display cannot be opened.
int Count(const QString &display);

} // namespace ShownWindows
