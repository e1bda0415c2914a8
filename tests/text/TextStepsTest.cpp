#include "platform/text/TextSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using velmora::platform::forEachTextStep;

namespace {

std::vector<std::string> piecesOf(std::string_view text, std::size_t step)
{
    std::vector<std::string> pieces;
    std::size_t joined = 0;
    forEachTextStep(text, step, [&](std::string_view piece, std::size_t done) {
        joined += piece.size();
        EXPECT_EQ(done, joined) << "the count of bytes done lags the pieces";
        pieces.emplace_back(piece);
    });
    return pieces;
}

} // namespace

// A piece that ended between the CR and the LF of one break would make two
// line breaks of it once each piece is worked on alone.
TEST(TextSteps, APieceNeverEndsBetweenCrAndLf)
{
    struct Case {
        const char* what;
        std::string text;
        std::size_t step;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"empty text", "", 4, {}},
        {"shorter than a step", "ab", 4, {"ab"}},
        {"exact steps", "abcdef", 3, {"abc", "def"}},
        {"CR at a step's end", "abc\r\ndef", 4, {"abc\r\n", "def"}},
        {"CRs in a row", "ab\r\r\r\nc", 3, {"ab\r\r\r\n", "c"}},
        {"text ending on a CR", "abc\r", 4, {"abc\r"}},
        {"lone CR before a letter", "ab\rcd", 3, {"ab\rc", "d"}},
        {"LF at a step's end", "ab\ncd", 3, {"ab\n", "cd"}},
        {"step of zero taken as one", "a\r\nb", 0, {"a", "\r\n", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(piecesOf(c.text, c.step), c.pieces);
    }
}
