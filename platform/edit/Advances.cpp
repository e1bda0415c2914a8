/*
 * Maps bytes to the characters shown for them, and a font's measured pixel widths to whole 64ths
 * of a pixel.
 */
#include "platform/edit/Advances.h"

#include "platform/text/CodePageTables.h"

#include <algorithm>
#include <cmath>

namespace velmora::platform::edit {

char16_t displayedCharacter(unsigned char byte)
{
    if (byte < 0x20)
        return static_cast<char16_t>(u'\u2400' + byte);
    if (byte == 0x7F)
        return u'\u2421';
    if (byte < 0x80)
        return byte;
    return upperHalf(CodePage::Windows1252)[byte - 0x80];
}

Advances::Advances()
{
    m_units.fill(unitsPerPixel);
}

Advances::Advances(const std::array<double, 256>& pixels, double averageWidth)
{
    const auto units = [](double px) { return static_cast<Units>(std::lround(px * unitsPerPixel)); };
    for (int b = 0; b < 256; ++b)
        m_units[static_cast<std::size_t>(b)] = std::max<Units>(0, units(pixels[static_cast<std::size_t>(b)]));
    // At least one unit, because afterTab divides by this value.
    m_tab = std::max<Units>(1, units(8 * averageWidth));
    // A tab's width comes from the stops, not from a glyph.
    m_units['\t'] = 0;
    // nextWrap multiplies this by a run's length to skip measuring it, so it must cover the tab
    // stop as well.
    m_widest = std::max(m_tab, *std::max_element(m_units.begin(), m_units.end()));
}

} // namespace velmora::platform::edit
