/*
 * Implements a multi-line text control on top of an EditView, whose model holds the text, the
 * selection and the saved text. Most calls forward to the view or its model, while the memo keeps
 * its own copy of settings such as colour, wrapping and scroll bars and pushes them to the view.
 * Changes come back as view signals, which run the internal watchers and OnChange under
 * runGuarded. Text set from code is checked against the capacity before it reaches the view.
 * Line-wise reading walks the display lines, so it depends on the current wrapping.
 */
#include "platform/widgets/TMemo.h"

#include "platform/model/ClassInfo.h"
#include "platform/model/IdentTables.h"
#include "platform/widgets/EventGuard.h"
#include "platform/widgets/qt/EditView.h"
#include "platform/widgets/qt/QtConvert.h"

#include <algorithm>

namespace velmora::platform {

namespace {
// The most bytes of one display line that forEachLineText hands out: of a 5000-byte line, the
// first 4096.
constexpr std::size_t maxLineLength = 4096;
} // namespace

TMemo::TMemo(Component* owner) : TWinControl(owner), m_view(new EditView), m_color(colors::clWindow)
{
    // The internal watcher runs before OnChange, so it has already seen the change when the
    // program's handler runs. Both members are read at the time of the signal, so they may be set
    // or replaced after construction.
    QObject::connect(m_view, &EditView::textChanged, m_view, [this] {
        if (m_textChanged)
            runGuarded(m_textChanged);
        runGuarded([this] { onChange.fire({this}); });
    });
    QObject::connect(m_view, &EditView::selectionChanged, m_view, [this] {
        if (m_selectionWatch)
            runGuarded(m_selectionWatch);
    });
    m_view->model().setCapacity(capacity);
    // Giving the control its widget pushes the font and with it the colours.
    setWidget(m_view);
    // Pushes the initial scroll bar and wrapping settings, so that the view agrees with the
    // members before any setter is called.
    applyWrapping();
}

// The view is the widget, which the control deletes after this; it must not
// reach the memo's members, gone by then.
TMemo::~TMemo()
{
    // m_view is a plain pointer and is touched only while the control still has its widget.
    if (widget())
    {
        QObject::disconnect(m_view, &EditView::textChanged, m_view, nullptr);
        QObject::disconnect(m_view, &EditView::selectionChanged, m_view, nullptr);
    }
}

std::string TMemo::text() const { return m_view->model().text(); }

void TMemo::setText(const std::string& text)
{
    // A text of exactly the capacity is accepted. A longer one throws before the view is touched,
    // so the memo keeps its present text.
    if (text.size() > capacity)
        throw MemoCapacityError();
    // The copy is given the room the gap buffer asks for at this size before it is filled, and is
    // then moved on, so that the reserved room can go along with the text.
    std::string copy;
    copy.reserve(edit::GapBuffer::roomFor(text.size()));
    copy.append(text);
    m_view->setText(std::move(copy));
}

void TMemo::setText(std::string&& text)
{
    // The check comes before the move, so a caller whose text is refused still has it intact.
    if (text.size() > capacity)
        throw MemoCapacityError();
    m_view->setText(std::move(text));
}

void TMemo::setText(edit::TextBuilder&& text)
{
    if (text.size() > capacity)
        throw MemoCapacityError();
    m_view->setText(std::move(text));
}

std::shared_ptr<edit::FrozenText> TMemo::freezeText() { return m_view->model().freeze(); }

void TMemo::holdText() { m_view->model().holdText(); }

bool TMemo::takeWrittenText() { return m_view->model().takeWrittenText(); }

void TMemo::dropHeld() { m_view->model().dropHeld(); }

std::string TMemo::leadingText(std::size_t length) const
{
    const edit::EditModel& model = m_view->model();
    // The length is an upper limit: asking for 100 bytes of a 40-byte text gives all 40.
    return model.textOf(0, std::min(length, model.size()));
}

bool TMemo::isEmpty() const { return m_view->model().empty(); }

void TMemo::takeSavedText() { m_view->model().takeSavedText(); }

void TMemo::setSavedText(std::string text) { m_view->model().setSavedText(std::move(text)); }

std::string TMemo::savedText() const { return m_view->model().savedText(); }

bool TMemo::differsFromSavedText() const { return m_view->model().differsFromSavedText(); }

int TMemo::lineCount() const { return static_cast<int>(m_view->model().lineCount()); }

std::vector<std::string> TMemo::lineTexts() const
{
    std::vector<std::string> result;
    // Each line is copied, because the view passed in is valid only during the call.
    forEachLineText([&](std::string_view line) { result.emplace_back(line); });
    return result;
}

// Calls TAKE for each display line in order, without building the whole text. A line lying in one
// piece is passed straight from the buffer; one split by the gap is first put together in a string
// that the next such line overwrites. TAKE must therefore copy what it wants to keep and must not
// change the memo's text.
void TMemo::forEachLineText(const std::function<void(std::string_view)>& take) const
{
    edit::EditModel& model = m_view->model();
    const edit::GapBuffer& bytes = model.buffer();
    std::string joined; // a line that straddles the buffer's gap
    std::size_t left = model.lineCount(); // no line after a final line break
    std::size_t readBack = 0;
    model.display().forEachLine([&](std::size_t start, std::size_t end) {
        // The count is tested before it is lowered: with two lines, two calls pass and a third
        // ends the walk.
        if (left-- == 0)
            return false;
        // Cuts an overlong line; the rest of it is skipped, not passed on as a further line.
        end = std::min(end, start + maxLineLength);
        // A text near the capacity wrapped into short lines would come back
        // longer than the memo holds, and the stream would be refused at
        // every later reading: the lines stop where it would.
        readBack += end - start + 2;
        // Each line counts with two bytes for its line break, so a 10-byte line adds 12. Reaching
        // the capacity exactly is still allowed; the line that would exceed it is left out along
        // with all that follow.
        if (readBack > capacity)
            return false;
        const edit::GapBuffer::Runs runs = bytes.runs(start, end);
        if (runs.second.empty()) {
            take(runs.first);
        } else {
            joined.assign(runs.first);
            joined.append(runs.second);
            take(joined);
        }
        return true;
    });
}

// LINE counts display lines from 0, so a wrapped paragraph takes up several numbers. Out-of-range
// values go to the nearest end: with 10 lines, 99 becomes 9 and -3 becomes 0. The clamp relies on
// there being at least one display line.
void TMemo::setCaretToLine(int line)
{
    edit::DisplayLines& display = m_view->model().display();
    const auto last = static_cast<int>(display.count()) - 1;
    m_view->goTo(display.start(static_cast<std::size_t>(std::clamp(line, 0, last))));
}

int TMemo::selLength() const { return static_cast<int>(m_view->model().selectionLength()); }

int TMemo::caretPosition() const { return static_cast<int>(m_view->model().caret()); }

void TMemo::select(int anchor, int caret)
{
    // Negative positions become 0 before the cast, which would otherwise turn -1 into a huge
    // unsigned offset.
    m_view->select(static_cast<std::size_t>(std::max(anchor, 0)), static_cast<std::size_t>(std::max(caret, 0)));
}

void TMemo::undo() { m_view->undo(); }

void TMemo::cutToClipboard() { m_view->cut(); }

void TMemo::copyToClipboard() { m_view->copy(); }

void TMemo::pasteFromClipboard() { m_view->paste(); }

void TMemo::selectAll() { m_view->selectAll(); }

void TMemo::setColor(std::int32_t color)
{
    // The colour is stored first, because applyColors reads it from the member.
    m_color = color;
    applyColors();
}

void TMemo::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_view->setReadOnly(readOnly);
}

