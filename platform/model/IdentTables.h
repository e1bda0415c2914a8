#pragma once

#include "platform/model/TypeInfo.h"

#include <cstdint>

namespace velmora::platform {

// The three integer types whose values travel as identifiers.
const IdentTable& colorIdents();
const IdentTable& charsetIdents();
const IdentTable& cursorIdents();

// Colour values used by the program's own code.
namespace colors {
inline constexpr std::int32_t SystemColorBase = static_cast<std::int32_t>(0xFF000000u);
constexpr std::int32_t system(int index) { return SystemColorBase + index; }
inline constexpr std::int32_t clWindowText = system(8);
inline constexpr std::int32_t clActiveBorder = system(10);
inline constexpr std::int32_t clBtnFace = system(15);
inline constexpr std::int32_t clWindow = system(5);
inline constexpr std::int32_t clBtnHighlight = system(20);
inline constexpr std::int32_t clNone = 0x1FFFFFFF;
inline constexpr std::int32_t clDefault = 0x20000000;
} // namespace colors

// Font character sets used by the program's own code.
namespace charsets {
inline constexpr int ANSI_CHARSET = 0;
inline constexpr int DEFAULT_CHARSET = 1;
inline constexpr int ARABIC_CHARSET = 178;
} // namespace charsets

} // namespace velmora::platform
