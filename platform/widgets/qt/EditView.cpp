#include "platform/widgets/qt/EditView.h"

#include "platform/widgets/EventGuard.h"
#include "platform/widgets/Progress.h"
#include "platform/widgets/TApplication.h"
#include "platform/widgets/qt/EditViewAccessible.h"
#include "platform/widgets/qt/FontMeasures.h"
#include "platform/widgets/qt/QtConvert.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QGlyphRun>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOption>
#include <QTimer>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <thread>

namespace velmora::platform {

namespace {

constexpr int caretWidth = 1;
// How often a drag past an edge scrolls one line, and how often the view
// looks whether the background layout is done, in milliseconds.
constexpr int dragScrollInterval = 50;
constexpr int layoutPollInterval = 5;
// The narrowest mark of a selected line break, in pixels.
constexpr int minBreakWidth = 4;
// The most of a change's removed and inserted texts that its accessibility
// event carries.
constexpr std::size_t accessibleChangeLimit = 4096;
// The scroll bar's steps one notch of Shift+wheel moves sideways.
constexpr int wheelColumns = 3;
// A paste, cut or undo of at least this many bytes is prepared on another
// thread while the windows repaint (see runLargeEdit); the progress box
// shows once it has taken this long, and the windows repaint this often.
constexpr std::size_t largeEditSize = std::size_t{8} << 20;
std::chrono::milliseconds s_progressDelay{333};
constexpr std::chrono::milliseconds largeEditPoll{10};

edit::Units toUnits(std::int64_t pixels) { return pixels * edit::unitsPerPixel; }
std::int64_t toPixels(edit::Units units) { return (units + edit::unitsPerPixel / 2) / edit::unitsPerPixel; }
// A pixel far outside the viewport stands at a bound of the toolkit's
// coordinates that any sum of a few of them stays within.
constexpr std::int64_t farPixel = std::int64_t{1} << 28;
int clampedPixel(std::int64_t x) { return static_cast<int>(std::clamp(x, -farPixel, farPixel)); }
// The largest value the horizontal scroll bar is given: beyond it one step
// of the bar is several pixels.
constexpr std::int64_t scrollRangeLimit = std::int64_t{1} << 30;

// Text as the clipboard carries it: exactly the selected characters, each
// line break as the platform's own (LF); a zero byte stays a zero character.
QString clipboardText(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text += bytes[i];
    }
    return toQString(text);
}

bool isControl(QChar c) { return c.category() == QChar::Other_Control; }

// A key's text is typed unless Ctrl or Alt alone is held with it: those
// keys belong to shortcuts and the menu bar (Ctrl with Alt is AltGr on some
// keyboards, which types).
bool typesText(const QKeyEvent& event)
{
    const QString text = event.text();
    const Qt::KeyboardModifiers mods = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool free = mods == Qt::NoModifier || mods == (Qt::ControlModifier | Qt::AltModifier);
    return free && !text.isEmpty() && !isControl(text.front());
}

} // namespace

// What the window system's primary selection offers while this view owns
// it: the selected range, read only when another program asks for it. An
// edit moves the range with the text; an edit into it keeps the text it
// removed when that is at hand, or leaves nothing.
class EditView::PrimarySelection : public QMimeData {
public:
    PrimarySelection(EditView* view, std::size_t from, std::size_t to) : m_view(view), m_from(from), m_to(to) {}

    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString& type) const override { return type == QLatin1String("text/plain"); }

    // The range offered, when it is still that of `view`'s text: a paste of
    // it into the same view takes the bytes as they are.
    std::optional<edit::EditModel::Range> rangeIn(const EditView* view) const
    {
        if (m_text || m_view != view)
            return std::nullopt;
        return edit::EditModel::Range{m_from, m_to};
    }

    void follow(const edit::EditModel::Change& change)
    {
        if (m_text || change.position >= m_to)
            return;
        const std::size_t end = change.position + change.removed;
        if (end <= m_from) {
            m_from = m_from - change.removed + change.inserted;
            m_to = m_to - change.removed + change.inserted;
        } else if (change.position <= m_from && end >= m_to && change.removedText.size() == change.removed) {
            m_text = clipboardText(change.removedText.substr(m_from - change.position, m_to - m_from));
        } else {
            m_text = QString();
        }
    }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override
    {
        if (type != QLatin1String("text/plain"))
            return {};
        if (m_text)
            return *m_text;
        if (!m_view)
            return QString();
        const edit::EditModel& model = m_view->model();
        return clipboardText(model.textOf(std::min(m_from, model.size()), std::min(m_to, model.size())));
    }

private:
    QPointer<EditView> m_view;
    std::size_t m_from;
    std::size_t m_to;
    std::optional<QString> m_text;
};

namespace {

// What the clipboard holds after a copy or a cut from a view: the selected
// bytes as they stood at the copy. The window only freezes the text (nothing
// is copied then); a thread of the object's own copies the selected bytes out
// of the frozen text while editing goes on. They are made into text only
// when another program asks for it; a paste of ours from the object takes
// the bytes as they are, so neither the copy nor the paste converts the text
// through the toolkit's characters.
class ClipboardBytes : public QMimeData {
public:
    ClipboardBytes(edit::EditModel& model, std::size_t from, std::size_t to)
        : m_frozen(model.freeze()), m_taking([this, from, to] { take(from, to); })
    {
    }
    ~ClipboardBytes() override
    {
        m_frozen->cancel();
        finish();
        if (m_bytes.use_count() == 1)
            edit::letGo(std::move(*m_bytes));
        // The frozen text may keep an array that the buffer gave up since
        // (hundreds of megabytes after a large edit): it goes on a thread of
        // its own, now that the buffer no longer tells it anything.
        std::thread([frozen = std::move(m_frozen)] {}).detach();
    }

    // Waits for the copy when it is not done yet.
    const std::string& bytes() const
    {
        finish();
        return *m_bytes;
    }
    // Whether the copy is done, so that bytes() does not wait; its bytes
    // then stay, whatever becomes of the object.
    bool taken() const { return m_taken; }
    std::shared_ptr<const std::string> takenBytes() const
    {
        finish();
        return m_bytes;
    }

    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString& type) const override { return type == QLatin1String("text/plain"); }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override
    {
        if (type != QLatin1String("text/plain"))
            return {};
        if (!m_text)
            m_text = clipboardText(bytes());
        return *m_text;
    }

private:
    // On the object's thread.
    void take(std::size_t from, std::size_t to)
    {
        m_bytes->reserve(to - from);
        std::size_t at = 0;
        m_frozen->read([&](std::string_view piece) {
            const std::size_t a = std::clamp(from, at, at + piece.size());
            const std::size_t b = std::clamp(to, at, at + piece.size());
            m_bytes->append(piece.substr(a - at, b - a));
            at += piece.size();
            return at < to;
        });
        m_taken = m_bytes->size() == to - from;
        // The window lets the frozen text go as soon as it gets to it: kept,
        // it would keep an array the buffer gives up.
        QMetaObject::invokeMethod(this, [this] { finish(); }, Qt::QueuedConnection);
    }
    // On the window's thread: the copy is over, and the buffer stops telling
    // the frozen text of its edits.
    void finish() const
    {
        if (m_taking.joinable())
            m_taking.join();
        m_frozen->detach();
    }

    std::shared_ptr<edit::FrozenText> m_frozen;
    std::shared_ptr<std::string> m_bytes = std::make_shared<std::string>();
    std::atomic<bool> m_taken{false};
    mutable std::thread m_taking;
    mutable std::optional<QString> m_text;
};

} // namespace

