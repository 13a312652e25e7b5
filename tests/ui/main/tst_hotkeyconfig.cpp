// The hotkey editor on the sample data set: keys and extra mouse buttons
// are captured through the real key layer (key events through the main
// window's application filter), a binding in use elsewhere is flagged,
// Confirm takes it from the other hotkeys and the shortcut and writes both
// files, Clean empties, Escape and Close store nothing, Return confirms; the
// list holds the learned spells and the use modes their types offer.
#include "SampleMainWindow.h"

#include "data/SpellTable.h"
#include "fixtures/SampleDataSet.h"
#include "platform/HeldKeys.h"
#include "settings/HotkeySets.h"
#include "settings/Shortcut.h"
#include "ui/main/dlg_hotkey_config.h"
#include "ui/widgets/GameBtn.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTableWidget>
#include <QWindow>
#include <QtTest>

namespace {

// Says which helper a row of the capture table uses: KeyInput goes through Key(), MouseInput
// through Mouse(). The value travels as int because the "input" column is declared as int.
enum Input { KeyInput, MouseInput };

} // namespace

// All tests share one main window, and with it one set of hotkeys, options and learned levels.
// init() resets the hotkeys, the files and the held keys, but not the option shortcuts: a test
// that rebinds one, as two do with shortcut 10, leaves it changed for the tests after it.
class TstHotkeyConfig : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this pair once around the whole class, and init() and cleanup() around each
    // test function and each data row.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // A slot ending in _data fills the table for the slot of the same name without the suffix,
    // which then runs once per row.
    void capturesKeysAndExtraMouseButtons_data();
    void capturesKeysAndExtraMouseButtons();
    void flagsABindingTakenElsewhere();
    void confirmTakesTheBindingAndWritesBothFiles();
    void confirmingNoBindingTakesNothing();
    void cleanEmptiesTheHotkeyButKeepsItsUseMode();
    void leavingStoresNothing_data();
    void leavingStoresNothing();
    void listsOnlyLearnedSpells();
    void theChosenRowShowsItsOwnGradientOnly();
    void offersTheUseModesOfTheSpellOrItem_data();
    void offersTheUseModesOfTheSpellOrItem();
    void itemModeOnASpellHotkeyStoresAnEmptyOne();
    void aKeyAfterAChoiceInTheBoxesOnlyBindsTheKey_data();
    void aKeyAfterAChoiceInTheBoxesOnlyBindsTheKey();

private:
    dlg_hotkey_config *Open(int index);
    // Searches the editor open at this moment, so it must not be called once EditorGone() has
    // returned true. The result is null when no child has both that object name and that type.
    template <typename T> T *Child(const char *name) const
    {
        return m_main->windows->hotkeyConfigWindow->findChild<T *>(QLatin1String(name));
    }
    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    void Mouse(Qt::MouseButton button, Qt::KeyboardModifiers mods);
    bool EditorGone();
    QStringList Offered();

    std::unique_ptr<SampleMainWindow> m_main;
};

void TstHotkeyConfig::initTestCase()
{
    m_main = std::make_unique<SampleMainWindow>();
    QVERIFY(m_main->loaded);
    m_main->state->options.SetDefaultShortcuts();
    // Learned: the light bolt and healing, not haste nor the fire wave.
    SpellTable::Instance().FindSpell(SampleData::LightBolt)->learnedLevel = 1;
    // Level 2 is what the confirm test later picks in the level box. Learning exactly these two
    // spells also fixes the rows: the light bolt is row 0, healing row 1.
    SpellTable::Instance().FindSpell(SampleData::Heal)->learnedLevel = 2;
    // As a filter on the application object, the main window sees key events before the widget
    // they are meant for, so the editor's captures run through it.
    qApp->installEventFilter(m_main->window.get());
}

void TstHotkeyConfig::cleanupTestCase()
{
    // Taken off while the window still exists, since the next line destroys it.
    qApp->removeEventFilter(m_main->window.get());
    m_main.reset();
}

