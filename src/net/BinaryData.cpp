#include "net/BinaryData.h"

#include "net/Crc32c.h"
#include "net/InvalidPacket.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

BinaryData::BinaryData(std::uint32_t capacity, std::uint32_t headerSize)
    : m_position(std::min(headerSize, capacity)),
      m_length(m_position),
      m_headerSize(m_position),
      m_capacity(capacity),
      m_bytes(new std::uint8_t[capacity ? capacity : 1]())
{
}

BinaryData::BinaryData(std::uint32_t capacity, std::uint32_t headerSize, Uncleared)
    : m_position(std::min(headerSize, capacity)),
      m_length(m_position),
      m_headerSize(m_position),
      m_capacity(capacity),
      m_bytes(new std::uint8_t[capacity ? capacity : 1])
{
    std::memset(m_bytes.get(), 0, std::min<std::uint32_t>(capacity, kHeaderSize));
}

std::shared_ptr<BinaryData> BinaryData::FromFrameBody(const std::uint8_t *body, std::uint32_t size)
{
    std::shared_ptr<BinaryData> message(new BinaryData(kMaxSize, kHeaderSize, Uncleared()));
    if (!message->SetBytes(body, 4, size))
        message->SetBytes(body, 4, 0);
    return message;
}

std::shared_ptr<BinaryData> BinaryData::CopyRange(const BinaryData *source, std::uint32_t offset,
                                                  std::uint32_t n)
{
    auto copy = source ? std::make_shared<BinaryData>(source->m_capacity, source->m_headerSize)
                       : std::make_shared<BinaryData>();
    if (source && std::uint64_t(offset) + n <= source->m_length
        && n <= copy->m_capacity - copy->m_headerSize) {
        if (n)
            std::memcpy(copy->m_bytes.get() + copy->m_headerSize, source->m_bytes.get() + offset, n);
        copy->m_length = copy->m_headerSize + n;
        copy->StoreLength();
    }
    return copy;
}

bool BinaryData::CanWrite(std::uint64_t n) const
{
    // The length check only matters after Pad, where the length runs ahead of
    // the cursor; it keeps the length inside the buffer.
    return std::uint64_t(m_position) + n <= m_capacity && std::uint64_t(m_length) + n <= m_capacity;
}

void BinaryData::WriteRaw(const void *bytes, std::uint32_t n)
{
    if (!CanWrite(n)) {
        m_overflowed = true;
        return;
    }
    if (n)
        std::memcpy(m_bytes.get() + m_position, bytes, n);
    m_position += n;
    m_length += n;
    StoreLength();
}

void BinaryData::StoreU32At(std::uint32_t offset, std::uint32_t v)
{
    if (std::uint64_t(offset) + 4 > m_capacity)
        return;
    std::uint8_t *p = m_bytes.get() + offset;
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}

void BinaryData::StoreLength() { StoreU32At(0, m_length); }

void BinaryData::WriteU8(std::uint8_t v) { WriteRaw(&v, 1); }

void BinaryData::WriteU16(std::uint16_t v)
{
    const std::uint8_t b[2] = {std::uint8_t(v), std::uint8_t(v >> 8)};
    WriteRaw(b, 2);
}

void BinaryData::WriteU32(std::uint32_t v)
{
    const std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                               std::uint8_t(v >> 24)};
    WriteRaw(b, 4);
}

void BinaryData::WriteU64(std::uint64_t v)
{
    std::uint8_t b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = std::uint8_t(v >> (8 * i));
    WriteRaw(b, 8);
}

void BinaryData::WritePosition(const Position &p)
{
    WriteU16(p.x);
    WriteU16(p.y);
    WriteU8(p.z);
}

void BinaryData::WriteString(const char *bytes, int n)
{
    if (n < 0)
        n = bytes ? int(std::strlen(bytes)) : 0;
    // A count above 65535 cannot be told in 16 bits: it does not fit either.
    if (n > 0xFFFF || std::uint64_t(m_position) + std::uint64_t(n) + 2 >= m_capacity
        || !CanWrite(std::uint64_t(n) + 2)) {
        m_overflowed = true;
        return;
    }
    WriteU16(std::uint16_t(n));
    WriteRaw(bytes, std::uint32_t(n));
}

void BinaryData::WriteString(const QByteArray &bytes) { WriteString(bytes.constData(), bytes.size()); }

void BinaryData::WriteString(const QString &text) { WriteString(text.toUtf8()); }

void BinaryData::Pad(std::uint32_t n)
{
    if (std::uint64_t(m_position) + n + 1 >= m_capacity || std::uint64_t(m_length) + n > m_capacity) {
        m_overflowed = true;
        return;
    }
    std::memset(m_bytes.get() + m_position, 0x33, n);
    m_length += n;
    StoreLength();
}

