// The settings on the options dialog's tabs: one table per kind of control,
// each line the control's tab, name, caption, place and setting. The form
// is made from the tables, and loading and Apply walk them, so a setting is
// named once. Then what Apply carries out, and the colour picker.
#include "ui/dialogs/settings/dlg_options.h"

#include "core/ClientGlobals.h"
#include "core/GameState.h"
#include "core/SoundManager.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/bestiary/dlg_tracker.h"
#include "ui/dialogs/bestiary/dlg_trackerDrop.h"
#include "ui/dialogs/character/dlg_battle_ogl.h"
#include "ui/dialogs/items/dlg_container.h"
#include "ui/dialogs/items/dlg_inventory.h"
#include "ui/dialogs/login/dlg_login.h"
#include "ui/dialogs/minimap/dlg_minimap.h"
#include "ui/dialogs/social/dlg_party.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/Skin.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include <iterator>

namespace {

using Tab = dlg_options::Tab;

// One check box and the bool it stands for. The position of a line in kSwitches is also the index
// of its box in m_switches.
struct SwitchControl
{
    Tab tab;
    const char *name;
    uint32_t textId;  // 0: the fixed caption below
    QRect place;
    bool GameSettings::*setting;
    // With 0 the box gets no tool tip.
    uint32_t tipId = 0;
    const char *fixedCaption = nullptr;
};

// Turns a pointer to member into a plain function. Elements of an array member cannot be named by
// a pointer to member, so Missile and Effect are functions as well, and one table can hold all
// three kinds.
template <int32_t GameSettings::*F> int32_t &Field(GameSettings &s) { return s.*F; }
template <int I> int32_t &Missile(GameSettings &s) { return s.missileOpacity[I]; }
template <int I> int32_t &Effect(GameSettings &s) { return s.effectOpacity[I]; }

// A spin box, or a slider where it names its percent label.
struct NumberControl
{
    Tab tab;
    const char *name;
    QRect place;
    int minimum;
    int maximum;
    // Returns a reference, so the same function reads the setting on load and writes it on Apply.
    int32_t &(*setting)(GameSettings &);
    // Decides the kind of control: null makes a spin box, a name makes a slider with a label of
    // that name beside it.
    const char *percentLabel = nullptr;
    QRect percentPlace = QRect();
};

struct LabelControl
{
    Tab tab;
    const char *name;
    uint32_t textId;  // 0: the frame of a list
    QRect place;
};

// Has no tab of its own: all of these buttons are placed on the Colors tab.
struct ColorControl
{
    const char *name;
    QRect place;
    QColor GameSettings::*setting;
};

// The sound manager's switches, set through its setters so that playing
// sounds follow, and the volumes beside them.
struct SoundControl
{
    const char *name;
    uint32_t textId;
    QRect place;
    // Read directly when the tab is loaded, while Apply goes through the setter below.
    bool SoundManager::*flag;
    void (SoundManager::*set)(bool);
    // Null for a switch without a volume. The volume pointer is then null as well and must not be
    // used; the null entry in m_soundVolumes keeps the loops away from it.
    const char *volumeName;
    QRect volumePlace;
    int32_t SoundManager::*volume;
};

constexpr Tab General = dlg_options::GeneralTab;
constexpr Tab Display = dlg_options::DisplayTab;
constexpr Tab Graphics = dlg_options::GraphicsTab;
constexpr Tab Colors = dlg_options::ColorsTab;

// The indent moves the left edge and takes the same amount off the width, so the right edge stays
// put: Left(33) spans x 15 to 285, and Left(33, 10) starts at 25 with width 260 and also ends at
// 285.
QRect Left(int y, int indent = 0) { return QRect(15 + indent, y, 270 - indent, 18); }
QRect Right(int y, int indent = 0) { return QRect(300 + indent, y, 270 - indent, 18); }
// Rows lie 25 pixels apart: Grid(140, 2) starts at y 187 + 50 = 237.
QRect Grid(int column, int row) { return QRect(column, 187 + 25 * row, 150, 18); }

using S = GameSettings;
// Building, captions, loading and Apply all walk this table by index, so a new line here is enough
// to add a switch. Lines of different tabs may be mixed, as each names its own tab.
const SwitchControl kSwitches[] = {
    {General, "cbx_highlight", 194, Left(12), &S::highlight},
    {General, "cbx_fps", 195, Left(33), &S::showFps},
    {General, "cbx_private", 197, Left(54), &S::autoOpenPrivate},
    {General, "cbx_private_message", 7876, Left(75), &S::showPrivateMessage},
    {General, "cbx_timestamps", 198, Left(96), &S::timestamps},
    {General, "cbx_message", 199, Left(117), &S::showMessage},
    {General, "cbx_show_loot_counter", 7774, Left(138), &S::lootTrackerCounter},
    {General, "cbx_char_name", 201, QRect(160, 187, 125, 18), &S::ownName},
    {General, "cbx_char_health", 202, QRect(160, 208, 125, 18), &S::ownHealth},
    {General, "cbx_creature_name", 201, QRect(25, 187, 125, 18), &S::creatureName},
    {General, "cbx_creature_health", 202, QRect(25, 208, 125, 18), &S::creatureHealth},
    {General, "cbx_creature_target", 203, QRect(25, 229, 125, 18), &S::creatureTarget},
    {General, "cbx_show_spell_area", 2836, Right(12), &S::showSpellArea},
    {General, "cbx_show_tutorial", 2010, Right(33), &S::showTutorial},
    {General, "cbx_show_minimap_marks", 2779, Right(54), &S::showMinimapMarks},
    {General, "cbx_show_minimap_party", 7767, Right(75), &S::showMinimapParty},
    {General, "cbx_show_player_arcs", 7766, Right(96), &S::playerArcs},
    {General, "cbx_invite_party", 4326, Right(145, 10), &S::inviteParty},
    {General, "cbx_invite_trade", 4327, Right(166, 10), &S::inviteTrade},
    {General, "cbx_smart_cast", 4645, Right(250), &S::smartCast},
    {Display, "cbx_status_show_background", 7892, Left(101, 10), &S::statusBackground},
    {Graphics, "cbx_game_screen_center", 7885, Left(12), &S::gameScreenCenter},
    {Graphics, "cbx_full_screen_mode", 2038, Left(33), &S::fullScreen},
    {Graphics, "cbx_vsync", 0, Left(54), &S::vsync, 0, "V-Sync"},
    {Graphics, "cbx_graphics_font_windows", 7618, Left(75), &S::fontSize},
    {Graphics, "cbx_graphics_show_light", 5078, Left(96), &S::lighting},
    {Graphics, "cbx_graphics_only_floor", 5023, Left(117), &S::onlyOwnFloor},
    {Graphics, "cbx_graphics_monitor", 7756, Left(138), &S::monitorDefault},
    {Graphics, "cbx_graphics_shaders", 7920, Left(159), &S::shaders, 7922},
    {Graphics, "cbx_corpse_open", 7921, Left(180), &S::corpseOpen, 7923},
    {Graphics, "cbx_graphics_items_tier", 5602, Right(33, 10), &S::itemTier},
    {Graphics, "cbx_graphics_items_rarity", 5603, Right(54, 10), &S::itemRarity},
    {Graphics, "cbx_graphics_itens_level", 5604, Right(75, 10), &S::itemLevel},
    {Colors, "cbx_colors_hp_arc_game", 7782, Left(190, 10), &S::hpArcDefault},
};

QRect SpinAt(int x, int y) { return QRect(x, y, 60, 20); }
// Sits one pixel below the top of its slider and is two pixels lower in height, so the two are
// centred on each other: in row 1 the slider spans y 212 to 230 and the label 213 to 229.
QRect PercentAt(int x, int row) { return QRect(x, 188 + 25 * row, 44, 16); }

// The order matches m_numbers. The index given to Missile and Effect picks the array element, 0 to
// 3 for yourself, other players, monsters and server, the same order as the rows on the tab.
const NumberControl kNumbers[] = {
    {Display, "spx_status_distance", SpinAt(215, 125), 0, 100, &Field<&S::statusDistance>},
    {Display, "slider_missiles_yourself", Grid(140, 0), 0, 100, &Missile<0>, "lbl_missiles_yourself_percent",
     PercentAt(296, 0)},
    {Display, "slider_missiles_others_players", Grid(140, 1), 0, 100, &Missile<1>,
     "lbl_missiles_others_players_percent", PercentAt(296, 1)},
    {Display, "slider_missiles_mobs", Grid(140, 2), 0, 100, &Missile<2>, "lbl_missiles_mobs_percent",
     PercentAt(296, 2)},
    {Display, "slider_missiles_server", Grid(140, 3), 0, 100, &Missile<3>, "lbl_missiles_server_percent",
     PercentAt(296, 3)},
    {Display, "slider_effect_yourself", Grid(360, 0), 0, 100, &Effect<0>, "lbl_effect_yourself_percent",
     PercentAt(516, 0)},
    {Display, "slider_effect_others_players", Grid(360, 1), 0, 100, &Effect<1>,
     "lbl_effect_others_players_percent", PercentAt(516, 1)},
    {Display, "slider_effect_mobs", Grid(360, 2), 0, 100, &Effect<2>, "lbl_effect_mobs_percent",
     PercentAt(516, 2)},
    {Display, "slider_effect_server", Grid(360, 3), 0, 100, &Effect<3>, "lbl_effect_server_percent",
     PercentAt(516, 3)},
    {Colors, "spx_arc_color_distance", SpinAt(215, 90), 0, 100, &Field<&S::arcDistance>},
    {Colors, "spx_arc_color_opacity", SpinAt(215, 114), 0, 100, &Field<&S::arcOpacity>},
    // The window opacities keep to ClampOpacityPercent's range.
    {Colors, "spx_inventory_opacity", SpinAt(490, 36), 50, 100, &Field<&S::opacityInventory>},
    {Colors, "spx_container_opacity", SpinAt(490, 60), 50, 100, &Field<&S::opacityContainer>},
    {Colors, "spx_bestiary_opacity", SpinAt(490, 84), 50, 100, &Field<&S::opacityBestiary>},
    {Colors, "spx_item_loot_opacity", SpinAt(490, 108), 50, 100, &Field<&S::opacityItemLoot>},
    {Colors, "spx_battle_opacity", SpinAt(490, 132), 50, 100, &Field<&S::opacityBattle>},
};

QRect Heading(int x, int y, int w = 250) { return QRect(x, y, w, 16); }

// The two lines with text id 0 are the frames behind the lists. BuildSettingControls finds them by
// name, so a change of name here has to be made there too.
const LabelControl kLabels[] = {
    {General, "lbl_char_info", 134, Heading(150, 166, 135)},
    {General, "lbl_creature_info", 200, Heading(15, 166, 130)},
    {General, "lbl_invites_info", 3819, Heading(300, 124)},
    {General, "lbl_language_info", 2629, Heading(300, 194)},
    {General, "lbl_language_cb_back", 0, QRect(310, 214, 150, 22)},
    {Display, "lbl_status_effects", 7886, Heading(15, 12)},
    {Display, "lbl_status_character_distance", 7891, Heading(25, 127, 185)},
    {Display, "lbl_graphics_missile", 5024, Heading(140, 165, 190)},
    {Display, "lbl_graphics_effect", 5025, Heading(360, 165, 190)},
    {Display, "lbl_show_yourself", 5026, Heading(15, 188, 120)},
    {Display, "lbl_show_others_players", 5027, Heading(15, 213, 120)},
    {Display, "lbl_show_monsters", 5028, Heading(15, 238, 120)},
    {Display, "lbl_show_server", 109, Heading(15, 263, 120)},
    {Graphics, "lbl_graphics_cursor_size", 7776, Heading(15, 210)},
    {Graphics, "lbl_language_cb_back2", 0, QRect(25, 230, 150, 22)},
    {Graphics, "lbl_graphics_itens", 2390, Heading(300, 12)},
    {Colors, "lbl_colors_party_members", 7769, Heading(15, 14, 200)},
    {Colors, "lbl_colors_mouse_cursor", 7772, Heading(15, 38, 200)},
    {Colors, "lbl_colors_arc", 7785, Heading(15, 70)},
    {Colors, "lbl_colors_arc_distance", 7784, Heading(25, 92, 185)},
    {Colors, "lbl_colors_arc_opacity", 7783, Heading(25, 116, 185)},
    {Colors, "lbl_colors_arc_mp", 7771, Heading(25, 142, 190)},
    {Colors, "lbl_colors_arc_hp", 7770, Heading(25, 166, 190)},
    {Colors, "lbl_back_opacity", 7878, Heading(300, 14)},
    {Colors, "lbl_inventory_opacity", 128, Heading(310, 38, 175)},
    {Colors, "lbl_container_opacity", 7877, Heading(310, 62, 175)},
    {Colors, "lbl_bestiary_opacity", 4001, Heading(310, 86, 175)},
    {Colors, "lbl_item_loot_opacity", 7623, Heading(310, 110, 175)},
    {Colors, "lbl_battle_opacity", 119, Heading(310, 134, 175)},
};

// In the order of the four colour slots.
const ColorControl kColors[] = {
    {"pb_colors_party_members", QRect(225, 14, 16, 16), &S::partyColor},
    {"pb_colors_mouse_cursor", QRect(225, 38, 16, 16), &S::mouseCursorColor},
    {"pb_colors_hp_arc", QRect(225, 166, 16, 16), &S::hpArcColor},
    {"pb_colors_mp_arc", QRect(225, 142, 16, 16), &S::mpArcColor},
};
// Indexes both kColors and m_colorButtons, so it has to follow the table's order and not the
// places on the tab, where the MP button (y 142) stands above the HP one (y 166).
enum ColorSlot { PartyColor, MouseCursorColor, HpArcColor, MpArcColor };

using M = SoundManager;
// The first line has no volume, hence its three empty fields.
const SoundControl kSound[] = {
    {"cbx_sound_enabled", 2011, Left(14), &M::enabled, &M::SetEnabled, nullptr, QRect(), nullptr},
    {"cbx_sound_music", 2012, QRect(15, 44, 200, 18), &M::musicEnabled, &M::SetMusicEnabled, "spx_music",
     SpinAt(230, 43), &M::musicVolume},
    {"cbx_sound_effects", 2013, QRect(15, 70, 200, 18), &M::effectsEnabled, &M::SetCategory1Enabled,
     "spx_effects", SpinAt(230, 69), &M::effectsVolume},
    {"cbx_sound_ambient", 2014, QRect(15, 96, 200, 18), &M::ambientEnabled, &M::SetCategory2Enabled,
     "spx_ambient", SpinAt(230, 95), &M::ambientVolume},
};

constexpr int kListFrameImage = 795;
// Indexed by the position in the cursor size list, which is also the entry's item data; the list
// has to keep exactly as many entries as there are texts here.
constexpr uint32_t kCursorSizeTexts[] = {7777, 7778, 7779};

using FormParts::Make;

QCheckBox *CheckBox(QWidget *page, const char *name, const QRect &place)
{
    auto *box = Make<QCheckBox>(page, name, place);
    // The box still reacts to clicks but never takes the keyboard focus, neither by a click nor by
    // the Tab key.
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// Keeps its normal focus policy, unlike the check boxes, because a value can also be typed in.
QSpinBox *SpinBox(QWidget *page, const char *name, const QRect &place, int minimum, int maximum)
{
    auto *spin = Make<QSpinBox>(page, name, place);
    spin->setRange(minimum, maximum);
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    return spin;
}

// Anything that is not a spin box is cast to a slider without a check, so m_numbers may hold only
// these two kinds.
int ValueOf(const QWidget *control)
{
    if (const auto *spin = qobject_cast<const QSpinBox *>(control))
        return spin->value();
    return static_cast<const QAbstractSlider *>(control)->value();
}

// Both kinds clamp the value to their range. A slider whose value changes also updates its percent
// label through the connection made in LinkSliderLabel.
void SetValueOf(QWidget *control, int value)
{
    if (auto *spin = qobject_cast<QSpinBox *>(control))
        spin->setValue(value);
    else
        static_cast<QAbstractSlider *>(control)->setValue(value);
}

// A list on its frame image.
QComboBox *ListOnFrame(QLabel *frame, const char *name)
{
    // Without the image the frame stays an empty label and the list works all the same.
    if (const QImage *image = Skin::Image(kListFrameImage))
        frame->setPixmap(QPixmap::fromImage(*image));
    frame->setScaledContents(true);
    // Made on the same page with the frame's geometry. As the later sibling it is stacked above
    // the frame, so the frame has to be made and placed first.
    auto *list = Make<QComboBox>(frame->parentWidget(), name, frame->geometry());
    list->setFocusPolicy(Qt::NoFocus);
    return list;
}

} // namespace

// ---------------------------------------------------------------- the form

void dlg_options::BuildSettingControls()
{
    for (const LabelControl &row : kLabels) {
        auto *label = Make<QLabel>(m_pages[row.tab], row.name, row.place);
        label->setTextFormat(Qt::PlainText);
        m_labels.push_back(label);
    }
    for (const SwitchControl &row : kSwitches)
        m_switches.push_back(CheckBox(m_pages[row.tab], row.name, row.place));
    for (const NumberControl &row : kNumbers) {
        if (!row.percentLabel) {
            m_numbers.push_back(SpinBox(m_pages[row.tab], row.name, row.place, row.minimum, row.maximum));
            continue;
        }
        auto *slider = Make<QSlider>(m_pages[row.tab], row.name, row.place);
        slider->setOrientation(Qt::Horizontal);
        slider->setRange(row.minimum, row.maximum);
        // Reports the value while the handle is being dragged, so the percent label follows at
        // once and not just on release.
        slider->setTracking(true);
        slider->setFocusPolicy(Qt::NoFocus);
        LinkSliderLabel(slider, Make<QLabel>(m_pages[row.tab], row.percentLabel, row.percentPlace));
        m_numbers.push_back(slider);
    }
    for (const ColorControl &row : kColors) {
        auto *button = Make<QPushButton>(m_pages[ColorsTab], row.name, row.place);
        // Push buttons in a QDialog are auto-default, and Enter could otherwise press a colour
        // button and open its picker.
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(row.place.size());
        m_colorButtons.push_back(button);
    }
    connect(m_colorButtons[PartyColor], &QPushButton::clicked, this, &dlg_options::on_pb_colors_party_members_clicked);
    connect(m_colorButtons[MouseCursorColor], &QPushButton::clicked, this,
            &dlg_options::on_pb_colors_mouse_cursor_clicked);
    connect(m_colorButtons[HpArcColor], &QPushButton::clicked, this, &dlg_options::on_pb_colors_hp_arc_clicked);
    connect(m_colorButtons[MpArcColor], &QPushButton::clicked, this, &dlg_options::on_pb_colors_mp_arc_clicked);
    for (const SoundControl &row : kSound) {
        m_soundSwitches.push_back(CheckBox(m_pages[SoundTab], row.name, row.place));
        // A switch without a volume still adds a null entry, so that index i means the same line
        // in kSound, m_soundSwitches and m_soundVolumes.
        m_soundVolumes.push_back(row.volumeName ? SpinBox(m_pages[SoundTab], row.volumeName, row.volumePlace, 0, 100)
                                                : nullptr);
    }

    // One place for the status icons: the three boxes act as one radio group.
    QWidget *display = m_pages[DisplayTab];
    cbx_status_hide = CheckBox(display, "cbx_status_hide", Left(33, 10));
    cbx_show_status_left = CheckBox(display, "cbx_show_status_left", Left(54, 10));
    cbx_show_status_right = CheckBox(display, "cbx_show_status_right", Left(75, 10));
    // Auto-exclusive boxes act as a group when they share a parent. The status background box on
    // the same page is not auto-exclusive and so stays independent.
    for (QCheckBox *box : {cbx_status_hide, cbx_show_status_left, cbx_show_status_right})
        box->setAutoExclusive(true);

    cbx_language = ListOnFrame(findChild<QLabel *>(QStringLiteral("lbl_language_cb_back")), "cbx_language");
    // The position in the list is the language number that ApplyGeneral hands to LoadMessages: 0
    // for the first entry, 1 for the second. Entries may be added at the end but not reordered.
    cbx_language->addItem(QStringLiteral("Portugues"));
    cbx_language->addItem(QStringLiteral("English"));
    cbx_cursor_size = ListOnFrame(findChild<QLabel *>(QStringLiteral("lbl_language_cb_back2")), "cbx_cursor_size");
    // Entries are made without text and carry the size as item data; SetSettingTexts fills in the
    // captions.
    for (int size = 0; size < 3; ++size)
        cbx_cursor_size->addItem(QString(), size);
}

void dlg_options::SetSettingTexts(const GameState &state)
{
    // The list frames, with text id 0, are passed over, as setting a text would remove their
    // picture.
    for (size_t i = 0; i < std::size(kLabels); ++i)
        if (kLabels[i].textId != 0)
            m_labels[i]->setText(state.GetText(kLabels[i].textId));
    for (size_t i = 0; i < std::size(kSwitches); ++i) {
        const SwitchControl &row = kSwitches[i];
        // Text id 0 selects the fixed caption, as for V-Sync, which reads the same in every
        // language.
        m_switches[i]->setText(row.textId ? state.GetText(row.textId) : QLatin1String(row.fixedCaption));
        if (row.tipId)
            m_switches[i]->setToolTip(PlainToolTip(state.GetText(row.tipId)));
    }
    for (size_t i = 0; i < std::size(kSound); ++i)
        m_soundSwitches[i]->setText(state.GetText(kSound[i].textId));
    cbx_status_hide->setText(state.GetText(7888));
    cbx_show_status_left->setText(state.GetText(7889));
    cbx_show_status_right->setText(state.GetText(7890));
    for (int i = 0; i < cbx_cursor_size->count(); ++i)
        cbx_cursor_size->setItemText(i, state.GetText(kCursorSizeTexts[i]));
    // Chosen once here by its item data; loading leaves it alone.
    cbx_cursor_size->setCurrentIndex(cbx_cursor_size->findData(int(state.settings.cursorSize)));
}

void dlg_options::LinkSliderLabel(QAbstractSlider *slider, QLabel *label)
{
    auto show = [label](int value) { label->setText(QStringLiteral("%1%").arg(value)); };
    // Needed once by hand, because valueChanged is sent only on a change: a slider that starts at
    // 0 and is loaded with 0 sends nothing, and its label would stay empty.
    show(slider->value());
    // The label is the connection's context object, so the lambda that holds its pointer is
    // disconnected when the label is destroyed.
    connect(slider, &QAbstractSlider::valueChanged, label, show);
}

QIcon dlg_options::ColorSwatchIcon(const QColor &colour, int width, int height)
{
    QPixmap pixmap(width, height);
    // A new pixmap has undefined contents. The clear background also lets a colour with alpha
    // below 255 show as translucent.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(colour);
    p.drawRect(QRect(0, 0, pixmap.width(), pixmap.height()));
    // Painting has to be over before the pixmap is handed to the icon.
    p.end();
    return QIcon(pixmap);
}

// ---------------------------------------------------------------- loading

void dlg_options::FillShortcutTable()
{
    // Comes before the check for a game state because the sound manager does not depend on one.
    LoadSound();
    GameState *state = GameState::Current();
    if (!state) {
        // Clears the table, so no rows of an earlier state are left.
        RebuildShortcutTable(nullptr);
        return;
    }
    LoadSettings(state->settings);
    RebuildShortcutTable(state);
    const int language = state->GetLanguage();
    // A language beyond the list selects no entry: with two entries, language 2 gives -1.
    // ApplyGeneral takes -1 as a sign to leave the language alone.
    cbx_language->setCurrentIndex(language < cbx_language->count() ? language : -1);
}

// Writes nothing to the settings; the reference is not const only because the table's functions
// return a writable one. A number outside its control's range is clamped on screen alone: a stored
// battle opacity of 30 shows as 50, and the setting stays 30 until Apply on the Colors tab stores
// the 50.
void dlg_options::LoadSettings(GameSettings &s)
{
    for (size_t i = 0; i < std::size(kSwitches); ++i)
        m_switches[i]->setChecked(s.*kSwitches[i].setting);
    // Checking one box of the group clears the other two.
    QCheckBox *position = s.statusPosition == 1   ? cbx_show_status_left
                          : s.statusPosition == 2 ? cbx_show_status_right
                                                  : cbx_status_hide;
    // A stored position other than 1 or 2 ends up on the hide box, and ApplyDisplay would then
    // store it as 0.
    position->setChecked(true);
    // The controls' ranges clamp what the file held.
    for (size_t i = 0; i < std::size(kNumbers); ++i)
        SetValueOf(m_numbers[i], kNumbers[i].setting(s));
    for (size_t i = 0; i < std::size(kColors); ++i)
        m_colorButtons[i]->setIcon(ColorSwatchIcon(s.*kColors[i].setting));
}

// Reads the sound manager's fields directly; the setters are left to ApplySound.
void dlg_options::LoadSound()
{
    const SoundManager &sound = SoundManager::Instance();
    for (size_t i = 0; i < std::size(kSound); ++i) {
        m_soundSwitches[i]->setChecked(sound.*kSound[i].flag);
        if (m_soundVolumes[i])
            m_soundVolumes[i]->setValue(sound.*kSound[i].volume);
    }
}

// ---------------------------------------------------------------- apply

namespace {

// Copies the controls of one tab and leaves the settings of the other tabs as they are, even where
// their controls were edited. Both vectors have to be in table order, as the index found in the
// table picks the control. The list boxes and the status position are not in the tables and are
// stored by their tab's own method.
void StoreTab(Tab tab, GameSettings &s, const std::vector<QCheckBox *> &switches, const std::vector<QWidget *> &numbers)
{
    for (size_t i = 0; i < std::size(kSwitches); ++i)
        if (kSwitches[i].tab == tab)
            s.*kSwitches[i].setting = switches[i]->isChecked();
    for (size_t i = 0; i < std::size(kNumbers); ++i)
        if (kNumbers[i].tab == tab)
            kNumbers[i].setting(s) = ValueOf(numbers[i]);
}

} // namespace

void dlg_options::on_pb_apply_clicked()
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    bool languageChanged = false;
    // Relies on the tab widget holding its pages in the order of Tab. Each block only stores and
    // refreshes what belongs to its tab; the work common to all of them follows in FinishApply,
    // which runs after every tab, Sound included.
    switch (tabWidget->currentIndex()) {
    case GeneralTab: ApplyGeneral(*state, languageChanged); break;
    case DisplayTab: ApplyDisplay(state->settings); break;
    case ShortcutsTab: ApplyShortcuts(*state); break;
    case GraphicsTab: ApplyGraphics(*state); break;
    case SoundTab: ApplySound(); break;
    case ColorsTab: ApplyColors(state->settings); break;
    default: break;
    }
    if (languageChanged)
        ShowLanguageNotice(*state);
    FinishApply(*state);
}

