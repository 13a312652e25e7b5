/*
 * Loads and saves the client's options as XML and finds the action bound to a key or mouse button.
 * One template walk names every stored option, and it runs with either a reader or a writer that
 * offer the same calls, so both directions use the same element and attribute names. Loading first
 * puts defaults into the game settings and the shortcut table, then lets the file override what it
 * holds. Saving builds new documents from the current values. Besides the game settings, the walk
 * reaches the sound manager, the tracked marks of the bestiary and the login and shortcut data of
 * the options object itself.
 */
#include "core/OptionsFile.h"

#include "base/XmlFile.h"
#include "bestiary/BestiaryDatabase.h"
#include "core/GameState.h"
#include "core/SoundManager.h"

#include <QDir>
#include <QDomDocument>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

// Root element of both files; reading asks for it by this name and writing creates it.
const QString kOptionsRoot = QStringLiteral("Options");

// A missing attribute gives the fallback, but one that is there and is no number gives 0. With a
// fallback of 40, a missing value reads as 40, "25" as 25 and "abc" as 0.
int IntAttr(const QDomElement &e, const QString &name, int absent = 0)
{
    if (!e.hasAttribute(name))
        return absent;
    bool ok = false;
    const int v = e.attribute(name).toInt(&ok);
    return ok ? v : 0;
}

// Attribute names by index into the missile and effect opacity arrays. Another order would swap
// the percents of files already saved.
const char *const kOrigins[4] = {"YourSelf", "Others", "Monsters", "Server"};

// The id is both the key of the shortcut table and the Id attribute in the file, so a changed id
// would hand a saved binding to another action.
struct DefaultBinding
{
    int id;
    int textId;
    int key;
    bool control, shift, alt;
};

// The flags run control, shift, alt, and they are part of the binding: Space alone is action 22,
// with Shift 49, with Control 50. The array has exactly kActions rows, and a row left out would be
// filled with zeros and so replace action 0 when the defaults are inserted.
const DefaultBinding kDefaultShortcuts[OptionsFile::kActions] = {
    {0, 148, Qt::Key_W, false, false, false},
    {1, 149, Qt::Key_D, false, false, false},
    {2, 150, Qt::Key_S, false, false, false},
    {3, 151, Qt::Key_A, false, false, false},
    {4, 152, Qt::Key_Z, false, false, false},
    {5, 153, Qt::Key_C, false, false, false},
    {6, 154, Qt::Key_Q, false, false, false},
    {7, 155, Qt::Key_E, false, false, false},
    {8, 156, Qt::Key_I, false, false, false},
    {9, 157, Qt::Key_E, true, false, false},
    {10, 158, Qt::Key_K, false, false, false},
    {11, 159, Qt::Key_M, false, false, false},
    {12, 160, Qt::Key_Q, true, false, false},
    {13, 161, Qt::Key_B, false, false, false},
    {14, 162, Qt::Key_N, true, false, false},
    {15, 163, Qt::Key_C, true, false, false},
    {16, 164, Qt::Key_G, true, false, false},
    {17, 2037, Qt::Key_T, false, false, false},
    {18, 165, Qt::Key_Z, true, false, false},
    {19, 166, Qt::Key_I, true, false, false},
    {20, 167, Qt::Key_O, false, false, false},
    {21, 205, Qt::Key_R, true, false, false},
    {22, 7713, Qt::Key_Space, false, false, false},
    {23, 204, Qt::Key_T, true, false, false},
    {24, 169, Qt::Key_1, false, false, false},
    {25, 170, Qt::Key_2, false, false, false},
    {26, 171, Qt::Key_3, false, false, false},
    {27, 172, Qt::Key_4, false, false, false},
    {28, 173, Qt::Key_5, false, false, false},
    {29, 174, Qt::Key_6, false, false, false},
    {30, 175, Qt::Key_V, true, false, false},
    {31, 176, Qt::Key_Tab, false, false, false},
    {32, 177, Qt::Key_Tab, true, false, false},
    {33, 178, Qt::Key_O, true, false, false},
    {34, 179, Qt::Key_P, true, false, false},
    {35, 180, Qt::Key_C, false, false, true},
    {36, 181, Qt::Key_PageUp, false, false, true},
    {37, 182, Qt::Key_PageDown, false, false, true},
    {38, 183, Qt::Key_End, false, false, true},
    {39, 184, Qt::Key_Home, false, false, true},
    {40, 2181, Qt::Key_X, false, false, true},
    {41, 185, Qt::Key_L, true, false, false},
    {42, 186, Qt::Key_J, false, false, false},
    {43, 187, Qt::Key_J, true, false, false},
    {44, 188, Qt::Key_F8, false, false, false},
    {45, 2038, Qt::Key_F, true, false, false},
    {46, 3975, Qt::Key_X, true, false, false},
    {47, 4000, Qt::Key_B, true, false, false},
    {48, 7622, Qt::Key_L, false, false, true},
    {49, 7714, Qt::Key_Space, false, true, false},
    {50, 168, Qt::Key_Space, true, false, false},
    {51, 7765, Qt::Key_Z, true, true, false},
    {52, 7884, Qt::Key_P, false, false, true},
};

