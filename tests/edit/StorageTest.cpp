#include "platform/edit/EditModel.h"
#include "platform/edit/GapBuffer.h"
#include "platform/edit/LineEnds.h"
#include "platform/edit/LineIndex.h"
#include "platform/edit/LineStarts.h"
#include "platform/edit/TextBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace velmora::platform::edit;

namespace {

std::vector<std::size_t> startsOf(const LineIndex& index)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < index.count(); ++i)
        starts.push_back(index.start(i));
    return starts;
}

// Random edits at random places, against a plain string: catches a gap moved
// the wrong way, a grown gap that loses the text after it, runs that split
// wrongly around the gap, and line starts that drift from the text.
TEST(Storage, EditsKeepBufferAndLineIndexInStepWithTheText)
{
    std::mt19937 random(7);
    const std::string pieces[] = {"a", "bc", "\r\n", "mot ", "\r\nx\r\n", std::string(70000, 'z'), ""};
    GapBuffer buffer;
    std::string expected = "start\r\nof the text";
    buffer.assign(expected);
    LineIndex lines;
    lines.build(buffer);
    for (int round = 0; round < 400; ++round) {
        const std::size_t at = random() % (expected.size() + 1);
        const std::size_t removed = std::min<std::size_t>(random() % 5, expected.size() - at);
        const std::string& inserted = pieces[random() % std::size(pieces)];
        // Line breaks stay whole, as the edit control keeps them.
        if ((at > 0 && expected[at - 1] == '\r') || (at + removed < expected.size() && expected[at + removed] == '\n') ||
            (at + removed > 0 && at + removed < expected.size() && expected[at + removed - 1] == '\r'))
            continue;
        expected.replace(at, removed, inserted);
        buffer.erase(at, removed);
        buffer.insert(at, inserted);
        lines.replace(at, removed, inserted);
        ASSERT_EQ(buffer.copy(0, buffer.size()), expected) << "round " << round;
        const std::size_t from = random() % (expected.size() + 1);
        const std::size_t to = from + random() % (expected.size() - from + 1);
        const GapBuffer::Runs runs = buffer.runs(from, to);
        ASSERT_EQ(std::string(runs.first) + std::string(runs.second), expected.substr(from, to - from));
        LineIndex rebuilt;
        rebuilt.build(buffer);
        ASSERT_EQ(startsOf(lines), startsOf(rebuilt)) << "round " << round;
    }
}

// Random replacements in a list of starts against a plain vector: edits
// near the last one and far from it, before and after the pending step,
// that lengthen and shorten the text, remove every entry and append
// (catches a step carried the wrong way, or into entries it passed twice).
TEST(Storage, LineStartsFollowEveryReplacementAsAPlainList)
{
    std::mt19937 random(13);
    std::vector<std::uint32_t> expected;
    for (std::uint32_t i = 0; i < 300; ++i)
        expected.push_back(i * 10);
    LineStarts starts{expected};
    for (int round = 0; round < 3000; ++round) {
        const std::size_t from = random() % 2 ? random() % (expected.size() + 1)
                                              : std::min<std::size_t>(expected.size(), round % 7 + expected.size() / 2);
        const std::size_t to = std::min(expected.size(), from + random() % 4);
        const std::uint32_t base = from > 0 ? expected[from - 1] + 1 : 0;
        std::vector<std::uint32_t> entries;
        for (std::uint32_t k = 0, n = random() % 4; k < n; ++k)
            entries.push_back(base + k);
        const std::uint32_t next = to < expected.size() ? expected[to] : base + 1000;
        const std::uint32_t floor = entries.empty() ? base : entries.back() + 1;
        // A delta that keeps the list ascending: down to the last new entry,
        // up by anything.
        const std::int64_t delta = static_cast<std::int64_t>(random() % 40) -
                                   std::min<std::int64_t>(20, static_cast<std::int64_t>(next) - floor);
        starts.replace(from, to, entries, delta);
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(from), expected.begin() + static_cast<std::ptrdiff_t>(to));
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(from), entries.begin(), entries.end());
        for (std::size_t i = from + entries.size(); i < expected.size(); ++i)
            expected[i] = static_cast<std::uint32_t>(expected[i] + delta);
        if (round % 500 == 0) {
            const std::uint32_t last = expected.empty() ? 0 : expected.back() + 5;
            starts.push_back(last);
            expected.push_back(last);
        }
        ASSERT_EQ(starts.values(), expected) << "round " << round;
        const std::uint32_t probe = expected.empty() ? 0 : expected[random() % expected.size()];
        ASSERT_EQ(starts.upperBound(probe),
                  static_cast<std::size_t>(std::upper_bound(expected.begin(), expected.end(), probe) - expected.begin()));
    }
}

TEST(Storage, LineIndexFindsTheLineOfEachPosition)
{
    GapBuffer buffer;
    buffer.assign("ab\r\n\r\ncd");
    LineIndex lines;
    lines.build(buffer);
    ASSERT_EQ(lines.count(), 3u);
    struct Case {
        std::size_t position, line;
    };
    for (const Case c : {Case{0, 0}, Case{2, 0}, Case{4, 1}, Case{6, 2}, Case{8, 2}})
        EXPECT_EQ(lines.lineOf(c.position), c.line) << c.position;
    EXPECT_EQ(lines.end(0, buffer.size()), 2u);
    EXPECT_EQ(lines.end(1, buffer.size()), 4u);
    EXPECT_EQ(lines.end(2, buffer.size()), 8u);
}

// A text built in steps is the text normalised in one piece, with the same
// line index, wherever the steps are cut: between a CR and its LF, after a
// lone CR at the very end, in the middle of a run of breaks.
TEST(Storage, TextBuiltInStepsIsTheTextMadeInOnePiece)
{
    const std::string texts[] = {"a\r\nb", "a\r", "\r\r\n\n\r", "line\nline\rline\r\n", "x"};
    for (const std::string& text : texts) {
        GapBuffer whole;
        whole.assign(normalizeLineEnds(text));
        LineIndex wholeLines;
        wholeLines.build(whole);
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            TextBuilder built;
            built.append(std::string_view(text).substr(0, cut));
            built.append(std::string_view(text).substr(cut));
            EditModel model;
            model.setText(std::move(built));
            EXPECT_EQ(model.text(), normalizeLineEnds(text)) << text << " cut at " << cut;
            std::vector<std::size_t> starts;
            for (std::size_t i = 0; i < model.textLines().count(); ++i)
                starts.push_back(model.textLines().start(i));
            EXPECT_EQ(starts, startsOf(wholeLines)) << text << " cut at " << cut;
        }
    }
}

struct UniformCase {
    const char* text;
    bool uniform;
};

TEST(Storage, UniformLineEndsAreRecognised)
{
    const UniformCase cases[] = {
        {"", true}, {"a\r\nb", true}, {"\r\n\r\n", true}, {"a\nb", false},
        {"a\rb", false}, {"a\r", false}, {"\n", false}, {"a\r\r\n", false},
    };
    for (const UniformCase& c : cases) {
        EXPECT_EQ(hasUniformLineEnds(c.text), c.uniform) << c.text;
        EXPECT_EQ(normalizeLineEnds(c.text) == c.text, c.uniform) << c.text;
    }
}

} // namespace
