#pragma once

#include "platform/edit/GapBuffer.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace velmora::platform::edit {

// The document's bytes as they stood at one moment, for another thread to
// read (a background write) while the window goes on editing the document.
//
// Nothing is copied when the text is frozen: the view reads the buffer's own
// array. Before an edit changes bytes of the array that the reader has not
// passed yet, the buffer tells the view, which first copies just those bytes
// aside; when the array leaves the buffer (it grows, or the whole text is
// replaced), the view keeps the old array itself. So typing at the caret
// while a large text is written costs what it types, and the reader never
// sees a byte of a later edit.
//
// The reader takes bytes of the live array only while it holds the view's
// lock, copied through a small buffer of its own, and the window's thread
// takes the same lock only to copy aside what an edit is about to change:
// neither ever waits on the other's disk or on more than one such copy.
//
// NOTE: made, detached and edited around on the thread that owns the
// buffer; only read() and cancel() may be called from another thread. The
// owner calls detach() before it lets its last reference go (the reader may
// hold the view longer).
class FrozenText final : private GapBuffer::Watcher {
public:
    explicit FrozenText(GapBuffer& buffer);
    ~FrozenText();
    FrozenText(const FrozenText&) = delete;
    FrozenText& operator=(const FrozenText&) = delete;

    std::size_t size() const { return m_size; }

    // Once: hands the bytes to `take` in order, in pieces of at most a quarter of
    // a megabyte; each piece is valid only during its call. Stops early when
    // `take` returns false or the view is cancelled. Returns whether every
    // byte was handed over.
    bool read(const std::function<bool(std::string_view)>& take);
    // The reader stops at its next piece.
    void cancel();
    // The buffer tells the view nothing more; the view keeps what it has
    // (the bytes copied aside, and the array if the buffer gave it up), so
    // that a reader not yet done reads on. Call it on the buffer's thread.
    void detach();

private:
    void beforeOverwrite(const char* from, const char* to) override;
    void arrayRetired(std::shared_ptr<const std::string> array) override;

    // The array's offset of the frozen text's byte `at`.
    std::size_t arrayOffset(std::size_t at) const
    {
        return at < m_firstLength ? m_first + at : m_second + (at - m_firstLength);
    }
    // Copies the frozen bytes [from, to), which lie in one run, aside where
    // no copy of them is kept yet.
    void keep(std::size_t from, std::size_t to);

    GapBuffer* m_buffer;
    std::size_t m_size;
    // The frozen text is the array's [m_first, m_first + m_firstLength),
    // then its [m_second, m_second + m_size - m_firstLength).
    std::size_t m_first;
    std::size_t m_firstLength;
    std::size_t m_second;

    // Guarded by m_mutex from here on.
    mutable std::mutex m_mutex;
    // The array's first byte: the buffer's own while m_retired is empty,
    // else the kept array's.
    const char* m_base;
    std::shared_ptr<const std::string> m_retired;
    // Copies of frozen bytes that an edit changed in the array, by their
    // offset in the frozen text; they do not overlap and are never changed.
    std::map<std::size_t, std::string> m_kept;
    // The reader has taken everything before this.
    std::size_t m_readTo = 0;
    bool m_cancelled = false;
};

} // namespace velmora::platform::edit
