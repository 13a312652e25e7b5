#pragma once
// A map position: 16-bit x and y and the floor z (0..15; 7 is ground level,
// a higher number is deeper). (2048, 2048, 15) stands for "no position".

#include <QMetaType>
#include <QtGlobal>
#include <cstdint>
#include <cstdlib>
#include <functional>

struct Position
{
    uint16_t x = 2048;
    uint16_t y = 2048;
    uint8_t z = 15;

    constexpr Position() = default;
    constexpr Position(uint16_t px, uint16_t py, uint8_t pz) : x(px), y(py), z(pz) {}

    static constexpr Position None() { return Position(); }
    constexpr bool IsNone() const { return x == 2048 && y == 2048 && z == 15; }

    constexpr bool operator==(const Position &o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Position &o) const { return !(*this == o); }
    // Ordered by floor, then row, then column.
    constexpr bool operator<(const Position &o) const
    {
        if (z != o.z)
            return z < o.z;
        if (y != o.y)
            return y < o.y;
        return x < o.x;
    }
    constexpr bool operator>=(const Position &o) const { return !(*this < o); }
    // Component-wise difference in the same widths, wrapping.
    constexpr Position operator-(const Position &o) const
    {
        return Position(uint16_t(x - o.x), uint16_t(y - o.y), uint8_t(z - o.z));
    }

    // Key of tables keyed by position: (x * 2048 + y) * 16 + z, unsigned so
    // that it stays defined for x near 65535.
    constexpr uint32_t Key() const { return (uint32_t(x) * 2048u + uint32_t(y)) * 16u + uint32_t(z); }

    // True when other is on a floor seen from centre and inside the window
    // [cx - dx, cx + dx + 1] x [cy - dy, cy + dy + 1]; the window reaches one
    // cell further east and south.
    static bool IsInRange(const Position &centre, const Position &other, int dx, int dy)
    {
        if (centre.z > 7) {
            if (other.z <= 7 || std::abs(int(centre.z) - int(other.z)) > 2)
                return false;
        } else if (other.z > 7) {
            return false;
        }
        const int ox = other.x, oy = other.y, cx = centre.x, cy = centre.y;
        return ox >= cx - dx && ox <= cx + dx + 1 && oy >= cy - dy && oy <= cy + dy + 1;
    }
};

Q_DECLARE_METATYPE(Position)

inline uint qHash(const Position &p, uint seed = 0) { return ::qHash(p.Key(), seed); }

namespace std {
template <> struct hash<Position>
{
    size_t operator()(const Position &p) const noexcept { return p.Key(); }
};
} // namespace std
