#include "platform/model/IdentTables.h"
#include "platform/widgets/TMemo.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QAbstractTextDocumentLayout>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmora::platform;

namespace {

QPlainTextEdit* editOf(TMemo& memo) { return qobject_cast<QPlainTextEdit*>(memo.widget()); }

// Types each character as a key press carrying it, as a keyboard layout
// that has the character would; QTest's own key clicks know only Latin-1.
void typeText(QWidget* target, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(target, &release);
        i += length - 1;
    }
}

// A memo shown on its own, so that it has a width to wrap at and can take
// the keyboard focus.
struct ShownMemo {
    TMemo memo{nullptr};
    ShownMemo()
    {
        QWidget* w = memo.widget();
        w->resize(240, 200);
        w->show();
        w->activateWindow();
        w->setFocus();
        QApplication::processEvents();
    }
    QPlainTextEdit* edit() { return editOf(memo); }
};

std::string upperBytes()
{
    std::string bytes;
    for (int b = 0x80; b <= 0xFF; ++b)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}

std::string controlAndAscii()
{
    std::string bytes;
    for (int b = 1; b < 0x80; ++b) {
        if (b != '\r' && b != '\n')
            bytes.push_back(static_cast<char>(b));
    }
    return bytes;
}

struct TextCase {
    const char* what;
    std::string in;
    std::string out;
};

// Each case would catch a line-end rule applied wrongly, or a byte that does
// not survive the trip through the widget.
const std::vector<TextCase> textCases = {
    // line ends
    {"empty", "", ""},
    {"CR LF", "a\r\nb", "a\r\nb"},
    {"lone LF", "a\nb", "a\r\nb"},
    {"lone CR", "a\rb", "a\r\nb"},
    {"mixed", "a\r\r\nb\n\rc", "a\r\n\r\nb\r\n\r\nc"},
    {"final break kept", "end\r\n", "end\r\n"},
    {"only breaks", "\n\n", "\r\n\r\n"},
    // bytes
    {"upper half", upperBytes(), upperBytes()},
    {"controls and ASCII", controlAndAscii(), controlAndAscii()},
    {"no-break space", "a\xA0" "b", "a\xA0" "b"},
    {"zero bytes", std::string("a\0b\0", 4), std::string("a\0b\0", 4)},
};

TEST(MemoText, RoundTripsLineEndsAndEveryByte)
{
    TMemo memo(nullptr);
    for (const TextCase& c : textCases) {
        memo.setText(c.in);
        EXPECT_EQ(memo.text(), c.out) << c.what;
    }
}

// The zero byte must be visible in the control, not cut the text short.
TEST(MemoText, ShowsZeroByteAsVisibleMark)
{
    TMemo memo(nullptr);
    memo.setText(std::string("a\0b", 3));
    EXPECT_EQ(editOf(memo)->toPlainText(), QString::fromUtf16(u"a\u2400b"));
}

// The document is shown through the system code page even when the font
// names another character set: C7 stays C cedilla, not an Arabic letter.
TEST(MemoText, IgnoresFontCharsetForTheDocument)
{
    TMemo memo(nullptr);
    memo.font().setCharset(charsets::ARABIC_CHARSET);
    memo.setText("\xC7");
    EXPECT_EQ(editOf(memo)->toPlainText(), QString::fromUtf16(u"\u00C7"));
}

TEST(MemoText, SetTextRestartsCaretAndUndo)
{
    ShownMemo shown;
    shown.memo.setText("first");
    shown.edit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(shown.edit(), "xy");
    ASSERT_TRUE(shown.edit()->document()->isUndoAvailable());
    shown.memo.setText("second\r\nline");
    EXPECT_EQ(shown.edit()->textCursor().position(), 0);
    EXPECT_FALSE(shown.edit()->document()->isUndoAvailable());
}

TEST(MemoText, RefusesTextBeyondCapacityAndKeepsItsText)
{
    TMemo memo(nullptr);
    memo.setText("kept");
    std::string huge(TMemo::capacity + 1, 'x');
    try {
        memo.setText(huge);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Text exceeds memo capacity");
    }
    EXPECT_EQ(memo.text(), "kept");
}

struct LinesCase {
    const char* what;
    std::string text;
    std::vector<std::string> lines;
};

