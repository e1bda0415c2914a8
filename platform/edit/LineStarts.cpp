/*
 * Keeps an ascending list of 32-bit offsets in a gapped array, with one pending addend for the
 * tail of the list. An edit in replace first moves the border of that step, then the gap, and then
 * writes its entries into the gap. Indexes passed between the methods count entries without the
 * gap, and operator[] adds the step where it applies.
 */
#include "platform/edit/LineStarts.h"

#include <algorithm>

namespace velmora::platform::edit {

void LineStarts::assign(std::vector<std::uint32_t> starts)
{
    m_body = std::move(starts);
    resetGap();
}

std::vector<std::uint32_t> LineStarts::release()
{
    std::vector<std::uint32_t> body;
    body.swap(m_body);
    resetGap();
    return body;
}

void LineStarts::resetGap()
{
    m_gapStart = m_gapEnd = m_body.size();
    m_stepFrom = m_body.size();
    m_step = 0;
}

void LineStarts::shrinkToFit()
{
    // With the gap at the end, cutting the array there drops unused slots only. A pending step
    // stays valid, since m_stepFrom counts entries and not slots.
    moveGap(size());
    m_body.resize(m_gapStart);
    m_gapEnd = m_gapStart;
    m_body.shrink_to_fit();
}

std::size_t LineStarts::upperBound(std::size_t position) const
{
    std::size_t low = 0;
    std::size_t high = size();
    while (low < high) {
        // Entries before low are at most position, those from high on are greater. For {0, 5, 9}
        // and position 5 the result is 2.
        const std::size_t middle = low + (high - low) / 2;
        if ((*this)[middle] <= position)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void LineStarts::push_back(std::uint32_t start)
{
    // Once the step is carried past the last entry, no entry depends on it, so it can be zeroed
    // and the new start stored as given.
    moveStep(size());
    m_step = 0;
    moveGap(size());
    growGap(1);
    m_body[m_gapStart++] = start;
    m_stepFrom = size();
}

// Needs a list that is not empty, as size() - 1 would wrap.
void LineStarts::pop_back() { replace(size() - 1, size(), {}, 0); }

std::vector<std::uint32_t> LineStarts::values() const
{
    std::vector<std::uint32_t> out(size());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = (*this)[i];
    return out;
}

void LineStarts::moveStep(std::size_t index)
{
    if (m_step == 0) {
        m_stepFrom = index;
        return;
    }
    const auto stored = [this](std::size_t i) -> std::uint32_t& { return m_body[i < m_gapStart ? i : i + gapLength()]; };
    // Entries that leave the step's range take it into their stored value;
    // entries that enter it give it back beforehand.
    for (std::size_t i = m_stepFrom; i < index; ++i)
        stored(i) += m_step;
    for (std::size_t i = index; i < m_stepFrom; ++i)
        stored(i) -= m_step;
    m_stepFrom = index;
}

void LineStarts::moveGap(std::size_t index)
{
    if (index < m_gapStart) {
        const std::size_t count = m_gapStart - index;
        std::copy_backward(m_body.begin() + static_cast<std::ptrdiff_t>(index),
                           m_body.begin() + static_cast<std::ptrdiff_t>(m_gapStart),
                           m_body.begin() + static_cast<std::ptrdiff_t>(m_gapEnd));
        m_gapStart -= count;
        m_gapEnd -= count;
    } else if (index > m_gapStart) {
        const std::size_t count = index - m_gapStart;
        std::copy(m_body.begin() + static_cast<std::ptrdiff_t>(m_gapEnd),
                  m_body.begin() + static_cast<std::ptrdiff_t>(m_gapEnd + count),
                  m_body.begin() + static_cast<std::ptrdiff_t>(m_gapStart));
        m_gapStart += count;
        m_gapEnd += count;
    }
}

void LineStarts::growGap(std::size_t needed)
{
    if (gapLength() >= needed)
        return;
    // The gap grows with the list, so that appending entry by entry costs a
    // constant time each on average.
    const std::size_t grown = std::max<std::size_t>({needed, m_body.size() / 8, 64});
    const std::size_t oldSize = m_body.size();
    m_body.resize(m_gapStart + grown + (oldSize - m_gapEnd));
    std::copy_backward(m_body.begin() + static_cast<std::ptrdiff_t>(m_gapEnd),
                       m_body.begin() + static_cast<std::ptrdiff_t>(oldSize), m_body.end());
    m_gapEnd = m_gapStart + grown;
}

void LineStarts::replace(std::size_t from, std::size_t to, const std::vector<std::uint32_t>& entries,
                         std::int64_t delta)
{
    // The replaced entries hold no pending step, the later ones all do.
    moveStep(to);
    moveGap(from);
    // The entries to be replaced now lie right behind the gap, so widening it drops them without a
    // copy.
    m_gapEnd += to - from;
    growGap(entries.size());
    std::copy(entries.begin(), entries.end(), m_body.begin() + static_cast<std::ptrdiff_t>(m_gapStart));
    m_gapStart += entries.size();
    m_stepFrom = from + entries.size();
    // Steps add up over edits. On {0, 5, 9}, replace(1, 2, {5, 7}, 2) leaves 9 stored with
    // m_stepFrom 3 and m_step 2, so it reads as 11; a negative delta works by wrapping modulo
    // 2^32.
    m_step += static_cast<std::uint32_t>(delta);
}

} // namespace velmora::platform::edit
