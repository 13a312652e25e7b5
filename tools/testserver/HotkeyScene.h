#pragma once
// What the local test server tells a player who has entered, for the hotkey
// bar: the spells learned (so the hotkey editor lists them), the count the
// player owns of an item type, and the PvP mode that answers a mode request
// and is told again on entering.
// Message contents (opcode and fields, no frame).

#include <QByteArray>
#include <QVector>
#include <cstdint>

namespace HotkeyScene {

struct LearnedSpell
{
    std::uint16_t id = 0;
    std::uint8_t level = 1;
    std::uint32_t cooldownMs = 0;
};

QByteArray SpellList(const QVector<LearnedSpell> &spells, std::uint16_t skillPoints = 0);
QByteArray OwnedCount(std::uint32_t itemType, std::uint32_t count);
QByteArray PvpMode(std::uint8_t mode);

} // namespace HotkeyScene
