// The options dialog on the sample data set, in a temporary working folder:
// every control shows its setting when the dialog opens and gives it back
// on Apply of its own tab only; what Apply carries out (the minimap and the
// loot tracker redrawn, the language notice, the cursor, the window
// opacities, both files written and read back, the view re-centred, the
// slots repainted); colours picked in the real colour dialog are used at
// once; values written by hand show inside their controls' ranges and typed
// ones reach the file.
#include "PaintCounter.h"
#include "SampleMainWindow.h"

#include "base/Clock.h"
#include "core/SoundManager.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "fixtures/SampleDataSet.h"
#include "settings/HotkeySets.h"
#include "ui/dialogs/bestiary/dlg_tracker.h"
#include "ui/dialogs/bestiary/dlg_trackerDrop.h"
#include "ui/dialogs/character/dlg_battle_ogl.h"
#include "ui/dialogs/items/dlg_container.h"
#include "ui/dialogs/items/dlg_inventory.h"
#include "ui/dialogs/minimap/MinimapLabel.h"
#include "ui/dialogs/minimap/dlg_minimap.h"
#include "ui/dialogs/settings/dlg_options.h"
#include "ui/dialogs/social/dlg_party.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDomDocument>
#include <QFile>
#include <QScopeGuard>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>
#include <functional>

namespace {

using S = GameSettings;

// Control and setting, as the dialog's tabs list them.
struct SwitchCase
{
    // Object name of the check box, looked up with findChild; it also names the test row, so a
    // failing row points straight at its control.
    const char *control;
    // Page index in the dialog's tab widget. Apply stores the shown page only, so a wrong number
    // here leaves the setting at its flipped value and the row fails.
    int tab;
    // A pointer to member, so one test body can read and write whichever bool the row names, on
    // the live settings.
    bool S::*setting;
};
// One row for each plain on/off setting. A new check box that maps to a bool needs just a row
// here; boxes that exclude one another, such as the status position, and the sound switches have
// tests of their own.
const SwitchCase kSwitchCases[] = {
    {"cbx_highlight", 0, &S::highlight},
    {"cbx_fps", 0, &S::showFps},
    {"cbx_private", 0, &S::autoOpenPrivate},
    {"cbx_private_message", 0, &S::showPrivateMessage},
    {"cbx_timestamps", 0, &S::timestamps},
    {"cbx_message", 0, &S::showMessage},
    {"cbx_show_loot_counter", 0, &S::lootTrackerCounter},
    {"cbx_char_name", 0, &S::ownName},
    {"cbx_char_health", 0, &S::ownHealth},
    {"cbx_creature_name", 0, &S::creatureName},
    {"cbx_creature_health", 0, &S::creatureHealth},
    {"cbx_creature_target", 0, &S::creatureTarget},
    {"cbx_show_spell_area", 0, &S::showSpellArea},
    {"cbx_show_tutorial", 0, &S::showTutorial},
    {"cbx_show_minimap_marks", 0, &S::showMinimapMarks},
    {"cbx_show_minimap_party", 0, &S::showMinimapParty},
    {"cbx_show_player_arcs", 0, &S::playerArcs},
    {"cbx_invite_party", 0, &S::inviteParty},
    {"cbx_invite_trade", 0, &S::inviteTrade},
    {"cbx_smart_cast", 0, &S::smartCast},
    {"cbx_status_show_background", 1, &S::statusBackground},
    {"cbx_game_screen_center", 3, &S::gameScreenCenter},
    {"cbx_full_screen_mode", 3, &S::fullScreen},
    {"cbx_vsync", 3, &S::vsync},
    {"cbx_graphics_font_windows", 3, &S::fontSize},
    {"cbx_graphics_show_light", 3, &S::lighting},
    {"cbx_graphics_only_floor", 3, &S::onlyOwnFloor},
    {"cbx_graphics_monitor", 3, &S::monitorDefault},
    {"cbx_graphics_shaders", 3, &S::shaders},
    {"cbx_corpse_open", 3, &S::corpseOpen},
    {"cbx_graphics_items_tier", 3, &S::itemTier},
    {"cbx_graphics_items_rarity", 3, &S::itemRarity},
    {"cbx_graphics_itens_level", 3, &S::itemLevel},
    {"cbx_colors_hp_arc_game", 4, &S::hpArcDefault},
};

// Like SwitchCase, for whole numbers shown by a spin box or a slider. The setting is reached
// through a function because some settings are array elements, which a pointer to member cannot
// name.
struct NumberCase
{
    // Object name of the spin box or slider. A name starting with "slider_" also makes the test
    // look for a matching percent label.
    const char *control;
    int tab;
    // Returns a reference into the settings passed in, so the same call stores the starting value
    // and reads the applied one.
    std::function<int32_t &(S &)> setting;
    int stored;  // what the settings hold when the dialog opens
    int shown;   // what the control shows: the stored value inside its range
};
// Neighbouring sliders get different numbers (11, 12, 13, 14 and 21, 22, 23), so a control wired
// to the setting beside it shows the wrong value. The rows where stored and shown differ test the
// range limits: 250 shows as 100, -5 as 0, 30 as 50 and 130 as 100.
const NumberCase kNumberCases[] = {
    {"spx_status_distance", 1, [](S &s) -> int32_t & { return s.statusDistance; }, 37, 37},
    {"spx_status_distance", 1, [](S &s) -> int32_t & { return s.statusDistance; }, 250, 100},
    {"slider_missiles_yourself", 1, [](S &s) -> int32_t & { return s.missileOpacity[0]; }, 11, 11},
    {"slider_missiles_others_players", 1, [](S &s) -> int32_t & { return s.missileOpacity[1]; }, 12, 12},
    {"slider_missiles_mobs", 1, [](S &s) -> int32_t & { return s.missileOpacity[2]; }, 13, 13},
    {"slider_missiles_server", 1, [](S &s) -> int32_t & { return s.missileOpacity[3]; }, 14, 14},
    {"slider_effect_yourself", 1, [](S &s) -> int32_t & { return s.effectOpacity[0]; }, 21, 21},
    {"slider_effect_others_players", 1, [](S &s) -> int32_t & { return s.effectOpacity[1]; }, 22, 22},
    {"slider_effect_mobs", 1, [](S &s) -> int32_t & { return s.effectOpacity[2]; }, 23, 23},
    {"slider_effect_server", 1, [](S &s) -> int32_t & { return s.effectOpacity[3]; }, -5, 0},
    {"spx_arc_color_distance", 4, [](S &s) -> int32_t & { return s.arcDistance; }, 44, 44},
    {"spx_arc_color_opacity", 4, [](S &s) -> int32_t & { return s.arcOpacity; }, 45, 45},
    {"spx_inventory_opacity", 4, [](S &s) -> int32_t & { return s.opacityInventory; }, 71, 71},
    {"spx_container_opacity", 4, [](S &s) -> int32_t & { return s.opacityContainer; }, 72, 72},
    {"spx_bestiary_opacity", 4, [](S &s) -> int32_t & { return s.opacityBestiary; }, 30, 50},
    {"spx_item_loot_opacity", 4, [](S &s) -> int32_t & { return s.opacityItemLoot; }, 74, 74},
    {"spx_battle_opacity", 4, [](S &s) -> int32_t & { return s.opacityBattle; }, 130, 100},
};

// Spin boxes and sliders share no base class that has value(), so the type is tried at run time.
int ValueOf(const QWidget *w)
{
    if (const auto *spin = qobject_cast<const QSpinBox *>(w))
        return spin->value();
    // The cast is unchecked: whatever is not a QSpinBox must be a slider, which holds for the
    // controls in kNumberCases.
    return static_cast<const QAbstractSlider *>(w)->value();
}

// The counterpart of ValueOf, with the same condition on the widget's type. Both setValue calls
// pull a number outside the control's range to its nearest limit.
void SetValueOf(QWidget *w, int value)
{
    if (auto *spin = qobject_cast<QSpinBox *>(w))
        spin->setValue(value);
    else
        static_cast<QAbstractSlider *>(w)->setValue(value);
}

// Parses the options file from disk on each call, so the answer is what the last Apply wrote and
// not what the program holds in memory. The path starts below the root: "Sound/Music" goes from
// the root element to Sound and then to Music. An unreadable file or a missing element gives a
// null element, whose attributes read as empty strings, so the caller's comparison fails.
QDomElement OptionElement(const QString &path)
{
    QFile file(OptionsFile::OptionsPath());
    QDomDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return {};
    QDomElement e = doc.documentElement();
    // A null element has only null children, so a path that breaks off early needs no check of its
    // own.
    for (const QString &part : path.split(QLatin1Char('/')))
        e = e.firstChildElement(part);
    return e;
}

} // namespace

