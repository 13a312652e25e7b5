/*
 * Builds a fixed number of sets with a fixed number of hotkeys up front, each numbered by its
 * place. Lookups check their range, so a place or current set number beyond the end gives null,
 * which callers must test.
 */
#include "ui/main/HotkeySets.h"

HotkeySet::HotkeySet(uint8_t id_) : id(id_)
{
    hotkeys.reserve(kHotkeys);
    for (int i = 0; i < kHotkeys; ++i)
        hotkeys.push_back(std::make_shared<Hotkey>(uint8_t(i)));
}

std::shared_ptr<Hotkey> HotkeySet::GetHotkey(uint8_t index) const
{
    return index < hotkeys.size() ? hotkeys[index] : nullptr;
}

HotkeySets::HotkeySets()
{
    sets.reserve(kSets);
    for (int i = 0; i < kSets; ++i)
        sets.push_back(std::make_shared<HotkeySet>(uint8_t(i)));
}

std::shared_ptr<HotkeySet> HotkeySets::GetCurrent() const
{
    return current < sets.size() ? sets[current] : nullptr;
}

std::shared_ptr<Hotkey> HotkeySets::GetHotkey(uint8_t index) const
{
    const auto set = GetCurrent();
    return set ? set->GetHotkey(index) : nullptr;
}
