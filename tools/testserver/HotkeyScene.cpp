/*
 * Builds message contents, an opcode byte and then the fields in wire order, without keeping any
 * state or sending anything.
 */
#include "HotkeyScene.h"

#include "TestServer.h"

namespace HotkeyScene {

// The count goes ahead of the entries, so an empty list still gives a whole message: opcode,
// points and a zero count.
QByteArray SpellList(const QVector<LearnedSpell> &spells, std::uint16_t skillPoints)
{
    QByteArray c;
    TestServer::PutU8(c, 0x26);
    TestServer::PutU16(c, skillPoints);
    TestServer::PutU16(c, std::uint16_t(spells.size()));
    for (const LearnedSpell &s : spells) {
        TestServer::PutU16(c, s.id);
        TestServer::PutU8(c, s.level);
        TestServer::PutU32(c, s.cooldownMs);
    }
    return c;
}

QByteArray OwnedCount(std::uint32_t itemType, std::uint32_t count)
{
    QByteArray c;
    TestServer::PutU8(c, 0x8b);
    TestServer::PutU32(c, itemType);
    TestServer::PutU32(c, count);
    return c;
}

QByteArray PvpMode(std::uint8_t mode)
{
    QByteArray c;
    TestServer::PutU8(c, 0x32);
    TestServer::PutU8(c, mode);
    return c;
}

} // namespace HotkeyScene
