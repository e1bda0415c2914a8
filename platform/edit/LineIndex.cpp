#include "platform/edit/LineIndex.h"

#include <algorithm>
#include <cstring>

namespace velmora::platform::edit {

namespace {

// Appends the start after each LF of `run`, whose first byte is at `base`.
void appendStarts(std::vector<std::uint32_t>& starts, std::string_view run, std::size_t base)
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
    m_starts.clear();
    m_starts.push_back(0);
    const GapBuffer::Runs runs = text.runs(0, text.size());
    appendStarts(m_starts, runs.first, 0);
    appendStarts(m_starts, runs.second, runs.first.size());
    m_starts.shrink_to_fit();
}

void LineIndex::extend(std::string_view text, std::size_t from)
{
    appendStarts(m_starts, text.substr(from), from);
}

std::size_t LineIndex::lineOf(std::size_t position) const
{
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    return static_cast<std::size_t>(it - m_starts.begin()) - 1;
}

void LineIndex::replace(std::size_t position, std::size_t removed, std::string_view inserted)
{
    // The starts inside the replaced range go, the inserted text's come in,
    // and every later start moves by the change in length.
    const auto first = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    const auto last = std::upper_bound(first, m_starts.end(), position + removed);
    std::vector<std::uint32_t> added;
    appendStarts(added, inserted, position);
    const auto at = m_starts.erase(first, last);
    const auto tail = m_starts.insert(at, added.begin(), added.end()) + static_cast<std::ptrdiff_t>(added.size());
    const auto delta = static_cast<std::uint32_t>(inserted.size() - removed);
    for (auto it = tail; it != m_starts.end(); ++it)
        *it += delta;
}

} // namespace velmora::platform::edit
