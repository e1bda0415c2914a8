#include "platform/widgets/MemoLines.h"

#include "platform/widgets/TMemo.h"

namespace velmora::platform {

std::vector<std::string> MemoLines::strings() const { return m_memo.lineTexts(); }

void MemoLines::setStrings(std::vector<std::string> lines)
{
    // NOTE: every line, the last included, is followed by a line break, so
    // that a list of one empty line survives as one line (an empty text has
    // none).
    std::size_t size = 0;
    for (const std::string& line : lines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    m_memo.setText(text);
}

} // namespace velmora::platform
