/*
 * Drives a memo's edit view through real Qt key, mouse, wheel, input method and accessibility
 * calls, then checks the text, caret, selection, scroll position and pixels that result. Each test
 * builds a ShownView, puts text in through the memo, places the caret with select(), sends its
 * events and reads the state back from the view's model; tables of cases give the start and the
 * expected end. Positions are byte offsets into single-byte text, where CR LF takes two positions
 * but is crossed or deleted as one. The scroll bar style decides the wrapping: ssBoth leaves lines
 * unwrapped, ssVertical wraps them at the view's width.
 */
#include "platform/widgets/qt/QtConvert.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/qt/EditView.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QImage>
#include <QWheelEvent>
#include <QStyleHints>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmora::platform;

namespace {

// The edit view of a memo shown on its own, with the keyboard focus.
struct ShownView {
    // Declared before view, which is bound to this memo's widget: members are initialised in the
    // order of their declaration.
    TMemo memo{nullptr};
    // A reference into the memo, not a second owner. The memo's widget has to be an EditView, as
    // the result of the cast is dereferenced at once.
    EditView& view = *qobject_cast<EditView*>(memo.widget());

    // The default gives unwrapped lines; tests about wrapping pass ssVertical.
    explicit ShownView(ScrollStyle bars = ssBoth)
    {
        memo.setScrollBars(bars);
        view.resize(300, 200);
        view.show();
        view.activateWindow();
        view.setFocus();
        // Lets the show, activation and focus events be handled before a test sends its first key.
        QApplication::processEvents();
    }
    // The moving end of the selection. It equals anchor() when nothing is selected, and lies
    // before it after a backward selection.
    std::size_t caret() const { return view.model().caret(); }
    std::size_t anchor() const { return view.model().anchor(); }
    // A point at the left edge of the character or one pixel inside it, at mid height, so that a
    // click there puts the caret before the character and not after it. With a box 9 wide the
    // centre is left + 4 and 3 is taken off, giving left + 1; with 10 wide it is left + 4 - 4, the
    // edge itself.
    QPoint pointOf(std::size_t position) { return view.characterRect(position).center() - QPoint(view.characterRect(position).width() / 2 - 1, 0); }
};

// One key press: the caret starts at from with nothing selected, and caret and anchor are the ends
// expected afterwards. Without Shift the two are equal; with Shift the anchor stays at from.
struct KeyCase {
    const char* what;
    std::size_t from;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::size_t caret;
    std::size_t anchor;
};

// Three lines of "one two  three", unwrapped (the same letters above each
// other, so that a vertical move's column is the same in any font): every
// move key, with and without Shift, through the real key events.
TEST(EditViewKeys, MoveTheCaretAndExtendTheSelection)
{
    // Each line has 14 characters and a two-byte break, so the lines start at 0, 16 and 32 and the
    // text ends at 46. Down from 2 therefore gives 2 + 16 = 18. The view is tall enough for all
    // three lines, so Page Down from 1 stops on the last one, at 32 + 1 = 33.
    const KeyCase cases[] = {
        {"right", 0, Qt::Key_Right, Qt::NoModifier, 1, 1},
        {"right over a line break", 14, Qt::Key_Right, Qt::NoModifier, 16, 16},
        {"left over a line break", 16, Qt::Key_Left, Qt::NoModifier, 14, 14},
        {"ctrl+right", 0, Qt::Key_Right, Qt::ControlModifier, 4, 4},
        {"ctrl+left", 11, Qt::Key_Left, Qt::ControlModifier, 9, 9},
        {"home", 11, Qt::Key_Home, Qt::NoModifier, 0, 0},
        {"end", 2, Qt::Key_End, Qt::NoModifier, 14, 14},
        {"down", 2, Qt::Key_Down, Qt::NoModifier, 18, 18},
        {"up", 18, Qt::Key_Up, Qt::NoModifier, 2, 2},
        {"ctrl+home", 20, Qt::Key_Home, Qt::ControlModifier, 0, 0},
        {"ctrl+end", 3, Qt::Key_End, Qt::ControlModifier, 46, 46},
        {"page down", 1, Qt::Key_PageDown, Qt::NoModifier, 33, 33},
        {"page up", 33, Qt::Key_PageUp, Qt::NoModifier, 1, 1},
        {"shift+right", 0, Qt::Key_Right, Qt::ShiftModifier, 1, 0},
        {"shift+end", 4, Qt::Key_End, Qt::ShiftModifier, 14, 4},
        {"shift+ctrl+left", 11, Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier, 9, 11},
        {"shift+ctrl+end", 4, Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier, 46, 4},
        {"shift+down", 2, Qt::Key_Down, Qt::ShiftModifier, 18, 2},
        {"shift+page down", 1, Qt::Key_PageDown, Qt::ShiftModifier, 33, 1},
        {"shift+home", 20, Qt::Key_Home, Qt::ShiftModifier, 16, 20},
    };
    // One view serves all the cases, since these keys leave the text as it is.
    ShownView shown;
    shown.memo.setText("one two  three\r\none two  three\r\none two  three");
    for (const KeyCase& c : cases) {
        // Sets both ends, so a selection left by the previous case cannot leak into this one.
        shown.view.select(c.from, c.from);
        QTest::keyClick(&shown.view, c.key, c.modifiers);
        EXPECT_EQ(shown.caret(), c.caret) << c.what;
        EXPECT_EQ(shown.anchor(), c.anchor) << c.what;
    }
}

// One key press that may change the text: the caret's start and the whole text expected
// afterwards. A case whose text equals the starting text says that the view must leave that key
// alone.
struct EditKeyCase {
    const char* what;
    std::size_t from;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::string text;
};

TEST(EditViewKeys, EditTheText)
{
    // In "ab\r\nbc" the break fills positions 2 and 3. Backspace at 4 and Delete at 2 must both
    // take the CR and the LF together; removing one byte would leave half a break in the document.
    const EditKeyCase cases[] = {
        {"backspace", 2, Qt::Key_Backspace, Qt::NoModifier, "a\r\nbc"},
        {"backspace joins lines", 4, Qt::Key_Backspace, Qt::NoModifier, "abbc"},
        {"delete joins lines", 2, Qt::Key_Delete, Qt::NoModifier, "abbc"},
        {"enter breaks the line with CR LF", 1, Qt::Key_Return, Qt::NoModifier, "a\r\nb\r\nbc"},
        {"a letter", 0, Qt::Key_X, Qt::NoModifier, "xab\r\nbc"},
        {"tab is left to the window", 0, Qt::Key_Tab, Qt::NoModifier, "ab\r\nbc"},
        {"ctrl+tab types a tab", 0, Qt::Key_Tab, Qt::ControlModifier, "\tab\r\nbc"},
        {"alt+letter is the menu's", 0, Qt::Key_F, Qt::AltModifier, "ab\r\nbc"},
    };
    for (const EditKeyCase& c : cases) {
        // A new view for each case, because the keys change the text and Tab may take the focus
        // away.
        ShownView shown;
        shown.memo.setText("ab\r\nbc");
        shown.view.select(c.from, c.from);
        QTest::keyClick(&shown.view, c.key, c.modifiers);
        EXPECT_EQ(shown.memo.text(), c.text) << c.what;
    }
}

// Typing, then Ctrl+Z, then Ctrl+Z again: the typing goes as one step and
// comes back.
TEST(EditViewKeys, UndoKeyTakesTheTypingBackAndRedoesIt)
{
    ShownView shown;
    // Setting the text is not itself a step to undo: the first Ctrl+Z must stop at "x" and not go
    // back to the empty memo.
    shown.memo.setText("x");
    shown.view.select(1, 1);
    QTest::keyClicks(&shown.view, "abc");
    QTest::keyClick(&shown.view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shown.memo.text(), "x");
    // The undo has a single level that swaps back and forth, so a second Ctrl+Z acts as redo.
    QTest::keyClick(&shown.view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shown.memo.text(), "xabc");
}

TEST(EditViewMouse, ClickDragAndDoubleClickSelect)
{
    ShownView shown;
    // "tout" fills 8 to 11, the line break 21 and 22, and the second line starts at 23, so
    // position 26 is its fourth letter.
    shown.memo.setText("Bonjour tout le monde\r\nseconde ligne");
    QTest::mouseClick(shown.view.viewport(), Qt::LeftButton, Qt::NoModifier, shown.pointOf(3));
    EXPECT_EQ(shown.caret(), 3u);
    EXPECT_FALSE(shown.view.model().hasSelection());

    // A Shift click moves the caret and leaves the anchor where the plain click put it, here
    // across a line break.
    QTest::mouseClick(shown.view.viewport(), Qt::LeftButton, Qt::ShiftModifier, shown.pointOf(26));
    EXPECT_EQ(shown.anchor(), 3u);
    EXPECT_EQ(shown.caret(), 26u);

    // The press sets the anchor and the move carries the caret along: 8 to 15 covers "tout le".
    QTest::mousePress(shown.view.viewport(), Qt::LeftButton, Qt::NoModifier, shown.pointOf(8));
    QTest::mouseMove(shown.view.viewport(), shown.pointOf(15));
    QTest::mouseRelease(shown.view.viewport(), Qt::LeftButton, Qt::NoModifier, shown.pointOf(15));
    EXPECT_EQ(shown.anchor(), 8u);
    EXPECT_EQ(shown.caret(), 15u);

    // Position 10 is inside "tout". The double click takes the word without the blank after it,
    // unlike the word unit that screen readers are given.
    QTest::mouseDClick(shown.view.viewport(), Qt::LeftButton, Qt::NoModifier, shown.pointOf(10));
    EXPECT_EQ(shown.view.model().selectedText(), "tout");
}

TEST(EditViewMouse, WheelScrollsTheView)
{
    ShownView shown;
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "ligne " + std::to_string(i) + "\r\n";
    shown.memo.setText(text);
    const QPoint at = shown.view.viewport()->rect().center();
    // An angle delta of -120 is one notch of an ordinary wheel, 15 degrees in eighths of a degree,
    // turned towards the user, which scrolls down.
    QWheelEvent wheel(at, shown.view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(shown.view.viewport(), &wheel);
    EXPECT_GT(shown.view.firstVisibleLine(), 0);
    EXPECT_EQ(shown.caret(), 0u) << "the wheel moves the view, not the caret";
}

// Without wrapping a long line scrolls sideways and the caret is kept in
// view; with wrapping the same line fits the width and nothing scrolls.
TEST(EditViewScrollBars, WrappingFollowsTheHorizontalBar)
{
    // There is no blank in the line, so with wrapping on it has to be broken inside the word.
    const std::string line(400, 'm');
    ShownView unwrapped(ssBoth);
    unwrapped.memo.setText(line);
    QApplication::processEvents();
    EXPECT_GT(unwrapped.view.horizontalScrollBar()->maximum(), 0);
    QTest::keyClick(&unwrapped.view, Qt::Key_End);
    EXPECT_GT(unwrapped.view.horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(unwrapped.view.viewport()->rect().contains(unwrapped.view.caretRect()));

    ShownView wrapped(ssVertical);
    wrapped.memo.setText(line);
    EXPECT_EQ(wrapped.view.horizontalScrollBar()->maximum(), 0);
    // Counts display lines: the text has no line break, so anything above 1 comes from the
    // wrapping.
    EXPECT_GT(wrapped.memo.lineCount(), 5);
    // Ctrl+End and not End, which with wrapping on is about the display line and could leave the
    // caret on the first one.
    QTest::keyClick(&wrapped.view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(wrapped.view.viewport()->rect().contains(wrapped.view.caretRect()));
}

// The situation to set up before the menu is built, and whether each entry is then enabled, in
// menu order with the separators left out.
struct MenuState {
    const char* what;
    bool selection;
    bool undo;
    bool clipboard;
    bool readOnly;
    std::vector<bool> enabled;
};

// The French entries of the edit control's menu, each enabled as it
// applies, and each doing what it says.
TEST(EditViewMenu, OffersItsEntriesAsTheyApply)
{
    // Undo is off in the first row although the text has just been set: only typing gives
    // something to take back. The read-only row has both a selection and a full clipboard, so that
    // Cut, Paste and Delete can be off for no other reason than the read-only state.
    const MenuState states[] = {
        // Annuler, Couper, Copier, Coller, Supprimer, Selectionner tout
        {"nothing to do", false, false, false, false, {false, false, false, false, false, true}},
        {"a selection", true, false, false, false, {false, true, true, false, true, true}},
        {"after typing, clipboard full", false, true, true, false, {true, false, false, true, false, true}},
        {"read-only", true, false, true, true, {false, false, true, false, false, true}},
    };
    for (const MenuState& s : states) {
        ShownView shown;
        shown.memo.setText("abc");
        // The clipboard belongs to the application and outlives the view, so the text put there by
        // one state has to be cleared for the next.
        QApplication::clipboard()->clear();
        if (s.clipboard)
            QApplication::clipboard()->setText(QStringLiteral("x"));
        if (s.undo) {
            shown.view.select(3, 3);
            QTest::keyClicks(&shown.view, "d");
        }
        if (s.selection)
            shown.view.select(0, 1);
        // Set after the typing and before the menu is created, as the menu's entries take their
        // state when it is built.
        shown.memo.setReadOnly(s.readOnly);
        const std::unique_ptr<QMenu> menu = shown.view.createContextMenu();
        QStringList texts;
        std::vector<bool> enabled;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            // The ampersand marks the mnemonic letter and is not part of the text shown.
            texts << a->text().remove(QLatin1Char('&'));
            enabled.push_back(a->isEnabled());
        }
        EXPECT_EQ(texts, (QStringList{"Annuler", "Couper", "Copier", "Coller", "Supprimer", QString::fromUtf16(u"S\u00E9lectionner tout")}))
            << s.what;
        EXPECT_EQ(enabled, s.enabled) << s.what;
    }
}

TEST(EditViewMenu, SupprimerDeletesTheSelectionAsOneUndoStep)
{
    ShownView shown;
    shown.memo.setText("abcdef");
    // Selects "bcd", positions 1 to 3; the caret at 4 stands before "e", which stays.
    shown.view.select(1, 4);
    const std::unique_ptr<QMenu> menu = shown.view.createContextMenu();
    for (QAction* a : menu->actions()) {
        if (a->text() == QStringLiteral("&Supprimer"))
            a->trigger();
    }
    EXPECT_EQ(shown.memo.text(), "aef");
    shown.memo.undo();
    EXPECT_EQ(shown.memo.text(), "abcdef");
}

// Sends one input method event to target. The preedit is the text still being composed and
// replaces what was composed before, so an empty one ends the composition; the commit string is
// what enters the document.
void sendInputMethod(QWidget* target, const QString& preedit, const QString& commit)
{
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QApplication::sendEvent(target, &event);
}

// A dead key as input methods deliver it: "^" first as text being
// composed, shown at the caret but not yet in the document; then "e" turns
// it into the committed "ê".
TEST(EditViewInputMethod, DeadKeyComposesThroughPreeditAndCommit)
{
    ShownView shown;
    shown.memo.setText("t");
    shown.view.select(1, 1);
    // Qt asks this before it lets an input method work with a widget, so a false answer would stop
    // dead keys.
    EXPECT_TRUE(shown.view.inputMethodQuery(Qt::ImEnabled).toBool());
    sendInputMethod(&shown.view, QStringLiteral("^"), QString());
    EXPECT_EQ(shown.view.preeditText(), QStringLiteral("^"));
    EXPECT_EQ(shown.memo.text(), "t");
    sendInputMethod(&shown.view, QString(), QString::fromUtf16(u"\u00EA"));
    EXPECT_EQ(shown.view.preeditText(), QString());
    EXPECT_EQ(shown.memo.text(), "t\xEA");
    // Input methods are answered in Unicode while the memo holds the single byte 0xEA. Each byte
    // is one UTF-16 unit here, so the cursor position 2 means the same in both.
    EXPECT_EQ(shown.view.inputMethodQuery(Qt::ImSurroundingText).toString(), QString::fromUtf16(u"t\u00EA"));
    EXPECT_EQ(shown.view.inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
    EXPECT_TRUE(shown.view.inputMethodQuery(Qt::ImCursorRectangle).toRect().isValid());

    // A commit the code page cannot hold is "?" like any typed character.
    sendInputMethod(&shown.view, QString(), QString::fromUtf16(u"\u0416"));
    EXPECT_EQ(shown.memo.text(), "t\xEA?");
}

// What a screen reader reads: the text, the caret and the selection, and
// it can move the caret and edit through the same single-byte door.
TEST(EditViewAccessibility, ReadsTextCaretAndSelection)
{
    ShownView shown;
    shown.memo.setText("caf\xE9\r\nligne");
    shown.view.select(1, 4);
    // Qt keeps and owns the interface, so the test does not delete it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&shown.view);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible->state().multiLine);
    QAccessibleTextInterface* text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    // Four characters, two for the line break and five for "ligne": a screen reader's offsets are
    // the same as the memo's byte positions.
    EXPECT_EQ(text->characterCount(), 11);
    EXPECT_EQ(text->text(0, 4), QString::fromUtf16(u"caf\u00E9"));
    EXPECT_EQ(accessible->text(QAccessible::Value), QString::fromUtf16(u"caf\u00E9\r\nligne"));
    EXPECT_EQ(text->cursorPosition(), 4);
    ASSERT_EQ(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 4);

    // Moving the cursor drops the selection, so caret and anchor are both 7 afterwards.
    text->setCursorPosition(7);
    EXPECT_EQ(shown.caret(), 7u);
    EXPECT_EQ(text->selectionCount(), 0);
    const QRect rect = text->characterRect(7);
    // Aims at the left edge of the character, as pointOf() does. Both calls use screen
    // coordinates, so the rectangle can be handed straight back.
    EXPECT_EQ(text->offsetAtPoint(rect.center() - QPoint(rect.width() / 2 - 1, 0)), 7);

    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    editable->insertText(0, QString::fromUtf16(u"\u0416\u00E9"));
    // The literal is split after \xE9 because a hex escape takes in every hex digit that follows,
    // and c, a and f are hex digits.
    EXPECT_EQ(shown.memo.text(), "?\xE9" "caf\xE9\r\nligne");
}

// Screen readers' queries by unit: lines are display lines with wrapping
// on, paragraphs text lines, words carry their blanks; before and after
// give the neighbouring unit; a line of megabytes answers with a bounded
// stretch around the offset.
TEST(EditViewAccessibility, AnswersByUnitFromAroundTheOffset)
{
    ShownView shown(ssVertical);
    // A narrow view and a fixed-width font, so that the line wraps after two words.
    shown.view.resize(120, 200);
    shown.memo.font().setName("DejaVu Sans Mono");
    shown.memo.font().setHeight(-12);
    // "aaaa bbbb cccc dddd" wraps into lines of two words at this width.
    shown.memo.setText("aaaa bbbb cccc dddd\r\nfin");
    QApplication::processEvents();
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&shown.view)->textInterface();
    // The cases below need the second and third display lines. Their starts are read from the
    // model and not written as numbers, since they depend on the font's measures.
    ASSERT_GT(shown.view.model().display().count(), 2u);
    const std::size_t second = shown.view.model().display().start(1);
    const std::size_t third = shown.view.model().display().start(2);
    const std::string whole = shown.memo.text();
    enum Which { At, Before, After };
    // The offset picks a unit, which tells whether that unit or a neighbour is wanted, and from
    // and to bound the answer, to excluded. Line break: 19 and 20; "fin": 21 to 23; end of the
    // text: 24. The word at 6 is "bbbb" with its blank, 5 to 10, so the one before is 0 to 5 and
    // the one after 10 to 15.
    const struct {
        const char* what;
        Which which;
        int offset;
        QAccessible::TextBoundaryType boundary;
        std::size_t from;
        std::size_t to;
    } cases[] = {
        {"the character", At, 2, QAccessible::CharBoundary, 2, 3},
        {"a line break as one character", At, 19, QAccessible::CharBoundary, 19, 21},
        {"the word and its blank", At, 6, QAccessible::WordBoundary, 5, 10},
        {"the word before", Before, 6, QAccessible::WordBoundary, 0, 5},
        {"the word after", After, 6, QAccessible::WordBoundary, 10, 15},
        {"the display line", At, static_cast<int>(second), QAccessible::LineBoundary, second, third},
        {"the display line before", Before, static_cast<int>(second), QAccessible::LineBoundary, 0, second},
        {"the text line", At, 6, QAccessible::ParagraphBoundary, 0, 21},
        {"the text line after", After, 6, QAccessible::ParagraphBoundary, 21, 24},
        {"nothing after the last line", After, 22, QAccessible::LineBoundary, 24, 24},
    };
    for (const auto& c : cases) {
        int start = -1;
        int end = -1;
        const QString got = c.which == At     ? text->textAtOffset(c.offset, c.boundary, &start, &end)
                            : c.which == Before ? text->textBeforeOffset(c.offset, c.boundary, &start, &end)
                                                : text->textAfterOffset(c.offset, c.boundary, &start, &end);
        EXPECT_EQ(start, static_cast<int>(c.from)) << c.what;
        EXPECT_EQ(end, static_cast<int>(c.to)) << c.what;
        // Comparing UTF-8 with the memo's bytes works because this text is plain ASCII.
        EXPECT_EQ(got.toStdString(), whole.substr(c.from, c.to - c.from)) << c.what;
    }

    // Turns wrapping off, so that the five million letters form a single display line and the
    // limit on the answer is what cuts it.
    shown.memo.setScrollBars(ssBoth);
    shown.memo.setText(std::string(5'000'000, 'a'));
    int start = -1;
    int end = -1;
    const QString line = text->textAtOffset(2'500'000, QAccessible::LineBoundary, &start, &end);
    EXPECT_LE(line.size(), 1 << 16);
    EXPECT_LE(start, 2'500'000);
    EXPECT_GT(end, 2'500'000);
    EXPECT_EQ(line.size(), end - start);

    // The value of a document of megabytes: the stretch around the caret,
    // never half a line break.
    std::string lines;
    // Each line carries its own offset as its number, so no two are alike and a stretch of them
    // can be found at one place only.
    while (lines.size() < 3'000'000)
        lines += "ligne " + std::to_string(lines.size()) + "\r\n";
    shown.memo.setText(lines);
    const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&shown.view);
    for (const std::size_t caret : {std::size_t{0}, lines.size() / 2, lines.size()}) {
        shown.view.select(caret, caret);
        // Converted back to single bytes, so that its length and place can be compared with
        // offsets in lines.
        const std::string value = velmora::platform::fromQString(accessible->text(QAccessible::Value));
        EXPECT_LE(value.size(), 1u << 16) << caret;
        // The stretch may give up one character at either end so as not to split a CR LF, which
        // leaves 65534 to 65536.
        EXPECT_GE(value.size(), (1u << 16) - 2) << caret;
        // The stretch holds the caret and is at most 65536 long, so it cannot start earlier than
        // that before the caret. Near the start the search begins at 0, as the unsigned
        // subtraction would wrap round.
        const std::size_t at = lines.find(value, caret > (1u << 16) ? caret - (1u << 16) : 0);
        ASSERT_NE(at, std::string::npos) << caret;
        EXPECT_LE(at, caret) << caret;
        EXPECT_GE(at + value.size(), caret) << caret;
        EXPECT_NE(value.front(), '\n') << caret;
        EXPECT_NE(value.back(), '\r') << caret;
    }
}

} // namespace

namespace {

// The memo's font is measured again when it changes: a larger font wraps a
// line into more display lines and makes them taller; its colour draws the
// text and the memo's Color the ground.
TEST(EditViewFont, FontAndColoursReachTheLayoutAndThePaint)
{
    ShownView shown(ssVertical);
    // Two words with one blank between them, so that the small font needs few display lines and
    // the large one more.
    shown.memo.setText(std::string(30, 'm') + " " + std::string(30, 'm'));
    shown.memo.font().setName("DejaVu Sans");
    shown.memo.font().setHeight(-10);
    QApplication::processEvents();
    const int small = shown.memo.lineCount();
    const int smallHeight = shown.view.lineHeight();
    shown.memo.font().setHeight(-24);
    QApplication::processEvents();
    EXPECT_GT(shown.memo.lineCount(), small);
    EXPECT_GT(shown.view.lineHeight(), smallHeight);

    shown.memo.setColor(0x00FFFF); // yellow, as blue-green-red
    shown.memo.font().setColor(0x0000FF); // red
    QImage image(shown.view.viewport()->size(), QImage::Format_RGB32);
    shown.view.viewport()->render(&image);
    // Three pixels in from the bottom right corner there is no text, so the pixel shows the
    // ground.
    EXPECT_EQ(QColor(image.pixel(image.width() - 3, image.height() - 3)), QColor(Qt::yellow));
    bool red = false;
    const QRect first = shown.view.characterRect(0);
    for (int y = first.top(); y <= first.bottom() && !red; ++y) {
        // Looks for one pixel of the first letter that is nearly pure red. The yellow ground is
        // also high in red, so the green limit is what tells them apart; blended edge pixels fall
        // in between and are passed over.
        for (int x = first.left(); x <= first.right() && !red; ++x)
            red = QColor(image.pixel(x, y)).red() > 200 && QColor(image.pixel(x, y)).green() < 60;
    }
    EXPECT_TRUE(red) << "the text is not drawn in the font's colour";
}

} // namespace

namespace {

// 2000 lines of words, each wrapping into one to four display lines at the
// widths below, so that a new width moves every later display line.
std::string wrappedLines()
{
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        text += "ligne " + std::to_string(i);
        for (int w = 0; w < i % 23; ++w)
            text += " mot";
        text += "\r\n";
    }
    return text;
}

} // namespace

