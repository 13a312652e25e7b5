/*
 * Keeps one bit per virtual key in a single shared set, so that key state can be asked for outside
 * a key event. Press and Release change single bits, while Modifiers joins the three modifier bits
 * with what Qt reports.
 */
#include "platform/HeldKeys.h"

#include <QGuiApplication>

namespace {
constexpr int kShift = 0x10;
constexpr int kControl = 0x11;
constexpr int kAlt = 0x12;
} // namespace

HeldKeys &HeldKeys::Instance()
{
    static HeldKeys keys;
    return keys;
}

void HeldKeys::Press(int virtualKey)
{
    if (virtualKey >= 0 && virtualKey < int(m_down.size()))
        m_down.set(size_t(virtualKey));
}

// An auto-repeat release is dropped because the key is still held down.
void HeldKeys::Release(int virtualKey, bool autoRepeat)
{
    if (autoRepeat || virtualKey < 0 || virtualKey >= int(m_down.size()))
        return;
    m_down.reset(size_t(virtualKey));
}

bool HeldKeys::IsDown(int virtualKey) const
{
    return virtualKey >= 0 && virtualKey < int(m_down.size()) && m_down.test(size_t(virtualKey));
}

Qt::KeyboardModifiers HeldKeys::Modifiers() const
{
    Qt::KeyboardModifiers m = QGuiApplication::keyboardModifiers() &
                              (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (m_down.test(kShift))
        m |= Qt::ShiftModifier;
    if (m_down.test(kControl))
        m |= Qt::ControlModifier;
    if (m_down.test(kAlt))
        m |= Qt::AltModifier;
    return m;
}

// Only clears bits: a modifier absent from held is marked up, but one present in held is not
// marked down.
void HeldKeys::NoteHeldModifiers(Qt::KeyboardModifiers held)
{
    if (!(held & Qt::ShiftModifier))
        m_down.reset(kShift);
    if (!(held & Qt::ControlModifier))
        m_down.reset(kControl);
    if (!(held & Qt::AltModifier))
        m_down.reset(kAlt);
}
