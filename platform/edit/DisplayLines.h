#pragma once

#include "platform/edit/Advances.h"
#include "platform/edit/GapBuffer.h"
#include "platform/edit/LineIndex.h"

#include <cstddef>
#include <cstdint>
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
class DisplayLines {
public:
    DisplayLines(const GapBuffer& text, const LineIndex& lines) : m_text(text), m_lines(lines) {}

    // A width of 0 turns wrapping off.
    void setWrapWidth(Units width);
    Units wrapWidth() const { return m_width; }
    bool wraps() const { return m_width > 0; }
    void setAdvances(const Advances& advances);
    const Advances& advances() const { return m_advances; }
    // Forgets the index: the text was replaced.
    void invalidate() { m_valid = false; }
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

private:
    void ensure();
    void build();

    const GapBuffer& m_text;
    const LineIndex& m_lines;
    Advances m_advances;
    Units m_width = 0;
    bool m_valid = false;
    // With wrapping: the start of every display line.
    std::vector<std::uint32_t> m_starts;
    // Without wrapping: the widest line.
    Units m_widest = 0;
};

// Where the display line starting at `start` ends inside the text line whose
// characters end at `end`: the start of the next display line, or `end` when
// the rest fits into `width`.
std::size_t nextWrap(const GapBuffer& text, const Advances& advances, Units width, std::size_t start,
                     std::size_t end);
// The width of the bytes [start, end) laid out from x = 0.
Units widthOf(const GapBuffer& text, const Advances& advances, std::size_t start, std::size_t end);

} // namespace velmora::platform::edit