void dlg_options::ApplyGeneral(GameState &state, bool &languageChanged)
{
    GameSettings &s = state.settings;
    // The old values are kept because StoreTab overwrites them, and the refreshes below are meant
    // for a real change only.
    const bool marks = s.showMinimapMarks;
    const bool lootCounter = s.lootTrackerCounter;
    StoreTab(GeneralTab, s, m_switches, m_numbers);
    if (GameWindowHost *w = GameWindowHost::Current()) {
        // A hidden minimap is not refreshed.
        if (s.showMinimapMarks != marks && w->minimapWindow && w->minimapWindow->isVisible())
            w->minimapWindow->RefreshView();
        // With its counter off the loot tracker repaints only when asked:
        // its drop lines would stay, their ages stopped.
        if (s.lootTrackerCounter != lootCounter && w->trackerDropWindow)
            w->trackerDropWindow->RequestRepaint();
    }
    // A stored language the list lacks (no entry chosen) stays as it is.
    const int index = cbx_language->currentIndex();
    // Returns with languageChanged still false, so no notice is shown.
    if (index < 0)
        return;
    // Compared before LoadMessages runs, while the state still reports the old language. The
    // messages are loaded even if the choice is the same; only the notice depends on the
    // difference.
    languageChanged = uint8_t(index) != state.GetLanguage();
    state.LoadMessages(uint8_t(index), false);
}

