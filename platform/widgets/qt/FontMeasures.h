#pragma once

#include "platform/edit/Advances.h"

#include <QFont>
#include <QRawFont>

#include <array>

namespace velmora::platform {

// What an edit view needs of its font: line height, ascent, the glyph of
// each byte's character and the advance of each byte.
struct FontMeasures {
    int lineHeight = 1;
    int ascent = 1;
    QRawFont rawFont;
    std::array<quint32, 256> glyphs{};
    edit::Advances advances;
};

// The measures of `font`, taken once and shared by every view that shows
// the same font: measuring costs far more than a view's other set-up, and a
// window of many edit controls mostly has one font. Kept for the program's
// run (a few kilobytes a font); the window system's thread only.
const FontMeasures& fontMeasures(const QFont& font);

} // namespace velmora::platform
