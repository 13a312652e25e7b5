#pragma once
// CRC-32C (Castagnoli): reflected polynomial 0x82F63B78, initial value
// 0xFFFFFFFF, final complement. The check value of "123456789" is 0xE3069283.

#include <cstddef>
#include <cstdint>

namespace Crc32c {
std::uint32_t Compute(const std::uint8_t *bytes, std::size_t n);
} // namespace Crc32c
