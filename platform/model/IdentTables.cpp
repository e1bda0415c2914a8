/*
 * Pairs numeric values of colours, font character sets and cursors with their identifiers, and
 * exposes each list as an IdentTable. The rows are compile-time constants; each accessor wraps its
 * rows in a static table on the first call and returns that same table afterwards. Unlike the
 * enumeration tables, a row carries its own value, so values may have gaps, be negative or share a
 * number.
 */
#include "platform/model/IdentTables.h"

#include <array>

namespace velmora::platform {

namespace {

// Red sits in the low byte, then green, then blue: rgb(192, 220, 192) is 192 + 56320 + 12582912 =
// 12639424, or 0xC0DCC0. Each part must be 0 to 255, because a larger one would carry into the
// next colour.
constexpr std::int32_t rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }
// System colours are given by index and encoded by colors::system, so these rows follow whatever
// encoding the rest of the program uses.
constexpr std::int32_t sys(int index) { return colors::system(index); }

// Fixed colours come first, then the system colours, then the two special values. The system
// indexes run from 0 to 30 without 25, so the row position cannot stand in for the index.
constexpr std::array colorRows{
    IdentRow{rgb(0, 0, 0), "clBlack"},
    IdentRow{rgb(128, 0, 0), "clMaroon"},
    IdentRow{rgb(0, 128, 0), "clGreen"},
    IdentRow{rgb(128, 128, 0), "clOlive"},
    IdentRow{rgb(0, 0, 128), "clNavy"},
    IdentRow{rgb(128, 0, 128), "clPurple"},
    IdentRow{rgb(0, 128, 128), "clTeal"},
    IdentRow{rgb(128, 128, 128), "clGray"},
    IdentRow{rgb(192, 192, 192), "clSilver"},
    IdentRow{rgb(255, 0, 0), "clRed"},
    IdentRow{rgb(0, 255, 0), "clLime"},
    IdentRow{rgb(255, 255, 0), "clYellow"},
    IdentRow{rgb(0, 0, 255), "clBlue"},
    IdentRow{rgb(255, 0, 255), "clFuchsia"},
    IdentRow{rgb(0, 255, 255), "clAqua"},
    IdentRow{rgb(255, 255, 255), "clWhite"},
    IdentRow{rgb(192, 220, 192), "clMoneyGreen"},
    IdentRow{rgb(166, 202, 240), "clSkyBlue"},
    IdentRow{rgb(255, 251, 240), "clCream"},
    IdentRow{rgb(160, 160, 164), "clMedGray"},
    IdentRow{sys(0), "clScrollBar"},
    IdentRow{sys(1), "clBackground"},
    IdentRow{sys(2), "clActiveCaption"},
    IdentRow{sys(3), "clInactiveCaption"},
    IdentRow{sys(4), "clMenu"},
    IdentRow{sys(5), "clWindow"},
    IdentRow{sys(6), "clWindowFrame"},
    IdentRow{sys(7), "clMenuText"},
    IdentRow{sys(8), "clWindowText"},
    IdentRow{sys(9), "clCaptionText"},
    IdentRow{sys(10), "clActiveBorder"},
    IdentRow{sys(11), "clInactiveBorder"},
    IdentRow{sys(12), "clAppWorkSpace"},
    IdentRow{sys(13), "clHighlight"},
    IdentRow{sys(14), "clHighlightText"},
    IdentRow{sys(15), "clBtnFace"},
    IdentRow{sys(16), "clBtnShadow"},
    IdentRow{sys(17), "clGrayText"},
    IdentRow{sys(18), "clBtnText"},
    IdentRow{sys(19), "clInactiveCaptionText"},
    IdentRow{sys(20), "clBtnHighlight"},
    IdentRow{sys(21), "cl3DDkShadow"},
    IdentRow{sys(22), "cl3DLight"},
    IdentRow{sys(23), "clInfoText"},
    IdentRow{sys(24), "clInfoBk"},
    IdentRow{sys(26), "clHotLight"},
    IdentRow{sys(27), "clGradientActiveCaption"},
    IdentRow{sys(28), "clGradientInactiveCaption"},
    IdentRow{sys(29), "clMenuHighlight"},
    IdentRow{sys(30), "clMenuBar"},
    IdentRow{colors::clNone, "clNone"},
    IdentRow{colors::clDefault, "clDefault"},
};
// The array size is deduced from the rows, so a row lost or added by accident would otherwise
// compile. Here 20 fixed, 30 system and 2 special rows make 52; adding a row means changing this
// number as well.
static_assert(colorRows.size() == 52);

// The values are sparse within 0 to 255, so a number such as 3 has no identifier in this table.
constexpr std::array charsetRows{
    IdentRow{0, "ANSI_CHARSET"},
    IdentRow{1, "DEFAULT_CHARSET"},
    IdentRow{2, "SYMBOL_CHARSET"},
    IdentRow{77, "MAC_CHARSET"},
    IdentRow{128, "SHIFTJIS_CHARSET"},
    IdentRow{129, "HANGEUL_CHARSET"},
    IdentRow{130, "JOHAB_CHARSET"},
    IdentRow{134, "GB2312_CHARSET"},
    IdentRow{136, "CHINESEBIG5_CHARSET"},
    IdentRow{161, "GREEK_CHARSET"},
    IdentRow{162, "TURKISH_CHARSET"},
    IdentRow{177, "HEBREW_CHARSET"},
    IdentRow{178, "ARABIC_CHARSET"},
    IdentRow{186, "BALTIC_CHARSET"},
    IdentRow{204, "RUSSIAN_CHARSET"},
    IdentRow{222, "THAI_CHARSET"},
    IdentRow{238, "EASTEUROPE_CHARSET"},
    IdentRow{255, "OEM_CHARSET"},
};
static_assert(charsetRows.size() == 18);

// crSizeAll and crSize share -22; a lookup by value finds crSizeAll first.
constexpr std::array cursorRows{
    IdentRow{0, "crDefault"},
    IdentRow{-2, "crArrow"},
    IdentRow{-3, "crCross"},
    IdentRow{-4, "crIBeam"},
    IdentRow{-6, "crSizeNESW"},
    IdentRow{-7, "crSizeNS"},
    IdentRow{-8, "crSizeNWSE"},
    IdentRow{-9, "crSizeWE"},
    IdentRow{-10, "crUpArrow"},
    IdentRow{-11, "crHourGlass"},
    IdentRow{-12, "crDrag"},
    IdentRow{-13, "crNoDrop"},
    IdentRow{-14, "crHSplit"},
    IdentRow{-15, "crVSplit"},
    IdentRow{-16, "crMultiDrag"},
    IdentRow{-17, "crSQLWait"},
    IdentRow{-18, "crNo"},
    IdentRow{-19, "crAppStart"},
    IdentRow{-20, "crHelp"},
    IdentRow{-21, "crHandPoint"},
    IdentRow{-22, "crSizeAll"},
    IdentRow{-22, "crSize"},
};
// There are 22 rows but 21 distinct values, because of the shared -22; -1 and -5 have no row.
static_assert(cursorRows.size() == 22);

} // namespace

// Built on first use, so it can be called while other static objects are still being initialized.
const IdentTable& colorIdents()
{
    static const IdentTable table{"TColor", colorRows};
    return table;
}

const IdentTable& charsetIdents()
{
    static const IdentTable table{"TFontCharset", charsetRows};
    return table;
}

const IdentTable& cursorIdents()
{
    static const IdentTable table{"TCursor", cursorRows};
    return table;
}

} // namespace velmora::platform
