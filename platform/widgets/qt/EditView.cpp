#include "platform/widgets/qt/EditView.h"

#include "platform/widgets/qt/EditViewAccessible.h"
#include "platform/widgets/qt/FontMeasures.h"
#include "platform/widgets/qt/QtConvert.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>

#include <algorithm>

namespace velmora::platform {

namespace {

// The room between the viewport's edges and the text.
constexpr int margin = 4;
constexpr int caretWidth = 1;

edit::Units toUnits(int pixels) { return pixels * edit::unitsPerPixel; }
int toPixels(edit::Units units) { return (units + edit::unitsPerPixel / 2) / edit::unitsPerPixel; }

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

EditView::EditView(QWidget* parent) : QAbstractScrollArea(parent)
{
    installEditViewAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    setBackgroundRole(QPalette::Base);
    verticalScrollBar()->setSingleStep(1);
    m_model.setOnChanged([this](const edit::EditModel::Change& change) { edited(change); });
    measureFont();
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
    m_model.select(0, 0);
    m_model.clearUndo();
    // The display lines of a new text are laid out when first needed: a
    // text set and replaced before it is shown (the start's document) costs
    // no layout at all.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    scrollBarsChanged();
    restartBlink();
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
    m_model.undo();
    caretMoved();
}

void EditView::cut()
{
    if (m_readOnly || !m_model.hasSelection())
        return;
    copy();
    deleteSelection();
}

void EditView::copy()
{
    if (m_model.hasSelection())
        QApplication::clipboard()->setText(clipboardText(m_model.selectedText()));
}

void EditView::paste()
{
    if (m_readOnly)
        return;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    // Only the plain text enters, reduced to the code page ("?" for what it
    // lacks, the sign of a zero byte included).
    m_model.replaceSelection(fromQString(data->text()));
    caretMoved();
}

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
        QAction* action = menu->addAction(text, this, command);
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

int EditView::firstVisibleLine() const { return verticalScrollBar()->value(); }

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
        QScrollBar* h = horizontalScrollBar();
        const int x = toPixels(m_model.caretX());
        const int width = viewport()->width() - 2 * margin;
        if (x < h->value())
            h->setValue(std::max(0, x - width / 3));
        else if (x >= h->value() + width)
            h->setValue(x - width + width / 3);
    }
}

void EditView::caretMoved()
{
    ensureCaretVisible();
    restartBlink();
    viewport()->update();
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
    if (QAccessible::isActive() && (change.removed > 0 || change.inserted > 0)) {
        // A huge removal is told by its length alone.
        const QString removed = change.removedText.size() == change.removed
                                    ? toQString(change.removedText)
                                    : QString(static_cast<qsizetype>(change.removed), QLatin1Char(' '));
        QAccessibleTextUpdateEvent update(this, static_cast<int>(change.position), removed,
                                          toQString(m_model.textOf(change.position, change.position + change.inserted)));
        QAccessible::updateAccessibility(&update);
    }
    scrollBarsChanged();
    emit textChanged();
}

void EditView::updateScrollBars()
{
    m_scrollBarsStale = false;
    m_model.display().layOutInBackground();
    QScrollBar* v = verticalScrollBar();
    const auto count = static_cast<int>(m_model.display().estimatedCount());
    v->setRange(0, std::max(0, count - visibleLines()));
    v->setPageStep(visibleLines());
    QScrollBar* h = horizontalScrollBar();
    if (m_wrapping) {
        h->setRange(0, 0);
    } else {
        const int width = viewport()->width() - 2 * margin;
        h->setRange(0, std::max(0, toPixels(m_model.display().widest()) + caretWidth - width));
        h->setPageStep(std::max(1, width));
        h->setSingleStep(std::max(1, m_lineHeight));
    }
}

void EditView::scrollBarsChanged()
{
    m_scrollBarsStale = true;
    viewport()->update();
}

void EditView::scrollContentsBy(int, int) { viewport()->update(); }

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
        if (m_model.display().takeFinished() || !m_model.display().layingOut()) {
            m_layoutPoll.stop();
            scrollBarsChanged();
        }
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}

// --- font and layout ---------------------------------------------------------

void EditView::measureFont()
{
    const FontMeasures& measures = fontMeasures(font());
    m_lineHeight = measures.lineHeight;
    m_ascent = measures.ascent;
    m_rawFont = measures.rawFont;
    m_glyphs = measures.glyphs;
    m_model.display().setAdvances(measures.advances);
    scrollBarsChanged();
}

void EditView::applyWrapWidth()
{
    const int width = std::max(1, viewport()->width() - 2 * margin);
    m_model.display().setWrapWidth(m_wrapping ? toUnits(width) : 0);
    scrollBarsChanged();
}

