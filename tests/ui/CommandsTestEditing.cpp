// The edit menu: the edit control's own undo and clipboard commands, the
// time stamp, and the timer that offers Cut and Copy only over a selection.

#include "tests/ui/CommandsTestSupport.h"

#include "platform/widgets/TEdit.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/TMenuItem.h"
#include "platform/widgets/TTimer.h"
#include "ui/TForm1.h"
#include "ui/TOKBottomDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRegularExpression>

#include <functional>
#include <string>

using namespace velmora;
using namespace velmora::platform;
using velmora::test::pressKey;
using velmora::test::waitUntil;

namespace {

class EditCommands : public velmora::test::ProgramWindows {
protected:
    TMemo& memo() const { return *ui::Form1->Memo1; }
    QWidget* memoWidget() const { return memo().widget(); }
    static QString clipboardText() { return QApplication::clipboard()->text(); }
};

// The long time format of the C locale these tests run in.
bool isTime(const std::string& text)
{
    static const QRegularExpression time(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
    return time.match(QString::fromStdString(text)).hasMatch();
}

struct StampCase {
    const char* what;
    const char* before;
};

const StampCase stampCases[] = {
    {"empty document", ""},
    {"after a line break", "ligne\r\n"},
    {"glued to the text", "abc"},
    {"after several lines", "un\r\ndeux"},
};

} // namespace

// Cut, copy and paste go through the system clipboard as plain text, and
// undo is the control's own.
TEST_F(EditCommands, ClipboardAndUndoActOnTheDocument)
{
    memo().setText("Bonjour monde");
    placeCaret(7, 0);
    ui::Form1->Copier1->click();
    EXPECT_EQ(clipboardText(), QStringLiteral("Bonjour"));
    EXPECT_EQ(memo().text(), "Bonjour monde");

    placeCaret(13, 7);
    ui::Form1->Couper1->click();
    EXPECT_EQ(clipboardText(), QStringLiteral(" monde"));
    EXPECT_EQ(memo().text(), "Bonjour");

    placeCaret(0);
    ui::Form1->Coller1->click();
    EXPECT_EQ(memo().text(), " mondeBonjour");

    ui::Form1->Defair1->click();
    EXPECT_EQ(memo().text(), "Bonjour");

    ui::Form1->Slecitionnertout1->click();
    EXPECT_EQ(memo().selLength(), 7);
}

// The clipboard carries text alone: rich text pasted arrives as its plain
// characters, and a character outside the code page as "?".
TEST_F(EditCommands, PasteTakesPlainText)
{
    memo().setText("");
    QApplication::clipboard()->setText(QString::fromUtf16(u"caf\u00E9 \u2603"));
    ui::Form1->Coller1->click();
    EXPECT_EQ(memo().text(), "caf\xE9 ?");
}

// The stamp lands at the very end whatever the caret, glued to the text,
// and replaces the whole text: the caret goes to the start and undo cannot
// take it back.
TEST_F(EditCommands, TimeStampAppendsTheTimeToTheWholeText)
{
    for (const StampCase& c : stampCases) {
        SCOPED_TRACE(c.what);
        memo().setText(c.before);
        placeCaret(0);
        pressKey(memoWidget(), Qt::Key_F5);
        const std::string text = memo().text();
        const std::string before = c.before;
        ASSERT_EQ(text.substr(0, before.size()), before);
        EXPECT_TRUE(isTime(text.substr(before.size()))) << text;
        EXPECT_EQ(memo().caretPosition(), 0);

        ui::Form1->Defair1->click();
        EXPECT_EQ(memo().text(), text) << "the stamp was undone";
    }
}

// A stamp chosen with the caret in the middle still goes to the end.
TEST_F(EditCommands, TimeStampIgnoresTheCaret)
{
    memo().setText("avant\r\napr\xE8s");
    placeCaret(2);
    ui::Form1->h1->click();
    const std::string text = memo().text();
    EXPECT_EQ(text.substr(0, 12), "avant\r\napr\xE8s");
    EXPECT_TRUE(isTime(text.substr(12))) << text;
}

// The watch offers Cut and Copy exactly while something is selected, and
// never touches the other entries.
TEST_F(EditCommands, TimerEnablesCutAndCopyOnlyOverASelection)
{
    struct Step {
        const char* what;
        int anchor;
        int position;
        bool offered;
    };
    const Step steps[] = {
        {"no selection", -1, 2, false},
        {"a selection", 0, 3, true},
        {"a backwards selection", 5, 1, true},
        {"the selection cleared", -1, 4, false},
    };
    memo().setText("abcdef");
    for (const Step& step : steps) {
        placeCaret(step.position, step.anchor);
        ui::Form1->Timer1Timer(ui::Form1->Timer1);
        EXPECT_EQ(ui::Form1->Couper1->enabled(), step.offered) << step.what;
        EXPECT_EQ(ui::Form1->Copier1->enabled(), step.offered) << step.what;
        EXPECT_TRUE(ui::Form1->Coller1->enabled()) << step.what;
        EXPECT_TRUE(ui::Form1->Defair1->enabled()) << step.what;
        EXPECT_TRUE(ui::Form1->Slecitionnertout1->enabled()) << step.what;
    }
}

// The timer runs by itself once a second: a selection is noticed, and its
// end is noticed, within one period.
TEST_F(EditCommands, TheRunningTimerFollowsTheSelection)
{
    ASSERT_TRUE(ui::Form1->Timer1->isRunning());
    EXPECT_EQ(ui::Form1->Timer1->interval(), 1000);
    memo().setText("abcdef");
    placeCaret(0);
    ASSERT_TRUE(waitUntil([] { return !ui::Form1->Copier1->enabled(); }, 1500));

    QElapsedTimer clock;
    clock.start();
    placeCaret(3, 0);
    ASSERT_TRUE(waitUntil([] { return ui::Form1->Copier1->enabled(); }, 1500));
    EXPECT_LE(clock.elapsed(), 1200);
    EXPECT_TRUE(ui::Form1->Couper1->enabled());

    placeCaret(1);
    ASSERT_TRUE(waitUntil([] { return !ui::Form1->Couper1->enabled(); }, 1500));
}

// Ctrl+C and Ctrl+X act on the selection there is when they are pressed,
// however it was made and with no timer tick in between; with nothing
// selected the disabled entries swallow them and the text stays.
TEST_F(EditCommands, CutAndCopyKeysActOnTheSelectionOfTheMoment)
{
    struct Case {
        const char* what;
        std::function<void()> select;
        Qt::Key key;
        QString clipboard;
        std::string text;
    };
    const Case cases[] = {
        {"shift+arrows then ctrl+c", [this] { pressKey(memoWidget(), Qt::Key_Right, Qt::ShiftModifier);
                                              pressKey(memoWidget(), Qt::Key_Right, Qt::ShiftModifier); },
         Qt::Key_C, QStringLiteral("ab"), "abcdef"},
        {"a selection made by the program then ctrl+x", [this] { placeCaret(3, 0); }, Qt::Key_X,
         QStringLiteral("abc"), "def"},
        {"select all then ctrl+x", [this] { pressKey(memoWidget(), Qt::Key_A, Qt::ControlModifier); }, Qt::Key_X,
         QStringLiteral("abcdef"), ""},
        {"a selection just cleared then ctrl+x", [this] { placeCaret(3, 0); placeCaret(2); }, Qt::Key_X,
         QStringLiteral("avant"), "abcdef"},
    };
    for (const Case& c : cases) {
        memo().setText("abcdef");
        placeCaret(0);
        ui::Form1->Timer1Timer(nullptr);
        QApplication::clipboard()->setText(QStringLiteral("avant"));
        c.select();
        pressKey(memoWidget(), c.key, Qt::ControlModifier);
        EXPECT_EQ(clipboardText(), c.clipboard) << c.what;
        EXPECT_EQ(memo().text(), c.text) << c.what;
        EXPECT_EQ(ui::Form1->Copier1->enabled(), memo().selLength() > 0) << c.what;
    }
}

// In the go-to-line field the editing keys act on the document, never on
// the field.
TEST_F(EditCommands, EditingKeysInTheGoToLineFieldActOnTheDocument)
{
    memo().setText("document");
    ui::OKBottomDlg->show();
    ui::OKBottomDlg->Edit1->setText("12");
    auto* field = qobject_cast<QLineEdit*>(ui::OKBottomDlg->Edit1->widget());
    ASSERT_NE(field, nullptr);
    field->setFocus();
    field->deselect();

    pressKey(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(memo().selLength(), 8);
    EXPECT_FALSE(field->hasSelectedText());

    ui::Form1->Timer1Timer(nullptr);
    pressKey(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), QStringLiteral("document"));

    pressKey(field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(memo().text().empty());
    pressKey(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo().text(), "document");
    pressKey(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(memo().text().empty()) << "the paste was not undone";
    EXPECT_EQ(ui::OKBottomDlg->Edit1->text(), "12");
}