// All tests share one main window, one message box and one settings object, since building the
// sample data set is done once. Each test, and each data row, starts from the settings snapshot
// and ends with the dialog closed; state outside GameSettings, such as the sound manager, the item
// types, the hotkeys and the cursor mode, has to be set or put back by the test that touches it.
class TstOptionsDialog : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls these four by name: the first two once around the whole run, init and cleanup
    // around each data row.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // QtTest pairs a slot with the one of the same name ending in _data and runs it once per row,
    // so the two names must change together.
    void everySwitchShowsAndAppliesItsSetting_data();
    void everySwitchShowsAndAppliesItsSetting();
    void everyNumberShowsAndAppliesItsSetting_data();
    void everyNumberShowsAndAppliesItsSetting();
    void statusPositionIsOneOfThreeBoxes_data();
    void statusPositionIsOneOfThreeBoxes();
    void cursorSizeIsChosenByItsItemData_data();
    void cursorSizeIsChosenByItsItemData();
    void soundTabFollowsTheSoundManager();
    void everyShowLoadsAfreshOnTheFirstTab();
    void applyStoresTheShownTabOnly();
    void minimapRepaintsOnlyWhenItsMarksChange_data();
    void minimapRepaintsOnlyWhenItsMarksChange();
    void lootCounterSwitchRedrawsTheOpenLootTracker();
    void languageNoticeShowsOncePerChange_data();
    void languageNoticeShowsOncePerChange();
    void opacitiesReachTheOpenWindowsAsAlphas_data();
    void opacitiesReachTheOpenWindowsAsAlphas();
    void everyApplyWritesBothFilesAndRefreshesTheView();
    void fullScreenSwitchGivesBackTheMaximisedWindow();
    void pickedColourIsUsedAtOnce_data();
    void pickedColourIsUsedAtOnce();
    void invalidColourChangesNothing();
    void escapeAndTheOptionsShortcutClose_data();
    void escapeAndTheOptionsShortcutClose();
    void handWrittenValuesShowInRangeAndTypedOnesAreSaved();

private:
    dlg_options *Open();
    // Not a plain query: it carries out pending deletions first, so pointers to the dialog's
    // controls may dangle after it.
    bool Gone();
    template <typename T> T *Child(const QString &name) const
    {
        // Looks up the current dialog on each call, so after a reopening it finds the new
        // controls. The result is null when the dialog is closed, or when no child has both this
        // name and this type.
        return m_main->windows->optionsWindow ? m_main->windows->optionsWindow->findChild<T *>(name) : nullptr;
    }
    void Apply(int tab);

    // Owns the window, its state and its window manager; the tests reach all three through it.
    std::unique_ptr<SampleMainWindow> m_main;
    // The box that g_messageBox points to; the global does not own it.
    std::unique_ptr<dlg_messagebox> m_box;
    // Settings as they stood before the first test, copied back by init and used for expected
    // values.
    GameSettings m_defaults;
};

void TstOptionsDialog::initTestCase()
{
    m_main = std::make_unique<SampleMainWindow>();
    QVERIFY(m_main->loaded);
    // The shortcut test presses O with and without control, so the key assignments must be the
    // default ones.
    m_main->state->options.SetDefaultShortcuts();
    // The minimap test uses minimapWindow without creating it.
    m_main->windows->CreateMinimapWindow();
    m_box = std::make_unique<dlg_messagebox>();
    // Notices go through this global, and the language test reads their title, text and buttons
    // from the same object.
    g_messageBox = m_box.get();
    // Taken before any test has run, since each test starts from this copy.
    m_defaults = m_main->state->settings;
    m_main->window->show();
}

void TstOptionsDialog::cleanupTestCase()
{
    // The main window goes first, while the global still points to a living box. The pointer is
    // then cleared before the box is deleted, so it does not dangle at any step.
    m_main.reset();
    g_messageBox = nullptr;
    m_box.reset();
}

void TstOptionsDialog::init()
{
    // Assigns into the same settings object and does not replace it, so references held elsewhere
    // stay good.
    m_main->state->settings = m_defaults;
    // The language is kept outside GameSettings, so the line above does not restore it; without
    // this call the language chosen by one row would carry over to the next.
    m_main->state->LoadMessages(0, false);
    // A notice still on screen from the row before would make the visibility checks of the
    // language test wrong.
    m_box->hide();
}