// The name serves as the window's element name in the file too, so it has to be a valid XML name,
// and renaming a window loses its saved place.
struct WindowDefault
{
    uint8_t id;
    const char *name;
    bool open;
};

// Only windows listed here get a record, and reading skips elements without one, so a new window
// needs a row before its state can be restored.
const WindowDefault kWindows[] = {
    {0, "Chat", true},     {1, "Minimap", true},   {2, "Bigmap", false},  {3, "Battle", true},
    {4, "Party", false},   {5, "Inventory", true}, {6, "Bag1", false},    {7, "Bag2", false},
    {8, "Bag3", false},    {9, "Bag4", false},     {10, "Bag5", false},   {11, "Quiver", false},
    {12, "Tile", false},   {13, "Loot", false},    {14, "Vip", false},    {15, "Info", false},
    {16, "Tracker", false}, {18, "TrackerDrop", false},
};

} // namespace

// Both paths are relative and so depend on the working directory of the process.
QString OptionsFile::OptionsPath() { return QStringLiteral("data/korvalithe.xml"); }
QString OptionsFile::SettingsPath() { return QStringLiteral("data/korvaoption.xml"); }

// Replaces the whole window list, so a repeated call leaves no duplicates. Places are counted from
// the screen's edges: on 1920 x 1080 the chat gets y 827, the minimap x 1708 and the loot window x
// 857.
void OptionsFile::BuildDefaultWindows(GameSettings &settings, const QSize &screen)
{
    const int sw = screen.width();
    const int sh = screen.height();
    settings.windows.clear();
    for (const WindowDefault &d : kWindows) {
        auto w = std::make_shared<GameWindowOption>();
        w->id = d.id;
        w->name = QString::fromLatin1(d.name);
        w->open = d.open;
        // An id without a case keeps the place and size a new record starts with.
        switch (d.id) {
        case WindowChat: w->x = 90; w->y = sh - 253; break;
        case WindowMinimap: w->x = sw - 212; w->y = 22; break;
        case WindowBigmap: w->x = 90; w->y = 20; break;
        case WindowInventory: w->x = sw - 206; w->y = 227; break;
        case WindowLoot: w->x = sw / 2 - 103; w->y = 100; break;
        case WindowInfo: w->x = sw / 2 - 326; w->y = 200; break;
        case WindowBattle:
        case WindowParty:
        case WindowTracker:
        case WindowTrackerDrop:
            // The four start on the same spot, flush with the right edge: on a width of 1920, x is
            // 1714 and 1714 + 206 is 1920.
            w->x = sw - 206; w->y = 488; w->w = 206; w->h = 115;
            break;
        default: break;
        }
        settings.windows.push_back(w);
    }
}

// Accepts two notations. Without Unit="Percent" a 1 means fully on, so "1" gives 100 while "0"
// gives 0 and "50" gives 50; with the unit "1" stays 1. A missing or unreadable value gives 100,
// and "250" is cut to 100.
int OptionsFile::ReadPercentAttribute(const QDomElement &element, const QString &name)
{
    bool ok = false;
    int value = element.attribute(name).toInt(&ok);
    if (!element.hasAttribute(name) || !ok)
        value = 100;
    // Has to come before the clamp and only for 1, since other numbers are taken as percents in
    // either notation.
    if (element.attribute(QStringLiteral("Unit")) != QLatin1String("Percent") && value == 1)
        value = 100;
    return std::clamp(value, 0, 100);
}

// ---------------------------------------------------------------- the options

