#include "platform/edit/LineIndex.h"

#include <algorithm>
#include <cstring>

namespace velmora::platform::edit {

namespace {

// Appends the start after each LF of `run`, whose first byte is at `base`.
template <typename Starts>
void appendStarts(Starts& starts, std::string_view run, std::size_t base)
{
    const char* const begin = run.data();
    const char* const end = begin + run.size();
    for (const char* p = begin; p < end;) {
        const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (!lf)
            break;
        const auto* at = static_cast<const char*>(lf);
        starts.push_back(static_cast<std::uint32_t>(base + static_cast<std::size_t>(at - begin) + 1));
        p = at + 1;
    }
}

} // namespace

void LineIndex::build(const GapBuffer& text)
{
    std::vector<std::uint32_t> starts{0};
    const GapBuffer::Runs runs = text.runs(0, text.size());
    appendStarts(starts, runs.first, 0);
    appendStarts(starts, runs.second, runs.first.size());
    starts.shrink_to_fit();
    m_starts.assign(std::move(starts));
}

void LineIndex::extend(std::string_view text, std::size_t from)
{
    appendStarts(m_starts, text.substr(from), from);
}

std::size_t LineIndex::lineOf(std::size_t position) const { return m_starts.upperBound(position) - 1; }

void LineIndex::replace(std::size_t position, std::size_t removed, std::string_view inserted)
{
    // The starts inside the replaced range go, the inserted text's come in,
    // and every later start moves by the change in length.
    const std::size_t first = m_starts.upperBound(position);
    const std::size_t last = m_starts.upperBound(position + removed);
    std::vector<std::uint32_t> added;
    appendStarts(added, inserted, position);
    m_starts.replace(first, last, added,
                     static_cast<std::int64_t>(inserted.size()) - static_cast<std::int64_t>(removed));
}

std::vector<std::uint32_t> LineIndex::replacedStarts(std::size_t position, std::size_t removed,
                                                     std::string_view inserted) const
{
    const std::size_t first = m_starts.upperBound(position);
    const std::size_t last = m_starts.upperBound(position + removed);
    std::vector<std::uint32_t> starts;
    starts.reserve(first + (count() - last) + inserted.size() / 32);
    for (std::size_t i = 0; i < first; ++i)
        starts.push_back(m_starts[i]);
    appendStarts(starts, inserted, position);
    // Modulo 2^32, as the starts are kept: a shorter text is a plain addition.
    const auto delta = static_cast<std::uint32_t>(inserted.size() - removed);
    for (std::size_t i = last; i < count(); ++i)
        starts.push_back(m_starts[i] + delta);
    return starts;
}

} // namespace velmora::platform::edit
