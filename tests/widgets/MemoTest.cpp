#include "platform/edit/GapBuffer.h"
#include "platform/io/MemorySink.h"
#include "platform/io/MemorySource.h"
#include "platform/model/IdentTables.h"
#include "platform/widgets/qt/QtConvert.h"
#include "platform/widgets/TForm.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/qt/EditView.h"
#include "stream/StreamReader.h"
#include "stream/StreamWriter.h"
#include "tests/support/StreamBytes.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velmora::platform;

namespace {

EditView* editOf(TMemo& memo) { return qobject_cast<EditView*>(memo.widget()); }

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
    EditView* edit() { return editOf(memo); }
    void caretToEnd() { memo.select(static_cast<int>(memo.text().size()), static_cast<int>(memo.text().size())); }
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

// Whether anything is drawn in the viewport's cell of the character at
// `position`.
bool inkIn(EditView& view, std::size_t position)
{
    QImage image(view.viewport()->size(), QImage::Format_RGB32);
    view.viewport()->render(&image);
    // Inside the cell, clear of the neighbours' antialiased edges.
    const QRect cell = view.characterRect(position).adjusted(1, 0, -1, 0);
    const QRgb base = view.palette().color(QPalette::Base).rgb();
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            if (image.pixel(x, y) != base)
                return true;
        }
    }
    return false;
}

// The zero byte must be visible in the control: a sign of its own width is
// drawn, and the text is not cut short.
TEST(MemoText, ShowsZeroByteAsVisibleMark)
{
    ShownMemo shown;
    shown.memo.setText(std::string("a\0b", 3));
    EXPECT_EQ(shown.memo.text(), std::string("a\0b", 3));
    EXPECT_GT(shown.edit()->characterRect(1).width(), 2);
    EXPECT_TRUE(inkIn(*shown.edit(), 1));
    shown.memo.setText("a b");
    EXPECT_FALSE(inkIn(*shown.edit(), 1)) << "a blank shows ink: the check sees nothing";
}

// The document is shown through the system code page even when the font
// names another character set: C7 stays C cedilla, not an Arabic letter.
TEST(MemoText, IgnoresFontCharsetForTheDocument)
{
    TMemo memo(nullptr);
    memo.font().setCharset(charsets::ARABIC_CHARSET);
    memo.setText("\xC7");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(memo.widget());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->textInterface()->text(0, 1), QString::fromUtf16(u"\u00C7"));
}

