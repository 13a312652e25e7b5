/*
 * Loads the client's options from data/korvalithe.xml and the language number from
 * data/korvaoption.xml, and writes both back. Read first sets defaults for window places,
 * opacities, zooms and shortcuts, then ReadOptions lays the file's sections over them, so a
 * missing section leaves what was there. BuildOptionsDocument is its counterpart, and the two must
 * agree on element and attribute names. Values go to GameState's settings, the SoundManager
 * singleton and this object's own login and shortcut members. The shortcuts kept here also answer
 * which action a key or mouse button stands for.
 */
#include "settings/OptionsFile.h"

#include "core/GameState.h"
#include "core/SoundManager.h"
#include "settings/XmlFile.h"
#include "ui/main/MainWindow.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QSaveFile>
#include <QScreen>

#include <algorithm>

namespace {

// Root tag of both files; a document with any other root is refused on reading.
const QString kOptionsRoot = QStringLiteral("Options");

// The fallback serves a missing attribute only. One that is present but not a number gives 0: with
// absent = 40, no Distance gives 40 while Distance="abc" or Distance="" gives 0.
int IntAttr(const QDomElement &e, const QString &name, int absent = 0)
{
    if (!e.hasAttribute(name))
        return absent;
    bool ok = false;
    const int v = e.attribute(name).toInt(&ok);
    return ok ? v : 0;
}

// Any number but 0 counts as on, so "2" is true. Text such as "true" is not a number and reads as
// off, even where a missing attribute would mean on.
bool SwitchAttr(const QDomElement &e, const QString &name, bool absent = false)
{
    return IntAttr(e, name, absent ? 1 : 0) != 0;
}

bool Checked(const QDomElement &e) { return SwitchAttr(e, QStringLiteral("Checked")); }

// A missing channel counts as 0. The clamp keeps each one in the range QColor accepts, as a single
// value outside 0 to 255 would make the whole colour invalid: Red="300" becomes 255.
QColor ColourAttrs(const QDomElement &e)
{
    auto channel = [&](const char *name) { return std::clamp(IntAttr(e, QLatin1String(name)), 0, 255); };
    return QColor(channel("Red"), channel("Green"), channel("Blue"));
}

// The element is appended before it has attributes. That works because QDomElement is a handle to
// shared data, so attributes set later on the returned copy still land in the document.
QDomElement Child(QDomDocument &doc, QDomElement &parent, const QString &name)
{
    QDomElement e = doc.createElement(name);
    parent.appendChild(e);
    return e;
}

// Writes 1 or 0 rather than true or false, since SwitchAttr understands numbers only.
void SetSwitch(QDomElement &e, const QString &name, bool value) { e.setAttribute(name, value ? 1 : 0); }

void SetColour(QDomElement &e, const QColor &c)
{
    e.setAttribute(QStringLiteral("Red"), c.red());
    e.setAttribute(QStringLiteral("Green"), c.green());
    e.setAttribute(QStringLiteral("Blue"), c.blue());
}

void CheckedChild(QDomDocument &doc, QDomElement &parent, const QString &name, bool value)
{
    QDomElement e = Child(doc, parent, name);
    SetSwitch(e, QStringLiteral("Checked"), value);
}

// Attribute names for the four entries of missileOpacity and effectOpacity. The position is the
// array index for both reading and writing, so reordering the names would attach saved values to
// other origins.
const char *const kOrigins[4] = {"YourSelf", "Others", "Monsters", "Server"};

// One row of the default shortcut table. The key is a plain Qt::Key number with the modifiers kept
// apart, the same form in which the lookups compare them.
struct DefaultBinding
{
    int id;
    int textId;
    int key;
    bool control, shift, alt;
};

// The ids run from 0 in row order and are what the options file stores, so renumbering would move
// players' saved bindings to other actions. No two rows share both key and modifiers, which
// matters because a lookup returns the first match. If kActions grew without a new row here, the
// spare rows would be filled with zeros and claim id 0 with no key.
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

// Start state of one window. The name doubles as the element tag under Client, so it must be a
// valid XML name and must stay the same for saved places to be found again.
struct WindowDefault
{
    uint8_t id;
    const char *name;
    bool open;
};

// The ids are not continuous: 16 is followed by 18. An id must therefore not be taken for a
// position in this table or in settings.windows.
const WindowDefault kWindows[] = {
    {0, "Chat", true},     {1, "Minimap", true},   {2, "Bigmap", false},  {3, "Battle", true},
    {4, "Party", false},   {5, "Inventory", true}, {6, "Bag1", false},    {7, "Bag2", false},
    {8, "Bag3", false},    {9, "Bag4", false},     {10, "Bag5", false},   {11, "Quiver", false},
    {12, "Tile", false},   {13, "Loot", false},    {14, "Vip", false},    {15, "Info", false},
    {16, "Tracker", false}, {18, "TrackerDrop", false},
};

// Reads an options document whose root is Options; false for a missing,
// unreadable, damaged or foreign file, which then leaves the defaults.
bool ReadOptionsDocument(const QString &path, QDomDocument &doc)
{
    return XmlFile::Read(path, kOptionsRoot, doc);
}

} // namespace

// Both paths are relative, so they depend on the working directory of the process.
QString OptionsFile::OptionsPath() { return QStringLiteral("data/korvalithe.xml"); }
QString OptionsFile::SettingsPath() { return QStringLiteral("data/korvaoption.xml"); }

