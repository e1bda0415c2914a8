/*
 * Lets assistive technology read, select and edit the text of an EditView through Qt's
 * accessibility interfaces. A factory, installed once, makes the object that answers for a view;
 * it keeps no text of its own and reads the view's model at each call. Offsets it uses are clamped
 * first and then serve as byte positions in the model. Questions by word, line or paragraph go
 * through unitAt, which finds the range, and answer, which reports it. Selections are set through
 * the view's select, and edits end in replaceText.
 */
#include "platform/widgets/qt/EditViewAccessible.h"

#include "platform/widgets/qt/QtConvert.h"
#include "platform/widgets/qt/EditView.h"

#include <algorithm>

namespace velmora::platform {

namespace {

// The most a line, a paragraph, a word or the value answers with: a stretch
// of this many characters around the offset (a line may be megabytes long).
constexpr std::size_t answerLimit = std::size_t{1} << 16;

QAccessibleInterface* editViewFactory(const QString&, QObject* object)
{
    // The class name Qt passes is not needed, as the cast also accepts subclasses. Null for other
    // objects leaves them to Qt's other factories.
    if (auto* view = qobject_cast<EditView*>(object))
        return new EditViewAccessible(view);
    return nullptr;
}

} // namespace

void installEditViewAccessibility()
{
    // The initialiser of a static local runs on the first call only, so later calls do nothing.
    static const bool installed = [] {
        QAccessible::installFactory(editViewFactory);
        return true;
    }();
    (void)installed;
}

EditViewAccessible::EditViewAccessible(EditView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

// The cast holds because the constructor takes nothing but an EditView.
EditView* EditViewAccessible::view() const { return static_cast<EditView*>(widget()); }

std::size_t EditViewAccessible::clamped(int offset) const
{
    // The negative case must go before the cast, which would turn -1 into a huge position. In a
    // text of 100 bytes, -1 gives 0 and 5000 gives 100, the place after the last character.
    return std::min(static_cast<std::size_t>(std::max(offset, 0)), view()->model().size());
}

void* EditViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The caller gets a void pointer and casts it back to the interface asked for, so each cast
    // must yield that base's own address; a plain this could point at another base.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State EditViewAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.multiLine = true;
    s.editable = !view()->isReadOnly();
    s.readOnly = view()->isReadOnly();
    s.selectableText = true;
    return s;
}

QString EditViewAccessible::text(QAccessible::Text type) const
{
    if (type != QAccessible::Value)
        return QAccessibleWidget::text(type);
    // The whole text while it is of a readable size; of a larger one the
    // stretch of that size around the caret, so that a query costs the same
    // whatever the document (a screen reader reads by the text interface).
    const edit::EditModel& model = view()->model();
    const std::size_t size = model.size();
    if (size <= answerLimit)
        return toQString(model.text());
    const std::size_t caret = model.caret();
    // With 100,000 bytes and the caret at 90,000, the start would be 57,232 but is held to 34,464,
    // so that the stretch keeps its full 65,536 bytes up to the end. The subtraction cannot wrap,
    // since the size is above the limit here.
    std::size_t from = std::min(caret > answerLimit / 2 ? caret - answerLimit / 2 : 0, size - answerLimit);
    std::size_t to = from + answerLimit;
    // Never between the CR and the LF of a line break.
    if (model.at(from) == '\n')
        ++from;
    // At the end of the text there is no byte at this place to look at, hence the size test first.
    if (to < size && model.at(to) == '\n')
        --to;
    return toQString(model.textOf(from, to));
}

void EditViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    const edit::EditModel& model = view()->model();
    if (selectionIndex != 0 || !model.hasSelection()) {
        *startOffset = *endOffset = 0;
        return;
    }
    *startOffset = static_cast<int>(model.selectionStart());
    *endOffset = static_cast<int>(model.selectionEnd());
}

int EditViewAccessible::selectionCount() const { return view()->model().hasSelection() ? 1 : 0; }

// The view has one selection, so adding one replaces it.
void EditViewAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void EditViewAccessible::removeSelection(int selectionIndex)
{
    // Collapses the selection onto the caret; the text stays.
    if (selectionIndex == 0)
        view()->select(view()->model().caret(), view()->model().caret());
}

void EditViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        view()->select(clamped(startOffset), clamped(endOffset));
}

int EditViewAccessible::cursorPosition() const { return static_cast<int>(view()->model().caret()); }

void EditViewAccessible::setCursorPosition(int position) { view()->select(clamped(position), clamped(position)); }

QString EditViewAccessible::text(int startOffset, int endOffset) const
{
    const std::size_t from = clamped(startOffset);
    // An end before the start gives an empty text: 8 to 3 reads from 8 to 8.
    return toQString(view()->model().textOf(from, std::max(from, clamped(endOffset))));
}

int EditViewAccessible::characterCount() const { return static_cast<int>(view()->model().size()); }

QRect EditViewAccessible::characterRect(int offset) const
{
    const QRect local = view()->characterRect(clamped(offset));
    return QRect(view()->viewport()->mapToGlobal(local.topLeft()), local.size());
}

int EditViewAccessible::offsetAtPoint(const QPoint& point) const
{
    // The view's positions are in viewport coordinates, not the frame's. Asking for the viewport
    // makes it if the view has none yet.
    const QPoint local = view()->viewport()->mapFromGlobal(point);
    if (!view()->viewport()->rect().contains(local))
        return -1;
    return static_cast<int>(view()->positionAt(local));
}