namespace {

const char *const kChecked = "Checked";

// Which elements of one name inside a section are read: every one (the
// last wins), or the first only.
enum Children { EveryOfEachName, FirstOfEachName };
// Attributes of the single BattleFilter element; the index is that of the battleFilter array.
const char *const kFilters[6] = {"Filter1", "Filter2", "Filter3", "Filter4", "Filter5", "Filter6"};

// Every stored option, once, in the order the options file holds them. A
// line names the element below the current section (none: the section
// itself), the attribute, where the value lives and, where it is not the
// kind's own, the value read from an element that lacks the attribute.
// OptionsReader and OptionsWriter both walk it: a setting is added here,
// in one place.
template <typename File, typename Settings, typename Sound, typename Own>
void EveryOption(File &f, Settings &s, Sound &sound, Own &own)
{
    // Each Section call applies to all lines up to the next one. A line moved past such a call is
    // looked for in another section, so values already saved for it are no longer found.
    f.Section("Client");
    f.Byte("BattleOrder", "Order", s.battleOrder);
    f.Switch("BattleOrder", "Follow", s.battleFollow);
    for (int i = 0; i < 6; ++i)
        f.Switch("BattleFilter", kFilters[i], s.battleFilter[i]);
    // Must stay ahead of the Minimap and Bigmap lines. The windows' elements have the same names,
    // and the writer then adds Zoom to the element already made. The other way round it would
    // append a second Minimap without a Zoom, and the reader, for which the last element wins,
    // would end with a zoom of 0.
    f.Windows();
    f.Decimal("Minimap", "Zoom", s.minimapZoom);
    f.Number("Bigmap", "Zoom", s.bigmapZoom);
    f.Switch("Bigmap", "Surface", s.bigmapSurface);
    f.Switch("Bigmap", "ShowMark", s.bigmapShowMarks);
    f.Switch("Bigmap", "PartyMembers", s.bigmapPartyMembers);
    f.Switch("Bigmap", "Centralized", s.bigmapCentred);
    f.Channels(s.openChannels);

    f.Section("General");
    f.Switch("Highlight", kChecked, s.highlight);
    f.Switch("ShowFPS", kChecked, s.showFps);
    f.Switch("AutoOpenPrivate", kChecked, s.autoOpenPrivate);
    f.Switch("ShowPrivateMessage", kChecked, s.showPrivateMessage);
    f.Switch("Timestamps", kChecked, s.timestamps);
    f.Switch("ShowMessage", kChecked, s.showMessage);
    // Lines with the same element name share one element: this one and the next give a single Char
    // with Name and Health.
    f.Switch("Char", "Name", s.ownName);
    f.Switch("Char", "Health", s.ownHealth);
    f.Switch("Creature", "Name", s.creatureName);
    f.Switch("Creature", "Health", s.creatureHealth);
    f.Switch("Creature", "Target", s.creatureTarget);
    f.Switch("ShowSpellArea", kChecked, s.showSpellArea);
    f.Switch("ShowTutorial", kChecked, s.showTutorial);
    f.Switch("ShowMinimapMarks", kChecked, s.showMinimapMarks);
    f.Switch("ShowMinimapParty", kChecked, s.showMinimapParty);
    f.Switch("PlayerArcs", kChecked, s.playerArcs);
    f.Switch("InviteParty", kChecked, s.inviteParty);
    f.Switch("InviteTrade", kChecked, s.inviteTrade);
    f.Switch("SmartCast", kChecked, s.smartCast);
    f.Switch("LootTrackerCounter", kChecked, s.lootTrackerCounter);

    // In this section a repeated element is ignored after its first appearance.
    f.Section("Display", FirstOfEachName);
    f.Switch("Status", "ShowBackground", s.statusBackground);
    // The 40 applies when Status is there without a Distance; without any Status element the
    // setting is not touched.
    f.Number("Status", "Distance", s.statusDistance, 40);
    f.Choice("Status", "Position", s.statusPosition, 2);

    f.Section("Graphics");
    f.Switch("GameScreenCenter", kChecked, s.gameScreenCenter);
    f.Switch("FullScreenMode", kChecked, s.fullScreen);
    f.Switch("VSync", kChecked, s.vsync);
    f.Switch("Lighting", kChecked, s.lighting);
    f.Switch("DrawOnlyYourFloor", kChecked, s.onlyOwnFloor);
    // The four values of each line are set to 100 before reading, which is what a file without the
    // element leaves.
    f.Percents("DrawMissile", s.missileOpacity);
    f.Percents("Effect", s.effectOpacity);
    f.Switch("Itens", "Tier", s.itemTier);
    f.Switch("Itens", "Rarity", s.itemRarity);
    f.Switch("Itens", "Level", s.itemLevel);
    // PreReadFontSize looks up the same Graphics, Font and Size names by itself, so a change here
    // has to be made there too.
    f.Switch("Font", "Size", s.fontSize);
    f.Switch("MonitorDefault", kChecked, s.monitorDefault);
    f.Switch("Shaders", kChecked, s.shaders);
    f.Switch("CorpseOpen", kChecked, s.corpseOpen);
    f.Byte("Cursor", "Size", s.cursorSize);

    f.Section("Sound");
    // These values live in the sound manager, not in the game settings; the reader assigns them
    // directly to its fields.
    f.Switch("Enabled", kChecked, sound.enabled);
    f.Switch("Music", kChecked, sound.musicEnabled);
    f.Number("Music", "Volume", sound.musicVolume);
    f.Switch("Effects", kChecked, sound.effectsEnabled);
    f.Number("Effects", "Volume", sound.effectsVolume);
    f.Switch("Ambient", kChecked, sound.ambientEnabled);
    f.Number("Ambient", "Volume", sound.ambientVolume);

    f.Section("Colors", FirstOfEachName);
    f.Colour("Party", s.partyColor);
    f.Colour("MouseCursor", s.mouseCursorColor);
    f.Number("Arc", "Opacity", s.arcOpacity, 65);
    f.Number("Arc", "Distance", s.arcDistance, 15);
    f.Opacity("WindowOpacity", "Inventory", s.opacityInventory);
    f.Opacity("WindowOpacity", "Container", s.opacityContainer);
    f.Opacity("WindowOpacity", "Bestiary", s.opacityBestiary);
    f.Opacity("WindowOpacity", "ItemLoot", s.opacityItemLoot);
    f.Opacity("WindowOpacity", "Battle", s.opacityBattle);
    f.Colour("HpArc", s.hpArcColor);
    // The colour and this switch share the HpArc element. The last argument makes an element
    // without Default read as true, unlike the other switches.
    f.Switch("HpArc", "Default", s.hpArcDefault, true);
    f.Colour("MpArc", s.mpArcColor);

    f.Section("Login");
    // With no element name the attributes sit on the Login section itself, and the values belong
    // to the options object passed as own.
    f.Text(nullptr, "User", own.user);
    f.Switch(nullptr, "Remember", own.remember);

    f.Section("Bestiary");
    f.TrackedMonsters();

    f.Section("Shortcuts");
    f.Shortcuts();

    f.Section("Ignore");
    f.Switch(nullptr, "Active", s.ignoreActive);
    f.Switch(nullptr, "Private", s.ignorePrivate);
    f.Switch(nullptr, "Friends", s.ignoreFriendsExempt);
    f.IgnoreList(s.ignoreList);

    f.Section("Connection");
    // The Kept lines leave the present value alone when the attribute is missing, so a file
    // without it does not empty an address.
    f.KeptText(nullptr, "LoginServerAddress", s.loginServerAddress);
    f.KeptText(nullptr, "DeviceFormUrl", s.deviceFormUrl);
    f.KeptText(nullptr, "WebSiteUrl", s.webSiteUrl);

    f.Section("Presence");
    f.KeptNumber(nullptr, "AppId", s.presenceAppId);
    f.KeptText(nullptr, "ImageKey", s.presenceImageKey);
}

// Reads the options into their places. A line applies to every element of
// its name in every section of its name, in file order, so the last one
// wins; a value whose element is missing stays as it was. Unknown elements
// are never looked at.
class OptionsReader
{
public:
    // Only references to the state and the options are kept, so both must outlive the reader.
    // Windows, shortcuts and tracked monsters are changed through them and not through an
    // argument.
    OptionsReader(const QDomElement &root, GameState &state, OptionsFile &options)
        : m_root(root), m_state(state), m_options(options) {}

