/*
 * Builds and reads one network message in a single buffer: a header whose first four bytes hold
 * the total length, then the payload. The cursor and the length both count from the start of the
 * buffer, header included, and what changes the length stores it again in front. Storage begins
 * inside the object and moves to the heap as Reserve grows it, up to a fixed capacity, so pointers
 * into it do not survive a write. A write that does not fit changes nothing and sets m_overflowed.
 * Finalize belongs after all other changes, since its checksum covers nearly the whole message.
 */
#include "net/BinaryData.h"

#include "net/Adler32.h"
#include "net/Crc32c.h"
#include "net/InvalidPacket.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <zlib.h>

namespace {

constexpr std::uint32_t kZlibHeader = 2;
constexpr std::uint32_t kZlibTrailer = 4;

// Deflate with a window inflate can hold, no preset dictionary, and the
// header's own check.
bool IsZlibHeader(std::uint8_t method, std::uint8_t flags)
{
    // The usual pair 0x78 0x9c passes: the low four bits are 8 (deflate), 7 + 8 gives a window of
    // 15 bits, bit 0x20 is clear, and 0x789c is 30876, which is 31 * 996.
    return (method & 0x0f) == Z_DEFLATED && (method >> 4) + 8 <= MAX_WBITS && (flags & 0x20) == 0
        && (unsigned(method) << 8 | flags) % 31 == 0;
}

// A raw inflate stream set up once for each thread and reset for every
// block: setting one up allocates its state.
class RawInflater
{
public:
    // Negative window bits tell zlib to expect bare deflate data, without header or check value.
    // After a failure m_ready stays false and Start keeps returning null.
    RawInflater() { m_ready = inflateInit2(&m_stream, -MAX_WBITS) == Z_OK; }
    ~RawInflater()
    {
        if (m_ready)
            inflateEnd(&m_stream);
    }
    RawInflater(const RawInflater &) = delete;
    RawInflater &operator=(const RawInflater &) = delete;

    // The stream ready for a new block, or null.
    z_stream *Start()
    {
        // The reset keeps the allocated state but sets total_out back to 0, which Decompress
        // relies on for the size of its output.
        if (!m_ready || inflateReset(&m_stream) != Z_OK)
            return nullptr;
        return &m_stream;
    }

private:
    // Zeroed before inflateInit2 sees it: null allocator members make zlib use its own allocation
    // functions.
    z_stream m_stream{};
    bool m_ready = false;
};

} // namespace

BinaryData::BinaryData(std::uint32_t capacity, std::uint32_t headerSize)
    : m_position(std::min(headerSize, capacity)),
      m_length(m_position),
      m_headerSize(m_position),
      m_capacity(capacity),
      m_reserved(std::min(capacity, kInlineSize)),
      m_bytes(m_inline)
{
    std::memset(m_inline, 0, sizeof m_inline);
}

BinaryData::~BinaryData() = default;

// Makes at least end bytes usable. The caller has checked end against the capacity, which caps the
// new size. Growth at least doubles: from 100 bytes, an end of 130 gives 200 and an end of 500
// gives 500. The added bytes are zeroed.
void BinaryData::Reserve(std::uint64_t end)
{
    if (end <= m_reserved)
        return;
    const std::uint32_t size = std::uint32_t(std::min<std::uint64_t>(m_capacity, std::max<std::uint64_t>(end, 2 * std::uint64_t(m_reserved))));
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size]);
    std::memcpy(bytes.get(), m_bytes, m_reserved);
    std::memset(bytes.get() + m_reserved, 0, size - m_reserved);
    Adopt(std::move(bytes), size);
}

// Holds on to the larger of the two buffers and frees the other. A null pointer, from a message
// whose bytes were still inline, is ignored.
void BinaryData::KeepSpare(std::unique_ptr<std::uint8_t[]> bytes, std::uint32_t size)
{
    if (bytes && (!m_spare || size > m_spareSize)) {
        m_spare = std::move(bytes);
        m_spareSize = size;
    }
}

// Frees the heap buffer held so far, so its contents must have been copied or moved out before the
// call.
void BinaryData::Adopt(std::unique_ptr<std::uint8_t[]> bytes, std::uint32_t size)
{
    m_heap = std::move(bytes);
    m_bytes = m_heap.get();
    m_reserved = size;
}

