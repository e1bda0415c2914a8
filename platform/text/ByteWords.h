#pragma once

#include <cstdint>

namespace velmora::platform {

// Eight bytes of text handled at once in one 64-bit word, for the passes
// over a whole document: masks hold the top bit of each byte concerned.

constexpr std::uint64_t everyByte(std::uint8_t value) { return 0x0101010101010101u * value; }

// How many bytes a mask of top bits marks. A multiply adds the eight bits up
// in the top byte; the processors this is built for by default have no
// instruction to count bits, and a call per word would cost more.
constexpr unsigned markedBytes(std::uint64_t mask) { return static_cast<unsigned>(((mask >> 7) * everyByte(1)) >> 56); }

} // namespace velmora::platform