void dlg_options::ApplyDisplay(GameSettings &s)
{
    StoreTab(DisplayTab, s, m_switches, m_numbers);
    // The reverse of the choice in LoadSettings: left is 1, right is 2, and hide is 0.
    s.statusPosition = cbx_show_status_left->isChecked() ? 1 : cbx_show_status_right->isChecked() ? 2 : 0;
}

void dlg_options::ApplyGraphics(GameState &state)
{
    GameSettings &s = state.settings;
    StoreTab(GraphicsTab, s, m_switches, m_numbers);
    // Taken from the item data and not from the position in the list, as the current entry is also
    // chosen by its data.
    const uint8_t size = uint8_t(cbx_cursor_size->currentData().toInt());
    if (size != s.cursorSize) {
        // Stored before the cursor is set again, so that the call finds the new size in the
        // settings.
        s.cursorSize = size;
        state.SetCursorMode(1);
    }
    // Runs on every Apply of this tab, whether or not the full screen switch changed, and after
    // StoreTab, so the new value is already in the settings.
    if (GameWindowHost *host = GameWindowHost::Current())
        host->ApplyFullScreenMode();
}

void dlg_options::ApplySound()
{
    SoundManager &sound = SoundManager::Instance();
    // The row is named before its setter is called: GCC's bounds check of
    // a member function called straight through kSound[i] takes a wrong
    // value for the index and stops a sanitizer build.
    for (size_t i = 0; i < std::size(kSound); ++i) {
        const SoundControl &row = kSound[i];
        (sound.*row.set)(m_soundSwitches[i]->isChecked());
    }
    // The volumes have no setter and are assigned to the fields directly. The first line's null
    // entry is skipped, as its volume pointer is null too.
    for (size_t i = 0; i < std::size(kSound); ++i)
        if (m_soundVolumes[i])
            sound.*kSound[i].volume = m_soundVolumes[i]->value();
    // Called once, after all switches and volumes are in place, so that it works with the complete
    // new set.
    sound.ApplyVolumes();
    // The login window's button shows the music switch, and a click on it
    // turns the switch to the other side of what the button shows.
    if (g_loginWindow)
        g_loginWindow->SetSoundButton(!sound.musicEnabled);
}

