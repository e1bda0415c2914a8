#pragma once

#include "platform/edit/EditModel.h"

#include <QFrame>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QPixmap>

#include <array>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class QMenu;
class QScrollBar;

namespace velmora::platform {

struct FontMeasures;

// The edit control's Qt side: it shows an edit::EditModel and turns keys,
// mouse, input methods and the clipboard into its operations. Only the
// display lines in view are laid out and painted; every byte is drawn as its
// Windows-1252 character (a control character as its visible sign) from a
// 256-entry table of glyphs and advances measured once per font, with no
// shaping. Text enters only as single bytes: a character the code page lacks
// becomes "?" at once.
//
// The view is its own scroll area: a frame around a viewport that shows the
// text, each part made only when first needed. A control of a window read
// with thousands of them is one widget until it shows with some room (it then
// has its viewport), with a scroll bar only where one shows or is moved; a
// full scroll area makes six widgets and two layouts each. Left to right
// only, as every control of the program.
class EditView : public QFrame {
    Q_OBJECT

public:
    // The room between the viewport's edges and the text, in pixels.
    static constexpr int margin = 4;

    explicit EditView(QWidget* parent = nullptr);
    ~EditView() override;

    edit::EditModel& model() { return m_model; }
    const edit::EditModel& model() const { return m_model; }

    // Replaces the whole text; caret at the start, view at the top, undo
    // empty.
    void setText(std::string text);
    void setText(edit::TextBuilder&& text);
    // Caret to the start, view to the top, undo emptied: what rebuilding
    // the platform's control loses.
    void restart();
    void setWrapping(bool wrap);
    bool wrapping() const { return m_wrapping; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    void setWantReturns(bool want) { m_wantReturns = want; }
    void setWantTabs(bool want) { m_wantTabs = want; }

    // The commands of the edit control and its context menu.
    void undo();
    void cut();
    void copy();
    void paste();
    void deleteSelection();
    void selectAll();
    bool canPaste() const;
    // The context menu as the right button opens it, entries enabled as
    // they apply at this moment.
    std::unique_ptr<QMenu> createContextMenu();

    // Puts the caret at `position` with the selection from `anchor`, and
    // scrolls it into view.
    void select(std::size_t anchor, std::size_t caret);
    void ensureCaretVisible();
    // The caret to `position`, its line brought into view with room above
    // and below it (go to line).
    void goTo(std::size_t position);
    int firstVisibleLine() const;
    int visibleLines() const;
    int lineHeight() const { return m_lineHeight; }
    // Whether a large text's lines are still being laid out in the
    // background.
    bool isLayingOut() const { return m_model.display().layingOut(); }
    // The caret's rectangle in the viewport.
    QRect caretRect();
    // The input method's text being composed, shown at the caret.
    const QString& preeditText() const { return m_preedit; }
    // The display line and position under a point of the viewport.
    std::size_t positionAt(const QPoint& point);
    // The viewport rectangle of the character at `position`.
    QRect characterRect(std::size_t position);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // The scroll area's parts. The viewport shows the text and receives its
    // paint, mouse, wheel and context menu events; it is made when the view
    // first shows with some room, or at the first use. Each scroll bar is
    // made at its first use, and holds the view's position from then on.
    QWidget* viewport() const;
    QScrollBar* verticalScrollBar() const { return scrollBar(Qt::Vertical); }
    QScrollBar* horizontalScrollBar() const { return scrollBar(Qt::Horizontal); }
    // AsNeeded shows a bar while its range is not empty.
    void setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy) { setScrollBarPolicy(Qt::Vertical, policy); }
    void setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy policy) { setScrollBarPolicy(Qt::Horizontal, policy); }

    // How long a paste, cut or undo of megabytes goes before the progress
    // box shows (a third of a second); for tests.
    static void setProgressDelay(std::chrono::milliseconds delay);

signals:
    // After every change of the text, setText's included.
    void textChanged();
    // When the selected range becomes another one (its ends, not the
    // caret's side), whatever changed it: keys, mouse, commands, edits.
    void selectionChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    class Viewport;
    // The scroll area's own events and the viewport's, as a scroll area
    // takes them.
    bool frameEvent(QEvent* event);
    void makeViewport();
    bool viewportEvent(QEvent* event);
    QScrollBar* scrollBar(Qt::Orientation orientation) const;
    // A bar's value without making the bar: 0 until it is made.
    int scrollValue(Qt::Orientation orientation) const;
    void setScrollBarPolicy(Qt::Orientation orientation, Qt::ScrollBarPolicy policy);
    bool showsScrollBar(Qt::Orientation orientation) const;
    void layoutChildren();
    void scrolled(Qt::Orientation orientation, int value);
    void scrollContentsBy(int dx, int dy);

