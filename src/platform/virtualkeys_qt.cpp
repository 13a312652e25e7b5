/*
 * Translates between Windows virtual key codes and Qt keys. From Qt, FromKeyEvent remembers per
 * scan code what a press became and leaves the translation to FromQtKey, which tries the keypad,
 * the named keys and then the printable ones. The other way, TableEntry and KeyCode read a table
 * built once on first use. The two directions are not exact inverses, because several virtual keys
 * share one Qt key.
 */
#include "platform/VirtualKeys.h"

#include <QKeyEvent>
#include <array>
#include <atomic>

namespace {

using Table = std::array<int, VirtualKeys::kCount>;

// Both ends are included.
void Fill(Table &t, int first, int last, int key)
{
    for (int v = first; v <= last; ++v)
        t[size_t(v)] = key;
}

// Framework key per virtual key; 0 where the virtual key is its own code.
Table BuildTable()
{
    Table t{};
    // Codes up to 0xE8 start as unknown and are overwritten below where a key exists; any code
    // above keeps the zero from the initialiser and so stands for itself.
    Fill(t, 0x00, 0xE8, Qt::Key_unknown);
    t[0x03] = Qt::Key_Cancel;
    t[0x08] = Qt::Key_Backspace;
    t[0x09] = Qt::Key_Tab;
    t[0x0C] = Qt::Key_Clear;
    t[0x0D] = Qt::Key_Return;
    t[0x10] = Qt::Key_Shift;
    t[0x11] = Qt::Key_Control;
    t[0x12] = Qt::Key_Alt;
    t[0x13] = Qt::Key_Pause;
    t[0x14] = Qt::Key_CapsLock;
    t[0x1B] = Qt::Key_Escape;
    t[0x1F] = Qt::Key_Mode_switch;
    t[0x20] = Qt::Key_Space;
    t[0x21] = Qt::Key_PageUp;
    t[0x22] = Qt::Key_PageDown;
    t[0x23] = Qt::Key_End;
    t[0x24] = Qt::Key_Home;
    t[0x25] = Qt::Key_Left;
    t[0x26] = Qt::Key_Up;
    t[0x27] = Qt::Key_Right;
    t[0x28] = Qt::Key_Down;
    t[0x29] = Qt::Key_Select;
    t[0x2A] = Qt::Key_Printer;
    t[0x2B] = Qt::Key_Execute;
    t[0x2C] = Qt::Key_Print;
    t[0x2D] = Qt::Key_Insert;
    t[0x2E] = Qt::Key_Delete;
    t[0x2F] = Qt::Key_Help;
    // The digit row and the keypad share Qt's digit keys: 0x35 and 0x65 both give Key_5.
    for (int d = 0; d <= 9; ++d) {
        t[size_t(0x30 + d)] = Qt::Key_0 + d;
        t[size_t(0x60 + d)] = Qt::Key_0 + d;
    }
    for (int l = 0; l < 26; ++l)
        t[size_t(0x41 + l)] = Qt::Key_A + l;
    t[0x5B] = Qt::Key_Meta;
    t[0x5C] = Qt::Key_Meta;
    t[0x5D] = Qt::Key_Menu;
    t[0x5F] = Qt::Key_Sleep;
    t[0x6A] = Qt::Key_Asterisk;
    t[0x6B] = Qt::Key_Plus;
    t[0x6C] = Qt::Key_Comma;
    t[0x6D] = Qt::Key_Minus;
    t[0x6E] = Qt::Key_Period;
    t[0x6F] = Qt::Key_Slash;
    for (int f = 0; f < 24; ++f)
        t[size_t(0x70 + f)] = Qt::Key_F1 + f;
    t[0x90] = Qt::Key_NumLock;
    t[0x91] = Qt::Key_ScrollLock;
    // Zero takes back the unknown mark, so KeyCode(0x92) returns 0x92.
    t[0x92] = 0;
    t[0x93] = Qt::Key_Massyo;
    t[0x94] = Qt::Key_Touroku;
    t[0x95] = 0;
    t[0x96] = 0;
    t[0xA0] = t[0xA1] = Qt::Key_Shift;
    t[0xA2] = t[0xA3] = Qt::Key_Control;
    t[0xA4] = t[0xA5] = Qt::Key_Alt;
    const int browser[] = {Qt::Key_Back,   Qt::Key_Forward,   Qt::Key_Refresh,   Qt::Key_Stop,
                           Qt::Key_Search, Qt::Key_Favorites, Qt::Key_HomePage};
    // Seven consecutive codes, 0xA6 to 0xAC, in the order of the array.
    for (int i = 0; i < 7; ++i)
        t[size_t(0xA6 + i)] = browser[i];
    t[0xAD] = Qt::Key_VolumeMute;
    t[0xAE] = Qt::Key_VolumeDown;
    t[0xAF] = Qt::Key_VolumeUp;
    t[0xB0] = Qt::Key_MediaNext;
    t[0xB1] = Qt::Key_MediaPrevious;
    t[0xB2] = Qt::Key_MediaStop;
    t[0xB3] = Qt::Key_MediaPlay;
    t[0xB4] = Qt::Key_LaunchMail;
    t[0xB5] = Qt::Key_LaunchMedia;
    t[0xB6] = Qt::Key_Launch0;
    t[0xB7] = Qt::Key_Launch1;
    // The punctuation keys, whose characters depend on the layout, stand for themselves;
    // PrintableCode maps the US characters to these same codes.
    Fill(t, 0xBA, 0xC0, 0);
    Fill(t, 0xDB, 0xDF, 0);
    return t;
}

// The static is initialised once even if threads race to the first call, and is only read
// afterwards.
const Table &TheTable()
{
    static const Table table = BuildTable();
    return table;
}

// Keypad keys while Num Lock is on.
int KeypadCode(int key)
{
    // Key_5 gives 0x60 + 5 = 0x65, where PrintableCode would give 0x35.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 0x60 + (key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk: return 0x6A;
    case Qt::Key_Plus: return 0x6B;
    case Qt::Key_Comma: return 0x6C;
    case Qt::Key_Minus: return 0x6D;
    case Qt::Key_Period: return 0x6E;
    case Qt::Key_Slash: return 0x6F;
    case Qt::Key_Enter: return 0x0D;
    // -1 sends FromQtKey on to the other lookups, which is how keypad arrows and Home or End get
    // their ordinary codes.
    default: return -1;
    }
}

