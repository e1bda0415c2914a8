#include "platform/edit/SavedText.h"

#include <algorithm>

namespace velmora::platform::edit {

void SavedText::assign(std::string text)
{
    m_prefix = 0;
    m_suffix = 0;
    if (text.empty())
        m_middle.clear();
    else
        m_middle.assign(std::move(text));
}

void SavedText::take(const GapBuffer& current)
{
    m_prefix = current.size();
    m_suffix = 0;
    m_middle.clear();
}

void SavedText::beforeReplace(const GapBuffer& current, std::size_t from, std::size_t to)
{
    const std::size_t size = current.size();
    // While the saved text is the document, the empty part in between may
    // stand anywhere: at the edit, so that only what it removes is kept.
    if (isCurrent(current)) {
        m_prefix = from;
        m_suffix = size - from;
    }
    const std::size_t prefix = std::min(m_prefix, from);
    const std::size_t suffix = std::min(m_suffix, size - to);
    // The middle gains the document's bytes between the edit and it; its gap
    // stays at the side that grows, so typing there moves nothing.
    if (prefix < m_prefix) {
        const GapBuffer::Runs runs = current.runs(prefix, m_prefix);
        m_middle.insert(0, runs.second);
        m_middle.insert(0, runs.first);
    }
    if (suffix < m_suffix) {
        const GapBuffer::Runs runs = current.runs(size - m_suffix, size - suffix);
        m_middle.insert(m_middle.size(), runs.first);
        m_middle.insert(m_middle.size(), runs.second);
    }
    m_prefix = prefix;
    m_suffix = suffix;
}

void SavedText::beforeReplace(const GapBuffer& current, std::size_t from, std::size_t to, std::string removed)
{
    if (!isCurrent(current) || removed.size() != to - from) {
        beforeReplace(current, from, to);
        return;
    }
    m_prefix = from;
    m_suffix = current.size() - to;
    if (removed.empty())
        m_middle.clear();
    else
        m_middle.assign(std::move(removed));
}

void SavedText::beforeWholeReplace(GapBuffer& current)
{
    if (isCurrent(current) && !current.empty())
        assign(current.release());
    else
        beforeReplace(current, 0, current.size());
}

bool SavedText::differsFrom(const GapBuffer& current) const
{
    const std::size_t size = current.size();
    if (m_prefix + m_middle.size() + m_suffix != size)
        return true;
    // The document's part in between against the middle, run by run.
    const GapBuffer::Runs mine = current.runs(m_prefix, size - m_suffix);
    const GapBuffer::Runs kept = m_middle.runs(0, m_middle.size());
    std::size_t at = 0;
    for (std::string_view run : {mine.first, mine.second}) {
        while (!run.empty()) {
            const std::string_view piece = at < kept.first.size() ? kept.first.substr(at) : kept.second.substr(at - kept.first.size());
            const std::size_t n = std::min(run.size(), piece.size());
            if (run.substr(0, n) != piece.substr(0, n))
                return true;
            run.remove_prefix(n);
            at += n;
        }
    }
    return false;
}

std::string SavedText::text(const GapBuffer& current) const
{
    const std::size_t size = current.size();
    std::string out;
    out.reserve(m_prefix + m_middle.size() + m_suffix);
    current.appendTo(out, 0, m_prefix);
    m_middle.appendTo(out, 0, m_middle.size());
    current.appendTo(out, size - m_suffix, size);
    return out;
}

} // namespace velmora::platform::edit