void TstHotkeyConfig::init()
{
    // Assigns into the existing objects instead of replacing the pointers, so whoever shares a
    // hotkey sees it emptied, and each keeps its id.
    for (const std::shared_ptr<Hotkey> &h : m_main->state->hotkeys.GetCurrent()->hotkeys)
        *h = Hotkey(h->id);
    // With both files gone, a later QFile::exists() proves that the running test wrote them.
    QFile::remove(HotkeySets::FilePath());
    QFile::remove(OptionsFile::OptionsPath());
    // The held keys live in a singleton that outlasts a row; leavingStoresNothing(), for one,
    // presses Escape or Return and never releases it.
    HeldKeys::Instance().Clear();
}

void TstHotkeyConfig::cleanup()
{
    // Also runs after a failed check has left a test early, so an editor still open then does not
    // reach the next row.
    m_main->windows->ShowHotkeyConfig(false, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

dlg_hotkey_config *TstHotkeyConfig::Open(int index)
{
    m_main->windows->ShowHotkeyConfig(true, false);
    dlg_hotkey_config *editor = m_main->windows->hotkeyConfigWindow;
    // A missing editor is handed back as null for the caller to check: QVERIFY returns without a
    // value on failure, so it cannot stand in a function that returns one.
    if (editor)
        editor->Open(index);
    return editor;
}

void TstHotkeyConfig::Key(QEvent::Type type, int key, Qt::KeyboardModifiers mods)
{
    // As the system sends it: to the editor's window, whose list holds the
    // focus, the release to the window that has the keyboard by then (so the
    // main window's filter sees the key first and the framework's modifier
    // state follows).
    QWidget *list = Child<QTableWidget>("tableWidget");
    // The list is looked up for a release too, so the editor must still exist then. The focus
    // window is asked for only on release, because the press may have moved the focus.
    QWindow *window = type == QEvent::KeyPress ? list->window()->windowHandle() : QGuiApplication::focusWindow();
    // A failure here leaves only Key(); it is recorded, but the calling test runs on to its next
    // statement.
    QVERIFY(window);
    if (type == QEvent::KeyPress)
        QTest::keyPress(window, Qt::Key(key), mods);
    else
        QTest::keyRelease(window, Qt::Key(key), mods);
}

void TstHotkeyConfig::Mouse(Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    QLineEdit *field = Child<QLineEdit>("let_key");
    // The event goes straight to the key field. Its second button argument is the state after the
    // event: the button is down after the press, and none is after the release.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), field->mapToGlobal(QPoint(5, 5)), button, button, mods);
    QApplication::sendEvent(field, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), field->mapToGlobal(QPoint(5, 5)), button,
                        Qt::NoButton, mods);
    QApplication::sendEvent(field, &release);
}

bool TstHotkeyConfig::EditorGone()
{
    // An object given to deleteLater() normally waits for the event loop. Sending the deferred
    // deletions by hand finishes them before the pointer is tested.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !m_main->windows->hotkeyConfigWindow;
}

QStringList TstHotkeyConfig::Offered()
{
    QStringList out;
    QComboBox *usage = Child<QComboBox>("cbx_usage");
    // Joins label and stored number, as in "On target=2", so one list comparison checks the texts,
    // their numbers and their order.
    for (int i = 0; i < usage->count(); ++i)
        out << QStringLiteral("%1=%2").arg(usage->itemText(i)).arg(usage->itemData(i).toInt());
    return out;
}

void TstHotkeyConfig::capturesKeysAndExtraMouseButtons_data()
{
    // The values streamed into each row must follow the order and the types of these columns.
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("code");          // the key, or the mouse button
    QTest::addColumn<int>("heldModifier");  // a modifier key held around it
    QTest::addColumn<bool>("modifierFirstUp");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mouse");

    QTest::newRow("letter") << int(KeyInput) << int(Qt::Key_Q) << 0 << false << "Q" << int(Qt::Key_Q) << 0;
    QTest::newRow("control and letter") << int(KeyInput) << int(Qt::Key_Q) << int(Qt::Key_Control) << false
                                        << "Control+Q" << int(Qt::Key_Q) << 0;
    // Control goes down, Q goes down, Control goes up, then Q goes up with no modifier: the result
    // is plain "Q", so a modifier counts only if it is still held when the key is let go.
    QTest::newRow("letter after control was let go")
        << int(KeyInput) << int(Qt::Key_Q) << int(Qt::Key_Control) << true << "Q" << int(Qt::Key_Q) << 0;
    // Shift+1 arrives as "!": captured as the digit key polling sees.
    QTest::newRow("shift and digit") << int(KeyInput) << int(Qt::Key_Exclam) << int(Qt::Key_Shift) << false
                                     << "Shift+1" << int(Qt::Key_1) << 0;
    QTest::newRow("alt and function key") << int(KeyInput) << int(Qt::Key_F5) << int(Qt::Key_Alt) << false
                                          << "Alt+F5" << int(Qt::Key_F5) << 0;
    // Here Control is the key itself, with no held modifier around it. A modifier alone is no
    // binding, so the text stays empty and both codes stay 0.
    QTest::newRow("control alone") << int(KeyInput) << int(Qt::Key_Control) << 0 << false << "" << 0 << 0;
    // The middle, back and forward buttons are captured as 3, 4 and 5. The left and right ones,
    // further down, must leave the field empty.
    QTest::newRow("middle button") << int(MouseInput) << int(Qt::MiddleButton) << 0 << false << "MOUSE3" << 0 << 3;
    QTest::newRow("back button with shift") << int(MouseInput) << int(Qt::BackButton) << int(Qt::Key_Shift)
                                            << false << "Shift+MOUSE4" << 0 << 4;
    QTest::newRow("forward button with control") << int(MouseInput) << int(Qt::ForwardButton)
                                                 << int(Qt::Key_Control) << false << "Control+MOUSE5" << 0 << 5;
    QTest::newRow("left button") << int(MouseInput) << int(Qt::LeftButton) << 0 << false << "" << 0 << 0;
    QTest::newRow("right button") << int(MouseInput) << int(Qt::RightButton) << 0 << false << "" << 0 << 0;
}

void TstHotkeyConfig::capturesKeysAndExtraMouseButtons()
{
    QFETCH(int, input);
    QFETCH(int, code);
    QFETCH(int, heldModifier);
    QFETCH(bool, modifierFirstUp);
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(int, mouse);
    dlg_hotkey_config *editor = Open(0);
    QVERIFY(editor);
    Qt::KeyboardModifiers mods;
    if (heldModifier == Qt::Key_Control)
        mods = Qt::ControlModifier;
    else if (heldModifier == Qt::Key_Shift)
        mods = Qt::ShiftModifier;
    else if (heldModifier == Qt::Key_Alt)
        mods = Qt::AltModifier;
    // As the system reports them: a modifier's own press carries the state
    // before it, its release the state while it was down.
    if (heldModifier)
        Key(QEvent::KeyPress, heldModifier);
    if (input == KeyInput) {
        Key(QEvent::KeyPress, code, mods);
        if (modifierFirstUp) {
            // The modifier's release still carries its own flag; only the events after it go
            // without, which is why mods is emptied afterwards.
            Key(QEvent::KeyRelease, heldModifier, mods);
            mods = Qt::NoModifier;
        }
        Key(QEvent::KeyRelease, code, mods);
    } else {
        Mouse(Qt::MouseButton(code), mods);
    }
    // In the usual order the modifier goes up last. That release must not disturb what was
    // captured: "Control+Q" has to stand after Control is up.
    if (heldModifier && !modifierFirstUp)
        Key(QEvent::KeyRelease, heldModifier, mods);
    QCOMPARE(Child<QLineEdit>("let_key")->text(), text);
    QCOMPARE(int(editor->CapturedKey()), key);
    QCOMPARE(int(editor->CapturedMouseButton()), mouse);
    // Key presses stay in the editor.
    QVERIFY(m_main->window->pressedKeys.empty());
}

void TstHotkeyConfig::flagsABindingTakenElsewhere()
{
    Hotkey &seven = *m_main->state->hotkeys.GetHotkey(7);
    seven.spell = SampleData::Heal;
    seven.key = Qt::Key_F5;
    seven.mouseButton = 0;
    // 4 is the number a captured back button gets, so below the back button is taken while the
    // forward button, 5, is free.
    m_main->state->hotkeys.GetHotkey(8)->mouseButton = 4;
    m_main->state->options.GetShortcut(10)->key = Qt::Key_F6;
    QVERIFY(Open(3));
    QLabel *alert = Child<QLabel>("lbl_alert");
    const QString taken = m_main->state->GetText(145);
    // With an empty text, flagged and unflagged cases would compare equal and the loop would prove
    // nothing.
    QVERIFY(!taken.isEmpty());
    // A key of 0 means the case uses the mouse button. Taken and free bindings alternate within
    // one open editor, so the alert must also vanish again: F5 shows it, F7 clears it, F6 brings
    // it back.
    const struct {
        int key;
        Qt::MouseButton button;
        bool flagged;
    } cases[] = {{Qt::Key_F5, Qt::NoButton, true},   {Qt::Key_F7, Qt::NoButton, false},
                 {Qt::Key_F6, Qt::NoButton, true},   {0, Qt::BackButton, true},
                 {0, Qt::ForwardButton, false},      {Qt::Key_K, Qt::NoButton, false}};
    // With the shortcut moved to F6, the last case expects K to be free: the clash is judged by
    // the current key, not by the default one.
    m_main->state->options.GetShortcut(10)->key = Qt::Key_F6;  // the skills shortcut, K by default
    for (const auto &c : cases) {
        if (c.key) {
            Key(QEvent::KeyPress, c.key);
            Key(QEvent::KeyRelease, c.key);
        } else {
            Mouse(c.button, Qt::NoModifier);
        }
        QCOMPARE(alert->text(), c.flagged ? taken : QString());
    }
    // Its own binding is no clash.
    m_main->windows->ShowHotkeyConfig(false, true);
    // Hotkey 7 holds F5 from the set-up above. The key flagged in hotkey 3's editor must raise
    // nothing in its owner's.
    QVERIFY(Open(7));
    Key(QEvent::KeyPress, Qt::Key_F5);
    Key(QEvent::KeyRelease, Qt::Key_F5);
    QCOMPARE(Child<QLabel>("lbl_alert")->text(), QString());
}

void TstHotkeyConfig::confirmTakesTheBindingAndWritesBothFiles()
{
    Hotkey &seven = *m_main->state->hotkeys.GetHotkey(7);
    seven.spell = SampleData::LightBolt;
    seven.key = Qt::Key_F5;
    const std::shared_ptr<Shortcut> skills = m_main->state->options.GetShortcut(10);
    // F5 now has two owners, a hotkey and a shortcut; confirming it for hotkey 3 must take it from
    // both.
    skills->key = Qt::Key_F5;
    QVERIFY(Open(3));
    Key(QEvent::KeyPress, Qt::Key_F5);
    Key(QEvent::KeyRelease, Qt::Key_F5);
    // The light bolt is the first learned spell; choose healing, level 2.
    QTableWidget *list = Child<QTableWidget>("tableWidget");
    // Row 1 is healing. The row is chosen before the boxes, since what they offer belongs to the
    // chosen spell.
    list->setCurrentCell(1, 1);
    Child<QComboBox>("cbx_level")->setCurrentText(QStringLiteral("2"));
    Child<QComboBox>("cbx_position")->setCurrentText(QStringLiteral("2"));
    Child<GameBtn>("pb_confirm")->click();
    QVERIFY(EditorGone());

    const Hotkey &three = *m_main->state->hotkeys.GetHotkey(3);
    QCOMPARE(three.spell, quint32(SampleData::Heal));
    QCOMPARE(int(three.spellLevel), 2);
    // The test never picks a use mode: healing offers only "On yourself=1", and that 1 is what
    // gets stored.
    QCOMPARE(int(three.usage), 1);
    QCOMPARE(int(three.position), 2);
    QCOMPARE(three.key, int(Qt::Key_F5));
    // Only the binding is taken away; the hotkey that lost it keeps its spell.
    QVERIFY(!seven.IsBound());
    QCOMPARE(seven.spell, quint32(SampleData::LightBolt));
    QVERIFY(skills->IsEmpty());
    QVERIFY(QFile::exists(HotkeySets::FilePath()));
    QVERIFY(QFile::exists(OptionsFile::OptionsPath()));
    // What was written reads back.
    HotkeySets reread;
    reread.Load();
    QCOMPARE(reread.GetHotkey(3)->key, int(Qt::Key_F5));
    QCOMPARE(reread.GetHotkey(7)->key, 0);
}

void TstHotkeyConfig::confirmingNoBindingTakesNothing()
{
    Hotkey &seven = *m_main->state->hotkeys.GetHotkey(7);
    seven.spell = SampleData::Heal;
    seven.key = Qt::Key_F5;
    QVERIFY(Open(3));
    // Confirms without capturing anything. The empty binding must not be treated as one to take
    // from others, so hotkey 7 keeps F5 and hotkey 3 stays unbound.
    Child<GameBtn>("pb_confirm")->click();
    QVERIFY(EditorGone());
    QCOMPARE(seven.key, int(Qt::Key_F5));
    QVERIFY(!m_main->state->hotkeys.GetHotkey(3)->IsBound());
}

void TstHotkeyConfig::cleanEmptiesTheHotkeyButKeepsItsUseMode()
{
    Hotkey &h = *m_main->state->hotkeys.GetHotkey(4);
    h.spell = SampleData::Heal;
    h.spellLevel = 2;
    h.usage = 1;
    h.position = 3;
    h.key = Qt::Key_F9;
    h.shift = true;
    QVERIFY(Open(4));
    // Clean needs no Confirm after it: the click itself stores the emptied hotkey, writes the file
    // and closes the editor.
    Child<GameBtn>("pb_clean")->click();
    QVERIFY(EditorGone());
    QVERIFY(h.IsEmpty());
    QVERIFY(!h.IsBound());
    QVERIFY(!h.shift);
    // Emptied does not mean zero throughout: the level falls from 2 to 1, the position from 3 to
    // 0, and the use mode stays 1.
    QCOMPARE(int(h.spellLevel), 1);
    QCOMPARE(int(h.position), 0);
    QCOMPARE(int(h.usage), 1);
    QVERIFY(QFile::exists(HotkeySets::FilePath()));
}

void TstHotkeyConfig::leavingStoresNothing_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("stored");
    QTest::newRow("escape") << "escape" << false;
    QTest::newRow("close button") << "close" << false;
    // Return is the counterpart that does store; it shows that the pending key and spell were
    // really there for the other two ways to drop.
    QTest::newRow("return") << "return" << true;
}