namespace {

// The place of each orientation's bar in the view's arrays.
std::size_t barIndex(Qt::Orientation orientation) { return orientation == Qt::Vertical ? 0 : 1; }

// The mouse, touch, wheel and drag events, which a scroll area takes on its
// viewport only.
bool isPointerEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::Wheel:
    case QEvent::Drop:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
        return true;
    default:
        return false;
    }
}

} // namespace

// The viewport hands the events a scroll area takes from its viewport to the
// view, whose handlers then work in the viewport's coordinates.
class EditView::Viewport : public QWidget {
public:
    explicit Viewport(EditView* view) : QWidget(view), m_view(view) {}

protected:
    bool event(QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Resize || type == QEvent::Paint || type == QEvent::ContextMenu || isPointerEvent(type))
            return m_view->viewportEvent(event);
        return QWidget::event(event);
    }

private:
    EditView* m_view;
};

EditView::EditView(QWidget* parent) : QFrame(parent)
{
    installEditViewAccessibility();
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setBackgroundRole(QPalette::Base);
    m_model.setOnChanged([this](const edit::EditModel::Change& change) { edited(change); });
    measureFont();
}

QWidget* EditView::viewport() const
{
    if (!m_viewport)
        const_cast<EditView*>(this)->makeViewport();
    return m_viewport;
}

// The viewport takes the view's font and palette as any child does.
void EditView::makeViewport()
{
    m_viewport = new Viewport(this);
    m_viewport->setFocusProxy(this);
    m_viewport->setCursor(Qt::IBeamCursor);
    m_viewport->setBackgroundRole(QPalette::Base);
    layoutChildren();
    if (isVisible())
        m_viewport->show();
}

EditView::~EditView() = default;

void EditView::setText(std::string text)
{
    m_model.setText(std::move(text));
    restart();
}

void EditView::setText(edit::TextBuilder&& text)
{
    m_model.setText(std::move(text));
    restart();
}

void EditView::restart()
{
    m_lineCountSeen = SIZE_MAX;
    // The view goes to the top: no place is kept from before.
    m_viewAnchor.reset();
    m_model.select(0, 0);
    m_model.clearUndo();
    // The display lines of a new text are laid out when first needed: a
    // text set and replaced before it is shown (the start's document) costs
    // no layout at all.
    for (QScrollBar* bar : m_bars) {
        if (bar)
            bar->setValue(0);
    }
    scrollBarsChanged();
    restartBlink();
    noteSelection();
}

void EditView::setWrapping(bool wrap)
{
    if (wrap == m_wrapping)
        return;
    m_wrapping = wrap;
    applyWrapWidth();
}

// --- commands ----------------------------------------------------------------

void EditView::undo()
{
    if (m_readOnly)
        return;
    if (m_model.undoSize() >= largeEditSize) {
        runLargeEdit([this] { return m_model.prepareUndo(); }, "Annulation en cours...");
        return;
    }
    m_model.undo();
    caretMoved();
}

void EditView::cut()
{
    if (m_readOnly || !m_model.hasSelection())
        return;
    copy();
    // A cancelled deletion leaves the text as it was, and the copy on the
    // clipboard.
    if (m_model.selectionLength() >= largeEditSize)
        runLargeEdit([this] { return m_model.prepareReplaceSelection({}); }, "Suppression en cours...");
    else
        deleteSelection();
}

void EditView::copy()
{
    if (m_model.hasSelection())
        QApplication::clipboard()->setMimeData(new ClipboardBytes(m_model, m_model.selectionStart(), m_model.selectionEnd()));
}

void EditView::paste()
{
    if (m_readOnly)
        return;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    // Bytes copied from a view of this program enter as they are; any other
    // text enters as plain text only, reduced to the code page ("?" for what
    // it lacks, the sign of a zero byte included).
    if (const auto* own = dynamic_cast<const ClipboardBytes*>(data)) {
        // A copy of megabytes may still be under way: the windows repaint
        // until it is done.
        QPointer<const ClipboardBytes> copied(own);
        while (copied && !copied->taken()) {
            std::this_thread::sleep_for(largeEditPoll);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        if (!copied)
            return;
        const std::shared_ptr<const std::string> bytes = copied->takenBytes();
        if (bytes->size() + m_model.selectionLength() < largeEditSize) {
            m_model.replaceSelection(*bytes);
            caretMoved();
            return;
        }
        runLargeEdit(
            [&] {
                return m_model.prepareReplaceSelection([bytes] { return edit::EditModel::Insertion{bytes, *bytes}; });
            },
            "Collage en cours...");
        return;
    }
    replaceSelectionWith(data->text());
}

// Text from another program (the clipboard, the primary selection) in place
// of the selection, reduced to the code page; megabytes of it are converted
// and put in on another thread.
void EditView::replaceSelectionWith(const QString& text)
{
    if (static_cast<std::size_t>(text.size()) + m_model.selectionLength() < largeEditSize) {
        m_model.replaceSelection(fromQString(text));
        caretMoved();
        return;
    }
    runLargeEdit(
        [&] {
            return m_model.prepareReplaceSelection([text] {
                auto bytes = std::make_shared<const std::string>(fromQString(text));
                return edit::EditModel::Insertion{bytes, *bytes};
            });
        },
        "Collage en cours...");
}

// A paste, cut or undo of megabytes: its thread prepares it while the
// windows repaint (they take no input meanwhile); past a delay the progress
// box shows, whose "Annuler" drops the edit and leaves the text exactly as
// it was. Once the edit is in, the display lines of the new text are laid
// out in the background with the box still up, its "Annuler" no longer
// offered (the edit is made), so that the caret can be brought into view at
// once.
bool EditView::runLargeEdit(const std::function<std::unique_ptr<edit::EditModel::LargeEdit>()>& start,
                            const char* text)
{
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<Progress> box;
    bool made = false;
    TApplication* app = TApplication::instance();
    const auto pump = [&](double share, bool cancellable) {
        if (!box && app && clock.elapsed() >= s_progressDelay.count()) {
            box = app->showProgress(text);
            if (made)
                box->beyondCancel();
        }
        if (box) {
            box->advance(share);
            return !(cancellable && box->cancelled());
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    };
    m_largeEdit = true;
    struct Over {
        EditView* view;
        ~Over() { view->m_largeEdit = false; }
    } over{this};
    // A layout under way reads the text: it ends first.
    edit::DisplayLines& display = m_model.display();
    display.startWorkers();
    while (display.layingOut() && !display.takeFinished()) {
        std::this_thread::sleep_for(largeEditPoll);
        pump(0, false);
    }
    const std::unique_ptr<edit::EditModel::LargeEdit> edit = start();
    if (!edit)
        return false;
    do {
        if (!pump(edit->share(), true)) {
            edit->cancel();
            return false;
        }
    } while (!edit->waitFor(largeEditPoll));
    m_model.commit(*edit);
    made = true;
    if (box)
        box->beyondCancel();
    display.layOutInBackground();
    while (display.layingOut() && !display.takeFinished()) {
        std::this_thread::sleep_for(largeEditPoll);
        pump(1, false);
    }
    m_largeEdit = false;
    caretMoved();
    return true;
}

void EditView::setProgressDelay(std::chrono::milliseconds delay) { s_progressDelay = delay; }

void EditView::deleteSelection()
{
    if (m_readOnly || !m_model.hasSelection())
        return;
    m_model.deleteSelection();
    caretMoved();
}

void EditView::selectAll()
{
    m_model.selectAll();
    caretMoved();
}

bool EditView::canPaste() const
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return !m_readOnly && data && data->hasText();
}

std::unique_ptr<QMenu> EditView::createContextMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName(QStringLiteral("VelmoraEditMenu"));
    const bool selected = m_model.hasSelection();
    const auto add = [&](const QString& text, bool enabled, void (EditView::*command)()) {
        QAction* action = menu->addAction(text, this, [this, command] { runGuarded([&] { (this->*command)(); }); });
        action->setEnabled(enabled);
    };
    add(QStringLiteral("&Annuler"), !m_readOnly && m_model.canUndo(), &EditView::undo);
    menu->addSeparator();
    add(QStringLiteral("Co&uper"), !m_readOnly && selected, &EditView::cut);
    add(QStringLiteral("&Copier"), selected, &EditView::copy);
    add(QStringLiteral("C&oller"), canPaste(), &EditView::paste);
    add(QStringLiteral("&Supprimer"), !m_readOnly && selected, &EditView::deleteSelection);
    menu->addSeparator();
    add(QStringLiteral("S\u00E9lectionner &tout"), m_model.selectionLength() < m_model.size(), &EditView::selectAll);
    return menu;
}

