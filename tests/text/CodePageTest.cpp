#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

#include <string>

using velmora::platform::appendFromUtf8;
using velmora::platform::CodePage;
using velmora::platform::codePageForCharset;
using velmora::platform::fitsCodePage;
using velmora::platform::fromUtf16;
using velmora::platform::fromUtf8;
using velmora::platform::lengthFromUtf8;
using velmora::platform::utf16FromUtf8;
using velmora::platform::toUtf16;
using velmora::platform::toUtf8;

namespace {

constexpr CodePage allPages[] = {
    CodePage::Windows1252, CodePage::Windows1250, CodePage::Windows1251,
    CodePage::Windows1253, CodePage::Windows1254, CodePage::Windows1255,
    CodePage::Windows1256, CodePage::Windows1257, CodePage::Windows874,
};

std::string allBytes()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}

struct KnownCharacter {
    CodePage page;
    unsigned char byte;
    char16_t character;
};

// A few characters of every page, chosen where a table typed a row off by one
// or borrowed a neighbour page's row would show; the last ones per page are
// unassigned bytes, which must pass through as the same code point.
constexpr KnownCharacter knownCharacters[] = {
    {CodePage::Windows1252, 0x80, u'\u20AC'}, {CodePage::Windows1252, 0x8E, u'\u017D'},
    {CodePage::Windows1252, 0x9F, u'\u0178'}, {CodePage::Windows1252, 0xE9, u'\u00E9'},
    {CodePage::Windows1252, 0x81, u'\u0081'}, {CodePage::Windows1252, 0x8D, u'\u008D'},
    {CodePage::Windows1252, 0x8F, u'\u008F'}, {CodePage::Windows1252, 0x90, u'\u0090'},
    {CodePage::Windows1252, 0x9D, u'\u009D'},

    {CodePage::Windows1250, 0x8A, u'\u0160'}, {CodePage::Windows1250, 0xA3, u'\u0141'},
    {CodePage::Windows1250, 0xF8, u'\u0159'}, {CodePage::Windows1250, 0xFF, u'\u02D9'},
    {CodePage::Windows1250, 0x83, u'\u0083'},

    {CodePage::Windows1251, 0xC0, u'\u0410'}, {CodePage::Windows1251, 0xFF, u'\u044F'},
    {CodePage::Windows1251, 0xA8, u'\u0401'}, {CodePage::Windows1251, 0x88, u'\u20AC'},
    {CodePage::Windows1251, 0xB9, u'\u2116'}, {CodePage::Windows1251, 0x98, u'\u0098'},

    {CodePage::Windows1253, 0xC1, u'\u0391'}, {CodePage::Windows1253, 0xF9, u'\u03C9'},
    {CodePage::Windows1253, 0xA2, u'\u0386'}, {CodePage::Windows1253, 0xD3, u'\u03A3'},
    {CodePage::Windows1253, 0xD2, u'\u00D2'}, {CodePage::Windows1253, 0xAA, u'\u00AA'},

    {CodePage::Windows1254, 0xD0, u'\u011E'}, {CodePage::Windows1254, 0xDD, u'\u0130'},
    {CodePage::Windows1254, 0xFD, u'\u0131'}, {CodePage::Windows1254, 0xE9, u'\u00E9'},
    {CodePage::Windows1254, 0x8E, u'\u008E'},

    {CodePage::Windows1255, 0xE0, u'\u05D0'}, {CodePage::Windows1255, 0xFA, u'\u05EA'},
    {CodePage::Windows1255, 0xA4, u'\u20AA'}, {CodePage::Windows1255, 0xFD, u'\u200E'},
    {CodePage::Windows1255, 0xCA, u'\u00CA'},

    {CodePage::Windows1256, 0xC7, u'\u0627'}, {CodePage::Windows1256, 0x81, u'\u067E'},
    {CodePage::Windows1256, 0xBF, u'\u061F'}, {CodePage::Windows1256, 0xFF, u'\u06D2'},
    {CodePage::Windows1256, 0xE9, u'\u00E9'},

    {CodePage::Windows1257, 0xC0, u'\u0104'}, {CodePage::Windows1257, 0xFE, u'\u017E'},
    {CodePage::Windows1257, 0xA8, u'\u00D8'}, {CodePage::Windows1257, 0x8D, u'\u00A8'},
    {CodePage::Windows1257, 0xA1, u'\u00A1'},

    {CodePage::Windows874, 0xA1, u'\u0E01'}, {CodePage::Windows874, 0xDF, u'\u0E3F'},
    {CodePage::Windows874, 0xFB, u'\u0E5B'}, {CodePage::Windows874, 0x85, u'\u2026'},
    {CodePage::Windows874, 0xFC, u'\u00FC'},
};

} // namespace

TEST(CodePage, KnownCharactersConvertBothWays)
{
    for (const KnownCharacter& known : knownCharacters) {
        const std::string byte(1, static_cast<char>(known.byte));
        SCOPED_TRACE(testing::Message() << "page " << static_cast<int>(known.page) << " byte 0x" << std::hex
                                        << int(known.byte));
        EXPECT_EQ(toUtf16(byte, known.page), std::u16string(1, known.character));
        EXPECT_EQ(fromUtf16(std::u16string(1, known.character), known.page), byte);
    }
}

// Catches a table entry typed twice: the second byte would come back as the
// first one, or as '?'.
TEST(CodePage, EveryByteOfEveryPageRoundTrips)
{
    const std::string bytes = allBytes();
    for (CodePage page : allPages) {
        SCOPED_TRACE(static_cast<int>(page));
        const std::u16string text = toUtf16(bytes, page);
        ASSERT_EQ(text.size(), 256u);
        EXPECT_EQ(fromUtf16(text, page), bytes);
        EXPECT_TRUE(fitsCodePage(text, page));
        EXPECT_EQ(fromUtf8(toUtf8(bytes, page), page), bytes);
    }
}

