#pragma once

#include "platform/text/CodePage.h"

#include <array>

namespace velmora::platform {

// Bytes 00 to 7F are ASCII in every page the program knows, so only the upper
// half is tabled: entry i is the character of byte 0x80 + i. An unassigned
// byte holds its own value (U+0080 + i).
using UpperHalf = std::array<char16_t, 128>;

const UpperHalf& upperHalf(CodePage page);

} // namespace velmora::platform
