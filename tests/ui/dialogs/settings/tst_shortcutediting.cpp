// The options dialog's Shortcuts tab with real key and mouse events: the
// table lists every action, a double-click opens one capture, keys with
// modifiers and the extra mouse buttons are captured, a binding held by
// another row or a hotkey of the current set is flagged, Enter takes it
// from the other rows, Escape unbinds, and Apply on the tab stores the
// bindings and takes them from the hotkeys of the current set.
#include "PaintCounter.h"
#include "SampleMainWindow.h"

#include "settings/HotkeySets.h"
#include "ui/dialogs/settings/dlg_options.h"
#include "ui/dialogs/character/dlg_skills.h"
#include "ui/main/HotkeyButton.h"
#include "ui/widgets/GameBtn.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

namespace {

// Sends Qt test input to the Shortcuts tab of the options dialog and checks the table's cells, the
// capture label, the warning and the bindings that end up stored. One SampleMainWindow is shared
// by the whole run; init restores the bindings and hotkeys before each test and cleanup closes the
// dialog after it. Most tests take the same path: OpenOnShortcuts, RowOf to find an action's row,
// DoubleClick to open a capture, input to the table, then Apply. Some go on to the game view,
// where keys are sent to the main window and PollHeldKeys is called by hand.
enum Input { KeyInput, MouseInput };

// These are action numbers, not row numbers. The table is sorted by name, so a test turns them
// into rows with RowOf. The keys named beside them are the default bindings that init restores and
// the tests expect.
constexpr int kWalkNorth = 0;  // W
constexpr int kInventory = 9;  // Control+E
constexpr int kSkills = 10;    // K

} // namespace

class TstShortcutEditing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void tableListsEveryActionByName();
    void doubleClickOpensOneCapture();
    void capturesKeysAndExtraMouseButtons_data();
    void capturesKeysAndExtraMouseButtons();
    void flagsABindingInUse_data();
    void flagsABindingInUse();
    void enterTakesTheBindingFromOtherRows();
    void escapeUnbindsAndApplyStoresIt();
    void escapeWithoutCaptureCloses();
    void applyStoresBindingsAndTakesThemFromHotkeys();
    void applyOnAnotherTabKeepsTheCaptureOpen();
    void reboundKeyRunsItsActionOnTheGameView();
    void optionsKeyClosesTheDialogFromTheTable();
    void bindingWithModifiersActsThroughTheWindows();

private:
    // Null while no dialog is open. Table, Alert and the helpers below use the result unchecked,
    // so they may be called only between opening and closing. Nothing is cached, because a dialog
    // that is closed and opened again has new widgets.
    dlg_options *Dialog() const { return m_main->windows->optionsWindow; }
    // The lookup goes by object name, so the string must match the dialog's own spelling letter
    // for letter.
    QTableWidget *Table() const { return Dialog()->findChild<QTableWidget *>(QStringLiteral("twg_shotcuts")); }
    QLabel *Alert() const { return Dialog()->findChild<QLabel *>(QStringLiteral("lbl_alert")); }
    void OpenOnShortcuts();
    int RowOf(int action) const;
    void DoubleClick(int row);
    QString CellText(int row) const;
    QLabel *CaptureLabel(int row) const;
    void Apply(int tab);

    // Lives from initTestCase to cleanupTestCase, so a change one test makes to the state reaches
    // the next one unless init undoes it.
    std::unique_ptr<SampleMainWindow> m_main;
};

void TstShortcutEditing::initTestCase()
{
    m_main = std::make_unique<SampleMainWindow>();
    // If this fails, Qt Test runs none of the test functions, so they can rely on a loaded data
    // set.
    QVERIFY(m_main->loaded);
    m_main->window->show();
}

void TstShortcutEditing::cleanupTestCase() { m_main.reset(); }

void TstShortcutEditing::init()
{
    // Works on the live state of the shared window. Each hotkey is overwritten in place, keeping
    // only its id, so whoever shares the pointer sees the cleared values too.
    GameState &state = *m_main->state;
    state.options.SetDefaultShortcuts();
    for (const std::shared_ptr<HotkeySet> &set : state.hotkeys.sets)
        for (const std::shared_ptr<Hotkey> &h : set->hotkeys)
            *h = Hotkey(h->id);
    // The hotkey tests count on set 0 being current: a binding in set 0 must conflict with a
    // shortcut, while the same one in set 3 or 4 must not.
    state.hotkeys.current = 0;
}

