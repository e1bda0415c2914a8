#include "ui/MemoSavedText.h"

#include "platform/widgets/TMemo.h"

#include <utility>

namespace velmora::ui {

void MemoSavedText::takeText()
{
    m_memo->markSaved();
    changed();
}

void MemoSavedText::assign(std::string text)
{
    m_memo->setSavedText(std::move(text));
    changed();
}

void MemoSavedText::takeWrittenText()
{
    m_memo->heldSaved();
    changed();
}

std::string MemoSavedText::text() const { return m_memo->savedText(); }

bool MemoSavedText::differsFromText() const { return m_memo->differsFromSaved(); }

} // namespace velmora::ui
