#include "platform/edit/DisplayLines.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <random>
#include <system_error>
#include <thread>
#include <string>
#include <vector>

using namespace velmora::platform::edit;

namespace {

constexpr Units px = unitsPerPixel;

// A text with its indexes, every byte one pixel wide and tab stops every 8
// pixels (the advances a layout has before it is given a font).
struct Laid {
    GapBuffer text;
    LineIndex lines;
    DisplayLines display{text, lines};

    explicit Laid(const std::string& bytes, Units width)
    {
        text.assign(bytes);
        lines.build(text);
        display.setWrapWidth(width);
    }
    void replace(std::size_t at, std::size_t removed, const std::string& inserted)
    {
        text.erase(at, removed);
        text.insert(at, inserted);
        lines.replace(at, removed, inserted);
        display.replaced(at, removed, inserted);
    }
    std::vector<std::string> shown()
    {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < display.count(); ++i)
            out.push_back(text.copy(display.start(i), display.end(i)));
        return out;
    }
    std::vector<std::size_t> starts()
    {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < display.count(); ++i)
            out.push_back(display.start(i));
        return out;
    }
};

struct WrapCase {
    const char* what;
    std::string text;
    int widthPx;
    std::vector<std::string> lines;
};

const std::vector<WrapCase> wrapCases = {
    {"fits", "hello", 10, {"hello"}},
    {"exactly the width", "abcdefghij", 10, {"abcdefghij"}},
    {"breaks after the blank", "hello world", 10, {"hello ", "world"}},
    {"a word too long breaks at a character", "abcdefghijklmno", 10, {"abcdefghij", "klmno"}},
    {"blanks hang past the edge", "abc         def", 10, {"abc         ", "def"}},
    {"a tab goes to the next stop", "a\tb", 10, {"a\tb"}},
    {"a tab past the edge hangs", "aaaaaaaa\tb c", 10, {"aaaaaaaa\t", "b c"}},
    {"text lines stay lines", "ab\r\n\r\ncd", 10, {"ab", "", "cd"}},
    {"a final break gives an empty line", "ab\r\n", 10, {"ab", ""}},
    {"narrower than a character", "abc", 0, {"abc"}},
    {"one character a line", "abc", 1, {"a", "b", "c"}},
    {"empty", "", 10, {""}},
};

TEST(DisplayLines, WrapsAtTheLastBlankThatFits)
{
    for (const WrapCase& c : wrapCases) {
        Laid laid(c.text, c.widthPx * px);
        EXPECT_EQ(laid.shown(), c.lines) << c.what;
    }
}

// Positions map to display lines and x, and back, as a click and the caret
// need them.
TEST(DisplayLines, MapsPositionsToLinesAndPoints)
{
    Laid laid("hello world\r\nab\tc", 10 * px);
    ASSERT_EQ(laid.shown(), (std::vector<std::string>{"hello ", "world", "ab\tc"}));
    EXPECT_EQ(laid.display.lineOf(6), 1u);
    EXPECT_TRUE(laid.display.isWrapPoint(6));
    EXPECT_FALSE(laid.display.isWrapPoint(13));
    EXPECT_EQ(laid.display.xOf(2, 16), 8 * px) << "a tab ends at the stop";
    EXPECT_EQ(laid.display.xOf(2, 17), 9 * px);
    EXPECT_EQ(laid.display.positionAt(2, 3 * px), 15u) << "before the middle of the tab";
    EXPECT_EQ(laid.display.positionAt(2, 6 * px), 16u) << "past the middle of the tab";
    EXPECT_EQ(laid.display.positionAt(0, 2 * px + 20), 2u);
    EXPECT_EQ(laid.display.positionAt(0, 2 * px + 40), 3u);
    EXPECT_EQ(laid.display.positionAt(1, 100 * px), 11u) << "past the end of the line";
}

// Edits re-wrap only from the line before them until the breaks meet the
// old ones: the result must be what a full pass gives, for edits that pull
// a word up, push words down, join and split lines.
TEST(DisplayLines, EditsGiveWhatAFullPassGives)
{
    std::mt19937 random(3);
    const std::string pieces[] = {"x", " ", "word ", "\r\n", "a b c d e f ", "longwordlongword", "\t"};
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += pieces[random() % std::size(pieces)];
    Laid laid(text, 12 * px);
    laid.display.count();
    for (int round = 0; round < 500; ++round) {
        const std::string now = laid.text.copy(0, laid.text.size());
        std::size_t at = random() % (now.size() + 1);
        std::size_t removed = std::min<std::size_t>(random() % 6, now.size() - at);
        const auto inside = [&](std::size_t p) { return p > 0 && p < now.size() && now[p - 1] == '\r'; };
        if (inside(at) || inside(at + removed))
            continue;
        laid.replace(at, removed, random() % 3 == 0 ? std::string() : pieces[random() % std::size(pieces)]);
        Laid fresh(laid.text.copy(0, laid.text.size()), 12 * px);
        ASSERT_EQ(laid.starts(), fresh.starts()) << "round " << round;
    }
}

