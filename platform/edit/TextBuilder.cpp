/*
 * Collects text in steps and extends the line index over each step's normalized bytes right after
 * appending them.
 */
#include "platform/edit/TextBuilder.h"

#include "platform/edit/GapBuffer.h"
#include "platform/edit/LineEnds.h"

namespace velmora::platform::edit {

void TextBuilder::reserve(std::size_t size) { m_text.reserve(GapBuffer::roomFor(size)); }

void TextBuilder::breakLine()
{
    m_text += "\r\n";
    // Scanning from the last byte sees just the LF, which adds one start at the text's new end.
    m_lines.extend(m_text, m_text.size() - 1);
    m_pendingCr = false;
}

void TextBuilder::append(std::string_view bytes)
{
    if (bytes.empty())
        return;
    if (m_pendingCr) {
        breakLine();
        if (bytes.front() == '\n')
            bytes.remove_prefix(1);
    }
    // Only the next step can show whether an LF belongs to this CR, so it is held back.
    if (!bytes.empty() && bytes.back() == '\r') {
        bytes.remove_suffix(1);
        m_pendingCr = true;
    }
    const std::size_t from = m_text.size();
    appendNormalized(m_text, bytes);
    m_lines.extend(m_text, from);
}

void TextBuilder::finish()
{
    if (m_pendingCr)
        breakLine();
}

} // namespace velmora::platform::edit