void TstHotkeyConfig::leavingStoresNothing()
{
    QFETCH(QString, way);
    QFETCH(bool, stored);
    QVERIFY(Open(2));
    Key(QEvent::KeyPress, Qt::Key_F3);
    Key(QEvent::KeyRelease, Qt::Key_F3);
    Child<QTableWidget>("tableWidget")->setCurrentCell(0, 1);
    if (way == QLatin1String("escape"))
        Key(QEvent::KeyPress, Qt::Key_Escape);
    else if (way == QLatin1String("return"))
        Key(QEvent::KeyPress, Qt::Key_Return);
    else
        Child<QPushButton>("pb_close")->click();
    QVERIFY(EditorGone());
    const Hotkey &h = *m_main->state->hotkeys.GetHotkey(2);
    // Each comparison works both ways. For stored = false the key must not be F3, the spell not
    // the light bolt, and the file must not exist, all of which init() arranged beforehand.
    QCOMPARE(h.key == Qt::Key_F3, stored);
    QCOMPARE(h.spell == SampleData::LightBolt, stored);
    QCOMPARE(QFile::exists(HotkeySets::FilePath()), stored);
}

void TstHotkeyConfig::listsOnlyLearnedSpells()
{
    QVERIFY(Open(0));
    QTableWidget *list = Child<QTableWidget>("tableWidget");
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(list->item(0, 1)->text(), QStringLiteral("Light bolt"));
    QCOMPARE(list->item(1, 1)->text(), QStringLiteral("Heal"));
    QVERIFY(list->cellWidget(0, 0));
    // The hotkey opened here is empty, and an empty one starts in spell mode.
    QVERIFY(Child<QRadioButton>("rbt_spell")->isChecked());
    // Leaves a picture of the editor beside the test program; the test fails if it cannot be
    // written there.
    const QImage editor = m_main->windows->hotkeyConfigWindow->grab().toImage();
    QVERIFY(editor.save(QCoreApplication::applicationDirPath() + QStringLiteral("/hotkey-editor.png")));
}

