#pragma once

#include <cstdint>

namespace velmora::platform {

// Eight bytes of text handled at once in one 64-bit word, for the passes
// over a whole document: masks hold the top bit of each byte concerned.

constexpr std::uint64_t everyByte(std::uint8_t value) { return 0x0101010101010101u * value; }

// The top bit of each byte of `word` that equals `value`, exactly.
constexpr std::uint64_t bytesEqualTo(std::uint64_t word, std::uint8_t value)
{
    const std::uint64_t x = word ^ everyByte(value);
    return ~(((x & everyByte(0x7F)) + everyByte(0x7F)) | x) & everyByte(0x80);
}

// How many bytes a mask of top bits marks. A multiply adds the eight bits up
// in the top byte; the processors this is built for by default have no
// instruction to count bits, and a call per word would cost more.
constexpr unsigned markedBytes(std::uint64_t mask) { return static_cast<unsigned>(((mask >> 7) * everyByte(1)) >> 56); }

} // namespace velmora::platform