void EditViewAccessible::scrollToSubstring(int startIndex, int)
{
    // Scrolling is done by moving the caret, so it also drops the selection.
    view()->select(clamped(startIndex), clamped(startIndex));
}

QString EditViewAccessible::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

namespace {

// Any byte but these and the line breaks counts as part of a word, punctuation included.
bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isBreak(char c) { return c == '\r' || c == '\n'; }

} // namespace

// The range of the unit that holds a position; at the end of the text it is empty, except for
// NoBoundary. Past that first test the position has a byte to read. A break is taken as two bytes,
// which relies on CR and LF standing as a pair.
EditViewAccessible::Range EditViewAccessible::unitAt(std::size_t position, QAccessible::TextBoundaryType boundary) const
{
    edit::EditModel& model = view()->model();
    const std::size_t size = model.size();
    if (position >= size && boundary != QAccessible::NoBoundary)
        return {size, size};
    // Never between the CR and the LF of a line break.
    if (position > 0 && model.at(position - 1) == '\r')
        --position;
    // Keeps at most 32,768 bytes on either side: in a line from 0 to 1,000,000, position 500,000
    // answers with 467,232 to 532,768.
    const auto cut = [&](Range r) {
        const std::size_t half = answerLimit / 2;
        return Range{std::max(r.from, position > half ? position - half : 0), std::min(r.to, position + half)};
    };
    switch (boundary) {
    case QAccessible::CharBoundary:
        return {position, position + (model.at(position) == '\r' ? 2 : 1)};
    case QAccessible::WordBoundary: {
        // The word with the blanks after it, or a run of blanks, or a line
        // break.
        if (isBreak(model.at(position)))
            return {position, position + 2};
        const std::size_t lowest = position > answerLimit / 2 ? position - answerLimit / 2 : 0;
        const std::size_t highest = std::min(size, position + answerLimit / 2);
        std::size_t from = position;
        std::size_t to = position;
        // Blanks belong to the word before them. In "ab  cd", position 3 steps back to 0 and gives
        // 0 to 4, while position 4 gives 4 to 6; without this test, 4 would step back into "ab"
        // too.
        if (isBlank(model.at(position))) {
            while (from > lowest && isBlank(model.at(from - 1)))
                --from;
        }
        while (from > lowest && !isBlank(model.at(from - 1)) && !isBreak(model.at(from - 1)))
            --from;
        while (to < highest && !isBlank(model.at(to)) && !isBreak(model.at(to)))
            ++to;
        while (to < highest && isBlank(model.at(to)))
            ++to;
        return {from, to};
    }
    case QAccessible::LineBoundary: {
        // The display line as shown, with its line break if it has one.
        edit::DisplayLines& display = model.display();
        const std::size_t line = display.lineOf(position);
        const std::size_t end = line + 1 < display.count() ? display.start(line + 1) : size;
        return cut({display.start(line), end});
    }
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary: {
        // Sentences are not told apart: they get the whole text line, however many display lines
        // wrapping makes of it.
        const edit::LineIndex& lines = model.textLines();
        const std::size_t line = lines.lineOf(position);
        const std::size_t end = line + 1 < lines.count() ? lines.start(line + 1) : size;
        return cut({lines.start(line), end});
    }
    case QAccessible::NoBoundary:
        return {0, size};
    }
    return {position, position};
}

QString EditViewAccessible::answer(Range range, int* startOffset, int* endOffset) const
{
    *startOffset = static_cast<int>(range.from);
    *endOffset = static_cast<int>(range.to);
    return toQString(view()->model().textOf(range.from, range.to));
}

QString EditViewAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                         int* endOffset) const
{
    return answer(unitAt(clamped(offset), boundaryType), startOffset, endOffset);
}

QString EditViewAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                             int* endOffset) const
{
    const Range at = unitAt(clamped(offset), boundaryType);
    if (boundaryType == QAccessible::NoBoundary || at.from == 0)
        return answer({0, 0}, startOffset, endOffset);
    // The byte just before this unit lies in the previous one, so its unit is the answer. In "ab
    // cd", offset 5 is in 4 to 6, and position 3 leads to 0 to 4.
    return answer(unitAt(at.from - 1, boundaryType), startOffset, endOffset);
}

QString EditViewAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                            int* endOffset) const
{
    const std::size_t size = view()->model().size();
    const Range at = unitAt(clamped(offset), boundaryType);
    if (boundaryType == QAccessible::NoBoundary || at.to >= size)
        return answer({size, size}, startOffset, endOffset);
    // A range's end is not part of it, so it is already the first position of the next unit.
    return answer(unitAt(at.to, boundaryType), startOffset, endOffset);
}

void EditViewAccessible::deleteText(int startOffset, int endOffset) { replaceText(startOffset, endOffset, {}); }

void EditViewAccessible::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

// Deleting passes an empty text and inserting an empty range, so the read-only test here covers
// all three. It is needed because the edit goes straight to the model, while the flag is the
// view's. The range must be selected first, as the model replaces whatever is selected.
void EditViewAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    if (view()->isReadOnly())
        return;
    view()->select(clamped(startOffset), clamped(endOffset));
    view()->model().replaceSelection(fromQString(text));
    view()->ensureCaretVisible();
}

} // namespace velmora::platform
