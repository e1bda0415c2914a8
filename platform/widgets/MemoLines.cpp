#include "platform/widgets/MemoLines.h"

#include "platform/edit/GapBuffer.h"
#include "platform/widgets/TForm.h"
#include "platform/widgets/TMemo.h"

namespace velmora::platform {

std::vector<std::string> MemoLines::strings() const { return m_memo.lineTexts(); }

bool MemoLines::hasStrings() const { return m_memo.lineCount() > 0; }

void MemoLines::writeStrings(ValueWriter& writer) const
{
    writer.writeListBegin();
    m_memo.forEachLineText([&](std::string_view line) { writer.writeStringLine(line); });
    writer.writeListEnd();
}

void MemoLines::readStrings(ValueReader& reader)
{
    // NOTE: each line is followed by a line break, as in setStrings.
    const auto* form = dynamic_cast<const TForm*>(m_memo.owner());
    if (form && form->dropsReadText(m_memo)) {
        reader.readListBegin();
        if (!reader.skipTexts(2, TMemo::capacity))
            throw MemoCapacityError();
        reader.readListEnd();
        return;
    }
    std::string text;
    reader.readListBegin();
    while (!reader.atListEnd()) {
        reader.appendText(text);
        text += "\r\n";
        if (text.size() > TMemo::capacity)
            throw MemoCapacityError();
    }
    reader.readListEnd();
    m_memo.setText(std::move(text));
}

void MemoLines::setStrings(std::vector<std::string> lines)
{
    // NOTE: every line, the last included, is followed by a line break, so
    // that a list of one empty line survives as one line (an empty text has
    // none).
    std::size_t size = 0;
    for (const std::string& line : lines)
        size += line.size() + 2;
    // Built once, with room for the memo's gap, and handed over whole.
    std::string text;
    text.reserve(edit::GapBuffer::roomFor(size));
    for (std::string& line : lines) {
        text += line;
        text += "\r\n";
        std::string().swap(line);
    }
    m_memo.setText(std::move(text));
}

} // namespace velmora::platform