// Without wrapping: the lines are the text's lines, a final empty one not
// counted, each cut to 4096 characters.
const std::vector<LinesCase> linesCases = {
    {"empty", "", {}},
    {"one", "a", {"a"}},
    {"final break", "a\r\n", {"a"}},
    {"one empty line", "\r\n", {""}},
    {"inner empty line", "a\r\n\r\nb", {"a", "", "b"}},
    {"long line", std::string(5000, 'x') + "\r\ny", {std::string(4096, 'x'), "y"}},
};

TEST(MemoLines, CountsAndListsLinesWithoutWrapping)
{
    TMemo memo(nullptr);
    memo.setScrollBars(ssBoth);
    for (const LinesCase& c : linesCases) {
        memo.setText(c.text);
        EXPECT_EQ(memo.lineTexts(), c.lines) << c.what;
        EXPECT_EQ(memo.lineCount(), static_cast<int>(c.lines.size())) << c.what;
    }
}

// The stream sets a memo's lines and reads them back: a single empty line
// (the hidden memo of the main window) must come back as one line.
TEST(MemoLines, StreamLinesSurviveARoundTrip)
{
    TMemo memo(nullptr);
    memo.setScrollBars(ssBoth);
    for (const std::vector<std::string>& lines :
         {std::vector<std::string>{""}, {"a", "b"}, {"", "", "x"}, {}}) {
        memo.lines().setStrings(lines);
        EXPECT_EQ(memo.lines().strings(), lines);
    }
    memo.lines().setStrings({"a", "b"});
    EXPECT_EQ(memo.text(), "a\r\nb\r\n");
}

const std::string longLine =
    "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore";

TEST(MemoLines, WrappedLinesAreTheDisplayLines)
{
    ShownMemo shown;
    shown.memo.setScrollBars(ssVertical);
    shown.memo.setText(longLine + "\r\nend");
    std::vector<std::string> lines = shown.memo.lineTexts();
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(shown.memo.lineCount(), static_cast<int>(lines.size()));
    EXPECT_EQ(lines.back(), "end");
    std::string joined;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        joined += lines[i];
    EXPECT_EQ(joined, longLine);
}

// The count of a wrapped text takes a shortcut for lines that surely fit;
// it must agree with the lines Qt's own layout makes, also for lines just
// at the edge, wide letters, tabs and spaces.
TEST(MemoLines, WrappedCountAgreesWithTheFullLayout)
{
    ShownMemo shown;
    shown.memo.setScrollBars(ssVertical);
    const std::string pieces[] = {"W", "i", "mot ", "\t", "MMMM", " ", "\xC9t\xE9", "ll"};
    std::string text;
    for (int length = 1; length < 160; ++length) {
        std::string line;
        for (int i = 0; static_cast<int>(line.size()) < length; ++i)
            line += pieces[(i * 7 + length) % 8];
        text += line + "\r\n";
    }
    shown.memo.setText(text);
    const int counted = shown.memo.lineCount();
    QTextDocument* doc = shown.edit()->document();
    int laidOut = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (!b.next().isValid() && b.length() <= 1)
            break;
        doc->documentLayout()->blockBoundingRect(b);
        laidOut += b.layout()->lineCount();
    }
    EXPECT_GT(laidOut, 159);
    EXPECT_EQ(counted, laidOut);
    EXPECT_EQ(static_cast<int>(shown.memo.lineTexts().size()), laidOut);
}

// Switching the scroll bars switches wrapping, as rebuilding the control
// would: text and focus stay, the caret goes to the start, undo is emptied.
TEST(MemoScrollBars, ModeSwitchTogglesWrappingAndRestartsCaret)
{
    struct Mode {
        ScrollStyle bars;
        bool wraps;
    };
    const Mode modes[] = {{ssBoth, false}, {ssVertical, true}, {ssHorizontal, false}, {ssNone, true}};
    ShownMemo shown;
    shown.memo.setScrollBars(ssVertical);
    const std::string text = longLine + "\r\n" + longLine;
    shown.memo.setText(text);
    for (const Mode& m : modes) {
        shown.edit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(shown.edit(), "!");
        const std::string before = shown.memo.text();
        shown.memo.setScrollBars(m.bars);
        EXPECT_EQ(shown.memo.text(), before) << m.bars;
        EXPECT_EQ(shown.edit()->lineWrapMode() == QPlainTextEdit::WidgetWidth, m.wraps) << m.bars;
        EXPECT_EQ(shown.memo.lineCount() > 2, m.wraps) << m.bars;
        EXPECT_EQ(shown.edit()->textCursor().position(), 0) << m.bars;
        EXPECT_FALSE(shown.edit()->document()->isUndoAvailable()) << m.bars;
        EXPECT_TRUE(shown.edit()->hasFocus()) << m.bars;
    }
}

