#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

using velmora::platform::isValidUtf8;
using velmora::platform::utf16FromUtf8;
using velmora::platform::utf8FromUtf16;

namespace {

const std::u16string fffd(1, char16_t(0xFFFD));

} // namespace

TEST(Utf8, WellFormedTextRoundTrips)
{
    const std::u16string text = u"a\u00E9\u20AC\U0001F600\uFFFD" + std::u16string(1, u'\0') + u"z";
    const std::string utf8 = utf8FromUtf16(text);
    EXPECT_EQ(utf8, std::string("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD\0z", 15));
    EXPECT_TRUE(isValidUtf8(utf8));
    EXPECT_EQ(utf16FromUtf8(utf8), text);
}

// Each row is a kind of ill-formed input a decoder can mishandle by crashing,
// reading past the end, or swallowing the valid bytes that follow.
TEST(Utf8, IllFormedSequencesBecomeReplacementCharacters)
{
    struct Case {
        std::string utf8;
        std::u16string expected;
    };
    const Case cases[] = {
        {"\x80", fffd},                                            // stray continuation byte
        {"a\xFF" "b", u"a" + fffd + u"b"},                         // byte never used in UTF-8
        {"\xC0\xAF", fffd + fffd},                                 // overlong lead
        {"\xE0\x80\x80", fffd + fffd + fffd},                      // overlong three-byte form
        {"\xE2\x82", fffd},                                        // truncated at the end
        {"\xE2\x82" "A", fffd + u"A"},                             // truncated before ASCII
        {"\xED\xA0\x80", fffd + fffd + fffd},                      // encoded surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},           // above U+10FFFF
        {"\xF0\x9F\x98", fffd},                                    // truncated four-byte form
        {"\xC3", fffd},                                            // lone lead at the end
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf16FromUtf8(c.utf8), c.expected) << testing::PrintToString(c.utf8);
        EXPECT_FALSE(isValidUtf8(c.utf8)) << testing::PrintToString(c.utf8);
    }
}

TEST(Utf8, LoneSurrogatesEncodeAsReplacementCharacter)
{
    EXPECT_EQ(utf8FromUtf16(std::u16string(1, char16_t(0xD83D))), "\xEF\xBF\xBD");
    EXPECT_EQ(utf8FromUtf16(std::u16string(1, char16_t(0xDE00)) + u"x"), "\xEF\xBF\xBDx");
}

TEST(Utf8, EmptyInput)
{
    EXPECT_EQ(utf16FromUtf8(""), u"");
    EXPECT_EQ(utf8FromUtf16(u""), "");
    EXPECT_TRUE(isValidUtf8(""));
}