// The US layout's printable keys, shifted or not.
int PrintableCode(int key)
{
    // Qt names the character, not the key, so shifted characters must lead back to the key that
    // types them: both Key_1 and Key_Exclam give 0x31.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 0x30 + (key - Qt::Key_0);
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 0x41 + (key - Qt::Key_A);
    switch (key) {
    case Qt::Key_Exclam: return 0x31;
    case Qt::Key_At: return 0x32;
    case Qt::Key_NumberSign: return 0x33;
    case Qt::Key_Dollar: return 0x34;
    case Qt::Key_Percent: return 0x35;
    case Qt::Key_AsciiCircum: return 0x36;
    case Qt::Key_Ampersand: return 0x37;
    case Qt::Key_Asterisk: return 0x38;
    case Qt::Key_ParenLeft: return 0x39;
    case Qt::Key_ParenRight: return 0x30;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 0xBA;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return 0xBB;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 0xBC;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return 0xBD;
    case Qt::Key_Period:
    case Qt::Key_Greater: return 0xBE;
    case Qt::Key_Slash:
    case Qt::Key_Question: return 0xBF;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return 0xC0;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 0xDB;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 0xDC;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 0xDD;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 0xDE;
    case Qt::Key_Space: return 0x20;
    default: return -1;
    }
}

// Left and right modifiers are not told apart: Shift gives 0x10, not 0xA0 or 0xA1. Backtab is what
// Qt reports for Tab under Shift, hence the shared code.
int NamedCode(int key)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0x09;
    case Qt::Key_Clear: return 0x0C;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 0x0D;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return 0x12;
    case Qt::Key_Pause: return 0x13;
    case Qt::Key_CapsLock: return 0x14;
    case Qt::Key_Escape: return 0x1B;
    case Qt::Key_PageUp: return 0x21;
    case Qt::Key_PageDown: return 0x22;
    case Qt::Key_End: return 0x23;
    case Qt::Key_Home: return 0x24;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Print: return 0x2C;
    case Qt::Key_Insert: return 0x2D;
    case Qt::Key_Delete: return 0x2E;
    case Qt::Key_Help: return 0x2F;
    case Qt::Key_Meta: return 0x5B;
    case Qt::Key_Menu: return 0x5D;
    case Qt::Key_NumLock: return 0x90;
    case Qt::Key_ScrollLock: return 0x91;
    default: return -1;
    }
}

} // namespace

namespace VirtualKeys {

int FromQtKey(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad has to come first, since its digits and operators would otherwise match the main
    // keyboard's codes in PrintableCode. A key unknown to all three lookups gives -1.
    if (modifiers & Qt::KeypadModifier) {
        const int code = KeypadCode(key);
        if (code >= 0)
            return code;
    }
    const int named = NamedCode(key);
    if (named >= 0)
        return named;
    return PrintableCode(key);
}

int FromKeyEvent(const QKeyEvent &event)
{
    // A release is the key its press was: X11 names a key by the modifiers
    // held at the moment (the Alt key pressed under Shift comes as Meta and
    // goes as Alt), and a key left held would never come up again.
    static std::array<std::atomic<int>, 256> pressedAs{};
    const quint32 scan = event.nativeScanCode();
    // Without a scan code that fits the array there is nothing to remember the press by, so press
    // and release are each translated on their own.
    if (scan == 0 || scan >= pressedAs.size())
        return FromQtKey(event.key(), event.modifiers());
    if (event.type() == QEvent::KeyRelease) {
        // With Alt pressed under Shift, the press arrives as Meta and stores 0x5B; the release
        // arrives as Alt but still returns 0x5B, not 0x12.
        const int pressed = pressedAs[scan].load(std::memory_order_relaxed);
        if (pressed != 0)
            return pressed;
    }
    const int v = FromQtKey(event.key(), event.modifiers());
    // An untranslatable press stores 0, the mark for nothing recorded, which also wipes an older
    // entry. Releases leave the slot alone; the next press overwrites it.
    if (event.type() == QEvent::KeyPress)
        pressedAs[scan].store(v > 0 ? v : 0, std::memory_order_relaxed);
    return v;
}

// Gives the raw entry, where 0 means that the virtual key is its own code; codes outside the table
// count as unknown.
int TableEntry(int v)
{
    if (v < 0 || v >= kCount)
        return Qt::Key_unknown;
    return TheTable()[size_t(v)];
}

// Resolves that zero: 0x70 gives Key_F1, while 0xBA comes back as 0xBA.
int KeyCode(int v)
{
    const int entry = TableEntry(v);
    return entry == 0 ? v : entry;
}

} // namespace VirtualKeys
