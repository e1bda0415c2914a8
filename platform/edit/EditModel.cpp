/*
 * Keeps an edited text, its caret and selection, its line index, its display lines and a single
 * undo step consistent with one another. An ordinary edit checks the capacity, records or extends
 * the undo step and then passes through replace(), which changes the text first, the two line
 * indexes after it, and tells the listener last. Edits of megabytes are prepared on a thread of
 * their own while the text stays unchanged, and commit() then swaps the result in. Line breaks are
 * handled as CR LF pairs, so the caret crosses one in a step of two bytes.
 */
#include "platform/edit/EditModel.h"

#include "platform/edit/LineEnds.h"

#include <algorithm>
#include <cstdint>

namespace velmora::platform::edit {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isBreak(char c) { return c == '\r' || c == '\n'; }

} // namespace

// The empty text takes the same path as a loaded one, so the line index is built and the caret
// state set from the start.
EditModel::EditModel() { setText(std::string()); }

bool EditModel::takeWrittenText()
{
    if (!m_holding)
        return false;
    // While a hold is on, replace() and commit() report edits to m_held as well as m_saved, so
    // m_held describes the text since the hold began. The swap makes that the new saved state, and
    // dropHeld() then clears what was the old one. Without a hold nothing changes and the result
    // is false.
    m_saved.swap(m_held);
    dropHeld();
    return true;
}

void EditModel::setText(std::string text)
{
    // The layout's workers read the text: they stop before it goes.
    m_display.invalidate();
    dropHeld();
    // Has to come before the assign, while m_text still has the bytes that are about to be
    // replaced.
    m_saved.beforeWholeReplace(m_text);
    if (hasUniformLineEnds(text))
        m_text.assign(std::move(text));
    else
        m_text.assign(normalizeLineEnds(text));
    m_lines.build(m_text);
    textReplaced();
}

void EditModel::setText(TextBuilder&& text)
{
    m_display.invalidate();
    dropHeld();
    m_saved.beforeWholeReplace(m_text);
    text.finish();
    m_text.assign(std::move(text.m_text));
    // The builder brings its own line index, so the text is not scanned again as in the other
    // overload. finish() has to run before either part is moved out, and the builder is left as a
    // fresh one.
    m_lines = std::move(text.m_lines);
    text = TextBuilder();
    textReplaced();
}

void EditModel::textReplaced()
{
    // Positions from the old text mean nothing in the new one, so the caret returns to 0 and the
    // undo step is dropped rather than applied to bytes it was not recorded from.
    m_display.invalidate();
    m_caret = m_anchor = 0;
    m_caretAtLineEnd = false;
    m_goalX.reset();
    m_undo.reset();
    if (m_changed)
        m_changed({});
}

std::size_t EditModel::lineCount()
{
    if (empty())
        return 0;
    const std::size_t count = m_display.count();
    // An empty display line after a final line break is not counted. "ab" CR LF has display lines
    // starting at 0 and 4; the second start equals the size, so the result is 1. The same text
    // without the break also gives 1.
    return m_display.start(count - 1) == size() ? count - 1 : count;
}

std::size_t EditModel::caretLine()
{
    const std::size_t line = m_display.lineOf(m_caret);
    // A position at a wrap belongs to two places: the end of one display line and the start of the
    // next. lineOf() answers with the later line, and the flag moves the caret back to the earlier
    // one. Away from a wrap point the flag has no effect.
    return m_caretAtLineEnd && line > 0 && m_display.isWrapPoint(m_caret) ? line - 1 : line;
}

Units EditModel::caretX()
{
    const std::size_t line = caretLine();
    return m_display.xOf(line, m_caret);
}

std::size_t EditModel::onBoundary(std::size_t position) const
{
    position = std::min(position, size());
    // Between CR and LF: back to the CR.
    if (position > 0 && position < size() && m_text.at(position) == '\n')
        --position;
    return position;
}

void EditModel::select(std::size_t anchor, std::size_t caret)
{
    // Moving the caret ends a run of typing or deleting, so the next key starts a new undo step
    // even if the caret comes back to the same place.
    closeStep();
    m_anchor = onBoundary(anchor);
    m_caret = onBoundary(caret);
    m_caretAtLineEnd = false;
    m_goalX.reset();
}

