#pragma once
// Reads and writes the player's settings: the options file
// data/korvalithe.xml (everything but the language) and the settings file
// data/korvaoption.xml (language and version). Reading is lenient: unknown
// elements are skipped, missing ones keep the defaults, nothing is shown.
// Each file is replaced as a whole through QSaveFile, so a failed save
// leaves the old file; the settings file is written only after the options
// file was committed. Also holds the remembered account name and the
// shortcut bindings. The password is never among what it writes.

#include "settings/Shortcut.h"

#include <QMap>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>

class GameState;
struct GameSettings;
class QDomElement;

class OptionsFile
{
public:
    static constexpr uint8_t kNoAction = 255;
    static constexpr int kActions = 53;

    static QString OptionsPath();   // data/korvalithe.xml
    static QString SettingsPath();  // data/korvaoption.xml

    // Applies the defaults put in place before reading, then reads both files.
    void Read(GameState &state);
    // Writes both files from the game state of the main window; nothing
    // without one.
    void Write();
    // Writes both files from state; false when either could not be saved.
    bool Write(const GameState &state) const;

    // Read before the application object exists: false only when the
    // options file holds Graphics/Font with Size 0.
    static bool PreReadFontSize();

    // Builds the 18 default window records for a screen of that size.
    static void BuildDefaultWindows(GameSettings &settings, const QSize &screen);
    // An attribute in percent: absent or not a number 100; 1 without
    // Unit="Percent" 100; clamped to 0..100.
    static int ReadPercentAttribute(const QDomElement &element, const QString &name);

    // ---- Shortcut bindings
    void SetDefaultShortcuts();
    std::shared_ptr<Shortcut> GetShortcut(int32_t id) const { return m_shortcuts.value(id); }
    uint8_t FindShortcutAction(int key, bool control, bool shift, bool alt) const;
    uint8_t FindMouseShortcutAction(int button, bool control, bool shift, bool alt) const;
    static QString ShortcutText(const Shortcut &shortcut);
    const QMap<int32_t, std::shared_ptr<Shortcut>> &Shortcuts() const { return m_shortcuts; }

    QString user;
    bool remember = false;

private:
    QMap<int32_t, std::shared_ptr<Shortcut>> m_shortcuts;
};
