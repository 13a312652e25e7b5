/*
 * Derives the digests and the cipher key of one handshake, builds the sealed reply from them and
 * opens such a reply again. Both derivations hash the same block with a different tag and last
 * byte, then stretch the 64-bit state into words. BuildSealedReply writes, finalises, pads and
 * enciphers in that order; OpenSealedReply deciphers, then checks checksum, value, echo and
 * digests before it reads the strings. A change to field order, offsets or padding has to be made
 * in both.
 */
#include "net/Handshake.h"

#include "net/BinaryData.h"
#include "net/Crc32c.h"

#include <QRandomGenerator>
#include <cstring>

namespace Handshake {

namespace {

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;

// Lowest byte first, built byte by byte, so neither the host's byte order nor the pointer's
// alignment matters.
std::uint32_t LoadU32(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

void StoreU32(std::uint8_t *p, std::uint32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
    p[3] = std::uint8_t(v >> 24);
}

// The state both derivations start from: nonce, server bytes, version
// (lowest byte first), a tag and a final byte.
std::uint64_t BlockState(const Block &block, const char *tag, std::uint8_t last)
{
    std::uint64_t state = kSeed;
    state = HashBytes64(state, block.clientNonce.data(), block.clientNonce.size());
    state = HashBytes64(state, block.serverBytes.data(), block.serverBytes.size());
    for (int shift = 0; shift < 32; shift += 8)
        state = MixByte64(state, std::uint8_t(block.version >> shift));
    // strlen leaves the tag's closing zero out of the hash.
    state = HashBytes64(state, reinterpret_cast<const std::uint8_t *>(tag), std::strlen(tag));
    return MixByte64(state, last);
}

// Each 64-bit output gives two words, low half first: eight digest words take four outputs, four
// key words take two. The state is a copy, so the caller's stays as it was.
template <std::size_t N>
std::array<std::uint32_t, N> Expand(std::uint64_t state)
{
    std::array<std::uint32_t, N> words{};
    for (std::size_t i = 0; i < N; i += 2) {
        const std::uint64_t z = SplitMix64(state);
        words[i] = std::uint32_t(z);
        if (i + 1 < N)
            words[i + 1] = std::uint32_t(z >> 32);
    }
    return words;
}

} // namespace

// XOR before multiply is the FNV-1a order; swapping them changes every digest and key.
std::uint64_t MixByte64(std::uint64_t state, std::uint8_t b) { return (state ^ b) * kPrime; }

std::uint64_t HashBytes64(std::uint64_t state, const std::uint8_t *bytes, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        state = MixByte64(state, bytes[i]);
    return state;
}

std::uint64_t SplitMix64(std::uint64_t &state)
{
    state += kGolden;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Bytes32 MakeClientNonce()
{
    Bytes32 nonce{};
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), int(words.size()));
    // Storing the words through StoreU32 gives the same byte layout on every host.
    for (std::size_t i = 0; i < words.size(); ++i)
        StoreU32(nonce.data() + 4 * i, words[i]);
    return nonce;
}

Digests ComputeHandshakeDigests(const Block &block) { return Expand<8>(BlockState(block, "KVDG", 0x01)); }

KeyWords ComputeSessionKeyWords(const Block &block) { return Expand<4>(BlockState(block, "KVKEY", 0x02)); }

void XteaEncipher(std::uint32_t v[2], const KeyWords &key)
{
    std::uint32_t v0 = v[0], v1 = v[1], sum = 0;
    for (int i = 0; i < kXteaRounds; ++i) {
        // Each half is changed from the other's current value, so v1 below already uses the new v0
        // and the stepped sum. XteaDecipher has to undo these three lines in exactly the reverse
        // order.
        v0 += (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]);
        sum += kXteaDelta;
        v1 += (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + key[(sum >> 11) & 3]);
    }
    v[0] = v0;
    v[1] = v1;
}

void XteaDecipher(std::uint32_t v[2], const KeyWords &key)
{
    // The sum starts where enciphering ended, 32 times the delta wrapped to 32 bits (0xC6EF3720),
    // and is back at 0 after the last round.
    std::uint32_t v0 = v[0], v1 = v[1], sum = kXteaDelta * std::uint32_t(kXteaRounds);
    for (int i = 0; i < kXteaRounds; ++i) {
        v1 -= (((v0 << 4) ^ (v0 >> 5)) + v0) ^ (sum + key[(sum >> 11) & 3]);
        sum -= kXteaDelta;
        v0 -= (((v1 << 4) ^ (v1 >> 5)) + v1) ^ (sum + key[sum & 3]);
    }
    v[0] = v0;
    v[1] = v1;
}

void EncipherBlocks(std::uint8_t *bytes, std::size_t n, const KeyWords &key)
{
    // Each block is enciphered on its own, with no chaining. A tail shorter than 8 bytes would
    // stay plain, which is why the reply is padded first.
    for (std::size_t at = 0; at + 8 <= n; at += 8) {
        std::uint32_t v[2] = {LoadU32(bytes + at), LoadU32(bytes + at + 4)};
        XteaEncipher(v, key);
        StoreU32(bytes + at, v[0]);
        StoreU32(bytes + at + 4, v[1]);
    }
}