void TstHotkeyConfig::theChosenRowShowsItsOwnGradientOnly()
{
    dlg_hotkey_config *editor = Open(0);
    QVERIFY(editor);
    editor->show();
    QTableWidget *list = Child<QTableWidget>("tableWidget");
    // The name cell of the second spell, its two ends.
    const QRect cell = list->visualItemRect(list->item(1, 1));
    // Takes a new picture at each call and reads two pixels at half the cell's height, one just
    // inside each end.
    const auto ends = [&] {
        const QImage shot = editor->grab().toImage();
        const QPoint origin = list->viewport()->mapTo(editor, cell.topLeft());
        const int y = cell.height() / 2;
        return std::make_pair(shot.pixelColor(origin + QPoint(1, y)), shot.pixelColor(origin + QPoint(cell.width() - 2, y)));
    };
    // Must be read before the click, as both checks below compare against the unchosen row.
    const auto [leftBefore, rightBefore] = ends();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(list->currentRow(), 1);
    const auto [left, right] = ends();
    // Grey from rgb(60, 60, 60) at the left to nothing at the right, with
    // no selection colour of the style's own under it.
    QVERIFY2(left != leftBefore && qAbs(left.red() - left.blue()) <= 6, qPrintable(left.name()));
    // The gradient has faded out at this end, so each colour part may differ from the unchosen row
    // by at most 8; a selection colour underneath would show here.
    QVERIFY2(qAbs(right.red() - rightBefore.red()) <= 8 && qAbs(right.blue() - rightBefore.blue()) <= 8,
             qPrintable(right.name() + QLatin1String(" over ") + rightBefore.name()));
}