// Replaces the whole window list with fresh records, so it has to run before the saved places are
// read. Windows at the right edge are placed by subtracting from the screen width, which keeps
// them there at any resolution.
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
        // On a 1920 x 1080 screen the chat lands at 90, 827, the minimap at 1708, 22, the
        // inventory at 1714, 227 and the loot window at 857, 100.
        switch (d.id) {
        case WindowChat: w->x = 90; w->y = sh - 253; break;
        case WindowMinimap: w->x = sw - 212; w->y = 22; break;
        case WindowBigmap: w->x = 90; w->y = 20; break;
        case WindowInventory: w->x = sw - 206; w->y = 227; break;
        case WindowLoot: w->x = sw / 2 - 103; w->y = 100; break;
        case WindowInfo: w->x = sw / 2 - 326; w->y = 200; break;
        // These four share one place and are the only ones given a size here: at a width of 1920,
        // x is 1714 and the 206 wide window ends exactly at the edge.
        case WindowBattle:
        case WindowParty:
        case WindowTracker:
        case WindowTrackerDrop:
            w->x = sw - 206; w->y = 488; w->w = 206; w->h = 115;
            break;
        // The remaining windows keep the position and size that a new GameWindowOption starts
        // with.
        default: break;
        }
        settings.windows.push_back(w);
    }
}

// Gives an opacity from 0 to 100. A missing or unreadable value means fully opaque, unlike
// IntAttr, which would turn unreadable text into 0 and hide the graphics.
int OptionsFile::ReadPercentAttribute(const QDomElement &element, const QString &name)
{
    bool ok = false;
    int value = element.attribute(name).toInt(&ok);
    if (!element.hasAttribute(name) || !ok)
        value = 100;
    // Without Unit="Percent" the value 1 is taken as a switch that is on, hence 100. So "1" alone
    // gives 100, "1" with the unit gives 1, and "0" or "40" come out the same either way.
    if (element.attribute(QStringLiteral("Unit")) != QLatin1String("Percent") && value == 1)
        value = 100;
    return std::clamp(value, 0, 100);
}

// ---------------------------------------------------------------- reading

void OptionsFile::Read(GameState &state)
{
    GameSettings &s = state.settings;
    // Defaults come first because ReadOptions touches only what the file mentions. Windows and
    // shortcuts must even exist by then: it looks them up by name or id and changes them, but
    // creates none.
    std::fill(std::begin(s.missileOpacity), std::end(s.missileOpacity), 100);
    std::fill(std::begin(s.effectOpacity), std::end(s.effectOpacity), 100);
    // The primary screen may be asked for only when the running application is a GUI one; under a
    // plain QCoreApplication the cast gives null and no screen is used.
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    BuildDefaultWindows(s, screen ? screen->geometry().size() : QSize());
    s.minimapZoom = 1.0f;
    s.bigmapZoom = 2;
    SetDefaultShortcuts();

    QDomDocument doc;
    // Leaves the defaults set above in place. The language file is then not looked at either, and
    // no messages are loaded from here.
    if (!ReadOptionsDocument(OptionsPath(), doc))
        return;
    ReadOptions(doc.documentElement(), state);

    QDomDocument settingsDoc;
    if (!ReadOptionsDocument(SettingsPath(), settingsDoc))
        return;
    const QDomElement settingsRoot = settingsDoc.documentElement();
    // Only the Language attribute of the second file is used; without it the language number is 0.
    state.LoadMessages(uint8_t(IntAttr(settingsRoot, QStringLiteral("Language"))), true);
}

