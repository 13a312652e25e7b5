/*
 * Computes the checksum four bytes per step through tables the compiler fills, then takes the last
 * bytes singly; calls share nothing but those constant tables.
 */
#include "net/Crc32c.h"

#include <array>

namespace {

constexpr std::uint32_t kPolynomial = 0x82F63B78u;

// Slice-by-4 tables, built once at compile time.
constexpr std::array<std::array<std::uint32_t, 256>, 4> MakeTables()
{
    std::array<std::array<std::uint32_t, 256>, 4> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ kPolynomial : c >> 1;
        t[0][i] = c;
    }
    // Entry t[s][i] carries t[0][i] past s further zero bytes, so t[0] must be complete first.
    for (std::uint32_t i = 0; i < 256; ++i)
        for (int s = 1; s < 4; ++s)
            t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xff];
    return t;
}

constexpr auto kTables = MakeTables();

} // namespace

namespace Crc32c {

std::uint32_t Compute(const std::uint8_t *bytes, std::size_t n)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    while (n >= 4) {
        crc ^= std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16
               | std::uint32_t(bytes[3]) << 24;
        // The first byte has three more behind it, hence table 3; the last has none, hence table
        // 0.
        crc = kTables[3][crc & 0xff] ^ kTables[2][(crc >> 8) & 0xff] ^ kTables[1][(crc >> 16) & 0xff]
              ^ kTables[0][crc >> 24];
        bytes += 4;
        n -= 4;
    }
    // Zero to three bytes remain here; empty input returns 0.
    while (n--)
        crc = (crc >> 8) ^ kTables[0][(crc ^ *bytes++) & 0xff];
    return ~crc;
}

} // namespace Crc32c