    void Section(const char *name, Children children = EveryOfEachName)
    {
        m_section = QLatin1String(name);
        m_children = children;
    }

    // Any number but 0 switches on: "2" is on, while a word such as "yes" is no number and reads
    // as off.
    void Switch(const char *element, const char *attribute, bool &value, bool absent = false)
    {
        Each(element, [&](const QDomElement &e) { value = IntAttr(e, QLatin1String(attribute), absent) != 0; });
    }
    void Number(const char *element, const char *attribute, int32_t &value, int absent = 0)
    {
        Each(element, [&](const QDomElement &e) { value = IntAttr(e, QLatin1String(attribute), absent); });
    }
    // The low eight bits of a number.
    void Byte(const char *element, const char *attribute, uint8_t &value)
    {
        // 300 is stored as 44, because 300 - 256 is 44.
        Each(element, [&](const QDomElement &e) { value = uint8_t(IntAttr(e, QLatin1String(attribute))); });
    }
    // 0..most; anything else is 0.
    void Choice(const char *element, const char *attribute, uint8_t &value, int most)
    {
        // Out of range falls back to 0 and not to the nearest limit: with most at 2, "2" stays 2
        // but "3" becomes 0.
        Each(element, [&](const QDomElement &e) {
            const int v = IntAttr(e, QLatin1String(attribute));
            value = uint8_t(v < 0 || v > most ? 0 : v);
        });
    }
    // A window opacity percent: 60 when absent, clamped to what the windows allow.
    void Opacity(const char *element, const char *attribute, int32_t &value)
    {
        // An unreadable value enters the clamp as 0, not as 60.
        Each(element, [&](const QDomElement &e) {
            value = ClampOpacityPercent(IntAttr(e, QLatin1String(attribute), 60));
        });
    }
    // An element that lacks the attribute sets 0; only a missing element keeps the old value.
    void Decimal(const char *element, const char *attribute, float &value)
    {
        Each(element, [&](const QDomElement &e) { value = e.attribute(QLatin1String(attribute)).toFloat(); });
    }
    // Red, Green and Blue, each kept in 0..255.
    void Colour(const char *element, QColor &value)
    {
        // A missing channel counts as 0, so an element with nothing but Red="300" gives 255, 0, 0.
        Each(element, [&](const QDomElement &e) {
            auto channel = [&](const char *name) { return std::clamp(IntAttr(e, QLatin1String(name)), 0, 255); };
            value = QColor(channel("Red"), channel("Green"), channel("Blue"));
        });
    }
    // One percent for each effect origin; see ReadPercentAttribute.
    void Percents(const char *element, int32_t (&values)[4])
    {
        // Taking the array by reference to four elements lets the compiler refuse one of another
        // length, which keeps the index within kOrigins.
        Each(element, [&](const QDomElement &e) {
            for (int i = 0; i < 4; ++i)
                values[i] = OptionsFile::ReadPercentAttribute(e, QLatin1String(kOrigins[i]));
        });
    }
    // A missing attribute empties the text, in contrast to KeptText.
    void Text(const char *element, const char *attribute, QString &value)
    {
        Each(element, [&](const QDomElement &e) { value = e.attribute(QLatin1String(attribute)); });
    }
    // Texts and numbers that keep their value unless the attribute holds one.
    void KeptText(const char *element, const char *attribute, QString &value)
    {
        // The old value is passed as the default of the lookup, so it stays only if the attribute
        // is missing; an attribute that is present but empty replaces it.
        Each(element, [&](const QDomElement &e) { value = e.attribute(QLatin1String(attribute), value); });
    }
    void KeptNumber(const char *element, const char *attribute, quint64 &value)
    {
        // Parsed as 64 bits, since IntAttr would turn anything above 2147483647 into 0. Unreadable
        // text keeps the old number.
        Each(element, [&](const QDomElement &e) {
            bool ok = false;
            const quint64 v = e.attribute(QLatin1String(attribute)).toULongLong(&ok);
            if (ok)
                value = v;
        });
    }