// Leaves m_goalX alone: vertical moves need it to survive from one move to the next, so callers
// that move in another way reset it themselves.
void EditModel::setCaret(std::size_t position, Extend extend, bool atLineEnd)
{
    closeStep();
    m_caret = onBoundary(position);
    if (extend == Extend::No)
        m_anchor = m_caret;
    m_caretAtLineEnd = atLineEnd;
}

void EditModel::closeStep()
{
    // The step can still be undone; it just takes in no further keys.
    if (m_undo)
        m_undo->open = false;
}

std::size_t EditModel::wordLeft(std::size_t p) const
{
    if (p == 0)
        return 0;
    if (m_text.at(p - 1) == '\n')
        return p - 2;
    // Blanks go first, then the word before them: in "one two" followed by two blanks, 9 becomes 7
    // and then 4. Both loops stop at a line break, so a caret among leading blanks goes to the
    // start of its line.
    while (p > 0 && isBlank(m_text.at(p - 1)))
        --p;
    while (p > 0 && !isBlank(m_text.at(p - 1)) && !isBreak(m_text.at(p - 1)))
        --p;
    return p;
}

std::size_t EditModel::wordRight(std::size_t p) const
{
    const std::size_t n = size();
    if (p >= n)
        return n;
    if (m_text.at(p) == '\r')
        return p + 2;
    // The reverse order of wordLeft(): first the rest of the word, then the blanks after it, which
    // puts the caret at the start of the next word. In "one  two" 0 becomes 3 and then 5.
    while (p < n && !isBlank(m_text.at(p)) && !isBreak(m_text.at(p)))
        ++p;
    while (p < n && isBlank(m_text.at(p)))
        ++p;
    return p;
}

// The caret `lines` display lines up or down, at the column it had before
// the first of a run of such moves.
std::size_t EditModel::lineMove(std::ptrdiff_t lines)
{
    const std::size_t line = caretLine();
    // The x is taken on the first move of a run and kept, so passing through a short line does not
    // pull the caret left for the lines that follow.
    if (!m_goalX)
        m_goalX = m_display.xOf(line, m_caret);
    const auto last = static_cast<std::ptrdiff_t>(m_display.count()) - 1;
    const auto target = static_cast<std::size_t>(std::clamp(static_cast<std::ptrdiff_t>(line) + lines, std::ptrdiff_t{0}, last));
    const std::size_t position = m_display.positionAt(target, *m_goalX);
    // A position at the line's end may be a wrap, where the flag keeps the caret on the target
    // line instead of the next. On an empty line start and end are equal and the flag stays off.
    m_caretAtLineEnd = position == m_display.end(target) && position != m_display.start(target);
    return position;
}

void EditModel::move(Move move, Extend extend, std::size_t pageLines)
{
    std::size_t p = m_caret;
    bool atLineEnd = false;
    switch (move) {
    case Move::Left:
        if (hasSelection() && extend == Extend::No)
            p = selectionStart();
        else if (p > 0)
            p -= m_text.at(p - 1) == '\n' ? 2 : 1;
        break;
    case Move::Right:
        if (hasSelection() && extend == Extend::No)
            p = selectionEnd();
        else if (p < size())
            p += m_text.at(p) == '\r' ? 2 : 1;
        break;
    case Move::WordLeft: p = wordLeft(p); break;
    case Move::WordRight: p = wordRight(p); break;
    case Move::LineStart: p = m_display.start(caretLine()); break;
    case Move::LineEnd: {
        const std::size_t line = caretLine();
        p = m_display.end(line);
        atLineEnd = p != m_display.start(line);
        break;
    }
    case Move::Up:
    case Move::Down:
    case Move::PageUp:
    case Move::PageDown: {
        const auto step = static_cast<std::ptrdiff_t>(move == Move::Up || move == Move::Down ? 1 : std::max<std::size_t>(pageLines, 1));
        p = lineMove(move == Move::Up || move == Move::PageUp ? -step : step);
        atLineEnd = m_caretAtLineEnd;
        // Returns without reaching the reset of m_goalX below, which would end the run of vertical
        // moves.
        setCaret(p, extend, atLineEnd);
        return;
    }
    case Move::DocumentStart: p = 0; break;
    case Move::DocumentEnd: p = size(); break;
    }
    setCaret(p, extend, atLineEnd);
    m_goalX.reset();
}

