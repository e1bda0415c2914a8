#include "platform/edit/FrozenText.h"

#include <algorithm>
#include <cstring>

namespace velmora::platform::edit {

namespace {
// A piece the reader takes at once: small enough for the copy out of the
// live array to cost the window no noticeable wait, large enough for the
// writes to go at the disk's speed.
constexpr std::size_t pieceSize = std::size_t{256} << 10;
} // namespace

FrozenText::FrozenText(GapBuffer& buffer) : m_buffer(&buffer), m_size(buffer.size())
{
    const GapBuffer::Runs runs = buffer.runs(0, buffer.size());
    // The array's start is where the text starts, less the gap when the gap
    // stands before all of it.
    const GapBuffer::Runs whole = buffer.runs(0, 0);
    m_base = whole.first.data();
    m_first = static_cast<std::size_t>(runs.first.data() - m_base);
    m_firstLength = runs.first.size();
    m_second = runs.second.empty() ? 0 : static_cast<std::size_t>(runs.second.data() - m_base);
    buffer.watch(*this);
}

FrozenText::~FrozenText() { detach(); }

void FrozenText::detach()
{
    if (m_buffer) {
        m_buffer->unwatch(*this);
        m_buffer = nullptr;
    }
}

void FrozenText::cancel()
{
    std::lock_guard lock(m_mutex);
    m_cancelled = true;
}

bool FrozenText::read(const std::function<bool(std::string_view)>& take)
{
    std::string bounce;
    std::size_t at = 0;
    while (at < m_size) {
        std::string_view piece;
        {
            std::lock_guard lock(m_mutex);
            if (m_cancelled)
                return false;
            auto next = m_kept.upper_bound(at);
            if (next != m_kept.begin()) {
                const auto& [start, bytes] = *std::prev(next);
                if (start + bytes.size() > at)
                    piece = std::string_view(bytes).substr(at - start, pieceSize);
            }
            if (piece.empty()) {
                const std::size_t runEnd = at < m_firstLength ? m_firstLength : m_size;
                const std::size_t end = std::min({runEnd, next == m_kept.end() ? m_size : next->first, at + pieceSize});
                piece = std::string_view(m_base + arrayOffset(at), end - at);
                if (!m_retired) {
                    // The buffer's own array changes once the lock is let go.
                    bounce.assign(piece);
                    piece = bounce;
                }
            }
            m_readTo = at + piece.size();
        }
        if (!take(piece))
            return false;
        at += piece.size();
    }
    return true;
}

void FrozenText::beforeOverwrite(const char* from, const char* to)
{
    std::lock_guard lock(m_mutex);
    if (m_cancelled || m_readTo >= m_size)
        return;
    const auto lo = static_cast<std::size_t>(from - m_base);
    const auto hi = static_cast<std::size_t>(to - m_base);
    // Each run: the frozen bytes whose places in the array the edit changes.
    const struct {
        std::size_t textStart, arrayStart, length;
    } runs[] = {{0, m_first, m_firstLength}, {m_firstLength, m_second, m_size - m_firstLength}};
    for (const auto& run : runs) {
        const std::size_t a = std::max(lo, run.arrayStart);
        const std::size_t b = std::min(hi, run.arrayStart + run.length);
        if (a >= b)
            continue;
        const std::size_t textFrom = std::max(run.textStart + (a - run.arrayStart), m_readTo);
        const std::size_t textTo = run.textStart + (b - run.arrayStart);
        if (textFrom < textTo)
            keep(textFrom, textTo);
    }
}

void FrozenText::keep(std::size_t from, std::size_t to)
{
    std::size_t at = from;
    auto next = m_kept.upper_bound(at);
    if (next != m_kept.begin()) {
        const auto& [start, bytes] = *std::prev(next);
        at = std::max(at, start + bytes.size());
    }
    while (at < to) {
        const std::size_t end = next == m_kept.end() ? to : std::min(to, next->first);
        if (at < end)
            m_kept.emplace_hint(next, at, std::string(m_base + arrayOffset(at), end - at));
        if (next == m_kept.end())
            break;
        at = std::max(at, next->first + next->second.size());
        ++next;
    }
}

void FrozenText::arrayRetired(std::shared_ptr<const std::string> array)
{
    std::lock_guard lock(m_mutex);
    m_retired = std::move(array);
    m_base = m_retired->data();
    m_buffer = nullptr;
}

} // namespace velmora::platform::edit
