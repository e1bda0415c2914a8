#pragma once

#include "platform/edit/LineIndex.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::platform::edit {

// A text put together in steps, as a load reads it, with its line ends made
// uniform and its line index built along the way: an EditModel then takes
// it whole, with no pass of its own over the bytes. Each step costs its own
// bytes only, so the window can repaint between steps.
class TextBuilder {
public:
    void reserve(std::size_t size);
    // Appends bytes, each CR LF, lone CR and lone LF made one CR LF. A CR at
    // the end of one step pairs with an LF at the start of the next.
    void append(std::string_view bytes);
    // Ends the text: a CR left waiting becomes a line break of its own.
    void finish();

    std::size_t size() const { return m_text.size() + (m_pendingCr ? 2 : 0); }

private:
    friend class EditModel;
    void breakLine();

    std::string m_text;
    LineIndex m_lines;
    bool m_pendingCr = false;
};

} // namespace velmora::platform::edit
