#include "platform/edit/GapBuffer.h"

#include <algorithm>
#include <cstring>

namespace velmora::platform::edit {

namespace {

// A new gap is a sixty-fourth of the text, at least 64 KB and at most 16 MB:
// typing then rarely moves the whole document, and the spare memory stays
// small beside it.
std::size_t gapFor(std::size_t size)
{
    return std::clamp<std::size_t>(size / 64, std::size_t{64} << 10, std::size_t{16} << 20);
}

} // namespace

std::size_t GapBuffer::roomFor(std::size_t size) { return size + gapFor(size); }

GapBuffer::~GapBuffer() { retire(); }

void GapBuffer::unwatch(Watcher& watcher) { std::erase(m_watchers, &watcher); }

void GapBuffer::touch(std::size_t from, std::size_t to)
{
    for (Watcher* watcher : m_watchers)
        watcher->beforeOverwrite(m_data.data() + from, m_data.data() + to);
}

void GapBuffer::retire()
{
    if (m_watchers.empty())
        return;
    auto array = std::make_shared<const std::string>(std::move(m_data));
    m_data.clear();
    std::vector<Watcher*> watchers;
    watchers.swap(m_watchers);
    for (Watcher* watcher : watchers)
        watcher->arrayRetired(array);
}

void GapBuffer::assign(std::string text)
{
    retire();
    m_data = std::move(text);
    m_gapStart = m_data.size();
    // An empty text gets no gap: a window of many empty memos would hold a
    // gap each, and the first insert makes one anyway.
    if (m_data.empty()) {
        std::string().swap(m_data);
        m_gapEnd = 0;
        return;
    }
    // The room the string has already is the gap, unless it is too small
    // to be worth keeping.
    const std::size_t room = m_data.capacity() - m_data.size();
    m_data.resize(room >= gapFor(0) ? m_data.capacity() : m_data.size() + gapFor(m_data.size()));
    m_gapEnd = m_data.size();
}

void GapBuffer::clear()
{
    retire();
    std::string().swap(m_data);
    m_gapStart = m_gapEnd = 0;
}

std::string GapBuffer::release()
{
    // A background write still reads the array: it keeps it, and the text
    // goes out as a copy.
    if (!m_watchers.empty()) {
        std::string text = copy(0, size());
        retire();
        clear();
        return text;
    }
    moveGap(size());
    m_data.resize(m_gapStart);
    std::string text = std::move(m_data);
    clear();
    return text;
}

std::string GapBuffer::giveUp()
{
    std::string array;
    if (m_watchers.empty())
        array.swap(m_data);
    else
        retire();
    m_data.clear();
    m_gapStart = m_gapEnd = 0;
    return array;
}

GapBuffer::Runs GapBuffer::runs(std::size_t from, std::size_t to) const
{
    const char* data = m_data.data();
    if (to <= m_gapStart)
        return {{data + from, to - from}, {}};
    if (from >= m_gapStart)
        return {{data + from + gapLength(), to - from}, {}};
    return {{data + from, m_gapStart - from}, {data + m_gapEnd, to - m_gapStart}};
}

std::string GapBuffer::copy(std::size_t from, std::size_t to) const
{
    std::string out;
    appendTo(out, from, to);
    return out;
}

void GapBuffer::appendTo(std::string& out, std::size_t from, std::size_t to) const
{
    const Runs r = runs(from, to);
    out.reserve(out.size() + (to - from));
    out.append(r.first);
    out.append(r.second);
}

void GapBuffer::insert(std::size_t position, std::string_view bytes)
{
    if (bytes.empty())
        return;
    if (gapLength() < bytes.size())
        growGap(bytes.size());
    moveGap(position);
    touch(m_gapStart, m_gapStart + bytes.size());
    std::memcpy(m_data.data() + m_gapStart, bytes.data(), bytes.size());
    m_gapStart += bytes.size();
}

void GapBuffer::erase(std::size_t position, std::size_t length)
{
    if (length == 0)
        return;
    moveGap(position);
    m_gapEnd += length;
}

void GapBuffer::moveGap(std::size_t position)
{
    char* data = m_data.data();
    if (position < m_gapStart) {
        const std::size_t count = m_gapStart - position;
        touch(m_gapEnd - count, m_gapEnd);
        std::memmove(data + m_gapEnd - count, data + position, count);
        m_gapStart -= count;
        m_gapEnd -= count;
    } else if (position > m_gapStart) {
        const std::size_t count = position - m_gapStart;
        touch(m_gapStart, m_gapStart + count);
        std::memmove(data + m_gapStart, data + m_gapEnd, count);
        m_gapStart += count;
        m_gapEnd += count;
    }
}

void GapBuffer::growGap(std::size_t needed)
{
    const std::size_t tail = m_data.size() - m_gapEnd;
    const std::size_t gap = needed + gapFor(size() + needed);
    std::string data;
    data.reserve(m_gapStart + gap + tail);
    data.append(m_data, 0, m_gapStart);
    data.resize(m_gapStart + gap);
    data.append(m_data, m_gapEnd, tail);
    retire();
    m_data = std::move(data);
    m_gapEnd = m_gapStart + gap;
}

} // namespace velmora::platform::edit
