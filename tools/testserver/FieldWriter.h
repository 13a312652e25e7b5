#pragma once
// A writer of the fields of a frame the test server sends (little-endian,
// strings as a u16 count and bytes), the counterpart of FieldReader.

#include "base/Position.h"

#include <QByteArray>
#include <QtEndian>
#include <cstdint>
#include <cstring>

class FieldWriter
{
public:
    template <typename T> FieldWriter &Put(T v)
    {
        char raw[sizeof(T)];
        qToLittleEndian<T>(v, raw);
        bytes.append(raw, int(sizeof(T)));
        return *this;
    }
    FieldWriter &U8(std::uint8_t v) { return Put<std::uint8_t>(v); }
    FieldWriter &U16(std::uint16_t v) { return Put<std::uint16_t>(v); }
    FieldWriter &U32(std::uint32_t v) { return Put<std::uint32_t>(v); }
    FieldWriter &U64(std::uint64_t v) { return Put<std::uint64_t>(v); }
    // Floating-point numbers as their IEEE 754 bits.
    FieldWriter &F32(float v) { return U32(Bits<std::uint32_t>(v)); }
    FieldWriter &F64(double v) { return U64(Bits<std::uint64_t>(v)); }
    FieldWriter &Pos(const Position &p) { return U16(p.x).U16(p.y).U8(p.z); }
    FieldWriter &Str(const QByteArray &s)
    {
        U16(std::uint16_t(s.size()));
        bytes += s;
        return *this;
    }
    // Fields written elsewhere.
    FieldWriter &Raw(const QByteArray &b)
    {
        bytes += b;
        return *this;
    }
    QByteArray bytes;

private:
    template <typename Word, typename Real> static Word Bits(Real v)
    {
        static_assert(sizeof(Word) == sizeof(Real), "a word as wide as the number");
        Word w;
        std::memcpy(&w, &v, sizeof w);
        return w;
    }
};
