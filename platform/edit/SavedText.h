#pragma once

#include "platform/edit/GapBuffer.h"

#include <cstddef>
#include <string>
#include <utility>

namespace velmora::platform::edit {

// The text as it stood at the last load or save, kept beside the document
// as the bytes that edits have replaced since, rather than as a second copy
// of the whole text: a document opened and not yet edited costs nothing
// more, and typing in one place costs what it replaced.
//
// The saved text is the document's first `m_prefix` bytes, then `m_middle`,
// then the document's last `m_suffix` bytes. An edit outside the part in
// between takes the bytes between it and that part into `m_middle` before
// they change, so the saved text never changes under an edit. Edits far
// apart keep the bytes between them; the middle never grows beyond the saved
// text itself.
//
// NOTE: every replacement of the document's bytes must be announced with
// beforeReplace while the buffer still holds the old bytes.
class SavedText {
public:
    // The saved text is `text`, whatever the document holds.
    void assign(std::string text);
    // The saved text is the document as it stands.
    void take(const GapBuffer& current);

    // The document's [from, to) is about to be replaced.
    void beforeReplace(const GapBuffer& current, std::size_t from, std::size_t to);
    // The same, with the bytes [from, to) given as `removed`, already copied
    // elsewhere: while the saved text is the document they become the
    // middle as they are, instead of being copied once more.
    void beforeReplace(const GapBuffer& current, std::size_t from, std::size_t to, std::string removed);
    // The document's whole text is about to be replaced: a saved text that
    // is the document takes the document's own memory, which `current`
    // gives up.
    void beforeWholeReplace(GapBuffer& current);

    void swap(SavedText& other) noexcept
    {
        std::swap(m_prefix, other.m_prefix);
        std::swap(m_suffix, other.m_suffix);
        m_middle.swap(other.m_middle);
    }

    // Nothing kept and nothing in between: the saved text is the document.
    bool isCurrent(const GapBuffer& current) const
    {
        return m_middle.empty() && m_prefix + m_suffix == current.size();
    }

    // Exact: byte for byte, lengths included.
    bool differsFrom(const GapBuffer& current) const;
    std::string text(const GapBuffer& current) const;

private:
    std::size_t m_prefix = 0;
    std::size_t m_suffix = 0;
    GapBuffer m_middle;
};

} // namespace velmora::platform::edit
