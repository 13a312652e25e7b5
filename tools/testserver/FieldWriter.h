#pragma once
// A writer of the fields of a frame the test server sends (little-endian,
// strings as a u16 count and bytes), the counterpart of FieldReader.

#include "core/Position.h"

#include <QByteArray>
#include <QtEndian>
#include <cstdint>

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
    FieldWriter &Pos(const Position &p) { return U16(p.x).U16(p.y).U8(p.z); }
    FieldWriter &Str(const QByteArray &s)
    {
        U16(std::uint16_t(s.size()));
        bytes += s;
        return *this;
    }
    QByteArray bytes;
};
