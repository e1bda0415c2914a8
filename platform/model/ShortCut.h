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

// Virtual-key codes of the keys that have no character of their own; a
// letter or a digit is its own upper-case character ('N', '5').
inline constexpr int Backspace = 0x08;
inline constexpr int Tab = 0x09;
inline constexpr int Enter = 0x0D;
inline constexpr int Escape = 0x1B;
inline constexpr int Space = 0x20;
inline constexpr int PageUp = 0x21;
inline constexpr int PageDown = 0x22;
inline constexpr int End = 0x23;
inline constexpr int Home = 0x24;
inline constexpr int Left = 0x25;
inline constexpr int Up = 0x26;
inline constexpr int Right = 0x27;
inline constexpr int Down = 0x28;
inline constexpr int Insert = 0x2D;
inline constexpr int Delete = 0x2E;
// F1 to F24 follow each other.
inline constexpr int F1 = 0x70;
inline constexpr int F24 = 0x87;
constexpr int functionKey(int n) { return F1 + n - 1; }
inline constexpr int F5 = functionKey(5);
} // namespace shortcut

// "Ctrl+N", "Shift+F5", "Alt+Suppr"...; empty for 0.
std::string shortCutText(int shortCut);
// The reverse of shortCutText, modifier names and key names in any case;
// nothing for a text that names no key.
std::optional<int> parseShortCut(std::string_view text);

} // namespace velmora::platform