void EditView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        measureFont();
    QAbstractScrollArea::changeEvent(event);
}

void EditView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    applyWrapWidth();
}

// --- painting ----------------------------------------------------------------

void EditView::paintEvent(QPaintEvent* event)
{
    if (m_scrollBarsStale)
        updateScrollBars();
    edit::DisplayLines& display = m_model.display();
    // A large text is laid out in the background from its first paint on;
    // the lines in view are there at once.
    display.layOutInBackground();
    const auto first = static_cast<std::size_t>(firstVisibleLine());
    std::size_t count = display.knownCount();
    if (display.layingOut()) {
        if (first + static_cast<std::size_t>(visibleLines()) + 1 >= count)
            count = display.count();
        else if (!m_layoutPoll.isActive())
            m_layoutPoll.start(5, this);
    }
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
    if (hasFocus() && m_caretShown)
        painter.fillRect(caret, palette().color(QPalette::Text));
}

void EditView::paintLine(QPainter& painter, std::size_t line, int y, std::size_t selFrom, std::size_t selTo)
{
    edit::DisplayLines& display = m_model.display();
    const edit::Advances& advances = display.advances();
    const std::size_t start = display.start(line);
    const std::size_t end = display.end(line);
    const int left = margin - horizontalScrollBar()->value();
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
        run.setRawFont(m_rawFont);
        run.setGlyphIndexes(g);
        run.setPositions(p);
        run.setUnderline(font().underline());
        run.setStrikeOut(font().strikeOut());
        painter.setPen(color);
        painter.drawGlyphRun(QPointF(0, y + m_ascent), run);
        g.clear();
        p.clear();
    };

    edit::Units x = 0;
    const edit::GapBuffer::Runs runs = m_model.buffer().runs(start, end);
    std::size_t position = start;
    bool pastRight = false;
    for (const std::string_view run : {runs.first, runs.second}) {
        for (const char c : run) {
            const auto byte = static_cast<unsigned char>(c);
            const edit::Units next = byte == '\t' ? advances.afterTab(x) : x + advances.of(byte);
            const int px = left + toPixels(x);
            const int nextPx = left + toPixels(next);
            if (px > right) {
                pastRight = true;
                break;
            }
            const bool selected = position >= selFrom && position < selTo;
            if (nextPx >= 0) {
                if (selected)
                    painter.fillRect(QRect(px, y, std::max(1, nextPx - px), m_lineHeight),
                                     palette().brush(QPalette::Highlight));
                if (byte != '\t' && byte != ' ') {
                    const quint32 glyph = m_glyphs[byte];
                    if (glyph != 0) {
                        (selected ? selectedGlyphs : glyphs).append(glyph);
                        (selected ? selectedPositions : positions).append(QPointF(px, 0));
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
        painter.fillRect(QRect(left + toPixels(x), y, std::max(4, m_lineHeight / 3), m_lineHeight),
                         palette().brush(QPalette::Highlight));
    flush(glyphs, positions, textColor);
    flush(selectedGlyphs, selectedPositions, selectedColor);
}

QRect EditView::caretRect()
{
    const auto line = static_cast<int>(m_model.caretLine());
    const int y = margin + (line - firstVisibleLine()) * m_lineHeight;
    const int x = margin - horizontalScrollBar()->value() + toPixels(m_model.caretX());
    return {x, y, caretWidth, m_lineHeight};
}

QRect EditView::characterRect(std::size_t position)
{
    edit::DisplayLines& display = m_model.display();
    const std::size_t line = display.lineOf(std::min(position, m_model.size()));
    const int y = margin + (static_cast<int>(line) - firstVisibleLine()) * m_lineHeight;
    const int left = margin - horizontalScrollBar()->value();
    const int x = toPixels(display.xOf(line, position));
    const int next = position < display.end(line) ? toPixels(display.xOf(line, position + 1)) : x + caretWidth;
    return {left + x, y, std::max(1, next - x), m_lineHeight};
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
    const int x = point.x() - margin + horizontalScrollBar()->value();
    return m_model.display().positionAt(line, toUnits(x));
}

// --- mouse -------------------------------------------------------------------

void EditView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    const int x = p.x() - margin + horizontalScrollBar()->value();
    const edit::Extend extend = event->modifiers() & Qt::ShiftModifier ? edit::Extend::Yes : edit::Extend::No;
    m_model.moveToPoint(lineAtY(p.y()), toUnits(x), extend);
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
        m_dragTimer.start(50, this);
}

// Extends the selection to the mouse while a button drags it, scrolling
// when the mouse is past an edge.
void EditView::dragScroll()
{
    QScrollBar* v = verticalScrollBar();
    if (m_dragPoint.y() < 0)
        v->setValue(v->value() - 1);
    else if (m_dragPoint.y() > viewport()->height())
        v->setValue(v->value() + 1);
    const int x = m_dragPoint.x() - margin + horizontalScrollBar()->value();
    m_model.moveToPoint(lineAtY(m_dragPoint.y()), toUnits(x), edit::Extend::Yes);
    caretMoved();
}

void EditView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_selecting = false;
        m_dragTimer.stop();
        if (m_model.hasSelection() && QApplication::clipboard()->supportsSelection())
            QApplication::clipboard()->setText(clipboardText(m_model.selectedText()), QClipboard::Selection);
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void EditView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_model.selectWordAt(positionAt(event->position().toPoint()));
    m_selecting = false;
    caretMoved();
}

void EditView::wheelEvent(QWheelEvent* event)
{
    if (m_scrollBarsStale)
        updateScrollBars();
    QAbstractScrollArea::wheelEvent(event);
}

void EditView::focusInEvent(QFocusEvent* event)
{
    restartBlink();
    viewport()->update();
    QAbstractScrollArea::focusInEvent(event);
}

void EditView::focusOutEvent(QFocusEvent* event)
{
    m_blink.stop();
    viewport()->update();
    QAbstractScrollArea::focusOutEvent(event);
}

// --- keyboard ------------------------------------------------------------------

bool EditView::event(QEvent* event)
{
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
    return QAbstractScrollArea::event(event);
}

bool EditView::isEditingKey(QKeyEvent* event) const
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
        return mods == Qt::NoModifier || mods == Qt::ControlModifier;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return m_wantReturns || mods == Qt::ControlModifier;
    default:
        break;
    }
    if (mods == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Z:
        case Qt::Key_X:
        case Qt::Key_C:
        case Qt::Key_V:
        case Qt::Key_A:
            return true;
        default:
            return false;
        }
    }
    return typesText(*event);
}