    // Each element of the section named after a window record updates it.
    void Windows()
    {
        // Visits every child of the section, also those of other options such as BattleOrder; the
        // lookup by tag name sorts out the ones that are windows.
        Each("", [&](const QDomElement &e) {
            const QString name = e.tagName();
            const auto record = m_state.FindWindowOption(name);
            if (!record)
                return;
            // A copy is filled and handed back, so the record that was found is not altered here,
            // and fields the file does not hold, such as the id, carry over.
            auto updated = std::make_shared<GameWindowOption>(*record);
            // All five values are taken from the element. A missing attribute gives 0, not the
            // default place built earlier.
            updated->open = IntAttr(e, QStringLiteral("Open")) != 0;
            updated->x = IntAttr(e, QStringLiteral("X"));
            updated->y = IntAttr(e, QStringLiteral("Y"));
            updated->w = IntAttr(e, QStringLiteral("W"));
            updated->h = IntAttr(e, QStringLiteral("H"));
            m_state.SetWindowOption(name, updated);
        });
    }
    // Channel numbers, ';' between them, gathered from every element.
    void Channels(QVector<uint8_t> &channels)
    {
        // Appends to what the list already holds and keeps duplicates. Open="1;;3" adds 1 and 3,
        // as empty parts are dropped.
        Each("Channels", [&](const QDomElement &e) {
            const QStringList parts = e.attribute(QStringLiteral("Open")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            for (const QString &part : parts) {
                bool ok = false;
                const int v = part.toInt(&ok);
                // A part that is no number is added as channel 0 instead of being left out.
                channels.push_back(uint8_t(ok ? v : 0));
            }
        });
    }
    // Any element with the Id of a shortcut action rebinds it.
    void Shortcuts()
    {
        Each("", [&](const QDomElement &e) {
            // The shortcut is changed in place through the shared pointer, so the default table
            // must exist before this runs; an Id without an entry there is passed over.
            const auto shortcut = m_options.GetShortcut(IntAttr(e, QStringLiteral("Id")));
            if (!shortcut)
                return;
            shortcut->key = IntAttr(e, QStringLiteral("Key"));
            shortcut->mouseButton = 0;
            // An action has a key or a mouse button, never both: the mere presence of MouseButton
            // clears the key. If the button is not bindable, the action ends with neither.
            if (e.hasAttribute(QStringLiteral("MouseButton"))) {
                shortcut->key = 0;
                const int button = IntAttr(e, QStringLiteral("MouseButton"));
                shortcut->mouseButton = uint8_t(Shortcut::IsBindableMouseButton(button) ? button : 0);
            }
            shortcut->control = IntAttr(e, QStringLiteral("Control")) != 0;
            shortcut->shift = IntAttr(e, QStringLiteral("Shift")) != 0;
            shortcut->alt = IntAttr(e, QStringLiteral("Alt")) != 0;
        });
    }
    // Every Tracker's Id that names a monster marks it tracked; others are
    // ignored.
    void TrackedMonsters()
    {
        // Only sets marks: a monster the file does not list keeps the mark it had.
        Each("Tracker", [&](const QDomElement &e) {
            bool ok = false;
            const uint id = e.attribute(QStringLiteral("Id")).toUInt(&ok);
            // Tested here because IntAttr would turn an unreadable Id into 0 and could mark the
            // monster with that number.
            if (!ok)
                return;
            if (const auto mob = BestiaryDatabase::Instance().GetMob(id))
                mob->tracked = 1;
        });
    }
    // The Name of every element inside every List, untrimmed.
    void IgnoreList(QStringList &names)
    {
        // Names are added to those already in the list. The tag of the inner elements is not
        // checked, and one without a Name adds an empty entry.
        Each("List", [&](const QDomElement &list) {
            for (QDomElement c = list.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
                names.push_back(c.attribute(QStringLiteral("Name")));
        });
    }

private:
    // Calls f on each element of that name in the current sections (only
    // the first of each section when the section says so), on the sections
    // themselves for none, and on every child for "".
    template <typename F> void Each(const char *element, F &&f)
    {
        for (QDomElement section = m_root.firstChildElement(m_section); !section.isNull();
             section = section.nextSiblingElement(m_section)) {
            // Has to be tested before the name is made: a null pointer would become an empty name,
            // which matches every child.
            if (!element) {
                f(section);
                continue;
            }
            const QString name = QLatin1String(element);
            for (QDomElement e = section.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name)) {
                f(e);
                // Leaves only the inner loop. A second section of the same name is still read, and
                // its first element then overrides the earlier one.
                if (m_children == FirstOfEachName)
                    break;
            }
        }
    }

    QDomElement m_root;
    GameState &m_state;
    OptionsFile &m_options;
    QString m_section;
    Children m_children = EveryOfEachName;
};

// Writes the options into a document: each section as it comes, each
// element where its first line puts it.
class OptionsWriter
{
public:
    // The document must already have its root element. DOM elements are handles on shared nodes,
    // so what is added through m_root appears in the document.
    OptionsWriter(QDomDocument &document, const GameState &state, const OptionsFile &options)
        : m_document(document), m_root(document.documentElement()), m_state(state), m_options(options) {}