void EditModel::moveToPoint(std::size_t line, Units x, Extend extend)
{
    line = std::min(line, m_display.count() - 1);
    const std::size_t p = m_display.positionAt(line, x);
    setCaret(p, extend, p == m_display.end(line) && p != m_display.start(line));
    m_goalX.reset();
}

EditModel::Range EditModel::wordAt(std::size_t position) const
{
    position = onBoundary(position);
    const std::size_t n = size();
    std::size_t from = position;
    std::size_t to = position;
    // Grows both ways over characters of the same sort, blank or not, so a position among blanks
    // yields the run of blanks. At the end of a line or of the text the character before decides:
    // in "ab  cd" position 6 gives [4, 6). An empty line gives an empty range.
    if (position < n && !isBreak(m_text.at(position))) {
        const bool blank = isBlank(m_text.at(position));
        const auto same = [&](char c) { return !isBreak(c) && isBlank(c) == blank; };
        while (from > 0 && same(m_text.at(from - 1)))
            --from;
        while (to < n && same(m_text.at(to)))
            ++to;
    } else if (position > 0 && !isBreak(m_text.at(position - 1))) {
        // At the end of a line: the word before it.
        return wordAt(position - 1);
    }
    return {from, to};
}

void EditModel::selectWordAt(std::size_t position)
{
    const Range word = wordAt(position);
    select(word.from, word.to);
}

void EditModel::selectWordsTo(Range first, std::size_t position)
{
    const Range word = wordAt(position);
    // The word first chosen stays selected whichever way the selection grows, so the anchor
    // changes to its far end. With a first word [4, 7), a word starting at 0 selects from 7 back
    // to 0, and one ending at 11 selects from 4 to 11.
    if (word.from < first.from)
        select(first.to, word.from);
    else
        select(first.from, std::max(first.to, word.to));
}

void EditModel::selectLineAt(std::size_t position)
{
    // Works on a line of the text, not a display line, so a wrapped line is selected whole. Its
    // line break is included where there is one; the last line ends at the size and has none.
    const std::size_t line = m_lines.lineOf(std::min(position, size()));
    const std::size_t end = m_lines.end(line, size());
    select(m_lines.start(line), end < size() ? end + 2 : end);
}

void EditModel::deleteWordBackward()
{
    if (hasSelection()) {
        deleteSelection();
        return;
    }
    const std::size_t from = wordLeft(m_caret);
    if (from == m_caret)
        return;
    // Selecting first closes the open step and lets replaceSelection() record the word as an undo
    // step of its own.
    select(m_caret, from);
    replaceSelection({});
}

void EditModel::deleteWordForward()
{
    if (hasSelection()) {
        deleteSelection();
        return;
    }
    // To the end of the next word: the blanks before it go with it, and at
    // a line's end the line break alone.
    const std::size_t n = size();
    std::size_t to = m_caret;
    if (to < n && m_text.at(to) == '\r') {
        to += 2;
    } else {
        while (to < n && isBlank(m_text.at(to)))
            ++to;
        while (to < n && !isBlank(m_text.at(to)) && !isBreak(m_text.at(to)))
            ++to;
    }
    if (to == m_caret)
        return;
    select(m_caret, to);
    replaceSelection({});
}

void EditModel::replace(std::size_t from, std::size_t to, std::string_view bytes)
{
    // The layout's workers read the text, so they have to finish before the first byte moves.
    m_display.settle();
    // Kept for the listener, which may want to say what went.
    constexpr std::size_t toldText = std::size_t{64} << 10;
    const std::string removed = m_changed && to - from <= toldText ? m_text.copy(from, to) : std::string();
    // The saved and held states are told before the erase, while the bytes in [from, to) can still
    // be read. The line index follows the text, and the display lines come after both because they
    // are laid out from both.
    m_saved.beforeReplace(m_text, from, to);
    if (m_holding)
        m_held.beforeReplace(m_text, from, to);
    m_text.erase(from, to - from);
    m_text.insert(from, bytes);
    m_lines.replace(from, to - from, bytes);
    m_display.replaced(from, to - from, bytes);
    m_caret = m_anchor = from + bytes.size();
    m_caretAtLineEnd = false;
    m_goalX.reset();
    if (m_changed)
        m_changed({from, to - from, bytes.size(), removed});
}