void EditView::contextMenuEvent(QContextMenuEvent* event)
{
    const std::unique_ptr<QMenu> menu = createContextMenu();
    menu->exec(event->globalPos());
}

// --- caret and scrolling -------------------------------------------------------

void EditView::select(std::size_t anchor, std::size_t caret)
{
    m_model.select(anchor, caret);
    caretMoved();
}

void EditView::goTo(std::size_t position)
{
    m_model.select(position, position);
    updateScrollBars();
    // The line comes with room above and below it: into the middle of the
    // view unless it is already well inside.
    const int line = static_cast<int>(m_model.caretLine());
    const int rows = visibleLines();
    const int room = rows / 4;
    QScrollBar* v = verticalScrollBar();
    if (line < v->value() + room || line >= v->value() + rows - room)
        v->setValue(line - rows / 2);
    caretMoved();
}

int EditView::firstVisibleLine() const { return scrollValue(Qt::Vertical); }

int EditView::visibleLines() const { return std::max(1, (viewport()->height() - margin) / m_lineHeight); }

void EditView::ensureCaretVisible()
{
    updateScrollBars();
    const int line = static_cast<int>(m_model.caretLine());
    QScrollBar* v = verticalScrollBar();
    if (line < v->value())
        v->setValue(line);
    else if (line >= v->value() + visibleLines())
        v->setValue(line - visibleLines() + 1);
    if (!m_wrapping) {
        const std::int64_t x = toPixels(m_model.caretX());
        const std::int64_t width = viewport()->width() - 2 * margin;
        const std::int64_t scrolled = scrolledX();
        if (x < scrolled)
            setScrolledX(std::max<std::int64_t>(0, x - width / 3));
        else if (x >= scrolled + width)
            setScrolledX(x - width + width / 3);
    }
}

void EditView::noteSelection()
{
    const std::size_t from = m_model.selectionStart();
    const std::size_t to = m_model.selectionEnd();
    if (from == m_notedFrom && to == m_notedTo)
        return;
    m_notedFrom = from;
    m_notedTo = to;
    offerPrimarySelection();
    emit selectionChanged();
}

void EditView::caretMoved()
{
    const bool hadSelection = m_notedFrom != m_notedTo;
    const QPoint scrolled(scrollValue(Qt::Horizontal), scrollValue(Qt::Vertical));
    ensureCaretVisible();
    restartBlink();
    // A caret that only moved repaints where it was and where it is; any
    // selection or composed text, or a scroll, repaints the view.
    if (!hadSelection && !m_model.hasSelection() && m_preedit.isEmpty() &&
        scrolled == QPoint(scrollValue(Qt::Horizontal), scrollValue(Qt::Vertical))) {
        viewport()->update(m_paintedCaret.adjusted(-1, 0, 1, 0));
        viewport()->update(caretRect().adjusted(-1, 0, 1, 0));
    } else {
        viewport()->update();
    }
    noteSelection();
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent cursor(this, static_cast<int>(m_model.caret()));
        QAccessible::updateAccessibility(&cursor);
        QAccessibleTextSelectionEvent selection(this, static_cast<int>(m_model.selectionStart()),
                                                static_cast<int>(m_model.selectionEnd()));
        QAccessible::updateAccessibility(&selection);
    }
    if (QGuiApplication::focusObject() == this)
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImSurroundingText |
                                               Qt::ImCursorPosition | Qt::ImAnchorPosition);
}

void EditView::edited(const edit::EditModel::Change& change)
{
    if (m_primary)
        m_primary->follow(change);
    if (QAccessible::isActive() && (change.removed > 0 || change.inserted > 0)) {
        // The event carries the changed stretch, each text cut to a bounded
        // length: a paste of megabytes is not copied once more for it.
        const std::string_view removed = change.removedText.substr(0, accessibleChangeLimit);
        const std::size_t inserted = std::min(change.inserted, accessibleChangeLimit);
        QAccessibleTextUpdateEvent update(this, static_cast<int>(change.position), toQString(removed),
                                          toQString(m_model.textOf(change.position, change.position + inserted)));
        QAccessible::updateAccessibility(&update);
    }
    m_scrollBarsStale = true;
    m_layoutFailed = false;
    repaintChangedLines(change);
    emit textChanged();
    noteSelection();
}

// Repaints the display lines an edit can have changed: from the line
// before it (a word may move up) to the end of its text line, or to the
// bottom of the view when the count of lines changed.
void EditView::repaintChangedLines(const edit::EditModel::Change& change)
{
    edit::DisplayLines& display = m_model.display();
    if (!display.laidOut() || display.layingOut()) {
        viewport()->update();
        return;
    }
    const std::size_t count = display.count();
    const bool countChanged = count != m_lineCountSeen;
    m_lineCountSeen = count;
    const auto first = static_cast<long long>(firstVisibleLine());
    const auto rowTop = [&](long long line) { return margin + (line - first) * m_lineHeight; };
    const long long top = std::max<long long>(0, rowTop(static_cast<long long>(display.lineOf(change.position)) - 1));
    long long bottom = viewport()->height();
    if (!countChanged) {
        const edit::LineIndex& lines = m_model.textLines();
        const std::size_t end = lines.end(lines.lineOf(change.position + change.inserted), m_model.size());
        bottom = std::min(bottom, rowTop(static_cast<long long>(display.lineOf(end)) + 1));
    }
    if (bottom > top)
        viewport()->update(QRect(0, static_cast<int>(top), viewport()->width(), static_cast<int>(bottom - top)));
}

namespace {

// Posted once a paint is under way, at the paint's own low priority so that
// it comes after it: the background layout's workers may start.
QEvent::Type workersDue()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

} // namespace

// The lines in view are laid out at once; the workers for the rest start
// once the paint under way is over, so that it does not share the processor
// and the memory's bandwidth with them.
void EditView::layOutInBackground()
{
    edit::DisplayLines& display = m_model.display();
    const bool under = display.layingOut();
    display.layOutInBackground(edit::DisplayLines::Workers::Held);
    if (!under && display.workersHeld())
        QCoreApplication::postEvent(this, new QEvent(workersDue()), Qt::LowEventPriority);
}

void EditView::startWorkers()
{
    m_model.display().startWorkers();
    // Without a thread the lines are laid out here, at the next paint.
    if (!m_model.display().layingOut())
        scrollBarsChanged();
}

