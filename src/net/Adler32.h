#pragma once
// Adler-32, the check value that closes a zlib stream: sums modulo 65521,
// starting from 1. The check value of "Wikipedia" is 0x11E60398.

#include <cstddef>
#include <cstdint>

namespace Adler32 {
// Continues from value (1 for a fresh sum) over n bytes.
std::uint32_t Update(std::uint32_t value, const std::uint8_t *bytes, std::size_t n);
} // namespace Adler32