void EditModel::ensureRoom(std::size_t removed, std::size_t inserted) const
{
    // Only growth is checked, so an edit that shrinks the text passes even when it is over
    // capacity. The min keeps the subtraction from wrapping around in that case. With capacity 100
    // and 90 bytes of text, replacing 5 bytes by 15 fits and by 16 throws. Callers check before
    // recording, so a refused edit leaves the text and the undo step as they were.
    if (inserted > removed && inserted - removed > m_capacity - std::min(m_capacity, m_text.size()))
        throw CapacityError();
}

void EditModel::record(std::size_t from, std::size_t to, std::size_t inserted, StepKind kind)
{
    // Copies the bytes about to go, so it has to run before replace(). The previous step is
    // overwritten, and a step of kind Other is closed from the start.
    m_undo = UndoStep{from, m_text.copy(from, to), inserted, kind, kind != StepKind::Other};
}

void EditModel::type(std::string_view bytes)
{
    const std::string text = normalizeLineEnds(bytes);
    if (text.empty())
        return;
    ensureRoom(selectionLength(), text.size());
    // A key typed right where the run ended just lengthens it. "ab" typed at 10 gives at 10 and
    // inserted 2 with the caret at 12; a "c" there makes inserted 3, and one undo removes all
    // three.
    if (!hasSelection() && m_undo && m_undo->open && m_undo->kind == StepKind::Typing &&
        m_caret == m_undo->at + m_undo->inserted) {
        m_undo->inserted += text.size();
        replace(m_caret, m_caret, text);
        return;
    }
    const std::size_t from = selectionStart();
    const std::size_t to = selectionEnd();
    record(from, to, text.size(), StepKind::Typing);
    replace(from, to, text);
}

void EditModel::replaceSelection(std::string_view bytes)
{
    // Bytes whose line ends are uniform already (the document's own, from
    // the clipboard) go in as they are, without a copy of their own.
    std::string normalized;
    if (!hasUniformLineEnds(bytes))
        normalized = normalizeLineEnds(bytes);
    // An empty `normalized` means that the bytes are used as they came.
    const std::string_view text = normalized.empty() ? bytes : normalized;
    const std::size_t from = selectionStart();
    const std::size_t to = selectionEnd();
    if (from == to && text.empty())
        return;
    ensureRoom(to - from, text.size());
    record(from, to, text.size(), StepKind::Other);
    replace(from, to, text);
}

void EditModel::deleteBackward()
{
    if (hasSelection())
        return deleteSelection();
    if (m_caret == 0)
        return;
    const std::size_t n = m_text.at(m_caret - 1) == '\n' ? 2 : 1;
    const std::size_t from = m_caret - n;
    if (m_undo && m_undo->open) {
        UndoStep& step = *m_undo;
        // The run shrinks instead of a new step being recorded, so undo still restores what the
        // typing replaced. Once inserted is less than n, the backspace reaches text from before
        // the run and gets its own step.
        if (step.kind == StepKind::Typing && m_caret == step.at + step.inserted && step.inserted >= n) {
            // Taking back what this run of typing put in.
            step.inserted -= n;
            replace(from, m_caret, {});
            return;
        }
        if (step.kind == StepKind::Backspace && m_caret == step.at && step.inserted == 0) {
            // Backspaces run leftwards, so the byte goes in front and the step's start moves with
            // it. In "abc" from the end, the first gives at 2 with "c", the second at 1 with "bc".
            step.removed.insert(0, m_text.copy(from, m_caret));
            step.at = from;
            replace(from, m_caret, {});
            return;
        }
    }
    record(from, m_caret, 0, StepKind::Backspace);
    replace(from, m_caret, {});
}

void EditModel::deleteForward()
{
    if (hasSelection())
        return deleteSelection();
    if (m_caret >= size())
        return;
    const std::size_t n = m_text.at(m_caret) == '\r' ? 2 : 1;
    const std::size_t to = m_caret + n;
    if (m_undo && m_undo->open && m_undo->kind == StepKind::Delete && m_caret == m_undo->at && m_undo->inserted == 0) {
        // Deleting forward leaves the caret in place, so later bytes are appended and the step's
        // start stays.
        m_undo->removed += m_text.copy(m_caret, to);
        replace(m_caret, to, {});
        return;
    }
    record(m_caret, to, 0, StepKind::Delete);
    replace(m_caret, to, {});
}

