#pragma once
// One protocol message: a fixed-capacity byte buffer with a single cursor
// used for writing (requests) and reading (received frames). The bytes sit
// at their wire offsets: u32 total length at 0, u32 check length at 4, u32
// CRC-32C at 8, the opcode at the header size (12), then little-endian
// fields. Strings are a u16 byte count and the bytes; positions u16 x, u16 y,
// u8 z. Every writer keeps the current length at offset 0.
//
// Writes that do not fit are dropped and remembered (HasOverflowed), so a
// request with a missing field is refused by the senders instead of going
// out shifted. Plain reads past the end give 0 and leave the cursor; the
// OrThrow readers throw InvalidPacketCount. Not thread-safe; messages handed
// between threads travel by shared pointer, one user at a time.
//
// The capacity is the limit the rules above count with; the buffer holds
// only what it was given so far (a small one inside the object, a larger
// one on the heap as writes need it), and bytes never written read as zero.

#include "base/Position.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <cstdint>
#include <cstring>
#include <memory>

class BinaryData
{
public:
    static constexpr std::uint32_t kMaxSize = 524288;
    static constexpr std::uint32_t kHeaderSize = 12;

    explicit BinaryData(std::uint32_t capacity = kMaxSize, std::uint32_t headerSize = kHeaderSize);
    ~BinaryData();
    BinaryData(const BinaryData &) = delete;
    BinaryData &operator=(const BinaryData &) = delete;

    // A new message holding n bytes of source from offset at its header
    // offset; empty (length = header size) when they are not all there.
    // Without a source the message has the default capacity and header.
    static std::shared_ptr<BinaryData> CopyRange(const BinaryData *source, std::uint32_t offset,
                                                 std::uint32_t n);

    void WriteU8(std::uint8_t v);
    void WriteU16(std::uint16_t v);
    void WriteU32(std::uint32_t v);
    void WriteU64(std::uint64_t v);
    void WritePosition(const Position &p);
    // n = -1: up to the terminating zero byte.
    void WriteString(const char *bytes, int n = -1);
    void WriteString(const QByteArray &bytes);
    void WriteString(const QString &text);  // as UTF-8
    // n bytes of 0x33 behind the cursor; the cursor stays.
    void Pad(std::uint32_t n);

    bool CanRead(std::uint32_t n) const
    {
        return std::uint64_t(m_position) + n <= m_length && std::uint64_t(n) + m_position < m_capacity;
    }
    std::uint8_t ReadU8() { return ReadLittle<std::uint8_t>(); }
    std::uint16_t ReadU16() { return ReadLittle<std::uint16_t>(); }
    std::uint32_t ReadU32() { return ReadLittle<std::uint32_t>(); }
    std::uint64_t ReadU64() { return ReadLittle<std::uint64_t>(); }
    // IEEE 754 values in the bytes of a u32 or u64 (0 when short).
    float ReadF32();
    double ReadF64();
    Position ReadPosition();
    // Six bytes with the last skipped; the "no position" value when short.
    Position ReadPosition6();
    QByteArray ReadString();
    // The plain reads on a copy of the cursor kept in registers, for loops
    // reading many small fields: the same rules (past the end 0, and the
    // cursor stays). SetPosition(c.Position()) hands the cursor back.
    class Cursor
    {
    public:
        Cursor(const std::uint8_t *bytes, std::uint32_t position, std::uint32_t end)
            : m_bytes(bytes), m_at(position), m_end(end)
        {
        }
        bool CanRead(std::uint32_t n) const { return std::uint64_t(m_at) + n <= m_end; }
        std::uint8_t U8() { return Read<std::uint8_t>(); }
        std::uint16_t U16() { return Read<std::uint16_t>(); }
        std::uint32_t U32() { return Read<std::uint32_t>(); }
        std::uint64_t U64() { return Read<std::uint64_t>(); }
        // As ReadString: a count whose bytes are not all there is read, and
        // gives an empty string.
        QByteArray String();
        std::uint32_t Position() const { return m_at; }
        // The bytes at the cursor, for a run of fields one CanRead covers;
        // Skip then moves past the ones taken.
        const std::uint8_t *Bytes() const { return m_bytes + m_at; }
        void Skip(std::uint32_t n) { m_at += n; }

    private:
        template <typename T> T Read()
        {
            if (!CanRead(sizeof(T)))
                return 0;
            const T v = qFromLittleEndian<T>(m_bytes + m_at);
            m_at += sizeof(T);
            return v;
        }

        const std::uint8_t *m_bytes;
        std::uint32_t m_at;
        std::uint32_t m_end;
    };
    // Nothing is read past the length or the last byte of the capacity.
    Cursor ReadCursor() const
    {
        const std::uint32_t end = m_length < m_capacity ? m_length : (m_capacity ? m_capacity - 1 : 0);
        return Cursor(m_bytes, m_position, end);
    }
    std::uint8_t ReadU8OrThrow();
    std::uint16_t ReadU16OrThrow();
    std::uint32_t ReadU32OrThrow();
    // Throws InvalidPacketCount unless n records of at least bytesEach bytes
    // fit in what is left, before a counted list is built.
    void RequireRecords(std::uint64_t n, std::uint32_t bytesEach) const;

