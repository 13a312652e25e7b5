/*
 * Writes the fields of each message in a fixed order and returns the bytes; it keeps no state, so
 * the caller passes position, types and player each time. PlayerRecord and Tile write the shared
 * pieces: a full map is a run of tiles, with the player's record inside the one on the centre,
 * while PlayerDescription sends that record alone after its head. Step asks StepTarget for the new
 * centre and sends just the tiles that come into view. Tiles carry no coordinates, so the order of
 * the loops alone tells where each one belongs.
 */
#include "WorldScene.h"

#include "FieldWriter.h"

#include <algorithm>
#include <zlib.h>

namespace WorldScene {

namespace {

// The player: the head as below, the three player bytes (its vocation,
// sub-vocation and sex), guild, rank, outfit, translucent, colours, skull,
// shield, mana (its own record carries it), mark, no effects.
void PlayerRecord(FieldWriter &o, const Types &t, std::uint32_t playerId, const Player &player)
{
    // The health byte is a percentage rounded up: (100 * 180 + 219) / 220 gives 82, where plain
    // division would give 81.
    o.U32(playerId).U8('P').Str(player.name).U8(3).U16(220).U16(player.level).U8(kPlayerHealthPercent);
    o.U8(0).U8(0);
    o.U8(player.vocation).U8(player.subVocation).U8(player.sex).Str("").U16(0).U16(t.outfit).U8(0);
    for (std::uint8_t colour : player.colours)
        o.U8(colour);
    o.U8(0).U8(0).U8(80).U8(0).U8(0);
}

// Flag 1, the ground, then optionally a chair; attribute counts 0.
void Tile(FieldWriter &o, const Types &t, bool chair, std::uint32_t monster, std::uint32_t playerId = 0,
          const Player &player = Player())
{
    // The second byte counts the things that follow, so it must be 2 exactly when the chair is
    // written below.
    o.U8(1).U8(chair ? 2 : 1).U16(t.ground).U8(0);
    if (chair)
        o.U16(t.chair).U8(0);
    // The player wins over a monster given for the same cell, so a tile holds one creature at
    // most. This happens when the player has walked two cells north of arrival, where
    // MapDescription puts the monster.
    if (playerId) {
        o.U8(1);
        PlayerRecord(o, t, playerId, player);
        return;
    }
    if (!monster) {
        o.U8(0);
        return;
    }
    // One monster: id, kind, name, direction, speed, level, health,
    // passable, blinking, value, blocking, targetable, icon flag, icon,
    // size, outfit, no effects.
    o.U8(1).U32(monster).U8('M').Str("Rat").U8(3).U16(200).U16(5).U8(100).U8(0).U8(0);
    o.U32(t.monsterValue).U8(1).U8(1).U8(0).U8(0).U8(100).U16(t.monsterOutfit ? t.monsterOutfit : t.outfit).U8(0);
}

// A plain ground tile on floor f, or open sky above the player's floor z.
void Ground(FieldWriter &o, const Types &t, int f, int z)
{
    // Floor numbers fall going up, so f < z lies above the player. The single zero stands for the
    // whole tile: no ground, thing or creature count follows it.
    if (f < z && !t.groundAbove)
        o.U8(0);
    else
        Tile(o, t, false, 0);
}

QByteArray Deflate(const QByteArray &plain)
{
    // compressBound gives the most room the result can need. compress2 takes size as the room and
    // overwrites it with the length written, to which the buffer is cut at the end.
    uLongf size = compressBound(uLong(plain.size()));
    QByteArray out(int(size), '\0');
    if (compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(plain.constData()),
                  uLong(plain.size()), 6)
        != Z_OK)
        return {};
    out.resize(int(size));
    return out;
}

} // namespace

QByteArray PlayerDescription(const Position &at, const Types &types, std::uint32_t playerId, const Player &player)
{
    FieldWriter o;
    o.U8(0x44).Pos(at);
    PlayerRecord(o, types, playerId, player);
    return o.bytes;
}

QByteArray MapDescription(std::uint32_t area, const Position &centre, const Types &types, std::uint32_t playerId,
                          std::uint32_t monsterId, bool compressed, const Player &player)
{
    return MapDescription(area, centre, centre, types, playerId, monsterId, compressed, player);
}

QByteArray MapDescription(std::uint32_t area, const Position &centre, const Position &arrival, const Types &types,
                          std::uint32_t playerId, std::uint32_t monsterId, bool compressed, const Player &player)
{
    FieldWriter d;
    // A full description has 0 in the byte where a step has its direction, then the area, which
    // steps leave out.
    d.U8(0).U32(area).Pos(centre);
    const int z = centre.z;
    // From floor 7 up, the floors sent run from 7 to 0 whatever z is. Underground they run from
    // two above to two below, held within 7 and 14: z 10 gives 8 to 12, z 8 gives 7 to 10.
    const int first = z <= 7 ? 7 : std::max(z - 2, 7);
    const int last = z <= 7 ? 0 : std::min(z + 2, 14);
    const int step = z <= 7 ? -1 : 1;
    for (int f = first; step > 0 ? f <= last : f >= last; f += step) {
        // 24 columns of 16 tiles, x outside and y inside: 384 tiles a floor. The centre is not the
        // exact middle: 11 columns lie west of it and 12 east, 7 rows north and 8 south.
        for (int x = centre.x - 11; x <= centre.x + 12; ++x) {
            for (int y = centre.y - 7; y <= centre.y + 8; ++y) {
                const bool here = f == z;
                // Chair and monster hang on arrival, not centre, so they stay in place when the
                // map is sent again after the player has walked on.
                const bool chair = here && types.chair != 0 && x == arrival.x + 1 && y == arrival.y;
                const bool monster = here && x == arrival.x && y == arrival.y - 2;
                const bool standing = here && x == centre.x && y == centre.y;
                if (f < z && !types.groundAbove)
                    d.U8(0);
                else
                    Tile(d, types, chair, monster ? monsterId : 0, standing ? playerId : 0, player);
            }
        }
    }
    FieldWriter m;
    m.U8(0x30);
    if (!compressed) {
        // A length of 0 marks plain fields; a compressed block has its own size here. The opcode
        // and this length stay outside the compression.
        m.U32(0);
        m.bytes += d.bytes;
        return m.bytes;
    }
    const QByteArray block = Deflate(d.bytes);
    m.U32(std::uint32_t(block.size()));
    m.bytes += block;
    return m.bytes;
}

