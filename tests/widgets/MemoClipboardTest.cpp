// What goes in and out of the memo through the keyboard and the clipboard,
// driven by real key events on the memo's widget, so that the cases hold for
// whatever edit control stands behind TMemo.

#include "platform/widgets/TMemo.h"
#include "platform/widgets/qt/EditView.h"
#include "platform/edit/LineEnds.h"
#include "platform/widgets/qt/QtConvert.h"
#include "tests/support/CancelsTheProgress.h"
#include "tests/support/ModalDriver.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using velmora::platform::TMemo;

namespace {

void key(TMemo& memo, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(memo.widget(), static_cast<Qt::Key>(code), modifiers);
}

// A key press carrying `text`, as a keyboard layout that has it sends.
void typeCharacter(TMemo& memo, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(memo.widget(), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(memo.widget(), &release);
}

void commitThroughInputMethod(TMemo& memo, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(memo.widget(), &event);
}

struct ShownMemo {
    TMemo memo{nullptr};
    ShownMemo()
    {
        memo.widget()->resize(300, 200);
        memo.widget()->show();
        memo.widget()->setFocus();
        QApplication::processEvents();
    }
};

struct CopyCase {
    const char* what;
    std::string bytes;
    QString clipboard;
};

// Each case would catch a character the clipboard changes on the way out
// (the toolkit's plain-text export makes a no-break space a plain one) or a
// paste that does not give the same bytes back.
const std::vector<CopyCase> copyCases = {
    {"no-break space before !", "Bonjour\xA0!", QString::fromUtf16(u"Bonjour\u00A0!")},
    {"line break", "un\r\ndeux", QStringLiteral("un\ndeux")},
    {"zero byte", std::string("a\0b", 3), QString::fromUtf16(u"a\u0000b", 3)},
    {"upper half", "\x80\x9F\xE9\xFF", QString::fromUtf16(u"\u20AC\u0178\u00E9\u00FF")},
    {"unassigned byte", "\x81", QString::fromUtf16(u"\u0081")},
};

} // namespace

TEST(MemoClipboard, CopyCarriesTheExactCharactersAndPasteGivesTheBytesBack)
{
    for (const CopyCase& c : copyCases) {
        SCOPED_TRACE(c.what);
        ShownMemo shown;
        shown.memo.setText(c.bytes);
        key(shown.memo, Qt::Key_A, Qt::ControlModifier);
        key(shown.memo, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), c.clipboard);

        key(shown.memo, Qt::Key_End, Qt::ControlModifier);
        key(shown.memo, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(shown.memo.text(), c.bytes + c.bytes);

        // Cut and paste back: the same bytes again.
        key(shown.memo, Qt::Key_A, Qt::ControlModifier);
        key(shown.memo, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(shown.memo.text(), "");
        key(shown.memo, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(shown.memo.text(), c.bytes + c.bytes);
    }
}

// A copy holds the text as it was when copied, whatever is edited after it,
// in this memo or pasted into another; a text another program puts on the
// clipboard afterwards is what the next paste takes.
TEST(MemoClipboard, APasteTakesTheTextAsCopiedUntilTheClipboardChanges)
{
    ShownMemo from;
    const std::string copied("un\r\n\x81\0\xA0", 7);
    from.memo.setText(copied + "reste");
    from.memo.select(0, copied.size());
    key(from.memo, Qt::Key_C, Qt::ControlModifier);
    // Typed over the copied range, then the whole text replaced.
    typeCharacter(from.memo, QStringLiteral("z"));
    from.memo.setText("autre");
    key(from.memo, Qt::Key_End, Qt::ControlModifier);
    key(from.memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(from.memo.text(), "autre" + copied);

    ShownMemo to;
    key(to.memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(to.memo.text(), copied);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf16(u"un\n\u0081\u0000\u00A0", 6));

    QApplication::clipboard()->setText(QString::fromUtf16(u"\u00E9t\u00E9"));
    key(to.memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(to.memo.text(), copied + "\xE9t\xE9");
}

// The memo's own copy command carries the same as the key.
TEST(MemoClipboard, CopyCommandCarriesNoBreakSpaces)
{
    ShownMemo shown;
    shown.memo.setText("Bonjour\xA0!");
    shown.memo.selectAll();
    shown.memo.copyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf16(u"Bonjour\u00A0!"));
}

// The sign that shows a zero byte is one-way: typed, committed by an input
// method or pasted, U+2400 has no single-byte form and enters as "?".
TEST(MemoInput, TheZeroSignFromOutsideEntersAsAQuestionMark)
{
    const QString sign = QString::fromUtf16(u"\u2400");
    {
        ShownMemo shown;
        QApplication::clipboard()->setText(QString::fromUtf16(u"a\u2400b"));
        key(shown.memo, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(shown.memo.text(), "a?b") << "pasted";
    }
    {
        ShownMemo shown;
        typeCharacter(shown.memo, sign);
        EXPECT_EQ(shown.memo.text(), "?") << "typed";
    }
    {
        ShownMemo shown;
        commitThroughInputMethod(shown.memo, sign);
        EXPECT_EQ(shown.memo.text(), "?") << "input method";
    }
}

// A zero byte that was in the document stays one through an undo.
TEST(MemoInput, ADocumentsZeroByteSurvivesCutAndUndo)
{
    ShownMemo shown;
    const std::string bytes("x\0y", 3);
    shown.memo.setText(bytes);
    key(shown.memo, Qt::Key_A, Qt::ControlModifier);
    key(shown.memo, Qt::Key_X, Qt::ControlModifier);
    key(shown.memo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(shown.memo.text(), bytes);
}

// A paste or a key that would pass the memo's capacity is refused with the
// memo's message in the error box, whichever way it comes (a shortcut, the
// context menu, a typed key, an input method), and the text stays as it was.
TEST(MemoCapacity, AnEditPastItIsRefusedWithTheMessageAndChangesNothing)
{
    const struct {
        const char* what;
        std::function<void(TMemo&)> edit;
    } cases[] = {
        {"ctrl+v", [](TMemo& memo) { key(memo, Qt::Key_V, Qt::ControlModifier); }},
        {"shift+insert", [](TMemo& memo) { key(memo, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"the context menu's Coller", [](TMemo& memo) {
             auto* view = qobject_cast<velmora::platform::EditView*>(memo.widget());
             const std::unique_ptr<QMenu> menu = view->createContextMenu();
             for (QAction* action : menu->actions()) {
                 if (action->text() == QStringLiteral("C&oller"))
                     action->trigger();
             }
         }},
        {"ctrl+v of the memo's own copy", [](TMemo& memo) {
             memo.select(0, 3);
             key(memo, Qt::Key_C, Qt::ControlModifier);
             memo.select(3, 3);
             key(memo, Qt::Key_V, Qt::ControlModifier);
         }},
        {"a typed key", [](TMemo& memo) { typeCharacter(memo, QStringLiteral("z")); }},
        {"an input method's commit", [](TMemo& memo) { commitThroughInputMethod(memo, QStringLiteral("zz")); }},
    };
    for (const auto& c : cases) {
        TMemo memo(nullptr);
        memo.setText("abcdef");
        auto* view = qobject_cast<velmora::platform::EditView*>(memo.widget());
        view->model().setCapacity(6);
        memo.select(3, 3);
        QApplication::clipboard()->setText(QStringLiteral("123"));
        QString shown;
        const bool driven = velmora::test::driveModal<QDialog>([&] { c.edit(memo); }, [&](QDialog& box) {
            for (const QLabel* label : box.findChildren<QLabel*>())
                shown += label->text();
            box.close();
        });
        EXPECT_TRUE(driven) << c.what;
        EXPECT_TRUE(shown.contains(QStringLiteral("Text exceeds memo capacity."))) << c.what << ": " << shown.toStdString();
        EXPECT_EQ(memo.text(), "abcdef") << c.what;
    }
}

// --- edits of megabytes ----------------------------------------------------------

namespace {

// Megabytes of lines of many lengths, bytes of every value but the line
// breaks among them; every line ends in CR LF.
std::string largeText(std::size_t size, char seed)
{
    std::string text;
    text.reserve(size + 256);
    unsigned state = static_cast<unsigned char>(seed);
    while (text.size() < size) {
        state = state * 1103515245u + 12345u;
        const std::size_t length = (state >> 16) % 120;
        for (std::size_t i = 0; i < length; ++i) {
            state = state * 1103515245u + 12345u;
            const char c = static_cast<char>(state >> 24);
            text += c == '\r' || c == '\n' ? ' ' : c;
        }
        text += "\r\n";
    }
    return text;
}

velmora::platform::EditView& viewOf(TMemo& memo) { return *qobject_cast<velmora::platform::EditView*>(memo.widget()); }

// The document's line index and display lines against those of a memo of
// the same size given the same text at once.
void expectIndexesOf(TMemo& memo, const std::string& text)
{
    ShownMemo fresh;
    fresh.memo.setText(text);
    auto& mine = viewOf(memo).model();
    auto& theirs = viewOf(fresh.memo).model();
    ASSERT_EQ(mine.display().wrapWidth(), theirs.display().wrapWidth());
    EXPECT_TRUE(mine.textLines().starts().values() == theirs.textLines().starts().values());
    ASSERT_EQ(mine.lineCount(), theirs.lineCount());
    for (const std::size_t line : {std::size_t{0}, theirs.lineCount() / 3, theirs.lineCount() - 1})
        EXPECT_EQ(mine.display().start(line), theirs.display().start(line)) << line;
}

struct ProgressDelay {
    explicit ProgressDelay(std::chrono::milliseconds delay) { velmora::platform::EditView::setProgressDelay(delay); }
    ~ProgressDelay() { velmora::platform::EditView::setProgressDelay(std::chrono::milliseconds(333)); }
};

} // namespace

// A paste, a cut and their undo of megabytes (which go through the long way,
// prepared on another thread) give exactly the text that plain string edits
// give, with the line index and display lines of that text, and the one
// undo step takes each back whole, byte for byte.
TEST(MemoLargeEdits, PasteCutAndUndoGiveThePlainTextsResult)
{
    ShownMemo shown;
    TMemo& memo = shown.memo;
    const std::string original = largeText(std::size_t{24} << 20, 'a');
    memo.setText(original);
    viewOf(memo).model().takeSavedText();

    // The memo's own copy, pasted inside a line further on.
    const std::size_t from = original.find("\r\n", 1000) + 2;
    const std::size_t to = original.find("\r\n", std::size_t{11} << 20) + 2;
    std::size_t at = original.find("\r\n", std::size_t{15} << 20) + 2;
    while (original.find("\r\n", at) < at + 20)
        at = original.find("\r\n", at) + 2;
    at += 7;
    memo.select(from, to);
    key(memo, Qt::Key_C, Qt::ControlModifier);
    memo.select(at, at);
    key(memo, Qt::Key_V, Qt::ControlModifier);
    const std::string pasted = original.substr(0, at) + original.substr(from, to - from) + original.substr(at);
    EXPECT_TRUE(memo.text() == pasted);
    EXPECT_EQ(viewOf(memo).model().caret(), at + (to - from));
    expectIndexesOf(memo, pasted);

    key(memo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(memo.text() == original);
    EXPECT_FALSE(viewOf(memo).model().differsFromSavedText());
    key(memo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(memo.text() == pasted) << "the second undo redoes the paste";

    // A cut across many lines: the clipboard has the characters, the memo
    // the rest.
    const std::size_t cutFrom = 3;
    const std::size_t cutTo = pasted.size() - 5;
    memo.select(cutFrom, cutTo);
    key(memo, Qt::Key_X, Qt::ControlModifier);
    const std::string cut = pasted.substr(0, cutFrom) + pasted.substr(cutTo);
    EXPECT_TRUE(memo.text() == cut);
    std::string carried = pasted.substr(cutFrom, cutTo - cutFrom);
    std::erase(carried, '\r');
    EXPECT_TRUE(QApplication::clipboard()->text() == velmora::platform::toQString(carried));
    expectIndexesOf(memo, cut);
    key(memo, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(memo.text() == pasted);
    EXPECT_TRUE(viewOf(memo).model().differsFromSavedText());

    // Another program's text, its line ends LF, reduced to the code page.
    std::string foreign = largeText(std::size_t{9} << 20, 'b');
    std::erase(foreign, '\r');
    QString outside = QString::fromLatin1(foreign.data(), static_cast<qsizetype>(foreign.size()));
    outside += QString::fromUtf16(u"\u4E2D");
    QApplication::clipboard()->setText(outside);
    key(memo, Qt::Key_End, Qt::ControlModifier);
    key(memo, Qt::Key_V, Qt::ControlModifier);
    const std::string expected = pasted + velmora::platform::edit::normalizeLineEnds(velmora::platform::fromQString(outside));
    EXPECT_EQ(expected.back(), '?');
    EXPECT_TRUE(memo.text() == expected);
}

// "Annuler" in the progress box of a long paste, cut or undo leaves the
// text, the selection and the undo step exactly as they were: the next
// undo still takes back the whole of the edit before.
TEST(MemoLargeEdits, CancellingInTheProgressBoxLeavesTheTextAsItWas)
{
    const std::string original = largeText(std::size_t{20} << 20, 'c');
    const std::size_t half = original.find("\r\n", original.size() / 2) + 2;
    const struct {
        const char* what;
        std::function<void(TMemo&)> setUp;
        Qt::Key key;
    } cases[] = {
        {"ctrl+v of the memo's own copy", [&](TMemo& memo) {
             memo.select(0, half);
             key(memo, Qt::Key_C, Qt::ControlModifier);
             memo.select(5, 5);
         }, Qt::Key_V},
        {"ctrl+v of another program's text", [&](TMemo& memo) {
             QApplication::clipboard()->setText(QString(std::size_t{9} << 20, QLatin1Char('w')));
             memo.select(5, half);
         }, Qt::Key_V},
        {"ctrl+x", [&](TMemo& memo) { memo.select(half, 7); }, Qt::Key_X},
        {"ctrl+z of a paste", [&](TMemo&) {}, Qt::Key_Z},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShownMemo shown;
        TMemo& memo = shown.memo;
        memo.setText(original);
        // An undo step of its own before: a paste of megabytes at the end.
        QApplication::clipboard()->setText(QString(std::size_t{9} << 20, QLatin1Char('p')));
        key(memo, Qt::Key_End, Qt::ControlModifier);
        key(memo, Qt::Key_V, Qt::ControlModifier);
        const std::string before = memo.text();
        ASSERT_EQ(before.size(), original.size() + (std::size_t{9} << 20));
        c.setUp(memo);
        const auto& model = viewOf(memo).model();
        const std::size_t anchor = model.anchor();
        const std::size_t caret = model.caret();

        const ProgressDelay shownAtOnce(std::chrono::milliseconds(0));
        velmora::test::CancelsTheProgress cancel;
        key(memo, c.key, Qt::ControlModifier);
        EXPECT_TRUE(cancel.pressed);
        EXPECT_TRUE(memo.text() == before);
        expectIndexesOf(memo, before);
        EXPECT_EQ(model.anchor(), anchor);
        EXPECT_EQ(model.caret(), caret);

        // The paste before is still the undo step, taken back whole.
        cancel.pressed = true;
        key(memo, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(memo.text() == original);
    }
}

// Once a large edit is in, what is left (laying out its lines) cannot be
// stopped: the box no longer offers "Annuler", so that a late press does not
// seem to take back an edit that stays.
TEST(MemoLargeEdits, TheBoxOffersNoCancelOnceTheEditIsIn)
{
    struct CancelWatch : QObject {
        bool offered = false;
        bool withdrawn = false;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (watched->objectName() == QLatin1String("VelmoraProgressCancel")) {
                const bool enabled = static_cast<QWidget*>(watched)->isEnabled();
                if (event->type() == QEvent::Show && enabled)
                    offered = true;
                if (event->type() == QEvent::EnabledChange && !enabled)
                    withdrawn = true;
            }
            return false;
        }
    } watch;
    ShownMemo shown;
    TMemo& memo = shown.memo;
    memo.setText("x");
    QApplication::clipboard()->setText(QString(std::size_t{9} << 20, QLatin1Char('p')));
    key(memo, Qt::Key_End, Qt::ControlModifier);
    const ProgressDelay shownAtOnce(std::chrono::milliseconds(0));
    qApp->installEventFilter(&watch);
    key(memo, Qt::Key_V, Qt::ControlModifier);
    qApp->removeEventFilter(&watch);
    EXPECT_TRUE(watch.offered);
    EXPECT_TRUE(watch.withdrawn);
    EXPECT_EQ(memo.text().size(), 1 + (std::size_t{9} << 20));
}

// A paste of megabytes past the capacity is refused with the memo's
// message, the text as it was.
TEST(MemoLargeEdits, APastePastTheCapacityIsRefusedAndChangesNothing)
{
    ShownMemo shown;
    TMemo& memo = shown.memo;
    const std::string original = largeText(std::size_t{10} << 20, 'd');
    memo.setText(original);
    viewOf(memo).model().setCapacity(original.size() + (std::size_t{4} << 20));
    QApplication::clipboard()->setText(QString(std::size_t{9} << 20, QLatin1Char('w')));
    memo.select(100, 100);
    QString shownText;
    const bool driven = velmora::test::driveModal<QDialog>([&] { key(memo, Qt::Key_V, Qt::ControlModifier); },
                                                           [&](QDialog& box) {
                                                               for (const QLabel* label : box.findChildren<QLabel*>())
                                                                   shownText += label->text();
                                                               box.close();
                                                           });
    EXPECT_TRUE(driven);
    EXPECT_TRUE(shownText.contains(QStringLiteral("Text exceeds memo capacity."))) << shownText.toStdString();
    EXPECT_TRUE(memo.text() == original);
    EXPECT_EQ(viewOf(memo).model().caret(), 100u);
}
