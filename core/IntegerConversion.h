#pragma once

#include <cstdint>
#include <string_view>

namespace velmora::core {

// Converts typed text to a 32-bit integer. Spaces before the number are
// skipped and one "+" or "-" may lead. "$", "x", "X", "0x" or "0X" then
// introduce one to eight hexadecimal digits, whose value wraps from 80000000
// up to negative numbers; otherwise decimal digits within -2147483648 to
// 2147483647 are taken. Anything else, blanks after the number included,
// throws ConvertError "'<text>' is not a valid integer value".
std::int32_t strToInt(std::string_view text);

} // namespace velmora::core