    // Appends a new element with every call, so the walk should name a section once. The mode
    // matters only for reading and is accepted to keep the calls alike.
    void Section(const char *name, Children = EveryOfEachName) { m_section = Child(m_root, QLatin1String(name)); }

    // The unnamed last parameter is the reader's fallback, which writing has no use for; it is
    // there so that the walk compiles with both classes. Number and Choice do the same.
    void Switch(const char *element, const char *attribute, bool value, bool = false)
    {
        Element(element).setAttribute(QLatin1String(attribute), value ? 1 : 0);
    }
    void Number(const char *element, const char *attribute, int32_t value, int = 0)
    {
        Element(element).setAttribute(QLatin1String(attribute), value);
    }
    // Limits are applied on reading only; this and the next two write the value as it stands.
    void Byte(const char *element, const char *attribute, uint8_t value) { Number(element, attribute, value); }
    void Choice(const char *element, const char *attribute, uint8_t value, int) { Number(element, attribute, value); }
    void Opacity(const char *element, const char *attribute, int32_t value) { Number(element, attribute, value); }
    void Decimal(const char *element, const char *attribute, float value)
    {
        // Six significant digits hide the rounding noise of a float: 1.1f becomes "1.1" and not
        // "1.10000002". The text does not depend on the locale, which toFloat relies on when
        // reading.
        Element(element).setAttribute(QLatin1String(attribute), QString::number(double(value), 'g', 6));
    }
    void Colour(const char *element, const QColor &value)
    {
        // The alpha of the colour is not stored.
        QDomElement e = Element(element);
        e.setAttribute(QStringLiteral("Red"), value.red());
        e.setAttribute(QStringLiteral("Green"), value.green());
        e.setAttribute(QStringLiteral("Blue"), value.blue());
    }
    void Percents(const char *element, const int32_t (&values)[4])
    {
        QDomElement e = Element(element);
        // Tells ReadPercentAttribute that the numbers are percents; without it a saved 1 would
        // come back as 100.
        e.setAttribute(QStringLiteral("Unit"), QStringLiteral("Percent"));
        for (int i = 0; i < 4; ++i)
            e.setAttribute(QLatin1String(kOrigins[i]), values[i]);
    }
    void Text(const char *element, const char *attribute, const QString &value)
    {
        Element(element).setAttribute(QLatin1String(attribute), value);
    }
    void KeptText(const char *element, const char *attribute, const QString &value)
    {
        Text(element, attribute, value);
    }
    void KeptNumber(const char *element, const char *attribute, quint64 value)
    {
        Text(element, attribute, QString::number(value));
    }

