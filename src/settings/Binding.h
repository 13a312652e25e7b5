#pragma once
// A binding is a key of the framework's key enumeration (no modifier bits)
// or one of the extra mouse buttons 3 (middle), 4 (back) and 5 (forward),
// with the Control, Shift and Alt state that must be held. Hotkeys and
// shortcut actions are bound alike and share these helpers. Pure functions.

#include <QString>
#include <Qt>
#include <cstdint>

namespace Binding {

inline bool IsBindableMouseButton(int button) { return button >= 3 && button <= 5; }

// 3, 4 or 5 for the middle, back and forward buttons; 0 for any other.
uint8_t MouseButtonNumber(Qt::MouseButton button);

// "Control+", "Shift+", "Alt+" for the held modifiers, then "MOUSE4" or the
// key's portable text ("F1", "Q"); empty without key and mouse button.
QString Text(int32_t key, uint8_t mouseButton, bool control, bool shift, bool alt);

// The option menu's form: "ALT + ", "CTRL + ", "SHIFT + " for the held
// modifiers, then the key's portable text; a mouse binding shows only its
// modifiers.
QString MenuText(int32_t key, bool control, bool shift, bool alt);

// The hotkey bar's corner form: "C", "S", "A", then "M4" or the key's text.
QString ShortText(int32_t key, uint8_t mouseButton, bool control, bool shift, bool alt);

} // namespace Binding