void TstHotkeyConfig::offersTheUseModesOfTheSpellOrItem_data()
{
    QTest::addColumn<quint32>("spell");
    QTest::addColumn<quint32>("item");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<int>("levels");
    // A row sets either a spell or an item, and 0 stands for none. Items have no levels, so their
    // level box is expected to be empty.
    QTest::newRow("spell on oneself") << quint32(SampleData::Heal) << 0u << QStringList{"On yourself=1"} << 2;
    // Two levels are offered although initTestCase() sets the light bolt's learned level to 1, so
    // the count does not follow the learned level.
    QTest::newRow("spell on a target") << quint32(SampleData::LightBolt) << 0u
                                       << QStringList{"On target=2", "With crosshair=4"} << 2;
    QTest::newRow("usable item") << 0u << quint32(SampleData::HealthPotion) << QStringList{"On yourself=1"} << 0;
    // Equipment offers the hotkey use even without its bit.
    QTest::newRow("equipment") << 0u << quint32(SampleData::Sword) << QStringList{"Hotkey use=8"} << 0;
}

void TstHotkeyConfig::offersTheUseModesOfTheSpellOrItem()
{
    QFETCH(quint32, spell);
    QFETCH(quint32, item);
    QFETCH(QStringList, offered);
    QFETCH(int, levels);
    Hotkey &h = *m_main->state->hotkeys.GetHotkey(1);
    h.spell = spell;
    h.item = item;
    h.spellLevel = 2;
    QVERIFY(Open(1));
    QCOMPARE(Offered(), offered);
    QCOMPARE(Child<QComboBox>("cbx_level")->count(), levels);
    // Skipped for items, whose level box has no entry to be current.
    if (spell)
        QCOMPARE(Child<QComboBox>("cbx_level")->currentText(), QStringLiteral("2"));
    QCOMPARE(Child<QRadioButton>("rbt_item")->isChecked(), item != 0);
}