void dlg_options::ApplyColors(GameSettings &s)
{
    // The settings are stored before the check for the game window: without one the values are
    // kept, and only the update of open windows is left out.
    StoreTab(ColorsTab, s, m_switches, m_numbers);
    GameWindowHost *w = GameWindowHost::Current();
    if (!w)
        return;
    if (w->inventoryWindow)
        w->inventoryWindow->SetOpacity(OpacityToAlpha(s.opacityInventory));
    // One setting serves all container windows and the tile container below. The settings hold
    // percent, and OpacityToAlpha converts them for the windows; null entries are skipped.
    for (dlg_container *container : w->containerWindows)
        if (container)
            container->SetOpacity(OpacityToAlpha(s.opacityContainer));
    if (w->tileContainerWindow)
        w->tileContainerWindow->SetOpacity(OpacityToAlpha(s.opacityContainer));
    if (w->trackerWindow)
        w->trackerWindow->SetOpacity(OpacityToAlpha(s.opacityBestiary));
    if (w->trackerDropWindow)
        w->trackerDropWindow->SetOpacity(OpacityToAlpha(s.opacityItemLoot));
    if (w->battleWindow)
        w->battleWindow->SetOpacity(OpacityToAlpha(s.opacityBattle));
    // The party window has no opacity of its own and follows the battle list's.
    if (w->partyWindow)
        w->partyWindow->SetOpacity(OpacityToAlpha(s.opacityBattle));
}

