#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora::platform {

// A menu shortcut is a virtual-key code plus modifier bits: 8192 Shift,
// 16384 Ctrl, 32768 Alt (Ctrl+N is 16384 + 78 = 16462, F5 is 116).
namespace shortcut {
inline constexpr int Shift = 0x2000;
inline constexpr int Ctrl = 0x4000;
inline constexpr int Alt = 0x8000;
inline constexpr int KeyMask = 0x00FF;
} // namespace shortcut

// "Ctrl+N", "Shift+F5", "Alt+Suppr"...; empty for 0.
std::string shortCutText(int shortCut);
// The reverse of shortCutText, modifier names and key names in any case;
// nothing for a text that names no key.
std::optional<int> parseShortCut(std::string_view text);

} // namespace velmora::platform
