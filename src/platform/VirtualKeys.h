#pragma once
// The input code speaks Windows virtual-key codes (0..232). This is the one
// place that turns a framework key event into such a code, as a US keyboard
// would report it, and back into the framework key code that shortcut and
// hotkey bindings are stored with. Any thread; FromKeyEvent remembers what
// each physical key was pressed as.

#include <Qt>

class QKeyEvent;

namespace VirtualKeys {

constexpr int kCount = 233;  // codes 0..232

// The virtual key of an event, -1 for a key that has none. A release gives
// the virtual key of the last press of the same physical key (by its native
// scan code), whatever the framework names it now.
int FromKeyEvent(const QKeyEvent &event);
int FromQtKey(int key, Qt::KeyboardModifiers modifiers);

// The framework key stored for virtual key v: 0 means v itself is the key
// code, Qt::Key_unknown a key without one (also for v outside 0..232).
int TableEntry(int v);
// The key code a held virtual key is looked at through: the table entry, or
// v itself where the entry is 0.
int KeyCode(int v);

} // namespace VirtualKeys