// Measures go on from the last one along a line: after random edits before
// and after the last measured place, in lines with tabs, wrapped or not,
// every x and every point's position is what a fresh layout gives.
TEST(DisplayLines, MeasuresAlongALineAgreeWithAFreshLayoutAfterEdits)
{
    std::mt19937 random(17);
    const std::string pieces[] = {"x", " ", "\t", "mot ", "\r\n", "ab\tcd ", ""};
    for (const Units width : {Units{0}, 20 * px}) {
        std::string text;
        for (int i = 0; i < 80; ++i)
            text += pieces[random() % std::size(pieces)];
        Laid laid(text, width);
        for (int round = 0; round < 400; ++round) {
            // A measure at the end of a line, then an edit in that line
            // before it, then measures in the edited line.
            const std::size_t measured = random() % laid.display.count();
            const std::size_t start = laid.display.start(measured);
            const std::size_t end = laid.display.end(measured);
            laid.display.xOf(measured, end);
            const std::size_t at = start + random() % (end - start + 1);
            const std::size_t removed = std::min<std::size_t>(random() % 3, end - at);
            laid.replace(at, removed, pieces[random() % std::size(pieces)]);
            Laid fresh(laid.text.copy(0, laid.text.size()), width);
            const std::size_t line = laid.display.lineOf(at);
            const std::size_t position = laid.display.end(line);
            ASSERT_EQ(laid.display.xOf(line, position), fresh.display.xOf(line, position)) << "round " << round;
            const Units x = static_cast<Units>(random() % 60) * px / 2;
            ASSERT_EQ(laid.display.positionAt(line, x), fresh.display.positionAt(line, x)) << "round " << round;
            const DisplayLines::Column column = laid.display.columnAt(line, x);
            const DisplayLines::Column expected = fresh.display.columnAt(line, x);
            ASSERT_EQ(column.position, expected.position) << "round " << round;
            ASSERT_EQ(column.x, expected.x) << "round " << round;
        }
    }
}

// A large text is wrapped in parallel parts: the parts must join into the
// lines of one pass, also where a part boundary falls inside a long line.
TEST(DisplayLines, ParallelPassJoinsIntoTheSingleResult)
{
    std::string text;
    std::mt19937 random(5);
    while (text.size() < (std::size_t{5} << 20)) {
        const std::size_t length = random() % 3 == 0 ? 300000 : random() % 90;
        for (std::size_t i = 0; i < length; ++i)
            text += i % 7 == 6 ? ' ' : 'a';
        text += "\r\n";
    }
    Laid whole(text, 40 * px);
    std::size_t lines = 0;
    std::size_t joined = 0;
    std::size_t previousEnd = 0;
    for (std::size_t i = 0; i < whole.display.count(); ++i) {
        const std::size_t start = whole.display.start(i);
        ASSERT_GE(start, previousEnd);
        // Each line is what nextWrap gives from its start: nothing skipped.
        const std::size_t textEnd = whole.lines.end(whole.lines.lineOf(start), text.size());
        const std::size_t end = whole.display.end(i);
        ASSERT_EQ(nextWrap(whole.text, whole.display.advances(), 40 * px, start, textEnd), end) << i;
        joined += end - start;
        previousEnd = end;
        ++lines;
    }
    EXPECT_EQ(joined + 2 * (whole.lines.count() - 1), text.size());
    EXPECT_GT(lines, whole.lines.count());
}

// Laid out in the background, a large text shows its first lines at once
// and ends with the index a pass in one piece makes; an edit waits for the
// workers and lands in the finished index.
TEST(DisplayLines, BackgroundLayoutEndsAsTheWholePass)
{
    std::string text;
    for (int i = 0; text.size() < (std::size_t{6} << 20); ++i)
        text += std::string(static_cast<std::size_t>(i % 97), 'a') + " mot\r\n";
    Laid background(text, 30 * px);
    background.display.layOutInBackground();
    ASSERT_TRUE(background.display.layingOut());
    EXPECT_GT(background.display.knownCount(), 100u) << "the top is not there at once";
    EXPECT_LT(background.display.knownCount(), background.lines.count());
    EXPECT_GT(background.display.estimatedCount(), background.lines.count());
    EXPECT_EQ(background.text.copy(background.display.start(3), background.display.end(3)),
              Laid(text, 30 * px).shown()[3]);
    background.display.settle();
    EXPECT_FALSE(background.display.layingOut());
    Laid whole(text, 30 * px);
    EXPECT_EQ(background.starts(), whole.starts());

    Laid edited(text, 30 * px);
    edited.display.layOutInBackground();
    edited.display.settle();
    edited.replace(5, 0, std::string(200, 'b'));
    EXPECT_EQ(edited.starts(), Laid(edited.text.copy(0, edited.text.size()), 30 * px).starts());
}

