#include "platform/widgets/TMemo.h"

#include "platform/model/ClassInfo.h"
#include "platform/model/IdentTables.h"
#include "platform/text/TextSteps.h"
#include "platform/widgets/EventGuard.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/qt/MemoText.h"
#include "platform/widgets/qt/MemoWidget.h"
#include "platform/widgets/qt/QtConvert.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <array>

namespace velmora::platform {

namespace {
constexpr std::size_t maxLineLength = 4096;
} // namespace

// The Qt side: the widget, and a context object whose end cuts every signal
// connection before the memo's own members go.
class TMemo::QtSide {
public:
    QPointer<MemoWidget> edit;
    QObject context;
    // The range of the document's latest change that may hold characters
    // the code page lacks, checked once the change is complete.
    int pendingFrom = -1;
    int pendingTo = -1;
    bool fixing = false;
};

TMemo::TMemo(Component* owner) : TWinControl(owner), m_qt(new QtSide), m_color(colors::clWindow)
{
    auto* edit = new MemoWidget;
    m_qt->edit = edit;
    QTextDocument* doc = edit->document();
    QObject::connect(doc, &QTextDocument::contentsChange, &m_qt->context,
                     [this](int position, int, int added) { contentsChanged(position, added); });
    QObject::connect(doc, &QTextDocument::contentsChanged, &m_qt->context, [this] { contentsChanged(-1, 0); });
    setWidget(edit);
    applyWrapping();
    applyColors();
}

TMemo::~TMemo()
{
    delete m_qt;
}

std::string TMemo::text() const
{
    const QString raw = m_qt->edit->document()->toRawText();
    const auto breaks = static_cast<std::size_t>(raw.count(QChar(memotext::blockSeparator)));
    std::string out;
    out.reserve(static_cast<std::size_t>(raw.size()) + breaks);
    memotext::appendBytes(raw, out);
    return out;
}

void TMemo::setText(const std::string& text) { setText(text, {}); }

void TMemo::setText(const std::string& text, const std::function<void(double)>& progress)
{
    if (text.size() > capacity)
        throw MemoCapacityError();
    // A large text takes seconds to lay out; the busy cursor says so.
    constexpr std::size_t largeText = 1024 * 1024;
    TApplication* app = TApplication::instance();
    const BusyState busy = text.size() >= largeText && app ? app->busy() : BusyState();
    struct Restore {
        TMemo& memo;
        ~Restore() { memo.m_settingText = false; }
    } restore{*this};
    m_settingText = true;
    MemoWidget* edit = m_qt->edit;
    // About 40 ms per step on a desktop machine, wrapped or not; filling in
    // steps is no slower than in one piece.
    constexpr std::size_t stepLength = std::size_t{1} << 20;
    if (!progress || text.size() <= stepLength) {
        edit->setPlainText(memotext::toDocument(text));
    } else {
        // Emptied as setPlainText empties it, keeping the format text is
        // inserted with, then filled at the end with undo off, so that no
        // step is recorded and the document ends unmodified. Each step is
        // converted on its own, so the whole text never exists twice.
        edit->setPlainText(QString());
        QTextDocument* doc = edit->document();
        const bool undo = doc->isUndoRedoEnabled();
        doc->setUndoRedoEnabled(false);
        QTextCursor cursor = edit->textCursor();
        forEachTextStep(text, stepLength, [&](std::string_view piece, std::size_t done) {
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(memotext::toDocument(piece));
            progress(static_cast<double>(done) / static_cast<double>(text.size()));
        });
        doc->setUndoRedoEnabled(undo);
        doc->setModified(false);
    }
    edit->document()->clearUndoRedoStacks();
    restartView();
}

bool TMemo::isEmpty() const { return m_qt->edit->document()->isEmpty(); }

namespace {

// Tells, without laying it out, whether a block surely takes one display
// line: the sum of its characters' advances, with room to spare for
// kerning, is below the width lines wrap at. Laying out every block of a
// large document takes about a third of a second per megabyte; most lines
// of a text are short, so the count and the lines of a wrapped document
// need the layout only for the few that come near the edge.
class OneLineTest {
public:
    // `width` is the width lines wrap at: the control's viewport, which the
    // plain-text layout takes as its text width.
    OneLineTest(QTextDocument* doc, qreal width)
    {
        const QFontMetricsF metrics(doc->defaultFont());
        // Margins as the plain-text layout takes them off, and one widest
        // character of slack.
        m_limit = width <= 0 ? 0 : width - 2 * doc->documentMargin() - 2 * metrics.maxWidth();
        m_tab = doc->defaultTextOption().tabStopDistance();
        m_metrics = metrics;
        m_advance.fill(-1);
    }