// With wrapping on, a resize or a new font keeps the view on the same
// text: the caret stays in view at its row when it was in view, and
// otherwise the first character in view stays the first.
TEST(EditViewWrapping, ResizeAndFontChangeKeepThePlace)
{
    // The steps run one after another on the same view, so each starts from the place the previous
    // one left: wider, narrower, a much larger font, and back.
    const struct {
        const char* what;
        QSize size;
        int fontHeight;
        SetMask style;
    } steps[] = {
        {"600 x 400", {600, 400}, -13, 0},
        {"1200 x 700", {1200, 700}, -13, 0},
        {"250 x 300", {250, 300}, -13, 0},
        {"a 40 px bold italic font", {250, 300}, -40, (SetMask{1} << fsBold) | (SetMask{1} << fsItalic)},
        {"back to 13 px", {250, 300}, -13, 0},
    };
    const std::string text = wrappedLines();
    for (const bool caretInView : {true, false}) {
        ShownView shown(ssVertical);
        shown.memo.font().setHeight(-13);
        shown.memo.setText(text);
        shown.view.resize(400, 300);
        QApplication::processEvents();
        // The number is high so that thousands of display lines lie before the caret and shift
        // with every new width.
        const std::size_t caret = text.find("ligne 1837");
        shown.view.select(caret, caret);
        QApplication::processEvents();
        if (!caretInView) {
            // Scrolls up without moving the caret, which is then left far below the view.
            shown.view.verticalScrollBar()->setValue(shown.view.firstVisibleLine() - 500);
            QApplication::processEvents();
        }
        // The first character in view, taken just inside the top left corner.
        std::size_t firstShown = shown.view.positionAt(QPoint(5, 5));
        for (const auto& step : steps) {
            shown.view.resize(step.size);
            shown.memo.font().setHeight(step.fontHeight);
            shown.memo.font().setStyle(step.style);
            QApplication::processEvents();
            shown.view.viewport()->repaint();
            const QRect caretBox = shown.view.caretRect();
            if (caretInView) {
                EXPECT_TRUE(shown.view.viewport()->rect().contains(caretBox)) << step.what;
            } else {
                const std::size_t first = shown.view.positionAt(QPoint(5, 5));
                // Compares display lines and not positions: after a new wrap the old first
                // character may stand in the middle of the top line.
                EXPECT_EQ(shown.view.model().display().lineOf(first), shown.view.model().display().lineOf(firstShown))
                    << step.what;
                // Keeping the place must not turn into scrolling to a caret that was out of view.
                EXPECT_FALSE(shown.view.viewport()->rect().intersects(caretBox)) << step.what;
                // The next step is measured from what is shown now, which may start a few
                // characters earlier or later.
                firstShown = first;
            }
            EXPECT_EQ(shown.caret(), caret) << step.what;
        }
    }
}

