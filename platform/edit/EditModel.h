#pragma once

#include "platform/base/Error.h"
#include "platform/edit/Advances.h"
#include "platform/edit/DisplayLines.h"
#include "platform/edit/FrozenText.h"
#include "platform/edit/GapBuffer.h"
#include "platform/edit/LetGo.h"
#include "platform/edit/LineIndex.h"
#include "platform/edit/SavedText.h"
#include "platform/edit/TextBuilder.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>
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
    // The bytes the undo step would remove and put back.
    std::size_t undoSize() const { return m_undo ? m_undo->removed.size() + m_undo->inserted : 0; }
    void undo();

    // An edit of megabytes (a paste, a cut, the undo of either) made without
    // holding the caller up: a thread of its own prepares it from the text
    // as it stands (the new text, its line index, the bytes it removes),
    // then commit takes it in at once as one undo step. Dropped before that,
    // it leaves the document exactly as it was.
    //
    // NOTE: while it is prepared, nothing may edit the document; reading it
    // (painting) goes on.
    class LargeEdit;
    // The bytes to put in, made on the preparing thread (a conversion may
    // run there); `keep` holds what `bytes` lies in.
    struct Insertion {
        std::shared_ptr<const void> keep;
        std::string_view bytes;
    };
    using InsertionSource = std::function<Insertion()>;
    // Replaces the selection with what `source` gives (nothing when empty);
    // its line ends are made uniform.
    std::unique_ptr<LargeEdit> prepareReplaceSelection(InsertionSource source);
    // Undoes the undo step, as undo() does.
    std::unique_ptr<LargeEdit> prepareUndo();
    // Takes a prepared edit in (the caller waits for it first). Fails with
    // CapacityError, changing nothing, when it would pass the capacity; a
    // failure of the preparation is thrown here too.
    void commit(LargeEdit& edit);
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
    std::unique_ptr<LargeEdit> startLargeEdit(std::unique_ptr<LargeEdit> edit);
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

class EditModel::LargeEdit {
public:
    ~LargeEdit();
    LargeEdit(const LargeEdit&) = delete;
    LargeEdit& operator=(const LargeEdit&) = delete;

    // Waits at most `timeout` for the preparation; true once it is over.
    bool waitFor(std::chrono::milliseconds timeout);
    // The share of the preparation done, 0 to 1.
    double share() const;
    // Stops the preparation; the edit is then never made.
    void cancel() { m_cancel = true; }

private:
    friend class EditModel;
    LargeEdit() = default;
    void prepare(const GapBuffer& text, const LineIndex& lines, std::size_t capacity);
    // Appends the text's [from, to) to `out` piece by piece, counting the
    // work done; false when cancelled.
    bool copyOut(const GapBuffer& text, std::size_t from, std::size_t to, std::string& out);
    bool append(std::string_view bytes, std::string& out);

    // What to do, set before the thread starts.
    std::size_t m_from = 0;
    std::size_t m_to = 0;
    InsertionSource m_source;
    bool m_undoing = false;
    // The bytes removed are copied a second time for the saved text, which
    // is the document itself.
    bool m_forSaved = false;

    // What the thread makes.
    GapBuffer m_text;
    std::vector<std::uint32_t> m_starts;
    std::string m_removed;
    std::string m_savedRemoved;
    std::size_t m_inserted = 0;
    bool m_tooLong = false;
    std::exception_ptr m_failure;

    std::atomic<bool> m_cancel{false};
    std::atomic<std::size_t> m_worked{0};
    std::atomic<std::size_t> m_work{1};
    std::mutex m_mutex;
    std::condition_variable m_over;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace velmora::platform::edit
