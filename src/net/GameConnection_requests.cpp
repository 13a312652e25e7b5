// Movement, combat and use requests: each one message, sent without waiting
// for an answer.
#include "net/GameConnection.h"

#include "core/GameState.h"
#include "core/ItemLocation.h"

#include <algorithm>

namespace {

// The place of one end of a use: its kind, then what the kind needs.
void WritePlace(BinaryData &m, const ItemLocation &place)
{
    // The kind goes first because it settles how much follows. An equipment slot takes 1 + 2 = 3
    // bytes in all, a container slot 1 + 1 + 4 = 6 and a depot slot 1 + 4 = 5.
    m.WriteU8(std::uint8_t(place.kind));
    switch (place.kind) {
    case ItemLocation::MapTile:
        m.WritePosition(place.position);
        break;
    case ItemLocation::EquipmentSlot:
        m.WriteU8(place.place);
        m.WriteU8(place.index);
        break;
    case ItemLocation::ContainerSlot:
        m.WriteU8(place.place);
        m.WriteU32(std::uint32_t(place.slot));
        break;
    case ItemLocation::Depot:
        m.WriteU32(std::uint32_t(place.slot));
        break;
    // Other kinds are written as the bare kind byte, with no place behind it.
    default:
        break;
    }
}

} // namespace

void GameConnection::SendWalk(const std::vector<std::uint8_t> &directions)
{
    // The path finder hands over at most 250 steps; a longer list would not
    // fit its count byte and is cut there rather than sent inconsistent.
    const std::size_t n = std::min<std::size_t>(directions.size(), 255);
    BinaryData m;
    m.WriteU8(0x20);
    // The count and the loop share the same n, so they agree even for a shortened list: 300
    // directions go out as a count of 255 and the first 255 steps. An empty list still sends a
    // message, with count 0.
    m.WriteU8(std::uint8_t(n));
    for (std::size_t i = 0; i < n; ++i)
        m.WriteU8(directions[i]);
    Send(m);
}

// The direction goes out as given, without a range check, so the caller must pass a valid one.
void GameConnection::SendTurn(std::uint8_t direction)
{
    BinaryData m;
    m.WriteU8(0x21);
    m.WriteU8(direction);
    Send(m);
}

// Sends the id and changes no local state; whatever marks the target on screen has to be done
// elsewhere.
void GameConnection::SendAttack(std::uint32_t id)
{
    BinaryData m;
    m.WriteU8(0x92);
    m.WriteU32(id);
    Send(m);
}

void GameConnection::SendFollow(std::uint32_t id)
{
    BinaryData m;
    m.WriteU8(0x97);
    m.WriteU32(id);
    Send(m);
}

// Both positions have the same type, so swapped arguments would compile without complaint. On the
// wire a comes before b.
void GameConnection::SendUseMapThing(const Position &a, const Position &b, std::uint32_t type,
                                     std::uint8_t value)
{
    BinaryData m;
    m.WriteU8(0x90);
    m.WritePosition(a);
    m.WritePosition(b);
    m.WriteU32(type);
    m.WriteU8(value);
    Send(m);
}

void GameConnection::SendUseItemById(std::uint32_t type)
{
    BinaryData m;
    m.WriteU8(0x99);
    m.WriteU32(type);
    Send(m);
}

// The item type goes before the creature id. Both are plain 32-bit numbers, so the compiler will
// not catch them being exchanged.
void GameConnection::SendUseItemOnCreature(std::uint32_t type, std::uint32_t id)
{
    BinaryData m;
    m.WriteU8(0x9a);
    m.WriteU32(type);
    m.WriteU32(id);
    Send(m);
}

// Same layout as SendUseItemById; the opcode alone, 0x9b instead of 0x99, tells the two apart.
void GameConnection::SendUseHotkeyItem(std::uint32_t type)
{
    BinaryData m;
    m.WriteU8(0x9b);
    m.WriteU32(type);
    Send(m);
}

// Takes both ends from the drag kept in the game state, so dragSource and dragTarget must be set
// before the call. Without a game state nothing is sent.
void GameConnection::SendUseItemOnLocation()
{
    const GameState *state = GameState::Current();
    if (!state)
        return;
    SendUseItemOnLocation(state->dragSource, state->dragTarget);
}

void GameConnection::SendUseItemOnLocation(const ItemLocation &source, const ItemLocation &target)
{
    BinaryData m;
    m.WriteU8(0x98);
    // The source's item type is written once, ahead of both places; the target is described by its
    // place alone, and its item type is not sent.
    m.WriteU32(std::uint32_t(source.itemType));
    WritePlace(m, source);
    WritePlace(m, target);
    Send(m);
}

// All the fields are written whatever the mode is, so the creature id and the position are both
// present even when a cast needs just one of them.
void GameConnection::SendCastSpell(std::uint32_t spell, std::uint8_t level, std::uint8_t mode, std::uint32_t id,
                                   const Position &p)
{
    BinaryData m;
    m.WriteU8(0x91);
    m.WriteU32(spell);
    m.WriteU8(level);
    m.WriteU8(mode);
    m.WriteU32(id);
    m.WritePosition(p);
    Send(m);
}