// The habits of a Linux desktop, through real mouse and key events: a
// third click selects the line with its break, a drag after a double
// click extends by whole words either way, Ctrl+Backspace and Ctrl+Delete
// delete by words (one undo step), Shift+wheel scrolls sideways.
TEST(EditViewHabits, TripleClickAndDragByWords)
{
    ShownView shown;
    shown.memo.setText("un deux\r\ntrois quatre\r\ncinq");
    QWidget* viewport = shown.view.viewport();
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, shown.pointOf(11));
    // One more click at the same point within the double click interval counts as the third. It
    // selects 9 to 23, the line and its CR LF.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, shown.pointOf(11));
    EXPECT_EQ(shown.view.model().selectedText(), "trois quatre\r\n");

    // Waits until the interval has passed, so that the next press starts a new count of clicks.
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    // The double click at 4 selects "deux", 3 to 7. Dragging forwards to 17 keeps the anchor at 3
    // and takes the caret to 21, the end of "quatre"; dragging back to 1 moves the anchor to the
    // word's other end, 7, so that "deux" stays selected whole.
    const struct {
        const char* what;
        std::size_t to;
        std::size_t anchor;
        std::size_t caret;
    } drags[] = {
        {"forwards into a word", 17, 3, 21},
        {"backwards into a word", 1, 7, 0},
    };
    for (const auto& drag : drags) {
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, shown.pointOf(4));
        // A move names no button as its cause but reports the left one as held, which is what
        // makes it a drag.
        QMouseEvent move(QEvent::MouseMove, shown.pointOf(drag.to), viewport->mapToGlobal(shown.pointOf(drag.to)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, shown.pointOf(drag.to));
        EXPECT_EQ(shown.anchor(), drag.anchor) << drag.what;
        EXPECT_EQ(shown.caret(), drag.caret) << drag.what;
    }
}