void TMemo::setScrollBars(ScrollStyle scrollBars)
{
    // Setting the same value again must not restart the view, which would cost the user the caret,
    // the scroll position and undo.
    if (scrollBars == m_scrollBars)
        return;
    m_scrollBars = scrollBars;
    applyWrapping();
    restartView();
}

void TMemo::setWantReturns(bool want)
{
    m_wantReturns = want;
    m_view->setWantReturns(want);
}

void TMemo::setWantTabs(bool want)
{
    m_wantTabs = want;
    m_view->setWantTabs(want);
}

void TMemo::setWordWrap(bool wrap)
{
    // An unchanged value returns early for the same reason as in setScrollBars. A changed one
    // restarts the view even when a horizontal scroll bar keeps the text unwrapped.
    if (wrap == m_wordWrap)
        return;
    m_wordWrap = wrap;
    applyWrapping();
    restartView();
}

// A horizontal scroll bar overrides word wrap: with ssBoth the text stays unwrapped although
// m_wordWrap is true. The flag itself is kept, so going back to ssVertical wraps the text again.
bool TMemo::wraps() const
{
    return m_wordWrap && (m_scrollBars == ssNone || m_scrollBars == ssVertical);
}

// Brings the view in line with m_scrollBars and m_wordWrap, so both must be stored before the
// call. A bar is either always shown or always hidden, whatever the length of the text.
void TMemo::applyWrapping()
{
    const bool vertical = m_scrollBars == ssVertical || m_scrollBars == ssBoth;
    const bool horizontal = m_scrollBars == ssHorizontal || m_scrollBars == ssBoth;
    m_view->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_view->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_view->setWrapping(wraps());
}

