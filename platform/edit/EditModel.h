#pragma once

#include "platform/base/Error.h"
#include "platform/edit/Advances.h"
#include "platform/edit/DisplayLines.h"
#include "platform/edit/FrozenText.h"
#include "platform/edit/GapBuffer.h"
#include "platform/edit/LineIndex.h"
#include "platform/edit/SavedText.h"
#include "platform/edit/TextBuilder.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velmora::platform::edit {

enum class Move {
    Left,
    Right,
    WordLeft,
    WordRight,
    LineStart,
    LineEnd,
    Up,
    Down,
    PageUp,
    PageDown,
    DocumentStart,
    DocumentEnd,
};

enum class Extend { No, Yes };

// A text or an edit that would make the document longer than it may be.
class CapacityError : public Error {
public:
    CapacityError() : Error("Text exceeds memo capacity") {}
};

// The document of the edit control, without a display: its single-byte text
// (every line break a CR LF pair, so a position is a byte offset and a line
// break counts two characters), the caret and the selection, the display
// lines for a width and font, and the one undo step of the platform's edit
// control, which a second undo reverses. Consecutive typing makes one step,
// and so do consecutive deletions with Backspace or with Delete.
//
// NOTE: the caret never stands between the CR and the LF of a line break;
// every move and edit steps over the pair as one character.
class EditModel {
public:
    // Called after each edit with the edit's position, the text it removed
    // (only its length for more than 64 KB) and the length it inserted.
    struct Change {
        std::size_t position = 0;
        std::size_t removed = 0;
        std::size_t inserted = 0;
        std::string_view removedText;
    };
    using Changed = std::function<void(const Change& change)>;

    EditModel();
    EditModel(const EditModel&) = delete;
    EditModel& operator=(const EditModel&) = delete;

    // Replaces the whole text (line ends made CR LF); the caret goes to the
    // start and undo is emptied. Every edit below fails with CapacityError,
    // leaving text, caret and undo as they were, when it would make the text
    // longer than the capacity.
    void setText(std::string text);
    // Takes a finished text with its line index: no pass over its bytes.
    void setText(TextBuilder&& text);
    std::string text() const { return m_text.copy(0, m_text.size()); }
    std::string textOf(std::size_t from, std::size_t to) const { return m_text.copy(from, to); }
    std::size_t size() const { return m_text.size(); }
    bool empty() const { return m_text.empty(); }
    char at(std::size_t position) const { return m_text.at(position); }
    const GapBuffer& buffer() const { return m_text; }
    // The text as it stands, for another thread to read while editing goes
    // on (see FrozenText): nothing is copied now.
    std::shared_ptr<FrozenText> freeze() { return std::make_shared<FrozenText>(m_text); }
    const LineIndex& textLines() const { return m_lines; }
    DisplayLines& display() { return m_display; }
    const DisplayLines& display() const { return m_display; }

    // The longest the text may become: an edit past it fails with
    // CapacityError and changes nothing. Positions are 32-bit inside the
    // indexes, so the capacity stays below 4 GiB.
    static constexpr std::size_t maxCapacity = (std::size_t{1} << 32) - 1;
    void setCapacity(std::size_t capacity) { m_capacity = std::min(capacity, maxCapacity); }
    std::size_t capacity() const { return m_capacity; }

    // The lines as the control counts them: the display lines, a final
    // empty line not counted (an empty text has none).
    std::size_t lineCount();

    std::size_t caret() const { return m_caret; }
    std::size_t anchor() const { return m_anchor; }
    std::size_t selectionStart() const { return std::min(m_caret, m_anchor); }
    std::size_t selectionEnd() const { return std::max(m_caret, m_anchor); }
    std::size_t selectionLength() const { return selectionEnd() - selectionStart(); }
    bool hasSelection() const { return m_caret != m_anchor; }
    std::string selectedText() const { return textOf(selectionStart(), selectionEnd()); }
    // The display line the caret shows on: at a wrap point it stands at the
    // end of the line before after End or a click past that line's end.
    std::size_t caretLine();
    Units caretX();