void GameConnection::SendPushCreature(std::uint32_t id, const Position &p)
{
    BinaryData m;
    m.WriteU8(0x70);
    m.WriteU32(id);
    m.WritePosition(p);
    Send(m);
}

// On the map the position comes before the type; SendInspectContainerItem has the type first.
void GameConnection::SendInspectMapThing(const Position &p, std::uint32_t type)
{
    BinaryData m;
    m.WriteU8(0x6b);
    m.WritePosition(p);
    m.WriteU32(type);
    Send(m);
}

void GameConnection::SendInspectContainerItem(std::uint32_t type, std::uint8_t container, std::uint8_t slot)
{
    BinaryData m;
    m.WriteU8(0x7d);
    m.WriteU32(type);
    m.WriteU8(container);
    m.WriteU8(slot);
    Send(m);
}

// Same payload as SendInspectContainerItem under another opcode, 0x69 instead of 0x7d.
void GameConnection::SendItemMenuOption4(std::uint32_t type, std::uint8_t container, std::uint8_t slot)
{
    BinaryData m;
    m.WriteU8(0x69);
    m.WriteU32(type);
    m.WriteU8(container);
    m.WriteU8(slot);
    Send(m);
}

// Shares its layout with SendInspectMapThing: position, then type.
void GameConnection::SendItemMenuOption46(const Position &p, std::uint32_t type)
{
    BinaryData m;
    m.WriteU8(0x6c);
    m.WritePosition(p);
    m.WriteU32(type);
    Send(m);
}

void GameConnection::SendItemMenuOption35() { SendOpcode(0xc9); }

void GameConnection::SendItemMenuOption36() { SendOpcode(0xc8); }

void GameConnection::SendItemMenuOption37(const Position &p)
{
    BinaryData m;
    m.WriteU8(0xca);
    m.WritePosition(p);
    Send(m);
}

void GameConnection::SendCreatureMenuOption14(std::uint32_t id)
{
    BinaryData m;
    m.WriteU8(0xd7);
    m.WriteU32(id);
    Send(m);
}

void GameConnection::SendMapPositionAction(const Position &p)
{
    BinaryData m;
    m.WriteU8(0x95);
    m.WritePosition(p);
    Send(m);
}

void GameConnection::SendTradeRequest(std::uint8_t action, std::uint32_t value, std::uint32_t crystals)
{
    BinaryData m;
    m.WriteU8(0xa4);
    m.WriteU8(action);
    // The length depends on the action: 1 adds the value and makes 6 bytes, 3 adds value and
    // crystals and makes 10, and any other action stops at 2. Arguments an action does not use are
    // dropped silently.
    if (action == 1 || action == 3)
        m.WriteU32(value);
    if (action == 3)
        m.WriteU32(crystals);
    Send(m);
}

// Differs from SendSetLootTrack by the opcode alone. Neither touches a local list, so the caller
// has to keep its own view up to date.
void GameConnection::SendSetLootIgnore(std::uint8_t action, std::uint32_t type)
{
    BinaryData m;
    m.WriteU8(0x22);
    m.WriteU8(action);
    m.WriteU32(type);
    Send(m);
}

void GameConnection::SendSetLootTrack(std::uint8_t action, std::uint32_t type)
{
    BinaryData m;
    m.WriteU8(0x23);
    m.WriteU8(action);
    m.WriteU32(type);
    Send(m);
}

void GameConnection::SendCancel() { SendOpcode(0xd0); }

void GameConnection::SendOpenContainer(std::uint8_t location)
{
    BinaryData m;
    m.WriteU8(0x80);
    m.WriteU8(location);
    Send(m);
}

// Takes the same kind of location byte as SendOpenContainer. No container is closed locally here.
void GameConnection::SendCloseContainer(std::uint8_t location)
{
    BinaryData m;
    m.WriteU8(0x81);
    m.WriteU8(location);
    Send(m);
}

void GameConnection::SendLootTakeAll() { SendOpcode(0x93); }

void GameConnection::SendSetPvpMode(std::uint8_t mode)
{
    BinaryData m;
    m.WriteU8(0xd2);
    m.WriteU8(mode);
    Send(m);
}

// The level is sent as the caller gives it; it is not worked out or raised here.
void GameConnection::SendSpellLevelUp(std::uint32_t spell, std::uint8_t level)
{
    BinaryData m;
    m.WriteU8(0xd3);
    m.WriteU32(spell);
    m.WriteU8(level);
    Send(m);
}

void GameConnection::SendCharacterSheetRequest() { SendOpcode(0xb7); }

// SendOpcode's buffer is the 64 bytes this request is made with.
void GameConnection::SendExitInstance() { SendOpcode(0x5a); }
