#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora::platform::edit {

// An ascending list of text positions (the starts of lines) whose edits
// cost the same wherever they land. The entries lie in one array with a gap
// at the place of the latest edit, and an edit's change in length is not
// added to every later entry at once: it is kept as a pending step that
// applies to the entries from `m_stepFrom` on, and is carried into the
// stored values only as far as the next edit needs. A run of edits at one
// place (typing) then costs the copy of its own entries; an edit far from
// the previous one costs the distance between them once, as the text's own
// gap does.
//
// Positions are 32-bit: the memo's capacity stays below 4 GiB, so no entry
// can overflow. Stored values are kept modulo 2^32, so that a pending step
// that shortens the text is a plain unsigned addition.
class LineStarts {
public:
    LineStarts() = default;
    // Takes the vector's memory: the list of a text laid out in one pass.
    explicit LineStarts(std::vector<std::uint32_t> starts) : m_body(std::move(starts)) { resetGap(); }

    void assign(std::vector<std::uint32_t> starts);
    // Empties the list and hands over its memory.
    std::vector<std::uint32_t> release();
    void clear() { assign({}); }
    void shrinkToFit();

    std::size_t size() const { return m_body.size() - gapLength(); }
    bool empty() const { return size() == 0; }
    std::uint32_t operator[](std::size_t index) const
    {
        const std::uint32_t stored = m_body[index < m_gapStart ? index : index + gapLength()];
        return index >= m_stepFrom ? stored + m_step : stored;
    }
    std::uint32_t back() const { return (*this)[size() - 1]; }
    // The index of the first entry greater than `position` (size() when
    // none is).
    std::size_t upperBound(std::size_t position) const;
    // Appends an entry after the last one.
    void push_back(std::uint32_t start);
    void pop_back();

    // Replaces the entries [from, to) with `entries` (in the coordinates
    // after the edit) and moves every entry after them by `delta`.
    void replace(std::size_t from, std::size_t to, const std::vector<std::uint32_t>& entries, std::int64_t delta);

    // The entries as a plain list, for tests and checks.
    std::vector<std::uint32_t> values() const;

private:
    std::size_t gapLength() const { return m_gapEnd - m_gapStart; }
    void resetGap();
    void moveGap(std::size_t index);
    void growGap(std::size_t needed);
    // Moves the start of the pending step to `index`, carrying it into the
    // stored values of the entries it passes.
    void moveStep(std::size_t index);

    // The entries before the gap, the gap, the entries after it; the gap's
    // length is the array's size less the entries.
    std::vector<std::uint32_t> m_body;
    std::size_t m_gapStart = 0;
    std::size_t m_gapEnd = 0;
    // The entries from this index on are their stored value plus m_step.
    std::size_t m_stepFrom = 0;
    std::uint32_t m_step = 0;
};

} // namespace velmora::platform::edit