TEST(MemoScrollBars, WordWrapOffNeverWraps)
{
    ShownMemo shown;
    shown.memo.setScrollBars(ssVertical);
    shown.memo.setWordWrap(false);
    shown.memo.setText(longLine);
    EXPECT_EQ(shown.memo.lineCount(), 1);
}

struct TypingCase {
    const char* what;
    QString typed;
    std::string text;
};

// Typed characters enter as single bytes: one the code page has stays,
// one it lacks becomes '?' at once.
const std::vector<TypingCase> typingCases = {
    {"euro is in the page", QString::fromUtf16(u"\u20AC"), "\x80"},
    {"e acute", QString::fromUtf16(u"\u00E9"), "\xE9"},
    {"cyrillic is not", QString::fromUtf16(u"\u0416"), "?"},
    {"among others", QString::fromUtf16(u"a\u0416b\u20ACc"), "a?b\x80" "c"},
};

TEST(MemoTyping, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    for (const TypingCase& c : typingCases) {
        ShownMemo shown;
        typeText(shown.edit(), c.typed);
        EXPECT_EQ(shown.memo.text(), c.text) << c.what;
        EXPECT_EQ(shown.edit()->textCursor().position(), static_cast<int>(c.text.size())) << c.what;
    }
}

// The replacement belongs to the typing: one undo takes both back.
TEST(MemoTyping, ReplacementIsUndoneWithTheTyping)
{
    ShownMemo shown;
    shown.memo.setText("ab");
    shown.edit()->moveCursor(QTextCursor::End);
    typeText(shown.edit(), QString::fromUtf16(u"\u0416"));
    ASSERT_EQ(shown.memo.text(), "ab?");
    shown.memo.undo();
    EXPECT_EQ(shown.memo.text(), "ab");
}

// Pasted text goes through the same door: a character outside the BMP is
// one character and becomes one '?'; line breaks become CR LF.
TEST(MemoTyping, PastedTextIsReducedToTheCodePage)
{
    ShownMemo shown;
    QApplication::clipboard()->setText(QString::fromUtf16(u"x\U0001F600y\n\u0416\u00E9"));
    shown.memo.pasteFromClipboard();
    EXPECT_EQ(shown.memo.text(), "x?y\r\n?\xE9");
}

// Text that reaches the document without passing the widget (a program's
// own cursor) is caught as well.
TEST(MemoTyping, TextInsertedBehindTheWidgetIsReducedToo)
{
    TMemo memo(nullptr);
    memo.setText("ab");
    QTextCursor cursor(editOf(memo)->document());
    cursor.setPosition(1);
    cursor.insertText(QString::fromUtf16(u"\u0416\u00E9"));
    EXPECT_EQ(memo.text(), "a?\xE9" "b");
}

TEST(MemoSelection, LineBreakCountsTwoCharacters)
{
    TMemo memo(nullptr);
    memo.setText("ab\r\ncd");
    EXPECT_EQ(memo.selLength(), 0);
    memo.selectAll();
    EXPECT_EQ(memo.selLength(), 6);
}

TEST(MemoCaret, GoesToTheStartOfALine)
{
    TMemo memo(nullptr);
    memo.setScrollBars(ssBoth);
    memo.setText("one\r\ntwo\r\nthree");
    struct Case {
        int line;
        int position;
    };
    for (Case c : {Case{0, 0}, Case{1, 4}, Case{2, 8}, Case{9, 8}, Case{-3, 0}}) {
        memo.setCaretToLine(c.line);
        EXPECT_EQ(editOf(memo)->textCursor().position(), c.position) << c.line;
    }
}

} // namespace