void EditView::updateScrollBars()
{
    m_scrollBarsStale = false;
    layOutInBackground();
    QScrollBar* v = verticalScrollBar();
    const auto count = static_cast<int>(m_model.display().estimatedCount());
    v->setRange(0, std::max(0, count - visibleLines()));
    v->setPageStep(visibleLines());
    if (m_viewAnchor && !m_model.display().knows(m_viewAnchor->position)) {
        // The anchor's line is not laid out yet: brought back once it is.
        if (!m_layoutPoll.isActive())
            m_layoutPoll.start(layoutPollInterval, this);
    } else if (m_viewAnchor) {
        const ViewAnchor anchor = *m_viewAnchor;
        m_viewAnchor.reset();
        const auto line = static_cast<int>(anchor.caret ? m_model.caretLine() : m_model.display().lineOf(anchor.position));
        v->setRange(0, std::max(0, static_cast<int>(m_model.display().estimatedCount()) - visibleLines()));
        v->setValue(line - std::min(anchor.row, visibleLines() - 1));
    }
    QScrollBar* h = horizontalScrollBar();
    if (m_wrapping) {
        h->setRange(0, 0);
    } else {
        const int width = viewport()->width() - 2 * margin;
        // While a large text is laid out in the background the widest line
        // may not be known yet; the caret's line is at least as wide.
        const edit::Units widest = std::max(m_model.display().widest(), m_model.caretX());
        const std::int64_t range = std::max<std::int64_t>(0, toPixels(widest) + caretWidth - width);
        m_pixelsPerStep = std::max<std::int64_t>(1, (range + scrollRangeLimit - 1) / scrollRangeLimit);
        h->setRange(0, static_cast<int>(range / m_pixelsPerStep));
        h->setPageStep(static_cast<int>(std::max<std::int64_t>(1, width / m_pixelsPerStep)));
        h->setSingleStep(static_cast<int>(std::max<std::int64_t>(1, m_lineHeight / m_pixelsPerStep)));
    }
}

std::int64_t EditView::scrolledX() const { return std::int64_t{scrollValue(Qt::Horizontal)} * m_pixelsPerStep; }

void EditView::setScrolledX(std::int64_t pixels)
{
    horizontalScrollBar()->setValue(static_cast<int>(std::min<std::int64_t>(pixels / m_pixelsPerStep, INT_MAX)));
}

int EditView::viewX(edit::Units x) const { return clampedPixel(margin - scrolledX() + toPixels(x)); }

edit::Units EditView::textX(int x) const { return toUnits(std::int64_t{x} - margin + scrolledX()); }

void EditView::scrollBarsChanged()
{
    m_scrollBarsStale = true;
    m_layoutFailed = false;
    // A viewport not made yet is painted whole when it is.
    if (m_viewport)
        m_viewport->update();
    // A shown view sets its bars before the window paints (the paint is
    // posted at a lower priority), so that the bars are painted once, with
    // their new ranges, rather than again after the text.
    if (isVisible() && !m_scrollBarsDue) {
        m_scrollBarsDue = true;
        QMetaObject::invokeMethod(this, [this] {
            m_scrollBarsDue = false;
            if (!m_scrollBarsStale || m_largeEdit || m_layoutFailed)
                return;
            try {
                updateScrollBars();
            } catch (const std::exception&) {
                layoutFailed(std::current_exception());
            }
        }, Qt::QueuedConnection);
    }
}

void EditView::scrollContentsBy(int, int) { viewport()->update(); }

// --- the scroll area ------------------------------------------------------------

bool EditView::frameEvent(QEvent* event)
{
    // The frame and the corner take no mouse: the viewport has it all.
    if (isPointerEvent(event->type()))
        return false;
    switch (event->type()) {
    case QEvent::Paint:
        if (m_corner.isValid()) {
            QStyleOption option;
            option.initFrom(this);
            option.rect = m_corner;
            QPainter painter(this);
            style()->drawPrimitive(QStyle::PE_PanelScrollAreaCorner, &option, &painter, this);
        }
        QFrame::paintEvent(static_cast<QPaintEvent*>(event));
        return true;
    case QEvent::Show:
        if (!m_viewport && !rect().isEmpty())
            makeViewport();
        return QFrame::event(event);
    case QEvent::Resize:
        if (!m_viewport && isVisible() && !rect().isEmpty())
            makeViewport();
        else
            layoutChildren();
        return true;
    case QEvent::ContextMenu:
        if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard)
            return QFrame::event(event);
        return false;
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::ApplicationLayoutDirectionChange:
    case QEvent::LayoutRequest:
        layoutChildren();
        return QFrame::event(event);
    default:
        return QFrame::event(event);
    }
}

bool EditView::viewportEvent(QEvent* event)
{
    // The view's handlers, called with the viewport's event.
    return QFrame::event(event);
}

QScrollBar* EditView::scrollBar(Qt::Orientation orientation) const
{
    QScrollBar*& bar = m_bars[barIndex(orientation)];
    if (!bar) {
        auto* self = const_cast<EditView*>(this);
        bar = new QScrollBar(orientation, self);
        bar->setRange(0, 0);
        bar->setVisible(false);
        if (orientation == Qt::Vertical)
            bar->setSingleStep(1);
        connect(bar, &QScrollBar::valueChanged, self, [self, orientation](int value) { self->scrolled(orientation, value); });
        connect(bar, &QScrollBar::rangeChanged, self, [self, orientation] {
            if (self->m_barPolicies[barIndex(orientation)] == Qt::ScrollBarAsNeeded)
                self->layoutChildren();
        }, Qt::QueuedConnection);
        self->layoutChildren();
    }
    return bar;
}

int EditView::scrollValue(Qt::Orientation orientation) const
{
    const QScrollBar* bar = m_bars[barIndex(orientation)];
    return bar ? bar->value() : 0;
}

void EditView::setScrollBarPolicy(Qt::Orientation orientation, Qt::ScrollBarPolicy policy)
{
    m_barPolicies[barIndex(orientation)] = policy;
    if (policy == Qt::ScrollBarAlwaysOn)
        scrollBar(orientation);
    if (isVisible())
        layoutChildren();
}

bool EditView::showsScrollBar(Qt::Orientation orientation) const
{
    const QScrollBar* bar = m_bars[barIndex(orientation)];
    switch (m_barPolicies[barIndex(orientation)]) {
    case Qt::ScrollBarAlwaysOn: return bar != nullptr;
    case Qt::ScrollBarAsNeeded: return bar && bar->minimum() < bar->maximum();
    default: return false;
    }
}

// The bars at the right and the bottom, inside the frame (or beside it
// where the style frames the contents only), the viewport in the rest.
void EditView::layoutChildren()
{
    // Until a part is made there is nothing to place, and the frame is the
    // whole view as it is by default.
    if (!m_viewport && !m_bars[0] && !m_bars[1])
        return;
    const bool vertical = showsScrollBar(Qt::Vertical);
    const bool horizontal = showsScrollBar(Qt::Horizontal);
    const int vExtent = vertical ? m_bars[0]->sizeHint().width() : 0;
    const int hExtent = horizontal ? m_bars[1]->sizeHint().height() : 0;
    QStyleOption option;
    option.initFrom(this);
    QRect controls;
    QRect area;
    if (frameStyle() != QFrame::NoFrame &&
        style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, &option, this)) {
        const int spacing = style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, &option, this);
        controls = rect();
        setFrameRect(rect().adjusted(0, 0, vertical ? -vExtent - spacing : 0, horizontal ? -hExtent - spacing : 0));
        area = contentsRect();
    } else {
        setFrameRect(rect());
        controls = contentsRect();
        area = controls.adjusted(0, 0, -vExtent, -hExtent);
    }
    const QPoint corner = controls.bottomRight() + QPoint(1, 1) - QPoint(vExtent, hExtent);
    if (vertical)
        m_bars[0]->setGeometry(QRect(QPoint(corner.x(), controls.top()), QPoint(controls.right(), corner.y() - 1)));
    if (horizontal)
        m_bars[1]->setGeometry(QRect(QPoint(controls.left(), corner.y()), QPoint(corner.x() - 1, controls.bottom())));
    for (const auto& [bar, shown] : {std::pair{m_bars[0], vertical}, std::pair{m_bars[1], horizontal}}) {
        if (bar) {
            bar->setVisible(shown);
            if (shown)
                bar->raise();
        }
    }
    m_corner = vertical && horizontal ? QRect(corner, QSize(vExtent, hExtent)) : QRect();
    if (m_viewport)
        m_viewport->setGeometry(area);
}

