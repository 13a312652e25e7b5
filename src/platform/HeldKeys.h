#pragma once
// Which virtual keys are down now, for the code that asks the system for a
// key's state. Fed with every key press and release the application sees;
// a release the keyboard's auto-repeat makes is not a release. Emptied when
// the application or its window loses activation, since the releases that
// follow go to another program. Main thread only.

#include <Qt>
#include <bitset>

class HeldKeys
{
public:
    static HeldKeys &Instance();

    void Press(int virtualKey);
    void Release(int virtualKey, bool autoRepeat);
    bool IsDown(int virtualKey) const;
    bool IsEmpty() const { return m_down.none(); }
    void Clear() { m_down.reset(); }

    // Control, Shift and Alt: the framework's keyboard state joined with the
    // modifier keys held here.
    Qt::KeyboardModifiers Modifiers() const;
    // The modifiers a mouse event says are held: a modifier key not among
    // them is up, though its release was lost (one that came while a modal
    // window blocked the window with the keyboard focus is dropped).
    void NoteHeldModifiers(Qt::KeyboardModifiers held);

private:
    std::bitset<256> m_down;
};
