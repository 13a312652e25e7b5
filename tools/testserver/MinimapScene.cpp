/*
 * Builds each message as a byte array from its arguments alone and keeps no state, so the caller
 * has to count the walker's steps. Opening gives the messages for entering; WalkerJoins introduces
 * Wren at step 0, and WalkerStep then moves the same id to the place WalkerAt computes.
 */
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

// The cells carry no position of their own, so the order of the loops, columns outside and rows
// inside, is what places them.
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
            // Column 16 is the centre's, so the wall stands in column 20. Each cell starts with
            // its item count, which must match the ids that follow.
            const bool wall = i - 16 == kWallEast && setup.wall != 0;
            TestServer::PutU8(c, wall ? 2 : 1);
            // Bands six columns wide and five rows high step through the grounds: column 20, row
            // 10 gives (3 + 2) % 3 = 2, the third ground.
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

// Needs a spawn whose y is at least kPreviewNorth, since the difference is cast back to 16 bits.
QList<QByteArray> Opening(const Position &spawn, const Setup &setup)
{
    const Position north(spawn.x, std::uint16_t(spawn.y - kPreviewNorth), spawn.z);
    return {AreaPreview(north, setup),
            AddMark(kSpawnMarkId, Position(std::uint16_t(spawn.x + 1), spawn.y, spawn.z), kSpawnMarkType,
                    "Spring <of> the spawn")};
}

QByteArray MapPiece(const Position &centre, std::uint8_t flag, const Setup &setup)
{
    QByteArray c;
    TestServer::PutU8(c, 0x97);
    TestServer::PutU8(c, flag);
    TestServer::PutU16(c, centre.x);
    TestServer::PutU16(c, centre.y);
    TestServer::PutU8(c, centre.z);
    for (int i = 0; i < 9; ++i) {
        for (int j = 0; j < 5; ++j) {
            QList<std::uint32_t> ids{setup.grounds[(i / 3 + j / 2) % 3]};
            // Wall and tree lie in different columns, so a cell holds at most two ids, the ground
            // first.
            if (i == 6 && setup.wall != 0)
                ids.push_back(setup.wall);
            if (i == 5 && j == 3 && setup.tree != 0)
                ids.push_back(setup.tree);
            TestServer::PutU8(c, std::uint8_t(ids.size()));
            for (std::uint32_t id : ids)
                TestServer::PutU32(c, id);
        }
    }
    return c;
}

Position WalkerAt(const Position &spawn, int step)
{
    // A lap is 16 steps, going east, south, west and north; step must not be negative. Step 6
    // gives dx = 4 and dy = 6 - 4 = 2, so six cells east of the spawn and two south; step 16 is
    // back at the first corner.
    const int side = 4, k = step % (4 * side);
    const int dx = k < side ? k : k < 2 * side ? side : k < 3 * side ? 3 * side - k : 0;
    const int dy = k < side ? 0 : k < 2 * side ? k - side : k < 3 * side ? side : 4 * side - k;
    return Position(std::uint16_t(spawn.x + 2 + dx), std::uint16_t(spawn.y + dy), spawn.z);
}

namespace {

void PutPlace(QByteArray &c, const Position &p)
{
    TestServer::PutU16(c, p.x);
    TestServer::PutU16(c, p.y);
    TestServer::PutU8(c, p.z);
}

} // namespace

QByteArray WalkerJoins(const Position &spawn, const Setup &setup)
{
    QByteArray c;
    TestServer::PutU8(c, 0x89);
    TestServer::PutU32(c, kWalkerId);
    TestServer::PutU8(c, kWalkerShield);
    TestServer::PutString(c, "Wren");
    PutPlace(c, WalkerAt(spawn, 0));
    TestServer::PutU8(c, 0);
    TestServer::PutU8(c, 2);
    TestServer::PutU32(c, setup.outfit);
    for (std::uint32_t v : {300u, 300u, 100u, 100u, 30u, 0u})
        TestServer::PutU32(c, v);
    TestServer::PutU8(c, 1);
    for (std::uint8_t colour : {20, 40, 60, 80, 0, 0})
        TestServer::PutU8(c, colour);
    return c;
}

QByteArray WalkerStep(const Position &spawn, int step)
{
    QByteArray c;
    TestServer::PutU8(c, 0x4a);
    TestServer::PutU32(c, kWalkerId);
    // These figures come before the place here; in WalkerJoins they follow it.
    for (std::uint32_t v : {300u, 300u, 100u, 100u, 0u})
        TestServer::PutU32(c, v);
    PutPlace(c, WalkerAt(spawn, step));
    TestServer::PutU8(c, 0);
    return c;
}

} // namespace MinimapScene