    void Windows()
    {
        for (const auto &w : m_state.settings.windows) {
            // The name becomes the tag, so a record without one cannot be written.
            if (!w || w->name.isEmpty())
                continue;
            QDomElement e = Child(m_section, w->name);
            e.setAttribute(QStringLiteral("Open"), w->open ? 1 : 0);
            e.setAttribute(QStringLiteral("X"), w->x);
            e.setAttribute(QStringLiteral("Y"), w->y);
            e.setAttribute(QStringLiteral("W"), w->w);
            e.setAttribute(QStringLiteral("H"), w->h);
        }
    }
    void Channels(const QVector<uint8_t> &channels)
    {
        QStringList parts;
        for (uint8_t c : channels)
            parts << QString::number(c);
        // Channels 1 and 3 give "1;3". An empty list gives an empty attribute, which the reader
        // turns back into no channels.
        Child(m_section, QStringLiteral("Channels")).setAttribute(QStringLiteral("Open"), parts.join(QLatin1Char(';')));
    }
    void Shortcuts()
    {
        // Every binding is written, also the unchanged ones, so a later change in the default
        // table does not reach a player who has a saved file.
        for (const auto &sc : m_options.Shortcuts()) {
            if (!sc)
                continue;
            QDomElement e = Child(m_section, QStringLiteral("Shortcut"));
            e.setAttribute(QStringLiteral("Id"), sc->id);
            const bool mouse = sc->IsMouseBinding();
            e.setAttribute(QStringLiteral("Key"), mouse ? 0 : sc->key);
            // Written for mouse bindings only: the reader takes the attribute itself as the sign
            // of one, and a MouseButton of 0 on a key binding would wipe its key.
            if (mouse)
                e.setAttribute(QStringLiteral("MouseButton"), sc->mouseButton);
            e.setAttribute(QStringLiteral("Control"), sc->control ? 1 : 0);
            e.setAttribute(QStringLiteral("Shift"), sc->shift ? 1 : 0);
            e.setAttribute(QStringLiteral("Alt"), sc->alt ? 1 : 0);
        }
    }
    // One Tracker per tracked monster, in ascending id, so the file is stable.
    void TrackedMonsters()
    {
        for (const auto &[id, mob] : BestiaryDatabase::Instance().Monsters())
            if (mob->tracked)
                Child(m_section, QStringLiteral("Tracker")).setAttribute(QStringLiteral("Id"), QString::number(id));
    }
    void IgnoreList(const QStringList &names)
    {
        // The List is made even without names. Each name has its own element, so no separator can
        // clash with a character in it.
        QDomElement list = Child(m_section, QStringLiteral("List"));
        for (const QString &name : names)
            Child(list, QStringLiteral("Char")).setAttribute(QStringLiteral("Name"), name);
    }

private:
    // Always appends, even if the parent has a child of that name, as the repeated Shortcut,
    // Tracker and Char elements need.
    QDomElement Child(QDomElement &parent, const QString &name)
    {
        QDomElement e = m_document.createElement(name);
        parent.appendChild(e);
        return e;
    }
    // The section itself for none; the section's element of that name,
    // made at the end of it the first time.
    QDomElement Element(const char *element)
    {
        if (!element)
            return m_section;
        const QString name = QLatin1String(element);
        // Finds the first element of the name, whichever call made it; this is how several options
        // come to share one element.
        const QDomElement e = m_section.firstChildElement(name);
        return e.isNull() ? Child(m_section, name) : e;
    }

