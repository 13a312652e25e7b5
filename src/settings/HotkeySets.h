#pragma once
// The player's ten hotkey sets of fifty hotkeys each; one set is current
// and fills the hotkey bar. Held inside GameState. The sets are kept
// between runs in the hotkeys file data/korvalithe.hot: Load reads it over
// the existing sets (a missing or malformed file changes nothing), Save
// replaces it as a whole. Main thread only.

#include "settings/Binding.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct Hotkey
{
    explicit Hotkey(uint8_t id_ = 0) : id(id_) {}

    bool IsEmpty() const { return spell == 0 && item == 0; }
    bool IsBound() const { return key != 0 || Binding::IsBindableMouseButton(mouseButton); }
    // Takes the key or mouse button and the modifiers; what it holds stays.
    void ClearBinding()
    {
        key = 0;
        mouseButton = 0;
        control = shift = alt = false;
    }
    // The binding as one number, the key of the held and armed hotkey maps:
    // the key, or 0x80000000 + the mouse button (negative), so that key and
    // mouse bindings never meet.
    int32_t BindingCode() const
    {
        return Binding::IsBindableMouseButton(mouseButton) ? int32_t(0x80000000u + mouseButton) : key;
    }
    // "Control+Shift+F1", "Alt+MOUSE5"; empty when unbound.
    QString BindingText() const { return Binding::Text(key, mouseButton, control, shift, alt); }

    uint8_t id = 0;  // place in its set and index of its bar button
    uint32_t spell = 0;
    int32_t key = 0;
    uint8_t mouseButton = 0;
    uint32_t item = 0;
    bool control = false;
    bool shift = false;
    bool alt = false;
    uint8_t spellLevel = 1;
    uint8_t usage = 0;
    uint8_t position = 0;
    uint8_t available = 0;       // run time: usable now
    uint8_t repaintPending = 1;  // run time: the bar button must be repainted
};

struct HotkeySet
{
    static constexpr int kHotkeys = 50;
    explicit HotkeySet(uint8_t id_ = 0);
    std::shared_ptr<Hotkey> GetHotkey(uint8_t index) const;

    uint8_t id = 0;
    std::vector<std::shared_ptr<Hotkey>> hotkeys;
};

class HotkeySets
{
public:
    static constexpr int kSets = 10;
    HotkeySets();

    std::shared_ptr<HotkeySet> GetCurrent() const;
    std::shared_ptr<Hotkey> GetHotkey(uint8_t index) const;
    // The hotkey of the current set bound to the key with exactly these
    // modifiers (not a mouse binding), or none; none for key 0.
    std::shared_ptr<Hotkey> FindByKey(int key, bool control, bool shift, bool alt) const;
    // The same for a hotkey bound to mouse button 3, 4 or 5; none for any
    // other button.
    std::shared_ptr<Hotkey> FindByMouseButton(uint8_t button, bool control, bool shift, bool alt) const;

    static QString FilePath();  // data/korvalithe.hot
    // Needs the spell table: a spell it lacks, one not allowed on hotkeys or
    // stored with a use mode it does not offer is dropped.
    void Load();
    // False when the file could not be written (the old one stays).
    bool Save() const;

    uint8_t current = 0;
    std::vector<std::shared_ptr<HotkeySet>> sets;
};