QByteArray StepEast(const Position &newCentre, const Types &types)
{
    FieldWriter m;
    m.U8(0x30).U32(0).U8(2).Pos(newCentre);
    for (int f = 7; f >= 0; --f)
        for (int y = newCentre.y - 7; y <= newCentre.y + 8; ++y)
            Tile(m, types, false, 0);
    return m.bytes;
}

Position StepTarget(const Position &centre, std::uint8_t direction)
{
    // Entry 0 is a filler, so a direction serves as the index. y grows to the south: direction 5
    // from (100, 100) leads to (99, 101).
    static const int dx[9] = {0, 0, 1, 0, -1, -1, 1, -1, 1};
    static const int dy[9] = {0, -1, 0, 1, 0, 1, 1, -1, -1};
    if (direction < 1 || direction > 8)
        return centre;
    return Position(std::uint16_t(centre.x + dx[direction]), std::uint16_t(centre.y + dy[direction]), centre.z);
}

QByteArray Step(const Position &centre, std::uint8_t direction, const Types &types)
{
    const Position to = StepTarget(centre, direction);
    // An unchanged cell means a direction outside 1 to 8. Underground the window holds other
    // floors than the 7 to 0 sent below, so no step is built there.
    if (to == centre || centre.z > 7)
        return {};
    FieldWriter m;
    m.U8(0x30).U32(0).U8(direction).Pos(to);
    // The same order the client reads: the entering row on every floor,
    // then the entering column on every floor.
    if (to.y != centre.y) {
        // A straight step runs one of the two blocks, a diagonal one both: 8 * 24 tiles, then 8 *
        // 16, 320 in all. Both spans lie around the new centre, so each floor's corner tile is
        // sent twice.
        for (int f = 7; f >= 0; --f)
            for (int x = to.x - 11; x <= to.x + 12; ++x)
                Ground(m, types, f, to.z);
    }
    if (to.x != centre.x) {
        for (int f = 7; f >= 0; --f)
            for (int y = to.y - 7; y <= to.y + 8; ++y)
                Ground(m, types, f, to.z);
    }
    return m.bytes;
}

QByteArray CreatureMove(std::uint32_t id, const Position &from, const Position &to)
{
    return FieldWriter().U8(0x43).U32(id).Pos(from).Pos(to).bytes;
}

QByteArray ScreenLine(const QByteArray &text)
{
    return FieldWriter().U8(0x11).U8(2).U8(4).Str(text).U8(0).U8(0).bytes;
}

QByteArray PlayerStats(std::uint16_t level, std::uint64_t experience, std::uint32_t health, std::uint32_t maxHealth,
                       std::uint64_t gold, std::uint64_t crystals, std::uint64_t unverifiedCrystals,
                       std::uint16_t skillPoints)
{
    // The braces fill Purse by position, so its first fields must stay gold, crystals and
    // unverified crystals in this order. The balances not given keep Purse's defaults.
    return PlayerStats(level, experience, health, maxHealth, Purse{gold, crystals, unverifiedCrystals}, skillPoints);
}

QByteArray PlayerStats(std::uint16_t level, std::uint64_t experience, std::uint32_t health, std::uint32_t maxHealth,
                       const Purse &purse, std::uint16_t skillPoints)
{
    // The skill points come from the argument, not from purse.skillPoints; a caller who wants the
    // purse's own must pass them, as the overload below does.
    return FieldWriter()
        .U8(0x22)
        .U16(level)
        .U64(experience)
        .U16(220)
        .U32(health)
        .U32(maxHealth)
        .U32(kPlayerMana)
        .U32(kPlayerMaxMana)
        .U8(kTown)
        .U16(kCapacity)
        .U16(0)
        .U64(purse.gold)
        .U32(purse.currencyE)
        .U64(purse.crystals)
        .U64(purse.unverified)
        .U16(skillPoints)
        .U32(purse.currencyT)
        .bytes;
}

QByteArray PlayerStats(std::uint16_t level, const Purse &purse)
{
    // The experience at which the level after l begins (below level 600).
    const auto levelEnds = [](std::uint64_t l) { return ((25 * l - 25) * l + 100) * l; };
    // The check for level 0 keeps level - 1u from wrapping round. Level 8 runs from 8050 to 12000,
    // so the experience told is 8050 + 3950 * 3 / 5 = 10420.
    const std::uint64_t low = level > 0 ? levelEnds(level - 1u) : 0, high = levelEnds(level);
    // Three fifths of the way through the level, so its bar shows progress.
    return PlayerStats(level, low + (high - low) * 3 / 5, kPlayerHealth, kPlayerMaxHealth, purse, purse.skillPoints);
}

QByteArray WorldLight(std::uint8_t level, std::uint32_t rgb) { return FieldWriter().U8(0x48).U8(level).U32(rgb).bytes; }

} // namespace WorldScene
