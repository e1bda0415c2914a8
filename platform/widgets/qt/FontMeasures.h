#pragma once

#include "platform/edit/Advances.h"

#include <QFont>
#include <QRawFont>

#include <array>

namespace velmora::platform {

// Whether an edit view draws `byte` as a box with its two hex digits: the
// control characters (tab aside) and the places the code page leaves empty.
bool drawnAsSign(unsigned char byte);
// The size of the hex digits in a byte's sign against the text's.
inline constexpr double signScale = 0.6;

// What measuring a font for an edit view costs most: the font's raw form,
// and the glyph and advance of each byte's displayed character (glyph 0
// where the font has none).
struct FontMeasures {
    QRawFont rawFont;
    std::array<quint32, 256> glyphs{};
    std::array<double, 256> advances{};
    // The font's metrics, as QFontMetricsF gives them.
    double height = 1;
    double ascent = 1;
    double averageCharWidth = 1;
    double underlinePos = 1;
    double strikeOutPos = 1;
    double lineWidth = 1;
    // As an edit view draws the bytes: a sign byte without a glyph and as
    // wide as its box, every other byte as above.
    double signWidth = 1;
    std::array<quint32, 256> drawnGlyphs{};
    edit::Advances drawnAdvances;
};

// The measures of `font`, taken once and shared by every view that shows
// the same font: measuring costs far more than a view's other set-up, and a
// window of many edit controls mostly has one font. Kept until the
// application object goes (a few kilobytes a font); the window system's
// thread only.
const FontMeasures& fontMeasures(const QFont& font);

} // namespace velmora::platform
