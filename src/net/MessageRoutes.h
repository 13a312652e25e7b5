#pragma once
// The dense table over the opcode byte that the dispatcher jumps through:
// for each server opcode, the handler that reads exactly that message's
// fields, and its name. An opcode routed as pending is a message of the
// catalogue whose parser is not built yet: the dispatcher drops the rest of
// its frame and names it once in the debug log. An opcode with no route is
// not a message at all.
//
// Families of messages fill their rows in their own source files, one line
// per opcode naming its parser, a member function of the family:
//   routes.Parse<&GameConnection::ParseServerList>(0x01, "ParseServerList");
//   routes.Pending(0x02, "ParseCharacterList");
// Inline takes a plain function, for a message with nothing to read:
//   routes.Inline(0xf0, "no operation", [](GameConnection &, const MessagePtr &) {});

#include "net/BinaryData.h"

#include <array>
#include <cstdint>

class GameConnection;

using MessageHandler = void (*)(GameConnection &connection, const MessagePtr &message);

struct MessageRoute
{
    MessageHandler handler = nullptr;
    const char *name = nullptr;  // null: not in the catalogue
};

class MessageRoutes
{
public:
    void Inline(std::uint8_t opcode, const char *name, MessageHandler handler)
    {
        m_routes[opcode] = MessageRoute{handler, name};
    }
    template <void (GameConnection::*Parser)(const MessagePtr &)>
    void Parse(std::uint8_t opcode, const char *name)
    {
        Inline(opcode, name, [](GameConnection &c, const MessagePtr &m) { (c.*Parser)(m); });
    }
    void Pending(std::uint8_t opcode, const char *name) { m_routes[opcode] = MessageRoute{nullptr, name}; }
    void Clear(std::uint8_t opcode) { m_routes[opcode] = MessageRoute{}; }

    const MessageRoute &At(std::uint8_t opcode) const { return m_routes[opcode]; }
    bool IsKnown(std::uint8_t opcode) const { return m_routes[opcode].name != nullptr; }
    bool IsPending(std::uint8_t opcode) const { return IsKnown(opcode) && !m_routes[opcode].handler; }

private:
    std::array<MessageRoute, 256> m_routes{};
};
