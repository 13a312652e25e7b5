/*
 * Checks how OptionsFile finds the action bound to a key or mouse button and how it writes a
 * binding as text. The tests build their own OptionsFile, fill it with the default shortcuts,
 * change an entry or two and look actions up by input and modifiers. A lookup returns the action's
 * id, or 255 when nothing matches. Since no clock, file or shared object is involved, the tests do
 * not depend on each other or on their order.
 */
#include "core/OptionsFile.h"

#include <QtTest>

class TstShortcuts : public QObject
{
    Q_OBJECT

private slots:
    void keyLookupWithDefaults_data();
    void keyLookupWithDefaults();
    void mouseLookupNeedsBindableButton_data();
    void mouseLookupNeedsBindableButton();
    void keyAndMouseBindingsNeverCross();
    void lowerIdWinsOnDuplicateBinding();
    void clearedBindingMatchesNothing();
    void bindingText_data();
    void bindingText();
};

void TstShortcuts::keyLookupWithDefaults_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("control");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<int>("action");
    QTest::newRow("W") << int(Qt::Key_W) << false << false << false << 0;
    QTest::newRow("Control+E") << int(Qt::Key_E) << true << false << false << 9;
    // Same key as the row above: the modifiers alone decide between actions 7 and 9.
    QTest::newRow("E") << int(Qt::Key_E) << false << false << false << 7;
    QTest::newRow("Alt+L") << int(Qt::Key_L) << false << false << true << 48;
    QTest::newRow("Control+Shift+Z") << int(Qt::Key_Z) << true << true << false << 51;
    QTest::newRow("Shift+Space") << int(Qt::Key_Space) << false << true << false << 49;
    QTest::newRow("Control+Tab") << int(Qt::Key_Tab) << true << false << false << 32;
    QTest::newRow("Alt+PgDown") << int(Qt::Key_PageDown) << false << false << true << 37;
    QTest::newRow("F8") << int(Qt::Key_F8) << false << false << false << 44;
    // Modifiers must match exactly. Plain W is action 0, and the added Control must not fall back
    // to it.
    QTest::newRow("Control+W unbound") << int(Qt::Key_W) << true << false << false << 255;
    // Key 0 means that no key is bound, so a shortcut without a key must not be found by it.
    QTest::newRow("key 0") << 0 << false << false << false << 255;
}

void TstShortcuts::keyLookupWithDefaults()
{
    QFETCH(int, key);
    QFETCH(bool, control);
    QFETCH(bool, shift);
    QFETCH(bool, alt);
    QFETCH(int, action);
    OptionsFile o;
    o.SetDefaultShortcuts();
    QCOMPARE(int(o.FindShortcutAction(key, control, shift, alt)), action);
}

void TstShortcuts::mouseLookupNeedsBindableButton_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("action");
    QTest::newRow("left") << 1 << 255;
    QTest::newRow("right") << 2 << 255;
    QTest::newRow("middle") << 3 << 255;
    QTest::newRow("back, bound") << 4 << 5;
    QTest::newRow("six") << 6 << 255;
}

void TstShortcuts::mouseLookupNeedsBindableButton()
{
    QFETCH(int, button);
    QFETCH(int, action);
    OptionsFile o;
    o.SetDefaultShortcuts();
    // The entry returned is the one inside o, so the changes below take effect in the lookup.
    auto sc = o.GetShortcut(5);
    sc->key = 0;
    sc->mouseButton = 4;
    // The lookup below passes Alt as held, so button 4 finds action 5 while the other rows differ
    // by button alone.
    sc->alt = true;
    QCOMPARE(int(o.FindMouseShortcutAction(button, false, false, true)), action);
}

void TstShortcuts::keyAndMouseBindingsNeverCross()
{
    OptionsFile o;
    o.SetDefaultShortcuts();
    auto sc = o.GetShortcut(0);
    sc->mouseButton = 5;  // key W stays set
    // Once a mouse button is set it takes the place of the key: W no longer finds action 0
    // although the key is still stored.
    QCOMPARE(int(o.FindShortcutAction(Qt::Key_W, false, false, false)), 255);
    QCOMPARE(int(o.FindMouseShortcutAction(5, false, false, false)), 0);
    QCOMPARE(int(o.FindMouseShortcutAction(3, false, false, false)), 255);
}

void TstShortcuts::lowerIdWinsOnDuplicateBinding()
{
    OptionsFile o;
    o.SetDefaultShortcuts();
    auto later = o.GetShortcut(40);
    later->key = Qt::Key_W;
    // Alt is cleared as well because modifiers are compared exactly, and Alt+W would not compete
    // with plain W.
    later->alt = false;
    // Actions 0 and 40 both want W now, and the lower id is returned.
    QCOMPARE(int(o.FindShortcutAction(Qt::Key_W, false, false, false)), 0);
}

void TstShortcuts::clearedBindingMatchesNothing()
{
    OptionsFile o;
    o.SetDefaultShortcuts();
    auto sc = o.GetShortcut(9);
    sc->ClearBinding();
    QVERIFY(sc->IsEmpty());
    // Control+E was action 9. It must come back as 255 and not as 7, the action of plain E.
    QCOMPARE(int(o.FindShortcutAction(Qt::Key_E, true, false, false)), 255);
    QVERIFY(OptionsFile::ShortcutText(*sc).isEmpty());
}

void TstShortcuts::bindingText_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mouse");
    QTest::addColumn<bool>("control");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<QString>("text");
    QTest::newRow("letter") << int(Qt::Key_W) << 0 << false << false << false << QStringLiteral("W");
    // Modifiers are written in a fixed order, Control, Shift, Alt, ahead of the key.
    QTest::newRow("all modifiers in order") << int(Qt::Key_Z) << 0 << true << true << true
                                            << QStringLiteral("Control+Shift+Alt+Z");
    QTest::newRow("page up") << int(Qt::Key_PageUp) << 0 << false << false << true << QStringLiteral("Alt+PgUp");
    QTest::newRow("space") << int(Qt::Key_Space) << 0 << true << false << false << QStringLiteral("Control+Space");
    QTest::newRow("function key") << int(Qt::Key_F8) << 0 << false << false << false << QStringLiteral("F8");
    QTest::newRow("digit") << int(Qt::Key_6) << 0 << false << false << false << QStringLiteral("6");
    QTest::newRow("meta alone") << int(Qt::Key_Meta) << 0 << false << true << false << QStringLiteral("Shift+Meta");
    QTest::newRow("mouse") << 0 << 4 << false << false << true << QStringLiteral("Alt+MOUSE4");
    // Control is set here, but modifiers without a key or button make no text.
    QTest::newRow("empty") << 0 << 0 << true << false << false << QString();
    // Button 2 cannot be bound, so it is treated like no binding instead of giving MOUSE2.
    QTest::newRow("unbindable mouse is empty") << 0 << 2 << false << false << false << QString();
}

void TstShortcuts::bindingText()
{
    QFETCH(int, key);
    QFETCH(int, mouse);
    QFETCH(bool, control);
    QFETCH(bool, shift);
    QFETCH(bool, alt);
    QFETCH(QString, text);
    Shortcut sc(1, 0, key, control, shift, alt);
    // The constructor call takes a key and modifiers but no mouse button, so the button is set
    // afterwards.
    sc.mouseButton = uint8_t(mouse);
    QCOMPARE(OptionsFile::ShortcutText(sc), text);
}

QTEST_GUILESS_MAIN(TstShortcuts)
#include "tst_shortcuts.moc"