void TstShortcutEditing::cleanup()
{
    // Qt Test also runs this after a failed test, so a dialog left open by an early return does
    // not reach the next one.
    m_main->windows->ShowOptions(false, true);
    // Runs pending deferred deletions now. They otherwise wait for an event loop to regain
    // control, and a closed dialog could linger into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TstShortcutEditing::OpenOnShortcuts()
{
    m_main->windows->ShowOptions(true, true);
    QVERIFY(Dialog());
    Dialog()->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(dlg_options::ShortcutsTab);
    // Lets the events posted by showing the dialog and changing the tab run before a test asks the
    // table for cell positions.
    QCoreApplication::processEvents();
}

// Compares the action number kept under ActionRole in column 1, the binding column. Gives -1 when
// no row has it; callers pass the result straight on as a row, so the action must be in the table.
int TstShortcutEditing::RowOf(int action) const
{
    for (int row = 0; row < Table()->rowCount(); ++row)
        if (Table()->item(row, 1)->data(dlg_options::ActionRole).toInt() == action)
            return row;
    return -1;
}

void TstShortcutEditing::DoubleClick(int row)
{
    QTableWidget *table = Table();
    // Scrolling comes before the position is taken: the rectangle is in viewport coordinates, and
    // for a row scrolled out of view its centre would lie outside the viewport and the click would
    // miss.
    table->scrollToItem(table->item(row, 0));
    const QPoint at = table->visualItemRect(table->item(row, 0)).center();
    // As the system sends a double-click: a click, then the second press.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Reads the table item, not the capture label. While a capture is open on the row the item's text
// is empty and the binding shows in the label instead.
QString TstShortcutEditing::CellText(int row) const { return Table()->item(row, 1)->text(); }

// Null when the cell holds no label, which the tests take as the sign that no capture is open on
// that row.
QLabel *TstShortcutEditing::CaptureLabel(int row) const
{
    return qobject_cast<QLabel *>(Table()->cellWidget(row, 1));
}

// The tab is chosen first because the button's effect depends on it: with the Shortcuts tab in
// front the bindings are stored, with the General tab they are not and an open capture stays.
void TstShortcutEditing::Apply(int tab)
{
    Dialog()->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(tab);
    QTest::mouseClick(Dialog()->findChild<GameBtn *>(QStringLiteral("pb_apply")), Qt::LeftButton);
}

void TstShortcutEditing::tableListsEveryActionByName()
{
    OpenOnShortcuts();
    QTableWidget *table = Table();
    QCOMPARE(table->rowCount(), OptionsFile::kActions);
    QStringList names;
    for (int row = 0; row < table->rowCount(); ++row)
        names << table->item(row, 0)->text();
    // Comparing the names with a sorted copy checks the order without listing them. The sort uses
    // QString's plain comparison, so the table must follow that and not a locale's order.
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(names, sorted);
    const int inventory = RowOf(kInventory);
    QCOMPARE(table->item(inventory, 0)->text(), m_main->state->GetText(157));
    QCOMPARE(CellText(inventory), QStringLiteral("Control+E"));
    // A default with two modifiers, which fixes the order in which they are written: Control
    // before Shift.
    QCOMPARE(CellText(RowOf(51)), QStringLiteral("Control+Shift+Z"));
    QCOMPARE(table->item(inventory, 1)->textAlignment(), int(Qt::AlignCenter));
    // -1 stands for no open capture.
    QCOMPARE(Dialog()->CaptureRow(), -1);
}

void TstShortcutEditing::doubleClickOpensOneCapture()
{
    OpenOnShortcuts();
    const int first = RowOf(kWalkNorth), second = RowOf(kSkills);
    DoubleClick(first);
    QCOMPARE(Dialog()->CaptureRow(), first);
    // The label takes over the text "W" and the item's own text is blanked, so the binding is not
    // in the cell twice.
    QVERIFY(CaptureLabel(first));
    QCOMPARE(CaptureLabel(first)->text(), QStringLiteral("W"));
    QVERIFY(CellText(first).isEmpty());
    // A second double-click does not move it.
    DoubleClick(second);
    // Only one capture can be open. The second row stays an ordinary cell with its text "K" until
    // the first capture has ended.
    QCOMPARE(Dialog()->CaptureRow(), first);
    QVERIFY(!CaptureLabel(second));
    QCOMPARE(CellText(second), QStringLiteral("K"));
}

// Each row gives one input and the binding expected afterwards on the walk north action, which
// starts as W. Input that cannot be bound expects "W" again. Exactly one of the key and mouse
// columns is non-zero, since a binding holds either a key or a button.
void TstShortcutEditing::capturesKeysAndExtraMouseButtons_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("code");  // the key, or the mouse button
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mouse");

    const int ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier, alt = Qt::AltModifier;
    QTest::newRow("letter") << int(KeyInput) << int(Qt::Key_Y) << 0 << "Y" << int(Qt::Key_Y) << 0;
    QTest::newRow("control and E") << int(KeyInput) << int(Qt::Key_E) << ctrl << "Control+E" << int(Qt::Key_E) << 0;
    // Shift+1 arrives as "!": captured as the digit the key polling sees.
    QTest::newRow("shift and digit") << int(KeyInput) << int(Qt::Key_Exclam) << shift << "Shift+1" << int(Qt::Key_1)
                                     << 0;
    QTest::newRow("all three and F5") << int(KeyInput) << int(Qt::Key_F5) << (ctrl | shift | alt)
                                      << "Control+Shift+Alt+F5" << int(Qt::Key_F5) << 0;
    // Meta is captured as a key of its own, unlike Control and Shift in the next two rows.
    QTest::newRow("meta") << int(KeyInput) << int(Qt::Key_Meta) << 0 << "Meta" << int(Qt::Key_Meta) << 0;
    // A modifier pressed alone changes nothing and leaves the capture open. Otherwise Control+E
    // could not be typed, as the Control press arrives first.
    QTest::newRow("control alone") << int(KeyInput) << int(Qt::Key_Control) << 0 << "W" << int(Qt::Key_W) << 0;
    QTest::newRow("shift alone") << int(KeyInput) << int(Qt::Key_Shift) << 0 << "W" << int(Qt::Key_W) << 0;
    // The stored number is not Qt's flag value: Qt::MiddleButton is 4 but 3 is expected,
    // Qt::BackButton is 8 but 4 is expected, and Qt::ForwardButton is 16 but 5 is expected.
    QTest::newRow("middle button") << int(MouseInput) << int(Qt::MiddleButton) << 0 << "MOUSE3" << 0 << 3;
    QTest::newRow("back button with alt") << int(MouseInput) << int(Qt::BackButton) << alt << "Alt+MOUSE4" << 0 << 4;
    QTest::newRow("forward button with control")
        << int(MouseInput) << int(Qt::ForwardButton) << ctrl << "Control+MOUSE5" << 0 << 5;
    // The left and right buttons cannot be bound: the press leaves both the binding and the
    // capture as they were.
    QTest::newRow("left button") << int(MouseInput) << int(Qt::LeftButton) << 0 << "W" << int(Qt::Key_W) << 0;
    QTest::newRow("right button") << int(MouseInput) << int(Qt::RightButton) << 0 << "W" << int(Qt::Key_W) << 0;
}

void TstShortcutEditing::capturesKeysAndExtraMouseButtons()
{
    QFETCH(int, input);
    QFETCH(int, code);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(int, mouse);
    OpenOnShortcuts();
    const int row = RowOf(kWalkNorth);
    DoubleClick(row);
    const Qt::KeyboardModifiers mods(modifiers);
    if (input == KeyInput) {
        QTest::keyPress(Table(), Qt::Key(code), mods);
    } else {
        // Mouse events go to the viewport, the child widget that receives them in a scroll area,
        // while key events go to the table itself.
        QWidget *viewport = Table()->viewport();
        const QPoint at = Table()->visualItemRect(Table()->item(row, 1)).center();
        QTest::mousePress(viewport, Qt::MouseButton(code), mods, at);
        QTest::mouseRelease(viewport, Qt::MouseButton(code), mods, at);
    }
    // Captured input does not end the capture. The label and the item's roles already hold the new
    // binding, and Enter, Escape or Apply decides what becomes of it.
    QCOMPARE(Dialog()->CaptureRow(), row);
    QVERIFY(CaptureLabel(row));
    QCOMPARE(CaptureLabel(row)->text(), text);
    const QTableWidgetItem *cell = Table()->item(row, 1);
    QCOMPARE(cell->data(dlg_options::KeyRole).toInt(), key);
    QCOMPARE(cell->data(dlg_options::MouseButtonRole).toInt(), mouse);
    // Rows that expect "W" captured nothing, so there are no new modifiers to compare. For the
    // others each modifier has its own role: Shift+1 must set only the shift one, and the F5 row
    // all three.
    if (text != QLatin1String("W")) {
        QCOMPARE(cell->data(dlg_options::ControlRole).toBool(), bool(mods & Qt::ControlModifier));
        QCOMPARE(cell->data(dlg_options::ShiftRole).toBool(), bool(mods & Qt::ShiftModifier));
        QCOMPARE(cell->data(dlg_options::AltRole).toBool(), bool(mods & Qt::AltModifier));
    }
}

void TstShortcutEditing::flagsABindingInUse_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("hotkeySet");  // -1: no hotkey holds Y
    QTest::addColumn<bool>("flagged");
    QTest::newRow("held by another row") << int(Qt::Key_E) << int(Qt::ControlModifier) << -1 << true;
    QTest::newRow("free") << int(Qt::Key_Y) << 0 << -1 << false;
    // This row and the next differ only in the set that holds Y. Set 0 is current after init and
    // gives the warning, set 4 is not and gives none.
    QTest::newRow("held by a hotkey of the current set") << int(Qt::Key_Y) << 0 << 0 << true;
    QTest::newRow("held by a hotkey of another set") << int(Qt::Key_Y) << 0 << 4 << false;
}

