#pragma once
// The values of the world handshake, shared by the client and the local test
// server so both sides compute them the same way: the client nonce, the
// eight digest words and four session key words derived from the handshake
// block, the fixed value the key-exchange reply starts with, and the XTEA
// block cipher that seals that reply.
//
// The digest machinery is FNV-1a over the block's bytes, expanded with
// splitmix64; everything is unsigned 64-bit arithmetic. XTEA blocks are two
// little-endian u32 halves (v0 bytes 0-3, v1 bytes 4-7). Pure functions,
// thread-safe.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

class BinaryData;

namespace Handshake {

constexpr std::uint64_t kSeed = 0xCBF29CE484222325ull;
constexpr std::uint64_t kPrime = 0x100000001B3ull;
constexpr std::uint32_t kReplyValue = 0x4B564C54u;
constexpr std::uint32_t kXteaDelta = 0x9E3779B9u;
constexpr int kXteaRounds = 32;
constexpr std::uint8_t kKeyExchangeReply = 0x09;
// The first enciphered byte of the reply; the header and opcode stay readable.
constexpr std::uint32_t kSealedFrom = 13;

using Bytes32 = std::array<std::uint8_t, 32>;
using Digests = std::array<std::uint32_t, 8>;
using KeyWords = std::array<std::uint32_t, 4>;

// What both sides know once the server has answered the hello.
struct Block
{
    std::uint32_t version = 0;
    Bytes32 clientNonce{};
    Bytes32 serverBytes{};
};

std::uint64_t MixByte64(std::uint64_t state, std::uint8_t b);
std::uint64_t HashBytes64(std::uint64_t state, const std::uint8_t *bytes, std::size_t n);
// One splitmix64 output; advances state.
std::uint64_t SplitMix64(std::uint64_t &state);

// 32 bytes from the system's cryptographic random source.
Bytes32 MakeClientNonce();
Digests ComputeHandshakeDigests(const Block &block);
KeyWords ComputeSessionKeyWords(const Block &block);

void XteaEncipher(std::uint32_t v[2], const KeyWords &key);
void XteaDecipher(std::uint32_t v[2], const KeyWords &key);
// In place over n bytes, n a multiple of 8.
void EncipherBlocks(std::uint8_t *bytes, std::size_t n, const KeyWords &key);
void DecipherBlocks(std::uint8_t *bytes, std::size_t n, const KeyWords &key);

// Writes the sealed key-exchange reply into message (empty, header size 12):
// opcode, fixed value, nonce, server bytes, digests, account, password;
// finalised, padded to whole blocks behind offset 13 and enciphered.
void BuildSealedReply(BinaryData &message, const Block &block, const QByteArray &account,
                      const QByteArray &password);

// The server's reading of a sealed reply.
struct OpenedReply
{
    enum class Verdict {
        Ok,
        BadLength,     // too short, or not whole blocks behind offset 13
        BadOpcode,
        BadChecksum,   // check length or CRC-32C of the deciphered bytes
        BadValue,      // the fixed handshake value
        BadEcho,       // nonce or server bytes not the ones of this handshake
        BadDigests,
        BadFields,     // account or password missing or cut short
    };
    Verdict verdict = Verdict::BadLength;
    QByteArray account;
    QByteArray password;
};

// frame: the whole frame as received (length at 0). block: what the server
// knows of this handshake (the hello's nonce, its own bytes, the version).
OpenedReply OpenSealedReply(const QByteArray &frame, const Block &block);

} // namespace Handshake
