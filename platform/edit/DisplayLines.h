#pragma once

#include "platform/edit/Advances.h"
#include "platform/edit/GapBuffer.h"
#include "platform/edit/LineIndex.h"
#include "platform/edit/LineStarts.h"

#include <cstddef>
#include <cstdint>
#include <climits>
#include <functional>
#include <memory>
#include <thread>
#include <string_view>
#include <vector>

namespace velmora::platform::edit {

// The lines as the control shows them. Without wrapping they are the text's
// own lines; with wrapping, each line is cut where the next word no longer
// fits the width (at a character when a word alone is too wide; blanks at
// the edge hang past it). The index of display-line starts is built by one
// linear pass over the bytes and the advance table, in parallel parts for a
// large text, and only when first asked for after a change of text, width or
// font; an edit re-wraps from the display line before it until the breaks
// meet the old ones again.
//
// A large text can be laid out in the background: the first lines at once,
// so that the top of the document shows, and the rest in worker threads
// while the window stays usable. Whatever needs a line not yet laid out
// waits for the workers; an edit waits for them first (settle), since they
// read the text.
// How the layout starts a thread for a job; replaced in tests by one that
// fails.
using ThreadStarter = std::function<std::thread(std::function<void()>)>;
// Called by the layout's work at the start of each of its parts, on the
// thread that lays them out; empty unless a test sets one that throws, to
// see a layout fail.
using LayoutProbe = std::function<void()>;

class DisplayLines {
public:
    // Process-wide: every layout starts its threads through `start`.
    static void setThreadStarter(ThreadStarter start);
    // Process-wide, for tests: every part of every layout calls `probe`
    // first. Set it while no layout runs.
    static void setLayoutProbe(LayoutProbe probe);

    DisplayLines(const GapBuffer& text, const LineIndex& lines);
    ~DisplayLines();
    DisplayLines(const DisplayLines&) = delete;
    DisplayLines& operator=(const DisplayLines&) = delete;

    // Starts laying out a text of several megabytes whose index is not
    // there yet in the background; does nothing otherwise. The first lines
    // are laid out at once; the workers for the rest start now, or with
    // `Workers::Held` at startWorkers(): a paint that shows the first lines
    // then does not share the processor and the memory's bandwidth with
    // them. Whatever needs a held worker's lines before that lays them out
    // on its own thread.
    enum class Workers { Now, Held };
    void layOutInBackground(Workers workers = Workers::Now);
    void startWorkers();
    bool workersHeld() const;
    bool layingOut() const { return m_background != nullptr; }
    // Takes the workers' index once they are done; true when it did.
    bool takeFinished();
    // Waits for the workers and takes their index.
    void settle();
    // The lines there are, or while laying out the lines laid out so far
    // and an estimate of them all.
    std::size_t knownCount();
    // Whether the display line of `position` is known without waiting for
    // the workers.
    bool knows(std::size_t position) const;
    std::size_t estimatedCount();

    // A width of 0 turns wrapping off.
    void setWrapWidth(Units width);
    Units wrapWidth() const { return m_width; }
    bool wraps() const { return m_width > 0; }
    // Whether an index is there (or being built) for the present text,
    // width and font.
    bool laidOut() const { return m_valid; }
    void setAdvances(const Advances& advances);
    const Advances& advances() const { return m_advances; }
    // Forgets the index (and stops the workers): the text is about to be
    // replaced.
    void invalidate();
    // The same, handing over the memory of the index.
    std::vector<std::uint32_t> release()
    {
        invalidate();
        return m_starts.release();
    }
    // Follows an edit once the text and its line index have taken it.
    void replaced(std::size_t position, std::size_t removed, std::string_view inserted);

    std::size_t count();
    std::size_t start(std::size_t line);
    // The end of the line's characters: the next display line's start, or
    // the end of the text line before its CR LF.
    std::size_t end(std::size_t line);
    // The display line holding `position`; a position at a wrap is the
    // start of the line after it.
    std::size_t lineOf(std::size_t position);
    // Calls take(start, end) for every display line in order, with what
    // start() and end() give, in one pass that follows the text lines
    // alongside instead of looking each one up; stops when take returns
    // false.
    template <typename Take>
    void forEachLine(Take&& take);
    // Whether a display line begins at `position` inside a text line, so
    // that a caret there may also stand at the end of the line before.
    bool isWrapPoint(std::size_t position);
    // The width of the widest line, for the horizontal scroll bar when
    // lines do not wrap.
    Units widest();

    // The x of `position` from the start of its display line `line`, and
    // the position in the line nearest to `x` (never past its end).
    Units xOf(std::size_t line, std::size_t position);
    std::size_t positionAt(std::size_t line, Units x);
    // The first character of display line `line` that ends right of `x`
    // (the line's end when none does), with the x it starts at: where the
    // painting of a line scrolled to `x` begins.
    struct Column {
        std::size_t position;
        Units x;
    };
    Column columnAt(std::size_t line, Units x);

private:
    struct Background;
    void ensure();
    void build();
    void cancelBackground();
    void work(Background& job, const Advances& advances, Units width);

    const GapBuffer& m_text;
    const LineIndex& m_lines;
    Advances m_advances;
    Units m_width = 0;
    bool m_valid = false;
    // With wrapping: the start of every display line.
    LineStarts m_starts;
    // Without wrapping: the widest line.
    Units m_widest = 0;
    // While the workers run: the index holds the lines up to this text
    // position, a text line's start.
    std::size_t m_laidOutTo = 0;
    std::unique_ptr<Background> m_background;
    // The x of the last position measured in a line, so that the next
    // measure further along the same line (the caret at the end of a long
    // line, a paint scrolled far right) goes on from there. An edit before
    // that position forgets it.
    struct Measured {
        std::size_t lineStart = SIZE_MAX;
        std::size_t position = 0;
        Units x = 0;
    };
    Measured m_measured;
    Column measuredFrom(std::size_t lineStart, std::size_t position, Units x) const;
    void forgetMeasure() { m_measured = {}; }
};

// Where the display line starting at `start` ends inside the text line whose
// characters end at `end`: the start of the next display line, or `end` when
// the rest fits into `width`.
std::size_t nextWrap(const GapBuffer& text, const Advances& advances, Units width, std::size_t start,
                     std::size_t end);
// The width of the bytes [start, end) laid out from x = 0.
Units widthOf(const GapBuffer& text, const Advances& advances, std::size_t start, std::size_t end);

template <typename Take>
void DisplayLines::forEachLine(Take&& take)
{
    const std::size_t lines = count(); // laid out whole, the workers done
    const std::size_t size = m_text.size();
    if (!wraps()) {
        for (std::size_t line = 0; line < lines; ++line) {
            if (!take(m_lines.start(line), m_lines.end(line, size)))
                return;
        }
        return;
    }
    std::size_t textLine = 0;
    for (std::size_t line = 0; line < lines; ++line) {
        const std::size_t start = m_starts[line];
        while (textLine + 1 < m_lines.count() && m_lines.start(textLine + 1) <= start)
            ++textLine;
        const std::size_t textEnd = m_lines.end(textLine, size);
        const std::size_t end = line + 1 < lines && m_starts[line + 1] <= textEnd ? m_starts[line + 1] : textEnd;
        if (!take(start, end))
            return;
    }
}

} // namespace velmora::platform::edit