bool BinaryData::CanRead(std::uint32_t n) const
{
    return std::uint64_t(m_position) + n <= m_length && std::uint64_t(n) + m_position < m_capacity;
}

std::uint64_t BinaryData::ReadLittle(int width)
{
    if (!CanRead(std::uint32_t(width)))
        return 0;
    const std::uint8_t *p = m_bytes.get() + m_position;
    std::uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    m_position += std::uint32_t(width);
    return v;
}

std::uint8_t BinaryData::ReadU8() { return std::uint8_t(ReadLittle(1)); }
std::uint16_t BinaryData::ReadU16() { return std::uint16_t(ReadLittle(2)); }
std::uint32_t BinaryData::ReadU32() { return std::uint32_t(ReadLittle(4)); }
std::uint64_t BinaryData::ReadU64() { return ReadLittle(8); }

Position BinaryData::ReadPosition()
{
    const std::uint16_t x = ReadU16();
    const std::uint16_t y = ReadU16();
    const std::uint8_t z = ReadU8();
    return Position(x, y, z);
}

Position BinaryData::ReadPosition6()
{
    if (!CanRead(6))
        return Position::None();
    const Position p = ReadPosition();
    ++m_position;
    return p;
}

QByteArray BinaryData::ReadString()
{
    if (!CanRead(2))
        return QByteArray();
    const std::uint32_t start = m_position;
    const std::uint16_t count = ReadU16();
    if (count == 0 || std::uint64_t(m_position) + count > m_length
        || std::uint64_t(count) + start + 2 >= m_capacity)
        return QByteArray();
    QByteArray bytes(reinterpret_cast<const char *>(m_bytes.get() + m_position), count);
    m_position += count;
    return bytes;
}

std::uint8_t BinaryData::ReadU8OrThrow()
{
    if (!CanRead(1))
        throw InvalidPacketCount();
    return ReadU8();
}

std::uint16_t BinaryData::ReadU16OrThrow()
{
    if (!CanRead(2))
        throw InvalidPacketCount();
    return ReadU16();
}

std::uint32_t BinaryData::ReadU32OrThrow()
{
    if (!CanRead(4))
        throw InvalidPacketCount();
    return ReadU32();
}

bool BinaryData::SetBytes(const void *source, std::uint32_t offset, std::uint32_t n)
{
    if (m_capacity < 4 || offset > m_capacity || n > m_capacity - offset)
        return false;
    if (n)
        std::memmove(m_bytes.get() + offset, source, n);
    m_length = offset + n;
    StoreLength();
    return true;
}

bool BinaryData::Decompress()
{
    if (m_headerSize <= 3 || m_headerSize >= m_capacity || m_length <= m_headerSize || m_length > m_capacity)
        return false;
    const std::uint32_t room = m_capacity - m_headerSize;
    std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[room]);

    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        return false;
    zs.next_in = m_bytes.get() + m_headerSize;
    zs.avail_in = m_length - m_headerSize;
    zs.next_out = out.get();
    zs.avail_out = room;
    const int rc = inflate(&zs, Z_FINISH);
    const bool ok = rc == Z_STREAM_END && zs.avail_in == 0;
    const std::uint32_t produced = std::uint32_t(zs.total_out);
    inflateEnd(&zs);
    if (!ok)
        return false;

    std::memcpy(m_bytes.get() + m_headerSize, out.get(), produced);
    m_length = m_headerSize + produced;
    m_position = m_headerSize;
    StoreLength();
    return true;
}

bool BinaryData::Compress()
{
    if (m_length < kHeaderSize || m_capacity <= kHeaderSize)
        return false;
    const uLong sourceLen = m_length - kHeaderSize;
    uLongf outLen = compressBound(sourceLen);
    std::unique_ptr<Bytef[]> out(new Bytef[outLen]);
    if (compress2(out.get(), &outLen, m_bytes.get() + kHeaderSize, sourceLen, 9) != Z_OK
        || outLen > m_capacity - kHeaderSize)
        return false;
    std::memcpy(m_bytes.get() + kHeaderSize, out.get(), outLen);
    m_length = kHeaderSize + std::uint32_t(outLen);
    if (m_position > m_length)
        m_position = m_length;
    StoreLength();
    return true;
}

void BinaryData::Finalize()
{
    if (m_length < kHeaderSize || m_capacity < kHeaderSize)
        return;
    StoreU32At(0, m_length);
    StoreU32At(4, m_length);
    StoreU32At(8, 0);
    StoreU32At(8, Crc32c::Compute(m_bytes.get() + 4, m_length - 4));
}
