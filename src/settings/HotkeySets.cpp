/*
 * Keeps the hotkey sets, moves them to and from an XML file and finds the hotkey that belongs to a
 * pressed key or mouse button. The constructors fill every set with hotkeys numbered by position,
 * and Load only overwrites entries in that fixed structure. Lookups go through GetCurrent, so they
 * see the selected set alone.
 */
#include "settings/HotkeySets.h"

#include "base/XmlFile.h"
#include "data/SpellTable.h"
#include "data/SpellType.h"

#include <QDomDocument>
#include <algorithm>

HotkeySet::HotkeySet(uint8_t id_) : id(id_)
{
    hotkeys.reserve(kHotkeys);
    for (int i = 0; i < kHotkeys; ++i)
        hotkeys.push_back(std::make_shared<Hotkey>(uint8_t(i)));
}

std::shared_ptr<Hotkey> HotkeySet::GetHotkey(uint8_t index) const
{
    // An index past the end gives null, which callers have to check for.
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
    // current may hold a number that has no set; the result is then null, and GetHotkey and both
    // Find methods pass that on as an empty result.
    return current < sets.size() ? sets[current] : nullptr;
}

std::shared_ptr<Hotkey> HotkeySets::GetHotkey(uint8_t index) const
{
    const auto set = GetCurrent();
    return set ? set->GetHotkey(index) : nullptr;
}

QString HotkeySets::FilePath() { return QStringLiteral("data/korvalithe.hot"); }

namespace {

const QString kRoot = QStringLiteral("HotkeySets");

int IntAttribute(const QDomElement &e, const char *name)
{
    // A missing attribute, text that is no number and a value too large for int all read as 0.
    bool ok = false;
    const int value = e.attribute(QString::fromLatin1(name)).toInt(&ok);
    return ok ? value : 0;
}

} // namespace

void HotkeySets::Load()
{
    QDomDocument document;
    // When reading fails, the sets stay as they were.
    if (!XmlFile::Read(FilePath(), kRoot, document))
        return;
    const QDomElement root = document.documentElement();
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("HotkeySetCurrent")) {
            const int id = IntAttribute(child, "id");
            // Anything outside 0 to 9 falls back to the first set.
            current = uint8_t(id < 0 || id > 9 ? 0 : id);
            continue;
        }
        if (child.tagName() != QLatin1String("HotkeySet"))
            continue;
        const int setId = IntAttribute(child, "Id");
        // Checked before the cast to size_t below, since a negative id would turn into a huge
        // index.
        if (setId < 0 || setId >= int(sets.size()))
            continue;
        const std::shared_ptr<HotkeySet> &set = sets[size_t(setId)];
        for (QDomElement e = child.firstChildElement(QStringLiteral("Hotkey")); !e.isNull();
             e = e.nextSiblingElement(QStringLiteral("Hotkey"))) {
            const int id = IntAttribute(e, "Id");
            if (id < 0 || id >= int(set->hotkeys.size()))
                continue;
            const uint32_t item = uint32_t(IntAttribute(e, "Item"));
            uint32_t spellId = uint32_t(IntAttribute(e, "Spell"));
            const uint8_t usage = uint8_t(IntAttribute(e, "Usage"));
            std::shared_ptr<SpellType> spell;
            if (spellId != 0) {
                // The use-mode mask is the record's fifth field; flag9 allows hotkeys.
                spell = SpellTable::Instance().FindSpell(spellId);
                // A spell must exist, allow hotkeys and share a bit with usage: usage 2 fits a
                // mask of 6 (6 & 2 = 2) but not one of 4. Usage 0 fits no mask. A rejected spell
                // is only removed, so an item in the same element can still be loaded.
                if (!spell || !spell->flag9 || (usage & spell->value5) == 0) {
                    spell.reset();
                    spellId = 0;
                }
            }
            // An element with neither spell nor item leaves the hotkey untouched, its key
            // included.
            if (spellId == 0 && item == 0)
                continue;
            Hotkey &hotkey = *set->hotkeys[size_t(id)];
            hotkey.key = IntAttribute(e, "Key");
            hotkey.mouseButton = 0;
            // The mere presence of this attribute makes it a mouse binding and clears the key.
            // With a number outside 3 to 5 the hotkey ends up unbound.
            if (e.hasAttribute(QStringLiteral("MouseButton"))) {
                hotkey.key = 0;
                const int button = IntAttribute(e, "MouseButton");
                if (button >= 3 && button <= 5)
                    hotkey.mouseButton = uint8_t(button);
            }
            hotkey.control = IntAttribute(e, "Control") != 0;
            hotkey.shift = IntAttribute(e, "Shift") != 0;
            hotkey.alt = IntAttribute(e, "Alt") != 0;
            hotkey.spell = spellId;
            hotkey.spellLevel = 1;
            if (spell && !spell->levels.empty()) {
                // The count is capped at 255 so that the level fits in uint8_t. With three levels
                // a stored 9 becomes 3, and a missing value, read as 0, becomes 1.
                const int most = int(std::min<size_t>(spell->levels.size(), 255));
                hotkey.spellLevel = uint8_t(std::clamp(IntAttribute(e, "SpellLevel"), 1, most));
            }
            hotkey.item = item;
            hotkey.usage = usage;
            hotkey.position = uint8_t(IntAttribute(e, "Position"));
        }
    }
}