void EditView::scrolled(Qt::Orientation orientation, int value)
{
    int& last = m_barValues[barIndex(orientation)];
    const int delta = last - value;
    last = value;
    if (orientation == Qt::Horizontal)
        scrollContentsBy(delta, 0);
    else
        scrollContentsBy(0, delta);
}


void EditView::restartBlink()
{
    m_caretShown = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash > 0 && hasFocus())
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
}

void EditView::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_blink.timerId()) {
        m_caretShown = !m_caretShown;
        viewport()->update(caretRect().adjusted(-1, 0, 1, 0));
    } else if (event->timerId() == m_dragTimer.timerId()) {
        dragScroll();
    } else if (event->timerId() == m_layoutPoll.timerId()) {
        try {
            if (m_model.display().takeFinished() || !m_model.display().layingOut()) {
                m_layoutPoll.stop();
                scrollBarsChanged();
            }
        } catch (const std::exception&) {
            m_layoutPoll.stop();
            layoutFailed(std::current_exception());
        }
    } else {
        QFrame::timerEvent(event);
    }
}

// --- font and layout ---------------------------------------------------------

void EditView::measureFont()
{
    // Every figure comes from the font's shared measures: a window of many
    // views with one font measures it once.
    const FontMeasures& measures = fontMeasures(font());
    m_lineHeight = std::max(1, static_cast<int>(std::ceil(measures.height)));
    m_ascent = static_cast<int>(std::ceil(measures.ascent));
    m_measures = &measures;
    m_underlineAt = std::max(1, qRound(measures.underlinePos));
    m_strikeOutAt = std::max(1, qRound(measures.strikeOutPos));
    m_decorationWidth = std::max(1, qRound(measures.lineWidth));
    m_model.display().setAdvances(measures.drawnAdvances);
    forgetSigns();
    scrollBarsChanged();
}

void EditView::forgetSigns()
{
    m_signs.reset();
}

// Before the lines are wrapped again (a new width or font), the view is
// tied to a place in the text: the caret's, at its row, when it was in
// view, otherwise the first character in view. The next layout brings that
// place back where it was.
void EditView::keepViewAnchor()
{
    edit::DisplayLines& display = m_model.display();
    if (m_viewAnchor || !m_wrapping || !display.laidOut())
        return;
    const int first = firstVisibleLine();
    // While the background layout has not reached the view, the view
    // keeps its line number rather than wait for the workers.
    if (!display.knows(m_model.caret()) || static_cast<std::size_t>(first) + 1 >= display.knownCount())
        return;
    const int caretLine = static_cast<int>(m_model.caretLine());
    if (caretLine >= first && caretLine < first + m_rowsShown)
        m_viewAnchor = ViewAnchor{m_model.caret(), caretLine - first, true};
    else
        m_viewAnchor = ViewAnchor{m_model.display().start(static_cast<std::size_t>(first)), 0, false};
}

void EditView::applyWrapWidth()
{
    const int width = std::max(1, viewport()->width() - 2 * margin);
    m_model.display().setWrapWidth(m_wrapping ? toUnits(width) : 0);
    scrollBarsChanged();
}

void EditView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        keepViewAnchor();
        measureFont();
    }
    else if (event->type() == QEvent::PaletteChange)
        forgetSigns();
    QFrame::changeEvent(event);
}

void EditView::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    keepViewAnchor();
    applyWrapWidth();
}

// --- painting ----------------------------------------------------------------

void EditView::paintEvent(QPaintEvent* event)
{
    if (m_layoutFailed) {
        QPainter(viewport()).fillRect(event->rect(), palette().brush(QPalette::Base));
        return;
    }
    try {
        paintText(event);
    } catch (const std::exception&) {
        layoutFailed(std::current_exception());
    }
}

// A layout that failed (out of memory), in the paint or in the background,
// is told once, from the event loop, and the view shows its ground; the
// layout is tried again when the text, the width or the font changes.
void EditView::layoutFailed(std::exception_ptr failure)
{
    m_layoutFailed = true;
    QTimer::singleShot(0, this, [failure] { runGuarded([&] { std::rethrow_exception(failure); }); });
    viewport()->update();
}

void EditView::paintText(QPaintEvent* event)
{
    if (m_scrollBarsStale && !m_largeEdit)
        updateScrollBars();
    edit::DisplayLines& display = m_model.display();
    // A large text is laid out in the background from its first paint on;
    // the lines in view are there at once.
    if (!m_largeEdit)
        layOutInBackground();
    const auto first = static_cast<std::size_t>(firstVisibleLine());
    std::size_t count = display.knownCount();
    if (display.layingOut() && m_largeEdit) {
        // The last line known may still grow: it waits with the rest.
        count = count > 0 ? count - 1 : 0;
    } else if (display.layingOut()) {
        if (first + static_cast<std::size_t>(visibleLines()) + 1 >= count)
            count = display.count();
        else if (!m_layoutPoll.isActive())
            m_layoutPoll.start(layoutPollInterval, this);
    }
    m_rowsShown = visibleLines();
    if (!display.layingOut())
        m_lineCountSeen = count;
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().brush(QPalette::Base));
    const std::size_t selFrom = m_model.selectionStart();
    const std::size_t selTo = m_model.selectionEnd();
    const int bottom = event->rect().bottom();
    for (std::size_t line = first; line < count; ++line) {
        const int y = margin + static_cast<int>(line - first) * m_lineHeight;
        if (y > bottom)
            break;
        if (y + m_lineHeight < event->rect().top())
            continue;
        paintLine(painter, line, y, selFrom, selTo);
    }
    if (m_largeEdit)
        return;
    const QRect caret = caretRect();
    if (!m_preedit.isEmpty()) {
        // The text being composed stands at the caret, underlined.
        const QFontMetrics metrics(font());
        const QRect box(caret.left(), caret.top(), metrics.horizontalAdvance(m_preedit) + caretWidth, m_lineHeight);
        painter.fillRect(box, palette().brush(QPalette::Base));
        painter.setPen(palette().color(QPalette::Text));
        QFont underlined = font();
        underlined.setUnderline(true);
        painter.setFont(underlined);
        painter.drawText(QPoint(box.left(), box.top() + m_ascent), m_preedit);
        if (hasFocus())
            painter.fillRect(QRect(box.left() + metrics.horizontalAdvance(m_preedit.left(m_preeditCaret)), box.top(),
                                   caretWidth, m_lineHeight),
                             palette().color(QPalette::Text));
        return;
    }
    m_paintedCaret = caret;
    if (hasFocus() && m_caretShown)
        painter.fillRect(caret, palette().color(QPalette::Text));
}

// The bytes that have no character to show (the zero byte, the other
// control characters but the tab, and the code page's unassigned places)
// are drawn as a sign of their own: a small box with the byte's two hex
// digits, so that any two of them look different.
bool EditView::drawnAsSign(unsigned char byte) { return platform::drawnAsSign(byte); }

