/*
 * Passes the document rules' snapshot requests to the memo, and calls the listener only after the
 * memo has taken the new snapshot, so it sees the new state.
 */
#include "ui/MemoSavedText.h"

#include "platform/widgets/TMemo.h"

#include <utility>

namespace velmora::ui {

void MemoSavedText::take()
{
    m_memo->takeSavedText();
    changed();
}

void MemoSavedText::assign(std::string text)
{
    m_memo->setSavedText(std::move(text));
    changed();
}

void MemoSavedText::takeWritten()
{
    m_memo->takeWrittenText();
    changed();
}

std::string MemoSavedText::text() const { return m_memo->savedText(); }

bool MemoSavedText::differs() const { return m_memo->differsFromSavedText(); }

} // namespace velmora::ui