std::shared_ptr<BinaryData> BinaryData::FromFrameBody(const std::uint8_t *body, std::uint32_t size)
{
    auto message = std::make_shared<BinaryData>();
    message->LoadFrame(body, size);
    return message;
}

// Reuses this object for a received frame, whose body is everything behind the length field. The
// body must not lie in this message's own buffer, which is released or overwritten before the
// copy. A body too large for kMaxSize is loaded as an empty one, with length 4.
void BinaryData::LoadFrame(const std::uint8_t *body, std::uint32_t size)
{
    if (size > kMaxSize - 4)
        size = 0;
    const std::uint32_t length = 4 + size;
    m_capacity = kMaxSize;
    m_headerSize = kHeaderSize;
    m_position = kHeaderSize;
    m_overflowed = false;
    if (length <= kInlineSize) {
        m_heap.reset();
        m_bytes = m_inline;
        m_reserved = kInlineSize;
        std::memset(m_inline + length, 0, kInlineSize - length);
    } else {
        // Needs no clearing: the body fills it from byte 4 to the end and StoreLength writes the
        // first four.
        Adopt(std::unique_ptr<std::uint8_t[]>(new std::uint8_t[length]), length);
    }
    if (size)
        std::memcpy(m_bytes + 4, body, size);
    m_length = length;
    StoreLength();
}