// The sign's width: two digits of the small font and the box around them.
const QPixmap& EditView::sign(unsigned char byte, bool selected)
{
    if (!m_signs)
        m_signs = std::make_unique<Signs>();
    QPixmap& pixmap = (*m_signs)[selected ? 1 : 0][byte];
    if (!pixmap.isNull())
        return pixmap;
    const edit::Units width = m_model.display().advances().of(byte);
    const qreal ratio = devicePixelRatioF();
    const int pixels = static_cast<int>(std::max<std::int64_t>(1, toPixels(width)));
    pixmap = QPixmap(QSize(pixels, m_lineHeight) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor color = palette().color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QRectF box(0.5, m_lineHeight * 0.15 + 0.5, pixels - 2.0, m_lineHeight * 0.7);
    p.setPen(QPen(color, 1));
    p.drawRect(box);
    QFont small = font();
    small.setUnderline(false);
    small.setStrikeOut(false);
    small.setPixelSize(std::max(5, static_cast<int>(QFontInfo(font()).pixelSize() * signScale)));
    p.setFont(small);
    p.drawText(box, Qt::AlignCenter, QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper());
    return pixmap;
}

void EditView::paintLine(QPainter& painter, std::size_t line, int y, std::size_t selFrom, std::size_t selTo)
{
    edit::DisplayLines& display = m_model.display();
    const edit::Advances& advances = display.advances();
    const std::size_t end = display.end(line);
    const int right = viewport()->width();
    const QColor textColor = palette().color(QPalette::Text);
    const QColor selectedColor = palette().color(QPalette::HighlightedText);

    QList<quint32> glyphs;
    QList<QPointF> positions;
    QList<quint32> selectedGlyphs;
    QList<QPointF> selectedPositions;
    const auto flush = [&](QList<quint32>& g, QList<QPointF>& p, const QColor& color) {
        if (g.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(m_measures->rawFont);
        run.setGlyphIndexes(g);
        run.setPositions(p);
        painter.setPen(color);
        painter.drawGlyphRun(QPointF(0, y + m_ascent), run);
        g.clear();
        p.clear();
    };
    // Underline and strike-out are drawn here, on this line and as long as
    // its painted characters, in spans of one colour each.
    struct Span {
        int from;
        int to;
        bool selected;
    };
    QVarLengthArray<Span, 3> decorated;
    const bool decorating = font().underline() || font().strikeOut();

    // The line is painted from its first column in view: a line scrolled
    // far to the right costs what its visible part costs.
    // The text being composed at the caret pushes what follows it right.
    const bool composing = !m_preedit.isEmpty() && line == m_model.caretLine();
    const std::size_t composedAt = m_model.caret();
    const edit::Units composedWidth = composing ? toUnits(QFontMetrics(font()).horizontalAdvance(m_preedit)) : 0;
    const edit::DisplayLines::Column column = display.columnAt(line, textX(0) - composedWidth);
    edit::Units x = column.x;
    std::size_t position = column.position;
    const edit::GapBuffer::Runs runs = m_model.buffer().runs(position, end);
    bool pastRight = false;
    for (const std::string_view run : {runs.first, runs.second}) {
        for (const char c : run) {
            const auto byte = static_cast<unsigned char>(c);
            const edit::Units next = byte == '\t' ? advances.afterTab(x) : x + advances.of(byte);
            const edit::Units pushed = composing && position >= composedAt ? composedWidth : 0;
            const int px = viewX(x + pushed);
            const int nextPx = viewX(next + pushed);
            if (px > right) {
                pastRight = true;
                break;
            }
            const bool selected = position >= selFrom && position < selTo;
            if (nextPx >= 0) {
                if (selected)
                    painter.fillRect(QRect(px, y, std::max(1, nextPx - px), m_lineHeight),
                                     palette().brush(QPalette::Highlight));
                if (decorating) {
                    if (!decorated.isEmpty() && decorated.back().selected == selected)
                        decorated.back().to = nextPx;
                    else
                        decorated.append({px, nextPx, selected});
                }
                if (byte != '\t' && byte != ' ') {
                    const quint32 glyph = m_measures->drawnGlyphs[byte];
                    if (glyph != 0) {
                        (selected ? selectedGlyphs : glyphs).append(glyph);
                        (selected ? selectedPositions : positions).append(QPointF(px, 0));
                    } else if (drawnAsSign(byte)) {
                        painter.drawPixmap(QPoint(px, y), sign(byte, selected));
                    } else {
                        painter.setPen(selected ? selectedColor : textColor);
                        painter.setFont(font());
                        painter.drawText(QPoint(px, y + m_ascent), QString(QChar(edit::displayedCharacter(byte))));
                    }
                }
            }
            x = next;
            ++position;
        }
        if (pastRight)
            break;
    }
    // A selected line break shows as a blank after the line's end.
    if (!pastRight && end < m_model.size() && m_model.at(end) == '\r' && end >= selFrom && end < selTo)
        painter.fillRect(QRect(viewX(x + composedWidth), y, std::max(minBreakWidth, m_lineHeight / 3), m_lineHeight),
                         palette().brush(QPalette::Highlight));
    flush(glyphs, positions, textColor);
    flush(selectedGlyphs, selectedPositions, selectedColor);
    for (const Span& span : decorated) {
        const QColor& color = span.selected ? selectedColor : textColor;
        if (font().underline())
            painter.fillRect(QRect(span.from, y + m_ascent + m_underlineAt, span.to - span.from, m_decorationWidth), color);
        if (font().strikeOut())
            painter.fillRect(QRect(span.from, y + m_ascent - m_strikeOutAt, span.to - span.from, m_decorationWidth), color);
    }
}

QRect EditView::caretRect()
{
    const auto line = static_cast<int>(m_model.caretLine());
    const int y = margin + (line - firstVisibleLine()) * m_lineHeight;
    return {viewX(m_model.caretX()), y, caretWidth, m_lineHeight};
}

QRect EditView::characterRect(std::size_t position)
{
    edit::DisplayLines& display = m_model.display();
    const std::size_t line = display.lineOf(std::min(position, m_model.size()));
    const int y = margin + (static_cast<int>(line) - firstVisibleLine()) * m_lineHeight;
    const int x = viewX(display.xOf(line, position));
    const int next = position < display.end(line) ? viewX(display.xOf(line, position + 1)) : x + caretWidth;
    return {x, y, std::max(1, next - x), m_lineHeight};
}

std::size_t EditView::lineAtY(int y)
{
    const int offset = y < margin ? -1 : (y - margin) / m_lineHeight;
    const long line = static_cast<long>(firstVisibleLine()) + offset;
    const auto last = static_cast<long>(m_model.display().count()) - 1;
    return static_cast<std::size_t>(std::clamp(line, 0L, last));
}

std::size_t EditView::positionAt(const QPoint& point)
{
    const std::size_t line = lineAtY(point.y());
    return m_model.display().positionAt(line, textX(point.x()));
}

// --- mouse -------------------------------------------------------------------

// Any selection, by mouse or keys, becomes the primary selection of a
// window system that has one.
void EditView::offerPrimarySelection()
{
    QClipboard* clipboard = QApplication::clipboard();
    if (!m_model.hasSelection() || !clipboard->supportsSelection())
        return;
    auto* data = new PrimarySelection(this, m_model.selectionStart(), m_model.selectionEnd());
    clipboard->setMimeData(data, QClipboard::Selection);
    m_primary = data;
}

void EditView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::MiddleButton) {
        // The primary selection goes in at the pointer.
        QClipboard* clipboard = QApplication::clipboard();
        if (m_readOnly || !clipboard->supportsSelection())
            return;
        // This view's own selection goes in as bytes, without a conversion
        // of megabytes through the toolkit's characters.
        const auto* own = dynamic_cast<const PrimarySelection*>(clipboard->mimeData(QClipboard::Selection));
        const std::optional<edit::EditModel::Range> range = own ? own->rangeIn(this) : std::nullopt;
        const QString text = range ? QString() : clipboard->text(QClipboard::Selection);
        runGuarded([&] {
            const std::size_t at = positionAt(p);
            m_model.select(at, at);
            if (range && range->to - range->from >= largeEditSize) {
                runLargeEdit(
                    [&] {
                        return m_model.prepareReplaceSelection([this, from = range->from, to = range->to] {
                            auto bytes = std::make_shared<const std::string>(m_model.textOf(from, to));
                            return edit::EditModel::Insertion{bytes, *bytes};
                        });
                    },
                    "Collage en cours...");
            } else if (range) {
                m_model.replaceSelection(m_model.textOf(range->from, range->to));
                caretMoved();
            } else if (!text.isEmpty()) {
                replaceSelectionWith(text);
            } else {
                caretMoved();
            }
        });
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    const bool thirdClick = m_doubleClicked.isValid() &&
                            m_doubleClicked.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
                            (p - m_doubleClickPoint).manhattanLength() <= QGuiApplication::styleHints()->startDragDistance();
    m_doubleClicked.invalidate();
    m_wordDrag.reset();
    if (thirdClick) {
        m_model.selectLineAt(positionAt(p));
        m_selecting = false;
        caretMoved();
        return;
    }
    const edit::Extend extend = event->modifiers() & Qt::ShiftModifier ? edit::Extend::Yes : edit::Extend::No;
    m_model.moveToPoint(lineAtY(p.y()), textX(p.x()), extend);
    m_selecting = true;
    caretMoved();
}

void EditView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_selecting || !(event->buttons() & Qt::LeftButton))
        return;
    m_dragPoint = event->position().toPoint();
    dragScroll();
    if (viewport()->rect().contains(m_dragPoint))
        m_dragTimer.stop();
    else if (!m_dragTimer.isActive())
        m_dragTimer.start(dragScrollInterval, this);
}

