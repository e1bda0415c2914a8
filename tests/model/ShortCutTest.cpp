// Shortcut values and their texts.

#include "platform/model/ShortCut.h"

#include <gtest/gtest.h>

using namespace velmora::platform;

TEST(ShortCut, TextsAndParsing)
{
    struct Case {
        int value;
        const char* text;
    } cases[] = {{16462, "Ctrl+N"}, {116, "F5"}, {16449, "Ctrl+A"}, {0x2000 | 0x74, "Shift+F5"},
                 {0x8000 | 0x4000 | 'X', "Ctrl+Alt+X"}, {0x4000 | 0x2E, "Ctrl+Del"}};
    // Each pair is checked both ways. 16462 is 0x4000 (Ctrl) plus 78, the code of 'N'.
    for (const Case& c : cases) {
        EXPECT_EQ(shortCutText(c.value), c.text);
        EXPECT_EQ(parseShortCut(c.text), c.value) << c.text;
    }
    EXPECT_EQ(shortCutText(0), "");
    EXPECT_EQ(parseShortCut("ctrl+n"), 16462);
    // A modifier without a key and an unknown key name both give no value, which differs from 0,
    // the shortcut with empty text.
    EXPECT_EQ(parseShortCut("Ctrl+"), std::nullopt);
    EXPECT_EQ(parseShortCut("Bogus"), std::nullopt);
}
