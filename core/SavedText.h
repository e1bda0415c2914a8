#pragma once

#include <string>

namespace velmora::core {

// TexteEnregistre, the document text as it stood after the last load or
// save, kept by what holds the document's text: the edit control keeps it
// beside its own text as the bytes edited since, so that a large document is
// not held twice in memory. The comparison stays exact.
class SavedText {
public:
    virtual ~SavedText() = default;

    // The snapshot becomes the document's whole text as it stands now.
    virtual void take() = 0;
    virtual void assign(std::string text) = 0;
    // The snapshot becomes the text as it stood when the write that just
    // ended took it (what was typed since stays a change).
    virtual void takeWritten() = 0;
    virtual std::string text() const = 0;
    // Whether the document's text differs from the snapshot: byte for byte,
    // case-sensitive, lengths included.
    virtual bool differs() const = 0;
};

} // namespace velmora::core