// Also runs after a failed check. QVERIFY and QCOMPARE return from the test at once, so closing
// the dialog at the end of each test would not be enough.
void TstOptionsDialog::cleanup()
{
    m_main->windows->ShowOptions(false, true);
    // Qt holds deferred deletions back until control returns to the event loop. Asking for them by
    // type carries them out now, so the next row does not meet the old dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The result is null if no dialog came up, which is why the callers wrap it in QVERIFY.
dlg_options *TstOptionsDialog::Open()
{
    m_main->windows->ShowOptions(true, true);
    return m_main->windows->optionsWindow;
}

// Tells a dialog that is really deleted from one that is merely hidden. The deferred deletion has
// to be delivered first, or the pointer would still be set just after closing.
bool TstOptionsDialog::Gone()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !m_main->windows->optionsWindow;
}

// Needs an open dialog, as the looked-up children are used without a check. The page is switched
// before the click because the button stores the page shown at that moment; edits made earlier on
// a hidden page still sit in their controls. The click goes through the button's own mouse
// handling and does not call a slot directly.
void TstOptionsDialog::Apply(int tab)
{
    Child<QTabWidget>(QStringLiteral("tabWidget"))->setCurrentIndex(tab);
    QTest::mouseClick(Child<GameBtn>(QStringLiteral("pb_apply")), Qt::LeftButton);
}

void TstOptionsDialog::everySwitchShowsAndAppliesItsSetting_data()
{
    // The row carries an index and not the case itself: QFETCH needs types known to Qt's meta-type
    // system, which a member pointer is not.
    QTest::addColumn<int>("row");
    for (size_t i = 0; i < std::size(kSwitchCases); ++i)
        QTest::newRow(kSwitchCases[i].control) << int(i);
}

// Checks both directions in one pass. A setting that starts as true is stored as false, the box
// must open unchecked, then it is checked and Apply must bring the setting back to true.
void TstOptionsDialog::everySwitchShowsAndAppliesItsSetting()
{
    QFETCH(int, row);
    const SwitchCase &c = kSwitchCases[row];
    GameSettings &s = m_main->state->settings;
    const bool initial = s.*c.setting;
    // Flipped before opening, so a box that merely kept its own starting state cannot pass for
    // every setting.
    s.*c.setting = !initial;
    QVERIFY(Open());
    QCheckBox *box = Child<QCheckBox>(QLatin1String(c.control));
    QVERIFY(box);
    QCOMPARE(box->isChecked(), !initial);
    // A check box without a caption would still work, so the missing text has to be looked for.
    QVERIFY(!box->text().isEmpty());

    box->setChecked(initial);
    Apply(c.tab);
    QCOMPARE(s.*c.setting, initial);
}

void TstOptionsDialog::everyNumberShowsAndAppliesItsSetting_data()
{
    QTest::addColumn<int>("row");
    // The stored number is part of the row name because one control can have several rows, as in
    // "spx_status_distance = 37" and "spx_status_distance = 250".
    for (size_t i = 0; i < std::size(kNumberCases); ++i)
        QTest::newRow(qPrintable(QStringLiteral("%1 = %2").arg(QLatin1String(kNumberCases[i].control)).arg(
            kNumberCases[i].stored)))
            << int(i);
}

void TstOptionsDialog::everyNumberShowsAndAppliesItsSetting()
{
    QFETCH(int, row);
    const NumberCase &c = kNumberCases[row];
    GameSettings &s = m_main->state->settings;
    // Written straight into the settings, past the control's limits, as a value outside the range
    // could not be entered through the control.
    c.setting(s) = c.stored;
    QVERIFY(Open());
    QWidget *control = Child<QWidget>(QLatin1String(c.control));
    QVERIFY(control);
    QCOMPARE(ValueOf(control), c.shown);

    // 77 lies inside the range of all the controls listed, including those that start at 50, and
    // equals none of the stored numbers, so reading it back proves that Apply wrote it.
    SetValueOf(control, 77);
    Apply(c.tab);
    QCOMPARE(c.setting(s), 77);
    // The label's name is made from the slider's: "slider_missiles_mobs" gives
    // "lbl_missiles_mobs_percent".
    if (QLatin1String(c.control).startsWith(QLatin1String("slider_"))) {
        const QString percent =
            QString::fromLatin1(c.control).replace(QLatin1String("slider_"), QLatin1String("lbl_")) +
            QLatin1String("_percent");
        QCOMPARE(Child<QLabel>(percent)->text(), QStringLiteral("77%"));
    }
}

void TstOptionsDialog::statusPositionIsOneOfThreeBoxes_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("applied");
    QTest::newRow("hidden, then left") << 0 << "cbx_status_hide" << "cbx_show_status_left" << 1;
    QTest::newRow("left, then right") << 1 << "cbx_show_status_left" << "cbx_show_status_right" << 2;
    QTest::newRow("right, then hidden") << 2 << "cbx_show_status_right" << "cbx_status_hide" << 0;
    // 7 matches no box, so the dialog falls back to hidden. The box is already checked then, and
    // Apply replaces the 7 with 0.
    QTest::newRow("anything else shows hidden") << 7 << "cbx_status_hide" << "cbx_status_hide" << 0;
}

void TstOptionsDialog::statusPositionIsOneOfThreeBoxes()
{
    QFETCH(int, stored);
    QFETCH(QString, shown);
    QFETCH(QString, chosen);
    QFETCH(int, applied);
    GameSettings &s = m_main->state->settings;
    s.statusPosition = uint8_t(stored);
    QVERIFY(Open());
    const QStringList boxes = {"cbx_status_hide", "cbx_show_status_left", "cbx_show_status_right"};
    // Checks all three, so a second box wrongly left checked is caught as well.
    for (const QString &name : boxes)
        QCOMPARE(Child<QCheckBox>(name)->isChecked(), name == shown);
    // Just the chosen box is touched; clearing the other two is the dialog's work, and the count
    // below must come to exactly one.
    Child<QCheckBox>(chosen)->setChecked(true);
    int checked = 0;
    for (const QString &name : boxes)
        checked += Child<QCheckBox>(name)->isChecked();
    QCOMPARE(checked, 1);
    Apply(dlg_options::DisplayTab);
    QCOMPARE(int(s.statusPosition), applied);
}