void DecipherBlocks(std::uint8_t *bytes, std::size_t n, const KeyWords &key)
{
    for (std::size_t at = 0; at + 8 <= n; at += 8) {
        std::uint32_t v[2] = {LoadU32(bytes + at), LoadU32(bytes + at + 4)};
        XteaDecipher(v, key);
        StoreU32(bytes + at, v[0]);
        StoreU32(bytes + at + 4, v[1]);
    }
}

void BuildSealedReply(BinaryData &message, const Block &block, const QByteArray &account,
                      const QByteArray &password)
{
    message.WriteU8(kKeyExchangeReply);
    message.WriteU32(kReplyValue);
    for (std::uint8_t b : block.clientNonce)
        message.WriteU8(b);
    for (std::uint8_t b : block.serverBytes)
        message.WriteU8(b);
    for (std::uint32_t w : ComputeHandshakeDigests(block))
        message.WriteU32(w);
    message.WriteString(account);
    message.WriteString(password);
    message.Finalize();
    // Padding follows Finalize, so the checked length leaves it out. With a 3-byte account and a
    // 2-byte password the message has 117 + 5 = 122 bytes; 109 % 8 is 5, so 3 bytes are added and
    // 14 whole blocks follow offset 13.
    const std::uint32_t rest = (message.GetLength() - kSealedFrom) % 8;
    if (rest != 0)
        message.Pad(8 - rest);
    const std::uint32_t length = message.GetLength();
    QByteArray body(reinterpret_cast<const char *>(message.GetData()) + kSealedFrom, int(length - kSealedFrom));
    EncipherBlocks(reinterpret_cast<std::uint8_t *>(body.data()), std::size_t(body.size()),
                   ComputeSessionKeyWords(block));
    message.SetBytes(body.constData(), kSealedFrom, std::uint32_t(body.size()));
    // The plain copy held the password; do not leave it behind.
    body.fill('\0');
}

OpenedReply OpenSealedReply(const QByteArray &frame, const Block &block)
{
    using Verdict = OpenedReply::Verdict;
    OpenedReply result;
    // opcode, value, nonce, server bytes, digests and two string counts
    constexpr int kFixedPart = 13 + 4 + 32 + 32 + 32 + 4;
    // From here on the fixed fields can be read without further bounds checks. The result still
    // holds its initial verdict, BadLength.
    if (frame.size() < kFixedPart || (frame.size() - int(kSealedFrom)) % 8 != 0)
        return result;
    // Deciphering happens in this copy; data() detaches it, so the caller's frame stays sealed.
    QByteArray plain = frame;
    auto *bytes = reinterpret_cast<std::uint8_t *>(plain.data());
    if (LoadU32(bytes) != std::uint32_t(plain.size()))
        return result;
    if (bytes[12] != kKeyExchangeReply) {
        result.verdict = Verdict::BadOpcode;
        return result;
    }
    DecipherBlocks(bytes + kSealedFrom, std::size_t(plain.size()) - kSealedFrom, ComputeSessionKeyWords(block));
    const std::uint32_t covered = LoadU32(bytes + 4);
    const std::uint32_t crc = LoadU32(bytes + 8);
    // The upper bound is tested before the subtraction, which would wrap otherwise. Fewer than 8
    // bytes may lie behind the covered part: 125 received with 122 covered leaves 3 and passes.
    if (covered < std::uint32_t(kFixedPart) || covered > std::uint32_t(plain.size())
        || std::uint32_t(plain.size()) - covered >= 8) {
        result.verdict = Verdict::BadChecksum;
        return result;
    }
    // The checksum is computed with its own field as zero, over everything from offset 4 to the
    // covered end.
    StoreU32(bytes + 8, 0);
    if (Crc32c::Compute(bytes + 4, covered - 4) != crc) {
        result.verdict = Verdict::BadChecksum;
        return result;
    }
    const std::uint8_t *at = bytes + 13;
    if (LoadU32(at) != kReplyValue) {
        result.verdict = Verdict::BadValue;
        return result;
    }
    at += 4;
    if (std::memcmp(at, block.clientNonce.data(), 32) != 0 || std::memcmp(at + 32, block.serverBytes.data(), 32) != 0) {
        result.verdict = Verdict::BadEcho;
        return result;
    }
    at += 64;
    const Digests expected = ComputeHandshakeDigests(block);
    for (std::uint32_t w : expected) {
        if (LoadU32(at) != w) {
            result.verdict = Verdict::BadDigests;
            return result;
        }
        at += 4;
    }
    // The strings end at the covered length, so padding is never taken for part of a field.
    const std::uint8_t *end = bytes + covered;
    QByteArray fields[2];
    for (QByteArray &field : fields) {
        if (end - at < 2) {
            result.verdict = Verdict::BadFields;
            return result;
        }
        const int count = int(at[0]) | int(at[1]) << 8;
        at += 2;
        // Comparing the bytes left with the count avoids forming a pointer past the buffer.
        if (end - at < count) {
            result.verdict = Verdict::BadFields;
            return result;
        }
        field = QByteArray(reinterpret_cast<const char *>(at), count);
        at += count;
    }
    // The fields own deep copies, so wiping the deciphered frame leaves them intact.
    plain.fill('\0');
    result.account = fields[0];
    result.password = fields[1];
    result.verdict = Verdict::Ok;
    return result;
}

} // namespace Handshake
