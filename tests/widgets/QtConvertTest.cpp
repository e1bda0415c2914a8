// Fonts as Qt draws them, from any height a stream may carry.

#include "platform/model/IdentTables.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/qt/QtConvert.h"

#include <QFontInfo>

#include <gtest/gtest.h>

#include <climits>

using namespace velmora::platform;

TEST(QtConvert, FontHeightsBecomePixelSizesWithinBounds)
{
    struct Case {
        int height;
        int pixels;
    } cases[] = {
        {-19, 19},       // character height without internal leading
        {20, 16},        // a cell height: the character takes four fifths
        {0, 1},          // no size at all still draws
        {INT_MAX, 4096}, // an absurd height from a damaged file neither overflows
        {INT_MIN, 4096}, // nor asks for more than a screen can show
    };
    for (const Case& c : cases) {
        TFont font;
        font.setHeight(c.height);
        EXPECT_EQ(toQFont(font).pixelSize(), c.pixels) << c.height;
    }
}

// The memo's "Arial" is drawn with its installed metric twin, although its
// font names the Arabic character set: the memo shows its text through the
// system code page, so no Arabic face may take over its text. A label,
// which draws through its font's character set, has an Arabic-capable face.
TEST(QtConvert, FontsTakeTheirStandInBeforeAnyFallback)
{
    TApplication application; // installs the stand-ins for absent faces
    TFont font;
    font.setName("Arial");
    font.setHeight(-19);
    font.setCharset(charsets::ARABIC_CHARSET);

    QFont memo = toQFont(font);
    EXPECT_EQ(QFontInfo(memo).family().toStdString(), "Liberation Sans");
    EXPECT_FALSE(memo.families().contains(QStringLiteral("DejaVu Sans Condensed")));

    QFont label = toQFont(font, DrawnText::FontCharset);
    EXPECT_TRUE(label.families().contains(QStringLiteral("DejaVu Sans Condensed")));
}