void TstOptionsDialog::cursorSizeIsChosenByItsItemData_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<bool>("rebuilt");
    // The pair shows that the cursor is rebuilt on a change of size and left alone when Apply
    // finds the same size.
    QTest::newRow("same size, no new cursor") << 1 << 1 << false;
    QTest::newRow("new size, new cursor") << 0 << 2 << true;
}

void TstOptionsDialog::cursorSizeIsChosenByItsItemData()
{
    QFETCH(int, stored);
    QFETCH(int, chosen);
    QFETCH(bool, rebuilt);
    GameSettings &s = m_main->state->settings;
    s.cursorSize = uint8_t(stored);
    // Starts in mode 0 with no override cursor, so that mode 1 and an override cursor after Apply
    // can come from the rebuild alone.
    m_main->state->SetCursorMode(0);
    QVERIFY(Open());
    QComboBox *list = Child<QComboBox>(QStringLiteral("cbx_cursor_size"));
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->currentData().toInt(), stored);
    // The captions have consecutive text numbers: size 0 uses 7777, size 1 uses 7778 and size 2
    // uses 7779.
    QCOMPARE(list->currentText(), m_main->state->GetText(uint32_t(7777 + stored)));
    // Chosen by the data the entry carries, so the test does not depend on the order of the list.
    list->setCurrentIndex(list->findData(chosen));
    Apply(dlg_options::GraphicsTab);
    QCOMPARE(int(s.cursorSize), chosen);
    QCOMPARE(m_main->state->GetCursorMode(), uint8_t(rebuilt ? 1 : 0));
    QCOMPARE(QApplication::overrideCursor() != nullptr, rebuilt);
    // init does not reset the cursor mode, so the test takes the override cursor away itself.
    m_main->state->SetCursorMode(0);
}

void TstOptionsDialog::soundTabFollowsTheSoundManager()
{
    // These values live in a single shared object outside GameSettings, which init does not
    // restore. The test therefore sets all seven fields itself before opening the dialog.
    SoundManager &sound = SoundManager::Instance();
    // The switches alternate and the volumes differ, so two controls wired to each other's fields
    // would show.
    sound.enabled = false;
    sound.musicEnabled = true;
    sound.effectsEnabled = false;
    sound.ambientEnabled = true;
    sound.musicVolume = 12;
    sound.effectsVolume = 34;
    sound.ambientVolume = 56;
    QVERIFY(Open());
    QCOMPARE(Child<QCheckBox>("cbx_sound_enabled")->isChecked(), false);
    QCOMPARE(Child<QCheckBox>("cbx_sound_music")->isChecked(), true);
    QCOMPARE(Child<QCheckBox>("cbx_sound_effects")->isChecked(), false);
    QCOMPARE(Child<QCheckBox>("cbx_sound_ambient")->isChecked(), true);
    QCOMPARE(Child<QSpinBox>("spx_music")->value(), 12);
    QCOMPARE(Child<QSpinBox>("spx_effects")->value(), 34);
    QCOMPARE(Child<QSpinBox>("spx_ambient")->value(), 56);

    // Each switch is turned to its opposite and each volume gets a new number, so no field can
    // pass by keeping its old value.
    Child<QCheckBox>("cbx_sound_enabled")->setChecked(true);
    Child<QCheckBox>("cbx_sound_music")->setChecked(false);
    Child<QCheckBox>("cbx_sound_effects")->setChecked(true);
    Child<QCheckBox>("cbx_sound_ambient")->setChecked(false);
    Child<QSpinBox>("spx_music")->setValue(65);
    Child<QSpinBox>("spx_effects")->setValue(76);
    Child<QSpinBox>("spx_ambient")->setValue(87);
    Apply(dlg_options::SoundTab);
    QCOMPARE(sound.enabled, true);
    QCOMPARE(sound.musicEnabled, false);
    QCOMPARE(sound.effectsEnabled, true);
    QCOMPARE(sound.ambientEnabled, false);
    QCOMPARE(sound.musicVolume, 65);
    QCOMPARE(sound.effectsVolume, 76);
    QCOMPARE(sound.ambientVolume, 87);
    // Saved under Sound with the rest of the options.
    QCOMPARE(OptionElement(QStringLiteral("Sound/Music")).attribute(QStringLiteral("Volume")), QStringLiteral("65"));
}

void TstOptionsDialog::everyShowLoadsAfreshOnTheFirstTab()
{
    QVERIFY(Open());
    Child<QTabWidget>("tabWidget")->setCurrentIndex(dlg_options::GraphicsTab);
    // An edit that is not applied; after closing and reopening it must have left no trace in the
    // control or in the setting.
    Child<QCheckBox>("cbx_vsync")->setChecked(true);
    m_main->windows->ShowOptions(false, true);
    // The old dialog has to be gone before the setting changes, so that the next Open builds a new
    // one and cannot show values loaded earlier.
    QVERIFY(Gone());
    m_main->state->settings.showFps = false;

    QVERIFY(Open());
    QCOMPARE(Child<QTabWidget>("tabWidget")->currentIndex(), int(dlg_options::GeneralTab));
    QCOMPARE(Child<QCheckBox>("cbx_vsync")->isChecked(), false);
    QCOMPARE(Child<QCheckBox>("cbx_fps")->isChecked(), false);
    QVERIFY(!m_main->state->settings.vsync);
}

void TstOptionsDialog::applyStoresTheShownTabOnly()
{
    GameSettings &s = m_main->state->settings;
    QVERIFY(Open());
    // Two edits on different tabs, with just the second tab applied: showFps must stay as it was
    // while vsync changes.
    Child<QCheckBox>("cbx_fps")->setChecked(!s.showFps);
    Child<QCheckBox>("cbx_vsync")->setChecked(!s.vsync);
    Apply(dlg_options::GraphicsTab);
    // Compared with the snapshot because s has already changed by now.
    QCOMPARE(s.vsync, !m_defaults.vsync);
    QCOMPARE(s.showFps, m_defaults.showFps);
    // Apply keeps the dialog open; the edit left on the other tab is lost.
    QVERIFY(m_main->windows->optionsWindow->isVisible());
    m_main->windows->ShowOptions(false, true);
    QVERIFY(Gone());
    QVERIFY(Open());
    QCOMPARE(Child<QCheckBox>("cbx_fps")->isChecked(), m_defaults.showFps);
}

void TstOptionsDialog::minimapRepaintsOnlyWhenItsMarksChange_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("repaints");
    QTest::newRow("marks") << "cbx_show_minimap_marks" << true;
    QTest::newRow("party only") << "cbx_show_minimap_party" << false;
}

