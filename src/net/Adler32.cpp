#include "net/Adler32.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::uint32_t kBase = 65521;
// The most bytes whose sums cannot overflow 32 bits before they are reduced.
constexpr std::size_t kMostBytes = 5552;

void Scalar(std::uint32_t &a, std::uint32_t &b, const std::uint8_t *bytes, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        a += bytes[i];
        b += a;
    }
}

#if defined(__SSE2__)
// Blocks of 16 bytes, whole ones only, at most kMostBytes in all: for each,
// a grows by its byte sum and b by 16 times a before it plus the bytes
// weighted 16 down to 1.
void Blocks(std::uint32_t &a, std::uint32_t &b, const std::uint8_t *bytes, std::size_t blocks)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i weightsLow = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i weightsHigh = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    __m128i sums = zero;     // the bytes so far, in two 64-bit lanes
    __m128i before = zero;   // for every block, the sums of the blocks before it
    __m128i weighted = zero; // the weighted bytes, in four 32-bit lanes
    for (std::size_t k = 0; k < blocks; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + 16 * k));
        before = _mm_add_epi32(before, sums);
        sums = _mm_add_epi32(sums, _mm_sad_epu8(v, zero));
        weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), weightsLow));
        weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), weightsHigh));
    }
    alignas(16) std::uint32_t s[4], p[4], w[4];
    _mm_store_si128(reinterpret_cast<__m128i *>(s), sums);
    _mm_store_si128(reinterpret_cast<__m128i *>(p), before);
    _mm_store_si128(reinterpret_cast<__m128i *>(w), weighted);
    const std::uint64_t byteSum = std::uint64_t(s[0]) + s[2];
    const std::uint64_t beforeSum = std::uint64_t(p[0]) + p[2];
    const std::uint64_t weightedSum = std::uint64_t(w[0]) + w[1] + w[2] + w[3];
    b = std::uint32_t((b + 16 * std::uint64_t(blocks) * a + 16 * beforeSum + weightedSum) % kBase);
    a = std::uint32_t((a + byteSum) % kBase);
}
#endif

} // namespace

namespace Adler32 {

std::uint32_t Update(std::uint32_t value, const std::uint8_t *bytes, std::size_t n)
{
    std::uint32_t a = value & 0xffff, b = value >> 16;
    while (n > 0) {
        std::size_t chunk = n < kMostBytes ? n : kMostBytes;
#if defined(__SSE2__)
        const std::size_t blocks = chunk / 16;
        Blocks(a, b, bytes, blocks);
        bytes += 16 * blocks;
        n -= 16 * blocks;
        chunk -= 16 * blocks;
#endif
        Scalar(a, b, bytes, chunk);
        a %= kBase;
        b %= kBase;
        bytes += chunk;
        n -= chunk;
    }
    return b << 16 | a;
}

} // namespace Adler32
