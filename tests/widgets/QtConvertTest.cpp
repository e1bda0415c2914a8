// Fonts as Qt draws them, from any height a stream may carry.

#include "platform/widgets/qt/QtConvert.h"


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

