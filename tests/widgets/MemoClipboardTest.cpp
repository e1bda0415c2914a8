// What goes in and out of the memo through the keyboard and the clipboard,
// driven by real key events on the memo's widget, so that the cases hold for
// whatever edit control stands behind TMemo.

#include "platform/widgets/TMemo.h"
#include "platform/widgets/qt/EditView.h"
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
