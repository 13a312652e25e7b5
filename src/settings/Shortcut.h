#pragma once
// The binding of one shortcut action: a key of the framework's key
// enumeration (no modifier bits) or one of the mouse buttons 3 (middle),
// 4 (back), 5 (forward), with the Control, Shift and Alt state that must be
// held. The name's text id is fixed by the default table.

#include "settings/Binding.h"

#include <cstdint>

struct Shortcut
{
    Shortcut() = default;
    Shortcut(int32_t id_, int32_t textId_, int32_t key_, bool control_, bool shift_, bool alt_)
        : id(id_), textId(textId_), key(key_), control(control_), shift(shift_), alt(alt_) {}

    static bool IsBindableMouseButton(int button) { return Binding::IsBindableMouseButton(button); }

    bool IsMouseBinding() const { return IsBindableMouseButton(mouseButton); }
    bool IsEmpty() const { return key == 0 && !IsMouseBinding(); }
    void ClearBinding()
    {
        key = 0;
        mouseButton = 0;
        control = shift = alt = false;
    }
    bool SameBinding(const Shortcut &o) const
    {
        return key == o.key && mouseButton == o.mouseButton && control == o.control && shift == o.shift &&
               alt == o.alt;
    }

    int32_t id = 0;
    int32_t textId = 0;
    int32_t key = 0;
    uint8_t mouseButton = 0;
    bool control = false;
    bool shift = false;
    bool alt = false;
};