    // A received frame body (the frame without its length) placed at offset 4,
    // so the message's bytes sit at their wire offsets; read position 12.
    // The message holds just the frame, with the capacity of any received one.
    static std::shared_ptr<BinaryData> FromFrameBody(const std::uint8_t *body, std::uint32_t size);
    // Makes this message such a frame afresh, whatever it held before.
    void LoadFrame(const std::uint8_t *body, std::uint32_t size);
    // The longest frame LoadSmallFrame takes.
    static constexpr std::uint32_t kSmallFrame = 48;
    // As LoadFrame, from kSmallFrame bytes holding a whole frame of at most
    // that length (its length first) and zero behind its end: copied whole,
    // without a look at the size.
    void LoadSmallFrame(const std::uint8_t *frame)
    {
        static_assert(kSmallFrame <= kInlineSize, "a small frame lives inside the object");
        m_capacity = kMaxSize;
        m_headerSize = kHeaderSize;
        m_position = kHeaderSize;
        m_overflowed = false;
        if (m_heap)
            m_heap.reset();
        m_bytes = m_inline;
        m_reserved = kInlineSize;
        std::memcpy(m_inline, frame, kSmallFrame);
        std::memset(m_inline + kSmallFrame, 0, kInlineSize - kSmallFrame);
        const std::uint32_t length = qFromLittleEndian<std::uint32_t>(frame);
        m_length = length < kSmallFrame ? length : kSmallFrame;
    }

    // Copies n bytes to offset and makes offset + n the length.
    bool SetBytes(const void *source, std::uint32_t offset, std::uint32_t n);
    // Inflates the body (header size .. length) in place as one zlib stream.
    // On any failure nothing changes and the result is false.
    bool Decompress();
    // The inverse at level 9; false and unchanged when the result does not fit.
    bool Compress();
    // Seals the message: length at 0 and 4, CRC-32C of bytes 4..length at 8.
    void Finalize();

    std::uint32_t GetPosition() const { return m_position; }
    void SetPosition(std::uint32_t position) { m_position = position; }
    std::uint32_t GetLength() const { return m_length; }
    std::uint32_t GetCapacity() const { return m_capacity; }
    std::uint32_t GetHeaderSize() const { return m_headerSize; }
    // Bytes between the cursor and the length (0 when the cursor is past it).
    std::uint32_t GetRemaining() const { return m_position < m_length ? m_length - m_position : 0; }
    const std::uint8_t *GetData() const { return m_bytes; }
    // Bytes the buffer holds now, at most the capacity.
    std::uint32_t GetReserved() const { return m_reserved; }
    // True while the bytes live inside the object (no heap buffer).
    bool IsInline() const { return m_bytes == m_inline; }
    bool HasOverflowed() const { return m_overflowed; }

private:
    // Small messages (most requests, most received frames) live inside the object.
    static constexpr std::uint32_t kInlineSize = 64;
    // Where an inflation starts before it grows its output.
    static constexpr std::uint32_t kFirstInflateRoom = 16384;

    bool CanWrite(std::uint64_t n) const;
    // Makes the buffer hold at least `end` bytes (end <= capacity); the new
    // bytes are zero.
    void Reserve(std::uint64_t end);
    // Reserve for a copy from `source`: where the source now is.
    const std::uint8_t *ReserveFor(std::uint64_t end, const void *source);
    // Takes `bytes` (size of them) as the buffer; the caller has filled them.
    void Adopt(std::unique_ptr<std::uint8_t[]> bytes, std::uint32_t size);
    // Keeps a heap buffer (size bytes) for the next inflation, unless a
    // larger one is kept already.
    void KeepSpare(std::unique_ptr<std::uint8_t[]> bytes, std::uint32_t size);
    void WriteRaw(const void *bytes, std::uint32_t n);
    void StoreLength();
    void StoreU32At(std::uint32_t offset, std::uint32_t v);

    template <typename T> T ReadLittle()
    {
        if (!CanRead(sizeof(T)))
            return 0;
        const T v = qFromLittleEndian<T>(m_bytes + m_position);
        m_position += sizeof(T);
        return v;
    }

    std::uint32_t m_position;
    std::uint32_t m_length;
    std::uint32_t m_headerSize;
    std::uint32_t m_capacity;
    std::uint32_t m_reserved;
    bool m_overflowed = false;
    std::uint8_t *m_bytes;
    std::unique_ptr<std::uint8_t[]> m_heap;
    // A heap buffer an inflation let go of, for the next one.
    std::unique_ptr<std::uint8_t[]> m_spare;
    std::uint32_t m_spareSize = 0;
    std::uint8_t m_inline[kInlineSize];
};

using MessagePtr = std::shared_ptr<BinaryData>;