// Walks the sections in document order and picks each by its tag, so their order in the file is
// free and unknown ones are skipped. A setting whose element is absent keeps its value. Once the
// element is there, its missing attributes mostly become 0 or off, except where a fallback is
// passed along.
void OptionsFile::ReadOptions(const QDomElement &root, GameState &state)
{
    GameSettings &s = state.settings;
    SoundManager &sound = SoundManager::Instance();
    for (QDomElement section = root.firstChildElement(); !section.isNull();
         section = section.nextSiblingElement()) {
        const QString sectionName = section.tagName();
        if (sectionName == QLatin1String("Login")) {
            // User name and remember flag are members of this object, not part of the game
            // settings. A missing User gives an empty name.
            user = section.attribute(QStringLiteral("User"));
            remember = SwitchAttr(section, QStringLiteral("Remember"));
        } else if (sectionName == QLatin1String("Bestiary")) {
            // Tracked monsters come with the bestiary database.
        } else if (sectionName == QLatin1String("Client")) {
            for (QDomElement e = section.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
                const QString name = e.tagName();
                if (name == QLatin1String("Channels")) {
                    // Skipping empty parts makes Open="" mean no channels and "1;;5" mean 1 and 5.
                    // A part that is no number is still added, as 0. The numbers are appended to
                    // those already in the list.
                    const QStringList parts =
                        e.attribute(QStringLiteral("Open")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
                    for (const QString &part : parts) {
                        bool ok = false;
                        const int v = part.toInt(&ok);
                        s.openChannels.push_back(uint8_t(ok ? v : 0));
                    }
                    // Channels is no window, so the window lookup and the name checks below are
                    // passed over.
                    continue;
                }
                // The tag itself is the window's name. Tags such as BattleOrder that name no
                // window simply find no record and go on to the checks below.
                if (auto record = state.FindWindowOption(name)) {
                    // The changes are made on a copy that is then handed over through
                    // SetWindowOption, so the record found here, which others may share, is not
                    // altered halfway. The attributes are all read anew: one without W or H gets 0
                    // there, not its default size.
                    auto updated = std::make_shared<GameWindowOption>(*record);
                    updated->open = SwitchAttr(e, QStringLiteral("Open"));
                    updated->x = IntAttr(e, QStringLiteral("X"));
                    updated->y = IntAttr(e, QStringLiteral("Y"));
                    updated->w = IntAttr(e, QStringLiteral("W"));
                    updated->h = IntAttr(e, QStringLiteral("H"));
                    state.SetWindowOption(name, updated);
                }
                // This is not an else of the window lookup on purpose: the Minimap and Bigmap
                // elements carry both a window place and settings of their own.
                if (name == QLatin1String("Minimap")) {
                    s.minimapZoom = e.attribute(QStringLiteral("Zoom")).toFloat();
                } else if (name == QLatin1String("Bigmap")) {
                    s.bigmapZoom = IntAttr(e, QStringLiteral("Zoom"));
                    s.bigmapSurface = SwitchAttr(e, QStringLiteral("Surface"));
                    s.bigmapShowMarks = SwitchAttr(e, QStringLiteral("ShowMark"));
                    s.bigmapPartyMembers = SwitchAttr(e, QStringLiteral("PartyMembers"));
                    s.bigmapCentred = SwitchAttr(e, QStringLiteral("Centralized"));
                } else if (name == QLatin1String("BattleOrder")) {
                    s.battleOrder = uint8_t(IntAttr(e, QStringLiteral("Order")));
                    s.battleFollow = SwitchAttr(e, QStringLiteral("Follow"));
                } else if (name == QLatin1String("BattleFilter")) {
                    // The attributes count from 1 and the array from 0: Filter1 is battleFilter[0]
                    // and Filter6 is battleFilter[5].
                    for (int i = 0; i < 6; ++i)
                        s.battleFilter[i] = SwitchAttr(e, QStringLiteral("Filter%1").arg(i + 1));
                }
            }
        } else if (sectionName == QLatin1String("Graphics")) {
            for (QDomElement e = section.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
                const QString name = e.tagName();
                if (name == QLatin1String("GameScreenCenter"))
                    s.gameScreenCenter = Checked(e);
                else if (name == QLatin1String("FullScreenMode"))
                    s.fullScreen = Checked(e);
                else if (name == QLatin1String("VSync"))
                    s.vsync = Checked(e);
                else if (name == QLatin1String("Lighting"))
                    s.lighting = Checked(e);
                else if (name == QLatin1String("DrawOnlyYourFloor"))
                    s.onlyOwnFloor = Checked(e);
                else if (name == QLatin1String("DrawMissile") || name == QLatin1String("Effect")) {
                    // Both elements have the same four origin attributes, so one loop serves them
                    // and only the target array differs.
                    int32_t *target = name == QLatin1String("Effect") ? s.effectOpacity : s.missileOpacity;
                    for (int i = 0; i < 4; ++i)
                        target[i] = ReadPercentAttribute(e, QLatin1String(kOrigins[i]));
                } else if (name == QLatin1String("Itens")) {
                    // Itens is the spelling stored in the file. BuildOptionsDocument uses it too,
                    // and changing it on one side alone would lose these three switches.
                    s.itemTier = SwitchAttr(e, QStringLiteral("Tier"));
                    s.itemRarity = SwitchAttr(e, QStringLiteral("Rarity"));
                    s.itemLevel = SwitchAttr(e, QStringLiteral("Level"));
                } else if (name == QLatin1String("Font"))
                    s.fontSize = SwitchAttr(e, QStringLiteral("Size"));
                else if (name == QLatin1String("MonitorDefault"))
                    s.monitorDefault = Checked(e);
                else if (name == QLatin1String("Shaders"))
                    s.shaders = Checked(e);
                else if (name == QLatin1String("CorpseOpen"))
                    s.corpseOpen = Checked(e);
                else if (name == QLatin1String("Cursor"))
                    s.cursorSize = uint8_t(IntAttr(e, QStringLiteral("Size")));
            }
        } else if (sectionName == QLatin1String("Display")) {
            // Looks up the first Status element by name instead of looping, as this section has no
            // other child that is read.
            const QDomElement e = section.firstChildElement(QStringLiteral("Status"));
            if (!e.isNull()) {
                s.statusBackground = SwitchAttr(e, QStringLiteral("ShowBackground"));
                s.statusDistance = IntAttr(e, QStringLiteral("Distance"), 40);
                // The range is checked on the full int before it is narrowed to eight bits. 257
                // thus falls back to 0, whereas narrowing first would have turned it into a valid
                // looking 1.
                const int position = IntAttr(e, QStringLiteral("Position"));
                s.statusPosition = uint8_t(position < 0 || position > 2 ? 0 : position);
            }
        } else if (sectionName == QLatin1String("Sound")) {
            // Sound options go straight into the SoundManager singleton, not into the game
            // settings; BuildOptionsDocument takes them from there again.
            for (QDomElement e = section.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
                const QString name = e.tagName();
                if (name == QLatin1String("Enabled")) {
                    sound.enabled = Checked(e);
                } else if (name == QLatin1String("Music")) {
                    sound.musicEnabled = Checked(e);
                    sound.musicVolume = IntAttr(e, QStringLiteral("Volume"));
                } else if (name == QLatin1String("Effects")) {
                    sound.effectsEnabled = Checked(e);
                    sound.effectsVolume = IntAttr(e, QStringLiteral("Volume"));
                } else if (name == QLatin1String("Ambient")) {
                    sound.ambientEnabled = Checked(e);
                    sound.ambientVolume = IntAttr(e, QStringLiteral("Volume"));
                }
            }
        } else if (sectionName == QLatin1String("Colors")) {
            // Each colour is fetched by name and assigned only if its element exists, because
            // ColourAttrs on a null element would give black and overwrite the present colour.
            QDomElement e = section.firstChildElement(QStringLiteral("Party"));
            if (!e.isNull())
                s.partyColor = ColourAttrs(e);
            e = section.firstChildElement(QStringLiteral("MouseCursor"));
            if (!e.isNull())
                s.mouseCursorColor = ColourAttrs(e);
            e = section.firstChildElement(QStringLiteral("HpArc"));
            if (!e.isNull()) {
                s.hpArcColor = ColourAttrs(e);
                // Here a missing attribute means on, so an HpArc element with only a colour still
                // uses the default.
                s.hpArcDefault = SwitchAttr(e, QStringLiteral("Default"), true);
            }
            e = section.firstChildElement(QStringLiteral("MpArc"));
            if (!e.isNull())
                s.mpArcColor = ColourAttrs(e);
            e = section.firstChildElement(QStringLiteral("Arc"));
            if (!e.isNull()) {
                s.arcOpacity = IntAttr(e, QStringLiteral("Opacity"), 65);
                s.arcDistance = IntAttr(e, QStringLiteral("Distance"), 15);
            }
            e = section.firstChildElement(QStringLiteral("WindowOpacity"));
            if (!e.isNull()) {
                // A window without its attribute gets 60. What is read passes through
                // ClampOpacityPercent, so the settings take the limited value and not the raw one.
                auto opacity = [&](const char *name) {
                    return ClampOpacityPercent(IntAttr(e, QLatin1String(name), 60));
                };
                s.opacityInventory = opacity("Inventory");
                s.opacityContainer = opacity("Container");
                s.opacityBestiary = opacity("Bestiary");
                s.opacityItemLoot = opacity("ItemLoot");
                s.opacityBattle = opacity("Battle");
            }
        } else if (sectionName == QLatin1String("General")) {
            // Pairs an element name with the settings field it sets, through a pointer to member.
            // A new General switch needs a row here and a matching CheckedChild line in
            // BuildOptionsDocument; with only one of the two it would not survive a restart.
            struct Switch
            {
                const char *name;
                bool GameSettings::*field;
            };
            static const Switch switches[] = {
                {"Highlight", &GameSettings::highlight},
                {"ShowFPS", &GameSettings::showFps},
                {"AutoOpenPrivate", &GameSettings::autoOpenPrivate},
                {"ShowPrivateMessage", &GameSettings::showPrivateMessage},
                {"Timestamps", &GameSettings::timestamps},
                {"ShowMessage", &GameSettings::showMessage},
                {"ShowSpellArea", &GameSettings::showSpellArea},
                {"ShowTutorial", &GameSettings::showTutorial},
                {"ShowMinimapMarks", &GameSettings::showMinimapMarks},
                {"ShowMinimapParty", &GameSettings::showMinimapParty},
                {"PlayerArcs", &GameSettings::playerArcs},
                {"InviteParty", &GameSettings::inviteParty},
                {"InviteTrade", &GameSettings::inviteTrade},
                {"SmartCast", &GameSettings::smartCast},
                {"LootTrackerCounter", &GameSettings::lootTrackerCounter},
            };
            for (QDomElement e = section.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
                const QString name = e.tagName();
                // Char and Creature hold several attributes instead of a single Checked one, so
                // they are read here and kept out of the table.
                if (name == QLatin1String("Char")) {
                    s.ownName = SwitchAttr(e, QStringLiteral("Name"));
                    s.ownHealth = SwitchAttr(e, QStringLiteral("Health"));
                    continue;
                }
                if (name == QLatin1String("Creature")) {
                    s.creatureName = SwitchAttr(e, QStringLiteral("Name"));
                    s.creatureHealth = SwitchAttr(e, QStringLiteral("Health"));
                    s.creatureTarget = SwitchAttr(e, QStringLiteral("Target"));
                    continue;
                }
                // Unknown names match no row and are ignored. The names in the table are distinct,
                // so an element sets at most one field.
                for (const Switch &sw : switches)
                    if (name == QLatin1String(sw.name))
                        s.*(sw.field) = Checked(e);
            }
        } else if (sectionName == QLatin1String("Shortcuts")) {
            for (QDomElement e = section.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
                // Changes the shortcut that SetDefaultShortcuts created, in place. Ids without a
                // shortcut are skipped, and actions the file does not list keep their default
                // keys.
                const auto shortcut = GetShortcut(IntAttr(e, QStringLiteral("Id")));
                if (!shortcut)
                    continue;
                shortcut->key = IntAttr(e, QStringLiteral("Key"));
                // Clears a button left from before, since the key lookup ignores any shortcut that
                // has one.
                shortcut->mouseButton = 0;
                // The mere presence of MouseButton makes this a mouse binding and drops the key,
                // so a shortcut never has both. If the button is not a bindable one, key and
                // button both end as 0 and the action is unbound.
                if (e.hasAttribute(QStringLiteral("MouseButton"))) {
                    shortcut->key = 0;
                    const int button = IntAttr(e, QStringLiteral("MouseButton"));
                    shortcut->mouseButton = uint8_t(Shortcut::IsBindableMouseButton(button) ? button : 0);
                }
                shortcut->control = SwitchAttr(e, QStringLiteral("Control"));
                shortcut->shift = SwitchAttr(e, QStringLiteral("Shift"));
                shortcut->alt = SwitchAttr(e, QStringLiteral("Alt"));
            }
        } else if (sectionName == QLatin1String("Ignore")) {
            s.ignoreActive = SwitchAttr(section, QStringLiteral("Active"));
            s.ignorePrivate = SwitchAttr(section, QStringLiteral("Private"));
            s.ignoreFriendsExempt = SwitchAttr(section, QStringLiteral("Friends"));
            // Accepts several List elements and any child tag inside them; only the Name attribute
            // counts. The names are appended to the present ignore list.
            for (QDomElement list = section.firstChildElement(QStringLiteral("List")); !list.isNull();
                 list = list.nextSiblingElement(QStringLiteral("List")))
                for (QDomElement c = list.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
                    s.ignoreList.push_back(c.attribute(QStringLiteral("Name")));
        } else if (sectionName == QLatin1String("Connection")) {
            // The present value is passed as the fallback, so a missing attribute changes nothing.
            // An attribute that is there but empty does replace it with an empty text. The two
            // addresses below and the image key work the same way.
            s.loginServerAddress =
                section.attribute(QStringLiteral("LoginServerAddress"), s.loginServerAddress);
            s.deviceFormUrl = section.attribute(QStringLiteral("DeviceFormUrl"), s.deviceFormUrl);
            s.webSiteUrl = section.attribute(QStringLiteral("WebSiteUrl"), s.webSiteUrl);
        } else if (sectionName == QLatin1String("Presence")) {
            bool ok = false;
            // Parsed as an unsigned 64 bit number because IntAttr would fail on ids beyond the int
            // range and give 0. An unreadable id leaves the present one.
            const quint64 id = section.attribute(QStringLiteral("AppId")).toULongLong(&ok);
            if (ok)
                s.presenceAppId = id;
            s.presenceImageKey = section.attribute(QStringLiteral("ImageKey"), s.presenceImageKey);
        }
    }
}

// Fetches the font size switch alone, without a GameState or any change to this object, by parsing
// the options file separately. It answers true when the file or the Font element is missing.
bool OptionsFile::PreReadFontSize()
{
    QDomDocument doc;
    if (!ReadOptionsDocument(OptionsPath(), doc))
        return true;
    const QDomElement root = doc.documentElement();
    // Needs no check in between: asking a null element for a child gives another null element, so
    // a missing Graphics section is caught by the test below as well.
    const QDomElement font =
        root.firstChildElement(QStringLiteral("Graphics")).firstChildElement(QStringLiteral("Font"));
    if (font.isNull())
        return true;
    // With a Font element that has no Size, the answer is false, the same as ReadOptions would
    // store.
    return IntAttr(font, QStringLiteral("Size")) != 0;
}

// ---------------------------------------------------------------- writing

QByteArray OptionsFile::BuildOptionsDocument(const GameState &state) const
{
    // Builds the complete document in memory from the settings, the sound manager and this
    // object's members, touching no file. Nothing is carried over from the existing file, so an
    // element not written here is gone after the next save.
    const GameSettings &s = state.settings;
    const SoundManager &sound = SoundManager::Instance();
    QDomDocument doc;
    // The declaration has to be the first node of the document. Its encoding must agree with the
    // toUtf8 at the end.
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = doc.createElement(kOptionsRoot);
    doc.appendChild(root);

    QDomElement client = Child(doc, root, QStringLiteral("Client"));
    QDomElement order = Child(doc, client, QStringLiteral("BattleOrder"));
    order.setAttribute(QStringLiteral("Order"), s.battleOrder);
    SetSwitch(order, QStringLiteral("Follow"), s.battleFollow);
    QDomElement filter = Child(doc, client, QStringLiteral("BattleFilter"));
    for (int i = 0; i < 6; ++i)
        SetSwitch(filter, QStringLiteral("Filter%1").arg(i + 1), s.battleFilter[i]);
    for (const auto &w : s.windows) {
        // An unnamed record cannot be written, as its name is the element tag.
        if (!w || w->name.isEmpty())
            continue;
        QDomElement e = Child(doc, client, w->name);
        SetSwitch(e, QStringLiteral("Open"), w->open);
        e.setAttribute(QStringLiteral("X"), w->x);
        e.setAttribute(QStringLiteral("Y"), w->y);
        e.setAttribute(QStringLiteral("W"), w->w);
        e.setAttribute(QStringLiteral("H"), w->h);
        if (w->name == QLatin1String("Minimap")) {
            // Six significant digits, with a point as the decimal sign whatever the system's
            // locale: 1.0 is written as "1" and 1.25 as "1.25", which toFloat reads back.
            e.setAttribute(QStringLiteral("Zoom"), QString::number(double(s.minimapZoom), 'g', 6));
        } else if (w->name == QLatin1String("Bigmap")) {
            e.setAttribute(QStringLiteral("Zoom"), s.bigmapZoom);
            SetSwitch(e, QStringLiteral("Surface"), s.bigmapSurface);
            SetSwitch(e, QStringLiteral("ShowMark"), s.bigmapShowMarks);
            SetSwitch(e, QStringLiteral("PartyMembers"), s.bigmapPartyMembers);
            SetSwitch(e, QStringLiteral("Centralized"), s.bigmapCentred);
        }
    }
    QStringList channels;
    // Joins the channel numbers with semicolons: 0 and 4 become "0;4", and an empty list gives an
    // empty Open, which reads back as no channels.
    for (uint8_t c : s.openChannels)
        channels << QString::number(c);
    Child(doc, client, QStringLiteral("Channels"))
        .setAttribute(QStringLiteral("Open"), channels.join(QLatin1Char(';')));

    QDomElement general = Child(doc, root, QStringLiteral("General"));
    CheckedChild(doc, general, QStringLiteral("Highlight"), s.highlight);
    CheckedChild(doc, general, QStringLiteral("ShowFPS"), s.showFps);
    CheckedChild(doc, general, QStringLiteral("AutoOpenPrivate"), s.autoOpenPrivate);
    CheckedChild(doc, general, QStringLiteral("ShowPrivateMessage"), s.showPrivateMessage);
    CheckedChild(doc, general, QStringLiteral("Timestamps"), s.timestamps);
    CheckedChild(doc, general, QStringLiteral("ShowMessage"), s.showMessage);
    QDomElement ownChar = Child(doc, general, QStringLiteral("Char"));
    SetSwitch(ownChar, QStringLiteral("Name"), s.ownName);
    SetSwitch(ownChar, QStringLiteral("Health"), s.ownHealth);
    QDomElement creature = Child(doc, general, QStringLiteral("Creature"));
    SetSwitch(creature, QStringLiteral("Name"), s.creatureName);
    SetSwitch(creature, QStringLiteral("Health"), s.creatureHealth);
    SetSwitch(creature, QStringLiteral("Target"), s.creatureTarget);
    CheckedChild(doc, general, QStringLiteral("ShowSpellArea"), s.showSpellArea);
    CheckedChild(doc, general, QStringLiteral("ShowTutorial"), s.showTutorial);
    CheckedChild(doc, general, QStringLiteral("ShowMinimapMarks"), s.showMinimapMarks);
    CheckedChild(doc, general, QStringLiteral("ShowMinimapParty"), s.showMinimapParty);
    CheckedChild(doc, general, QStringLiteral("PlayerArcs"), s.playerArcs);
    CheckedChild(doc, general, QStringLiteral("InviteParty"), s.inviteParty);
    CheckedChild(doc, general, QStringLiteral("InviteTrade"), s.inviteTrade);
    CheckedChild(doc, general, QStringLiteral("SmartCast"), s.smartCast);
    CheckedChild(doc, general, QStringLiteral("LootTrackerCounter"), s.lootTrackerCounter);

    QDomElement display = Child(doc, root, QStringLiteral("Display"));
    QDomElement status = Child(doc, display, QStringLiteral("Status"));
    SetSwitch(status, QStringLiteral("ShowBackground"), s.statusBackground);
    status.setAttribute(QStringLiteral("Distance"), s.statusDistance);
    status.setAttribute(QStringLiteral("Position"), s.statusPosition);

    QDomElement graphics = Child(doc, root, QStringLiteral("Graphics"));
    CheckedChild(doc, graphics, QStringLiteral("GameScreenCenter"), s.gameScreenCenter);
    CheckedChild(doc, graphics, QStringLiteral("FullScreenMode"), s.fullScreen);
    CheckedChild(doc, graphics, QStringLiteral("VSync"), s.vsync);
    CheckedChild(doc, graphics, QStringLiteral("Lighting"), s.lighting);
    CheckedChild(doc, graphics, QStringLiteral("DrawOnlyYourFloor"), s.onlyOwnFloor);
    QDomElement missile = Child(doc, graphics, QStringLiteral("DrawMissile"));
    QDomElement effect = Child(doc, graphics, QStringLiteral("Effect"));
    // This mark makes the reader take the numbers literally. Without it a saved opacity of 1
    // percent would come back as 100.
    missile.setAttribute(QStringLiteral("Unit"), QStringLiteral("Percent"));
    effect.setAttribute(QStringLiteral("Unit"), QStringLiteral("Percent"));
    for (int i = 0; i < 4; ++i) {
        missile.setAttribute(QLatin1String(kOrigins[i]), s.missileOpacity[i]);
        effect.setAttribute(QLatin1String(kOrigins[i]), s.effectOpacity[i]);
    }
    QDomElement items = Child(doc, graphics, QStringLiteral("Itens"));
    SetSwitch(items, QStringLiteral("Tier"), s.itemTier);
    SetSwitch(items, QStringLiteral("Rarity"), s.itemRarity);
    SetSwitch(items, QStringLiteral("Level"), s.itemLevel);
    QDomElement font = Child(doc, graphics, QStringLiteral("Font"));
    SetSwitch(font, QStringLiteral("Size"), s.fontSize);
    CheckedChild(doc, graphics, QStringLiteral("MonitorDefault"), s.monitorDefault);
    CheckedChild(doc, graphics, QStringLiteral("Shaders"), s.shaders);
    CheckedChild(doc, graphics, QStringLiteral("CorpseOpen"), s.corpseOpen);
    Child(doc, graphics, QStringLiteral("Cursor")).setAttribute(QStringLiteral("Size"), s.cursorSize);

    QDomElement soundElement = Child(doc, root, QStringLiteral("Sound"));
    CheckedChild(doc, soundElement, QStringLiteral("Enabled"), sound.enabled);
    // Shared by the three sound categories, each of which has a volume next to its switch. Enabled
    // above has no volume and is written on its own.
    auto category = [&](const QString &name, bool on, int volume) {
        QDomElement e = Child(doc, soundElement, name);
        SetSwitch(e, QStringLiteral("Checked"), on);
        e.setAttribute(QStringLiteral("Volume"), volume);
    };
    category(QStringLiteral("Music"), sound.musicEnabled, sound.musicVolume);
    category(QStringLiteral("Effects"), sound.effectsEnabled, sound.effectsVolume);
    category(QStringLiteral("Ambient"), sound.ambientEnabled, sound.ambientVolume);

    QDomElement colors = Child(doc, root, QStringLiteral("Colors"));
    QDomElement party = Child(doc, colors, QStringLiteral("Party"));
    SetColour(party, s.partyColor);
    QDomElement cursor = Child(doc, colors, QStringLiteral("MouseCursor"));
    SetColour(cursor, s.mouseCursorColor);
    QDomElement arc = Child(doc, colors, QStringLiteral("Arc"));
    arc.setAttribute(QStringLiteral("Opacity"), s.arcOpacity);
    arc.setAttribute(QStringLiteral("Distance"), s.arcDistance);
    QDomElement opacity = Child(doc, colors, QStringLiteral("WindowOpacity"));
    opacity.setAttribute(QStringLiteral("Inventory"), s.opacityInventory);
    opacity.setAttribute(QStringLiteral("Container"), s.opacityContainer);
    opacity.setAttribute(QStringLiteral("Bestiary"), s.opacityBestiary);
    opacity.setAttribute(QStringLiteral("ItemLoot"), s.opacityItemLoot);
    opacity.setAttribute(QStringLiteral("Battle"), s.opacityBattle);
    QDomElement hpArc = Child(doc, colors, QStringLiteral("HpArc"));
    SetColour(hpArc, s.hpArcColor);
    // Written even when off, because a missing Default is read as on.
    SetSwitch(hpArc, QStringLiteral("Default"), s.hpArcDefault);
    QDomElement mpArc = Child(doc, colors, QStringLiteral("MpArc"));
    SetColour(mpArc, s.mpArcColor);

    QDomElement login = Child(doc, root, QStringLiteral("Login"));
    login.setAttribute(QStringLiteral("User"), user);
    SetSwitch(login, QStringLiteral("Remember"), remember);

    // Written empty; the reader passes over this section.
    Child(doc, root, QStringLiteral("Bestiary"));

    QDomElement shortcuts = Child(doc, root, QStringLiteral("Shortcuts"));
    for (const auto &sc : m_shortcuts) {
        // Empty slots are left out, and the reader then keeps the default for that action.
        if (!sc)
            continue;
        QDomElement e = Child(doc, shortcuts, QStringLiteral("Shortcut"));
        e.setAttribute(QStringLiteral("Id"), sc->id);
        const bool mouse = sc->IsMouseBinding();
        e.setAttribute(QStringLiteral("Key"), mouse ? 0 : sc->key);
        // Written for mouse bindings only. The reader takes the attribute's presence as the sign
        // of a mouse binding and clears the key, so MouseButton="0" on a key shortcut would unbind
        // it.
        if (mouse)
            e.setAttribute(QStringLiteral("MouseButton"), sc->mouseButton);
        SetSwitch(e, QStringLiteral("Control"), sc->control);
        SetSwitch(e, QStringLiteral("Shift"), sc->shift);
        SetSwitch(e, QStringLiteral("Alt"), sc->alt);
    }

    QDomElement ignore = Child(doc, root, QStringLiteral("Ignore"));
    SetSwitch(ignore, QStringLiteral("Active"), s.ignoreActive);
    SetSwitch(ignore, QStringLiteral("Private"), s.ignorePrivate);
    SetSwitch(ignore, QStringLiteral("Friends"), s.ignoreFriendsExempt);
    QDomElement list = Child(doc, ignore, QStringLiteral("List"));
    // Each name is an attribute of its own Char element, so the document's escaping takes care of
    // special characters and no separator is needed.
    for (const QString &name : s.ignoreList)
        Child(doc, list, QStringLiteral("Char")).setAttribute(QStringLiteral("Name"), name);

    QDomElement connection = Child(doc, root, QStringLiteral("Connection"));
    connection.setAttribute(QStringLiteral("LoginServerAddress"), s.loginServerAddress);
    connection.setAttribute(QStringLiteral("DeviceFormUrl"), s.deviceFormUrl);
    connection.setAttribute(QStringLiteral("WebSiteUrl"), s.webSiteUrl);
    QDomElement presence = Child(doc, root, QStringLiteral("Presence"));
    // Passed as text to keep all digits of the 64 bit id, the counterpart of toULongLong in the
    // reader.
    presence.setAttribute(QStringLiteral("AppId"), QString::number(s.presenceAppId));
    presence.setAttribute(QStringLiteral("ImageKey"), s.presenceImageKey);

    // Carriage returns inside texts are dropped rather than kept as references.
    QString text = doc.toString(1);
    // Works on the finished text. An ampersand typed by the player is already escaped as "&amp;"
    // at this point, so the same characters inside a name do not match and are kept.
    text.remove(QStringLiteral("&#xd;"));
    return text.toUtf8();
}

// Replaces the file as a whole or not at all: QSaveFile writes to a temporary file and puts it in
// place of the old one only on commit. On a false result the old file is still there.
bool OptionsFile::SaveDocument(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // If the temporary file cannot be created, open fails instead of writing directly over the old
    // file, where an interrupted write would destroy it.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write, for instance on a full disk, counts as failure. Cancelling discards the
    // temporary file, so the incomplete document never takes the old one's place.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    // Buffered data may fail to reach the disk only at this point, so the result of commit
    // decides, not that of write.
    return file.commit();
}

// Saves the options first and the language file second, and stops at the first failure. The two
// are separate replacements, so false can also mean that the options are already new while the
// language file is still the old one.
bool OptionsFile::Write(const GameState &state) const
{
    // A missing data folder would silently lose every setting.
    QDir().mkpath(QFileInfo(OptionsPath()).path());
    if (!SaveDocument(OptionsPath(), BuildOptionsDocument(state)))
        return false;

    QDomDocument doc;
    doc.appendChild(doc.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = doc.createElement(kOptionsRoot);
    // Read uses only the Language attribute of this element and does not check Version.
    root.setAttribute(QStringLiteral("Version"), 149);
    root.setAttribute(QStringLiteral("Language"), state.GetLanguage());
    doc.appendChild(root);
    return SaveDocument(SettingsPath(), doc.toString(1).toUtf8());
}

// For callers that have no GameState at hand: finds it through the main window. Before the window
// exists, or while it has no state, nothing is written.
void OptionsFile::Write()
{
    const MainWindow *window = MainWindow::Instance();
    const GameState *state = window ? window->GetGameState() : nullptr;
    if (state)
        Write(*state);
}

// ---------------------------------------------------------------- shortcuts

void OptionsFile::SetDefaultShortcuts()
{
    // Each call creates new Shortcut objects with the default bindings, so a pointer obtained
    // earlier no longer refers to the one in use. The saved bindings must be read after this, not
    // before.
    for (const DefaultBinding &d : kDefaultShortcuts)
        m_shortcuts.insert(d.id, std::make_shared<Shortcut>(d.id, d.textId, d.key, d.control, d.shift, d.alt));
}

// The modifiers must match exactly, not just be included. With the defaults, E gives action 7,
// Control+E gives 9, and Shift+E gives kNoAction.
uint8_t OptionsFile::FindShortcutAction(int key, bool control, bool shift, bool alt) const
{
    // Unbound shortcuts also have key 0, so without this test key 0 would find one of them.
    if (key == 0)
        return kNoAction;
    for (const auto &sc : m_shortcuts)
        if (sc && sc->mouseButton == 0 && sc->key == key && sc->control == control && sc->shift == shift &&
            sc->alt == alt)
            return uint8_t(sc->id);
    return kNoAction;
}

// Mouse counterpart of FindShortcutAction, with the same exact match of modifiers.
uint8_t OptionsFile::FindMouseShortcutAction(int button, bool control, bool shift, bool alt) const
{
    // Key shortcuts hold button 0, so a button that cannot be bound must be turned away before the
    // comparison.
    if (!Shortcut::IsBindableMouseButton(button))
        return kNoAction;
    for (const auto &sc : m_shortcuts)
        if (sc && sc->mouseButton == button && sc->control == control && sc->shift == shift && sc->alt == alt)
            return uint8_t(sc->id);
    return kNoAction;
}

// Builds the text shown for a binding, with the modifiers always in the order Control, Shift, Alt.
// The default of action 51 gives "Control+Shift+Z", and button 4 with Alt gives "Alt+MOUSE4". An
// empty shortcut gives an empty text, not a lone modifier.
QString OptionsFile::ShortcutText(const Shortcut &shortcut)
{
    if (shortcut.IsEmpty())
        return {};
    QString text;
    if (shortcut.control)
        text += QStringLiteral("Control+");
    if (shortcut.shift)
        text += QStringLiteral("Shift+");
    if (shortcut.alt)
        text += QStringLiteral("Alt+");
    // The button decides first, as the key of a mouse binding is 0 and has no name. The portable
    // form of the key name does not change with the user's language.
    if (shortcut.mouseButton != 0)
        text += QStringLiteral("MOUSE%1").arg(shortcut.mouseButton);
    else
        text += QKeySequence(shortcut.key).toString(QKeySequence::PortableText);
    return text;
}