void EditModel::undo()
{
    if (!m_undo)
        return;
    ensureRoom(m_undo->inserted, m_undo->removed.size());
    const UndoStep step = std::move(*m_undo);
    // The step turns into its own reverse, so that a second undo redoes it.
    std::string inserted = m_text.copy(step.at, step.at + step.inserted);
    // Typing "abc" over "x" at 5 left removed "x" and inserted 3. Undo puts "x" back over [5, 8)
    // and records removed "abc" with inserted 1, so the next undo swaps them again. What comes
    // back is left selected.
    replace(step.at, step.at + step.inserted, step.removed);
    m_undo = UndoStep{step.at, std::move(inserted), step.removed.size(), StepKind::Other, false};
    m_anchor = step.at;
    m_caret = step.at + step.removed.size();
}

// --- edits of megabytes ---------------------------------------------------------

namespace {

// The bytes copied between two looks at a cancel request.
constexpr std::size_t largeEditPiece = std::size_t{4} << 20;

} // namespace

EditModel::LargeEdit::~LargeEdit()
{
    // The thread works on this object's members, so it is told to stop and joined before they go.
    // A cancel is seen at the next piece copied.
    m_cancel = true;
    if (m_thread.joinable())
        m_thread.join();
}

bool EditModel::LargeEdit::waitFor(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    // True when the preparation is over, whether it succeeded, failed or was cancelled; false when
    // the time ran out first.
    return m_over.wait_for(lock, timeout, [this] { return m_done; });
}

double EditModel::LargeEdit::share() const
{
    return std::min(1.0, static_cast<double>(m_worked.load()) / static_cast<double>(std::max<std::size_t>(m_work.load(), 1)));
}

bool EditModel::LargeEdit::append(std::string_view bytes, std::string& out)
{
    while (!bytes.empty()) {
        // Ten megabytes go in pieces of 4, 4 and 2, with the request looked at before each and the
        // progress counted after each.
        if (m_cancel)
            return false;
        const std::size_t n = std::min(bytes.size(), largeEditPiece);
        out.append(bytes.substr(0, n));
        bytes.remove_prefix(n);
        m_worked += n;
    }
    return true;
}

bool EditModel::LargeEdit::copyOut(const GapBuffer& text, std::size_t from, std::size_t to, std::string& out)
{
    const GapBuffer::Runs runs = text.runs(from, to);
    return append(runs.first, out) && append(runs.second, out);
}

// On the edit's own thread: reads the text and its index, changes neither.
void EditModel::LargeEdit::prepare(const GapBuffer& text, const LineIndex& lines, std::size_t capacity)
{
    // An exception leaving a thread's function would end the process, so it is kept here and
    // thrown again by commit() on the caller's thread.
    try {
        const Insertion insertion = m_source ? m_source() : Insertion{};
        std::string normalized;
        if (!hasUniformLineEnds(insertion.bytes))
            normalized = normalizeLineEnds(insertion.bytes);
        const std::string_view bytes = normalized.empty() ? insertion.bytes : normalized;
        const std::size_t size = text.size();
        const std::size_t removed = m_to - m_from;
        m_inserted = bytes.size();
        m_tooLong = m_inserted > removed && m_inserted - removed > capacity - std::min(capacity, size);
        if (!m_tooLong) {
            const std::size_t newSize = size - removed + m_inserted;
            // Counts the bytes to be copied, the removed ones twice when the saved state needs its
            // own copy, plus an eighth of the new size for the line starts. Replacing 8 MB of 80
            // MB by 16 MB gives 16 + 88 + 11 = 115, so the copies end at 104 of 115.
            m_work = removed * (m_forSaved ? 2 : 1) + newSize + newSize / 8;
            m_removed.reserve(removed);
            std::string whole;
            whole.reserve(GapBuffer::roomFor(newSize));
            // The first copy that is cancelled stops the chain, and the new text and line starts
            // are set only after a complete one. Bytes that are empty append without looking at
            // the request, hence the last test.
            if (copyOut(text, m_from, m_to, m_removed) && (!m_forSaved || copyOut(text, m_from, m_to, m_savedRemoved)) &&
                copyOut(text, 0, m_from, whole) && append(bytes, whole) && copyOut(text, m_to, size, whole) && !m_cancel) {
                m_starts = lines.replacedStarts(m_from, removed, bytes);
                m_text.assign(std::move(whole));
            }
        }
    } catch (...) {
        m_failure = std::current_exception();
    }
    m_worked = m_work.load();
    // Set under the lock so that a waiter cannot miss it between its test and its sleep.
    std::lock_guard lock(m_mutex);
    m_done = true;
    m_over.notify_all();
}