// What rebuilding the control loses: caret, scroll position and undo. The
// text and the modified state stay.
void TMemo::restartView() { m_view->restart(); }

// The colours are applied again after the font, since applyTextColors takes the font as well as
// the memo's own colour.
void TMemo::applyFont()
{
    TWinControl::applyFont();
    applyColors();
}

void TMemo::applyColors()
{
    // The control's font is pushed before its view exists.
    if (widget())
        applyTextColors(*m_view, font(), m_color);
}

const ClassInfo& TMemo::staticClassInfo()
{
    // Built once, on the first call, and shared by all memos. Asking for the base class's info
    // here makes sure that its tables exist before they are extended.
    static const ClassInfo info = [] {
        ClassInfo c;
        c.name = "TMemo";
        c.base = &TWinControl::staticClassInfo();
        c.isComponent = true;
        c.create = [](Component* owner) { return new TMemo(owner); };
        // name              kind / accessors                                                  default        stored
        c.properties = extendProperties(c.base, {
            row::enumeration("Align",          alignType(),       &TMemo::align,          &TMemo::setAlign,          alNone),
            row::enumeration("BiDiMode",       bidiModeType(),    &TMemo::bidiMode,       &TMemo::setBiDiMode,       NoDefault, Stored::when(&TMemo::isBiDiModeStored)),
            row::integer(    "Color",          &TMemo::color,     &TMemo::setColor,       colors::clWindow, Stored::always(), &colorIdents()),
            row::boolean(    "Enabled",        &TMemo::enabled,   &TMemo::setEnabled,     true),
            row::nested(     "Font",           static_cast<TFont& (TControl::*)()>(&TControl::font), Stored::when(&TMemo::isFontStored)),
            row::text(       "ImeName",        &TMemo::imeName,   &TMemo::setImeName),
            row::nested(     "Lines",          &TMemo::lines),
            row::integer(    "MaxLength",      &TMemo::maxLength, &TMemo::setMaxLength,   0),
            row::boolean(    "ParentBiDiMode", &TMemo::parentBiDiMode, &TMemo::setParentBiDiMode, true),
            row::boolean(    "ParentFont",     &TMemo::parentFont, &TMemo::setParentFont, true),
            row::boolean(    "ParentShowHint", &TMemo::parentShowHint, &TMemo::setParentShowHint, true),
            row::boolean(    "ReadOnly",       &TMemo::readOnly,  &TMemo::setReadOnly,    false),
            row::enumeration("ScrollBars",     scrollStyleType(), &TMemo::scrollBars,     &TMemo::setScrollBars,     ssNone),
            row::boolean(    "ShowHint",       &TMemo::showHint,  &TMemo::setShowHint,    std::nullopt, Stored::when(&TMemo::isShowHintStored)),
            row::integer(    "TabOrder",       &TMemo::tabOrder,  &TMemo::setTabOrder,    NoDefault),
            row::boolean(    "Visible",        &TMemo::visible,   &TMemo::setVisible,     true),
            row::boolean(    "WantReturns",    &TMemo::wantReturns, &TMemo::setWantReturns, true),
            row::boolean(    "WantTabs",       &TMemo::wantTabs,  &TMemo::setWantTabs,    false),
            row::boolean(    "WordWrap",       &TMemo::wordWrap,  &TMemo::setWordWrap,    true),
            row::event(      "OnChange",       EventSignature::Notify,   &TMemo::onChange),
            row::event(      "OnDragDrop",     EventSignature::DragDrop, &TMemo::onDragDrop),
        });
        c.customs = extendCustoms(c.base, {});
        return c;
    }();
    return info;
}

const ClassInfo& TMemo::classInfo() const { return staticClassInfo(); }

} // namespace velmora::platform