    QDomDocument &m_document;
    QDomElement m_root;
    // A null element until the first Section call, so no option can be written before it.
    QDomElement m_section;
    const GameState &m_state;
    const OptionsFile &m_options;
};

} // namespace

// ---------------------------------------------------------------- reading

void OptionsFile::Read(GameState &state)
{
    // Everything up to the shortcuts sets defaults and has to run before the file is applied,
    // because an option whose element is missing keeps the value it has at that moment.
    GameSettings &s = state.settings;
    std::fill(std::begin(s.missileOpacity), std::end(s.missileOpacity), 100);
    std::fill(std::begin(s.effectOpacity), std::end(s.effectOpacity), 100);
    // A primary screen exists only under a GUI application. With a plain core application, or
    // none, the cast gives null and the windows are placed from an empty size.
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    BuildDefaultWindows(s, screen ? screen->geometry().size() : QSize());
    s.minimapZoom = 1.0f;
    s.bigmapZoom = 2;
    // The reader only rebinds actions already in the table, so it has to be filled first.
    SetDefaultShortcuts();

    QDomDocument options;
    // Without a readable options file the defaults stand and the language file is not looked at
    // either.
    if (!XmlFile::Read(OptionsPath(), kOptionsRoot, options))
        return;
    OptionsReader reader(options.documentElement(), state, *this);
    EveryOption(reader, s, SoundManager::Instance(), *this);

    QDomDocument settings;
    if (!XmlFile::Read(SettingsPath(), kOptionsRoot, settings))
        return;
    // The language is an attribute of the second file's root; if it is missing, 0 is passed.
    state.LoadMessages(uint8_t(IntAttr(settings.documentElement(), QStringLiteral("Language"))), true);
}

// Reads this one value straight from the file, without a game state and without changing any
// setting. A missing file, section or Font element gives true, but a Font without Size gives
// false, as the full reading does.
bool OptionsFile::PreReadFontSize()
{
    QDomDocument doc;
    if (!XmlFile::Read(OptionsPath(), kOptionsRoot, doc))
        return true;
    const QDomElement root = doc.documentElement();
    const QDomElement font =
        root.firstChildElement(QStringLiteral("Graphics")).firstChildElement(QStringLiteral("Font"));
    if (font.isNull())
        return true;
    return IntAttr(font, QStringLiteral("Size")) != 0;
}

// ---------------------------------------------------------------- writing

bool OptionsFile::Write(const GameState &state) const
{
    // A missing data folder would silently lose every setting.
    QDir().mkpath(QFileInfo(OptionsPath()).path());
    // Built anew and not from the old file, so elements that the walk does not know are gone after
    // a save.
    QDomDocument options = XmlFile::Create(kOptionsRoot);
    OptionsWriter writer(options, state, *this);
    // The state and the sound manager are passed as const, so the shared walk cannot change a
    // value while saving.
    EveryOption(writer, state.settings, static_cast<const SoundManager &>(SoundManager::Instance()), *this);
    // If this save fails, the language file is not written.
    if (!XmlFile::Save(OptionsPath(), options))
        return false;

    QDomDocument settings = XmlFile::Create(kOptionsRoot);
    QDomElement root = settings.documentElement();
    root.setAttribute(QStringLiteral("Version"), 149);
    root.setAttribute(QStringLiteral("Language"), state.GetLanguage());
    return XmlFile::Save(SettingsPath(), settings);
}

// Saves the current game state; without one nothing is written and the files stay as they are.
void OptionsFile::Write()
{
    const GameState *state = GameState::Current();
    if (state)
        Write(*state);
}

// ---------------------------------------------------------------- shortcuts

void OptionsFile::SetDefaultShortcuts()
{
    // Puts a new Shortcut object under every default id, so a pointer taken from the table earlier
    // no longer refers to the entry in use.
    for (const DefaultBinding &d : kDefaultShortcuts)
        m_shortcuts.insert(d.id, std::make_shared<Shortcut>(d.id, d.textId, d.key, d.control, d.shift, d.alt));
}

// All three modifiers must match exactly: Control with Space finds action 50 and not 22, which is
// bound to Space alone. If two actions share a binding, the first in the table's order wins.
uint8_t OptionsFile::FindShortcutAction(int key, bool control, bool shift, bool alt) const
{
    // Key 0 marks an action without a key, so looking for it would find the first unbound one.
    if (key == 0)
        return kNoAction;
    // Records with a mouse button are passed over here and left to FindMouseShortcutAction.
    for (const auto &sc : m_shortcuts)
        if (sc && sc->mouseButton == 0 && sc->key == key && sc->control == control && sc->shift == shift &&
            sc->alt == alt)
            return uint8_t(sc->id);
    return kNoAction;
}

uint8_t OptionsFile::FindMouseShortcutAction(int button, bool control, bool shift, bool alt) const
{
    // Buttons that cannot be bound are refused before the search, by the same test that the reader
    // applies to the file.
    if (!Shortcut::IsBindableMouseButton(button))
        return kNoAction;
    // The key is not compared, because a record with a mouse button is a mouse binding.
    for (const auto &sc : m_shortcuts)
        if (sc && sc->mouseButton == button && sc->control == control && sc->shift == shift && sc->alt == alt)
            return uint8_t(sc->id);
    return kNoAction;
}

QString OptionsFile::ShortcutText(const Shortcut &shortcut)
{
    return Binding::Text(shortcut.key, shortcut.mouseButton, shortcut.control, shortcut.shift, shortcut.alt);
}