void TstHotkeyConfig::itemModeOnASpellHotkeyStoresAnEmptyOne()
{
    Hotkey &h = *m_main->state->hotkeys.GetHotkey(6);
    h.spell = SampleData::Heal;
    h.usage = 1;
    QVERIFY(Open(6));
    // Switching to items empties the spell list and gives up the hotkey's spell. Confirming with
    // no item chosen then stores an empty hotkey whose use mode is 0, whereas Clean would have
    // kept the 1.
    Child<QRadioButton>("rbt_item")->click();
    QCOMPARE(Child<QTableWidget>("tableWidget")->rowCount(), 0);
    Child<GameBtn>("pb_confirm")->click();
    QVERIFY(EditorGone());
    QVERIFY(h.IsEmpty());
    QCOMPARE(int(h.usage), 0);
}

// Expands to main(). The test functions defined after it still belong to the run, since the slots
// are found through the class declaration above.
QTEST_MAIN(TstHotkeyConfig)
void TstHotkeyConfig::aKeyAfterAChoiceInTheBoxesOnlyBindsTheKey_data()
{
    // Holds the object name of the box, which the test passes on to Child().
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    // "W" would pick "With crosshair", "2" level 2.
    QTest::newRow("use mode") << "cbx_usage" << int(Qt::Key_W) << "W";
    QTest::newRow("level") << "cbx_level" << int(Qt::Key_2) << "2";
}