    bool fits(const QTextBlock& block)
    {
        if (m_limit <= 0)
            return false;
        const QString text = block.text();
        // Kerning and shaping rarely make a run wider than its characters
        // side by side; five percent covers them.
        const qreal limit = m_limit / 1.05;
        qreal sum = 0;
        for (const QChar c : text) {
            const int byte = memotext::byteOf(c.unicode());
            if (byte < 0)
                return false;
            if (byte == '\t')
                sum += m_tab > 0 ? m_tab : 80;
            else
                sum += advance(byte, c);
            if (sum > limit)
                return false;
        }
        return true;
    }

private:
    qreal advance(int byte, QChar c)
    {
        qreal& a = m_advance[static_cast<std::size_t>(byte)];
        if (a < 0)
            a = m_metrics.horizontalAdvance(c);
        return a;
    }

    qreal m_limit = 0;
    qreal m_tab = 0;
    QFontMetricsF m_metrics{QFont()};
    std::array<qreal, 256> m_advance{};
};

// Calls `visit(block, start, length)` for each line as the memo shows it:
// each block, or with wrapping on each of its display lines. A final empty
// line is not visited. Blocks that may wrap are laid out first.
template <typename Visit>
void forEachLine(const MemoWidget& edit, bool wrapped, Visit&& visit)
{
    QTextDocument* doc = edit.document();
    QAbstractTextDocumentLayout* layout = doc->documentLayout();
    OneLineTest oneLine(doc, wrapped ? edit.viewport()->width() : 0);
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const int length = block.length() - 1;
        if (!block.next().isValid() && length == 0)
            break;
        if (!wrapped || (block.layout()->lineCount() == 0 && oneLine.fits(block))) {
            if (!visit(block, 0, length))
                return;
            continue;
        }
        layout->blockBoundingRect(block);
        QTextLayout* lines = block.layout();
        if (lines->lineCount() == 0) {
            if (!visit(block, 0, length))
                return;
            continue;
        }
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            if (!visit(block, line.textStart(), line.textLength()))
                return;
        }
    }
}

} // namespace

int TMemo::lineCount() const
{
    QTextDocument* doc = m_qt->edit->document();
    if (!wraps()) {
        const QTextBlock last = doc->lastBlock();
        return doc->blockCount() - (last.length() <= 1 ? 1 : 0);
    }
    int count = 0;
    forEachLine(*m_qt->edit, true, [&](const QTextBlock&, int, int) {
        ++count;
        return true;
    });
    return count;
}

std::vector<std::string> TMemo::lineTexts() const
{
    std::vector<std::string> result;
    forEachLine(*m_qt->edit, wraps(), [&](const QTextBlock& block, int start, int length) {
        const QString text = block.text();
        const auto kept = std::min<qsizetype>(length, static_cast<qsizetype>(maxLineLength));
        std::string line;
        line.reserve(static_cast<std::size_t>(kept));
        memotext::appendBytes(QStringView(text).mid(start, kept), line);
        result.push_back(std::move(line));
        return true;
    });
    return result;
}

void TMemo::setCaretToLine(int line)
{
    MemoWidget* edit = m_qt->edit;
    int position = 0;
    int index = 0;
    forEachLine(*edit, wraps(), [&](const QTextBlock& block, int start, int) {
        position = block.position() + start;
        return index++ < line;
    });
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(position);
    edit->setTextCursor(cursor);
    edit->ensureCursorVisible();
}

int TMemo::selLength() const
{
    const QTextCursor cursor = m_qt->edit->textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    if (start == end)
        return 0;
    QTextDocument* doc = m_qt->edit->document();
    const int breaks = doc->findBlock(end).blockNumber() - doc->findBlock(start).blockNumber();
    return end - start + breaks;
}

void TMemo::undo() { m_qt->edit->undo(); }

