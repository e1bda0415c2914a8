#include "platform/edit/LineEnds.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>

using velmora::platform::edit::normalizeLineEnds;

namespace {

// The rule written the plain way, byte by byte, to check the fast scan.
std::string reference(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

TEST(LineEnds, Table)
{
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"abc", "abc"},
        {"a\r\nb", "a\r\nb"},
        {"a\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"},
        {"a\n\nb", "a\r\n\r\nb"},
        {"a\r\rb", "a\r\n\r\nb"},
        {"\n\r", "\r\n\r\n"},           // LF then CR is two line ends, not one pair
        {"\r\r\n\n", "\r\n\r\n\r\n"},
        {"end\r", "end\r\n"},
        {"end\n", "end\r\n"},
        {"end\r\n", "end\r\n"},
        {"\r", "\r\n"},
        {"a\0\nb\0"s, "a\0\r\nb\0"s},   // zero bytes pass unchanged
        {"\x85\xFF\x0B\x0C", "\x85\xFF\x0B\x0C"}, // and so do other breaks of other systems
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(normalizeLineEnds(text), expected) << testing::PrintToString(text);
}

// Random mixes of line-end bytes catch a scan that loses its place after a
// pair, at the end of the text, or where a CR and an LF search cross.
TEST(LineEnds, AgreesWithTheByteByByteRule)
{
    std::mt19937 random(12345);
    const char alphabet[] = {'\r', '\n', 'a', '\0'};
    for (int round = 0; round < 20000; ++round) {
        std::string text(random() % 40, ' ');
        for (char& c : text)
            c = alphabet[random() % 4];
        ASSERT_EQ(normalizeLineEnds(text), reference(text)) << testing::PrintToString(text);
    }
}

TEST(LineEnds, LargeUnixText)
{
    std::string text;
    for (int line = 0; line < 100000; ++line)
        text += "une ligne de texte ordinaire\n";
    const std::string result = normalizeLineEnds(text);
    EXPECT_EQ(result.size(), text.size() + 100000);
    EXPECT_EQ(result, reference(text));
}