void TstHotkeyConfig::aKeyAfterAChoiceInTheBoxesOnlyBindsTheKey()
{
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(QString, text);
    Hotkey &h = *m_main->state->hotkeys.GetHotkey(1);
    // Level 1 and use mode 2 are the first entries of their boxes, so clicking the first entry
    // changes nothing, while a key that reached the box's own search would move it.
    h.spell = SampleData::LightBolt;
    h.spellLevel = 1;
    h.usage = 2;
    dlg_hotkey_config *editor = Open(1);
    QVERIFY(editor);
    // Popup and keyboard focus depend on an active window, and the focus is what this test is
    // about.
    QVERIFY(QTest::qWaitForWindowActive(editor));
    // The player opens the box and clicks its first entry again: the box
    // keeps the keyboard.
    QComboBox *chosen = Child<QComboBox>(box.toLatin1().constData());
    QTest::mouseClick(chosen, Qt::LeftButton);
    QAbstractItemView *entries = chosen->view();
    QTRY_VERIFY(entries->isVisible());
    // A release sooner than a double click's time after the list opened
    // belongs to the press that opened it.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // Clipped to the visible part, so that the centre is a point the click can really hit.
    const QRect first = entries->visualRect(entries->model()->index(0, 0)).intersected(entries->viewport()->rect());
    QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, first.center());
    QTRY_VERIFY(!entries->isVisible());
    // Without the focus on the box, the key would not reach it and the final check would pass for
    // the wrong reason.
    QCOMPARE(QApplication::focusWidget(), chosen);
    const QString before = chosen->currentText();

    // Sent to the focused box instead of through Key(), which addresses the window. The key must
    // end up in the key field, and the box must keep its entry.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(Child<QLineEdit>("let_key")->text(), text);
    QCOMPARE(chosen->currentText(), before);
}

#include "tst_hotkeyconfig.moc"