void dlg_options::ShowLanguageNotice(const GameState &state)
{
    // The same button is passed twice: it is the only one on offer, and also the value for the
    // last argument.
    const int ok = int(MESSAGEBOX_BUTTON::OK);
    dlg_messagebox::Notify(state.GetText(189), state.GetText(2490) + QLatin1Char('\n') + state.GetText(341), ok, ok);
}

void dlg_options::FinishApply(GameState &state)
{
    state.options.Write(state);
    // The hotkeys are saved along with the options because an Apply on the Shortcuts tab can clear
    // a hotkey's binding; with only one file written, the two could disagree at the next start.
    state.hotkeys.Save();
    GameWindowHost *host = GameWindowHost::Current();
    // Both files are already written by now; without a game window there is just nothing to
    // repaint.
    if (!host)
        return;
    host->ApplyGameScreenCenter(true);
    GameWindowHost &w = *host;
    // The item tier, rarity and level switches of the Graphics tab concern how items are shown, so
    // the windows with item slots are repainted.
    if (w.inventoryWindow)
        w.inventoryWindow->RepaintSlots();
    for (size_t bag = 1; bag < w.containerWindows.size(); ++bag)
        if (w.containerWindows[bag])
            w.containerWindows[bag]->update();
}

// ---------------------------------------------------------------- colours