std::shared_ptr<BinaryData> BinaryData::CopyRange(const BinaryData *source, std::uint32_t offset,
                                                  std::uint32_t n)
{
    auto copy = source ? std::make_shared<BinaryData>(source->m_capacity, source->m_headerSize)
                       : std::make_shared<BinaryData>();
    // Summed in 64 bits, as offset 0xFFFFFFFF plus 1 would wrap to 0 in 32. A null source or a
    // range that does not fit yields a message without payload, never a null pointer.
    if (source && std::uint64_t(offset) + n <= source->m_length
        && n <= copy->m_capacity - copy->m_headerSize) {
        copy->Reserve(std::uint64_t(copy->m_headerSize) + n);
        if (n)
            std::memcpy(copy->m_bytes + copy->m_headerSize, source->m_bytes + offset, n);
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

const std::uint8_t *BinaryData::ReserveFor(std::uint64_t end, const void *source)
{
    // The source may lie in this very buffer, which growing moves.
    const auto *from = static_cast<const std::uint8_t *>(source);
    // std::less orders pointers into unrelated arrays consistently, which the built-in comparison
    // does not promise.
    const std::less<const std::uint8_t *> before;
    if (!from || before(from, m_bytes) || !before(from, m_bytes + m_reserved)) {
        Reserve(end);
        return from;
    }
    const std::size_t at = std::size_t(from - m_bytes);
    Reserve(end);
    return m_bytes + at;
}

void BinaryData::WriteRaw(const void *bytes, std::uint32_t n)
{
    if (!CanWrite(n)) {
        m_overflowed = true;
        return;
    }
    // Cursor and length both advance by n, so room is needed behind whichever is further on.
    const std::uint8_t *from = ReserveFor(std::uint64_t(std::max(m_position, m_length)) + n, bytes);
    if (n)
        std::memcpy(m_bytes + m_position, from, n);
    m_position += n;
    m_length += n;
    StoreLength();
}

void BinaryData::StoreU32At(std::uint32_t offset, std::uint32_t v)
{
    // A message with a capacity below four bytes simply carries no length field.
    if (std::uint64_t(offset) + 4 <= m_reserved)
        qToLittleEndian<std::uint32_t>(v, m_bytes + offset);
}

void BinaryData::StoreLength() { StoreU32At(0, m_length); }

void BinaryData::WriteU8(std::uint8_t v) { WriteRaw(&v, 1); }

void BinaryData::WriteU16(std::uint16_t v)
{
    // Split by hand, so the order is little-endian on every machine: 0x1234 goes out as 34 12.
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
    // A negative n asks for the length up to the terminating zero; null then counts as empty.
    if (n < 0)
        n = bytes ? int(std::strlen(bytes)) : 0;
    // A count above 65535 cannot be told in 16 bits: it does not fit either.
    if (n > 0xFFFF || std::uint64_t(m_position) + std::uint64_t(n) + 2 >= m_capacity
        || !CanWrite(std::uint64_t(n) + 2)) {
        // Count and bytes are checked together, so a count never goes out without its string. One
        // byte must also stay free: at position 10, five bytes plus the count end at 17, which a
        // capacity of 17 refuses and 18 accepts.
        m_overflowed = true;
        return;
    }
    WriteU16(std::uint16_t(n));
    WriteRaw(bytes, std::uint32_t(n));
}

void BinaryData::WriteString(const QByteArray &bytes) { WriteString(bytes.constData(), bytes.size()); }

// The count written is of UTF-8 bytes, not characters.
void BinaryData::WriteString(const QString &text) { WriteString(text.toUtf8()); }

// Lengthens the message without moving the cursor, so the next write starts on the filler.
void BinaryData::Pad(std::uint32_t n)
{
    if (std::uint64_t(m_position) + n + 1 >= m_capacity || std::uint64_t(m_length) + n > m_capacity) {
        m_overflowed = true;
        return;
    }
    Reserve(std::uint64_t(std::max(m_position, m_length)) + n);
    std::memset(m_bytes + m_position, 0x33, n);
    m_length += n;
    StoreLength();
}

Position BinaryData::ReadPosition()
{
    // Read in separate statements because the order in which constructor arguments are evaluated
    // is not fixed.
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
    // The sixth byte is skipped unread. All six were checked first, so a short message leaves the
    // cursor where it was.
    ++m_position;
    return p;
}

QByteArray BinaryData::ReadString()
{
    Cursor c = ReadCursor();
    QByteArray bytes = c.String();
    m_position = c.Position();
    return bytes;
}

QByteArray BinaryData::Cursor::String()
{
    const std::uint16_t count = U16();
    // An announced count larger than what is left gives an empty result too, and the cursor does
    // not pass the bytes that are there.
    if (count == 0 || !CanRead(count))
        return QByteArray();
    QByteArray bytes(reinterpret_cast<const char *>(m_bytes + m_at), count);
    m_at += count;
    return bytes;
}

float BinaryData::ReadF32()
{
    const std::uint32_t bits = ReadU32();
    float value = 0;
    // Copies the bit pattern, with no numeric conversion: 0x3F800000 becomes 1.0.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double BinaryData::ReadF64()
{
    const std::uint64_t bits = ReadU64();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::uint8_t BinaryData::ReadU8OrThrow()
{
    // Checked before reading, so the cursor has not moved when the exception leaves.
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

void BinaryData::RequireRecords(std::uint64_t n, std::uint32_t bytesEach) const
{
    // The product is taken in 64 bits: 65536 records of 65536 bytes would come out as 0 in 32 and
    // pass.
    if (n * bytesEach > GetRemaining())
        throw InvalidPacketCount();
}

bool BinaryData::SetBytes(const void *source, std::uint32_t offset, std::uint32_t n)
{
    if (m_capacity < 4 || offset > m_capacity || n > m_capacity - offset)
        return false;
    const std::uint8_t *from = ReserveFor(std::uint64_t(offset) + n, source);
    if (n)
        std::memmove(m_bytes + offset, from, n);
    // The message now ends with the copied range, even if it was longer before; the cursor stays
    // put. With offset 0 the length then overwrites the first four bytes copied.
    m_length = offset + n;
    StoreLength();
    return true;
}

bool BinaryData::Decompress()
{
    if (m_headerSize <= 3 || m_headerSize >= m_capacity || m_length <= m_headerSize || m_length > m_capacity)
        return false;
    // The zlib wrapper is read here and the deflate data inflated raw: the
    // check value is summed by our own vector code, several times faster
    // than zlib's. What is accepted is what inflate would accept: header,
    // no preset dictionary, the data, and the check value, with nothing
    // behind it.
    const std::uint32_t input = m_length - m_headerSize;
    const std::uint8_t *in = m_bytes + m_headerSize;
    if (input < kZlibHeader + kZlibTrailer || !IsZlibHeader(in[0], in[1]))
        return false;

    // The output goes to a buffer of its own that grows as the stream
    // needs, up to the capacity, and then becomes this message's buffer.
    // It starts as large as the buffer now is, and is the buffer this
    // message let go of at its last inflation when that is large enough: a
    // message kept for inflating one description after another then
    // allocates nothing.
    const std::uint64_t room = m_headerSize + std::max<std::uint64_t>(kFirstInflateRoom, 8 * std::uint64_t(input));
    // Never smaller than the present buffer, and always beyond the header, as the capacity was
    // checked to be larger than that.
    std::uint32_t size = std::uint32_t(std::min<std::uint64_t>(m_capacity, std::max<std::uint64_t>(room, m_reserved)));
    std::unique_ptr<std::uint8_t[]> out;
    if (m_spare && m_spareSize >= size) {
        // Only the size asked for is used (and later cleared) of it.
        out = std::move(m_spare);
        m_spareSize = 0;
    } else {
        out.reset(new std::uint8_t[size]);
    }
    // Only the header moves over. The input is still read from the old buffer, which must live
    // until inflate is done; until then a failure leaves the message as it was.
    std::memcpy(out.get(), m_bytes, m_headerSize);

    thread_local RawInflater inflater;
    z_stream *stream = inflater.Start();
    if (!stream) {
        KeepSpare(std::move(out), size);
        return false;
    }
    z_stream &zs = *stream;
    zs.next_in = const_cast<std::uint8_t *>(in) + kZlibHeader;
    zs.avail_in = input - kZlibHeader;
    zs.next_out = out.get() + m_headerSize;
    zs.avail_out = size - m_headerSize;
    int rc = Z_OK;
    for (;;) {
        // When the output is full, inflate keeps its state, and the next round goes on in the
        // larger buffer. Z_BUF_ERROR with output room left means the input ended early, which no
        // growth can cure.
        rc = inflate(&zs, Z_FINISH);
        // More room helps only a stream that filled what it had; a full
        // capacity means the output would not fit.
        if (rc != Z_BUF_ERROR || zs.avail_out != 0 || size == m_capacity)
            break;
        const std::uint32_t grown = std::uint32_t(std::min<std::uint64_t>(m_capacity, 2 * std::uint64_t(size)));
        std::unique_ptr<std::uint8_t[]> bigger(new std::uint8_t[grown]);
        std::memcpy(bigger.get(), out.get(), size);
        out = std::move(bigger);
        zs.next_out = out.get() + size;
        zs.avail_out = grown - size;
        size = grown;
    }
    const std::uint32_t produced = std::uint32_t(zs.total_out);
    // Raw inflate stops right behind the deflate data, so exactly the four bytes of the check
    // value must be left; more or fewer is refused.
    bool ok = rc == Z_STREAM_END && zs.avail_in == kZlibTrailer;
    if (ok) {
        const std::uint8_t *t = zs.next_in;
        // zlib stores its check value high byte first, unlike the little-endian numbers of the
        // message.
        const std::uint32_t check = std::uint32_t(t[0]) << 24 | std::uint32_t(t[1]) << 16 | std::uint32_t(t[2]) << 8 | t[3];
        ok = check == Adler32::Update(1, out.get() + m_headerSize, produced);
    }
    if (!ok) {
        KeepSpare(std::move(out), size);
        return false;
    }

    m_length = m_headerSize + produced;
    std::memset(out.get() + m_length, 0, size - m_length);
    // Taken out first, as Adopt would free it. It becomes the spare for the next inflation, so two
    // buffers can take turns.
    std::unique_ptr<std::uint8_t[]> previous = std::move(m_heap);
    const std::uint32_t previousSize = m_reserved;
    Adopt(std::move(out), size);
    KeepSpare(std::move(previous), previousSize);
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
    // Packed into a separate buffer, so the message is unchanged if this fails or the result does
    // not fit. outLen goes in as the room and comes back as the size used.
    if (compress2(out.get(), &outLen, m_bytes + kHeaderSize, sourceLen, 9) != Z_OK
        || outLen > m_capacity - kHeaderSize)
        return false;
    Reserve(kHeaderSize + std::uint64_t(outLen));
    std::memcpy(m_bytes + kHeaderSize, out.get(), outLen);
    m_length = kHeaderSize + std::uint32_t(outLen);
    // Packed data is usually shorter, and the cursor must not be left behind its end.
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
    // The checksum runs from byte 4 to the end and so covers its own field, which has to be 0
    // while it is computed. A reader checking it must count these four bytes as 0 as well.
    StoreU32At(8, 0);
    StoreU32At(8, Crc32c::Compute(m_bytes + 4, m_length - 4));
}
