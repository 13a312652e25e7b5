#include "MinimapScene.h"

#include "TestServer.h"

namespace MinimapScene {

QByteArray AddMark(std::uint16_t id, const Position &at, std::uint8_t type, const QByteArray &text)
{
    QByteArray c;
    TestServer::PutU8(c, 0x34);
    TestServer::PutU16(c, id);
    TestServer::PutU16(c, at.x);
    TestServer::PutU16(c, at.y);
    TestServer::PutU8(c, at.z);
    TestServer::PutU8(c, type);
    TestServer::PutString(c, text);
    return c;
}

QByteArray RemoveMark(std::uint16_t id)
{
    QByteArray c;
    TestServer::PutU8(c, 0x35);
    TestServer::PutU16(c, id);
    return c;
}

QByteArray ClearArea(std::uint8_t kind, std::uint32_t area)
{
    QByteArray c;
    TestServer::PutU8(c, 0x98);
    TestServer::PutU8(c, kind);
    if (kind == 1)
        TestServer::PutU32(c, area);
    return c;
}

QByteArray AreaPreview(const Position &centre, const Setup &setup)
{
    QByteArray c;
    TestServer::PutU8(c, 0x96);
    TestServer::PutU16(c, centre.x);
    TestServer::PutU16(c, centre.y);
    TestServer::PutU8(c, centre.z);
    // Column by column from 16 west and 10 north of the centre.
    for (int i = 0; i < 31; ++i) {
        for (int j = 0; j < 19; ++j) {
            const bool wall = i - 16 == kWallEast && setup.wall != 0;
            TestServer::PutU8(c, wall ? 2 : 1);
            TestServer::PutU32(c, setup.grounds[(i / 6 + j / 5) % 3]);
            if (wall)
                TestServer::PutU32(c, setup.wall);
        }
    }
    return c;
}

bool IsDoor(const Position &spawn, const Position &at)
{
    return at == Position(std::uint16_t(spawn.x + kDoorEast), spawn.y, spawn.z);
}

QList<QByteArray> Opening(const Position &spawn, const Setup &setup)
{
    const Position north(spawn.x, std::uint16_t(spawn.y - kPreviewNorth), spawn.z);
    return {AreaPreview(north, setup),
            AddMark(kSpawnMarkId, Position(std::uint16_t(spawn.x + 1), spawn.y, spawn.z), kSpawnMarkType,
                    "Spring <of> the spawn")};
}

} // namespace MinimapScene
