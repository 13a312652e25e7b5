#pragma once
// A reader over the fields of a request frame the test server received
// (little-endian, strings as a u16 count and bytes); a read past the end
// fails and every later one gives nothing.

#include "base/Position.h"

#include <QByteArray>
#include <cstdint>

class FieldReader
{
public:
    // at: where the fields begin, behind the 12-byte header and the opcode.
    explicit FieldReader(const QByteArray &frame, int at = 13) : m_frame(frame), m_at(at) {}
    bool ok() const { return m_ok; }
    std::uint32_t Take(int width)
    {
        if (!m_ok || m_at + width > m_frame.size()) {
            m_ok = false;
            return 0;
        }
        std::uint32_t v = 0;
        for (int i = 0; i < width; ++i)
            v |= std::uint32_t(std::uint8_t(m_frame[m_at + i])) << (8 * i);
        m_at += width;
        return v;
    }
    QByteArray Bytes(int n)
    {
        if (!m_ok || n < 0 || m_at + n > m_frame.size()) {
            m_ok = false;
            return QByteArray();
        }
        const QByteArray bytes = m_frame.mid(m_at, n);
        m_at += n;
        return bytes;
    }
    QByteArray String() { return Bytes(int(Take(2))); }
    // x and y as u16, z as u8.
    Position Pos()
    {
        const auto x = std::uint16_t(Take(2));
        const auto y = std::uint16_t(Take(2));
        return Position(x, y, std::uint8_t(Take(1)));
    }

private:
    const QByteArray &m_frame;
    int m_at;
    bool m_ok = true;
};