void TMemo::cutToClipboard() { m_qt->edit->cut(); }

void TMemo::copyToClipboard() { m_qt->edit->copy(); }

void TMemo::pasteFromClipboard() { m_qt->edit->paste(); }

void TMemo::selectAll() { m_qt->edit->selectAll(); }

void TMemo::setColor(std::int32_t color)
{
    m_color = color;
    applyColors();
}

void TMemo::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_qt->edit->setReadOnly(readOnly);
}

void TMemo::setScrollBars(ScrollStyle scrollBars)
{
    if (scrollBars == m_scrollBars)
        return;
    m_scrollBars = scrollBars;
    applyWrapping();
    restartView();
}

void TMemo::setWantReturns(bool want)
{
    m_wantReturns = want;
    m_qt->edit->setWantReturns(want);
}

void TMemo::setWantTabs(bool want)
{
    m_wantTabs = want;
    m_qt->edit->setTabChangesFocus(!want);
}

void TMemo::setWordWrap(bool wrap)
{
    if (wrap == m_wordWrap)
        return;
    m_wordWrap = wrap;
    applyWrapping();
    restartView();
}

bool TMemo::wraps() const
{
    return m_wordWrap && (m_scrollBars == ssNone || m_scrollBars == ssVertical);
}

void TMemo::applyWrapping()
{
    MemoWidget* edit = m_qt->edit;
    edit->setLineWrapMode(wraps() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    const bool vertical = m_scrollBars == ssVertical || m_scrollBars == ssBoth;
    const bool horizontal = m_scrollBars == ssHorizontal || m_scrollBars == ssBoth;
    edit->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

// What rebuilding the control loses: caret, scroll position and undo. The
// text and the modified state stay.
void TMemo::restartView()
{
    MemoWidget* edit = m_qt->edit;
    QTextCursor cursor = edit->textCursor();
    cursor.movePosition(QTextCursor::Start);
    edit->setTextCursor(cursor);
    edit->verticalScrollBar()->setValue(0);
    edit->horizontalScrollBar()->setValue(0);
    edit->document()->clearUndoRedoStacks();
}

void TMemo::applyFont()
{
    TWinControl::applyFont();
    applyColors();
}

void TMemo::applyColors()
{
    if (QWidget* edit = m_qt ? m_qt->edit.data() : nullptr)
        applyTextColors(*edit, font(), m_color);
}

// Called with the range of each change as it happens (`position` >= 0), and
// with -1 once the change is complete; then OnChange fires.
// NOTE: the widget reduces all text to the code page before it enters, so
// that typing stays one undo step. This watch is the net below it, for text
// that reached the document some other way: such characters become '?' at
// once all the same, in an undo step of their own.
void TMemo::contentsChanged(int position, int added)
{
    QtSide& qt = *m_qt;
    if (position >= 0) {
        if (m_settingText || added <= 0)
            return;
        qt.pendingFrom = qt.pendingFrom < 0 ? position : std::min(qt.pendingFrom, position);
        qt.pendingTo = std::max(qt.pendingTo, position + added);
        return;
    }
    if (qt.fixing)
        return;
    if (qt.pendingFrom >= 0) {
        const int from = qt.pendingFrom;
        const int to = qt.pendingTo;
        qt.pendingFrom = qt.pendingTo = -1;
        replaceLacking(from, to);
    }
    runGuarded([this] { onChange.fire({this}); });
}

void TMemo::replaceLacking(int from, int to)
{
    QTextDocument* doc = m_qt->edit->document();
    to = std::min(to, doc->characterCount() - 1);
    if (from >= to)
        return;
    QTextCursor range(doc);
    range.setPosition(from);
    range.setPosition(to, QTextCursor::KeepAnchor);
    const QString inserted = range.selectedText();
    if (memotext::reduced(inserted) == inserted)
        return;
    m_qt->fixing = true;
    QTextCursor fix(doc);
    fix.beginEditBlock();
    fix.setPosition(from);
    fix.setPosition(to, QTextCursor::KeepAnchor);
    fix.insertText(memotext::reduced(inserted));
    fix.endEditBlock();
    m_qt->fixing = false;
    m_qt->pendingFrom = m_qt->pendingTo = -1;
}

const ClassInfo& TMemo::staticClassInfo()
{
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