// With its workers held, a background layout has the top at once and no
// thread yet; whatever ends it (the workers started, a wait for the lines,
// a new width before either) gives the lines of a whole pass, for a text
// laid out before at another width too.
TEST(DisplayLines, HeldWorkersEndAsTheWholePass)
{
    std::string text;
    for (int i = 0; text.size() < (std::size_t{6} << 20); ++i)
        text += std::string(static_cast<std::size_t>(i % 97), 'a') + " mot\r\n";
    std::atomic<int> started{0};
    DisplayLines::setThreadStarter([&started](std::function<void()> job) {
        ++started;
        return std::thread(std::move(job));
    });
    const std::vector<std::size_t> at30 = Laid(text, 30 * px).starts();
    const std::vector<std::size_t> at40 = Laid(text, 40 * px).starts();
    const Units widest = Laid(text, 0).display.widest();
    enum class End { Started, Waited, Rewidened, Unwrapped };
    for (const bool laidBefore : {false, true}) {
        for (const End end : {End::Started, End::Waited, End::Rewidened, End::Unwrapped}) {
            const std::string what = std::to_string(static_cast<int>(end)) + (laidBefore ? " after a layout" : "");
            Laid laid(text, 30 * px);
            if (laidBefore) {
                laid.display.count();
                laid.display.setWrapWidth(20 * px);
                laid.display.layOutInBackground();
                laid.display.settle();
                laid.display.setWrapWidth(30 * px);
            }
            started = 0;
            laid.display.layOutInBackground(DisplayLines::Workers::Held);
            ASSERT_TRUE(laid.display.layingOut()) << what;
            ASSERT_TRUE(laid.display.workersHeld()) << what;
            EXPECT_EQ(started, 0) << what;
            EXPECT_GT(laid.display.knownCount(), 100u) << what;
            EXPECT_EQ(laid.display.start(3), at30[3]) << what;
            switch (end) {
            case End::Started:
                laid.display.startWorkers();
                EXPECT_GE(started, 1) << what;
                EXPECT_FALSE(laid.display.workersHeld()) << what;
                EXPECT_EQ(laid.starts(), at30) << what;
                break;
            case End::Waited:
                EXPECT_EQ(laid.starts(), at30) << what;
                break;
            case End::Rewidened:
                laid.display.setWrapWidth(40 * px);
                EXPECT_FALSE(laid.display.layingOut()) << what;
                laid.display.layOutInBackground();
                EXPECT_EQ(laid.starts(), at40) << what;
                break;
            case End::Unwrapped:
                laid.display.setWrapWidth(0);
                laid.display.layOutInBackground(DisplayLines::Workers::Held);
                EXPECT_TRUE(laid.display.workersHeld()) << what;
                laid.display.settle();
                EXPECT_EQ(laid.display.widest(), widest) << what;
                break;
            }
            EXPECT_FALSE(laid.display.layingOut()) << what;
        }
    }
    DisplayLines::setThreadStarter([](std::function<void()> job) { return std::thread(std::move(job)); });
}

// When threads cannot be started (none, or only some), the layout runs
// its parts on the calling thread and ends with the lines of a normal pass,
// in the background and at once, with and without wrapping.
TEST(DisplayLines, ThreadsThatCannotStartLeaveTheLayoutToThisThread)
{
    std::string text;
    for (int i = 0; text.size() < (std::size_t{6} << 20); ++i)
        text += std::string(static_cast<std::size_t>(i % 97), 'a') + " mot\r\n";
    Laid expected(text, 30 * px);
    const std::vector<std::size_t> starts = expected.starts();
    const Units widest = Laid(text, 0).display.widest();
    std::atomic<int> started{0};
    const struct {
        const char* what;
        ThreadStarter start;
    } cases[] = {
        {"no thread", [](std::function<void()>) -> std::thread {
             throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
         }},
        {"every other thread", [&started](std::function<void()> job) -> std::thread {
             if (++started % 2 == 0)
                 throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
             return std::thread(std::move(job));
         }},
    };
    for (const auto& c : cases) {
        DisplayLines::setThreadStarter(c.start);
        for (const bool background : {false, true}) {
            Laid wrapped(text, 30 * px);
            Laid unwrapped(text, 0);
            if (background) {
                wrapped.display.layOutInBackground();
                unwrapped.display.layOutInBackground();
            }
            EXPECT_EQ(wrapped.starts(), starts) << c.what << (background ? " in the background" : "");
            EXPECT_EQ(unwrapped.display.widest(), widest) << c.what << (background ? " in the background" : "");
        }
    }
    DisplayLines::setThreadStarter([](std::function<void()> job) { return std::thread(std::move(job)); });
}

TEST(DisplayLines, WithoutWrappingTheLinesAreTheTextLinesAndTheWidestCounts)
{
    Laid laid("ab\r\nabcd\tx\r\n", 0);
    EXPECT_EQ(laid.shown(), (std::vector<std::string>{"ab", "abcd\tx", ""}));
    EXPECT_EQ(laid.display.widest(), 9 * px);
    laid.replace(2, 0, "0123456789");
    EXPECT_EQ(laid.display.widest(), 12 * px);
}

} // namespace