void TstOptionsDialog::minimapRepaintsOnlyWhenItsMarksChange()
{
    QFETCH(QString, control);
    QFETCH(bool, repaints);
    dlg_minimap *minimap = m_main->windows->minimapWindow;
    // Qt sends no paint events to a hidden widget, so the map must be on screen for the count to
    // mean anything.
    minimap->show();
    QCoreApplication::processEvents();
    // The map is drawn by its label; a refresh repaints that.
    QWidget *view = minimap->GetMinimapLabel();
    PaintCounter counter;
    view->installEventFilter(&counter);
    QVERIFY(Open());
    QCheckBox *box = Child<QCheckBox>(control);
    box->setChecked(!box->isChecked());
    // Opening the dialog and toggling the box can cause repaints of their own. They are worked off
    // here and the count set to zero, so what remains comes from Apply.
    QCoreApplication::processEvents();
    counter.paints = 0;
    Apply(dlg_options::GeneralTab);
    QCoreApplication::processEvents();
    // The filter and the window are put back before the comparison, since a failing QCOMPARE
    // returns at once.
    view->removeEventFilter(&counter);
    minimap->hide();
    QCOMPARE(counter.paints > 0, repaints);
}

// The loot tracker repaints only on requests while its counter is off: the
// switch turned off must take the drop lines away at once, or they stay
// on screen with their ages stopped until the next drop.
void TstOptionsDialog::lootCounterSwitchRedrawsTheOpenLootTracker()
{
    const quint32 potion = SampleData::HealthPotion;
    ItemTypeDatabase &types = ItemTypeDatabase::Instance();
    ItemType *type = types.FindType(potion);
    QVERIFY(type);
    // Tracking is recorded in two places, the flag on the type and the database's own list, and
    // the test sets both before adding a drop.
    type->lootTracked = true;
    types.SetTrackedDrop(potion, true);
    // Stamped with the current time, so the drop counts as fresh while the test runs.
    type->AddTrackedDrop(std::make_shared<TrackLootInfo>(
        TrackLootInfo{potion, quint64(Clock::NowMs()), 3, "Rat"}));
    // The item database is shared by all tests and is not reset by init. The guard undoes the
    // changes on every way out, including a failed check in the middle.
    const auto untrack = qScopeGuard([&] {
        types.SetTrackedDrop(potion, false);
        type->lootTracked = false;
        type->ClearTrackedDrops();
        m_main->windows->ShowTrackerDrop(false, true);
    });
    WindowManager &w = *m_main->windows;
    w.ShowTrackerDrop(true, true);
    QCoreApplication::processEvents();
    QWidget *list = w.trackerDropWindow->List();
    PaintCounter counter;
    list->installEventFilter(&counter);
    QVERIFY(Open());
    QCheckBox *box = Child<QCheckBox>(QStringLiteral("cbx_show_loot_counter"));
    // The case needs the counter on at first, as it is about turning it off.
    QVERIFY(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!box->isChecked());
    QCoreApplication::processEvents();
    // Paints from showing the tracker and from the click must not count; the click alone changes
    // the box, not yet the setting.
    counter.paints = 0;
    Apply(dlg_options::GeneralTab);
    QCOMPARE(m_main->state->settings.lootTrackerCounter, false);
    // The queued update, then the paint it asks for.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    list->removeEventFilter(&counter);
    QVERIFY(counter.paints > 0);
}

void TstOptionsDialog::languageNoticeShowsOncePerChange_data()
{
    QTest::addColumn<int>("stored");
    // Position in the list, kept apart from the language number because the list may have no entry
    // for the stored language. A combo box reports -1 when nothing is selected.
    QTest::addColumn<int>("shownEntry");  // -1: no entry
    QTest::addColumn<int>("chosenEntry");
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("notice");
    QTest::newRow("unchanged") << 0 << 0 << 0 << 0 << false;
    QTest::newRow("to English") << 0 << 0 << 1 << 1 << true;
    QTest::newRow("to Portuguese") << 1 << 1 << 0 << 0 << true;
    // A stored language the list lacks stays, with no notice.
    QTest::newRow("stored 2 kept") << 2 << -1 << -1 << 2 << false;
    QTest::newRow("stored 3 kept") << 3 << -1 << -1 << 3 << false;
    QTest::newRow("stored 3, English chosen") << 3 << -1 << 1 << 1 << true;
}

// Walks through one change of language: the stored language is loaded, an entry chosen and
// applied, and then the language number, the notice, the loaded texts and the file are checked in
// turn. Row "to English" starts at 0, picks entry 1 and must end with language 1, a visible notice
// and the texts of language 0.
void TstOptionsDialog::languageNoticeShowsOncePerChange()
{
    QFETCH(int, stored);
    QFETCH(int, shownEntry);
    QFETCH(int, chosenEntry);
    QFETCH(int, language);
    QFETCH(bool, notice);
    m_main->state->LoadMessages(uint8_t(stored), false);
    // Read before the change, to show afterwards that the loaded texts were not exchanged.
    const QString title = m_main->state->GetText(189);
    QVERIFY(Open());
    QComboBox *list = Child<QComboBox>("cbx_language");
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->currentIndex(), shownEntry);
    // In the "kept" rows this sets -1 again, which leaves nothing selected, and Apply must then
    // leave the stored number alone.
    list->setCurrentIndex(chosenEntry);
    Apply(dlg_options::GeneralTab);
    QCOMPARE(int(m_main->state->GetLanguage()), language);
    QCOMPARE(m_box->isVisible(), notice);
    if (notice) {
        QCOMPARE(m_box->findChild<StrokeLabel *>("lbl_title")->text(), title);
        QCOMPARE(m_box->findChild<StrokeLabel *>("lbl_message")->text(),
                 m_main->state->GetText(2490) + QLatin1Char('\n') + m_main->state->GetText(341));
        // isHidden reads the button's own flag, so the answer does not depend on whether the box
        // around it is on screen.
        QVERIFY(!m_box->findChild<GameBtn *>("pb_ok")->isHidden());
        for (const char *other : {"pb_cancel", "pb_yes", "pb_no"})
            QVERIFY(m_box->findChild<GameBtn *>(other)->isHidden());
    }
    // The texts stay in the old language; the file keeps the new one.
    QCOMPARE(m_main->state->GetText(189), title);
    QFile settings(OptionsFile::SettingsPath());
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QDomDocument doc;
    QVERIFY(doc.setContent(&settings));
    // The file holds the language as a plain number, 1 in the row "to English".
    QCOMPARE(doc.documentElement().attribute(QStringLiteral("Language")), QString::number(language));

    // A second Apply with nothing changed shows no second notice.
    m_box->hide();
    Apply(dlg_options::GeneralTab);
    QVERIFY(!m_box->isVisible());
}