TEST(EditViewHabits, CtrlBackspaceAndCtrlDeleteDeleteByWords)
{
    // "deux" fills 3 to 6, two blanks follow, and the break is at 14 and 15. Both keys take the
    // blanks next to the caret and then the word beyond them: Ctrl+Backspace at 9 deletes 3 to 9,
    // Ctrl+Delete at 2 deletes 2 to 7. At a line's edge they take the break alone and leave the
    // neighbouring word.
    const EditKeyCase cases[] = {
        {"ctrl+backspace after a word", 7, Qt::Key_Backspace, Qt::ControlModifier, "un   trois\r\nfin"},
        {"ctrl+backspace after blanks", 9, Qt::Key_Backspace, Qt::ControlModifier, "un trois\r\nfin"},
        {"ctrl+backspace at a line's start", 16, Qt::Key_Backspace, Qt::ControlModifier, "un deux  troisfin"},
        {"ctrl+delete before blanks", 2, Qt::Key_Delete, Qt::ControlModifier, "un  trois\r\nfin"},
        {"ctrl+delete in a word", 4, Qt::Key_Delete, Qt::ControlModifier, "un d  trois\r\nfin"},
        {"ctrl+delete at a line's end", 14, Qt::Key_Delete, Qt::ControlModifier, "un deux  troisfin"},
    };
    for (const EditKeyCase& c : cases) {
        ShownView shown;
        shown.memo.setText("un deux  trois\r\nfin");
        shown.view.select(c.from, c.from);
        QTest::keyClick(&shown.view, c.key, c.modifiers);
        EXPECT_EQ(shown.memo.text(), c.text) << c.what;
        QTest::keyClick(&shown.view, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(shown.memo.text(), "un deux  trois\r\nfin") << c.what << ": not one undo step";
    }
}

TEST(EditViewHabits, ShiftWheelScrollsSideways)
{
    ShownView shown(ssBoth);
    shown.memo.setText(std::string(2000, 'm') + "\r\n" + std::string(2000, 'm'));
    const QPoint at = shown.view.viewport()->rect().center();
    // The same downward notch as for a plain scroll; the Shift modifier alone turns it sideways.
    QWheelEvent wheel(at, shown.view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::ShiftModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(shown.view.viewport(), &wheel);
    EXPECT_GT(shown.view.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(shown.view.firstVisibleLine(), 0);
}

// Shift+F10 and the menu key open the context menu at the caret.
TEST(EditViewHabits, ShiftF10OpensTheContextMenu)
{
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
        ShownView shown;
        shown.memo.setText("texte");
        QString opened;
        // Set before the key is sent, because opened is read as soon as keyClick returns: the
        // timer has to fire while the menu is open and close it.
        QTimer::singleShot(50, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                opened = popup->objectName();
                popup->close();
            }
        });
        QTest::keyClick(&shown.view, key, modifiers);
        EXPECT_EQ(opened, QStringLiteral("VelmoraEditMenu")) << key;
    }
}

// Go to line with wrapping on brings the line into view with room above
// and below it, from above and from below.
TEST(EditViewHabits, GoToLineLeavesRoomAroundTheLine)
{
    ShownView shown(ssVertical);
    shown.memo.setText(wrappedLines());
    QApplication::processEvents();
    // From the top down to 1500, back up to 300, then down to 2600. The last is more than the 2000
    // lines of the text, as the numbers count display lines.
    for (const int line : {1500, 300, 2600}) {
        shown.memo.setCaretToLine(line);
        QApplication::processEvents();
        // The caret's row within the view, 0 being the top one. With 12 visible rows it has to be
        // from 3 to 8, which leaves a quarter of the view free on either side.
        const int row = static_cast<int>(shown.view.model().caretLine()) - shown.view.firstVisibleLine();
        const int rows = shown.view.visibleLines();
        EXPECT_GE(row, rows / 4) << line;
        EXPECT_LT(row, rows - rows / 4) << line;
    }
}