    bool handleKey(QKeyEvent* event);
    template <typename Change>
    void editing(Change&& change);
    bool isEditingKey(QKeyEvent* event) const;
    void typeText(const QString& text);
    void replaceSelectionWith(const QString& text);
    bool runLargeEdit(const std::function<std::unique_ptr<edit::EditModel::LargeEdit>()>& start, const char* text);
    void takeInput(const QInputMethodEvent* event);
    void measureFont();
    void keepViewAnchor();
    void applyWrapWidth();
    void layOutInBackground();
    void startWorkers();
    void updateScrollBars();
    void scrollBarsChanged();
    // The pixels scrolled out at the left, and the viewport's x of a
    // text x and back.
    std::int64_t scrolledX() const;
    void setScrolledX(std::int64_t pixels);
    int viewX(edit::Units x) const;
    edit::Units textX(int x) const;
    void caretMoved();
    void noteSelection();
    class PrimarySelection;
    void offerPrimarySelection();
    void edited(const edit::EditModel::Change& change);
    void repaintChangedLines(const edit::EditModel::Change& change);
    void restartBlink();
    static bool drawnAsSign(unsigned char byte);
    const QPixmap& sign(unsigned char byte, bool selected);
    void forgetSigns();
    void paintText(QPaintEvent* event);
    void layoutFailed(std::exception_ptr failure);
    void paintLine(QPainter& painter, std::size_t line, int y, std::size_t selFrom, std::size_t selTo);
    void dragScroll();
    std::size_t lineAtY(int y);

    edit::EditModel m_model;
    QWidget* m_viewport = nullptr;
    // The vertical bar first, then the horizontal one; null until made.
    mutable std::array<QScrollBar*, 2> m_bars{};
    std::array<Qt::ScrollBarPolicy, 2> m_barPolicies{Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded};
    // Each bar's value as the view last followed it.
    std::array<int, 2> m_barValues{};
    // Where both bars meet, painted as the style paints a scroll area's
    // corner; empty while at most one shows.
    QRect m_corner;
    // The font's raw form and the glyph of each byte's character as drawn
    // (0 where the font lacks it and the character is drawn as text through
    // font fallback, or as its sign), shared by every view of the font.
    const FontMeasures* m_measures = nullptr;
    int m_lineHeight = 1;
    int m_ascent = 1;
    // Underline below and strike-out above the baseline, and their width.
    int m_underlineAt = 1;
    int m_strikeOutAt = 1;
    int m_decorationWidth = 1;
    // Each sign drawn once per font and colour, plain and selected. Made at
    // the first sign drawn: even a null pixmap costs the window system an
    // object, and a window of many memos that show no sign needs none.
    using Signs = std::array<std::array<QPixmap, 256>, 2>;
    std::unique_ptr<Signs> m_signs;
    bool m_wrapping = true;
    // The pixels one step of the horizontal scroll bar moves.
    std::int64_t m_pixelsPerStep = 1;
    bool m_readOnly = false;
    bool m_wantReturns = true;
    bool m_wantTabs = false;
    bool m_caretShown = true;
    bool m_selecting = false;
    bool m_scrollBarsStale = true;
    // The bars are to be set before the next paint.
    bool m_scrollBarsDue = false;
    // A large edit is prepared or its lines laid out: the paint shows only
    // the lines known, and nothing waits for the layout.
    bool m_largeEdit = false;
    // The last paint could not lay the lines out; told, not tried again
    // until the text, the width or the font changes.
    bool m_layoutFailed = false;
    QPoint m_dragPoint;
    // A drag after a double click extends by words from this one.
    std::optional<edit::EditModel::Range> m_wordDrag;
    // The last double click, for a third click that selects the line.
    QElapsedTimer m_doubleClicked;
    QPoint m_doubleClickPoint;
    // The primary selection this view last offered, until another owner
    // takes it (the clipboard then deletes it).
    QPointer<PrimarySelection> m_primary;
    QBasicTimer m_blink;
    QBasicTimer m_dragTimer;
    // Looks whether the background layout is done.
    QBasicTimer m_layoutPoll;
    QString m_preedit;
    int m_preeditCaret = 0;
    // The place in the text that the view keeps across a new wrapping, and
    // its row in the view; the caret's place is kept with its side of a wrap.
    struct ViewAnchor {
        std::size_t position;
        int row;
        bool caret;
    };
    std::optional<ViewAnchor> m_viewAnchor;
    // Where the last paint put the caret, and the count of display lines
    // the last edit left: what a key repaints.
    QRect m_paintedCaret;
    std::size_t m_lineCountSeen = SIZE_MAX;
    // The rows of the last paint: what was in view before a resize.
    int m_rowsShown = 1;
    // The selected range last announced by selectionChanged.
    std::size_t m_notedFrom = 0;
    std::size_t m_notedTo = 0;
};

} // namespace velmora::platform