    // Selects [anchor, caret); positions are brought into the text and off
    // the middle of a line break.
    void select(std::size_t anchor, std::size_t caret);
    void selectAll() { select(0, size()); }
    void move(Move move, Extend extend, std::size_t pageLines = 1);
    // The caret to the point `x` of display line `line` (a click or a drag).
    void moveToPoint(std::size_t line, Units x, Extend extend);
    // The word at `position`, or the run of blanks there (at a line's end,
    // the word before it).
    struct Range {
        std::size_t from;
        std::size_t to;
    };
    Range wordAt(std::size_t position) const;
    // Selects the word at `position`, or the run of blanks there.
    void selectWordAt(std::size_t position);
    // A drag after a double click: from the word `first` to the whole word
    // at `position`, either way.
    void selectWordsTo(Range first, std::size_t position);
    // Selects the text line holding `position` with its line break.
    void selectLineAt(std::size_t position);

    // The text of a key or an input method's commit: replaces the selection
    // and joins the typing before it into one undo step.
    void type(std::string_view bytes);
    // A paste or drop: replaces the selection, one undo step of its own.
    void replaceSelection(std::string_view bytes);
    void deleteSelection() { replaceSelection({}); }
    void deleteBackward();
    void deleteForward();
    // Ctrl+Backspace and Ctrl+Delete: the selection if there is one,
    // otherwise back to the start of the word (as Ctrl+Left goes) or on to
    // the end of the next word. One undo step each.
    void deleteWordBackward();
    void deleteWordForward();

    bool canUndo() const { return m_undo.has_value(); }
    void undo();
    void clearUndo() { m_undo.reset(); }

    // The text as it stood at the last load or save, kept beside the
    // document as what edits replaced since (see SavedText). Replacing the
    // whole text leaves it as it was.
    void takeSavedText() { m_saved.take(m_text); }
    void setSavedText(std::string text) { m_saved.assign(std::move(text)); }
    std::string savedText() const { return m_saved.text(m_text); }
    bool differsFromSavedText() const { return m_saved.differsFrom(m_text); }
    // The text as it stands now, held as the saved text is (what edits
    // replace is kept) while a write of it goes on in the background; once
    // the write is done, takeWrittenText makes it the saved text. Replacing the
    // whole text meanwhile lets it go: the saved text then stays as it was,
    // so the document still counts as changed.
    void holdText() { m_held.take(m_text), m_holding = true; }
    // Returns whether the held text became the saved text.
    bool takeWrittenText();
    void dropHeld() { m_holding = false, m_held.assign(std::string()); }

    void setOnChanged(Changed changed) { m_changed = std::move(changed); }

private:
    enum class StepKind { Typing, Backspace, Delete, Other };
    struct UndoStep {
        std::size_t at = 0;
        std::string removed;
        std::size_t inserted = 0;
        StepKind kind = StepKind::Other;
        bool open = false;
    };

    void textReplaced();
    void replace(std::size_t from, std::size_t to, std::string_view bytes);
    void ensureRoom(std::size_t removed, std::size_t inserted) const;
    void record(std::size_t from, std::size_t to, std::size_t inserted, StepKind kind);
    void setCaret(std::size_t position, Extend extend, bool atLineEnd = false);
    void closeStep();
    std::size_t onBoundary(std::size_t position) const;
    std::size_t wordLeft(std::size_t position) const;
    std::size_t wordRight(std::size_t position) const;
    std::size_t lineMove(std::ptrdiff_t lines);

    GapBuffer m_text;
    SavedText m_saved;
    SavedText m_held;
    bool m_holding = false;
    LineIndex m_lines;
    DisplayLines m_display{m_text, m_lines};
    std::size_t m_caret = 0;
    std::size_t m_anchor = 0;
    bool m_caretAtLineEnd = false;
    std::optional<Units> m_goalX;
    std::optional<UndoStep> m_undo;
    Changed m_changed;
    std::size_t m_capacity = maxCapacity;
};

} // namespace velmora::platform::edit