void TstOptionsDialog::opacitiesReachTheOpenWindowsAsAlphas_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("alpha");
    // The alpha is the percentage of 255, rounded to the nearest whole number with halves going
    // up: 50 percent is 127.5 and gives 128, 90 percent is 229.5 and gives 230, 60 percent is
    // exactly 153.
    QTest::newRow("inventory 50") << "spx_inventory_opacity" << 50 << 128;
    QTest::newRow("inventory 100") << "spx_inventory_opacity" << 100 << 255;
    QTest::newRow("inventory 60") << "spx_inventory_opacity" << 60 << 153;
    // The control takes the typed 20 to its lower limit of 50 before Apply reads it, so the alpha
    // is that of 50.
    QTest::newRow("inventory 20 kept at 50") << "spx_inventory_opacity" << 20 << 128;
    QTest::newRow("kill tracker 60") << "spx_bestiary_opacity" << 60 << 153;
    QTest::newRow("loot tracker 140 kept at 100") << "spx_item_loot_opacity" << 140 << 255;
    QTest::newRow("battle and party 90") << "spx_battle_opacity" << 90 << 230;
    QTest::newRow("the seven containers 70") << "spx_container_opacity" << 70 << 179;
    QTest::newRow("the seven containers 10 kept at 50") << "spx_container_opacity" << 10 << 128;
}

// One opacity is changed per row, but all windows are compared with their own settings, so a value
// sent to the wrong window is noticed too.
void TstOptionsDialog::opacitiesReachTheOpenWindowsAsAlphas()
{
    QFETCH(QString, control);
    QFETCH(int, typed);
    QFETCH(int, alpha);
    WindowManager &w = *m_main->windows;
    // The inventory and the two trackers must be open before Apply, since the test is about
    // windows already on screen taking the new value.
    w.ShowInventory(true);
    w.ShowTracker(true, true);
    w.ShowTrackerDrop(true, true);
    QVERIFY(Open());
    Child<QSpinBox>(control)->setValue(typed);
    Apply(dlg_options::ColorsTab);
    const GameSettings &s = m_main->state->settings;
    QCOMPARE(w.inventoryWindow->GetOpacity(), OpacityToAlpha(s.opacityInventory));
    QCOMPARE(w.trackerWindow->GetOpacity(), OpacityToAlpha(s.opacityBestiary));
    QCOMPARE(w.trackerDropWindow->GetOpacity(), OpacityToAlpha(s.opacityItemLoot));
    // The battle and party lists take theirs shown or hidden: they always exist.
    QCOMPARE(w.battleWindow->GetOpacity(), OpacityToAlpha(s.opacityBattle));
    QCOMPARE(w.partyWindow->GetOpacity(), OpacityToAlpha(s.opacityBattle));
    // So do the tile, quiver and bag windows.
    QCOMPARE(w.tileContainerWindow->GetOpacity(), OpacityToAlpha(s.opacityContainer));
    for (const dlg_container *container : w.containerWindows)
        QCOMPARE(container->GetOpacity(), OpacityToAlpha(s.opacityContainer));
    // The comparisons above use OpacityToAlpha on the expected side and would not notice an error
    // in it. Here the window belonging to the row's control is compared with a number written out
    // in the table. One container is enough, as the loop has shown that they agree.
    const std::map<QString, int> shown = {{"spx_inventory_opacity", w.inventoryWindow->GetOpacity()},
                                          {"spx_container_opacity", w.containerWindows[3]->GetOpacity()},
                                          {"spx_bestiary_opacity", w.trackerWindow->GetOpacity()},
                                          {"spx_item_loot_opacity", w.trackerDropWindow->GetOpacity()},
                                          {"spx_battle_opacity", w.partyWindow->GetOpacity()}};
    QCOMPARE(shown.at(control), alpha);
    // cleanup closes just the options dialog, so the windows opened here are closed here.
    w.ShowInventory(false);
    w.ShowTracker(false, true);
    w.ShowTrackerDrop(false, true);
}

void TstOptionsDialog::everyApplyWritesBothFilesAndRefreshesTheView()
{
    GameState &state = *m_main->state;
    // With the old files gone, whatever is found afterwards must have been written by this Apply.
    QFile::remove(OptionsFile::OptionsPath());
    QFile::remove(OptionsFile::SettingsPath());
    QFile::remove(HotkeySets::FilePath());
    // These values are put directly into the state and have no control on the sound tab, so
    // finding them in the files shows that an Apply writes everything and not just the shown tab.
    state.settings.statusDistance = 42;
    state.settings.gameScreenCenter = true;
    // A shared pointer to the live entry, so writing through it changes the set that Apply saves.
    const std::shared_ptr<Hotkey> hotkey = state.hotkeys.GetHotkey(3);
    hotkey->item = 121;
    hotkey->key = Qt::Key_F9;
    // Wide enough for the centred view to leave room at its side, which the spacer's width is
    // checked for below.
    m_main->window->resize(1600, 900);
    m_main->windows->ShowInventory(true);
    // Its stored record holds no size yet.
    m_main->windows->inventoryWindow->resize(180, 240);
    // Lets the resizing and the first paint of the inventory happen before the counting starts.
    QCoreApplication::processEvents();
    PaintCounter slotPaints;
    m_main->windows->inventoryWindow->installEventFilter(&slotPaints);
    QVERIFY(Open());
    // Nothing changed on the tab shown.
    Apply(dlg_options::SoundTab);
    QCoreApplication::processEvents();

    // A second, fresh state that gets its values from the file, so the comparison cannot be
    // satisfied by what is still in memory.
    GameState readBack;
    readBack.options.Read(readBack);
    QCOMPARE(readBack.settings.statusDistance, 42);
    // The hotkeys have a file of their own and are read back by a separate object for the same
    // reason.
    HotkeySets hotkeys;
    hotkeys.Load();
    QCOMPARE(hotkeys.GetHotkey(3)->item, 121u);
    QCOMPARE(hotkeys.GetHotkey(3)->key, int(Qt::Key_F9));
    QVERIFY(QFile::exists(OptionsFile::SettingsPath()));
    QVERIFY(m_main->window->GetCentringSpacer()->sizeHint().width() > 0);
    QVERIFY(slotPaints.paints > 0);

    // The inventory and the hotkey are not part of the settings snapshot, so both are put back by
    // hand at the end.
    m_main->windows->inventoryWindow->removeEventFilter(&slotPaints);
    m_main->windows->ShowInventory(false);
    *hotkey = Hotkey(3);
}

