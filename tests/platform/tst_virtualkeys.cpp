// Key events become the virtual-key codes of a US keyboard, and held keys
// are tracked from presses and releases the way the system's key state is.
#include "platform/HeldKeys.h"
#include "platform/VirtualKeys.h"

#include <QKeyEvent>
#include <QtTest>

// Two tables check the mapping in each direction, and the remaining tests check how key codes feed
// HeldKeys. The directions are not inverses: several keys share a code, and some codes have no Qt
// key. FromKeyEvent carries state from a press to the release with the same scan code, so the
// order of those calls matters.
class TstVirtualKeys : public QObject
{
    Q_OBJECT

private slots:
    void eventGivesUsKeyboardCode_data();
    void eventGivesUsKeyboardCode();
    void tableGivesKeyCodeOfVirtualKey_data();
    void tableGivesKeyCodeOfVirtualKey();
    void autoRepeatReleaseKeepsKeyDown();
    void heldModifierKeysCountAsModifiers();
    void aReleaseIsTheKeyItsPressWas();
};

// Each row is a Qt key with its modifiers and the code expected for it. Letters and function keys
// run in sequence: Z is 0x41 + 25 = 0x5A, and F24 is 0x70 + 23 = 0x87.
void TstVirtualKeys::eventGivesUsKeyboardCode_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("code");
    const int none = Qt::NoModifier, pad = Qt::KeypadModifier, shift = Qt::ShiftModifier;
    QTest::newRow("letter") << int(Qt::Key_A) << none << 0x41;
    QTest::newRow("last letter") << int(Qt::Key_Z) << shift << 0x5A;
    QTest::newRow("digit") << int(Qt::Key_7) << none << 0x37;
    // Qt reports the character typed, but the code names the physical key: an exclamation mark
    // comes from the 1 key, so it gives 0x31.
    QTest::newRow("shifted digit") << int(Qt::Key_Exclam) << shift << 0x31;
    QTest::newRow("F1") << int(Qt::Key_F1) << none << 0x70;
    QTest::newRow("F24") << int(Qt::Key_F24) << none << 0x87;
    QTest::newRow("left") << int(Qt::Key_Left) << none << 0x25;
    QTest::newRow("up") << int(Qt::Key_Up) << none << 0x26;
    QTest::newRow("right") << int(Qt::Key_Right) << none << 0x27;
    QTest::newRow("down") << int(Qt::Key_Down) << none << 0x28;
    // The keypad modifier changes digits and operators but not arrows, which keep the code of the
    // ordinary arrow keys.
    QTest::newRow("keypad arrow is an arrow") << int(Qt::Key_Up) << pad << 0x26;
    QTest::newRow("home") << int(Qt::Key_Home) << none << 0x24;
    QTest::newRow("end") << int(Qt::Key_End) << none << 0x23;
    QTest::newRow("page up") << int(Qt::Key_PageUp) << none << 0x21;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << none << 0x22;
    // With the keypad modifier a digit is counted from 0x60 instead of 0x30, so 9 gives 0x69 here,
    // while a 7 without it gives 0x37 above.
    QTest::newRow("keypad 0") << int(Qt::Key_0) << pad << 0x60;
    QTest::newRow("keypad 9") << int(Qt::Key_9) << pad << 0x69;
    QTest::newRow("keypad multiply") << int(Qt::Key_Asterisk) << pad << 0x6A;
    QTest::newRow("keypad divide") << int(Qt::Key_Slash) << pad << 0x6F;
    // Keypad Enter and Return are different Qt keys but share the code 0x0D.
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << pad << 0x0D;
    QTest::newRow("escape") << int(Qt::Key_Escape) << none << 0x1B;
    QTest::newRow("return") << int(Qt::Key_Return) << none << 0x0D;
    QTest::newRow("shift") << int(Qt::Key_Shift) << shift << 0x10;
    QTest::newRow("control") << int(Qt::Key_Control) << none << 0x11;
    QTest::newRow("alt") << int(Qt::Key_Alt) << none << 0x12;
    QTest::newRow("semicolon") << int(Qt::Key_Semicolon) << none << 0xBA;
    // Colon and semicolon are one key on a US keyboard, so both give 0xBA.
    QTest::newRow("colon") << int(Qt::Key_Colon) << shift << 0xBA;
    QTest::newRow("grave") << int(Qt::Key_QuoteLeft) << none << 0xC0;
    QTest::newRow("bracket") << int(Qt::Key_BracketLeft) << none << 0xDB;
    QTest::newRow("quote") << int(Qt::Key_Apostrophe) << none << 0xDE;
    // -1 marks a key that has no code on a US keyboard.
    QTest::newRow("no code") << int(Qt::Key_Eacute) << none << -1;
}

