#pragma once

#include "platform/edit/GapBuffer.h"
#include "platform/edit/LineStarts.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velmora::platform::edit {

// The start of every line of a text whose line breaks are all CR LF pairs:
// line 0 starts at 0, each further line just after an LF. Starts are 32-bit,
// which the memo's capacity leaves room for, so the index of a 100 MB text of
// short lines takes a few megabytes; an edit costs the same anywhere in the
// text (see LineStarts).
class LineIndex {
public:
    void build(const GapBuffer& text);
    // Adds the starts after the LFs of `text` from `from` on: the index of a
    // text that grows at its end.
    void extend(std::string_view text, std::size_t from);

    std::size_t count() const { return m_starts.size(); }
    std::size_t start(std::size_t line) const { return m_starts[line]; }
    const LineStarts& starts() const { return m_starts; }
    // The end of the line's characters, before its CR LF (or the text's end).
    std::size_t end(std::size_t line, std::size_t textSize) const
    {
        return line + 1 < m_starts.size() ? m_starts[line + 1] - 2 : textSize;
    }
    // The line holding `position`; a position just after an LF is the next
    // line's start.
    std::size_t lineOf(std::size_t position) const;

    // Follows an edit that replaced `removed` bytes at `position` with
    // `inserted`.
    void replace(std::size_t position, std::size_t removed, std::string_view inserted);
    // The starts of the text after such an edit, as a new list, leaving this
    // index as it is: made on another thread while nothing edits the text,
    // and taken in with assign.
    std::vector<std::uint32_t> replacedStarts(std::size_t position, std::size_t removed, std::string_view inserted) const;
    // Returns the memory of the starts it replaces.
    std::vector<std::uint32_t> assign(std::vector<std::uint32_t> starts)
    {
        std::vector<std::uint32_t> old = m_starts.release();
        m_starts.assign(std::move(starts));
        return old;
    }

private:
    LineStarts m_starts{std::vector<std::uint32_t>{0}};
};

} // namespace velmora::platform::edit
