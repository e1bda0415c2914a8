#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::platform::edit {

// The document's bytes as they are, in one array with a gap at the place of
// the latest edit.
//
// Why a gap buffer and not a piece table: edits come at the caret, one key
// at a time, so the gap is nearly always where the next edit lands and an
// edit costs a copy of its own bytes. The text stays in one array (two runs
// around the gap), so the linear passes that matter most here (the line
// index, wrapping, saving) run over plain memory at memory speed, and a
// position is a plain offset with no piece lookup. A piece table would keep
// loads copy-free, but every pass would walk a piece list and the document
// would be scattered over as many pieces as edits; the single undo step
// needs none of its history either.
class GapBuffer {
public:
    // Told before the buffer changes bytes of its array in place, and when
    // the array leaves the buffer, by a view that reads the bytes from
    // another thread (see FrozenText). All calls come on the thread that
    // edits the buffer.
    class Watcher {
    public:
        // The array's bytes [from, to) are about to change.
        virtual void beforeOverwrite(const char* from, const char* to) = 0;
        // The array is no longer the buffer's: it now lives, unchanged, in
        // `array`, which the watcher may keep. The buffer has forgotten the
        // watcher.
        virtual void arrayRetired(std::shared_ptr<const std::string> array) = 0;

    protected:
        ~Watcher() = default;
    };

    GapBuffer() = default;
    ~GapBuffer();
    GapBuffer(const GapBuffer&) = delete;
    GapBuffer& operator=(const GapBuffer&) = delete;

    // Takes the string's own memory when it has room for a gap behind the
    // text, so that a large text handed over is not copied once more.
    void assign(std::string text);
    // Empties the buffer and gives its memory back.
    void clear();
    // The text, in the buffer's own memory, which the buffer gives up: it is
    // left empty.
    std::string release();
    // Empties the buffer: a watcher reading the array keeps it, otherwise
    // the array is returned as it is (gap and all) for the caller to let go
    // of where it costs nothing (freeing megabytes takes a while).
    std::string giveUp();
    // The capacity to give a string that is to become a buffer's text, so
    // that assign finds its gap in place.
    static std::size_t roomFor(std::size_t size);
    std::size_t size() const { return m_data.size() - gapLength(); }
    bool empty() const { return size() == 0; }

    char at(std::size_t position) const
    {
        return position < m_gapStart ? m_data[position] : m_data[position + gapLength()];
    }
    // The bytes of [from, to) as at most two runs (before and after the gap);
    // the second is empty when the range does not cross the gap.
    struct Runs {
        std::string_view first;
        std::string_view second;
    };
    Runs runs(std::size_t from, std::size_t to) const;
    std::string copy(std::size_t from, std::size_t to) const;
    void appendTo(std::string& out, std::size_t from, std::size_t to) const;

    void insert(std::size_t position, std::string_view bytes);
    void erase(std::size_t position, std::size_t length);

    // Exchanges the two buffers' texts; watchers stay with their buffer's
    // array.
    void swap(GapBuffer& other) noexcept
    {
        m_data.swap(other.m_data);
        std::swap(m_gapStart, other.m_gapStart);
        std::swap(m_gapEnd, other.m_gapEnd);
        m_watchers.swap(other.m_watchers);
    }

    void watch(Watcher& watcher) { m_watchers.push_back(&watcher); }
    void unwatch(Watcher& watcher);

private:
    std::size_t gapLength() const { return m_gapEnd - m_gapStart; }
    void moveGap(std::size_t position);
    void growGap(std::size_t needed);
    // Tells the watchers before the array's [from, to) changes.
    void touch(std::size_t from, std::size_t to);
    // Hands the array to the watchers before it goes; it is then empty.
    void retire();

    // The text before the gap, the gap, the text after it; the string's size
    // is the whole array.
    std::string m_data;
    std::size_t m_gapStart = 0;
    std::size_t m_gapEnd = 0;
    // Usually none; one for each background write of the text under way.
    std::vector<Watcher*> m_watchers;
};

} // namespace velmora::platform::edit