void TstVirtualKeys::eventGivesUsKeyboardCode()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, code);
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(VirtualKeys::FromKeyEvent(event), code);
}

// Each row is a virtual-key code and the Qt key expected for it, or Key_unknown where there is
// none.
void TstVirtualKeys::tableGivesKeyCodeOfVirtualKey_data()
{
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("keyCode");
    QTest::newRow("mouse button") << 0x01 << int(Qt::Key_unknown);
    QTest::newRow("return") << 0x0D << int(Qt::Key_Return);
    QTest::newRow("left") << 0x25 << int(Qt::Key_Left);
    QTest::newRow("page up") << 0x21 << int(Qt::Key_PageUp);
    QTest::newRow("letter") << 0x57 << int(Qt::Key_W);
    // The way back drops the keypad: 0x64 is 0x60 + 4 and becomes a plain Key_4, so the keypad
    // modifier cannot be recovered from the result.
    QTest::newRow("keypad digit") << 0x64 << int(Qt::Key_4);
    QTest::newRow("keypad separator") << 0x6C << int(Qt::Key_Comma);
    QTest::newRow("F13") << 0x7C << int(Qt::Key_F13);
    // Left and right variants are not told apart in the result.
    QTest::newRow("right control") << 0xA3 << int(Qt::Key_Control);
    // These codes come back as the same number instead of a Qt key, although 0xBA is what
    // FromKeyEvent gives for a semicolon.
    QTest::newRow("oem key keeps its code") << 0xBA << 0xBA;
    QTest::newRow("oem 8 keeps its code") << 0xDF << 0xDF;
    QTest::newRow("oem 0x92 keeps its code") << 0x92 << 0x92;
    QTest::newRow("last") << 0xE8 << int(Qt::Key_unknown);
    // 233 is 0xE9, one past the last code 0xE8. It and negative values must give Key_unknown
    // without reading outside the table.
    QTest::newRow("past the table") << 233 << int(Qt::Key_unknown);
    QTest::newRow("negative") << -1 << int(Qt::Key_unknown);
}

void TstVirtualKeys::tableGivesKeyCodeOfVirtualKey()
{
    QFETCH(int, v);
    QFETCH(int, keyCode);
    QCOMPARE(VirtualKeys::KeyCode(v), keyCode);
}

void TstVirtualKeys::autoRepeatReleaseKeepsKeyDown()
{
    HeldKeys keys;
    keys.Press(0x26);
    // A held key can produce repeated release events while it is still down. The flag marks such a
    // release, which must leave the key held; the unflagged one below ends it.
    keys.Release(0x26, true);
    QVERIFY(keys.IsDown(0x26));
    keys.Release(0x26, false);
    QVERIFY(!keys.IsDown(0x26));
    // Codes out of range are ignored. This matters because FromKeyEvent returns -1 for a key
    // without a code, and that value can then be passed on unchecked.
    keys.Press(-1);
    keys.Press(999);
    QVERIFY(keys.IsEmpty());
}

// The modifiers are worked out from the held codes 0x10 and 0x12 alone, with no event involved, so
// clearing the held keys clears the modifiers too.
void TstVirtualKeys::heldModifierKeysCountAsModifiers()
{
    HeldKeys keys;
    QCOMPARE(keys.Modifiers(), Qt::KeyboardModifiers(Qt::NoModifier));
    keys.Press(0x10);
    keys.Press(0x12);
    QCOMPARE(keys.Modifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::AltModifier));
    keys.Clear();
    QCOMPARE(keys.Modifiers(), Qt::KeyboardModifiers(Qt::NoModifier));
}

void TstVirtualKeys::aReleaseIsTheKeyItsPressWas()
{
    // X11 names the Alt key pressed under Shift Meta, and its release Alt.
    const QKeyEvent press(QEvent::KeyPress, Qt::Key_Meta, Qt::ShiftModifier, 64, 0, 0);
    // Both events carry scan code 64, which ties the release to its press although key and
    // modifiers differ.
    const QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier, 64, 0, 0);
    // The press has to be converted first, because its code is what the release is then given.
    // Otherwise Release would get another code and the key would stay held.
    const int v = VirtualKeys::FromKeyEvent(press);
    QCOMPARE(VirtualKeys::FromKeyEvent(release), v);
    HeldKeys keys;
    keys.Press(v);
    keys.Release(VirtualKeys::FromKeyEvent(release), false);
    QVERIFY(keys.IsEmpty());
    // Without a scan code an event is named as it comes.
    QCOMPARE(VirtualKeys::FromKeyEvent(QKeyEvent(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier)), 0x12);
}

QTEST_MAIN(TstVirtualKeys)
#include "tst_virtualkeys.moc"