void TstOptionsDialog::fullScreenSwitchGivesBackTheMaximisedWindow()
{
    MainWindow &w = *m_main->window;
    const QRect normal = w.geometry();
    // A normal size to tell apart from the maximised one; the wait for a different size below
    // relies on it.
    w.setGeometry(60, 50, 900, 650);
    w.setWindowState(Qt::WindowMaximized);
    g_inGame = true;
    // Geometry, window state and the global flag outlive the test, so they are restored even when
    // a check fails. The old geometry is captured by value, and the state goes back to normal
    // before the geometry is set.
    const auto restore = qScopeGuard([&w, normal] {
        g_inGame = false;
        w.setWindowState(Qt::WindowNoState);
        w.setGeometry(normal);
    });
    // The window system may carry out state changes later than the call, so these checks are
    // repeated until they hold or time out.
    QTRY_VERIFY(w.windowState() & Qt::WindowMaximized);
    QTRY_VERIFY(w.size() != QSize(900, 650));
    // Taken once the maximising has taken effect; this is the geometry that must return after full
    // screen.
    const QRect maximised = w.geometry();
    // The switch on the graphics tab, clicked, then Apply; once on, once off.
    const auto clickSwitch = [this] {
        QVERIFY(Open());
        QCheckBox *box = Child<QCheckBox>(QStringLiteral("cbx_full_screen_mode"));
        QVERIFY(box);
        // The box must be on the visible page before it is clicked, because a mouse click has to
        // reach a shown widget.
        Child<QTabWidget>(QStringLiteral("tabWidget"))->setCurrentIndex(3);
        // Aimed near the left edge, where the indicator is. The centre of a wide check box can lie
        // beyond its caption, where QCheckBox ignores the click.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        Apply(3);
    };
    clickSwitch();
    QVERIFY(m_main->state->settings.fullScreen);
    QTRY_VERIFY(w.windowState() & Qt::WindowFullScreen);
    clickSwitch();
    QVERIFY(!m_main->state->settings.fullScreen);
    QTRY_VERIFY(!(w.windowState() & Qt::WindowFullScreen));
    // Leaving full screen must not end in a normal window: the maximised state has to survive the
    // round trip, and the geometry with it.
    QVERIFY(w.windowState() & Qt::WindowMaximized);
    QTRY_COMPARE(w.geometry(), maximised);
}

void TstOptionsDialog::pickedColourIsUsedAtOnce_data()
{
    QTest::addColumn<QString>("button");
    // Index into the test's array of colour settings. Slot 1, the mouse cursor, gets an extra
    // check of the cursor image.
    QTest::addColumn<int>("slot");
    QTest::newRow("party") << "pb_colors_party_members" << 0;
    QTest::newRow("mouse cursor") << "pb_colors_mouse_cursor" << 1;
    QTest::newRow("health arc") << "pb_colors_hp_arc" << 2;
    QTest::newRow("mana arc") << "pb_colors_mp_arc" << 3;
}

void TstOptionsDialog::pickedColourIsUsedAtOnce()
{
    QFETCH(QString, button);
    QFETCH(int, slot);
    // The order must match the slot numbers of the rows: 0 party, 1 mouse cursor, 2 health arc, 3
    // mana arc.
    QColor S::*const settings[] = {&S::partyColor, &S::mouseCursorColor, &S::hpArcColor, &S::mpArcColor};
    GameState &state = *m_main->state;
    // A reference to the live setting, so the comparisons below see the picked colour without
    // fetching it again, even after the dialog is gone.
    QColor &setting = state.settings.*settings[slot];
    // The custom cursor must be active beforehand, so that there is an override cursor to be
    // tinted anew.
    state.SetCursorMode(1);
    QVERIFY(Open());
    QPushButton *swatch = Child<QPushButton>(button);
    // The middle pixel of the 16 by 16 icon shows the colour itself; the corner pixel checked
    // later belongs to the white frame.
    QCOMPARE(swatch->icon().pixmap(16, 16).toImage().pixelColor(8, 8), setting);
    QTest::mouseClick(swatch, Qt::LeftButton);
    // The picker is found as a child of the options dialog, which also ties its lifetime to that
    // dialog.
    auto *picker = m_main->windows->optionsWindow->findChild<QColorDialog *>();
    QVERIFY(picker);
    QVERIFY(picker->isVisible());
    QCOMPARE(picker->currentColor(), setting);
    QCOMPARE(picker->windowTitle(), state.GetText(7773));

    const QColor picked(12, 200, 34);
    picker->setCurrentColor(picked);
    // Accepting makes QColorDialog send colorSelected with the current colour, the same path as a
    // press of its OK button.
    picker->accept();
    // Stored before any Apply, and shown on the button.
    QCOMPARE(setting, picked);
    QCOMPARE(swatch->icon().pixmap(16, 16).toImage().pixelColor(8, 8), picked);
    QCOMPARE(swatch->icon().pixmap(16, 16).toImage().pixelColor(0, 0), QColor(Qt::white));
    if (slot == 1) {
        QVERIFY(QApplication::overrideCursor());
        // Tinted in the new colour.
        QCOMPARE(QApplication::overrideCursor()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 state.BuildCursorImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    // The closed picker is removed by a deferred deletion, which has to be delivered before its
    // absence can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_main->windows->optionsWindow->findChild<QColorDialog *>());
    // Closing without Apply keeps it.
    m_main->windows->ShowOptions(false, true);
    QVERIFY(Gone());
    QCOMPARE(setting, picked);
    state.SetCursorMode(0);
}

void TstOptionsDialog::invalidColourChangesNothing()
{
    const QColor before = m_main->state->settings.partyColor;
    QVERIFY(Open());
    QTest::mouseClick(Child<QPushButton>("pb_colors_party_members"), Qt::LeftButton);
    auto *picker = m_main->windows->optionsWindow->findChild<QColorDialog *>();
    QVERIFY(picker);
    // The signal is sent by hand, as accepting the picker with a valid colour chosen would not
    // deliver an invalid one. The setting must stay, and the picker must still be removed
    // afterwards.
    emit picker->colorSelected(QColor());
    QCOMPARE(m_main->state->settings.partyColor, before);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_main->windows->optionsWindow->findChild<QColorDialog *>());
}

void TstOptionsDialog::escapeAndTheOptionsShortcutClose_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("closes");
    QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << true;
    QTest::newRow("the options shortcut") << int(Qt::Key_O) << 0 << true;
    // The shortcut must match with its modifiers: the same key with control held down belongs to
    // another action and must leave the dialog open.
    QTest::newRow("control and O opens a channel, not this") << int(Qt::Key_O) << int(Qt::ControlModifier) << false;
    QTest::newRow("another key") << int(Qt::Key_K) << 0 << false;
}