void EditView::keyPressEvent(QKeyEvent* event)
{
    if (handleKey(event)) {
        event->accept();
        restartBlink();
    } else {
        event->ignore();
    }
}

bool EditView::handleKey(QKeyEvent* event)
{
    using edit::Move;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const edit::Extend extend = shift ? edit::Extend::Yes : edit::Extend::No;
    const auto go = [&](Move move) {
        m_model.move(move, extend, static_cast<std::size_t>(visibleLines()));
        caretMoved();
        return true;
    };
    const auto editing = [&](auto&& change) {
        if (!m_readOnly) {
            change();
            caretMoved();
        }
        return true;
    };
    if (!(mods & Qt::AltModifier)) {
        switch (event->key()) {
        case Qt::Key_Left: return go(ctrl ? Move::WordLeft : Move::Left);
        case Qt::Key_Right: return go(ctrl ? Move::WordRight : Move::Right);
        case Qt::Key_Up: return go(Move::Up);
        case Qt::Key_Down: return go(Move::Down);
        case Qt::Key_Home: return go(ctrl ? Move::DocumentStart : Move::LineStart);
        case Qt::Key_End: return go(ctrl ? Move::DocumentEnd : Move::LineEnd);
        case Qt::Key_PageUp: {
            QScrollBar* v = verticalScrollBar();
            v->setValue(v->value() - visibleLines());
            return go(Move::PageUp);
        }
        case Qt::Key_PageDown: {
            QScrollBar* v = verticalScrollBar();
            v->setValue(v->value() + visibleLines());
            return go(Move::PageDown);
        }
        case Qt::Key_Backspace:
            return ctrl ? true : editing([&] { m_model.deleteBackward(); });
        case Qt::Key_Delete:
            if (shift) {
                cut();
                return true;
            }
            return editing([&] { m_model.deleteForward(); });
        case Qt::Key_Insert:
            if (shift)
                paste();
            else if (ctrl)
                copy();
            return shift || ctrl;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Without WantReturns, Enter belongs to the window (its default
            // button); Ctrl+Enter still breaks the line.
            if (!m_wantReturns && !ctrl)
                return false;
            return editing([&] { m_model.type("\r\n"); });
        case Qt::Key_Tab:
            if (!m_wantTabs && !ctrl)
                return false;
            return editing([&] { m_model.type("\t"); });
        default:
            break;
        }
    }
    if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        switch (event->key()) {
        case Qt::Key_Z: undo(); return true;
        case Qt::Key_X: cut(); return true;
        case Qt::Key_C: copy(); return true;
        case Qt::Key_V: paste(); return true;
        case Qt::Key_A: selectAll(); return true;
        default: return false;
        }
    }
    if (!typesText(*event))
        return false;
    return editing([&] { typeText(event->text()); });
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
    caretMoved();
    event->accept();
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
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

} // namespace velmora::platform