bool HotkeySets::Save() const
{
    QDomDocument document = XmlFile::Create(kRoot);
    QDomElement root = document.documentElement();
    QDomElement currentElement = document.createElement(QStringLiteral("HotkeySetCurrent"));
    currentElement.setAttribute(QStringLiteral("id"), current);
    root.appendChild(currentElement);
    // Writes each hotkey, unused ones too, with its position as Id, which Load uses as the index.
    for (size_t s = 0; s < sets.size(); ++s) {
        QDomElement setElement = document.createElement(QStringLiteral("HotkeySet"));
        setElement.setAttribute(QStringLiteral("Id"), int(s));
        for (size_t i = 0; i < sets[s]->hotkeys.size(); ++i) {
            const Hotkey &h = *sets[s]->hotkeys[i];
            QDomElement e = document.createElement(QStringLiteral("Hotkey"));
            e.setAttribute(QStringLiteral("Id"), int(i));
            // A mouse binding is stored with key 0, as Load would set it. MouseButton is left out
            // for key bindings, because Load would drop the key on finding it.
            e.setAttribute(QStringLiteral("Key"), h.mouseButton ? 0u : uint32_t(h.key));
            if (h.mouseButton)
                e.setAttribute(QStringLiteral("MouseButton"), h.mouseButton);
            e.setAttribute(QStringLiteral("Control"), h.control ? 1 : 0);
            e.setAttribute(QStringLiteral("Shift"), h.shift ? 1 : 0);
            e.setAttribute(QStringLiteral("Alt"), h.alt ? 1 : 0);
            e.setAttribute(QStringLiteral("Spell"), h.spell);
            e.setAttribute(QStringLiteral("SpellLevel"), h.spellLevel);
            e.setAttribute(QStringLiteral("Item"), h.item);
            e.setAttribute(QStringLiteral("Usage"), h.usage);
            e.setAttribute(QStringLiteral("Position"), h.position);
            setElement.appendChild(e);
        }
        root.appendChild(setElement);
    }
    return XmlFile::Save(FilePath(), document);
}

std::shared_ptr<Hotkey> HotkeySets::FindByKey(int key, bool control, bool shift, bool alt) const
{
    // Unbound hotkeys have key 0.
    const std::shared_ptr<HotkeySet> set = GetCurrent();
    if (!set || key == 0)
        return {};
    // Modifiers must match exactly, so F1 does not find a hotkey bound to Control+F1. If two
    // hotkeys share a binding, the one with the lower index wins.
    for (const std::shared_ptr<Hotkey> &h : set->hotkeys)
        if (h && h->mouseButton == 0 && h->key == key && h->control == control && h->shift == shift &&
            h->alt == alt)
            return h;
    return {};
}

std::shared_ptr<Hotkey> HotkeySets::FindByMouseButton(uint8_t button, bool control, bool shift, bool alt) const
{
    const std::shared_ptr<HotkeySet> set = GetCurrent();
    // The range check also turns away button 0, which would otherwise match hotkeys that have no
    // mouse button.
    if (!set || !Binding::IsBindableMouseButton(button))
        return {};
    for (const std::shared_ptr<Hotkey> &h : set->hotkeys)
        if (h && h->mouseButton == button && h->control == control && h->shift == shift && h->alt == alt)
            return h;
    return {};
}
