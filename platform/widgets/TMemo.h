#pragma once

#include "platform/base/Error.h"
#include "platform/edit/EditModel.h"
#include "platform/edit/TextBuilder.h"
#include "platform/model/Events.h"
#include "platform/widgets/MemoLines.h"
#include "platform/widgets/TWinControl.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::platform {

namespace edit {
class FrozenText;
} // namespace edit

class EditView;

// A text longer than the memo can hold.
using MemoCapacityError = edit::CapacityError;

// The multi-line edit control. Its text is single-byte text in the system
// code page with CR LF line ends, whatever the character set of its font; a
// zero byte shows as a visible mark and comes back as zero. Whether lines
// wrap follows the scroll-bar mode: a horizontal scroll bar (or WordWrap off)
// turns wrapping off.
class TMemo : public TWinControl {
public:
    static constexpr std::size_t capacity = std::size_t{512} * 1024 * 1024;
    static_assert(capacity <= edit::EditModel::maxCapacity);

    explicit TMemo(Component* owner);
    ~TMemo() override;

    static const ClassInfo& staticClassInfo();
    const ClassInfo& classInfo() const override;

    // The whole text, lines joined by CR LF.
    std::string text() const;
    // Replaces the whole text; CR LF, a lone CR and a lone LF each break a
    // line. The caret goes to the start, the view to the top, and undo is
    // emptied. A text longer than `capacity` fails with MemoCapacityError
    // and leaves the control as it was.
    void setText(const std::string& text);
    // The same, taking the string's memory for the control's own when it
    // can: a text built for the memo is not copied again.
    void setText(std::string&& text);
    // A text a load put together in steps, taken whole.
    void setText(edit::TextBuilder&& text);
    void clear() { setText(std::string()); }
    bool isEmpty() const;

    // The text as it stood at the last load or save, which the memo keeps
    // beside its own as the bytes edited since (a document is not held twice):
    // takeSavedText takes the text as it stands, setSavedText any text.
    // Replacing the whole text leaves it as it was. Empty at first.
    void takeSavedText();
    void setSavedText(std::string text);
    std::string savedText() const;
    // Exact: byte for byte, lengths included.
    bool differsFromSavedText() const;

    // The text as it stands, for another thread to read while editing goes
    // on; nothing is copied now (see edit::FrozenText).
    std::shared_ptr<edit::FrozenText> freezeText();
    // The text frozen for a write is held as the saved text is until the
    // write is done; takeWrittenText then makes it the saved text (see
    // edit::EditModel::holdText). Returns whether it did.
    void holdText();
    bool takeWrittenText();
    void dropHeld();
    // The text's first `length` bytes (all of it when shorter).
    std::string leadingText(std::size_t length) const;
    // Told after every change of the text, as OnChange is, for the
    // program's own use: it is no published event and no file carries it.
    void setOnTextChanged(std::function<void()> changed) { m_textChanged = std::move(changed); }

    // The lines as shown: with wrapping on, the display lines. A final empty
    // line is not counted, so an empty control has none.
    int lineCount() const;
    // The same lines' texts, each cut to 4096 characters: the memo's Lines.
    // No more of them are given than a memo takes back when a stream holding
    // them is read, where each line gains a line break: the first lines
    // whose lengths, two more each, add up to at most `capacity`.
    std::vector<std::string> lineTexts() const;
    // The same lines one by one, straight from the text: a line is a view
    // that lasts until the next call.
    void forEachLineText(const std::function<void(std::string_view)>& take) const;
    // Puts the caret at the start of display line `line` (0 is the first;
    // a line past either end is taken as the nearest one) and scrolls it
    // into view with room above and below it.
    void setCaretToLine(int line);

    // End minus start of the selection, a line break counting two
    // characters as in the text.
    int selLength() const;
    // The caret's place in the text, as a character offset (a line break
    // counting two), and the selection from `anchor` to `caret`.
    int caretPosition() const;
    void select(int anchor, int caret);
    void undo();
    void cutToClipboard();
    void copyToClipboard();
    void pasteFromClipboard();
    void selectAll();
    // Called whenever the selected range becomes another one, however it
    // changed (keys, mouse, commands, edits); not a stored event.
    void watchSelection(std::function<void()> watch) { m_selectionWatch = std::move(watch); }

    std::int32_t color() const { return m_color; }
    void setColor(std::int32_t color);
    const std::string& imeName() const { return m_imeName; }
    void setImeName(const std::string& name) { m_imeName = name; }
    TStrings& lines() { return m_lines; }
    // NOTE: kept and stored, not enforced on typing.
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length) { m_maxLength = length; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    // Changing the mode keeps the text, the modified state and the focus,
    // puts the caret at the start and empties undo, as rebuilding the
    // control would.
    ScrollStyle scrollBars() const { return m_scrollBars; }
    void setScrollBars(ScrollStyle scrollBars);
    bool wantReturns() const { return m_wantReturns; }
    void setWantReturns(bool want);
    bool wantTabs() const { return m_wantTabs; }
    void setWantTabs(bool want);
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap);

    // The text fills the control: a control inside it would hide the text
    // it covers, so a stream that puts one there is refused.
    bool holdsControls() const override { return false; }

    EventBinding onChange;
    EventBinding onDragDrop;

protected:
    void applyFont() override;

private:
    bool wraps() const;
    void applyWrapping();
    void applyColors();
    void restartView();

    EditView* m_view;
    std::function<void()> m_textChanged;
    MemoLines m_lines{*this};
    std::int32_t m_color;
    std::string m_imeName;
    int m_maxLength = 0;
    bool m_readOnly = false;
    ScrollStyle m_scrollBars = ssNone;
    bool m_wantReturns = true;
    bool m_wantTabs = false;
    bool m_wordWrap = true;
    std::function<void()> m_selectionWatch;
};

} // namespace velmora::platform