TEST(CodePage, LowerHalfIsAsciiOnEveryPage)
{
    for (CodePage page : allPages) {
        const std::u16string text = toUtf16(allBytes(), page);
        for (char16_t c = 0; c < 0x80; ++c)
            EXPECT_EQ(text[c], c) << "page " << static_cast<int>(page);
    }
}

TEST(CodePage, UnrepresentableCharactersBecomeOneQuestionMarkEach)
{
    struct Case {
        std::u16string text;
        CodePage page;
        std::string expected;
    };
    const Case cases[] = {
        {u"a\u0416b", CodePage::Windows1252, "a?b"},              // Cyrillic in the system page
        {u"\u0416", CodePage::Windows1251, "\xC6"},               // ...but fine in its own
        {u"\u0080", CodePage::Windows1252, "?"},                  // byte 80 is the euro sign, not U+0080
        {u"x\U0001F600y", CodePage::Windows1252, "x?y"},          // a surrogate pair is one character
        {std::u16string(u"a") + char16_t(0xD800), CodePage::Windows1252, "a?"},       // lone high at the end
        {std::u16string(1, char16_t(0xDC00)) + u"b", CodePage::Windows1252, "?b"},    // lone low
        {std::u16string(2, char16_t(0xD800)), CodePage::Windows1252, "??"},          // two lone highs
        {u"\u00E9", CodePage::Windows1251, "?"},
        {u"\u20AC", CodePage::Windows874, "\x80"},
        {std::u16string(1, u'\0') + u"z", CodePage::Windows1252, std::string("\0z", 2)}, // zero kept
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fromUtf16(c.text, c.page), c.expected);
        EXPECT_EQ(fitsCodePage(c.text, c.page), c.expected.find('?') == std::string::npos);
    }
}

TEST(CodePage, Utf8Conveniences)
{
    EXPECT_EQ(toUtf8("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(fromUtf8("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xE9 \x80");
    EXPECT_EQ(fromUtf8("\xD0\x96", CodePage::Windows1251), "\xC6");
    // Broken UTF-8 must come out as visible '?', not as dropped or raw bytes.
    EXPECT_EQ(fromUtf8("a\xFF" "b\xE2\x82"), "a?b?");
}

// UTF-8 straight to code-page bytes gives what the way through UTF-16
// gives: catches a character beyond the BMP, an ill-formed sequence or a
// character the page lacks that comes out other than as one '?', and text
// appended anywhere but at the end; and a measured length that differs.
TEST(CodePage, Utf8StraightToThePageAgreesWithUtf16)
{
    const std::string inputs[] = {
        "plain ASCII", "caf\xC3\xA9 \xE2\x82\xAC \xC5\x93uvre", "\xD0\x96\xD0\xB6", "x\xF0\x9F\x98\x80y",
        "a\xFF" "b\xE2\x82", "\xED\xA0\x80", "\xC0\xAF", "\xEF\xBF\xBD", std::string("\0z\xC2\x80", 4), "\xE0\xB8\x81",
        // The same forms after and across runs of eight ASCII bytes.
        "abcdefg\xC3\xA9hijklmnop\xE2\x80\xA6qrstuvwxyz", "abcdefg\xC3", "abcdefghij\xC3" "A", "1234567\xE2\x80",
        "1234567\xE2\x80" "abcdefgh", "abcdefg\xED\xA0\x80xyz", "abcdefg\xED\x9F\xBFxyz", "abcdefg\xE0\x80\x80xyz",
        "abcdefg\x80\x80\x80\x80\x80\x80\x80\x80z", "abc\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3", "abcdefg\xF0\x9F\x98\x80",
        "abcdefg\xC1\xBF\xEE\x80\x80\xEF\xBF\xBF",
        // Forms across the ends of blocks of sixteen bytes, whole or cut.
        "fifteen bytes..\xC3\xA9", "fourteen bytes\xE2\x80\xA6", "fifteen bytes..\xE2\x80\xA6 and more",
        "fifteen bytes..\xC3" "sixteen bytes...", "fourteen bytes\xE2\x80" "sixteen bytes...",
        "fifteen bytes..\x80" "sixteen bytes...",
    };
    for (CodePage page : allPages) {
        for (const std::string& utf8 : inputs) {
            std::string out = "before|";
            appendFromUtf8(out, utf8, page);
            EXPECT_EQ(out, "before|" + fromUtf16(utf16FromUtf8(utf8), page))
                << "page " << static_cast<int>(page) << ": " << utf8;
            // The length measured without decoding is the decoded length.
            EXPECT_EQ(lengthFromUtf8(utf8), out.size() - 7) << utf8;
        }
    }
}

TEST(CodePage, CharsetsChooseTheirPage)
{
    const std::pair<int, CodePage> cases[] = {
        {0, CodePage::Windows1252},   {1, CodePage::Windows1252},   {2, CodePage::Windows1252},
        {128, CodePage::Windows1252}, {255, CodePage::Windows1252}, {-1, CodePage::Windows1252},
        {178, CodePage::Windows1256}, {161, CodePage::Windows1253}, {177, CodePage::Windows1255},
        {204, CodePage::Windows1251}, {162, CodePage::Windows1254}, {186, CodePage::Windows1257},
        {238, CodePage::Windows1250}, {222, CodePage::Windows874},
    };
    for (const auto& [charset, page] : cases)
        EXPECT_EQ(codePageForCharset(charset), page) << charset;
}