void TstShortcutEditing::flagsABindingInUse()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, hotkeySet);
    QFETCH(bool, flagged);
    if (hotkeySet >= 0) {
        // Puts Y on hotkey 7 of the chosen set. With -1 all hotkeys stay as init cleared them,
        // which is why the "free" row can press the same Y and expect no warning.
        const std::shared_ptr<Hotkey> h = m_main->state->hotkeys.sets[size_t(hotkeySet)]->GetHotkey(7);
        h->item = 121;
        h->key = Qt::Key_Y;
    }
    OpenOnShortcuts();
    const int row = RowOf(kWalkNorth);
    DoubleClick(row);
    QTest::keyPress(Table(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The dialog's own answer and the visible warning are checked separately, so that neither can
    // change without the other.
    QCOMPARE(Dialog()->IsBindingInUse(row), flagged);
    QCOMPARE(Alert()->text(), flagged ? m_main->state->GetText(145) : QString());
    // Holds with and without a warning: the label is red even while its text is empty.
    QCOMPARE(Alert()->palette().color(QPalette::WindowText), QColor(230, 0, 0));
    // Enter ends the capture and the warning.
    QTest::keyPress(Table(), Qt::Key_Return);
    // Enter is accepted although the binding is in use; the warning does not block it.
    QCOMPARE(Dialog()->CaptureRow(), -1);
    QVERIFY(Alert()->text().isEmpty());
}

void TstShortcutEditing::enterTakesTheBindingFromOtherRows()
{
    OpenOnShortcuts();
    const int row = RowOf(kWalkNorth), inventory = RowOf(kInventory);
    DoubleClick(row);
    QTest::keyPress(Table(), Qt::Key_E, Qt::ControlModifier);
    // The keypad's Enter. Other tests send Key_Return, and both must end a capture.
    QTest::keyPress(Table(), Qt::Key_Enter);
    QCOMPARE(Dialog()->CaptureRow(), -1);
    QVERIFY(!CaptureLabel(row));
    QCOMPARE(CellText(row), QStringLiteral("Control+E"));
    // Control+E moves from the inventory row to the walk north row as soon as Enter is pressed,
    // but so far only in the table.
    QVERIFY(CellText(inventory).isEmpty());
    const QTableWidgetItem *taken = Table()->item(inventory, 1);
    QCOMPARE(taken->data(dlg_options::KeyRole).toInt(), 0);
    // The modifier must go together with the key, or the emptied row would keep a Control without
    // a key.
    QCOMPARE(taken->data(dlg_options::ControlRole).toBool(), false);
    // Nothing is stored before Apply.
    QCOMPARE(m_main->state->options.GetShortcut(kInventory)->key, int(Qt::Key_E));
}

void TstShortcutEditing::escapeUnbindsAndApplyStoresIt()
{
    OpenOnShortcuts();
    const int row = RowOf(kSkills);
    DoubleClick(row);
    QTest::keyPress(Table(), Qt::Key_Escape);
    // During a capture Escape belongs to the capture and must not close the dialog.
    // escapeWithoutCaptureCloses covers the other case.
    QVERIFY(Dialog());
    QCOMPARE(Dialog()->CaptureRow(), -1);
    QVERIFY(!CaptureLabel(row));
    QVERIFY(CellText(row).isEmpty());
    Apply(dlg_options::ShortcutsTab);
    const std::shared_ptr<Shortcut> skills = m_main->state->options.GetShortcut(kSkills);
    QVERIFY(skills->IsEmpty());
    // The modifiers are checked besides IsEmpty, so that one left on the unbound action makes the
    // test fail.
    QVERIFY(!skills->control && !skills->shift && !skills->alt);
}

void TstShortcutEditing::escapeWithoutCaptureCloses()
{
    OpenOnShortcuts();
    QTest::keyPress(Table(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Dialog());
}

void TstShortcutEditing::applyStoresBindingsAndTakesThemFromHotkeys()
{
    GameState &state = *m_main->state;
    // Removes an options file from an earlier run or test, so that what is read back below was
    // written by this test's Apply.
    QFile::remove(OptionsFile::OptionsPath());
    // Hotkey 5 of the current set and hotkey 5 of set 3 get the same binding, Shift and button 4.
    // Only the first may lose it on Apply.
    const std::shared_ptr<Hotkey> current = state.hotkeys.GetHotkey(5);
    current->item = 121;
    current->mouseButton = 4;
    current->shift = true;
    const std::shared_ptr<Hotkey> other = state.hotkeys.sets[3]->GetHotkey(5);
    other->item = 121;
    other->mouseButton = 4;
    other->shift = true;
    PaintCounter paints;
    HotkeyButton *button = m_main->window->GetHotkeyButton(5);
    // Paints still pending are handled before the counter is installed, so it counts only those
    // that come later.
    QCoreApplication::processEvents();
    button->installEventFilter(&paints);

    OpenOnShortcuts();
    const int row = RowOf(kSkills);
    DoubleClick(row);
    QWidget *viewport = Table()->viewport();
    // The press alone is captured; no release is sent. The point is a fixed one in the viewport,
    // not worked out from the capture's row.
    QTest::mousePress(viewport, Qt::BackButton, Qt::ShiftModifier, QPoint(20, 10));
    QCOMPARE(Alert()->text(), state.GetText(145));
    // Apply ends the open capture as Enter would.
    Apply(dlg_options::ShortcutsTab);
    QCOMPARE(Dialog()->CaptureRow(), -1);
    const std::shared_ptr<Shortcut> skills = state.options.GetShortcut(kSkills);
    QCOMPARE(skills->key, 0);
    QCOMPARE(int(skills->mouseButton), 4);
    QVERIFY(skills->shift && !skills->control && !skills->alt);
    // Apply takes only the binding from the hotkey: its item 121 stays in place, and the hotkey of
    // set 3 stays bound.
    QVERIFY(!current->IsBound());
    QCOMPARE(current->item, 121u);
    QVERIFY(other->IsBound());
    QCoreApplication::processEvents();
    button->removeEventFilter(&paints);
    // The button has to be painted again after its hotkey lost the binding, or it would go on
    // showing the old one.
    QVERIFY(paints.paints > 0);
    // Written to the options file, and the next show reads it back.
    GameState readBack;
    // A fresh GameState shares nothing with the running one, so the binding found in it came from
    // the file.
    readBack.options.Read(readBack);
    QCOMPARE(int(readBack.options.GetShortcut(kSkills)->mouseButton), 4);
    m_main->windows->ShowOptions(false, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    OpenOnShortcuts();
    QCOMPARE(CellText(RowOf(kSkills)), QStringLiteral("Shift+MOUSE4"));
}

void TstShortcutEditing::applyOnAnotherTabKeepsTheCaptureOpen()
{
    OpenOnShortcuts();
    const int row = RowOf(kSkills);
    DoubleClick(row);
    QTest::keyPress(Table(), Qt::Key_F6);
    Apply(dlg_options::GeneralTab);
    // F6 is captured but not yet accepted. Apply on the General tab neither ends the capture nor
    // stores it, so the action still has K.
    QCOMPARE(Dialog()->CaptureRow(), row);
    QVERIFY(CaptureLabel(row));
    QCOMPARE(m_main->state->options.GetShortcut(kSkills)->key, int(Qt::Key_K));
}

void TstShortcutEditing::reboundKeyRunsItsActionOnTheGameView()
{
    // Skills from K to F6: double-click, F6, Enter, Apply, Close.
    OpenOnShortcuts();
    DoubleClick(RowOf(kSkills));
    QTest::keyPress(Table(), Qt::Key_F6);
    QTest::keyPress(Table(), Qt::Key_Return);
    Apply(dlg_options::ShortcutsTab);
    QTest::mouseClick(Dialog()->findChild<GameBtn *>(QStringLiteral("pb_close_2")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Dialog());

    // On the game view the new key shows the skills window and the old one
    // does nothing.
    QVERIFY(m_main->ShowInGame());
    MainWindow &w = *m_main->window;
    // The pointer can be null as well as point to a hidden window, so both are checked.
    const auto skillsShown = [&] { return m_main->windows->skillsWindow && m_main->windows->skillsWindow->isVisible(); };
    QTest::keyClick(&w, Qt::Key_K);
    w.PollHeldKeys();
    // Results are kept in variables and checked only after the clean-up below. A failing QVERIFY
    // returns at once and would leave the skills window open and the event filter installed for
    // the later tests.
    const bool byOldKey = skillsShown();
    QTest::keyClick(&w, Qt::Key_F6);
    w.PollHeldKeys();
    const bool byNewKey = skillsShown();
    m_main->windows->ShowSkills(false, true);
    // Takes the main window off the application's event filters, so that key events of later tests
    // do not pass through it.
    qApp->removeEventFilter(&w);
    QVERIFY(!byOldKey);
    QVERIFY(byNewKey);

    // And the next start reads it back from the file.
    GameState readBack;
    readBack.options.Read(readBack);
    QCOMPARE(readBack.options.FindShortcutAction(Qt::Key_F6, false, false, false), uint8_t(kSkills));
    // K must give no action at all: moving Skills to F6 freed the key.
    QCOMPARE(readBack.options.FindShortcutAction(Qt::Key_K, false, false, false), uint8_t(OptionsFile::kNoAction));
}

void TstShortcutEditing::optionsKeyClosesTheDialogFromTheTable()
{
    // O opens the options in the game and, once a capture has ended and the
    // table has the keyboard, closes them again.
    QVERIFY(m_main->ShowInGame());
    MainWindow &w = *m_main->window;
    // The key goes to the native window's QWindow, so it travels through Qt's normal delivery,
    // including application event filters and the focus widget. The poll runs while the key is
    // still down.
    QTest::keyPress(w.windowHandle(), Qt::Key_O);
    w.PollHeldKeys();
    QTest::keyRelease(w.windowHandle(), Qt::Key_O);
    QVERIFY(Dialog());
    // Keys sent to a window reach its focus widget, so the dialog must be active before any are
    // typed or the focus is checked.
    QVERIFY(QTest::qWaitForWindowActive(Dialog()));
    Dialog()->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(dlg_options::ShortcutsTab);
    QWindow *dialog = Dialog()->windowHandle();
    DoubleClick(RowOf(kSkills));
    QTest::keyClick(dialog, Qt::Key_F6);
    QTest::keyClick(dialog, Qt::Key_Return);
    QCOMPARE(Dialog()->CaptureRow(), -1);
    QCOMPARE(QApplication::focusWidget(), Table());
    // Only the press goes to the dialog. It closes the dialog, whose QWindow must not be used
    // after that, so the release is sent to the main window.
    QTest::keyPress(dialog, Qt::Key_O);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const bool closed = !Dialog();
    QTest::keyRelease(w.windowHandle(), Qt::Key_O);
    w.PollHeldKeys();
    qApp->removeEventFilter(&w);
    QVERIFY(closed);
    // Closed unapplied: the edit is dropped, and the game took no key.
    QCOMPARE(m_main->state->options.GetShortcut(kSkills)->key, int(Qt::Key_K));
    // The O that closed the dialog must not open it again when the game polls its keys.
    QVERIFY(!m_main->windows->optionsWindow);
    QVERIFY(!m_main->windows->skillsWindow || !m_main->windows->skillsWindow->isVisible());
}

void TstShortcutEditing::bindingWithModifiersActsThroughTheWindows()
{
    // Skills from K to Control+F6, typed into the dialog's window as the
    // system sends it; then pressed in the game the same way.
    QVERIFY(m_main->ShowInGame());
    MainWindow &w = *m_main->window;
    QWindow *game = w.windowHandle();
    m_main->windows->ShowOptions(true, true);
    QVERIFY(QTest::qWaitForWindowActive(Dialog()));
    Dialog()->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(dlg_options::ShortcutsTab);
    QWindow *dialog = Dialog()->windowHandle();
    const int row = RowOf(kSkills);
    DoubleClick(row);
    // Control goes down first, as on a keyboard. Alone it captures nothing; F6 with Control held
    // then gives Control+F6, and letting both go does not change it.
    QTest::keyPress(dialog, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyPress(dialog, Qt::Key_F6, Qt::ControlModifier);
    QTest::keyRelease(dialog, Qt::Key_F6, Qt::ControlModifier);
    QTest::keyRelease(dialog, Qt::Key_Control);
    QCOMPARE(CaptureLabel(row)->text(), QStringLiteral("Control+F6"));
    QTest::keyClick(dialog, Qt::Key_Return);
    QCOMPARE(CellText(row), QStringLiteral("Control+F6"));
    Apply(dlg_options::ShortcutsTab);
    QTest::mouseClick(Dialog()->findChild<GameBtn *>(QStringLiteral("pb_close_2")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Dialog());
    // What was typed in the dialog did nothing in the game.
    w.PollHeldKeys();
    // Skills is already bound to Control+F6 here, so if the keys typed in the dialog had counted
    // for the game, the poll just before would have shown the window.
    const auto skillsShown = [&] { return m_main->windows->skillsWindow && m_main->windows->skillsWindow->isVisible(); };
    const bool byTyping = skillsShown();
    QTest::keyPress(game, Qt::Key_K);
    w.PollHeldKeys();
    QTest::keyRelease(game, Qt::Key_K);
    const bool byOldKey = skillsShown();
    QTest::keyPress(game, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyPress(game, Qt::Key_F6, Qt::ControlModifier);
    // Polled between the presses and the releases, while the game can still see both keys as held.
    w.PollHeldKeys();
    QTest::keyRelease(game, Qt::Key_F6, Qt::ControlModifier);
    QTest::keyRelease(game, Qt::Key_Control);
    const bool byNewKey = skillsShown();
    m_main->windows->ShowSkills(false, true);
    qApp->removeEventFilter(&w);
    QVERIFY(!byTyping);
    QVERIFY(!byOldKey);
    QVERIFY(byNewKey);
    GameState readBack;
    readBack.options.Read(readBack);
    // The flags after the key are control, shift and alt, so this looks up Control+F6.
    QCOMPARE(readBack.options.FindShortcutAction(Qt::Key_F6, true, false, false), uint8_t(kSkills));
}

QTEST_MAIN(TstShortcutEditing)
#include "tst_shortcutediting.moc"