TEST(MemoText, SetTextRestartsCaretAndUndo)
{
    ShownMemo shown;
    shown.memo.setText("first");
    shown.caretToEnd();
    QTest::keyClicks(shown.edit(), "xy");
    ASSERT_TRUE(shown.edit()->model().canUndo());
    shown.memo.setText("second\r\nline");
    EXPECT_EQ(shown.memo.caretPosition(), 0);
    EXPECT_FALSE(shown.edit()->model().canUndo());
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

// A stream's lines in every text form go straight into the memo's text,
// each followed by a line break: catches a form decoded other than as
// single-byte text, bytes lost at the 4096-byte refills of the reader, and a
// line break missing or doubled between lines.
TEST(MemoLines, StreamLinesOfEveryTextFormMakeTheText)
{
    using namespace velmora::test;
    const std::string longText(5000, 'L');
    const std::string lines = bytes({0x01}) + text8("court") + bytes({0x0C}) + le32(5000) + longText +
                              bytes({0x14}) + le32(9) + "caf\xC3\xA9 \xE2\x82\xAC" + bytes({0x14}) + le32(4) +
                              "\xF0\x9F\x98\x80" + bytes({0x12}) + le32(2) + bytes({0xE9, 0x00, 0x16, 0x04}) +
                              bytes({0x06, 0x00}) + text8("a\rb") + end;
    const std::string stream = signature + str("TMemo") + str("") + entry("Lines.Strings", lines) + end + end;
    TMemo memo(nullptr);
    MemorySource source(stream);
    velmora::stream::StreamReader(source).readRoot(memo);
    EXPECT_EQ(memo.text(), "court\r\n" + longText + "\r\ncaf\xE9 \x80\r\n?\r\n\xE9?\r\n\r\na\r\nb\r\n");
}

// A window that empties a memo it reads, as the main window's creation
// handler does: the memo's lines are checked, not kept.
struct DroppingWindow : TForm {
    DroppingWindow() : TForm(nullptr) {}
    bool dropsReadText(const TMemo&) const override { return true; }
};

std::string memoStream(const std::string& lines)
{
    using namespace velmora::test;
    return signature + str("TMemo") + str("") + entry("Lines.Strings", lines) + end + end;
}

// What reading the stream into `memo` fails with, or "" when it reads.
std::string readFailure(TMemo& memo, const std::string& stream)
{
    MemorySource source(stream);
    try {
        velmora::stream::StreamReader(source).readRoot(memo);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

struct DamagedLinesCase {
    const char* what;
    std::string lines;
    const char* message;
};

// Lines that are checked rather than kept fail exactly as lines that are
// read into the text: catches a text form measured but not checked, a cut
// found in one way of reading and not the other, and a capacity counted
// differently.
TEST(MemoLines, CheckedLinesFailAsReadLinesDo)
{
    using namespace velmora::test;
    const std::string wrapped = "Error reading TMemo.Lines.Strings: ";
    // Short, long and UTF-8 lines, together larger than the reader's buffer
    // and of a length that puts the buffer's ends inside lines.
    const std::string many = repeated(text8(std::string(201, 'x')) + bytes({0x0C}) + le32(300) +
                                          std::string(300, 'y') + bytes({0x14}) + le32(7) + "\xC3\xA9t\xC3\xA9 \xC3",
                                      3 * velmora::stream::StreamReader::BufferSize / 520);
    const std::vector<DamagedLinesCase> cases = {
        // ok
        {"every text form", bytes({0x01}) + text8("a") + bytes({0x0C}) + le32(300) + std::string(300, 'b') +
                                bytes({0x14}) + le32(2) + "\xC3\xA9" + bytes({0x12}) + le32(1) + bytes({0xE9, 0}) + end,
         ""},
        {"no line", bytes({0x01}) + end, ""},
        // corrupt
        {"no list", text8("a"), "Invalid property value"},
        {"a line that is no text", bytes({0x01}) + int8(5) + end, "Invalid property value"},
        {"negative length", bytes({0x01, 0x0C}) + le32(-1) + end, "Stream read error"},
        // past end
        {"cut inside a short line", bytes({0x01, 0x06, 0x05}) + "ab", "Stream read error"},
        {"cut inside a long line", bytes({0x01, 0x0C}) + le32(9000) + std::string(5000, 'c'), "Stream read error"},
        {"cut inside UTF-8", bytes({0x01, 0x14}) + le32(4) + "\xC3", "Stream read error"},
        {"cut inside UTF-16", bytes({0x01, 0x12}) + le32(2) + bytes({0x41, 0}), "Stream read error"},
        // The list's end is missing: the ends of the record close it, and the
        // record's own end is then missing.
        {"no list end", bytes({0x01}) + text8("a"), "bare"},
        // The same after more lines than the reader reads ahead at once, some
        // of them across the end of what it has read ahead.
        {"many lines", bytes({0x01}) + many + end, ""},
        {"many lines, then one that is no text", bytes({0x01}) + many + int8(5) + end, "Invalid property value"},
        {"many lines, then a negative length", bytes({0x01}) + many + bytes({0x14}) + le32(-1) + end,
         "Stream read error"},
        {"many lines, then a cut inside a long line", bytes({0x01}) + many + bytes({0x0C}) + le32(900000) + "c",
         "Stream read error"},
        {"many lines, then UTF-16", bytes({0x01}) + many + bytes({0x12}) + le32(1) + bytes({0xE9, 0}) + end, ""},
        {"many lines, then no list end", bytes({0x01}) + many, "bare"},
    };
    for (const DamagedLinesCase& c : cases) {
        const std::string message = c.message;
        const std::string expected = message == "bare" ? "Stream read error" : message.empty() ? "" : wrapped + message;
        TMemo kept(nullptr);
        EXPECT_EQ(readFailure(kept, memoStream(c.lines)), expected) << c.what;
        DroppingWindow window;
        auto* checked = new TMemo(&window);
        EXPECT_EQ(readFailure(*checked, memoStream(c.lines)), expected) << c.what;
        EXPECT_TRUE(checked->isEmpty()) << c.what;
    }
}

// A document near the memo's capacity, wrapped into short display lines,
// each of which gains a line break when read back: the lines written must
// still fit the memo, or the stream would be refused at every later
// reading with "Text exceeds memo capacity".
TEST(MemoLines, ADocumentNearTheCapacityWrappedIntoShortLinesReadsBack)
{
    ShownMemo shown;
    shown.memo.setScrollBars(ssVertical);
    std::string line;
    while (line.size() < 3998)
        line += "mot ";
    line.resize(3998);
    line += "\r\n";
    std::string text;
    text.reserve(velmora::platform::edit::GapBuffer::roomFor(TMemo::capacity));
    while (text.size() + line.size() <= TMemo::capacity - (std::size_t{1} << 20))
        text += line;
    shown.memo.setText(std::move(text));
    ASSERT_GT(shown.memo.lineCount(), 4 * (TMemo::capacity / line.size()));

    velmora::platform::MemorySink sink;
    velmora::stream::StreamWriter(sink).writeRoot(shown.memo);
    shown.memo.clear();
    const std::string stream = sink.take();
    DroppingWindow window;
    auto* back = new TMemo(&window);
    EXPECT_EQ(readFailure(*back, stream), "");
    // The lines stop short of the capacity by less than one line.
    EXPECT_GT(stream.size(), TMemo::capacity - 4096);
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

// Wrapped lines break where the next word no longer fits the width the
// font's own metrics give: each line fits, and would not with the next
// line's first word. Wide letters, tabs and accented letters included.
TEST(MemoLines, WrappedLinesFitTheWidthAsTheFontMeasuresThem)
{
    ShownMemo shown;
    shown.memo.setScrollBars(ssVertical);
    const std::string pieces[] = {"W", "i", "mot ", "MMMM", " ", "\xC9t\xE9", "ll", "ww "};
    std::string line;
    for (int i = 0; line.size() < 2000; ++i)
        line += pieces[(i * 7 + i / 8) % 8];
    shown.memo.setText(line);
    const std::vector<std::string> lines = shown.memo.lineTexts();
    ASSERT_GT(lines.size(), 5u);
    const QFontMetricsF metrics(shown.edit()->font());
    const double width = shown.edit()->viewport()->width() - 2 * EditView::margin;
    const auto measured = [&](std::string text) {
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return metrics.horizontalAdvance(toQString(text));
    };
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        joined += lines[i];
        EXPECT_LE(measured(lines[i]), width + 1) << i << ": " << lines[i];
        if (i + 1 < lines.size()) {
            const std::string& next = lines[i + 1];
            const std::string firstWord = next.substr(0, next.find(' '));
            EXPECT_GT(measured(lines[i] + firstWord), width - 1) << i << ": " << lines[i] << "|" << firstWord;
        }
    }
    EXPECT_EQ(joined, line);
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
        shown.caretToEnd();
        QTest::keyClicks(shown.edit(), "!");
        const std::string before = shown.memo.text();
        shown.memo.setScrollBars(m.bars);
        EXPECT_EQ(shown.memo.text(), before) << m.bars;
        EXPECT_EQ(shown.edit()->wrapping(), m.wraps) << m.bars;
        EXPECT_EQ(shown.memo.lineCount() > 2, m.wraps) << m.bars;
        EXPECT_EQ(shown.memo.caretPosition(), 0) << m.bars;
        EXPECT_FALSE(shown.edit()->model().canUndo()) << m.bars;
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
        EXPECT_EQ(shown.memo.caretPosition(), static_cast<int>(c.text.size())) << c.what;
    }
}

// The replacement belongs to the typing: one undo takes both back.
TEST(MemoTyping, ReplacementIsUndoneWithTheTyping)
{
    ShownMemo shown;
    shown.memo.setText("ab");
    shown.caretToEnd();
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
    // Positions count a line break as two characters, as the selection does.
    for (Case c : {Case{0, 0}, Case{1, 5}, Case{2, 10}, Case{9, 10}, Case{-3, 0}}) {
        memo.setCaretToLine(c.line);
        EXPECT_EQ(memo.caretPosition(), c.position) << c.line;
    }
}

} // namespace