void dlg_options::on_pb_colors_party_members_clicked()
{
    // The empty follow-up converts to false, and PickColor then stores the colour and updates the
    // swatch without a further step.
    PickColor(m_colorButtons[PartyColor], kColors[PartyColor].setting, {});
}

void dlg_options::on_pb_colors_mouse_cursor_clicked()
{
    // The cursor needs a call of its own to take on the new colour. The state is looked up when
    // the lambda runs, since that happens long after this method has returned.
    PickColor(m_colorButtons[MouseCursorColor], kColors[MouseCursorColor].setting, [] {
        if (GameState *state = GameState::Current())
            state->ApplyCursorColor();
    });
}

void dlg_options::on_pb_colors_hp_arc_clicked()
{
    PickColor(m_colorButtons[HpArcColor], kColors[HpArcColor].setting, {});
}

void dlg_options::on_pb_colors_mp_arc_clicked()
{
    PickColor(m_colorButtons[MpArcColor], kColors[MpArcColor].setting, {});
}

// Returns as soon as the picker is open; the colour arrives later through the signal. That is why
// the lambda captures by value: followUp is a reference to a temporary of the caller that no
// longer exists by then, so it has to be copied.
void dlg_options::PickColor(QPushButton *button, QColor GameSettings::*setting, const std::function<void()> &followUp)
{
    const GameState *state = GameState::Current();
    if (!state)
        return;
    // Opens on the colour now stored, and belongs to this dialog.
    auto *picker = new QColorDialog(state->settings.*setting, this);
    picker->setOption(QColorDialog::ShowAlphaChannel);
    // A child of this dialog, gone with it.
    picker->setOption(QColorDialog::DontUseNativeDialog);
    picker->setWindowTitle(state->GetText(7773));
    // Only accepting the picker sends this signal; a cancel leaves setting and swatch as they
    // were. The dialog is the context object, so the lambda, which uses one of its buttons, cannot
    // run once the dialog is gone.
    connect(picker, &QColorDialog::colorSelected, this, [button, setting, followUp, picker](const QColor &colour) {
        // Fetched anew, because the state that was current when the picker opened may not be the
        // current one any more.
        GameState *current = GameState::Current();
        if (colour.isValid() && current) {
            // Stored and used at once, Apply or not; the file keeps it at its next save.
            current->settings.*setting = colour;
            button->setIcon(ColorSwatchIcon(colour));
            if (followUp)
                followUp();
        }
        // Deleted later and not at once, since the picker is still in the middle of sending the
        // signal that led here.
        picker->deleteLater();
    });
    // Shows the picker modal to this dialog without blocking; exec would hold up the caller until
    // a colour was chosen.
    picker->open();
}
