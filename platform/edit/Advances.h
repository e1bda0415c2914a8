#pragma once

#include <array>
#include <cstdint>

namespace velmora::platform::edit {

// Widths are kept in 64ths of a pixel, in 64-bit integers: sums over a line
// are exact and the same in every pass, so wrapping, caret placement and
// painting never disagree about where a character is, and the widest line
// the memo can hold (its whole capacity in the widest glyph) still fits.
using Units = std::int64_t;
inline constexpr Units unitsPerPixel = 64;

// The character a byte stands for: its Windows-1252 character, or for the
// zero byte and the other control characters (tab, CR and LF aside) the
// sign of the control-pictures block (U+2400 for the zero byte). The edit
// view draws every byte without a character of its own as a box with its
// two hex digits.
char16_t displayedCharacter(unsigned char byte);

// The advance of each of the 256 bytes in one font, and the tab stops. One
// code page and one font, no shaping: the width of any run of text is the
// sum of its bytes' advances.
class Advances {
public:
    // All bytes one pixel wide: a layout that has not been given a font.
    Advances();
    // Takes every byte's advance in pixels, measured once per font. Tab
    // stops come every 8 average character widths.
    Advances(const std::array<double, 256>& pixels, double averageWidth);

    Units of(unsigned char byte) const { return m_units[byte]; }
    Units tabStop() const { return m_tab; }
    // The x at which a tab starting at `x` ends: the next stop after it.
    Units afterTab(Units x) const { return (x / m_tab + 1) * m_tab; }
    // The widest single character, the tab's full stop included.
    Units widest() const { return m_widest; }

    bool operator==(const Advances&) const = default;

private:
    std::array<Units, 256> m_units{};
    Units m_tab = 8 * unitsPerPixel;
    Units m_widest = unitsPerPixel;
};

} // namespace velmora::platform::edit