void TstOptionsDialog::escapeAndTheOptionsShortcutClose()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, closes);
    QVERIFY(Open());
    // A dialog that was closed and built again would carry its usual caption, so finding the "x"
    // later shows that this very dialog stayed open.
    Child<GameBtn>("pb_apply")->setText(QStringLiteral("x"));  // still the same dialog afterwards
    // Sent to a check box inside the dialog and not to the dialog itself, because in use the focus
    // is on one of its controls.
    QTest::keyPress(Child<QCheckBox>("cbx_fps"), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Carries out the deletion too, so the button may be looked up again only in the rows where
    // the dialog stays.
    QCOMPARE(Gone(), closes);
    if (!closes)
        QCOMPARE(Child<GameBtn>("pb_apply")->text(), QStringLiteral("x"));
}

// Supplies main with a QApplication and runs the slots of the class. The moc include has to come
// after the class definition, as the generated code needs it complete.
QTEST_MAIN(TstOptionsDialog)
#include "tst_optionsdialog.moc"

void TstOptionsDialog::handWrittenValuesShowInRangeAndTypedOnesAreSaved()
{
    SoundManager &sound = SoundManager::Instance();
    // Reading the file writes into the shared sound manager, which init does not reset. The old
    // values are copied into the guard when it is made, before the file is read.
    const auto restoreSound = qScopeGuard([&sound, music = sound.musicEnabled, volume = sound.musicVolume] {
        sound.musicEnabled = music;
        sound.musicVolume = volume;
    });
    // Written as raw text, because saving through the dialog would have brought the numbers into
    // their ranges already.
    QFile file(OptionsFile::OptionsPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<Options><Display><Status Distance=\"250\" Position=\"2\"/></Display>"
               "<Colors><Arc Opacity=\"300\" Distance=\"-4\"/><WindowOpacity Inventory=\"10\"/></Colors>"
               "<Sound><Music Checked=\"1\" Volume=\"500\"/></Sound></Options>");
    // Closing flushes the text to disk; Read opens the file by itself and must find it complete.
    file.close();
    GameState &state = *m_main->state;
    state.options.Read(state);
    GameSettings &s = state.settings;
    // Read as they stand, but the window opacity.
    QCOMPARE(s.statusDistance, 250);
    QCOMPARE(s.arcOpacity, 300);
    QCOMPARE(s.arcDistance, -4);
    // The 10 in the file is raised to 50 during reading, while the other numbers stay out of range
    // until a control shows them and an Apply stores them.
    QCOMPARE(s.opacityInventory, 50);
    QCOMPARE(sound.musicVolume, 500);

    QVERIFY(Open());
    QTabBar *tabs = Child<QTabWidget>(QStringLiteral("tabWidget"))->tabBar();
    GameBtn *apply = Child<GameBtn>(QStringLiteral("pb_apply"));
    // Changes pages by clicking the tab itself, so the page switch and the Apply click go through
    // the same events as a user's mouse.
    const auto openTab = [tabs](int tab) { QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center()); };

    // The distance typed over the one the control brought into its range.
    openTab(dlg_options::DisplayTab);
    QSpinBox *distance = Child<QSpinBox>(QStringLiteral("spx_status_distance"));
    QCOMPARE(distance->value(), 100);
    QVERIFY(Child<QCheckBox>(QStringLiteral("cbx_show_status_right"))->isChecked());
    QTest::mouseClick(distance, Qt::LeftButton);
    // Selects the whole text, so that the typed digits replace the 100 and are not added to it.
    QTest::keyClick(distance, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(distance, QStringLiteral("85"));
    QTest::mouseClick(apply, Qt::LeftButton);
    QCOMPARE(OptionElement(QStringLiteral("Display/Status")).attribute(QStringLiteral("Distance")), QStringLiteral("85"));
    // The position was not touched, but it belongs to the same tab and is written again with the
    // value its box showed.
    QCOMPARE(OptionElement(QStringLiteral("Display/Status")).attribute(QStringLiteral("Position")), QStringLiteral("2"));

    // Applied untouched, the arcs keep what their controls showed.
    openTab(dlg_options::ColorsTab);
    // Apply stores the values of the controls and not those of the file: the opacity 300 becomes
    // 100 and the distance -4 becomes 0, with no edit made.
    QTest::mouseClick(apply, Qt::LeftButton);
    const QDomElement arc = OptionElement(QStringLiteral("Colors/Arc"));
    QCOMPARE(arc.attribute(QStringLiteral("Opacity")), QStringLiteral("100"));
    QCOMPARE(arc.attribute(QStringLiteral("Distance")), QStringLiteral("0"));
    QCOMPARE(OptionElement(QStringLiteral("Colors/WindowOpacity")).attribute(QStringLiteral("Inventory")),
             QStringLiteral("50"));

    openTab(dlg_options::SoundTab);
    QCOMPARE(Child<QSpinBox>(QStringLiteral("spx_music"))->value(), 100);
    QCheckBox *music = Child<QCheckBox>(QStringLiteral("cbx_sound_music"));
    // Clicked near its left edge for the indicator, as in the full screen test. The file had music
    // on, so one click turns it off.
    QTest::mouseClick(music, Qt::LeftButton, {}, QPoint(5, music->height() / 2));
    QTest::mouseClick(apply, Qt::LeftButton);
    QVERIFY(!sound.musicEnabled);
    // The volume was not edited either, yet 500 is saved as 100, because the tab is stored as a
    // whole from its controls.
    const QDomElement saved = OptionElement(QStringLiteral("Sound/Music"));
    QCOMPARE(saved.attribute(QStringLiteral("Checked")), QStringLiteral("0"));
    QCOMPARE(saved.attribute(QStringLiteral("Volume")), QStringLiteral("100"));
}