// Extends the selection to the mouse while a button drags it, scrolling
// when the mouse is past an edge; after a double click, by whole words.
void EditView::dragScroll()
{
    QScrollBar* v = verticalScrollBar();
    if (m_dragPoint.y() < 0)
        v->setValue(v->value() - 1);
    else if (m_dragPoint.y() > viewport()->height())
        v->setValue(v->value() + 1);
    if (m_wordDrag)
        m_model.selectWordsTo(*m_wordDrag, positionAt(m_dragPoint));
    else
        m_model.moveToPoint(lineAtY(m_dragPoint.y()), textX(m_dragPoint.x()), edit::Extend::Yes);
    caretMoved();
}

void EditView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_selecting = false;
        m_wordDrag.reset();
        m_dragTimer.stop();
    }
    QFrame::mouseReleaseEvent(event);
}

void EditView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    m_wordDrag = m_model.wordAt(positionAt(p));
    m_model.select(m_wordDrag->from, m_wordDrag->to);
    m_selecting = true;
    m_doubleClicked.start();
    m_doubleClickPoint = p;
    caretMoved();
}

void EditView::wheelEvent(QWheelEvent* event)
{
    if (m_scrollBarsStale)
        updateScrollBars();
    if (event->modifiers() & Qt::ShiftModifier && event->angleDelta().x() == 0) {
        // Shift turns the wheel sideways.
        QScrollBar* h = horizontalScrollBar();
        const int notches = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
        h->setValue(h->value() - notches * wheelColumns * h->singleStep());
        event->accept();
        return;
    }
    // As a scroll area: the wheel moves the bar of its main direction.
    const QPoint delta = event->angleDelta();
    QCoreApplication::sendEvent(std::abs(delta.x()) > std::abs(delta.y()) ? horizontalScrollBar() : verticalScrollBar(),
                                event);
}

void EditView::focusInEvent(QFocusEvent* event)
{
    restartBlink();
    viewport()->update();
    QFrame::focusInEvent(event);
}

void EditView::focusOutEvent(QFocusEvent* event)
{
    m_blink.stop();
    viewport()->update();
    QFrame::focusOutEvent(event);
}

// --- keyboard ------------------------------------------------------------------

bool EditView::event(QEvent* event)
{
    if (event->type() == workersDue()) {
        startWorkers();
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // The edit control's own keys are not anyone's shortcut while it
        // has the focus (the main menu's keys are routed before this).
        auto* key = static_cast<QKeyEvent*>(event);
        if (isEditingKey(key)) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        // Tab moves the focus unless the memo takes tabs; Ctrl+Tab types one
        // all the same, as in the platform's control.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && (m_wantTabs || key->modifiers() & Qt::ControlModifier)) {
            keyPressEvent(key);
            return true;
        }
    }
    return frameEvent(event);
}

namespace {

enum class Command {
    Move,
    Backspace,
    Delete,
    DeleteWordBackward,
    DeleteWordForward,
    NewLine,
    Tab,
    Undo,
    Cut,
    Copy,
    Paste,
    SelectAll,
    ContextMenu,
};

// The edit control's keys and what each does, read both when the toolkit
// asks whether a key is the control's own (so that no shortcut takes it)
// and when the key is pressed. A move row takes Shift as well, to extend
// the selection; the other rows take exactly their modifiers.
struct KeyRow {
    int key;
    Qt::KeyboardModifiers modifiers;
    Command command;
    edit::Move move = edit::Move::Left;
};

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;

const KeyRow keyTable[] = {
    {Qt::Key_Left, none, Command::Move, edit::Move::Left},
    {Qt::Key_Left, ctrl, Command::Move, edit::Move::WordLeft},
    {Qt::Key_Right, none, Command::Move, edit::Move::Right},
    {Qt::Key_Right, ctrl, Command::Move, edit::Move::WordRight},
    {Qt::Key_Up, none, Command::Move, edit::Move::Up},
    {Qt::Key_Up, ctrl, Command::Move, edit::Move::Up},
    {Qt::Key_Down, none, Command::Move, edit::Move::Down},
    {Qt::Key_Down, ctrl, Command::Move, edit::Move::Down},
    {Qt::Key_Home, none, Command::Move, edit::Move::LineStart},
    {Qt::Key_Home, ctrl, Command::Move, edit::Move::DocumentStart},
    {Qt::Key_End, none, Command::Move, edit::Move::LineEnd},
    {Qt::Key_End, ctrl, Command::Move, edit::Move::DocumentEnd},
    {Qt::Key_PageUp, none, Command::Move, edit::Move::PageUp},
    {Qt::Key_PageUp, ctrl, Command::Move, edit::Move::PageUp},
    {Qt::Key_PageDown, none, Command::Move, edit::Move::PageDown},
    {Qt::Key_PageDown, ctrl, Command::Move, edit::Move::PageDown},
    {Qt::Key_Backspace, none, Command::Backspace},
    {Qt::Key_Backspace, shift, Command::Backspace},
    {Qt::Key_Backspace, ctrl, Command::DeleteWordBackward},
    {Qt::Key_Delete, none, Command::Delete},
    {Qt::Key_Delete, shift, Command::Cut},
    {Qt::Key_Delete, ctrl, Command::DeleteWordForward},
    {Qt::Key_Insert, shift, Command::Paste},
    {Qt::Key_Insert, ctrl, Command::Copy},
    {Qt::Key_Return, none, Command::NewLine},
    {Qt::Key_Return, shift, Command::NewLine},
    {Qt::Key_Return, ctrl, Command::NewLine},
    {Qt::Key_Enter, none, Command::NewLine},
    {Qt::Key_Enter, shift, Command::NewLine},
    {Qt::Key_Enter, ctrl, Command::NewLine},
    {Qt::Key_Tab, none, Command::Tab},
    {Qt::Key_Tab, ctrl, Command::Tab},
    {Qt::Key_Z, ctrl, Command::Undo},
    {Qt::Key_Z, ctrl | shift, Command::Undo},
    {Qt::Key_X, ctrl, Command::Cut},
    {Qt::Key_X, ctrl | shift, Command::Cut},
    {Qt::Key_C, ctrl, Command::Copy},
    {Qt::Key_C, ctrl | shift, Command::Copy},
    {Qt::Key_V, ctrl, Command::Paste},
    {Qt::Key_V, ctrl | shift, Command::Paste},
    {Qt::Key_A, ctrl, Command::SelectAll},
    {Qt::Key_A, ctrl | shift, Command::SelectAll},
    {Qt::Key_F10, shift, Command::ContextMenu},
    {Qt::Key_Menu, none, Command::ContextMenu},
};

const KeyRow* findKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers mods =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    for (const KeyRow& row : keyTable) {
        if (row.key != event.key())
            continue;
        if (row.command == Command::Move ? (mods & ~Qt::ShiftModifier) == row.modifiers : mods == row.modifiers)
            return &row;
    }
    return nullptr;
}