std::unique_ptr<EditModel::LargeEdit> EditModel::startLargeEdit(std::unique_ptr<LargeEdit> edit)
{
    // The layout's workers are done before the edit starts: whatever
    // they would change stays as it is while the edit is prepared.
    m_display.settle();
    closeStep();
    edit->m_forSaved = edit->m_to > edit->m_from && m_saved.isCurrent(m_text);
    LargeEdit& job = *edit;
    // The thread starts last, once the fields it reads are set. It reads this model's text and
    // index without a lock, so neither may change until it is done, and the model has to outlive
    // it. `job` refers to the edit itself, which stays put when the pointer is returned.
    job.m_thread = std::thread([this, &job] { job.prepare(m_text, m_lines, m_capacity); });
    return edit;
}

std::unique_ptr<EditModel::LargeEdit> EditModel::prepareReplaceSelection(InsertionSource source)
{
    std::unique_ptr<LargeEdit> edit(new LargeEdit());
    edit->m_from = selectionStart();
    edit->m_to = selectionEnd();
    edit->m_source = std::move(source);
    return startLargeEdit(std::move(edit));
}

std::unique_ptr<EditModel::LargeEdit> EditModel::prepareUndo()
{
    std::unique_ptr<LargeEdit> edit(new LargeEdit());
    edit->m_undoing = true;
    if (m_undo) {
        edit->m_from = m_undo->at;
        edit->m_to = m_undo->at + m_undo->inserted;
        // The step stays as it is until the commit.
        const std::string& removed = m_undo->removed;
        // Refers to the step's string without copying it, so the step must stay untouched while
        // the thread runs.
        edit->m_source = [&removed] { return Insertion{nullptr, removed}; };
    }
    return startLargeEdit(std::move(edit));
}

void EditModel::commit(LargeEdit& edit)
{
    // In effect waits until the thread is done. The failure, length and cancel tests follow before
    // anything in the model is changed, so each of those ways out leaves it as it was.
    edit.waitFor(std::chrono::hours(24 * 365));
    if (edit.m_failure)
        std::rethrow_exception(edit.m_failure);
    if (edit.m_tooLong)
        throw CapacityError();
    if (edit.m_cancel)
        return;
    const std::size_t from = edit.m_from;
    const std::size_t to = edit.m_to;
    constexpr std::size_t toldText = std::size_t{64} << 10;
    const std::string removedText = m_changed && to - from <= toldText ? edit.m_removed : std::string();
    // The layout's workers read the text: they stop before it goes. The
    // display lines are laid out anew.
    letGo(m_display.release());
    // Uses the copy made on the thread, which spares this one from copying megabytes; m_removed is
    // kept for the undo step.
    if (edit.m_forSaved)
        m_saved.beforeReplace(m_text, from, to, std::move(edit.m_savedRemoved));
    else
        m_saved.beforeReplace(m_text, from, to);
    if (m_holding)
        m_held.beforeReplace(m_text, from, to);
    // The old array goes with the edit, which lets it go (a background
    // write of it keeps it).
    m_text.swap(edit.m_text);
    letGo(edit.m_text.giveUp());
    if (m_undo)
        letGo(std::move(m_undo->removed));
    letGo(m_lines.assign(std::move(edit.m_starts)));
    // A large text is laid out in the background from here on, not at
    // the first question about a line.
    m_display.layOutInBackground();
    // An undo's step becomes its own reverse, as in undo().
    const std::size_t inserted = edit.m_inserted;
    m_undo = UndoStep{from, std::move(edit.m_removed), inserted, StepKind::Other, false};
    m_caret = from + inserted;
    // Restored text is left selected, as after undo(); a replacement leaves the caret behind it
    // with no selection.
    m_anchor = edit.m_undoing ? from : m_caret;
    m_caretAtLineEnd = false;
    m_goalX.reset();
    if (m_changed)
        m_changed({from, to - from, inserted, removedText});
}

} // namespace velmora::platform::edit