// Enter is the window's (its default button) unless the memo wants returns;
// Ctrl+Enter breaks the line all the same. Tab moves the focus unless the
// memo takes tabs; Ctrl+Tab types one all the same.
bool takesKey(const KeyRow& row, const QKeyEvent& event, bool wantReturns, bool wantTabs)
{
    const bool ctrlHeld = event.modifiers() & Qt::ControlModifier;
    switch (row.command) {
    case Command::NewLine: return wantReturns || ctrlHeld;
    case Command::Tab: return wantTabs || ctrlHeld;
    default: return true;
    }
}

} // namespace

// An edit of the text: none while the memo is read-only.
template <typename Change>
void EditView::editing(Change&& change)
{
    if (m_readOnly)
        return;
    change();
    caretMoved();
}

bool EditView::isEditingKey(QKeyEvent* event) const
{
    if (const KeyRow* row = findKey(*event))
        return takesKey(*row, *event, m_wantReturns, m_wantTabs);
    return typesText(*event);
}

void EditView::keyPressEvent(QKeyEvent* event)
{
    // An edit the document refuses (past its capacity) is told in the
    // error box and changes nothing.
    bool handled = true;
    runGuarded([&] { handled = handleKey(event); });
    if (handled) {
        event->accept();
        restartBlink();
    } else {
        event->ignore();
    }
}

bool EditView::handleKey(QKeyEvent* event)
{
    const KeyRow* row = findKey(*event);
    if (!row) {
        if (!typesText(*event))
            return false;
        editing([&] { typeText(event->text()); });
        return true;
    }
    if (!takesKey(*row, *event, m_wantReturns, m_wantTabs))
        return false;
    switch (row->command) {
    case Command::Move: {
        const edit::Extend extend = event->modifiers() & Qt::ShiftModifier ? edit::Extend::Yes : edit::Extend::No;
        QScrollBar* v = verticalScrollBar();
        if (row->move == edit::Move::PageUp)
            v->setValue(v->value() - visibleLines());
        else if (row->move == edit::Move::PageDown)
            v->setValue(v->value() + visibleLines());
        m_model.move(row->move, extend, static_cast<std::size_t>(visibleLines()));
        caretMoved();
        break;
    }
    case Command::Backspace: editing([&] { m_model.deleteBackward(); }); break;
    case Command::Delete: editing([&] { m_model.deleteForward(); }); break;
    case Command::DeleteWordBackward: editing([&] { m_model.deleteWordBackward(); }); break;
    case Command::DeleteWordForward: editing([&] { m_model.deleteWordForward(); }); break;
    case Command::NewLine: editing([&] { m_model.type("\r\n"); }); break;
    case Command::Tab: editing([&] { m_model.type("\t"); }); break;
    case Command::Undo: undo(); break;
    case Command::Cut: cut(); break;
    case Command::Copy: copy(); break;
    case Command::Paste: paste(); break;
    case Command::SelectAll: selectAll(); break;
    case Command::ContextMenu: {
        const QRect caret = caretRect();
        const std::unique_ptr<QMenu> menu = createContextMenu();
        menu->exec(viewport()->mapToGlobal(viewport()->rect().contains(caret.bottomLeft()) ? caret.bottomLeft()
                                                                                               : QPoint(margin, margin)));
        break;
    }
    }
    return true;
}

// Typed text enters as single bytes: a character the code page lacks is
// "?" at once (a surrogate pair one "?").
void EditView::typeText(const QString& text) { m_model.type(fromQString(text)); }

// --- input methods -----------------------------------------------------------

void EditView::inputMethodEvent(QInputMethodEvent* event)
{
    if (m_readOnly) {
        event->ignore();
        return;
    }
    runGuarded([&] { takeInput(event); });
    event->accept();
}

void EditView::takeInput(const QInputMethodEvent* event)
{
    if (event->replacementLength() > 0 || event->replacementStart() != 0) {
        // The commit replaces text around the caret (a dead key composed
        // over what it followed): positions count characters of the line,
        // one byte each.
        const auto caret = static_cast<long long>(m_model.caret());
        const long long from = std::clamp<long long>(caret + event->replacementStart(), 0, static_cast<long long>(m_model.size()));
        const long long to = std::clamp<long long>(from + event->replacementLength(), from, static_cast<long long>(m_model.size()));
        m_model.select(static_cast<std::size_t>(from), static_cast<std::size_t>(to));
    }
    if (!event->commitString().isEmpty())
        typeText(event->commitString());
    else if (event->replacementLength() > 0)
        m_model.deleteSelection();
    m_preedit = event->preeditString();
    m_preeditCaret = static_cast<int>(m_preedit.size());
    for (const QInputMethodEvent::Attribute& a : event->attributes()) {
        if (a.type == QInputMethodEvent::Cursor)
            m_preeditCaret = a.start;
    }
    // The composed text may have grown, shrunk or gone.
    viewport()->update();
    caretMoved();
}

QVariant EditView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    auto& self = const_cast<EditView&>(*this);
    // The text around the caret is its own line, at most a few hundred
    // characters of it on each side: a line may be megabytes long.
    constexpr std::size_t around = 256;
    const std::size_t caret = m_model.caret();
    const edit::LineIndex& lines = m_model.textLines();
    const std::size_t line = lines.lineOf(caret);
    const std::size_t from = std::max(lines.start(line), caret > around ? caret - around : 0);
    const std::size_t to = std::min(lines.end(line, m_model.size()), caret + around);
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImHints: return static_cast<int>(Qt::ImhMultiLine);
    case Qt::ImCursorRectangle: return self.caretRect().translated(viewport()->pos());
    case Qt::ImAnchorRectangle: return self.caretRect().translated(viewport()->pos());
    case Qt::ImFont: return font();
    case Qt::ImSurroundingText: return toQString(m_model.textOf(from, to));
    case Qt::ImCursorPosition: return static_cast<int>(caret - from);
    case Qt::ImAnchorPosition:
        return static_cast<int>(std::clamp(m_model.anchor(), from, to) - from);
    case Qt::ImAbsolutePosition: return static_cast<qlonglong>(caret);
    case Qt::ImTextBeforeCursor: return toQString(m_model.textOf(from, caret));
    case Qt::ImTextAfterCursor: return toQString(m_model.textOf(caret, to));
    case Qt::ImCurrentSelection:
        return clipboardText(m_model.textOf(m_model.selectionStart(), std::min(m_model.selectionEnd(), m_model.selectionStart() + 4096)));
    case Qt::ImReadOnly: return m_readOnly;
    default: return QFrame::inputMethodQuery(query);
    }
}

} // namespace velmora::platform
