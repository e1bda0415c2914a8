// Find, Replace and Go to line: the two modeless dialogs and their texts,
// the fixed "not found" box, and the go-to-line window's conversion and
// caret.

#include "tests/ui/CommandsTestSupport.h"

#include "platform/widgets/TButton.h"
#include "platform/widgets/TEdit.h"
#include "platform/widgets/TFindDialog.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/TMenuItem.h"
#include "platform/widgets/TReplaceDialog.h"
#include "ui/TForm1.h"
#include "ui/TOKBottomDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include "platform/widgets/qt/EditView.h"
#include <QPushButton>
#include <QScrollBar>

#include <string>

using namespace velmora;
using namespace velmora::platform;
using velmora::test::answerBoxes;
using velmora::test::BoxSeen;
using velmora::test::pressKey;

namespace {

class SearchCommands : public velmora::test::ProgramWindows {
protected:
    TMemo& memo() const { return *ui::Form1->Memo1; }

    static QString field(TFindDialog& dialog, const char* name)
    {
        auto* edit = dialog.dialogWindow()->findChild<QLineEdit*>(QLatin1String(name));
        return edit ? edit->text() : QStringLiteral("<no field %1>").arg(QLatin1String(name));
    }

    static void press(TFindDialog& dialog, const char* name)
    {
        auto* button = dialog.dialogWindow()->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }

    // Types `text` into the go-to-line field and presses "Attiender".
    BoxSeen goToLine(const std::string& text)
    {
        ui::OKBottomDlg->Edit1->setText(text);
        auto* ok = qobject_cast<QAbstractButton*>(ui::OKBottomDlg->OKBtn->widget());
        return answerBoxes([ok] { ok->click(); });
    }

    int caretLine() const
    {
        const platform::edit::EditModel& model = memoEdit()->model();
        return static_cast<int>(model.textLines().lineOf(model.caret()));
    }
    bool caretAtLineStart() const
    {
        const platform::edit::EditModel& model = memoEdit()->model();
        return model.textLines().start(static_cast<std::size_t>(caretLine())) == model.caret();
    }
};

std::string numberedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "ligne " + std::to_string(i) + "\r\n";
    return text;
}

} // namespace

// The box reports the fixed word, blanks and quotes exactly, whatever the
// document holds, with the confirmation caption and a lone OK.
TEST_F(SearchCommands, FindAlwaysReportsTheFixedWord)
{
    memo().setText("Ormelin est ici.");
    const BoxSeen box = answerBoxes([] { pressKey(ui::Form1->Memo1->widget(), Qt::Key_F, Qt::ControlModifier); });
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(box.caption, QStringLiteral("Confirm"));
    EXPECT_EQ(box.text, QStringLiteral("Impossible de trouver \" Ormelin \" "));
    EXPECT_EQ(box.buttons, QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(ui::Form1->FindDialog1->isOpen());
    EXPECT_EQ(memo().text(), "Ormelin est ici.");
}

// The open dialog keeps what it shows; the component's text is emptied, so
// the next opening starts empty.
TEST_F(SearchCommands, FindEmptiesTheSearchTextForTheNextOpening)
{
    TFindDialog& find = *ui::Form1->FindDialog1;
    find.setFindText("chat");
    answerBoxes([] { ui::Form1->Recherche1->click(); });
    EXPECT_EQ(field(find, "findText"), QStringLiteral("chat"));
    EXPECT_EQ(find.findText(), "");

    press(find, "cancel");
    EXPECT_FALSE(find.isOpen());
    find.execute();
    EXPECT_EQ(field(find, "findText"), QString());
    find.closeDialog();
}

// Replace copies the search text into the replacement text; the open
// dialog shows the copy only at its next opening.
TEST_F(SearchCommands, ReplaceCopiesTheSearchTextIntoTheReplacement)
{
    TReplaceDialog& replace = *ui::Form1->rp;
    replace.setFindText("chat");
    replace.setReplaceText("chien");
    memo().setText("un chat");
    pressKey(ui::Form1->Memo1->widget(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(replace.isOpen());
    EXPECT_EQ(replace.replaceText(), "chat");
    EXPECT_EQ(field(replace, "replaceText"), QStringLiteral("chien"));
    EXPECT_EQ(memo().text(), "un chat") << "Ctrl+H deleted something";

    press(replace, "cancel");
    replace.execute();
    EXPECT_EQ(field(replace, "findText"), QStringLiteral("chat"));
    EXPECT_EQ(field(replace, "replaceText"), QStringLiteral("chat"));
    replace.closeDialog();
}

// The dialogs' buttons only store what is typed: the document never changes.
TEST_F(SearchCommands, TheDialogsButtonsChangeNoDocument)
{
    memo().setText("un chat, deux chats");
    TReplaceDialog& replace = *ui::Form1->rp;
    replace.execute();
    replace.dialogWindow()->findChild<QLineEdit*>(QStringLiteral("findText"))->setText(QStringLiteral("chat"));
    replace.dialogWindow()->findChild<QLineEdit*>(QStringLiteral("replaceText"))->setText(QStringLiteral("chien"));
    for (const char* button : {"findNext", "replace", "replaceAll"})
        press(replace, button);
    EXPECT_EQ(replace.findText(), "chat");
    EXPECT_EQ(replace.replaceText(), "chien");

    TFindDialog& find = *ui::Form1->FindDialog1;
    find.execute();
    find.dialogWindow()->findChild<QLineEdit*>(QStringLiteral("findText"))->setText(QStringLiteral("chat"));
    press(find, "findNext");
    EXPECT_EQ(find.findText(), "chat");
    EXPECT_EQ(memo().text(), "un chat, deux chats");
}

// Ctrl+G shows the go-to-line window, and Cancel only hides it.
TEST_F(SearchCommands, GoToLineShowsTheWindowAndCancelHidesIt)
{
    pressKey(ui::Form1->Memo1->widget(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(ui::OKBottomDlg->widget()->isVisible());
    ui::OKBottomDlg->Edit1->setText("7");
    qobject_cast<QAbstractButton*>(ui::OKBottomDlg->CancelBtn->widget())->click();
    EXPECT_FALSE(ui::OKBottomDlg->widget()->isVisible());
    ui::Form1->Attiendre1->click();
    EXPECT_TRUE(ui::OKBottomDlg->widget()->isVisible());
    EXPECT_EQ(ui::OKBottomDlg->Edit1->text(), "7");
}

struct ConversionCase {
    const char* typed;
    // The box that comes up, or empty for none.
    const char* box;
    // The line the caret then stands at (1 is the first), or 0 for no move.
    int line;
};

// The integer conversion's cases as the go-to-line window meets them, in a
// document of 20 lines with the caret on line 3.
const ConversionCase conversionCases[] = {
    // numbers of lines that exist
    {"5", "", 5},
    {"$10", "", 16},
    {"x11", "", 17},
    {"0X14", "", 20},
    {" 12", "", 12},
    {"+1", "", 1},
    // numbers of lines that do not
    {"0", "La ligne 0 n'existe pas.", 0},
    {"21", "La ligne 21 n'existe pas.", 0},
    {"0x7FFFFFFF", "La ligne 2147483647 n'existe pas.", 0},
    {"$80000000", "La ligne -2147483648 n'existe pas.", 0},
    {"-2147483648", "La ligne -2147483648 n'existe pas.", 0},
    // no number
    {"abc", "'abc' is not a valid integer value.", 0},
    {"2147483648", "'2147483648' is not a valid integer value.", 0},
    {"12 ", "'12 ' is not a valid integer value.", 0},
    {"+", "'+' is not a valid integer value.", 0},
    {"-", "'-' is not a valid integer value.", 0},
    {"$123456789", "'$123456789' is not a valid integer value.", 0},
};

TEST_F(SearchCommands, GoToLineConvertsTheTypedNumber)
{
    ui::OKBottomDlg->show();
    for (const ConversionCase& c : conversionCases) {
        SCOPED_TRACE(c.typed);
        memo().setText(numberedLines(20));
        ui::Form1->Memo1->setCaretToLine(2);
        memoEdit()->model().move(platform::edit::Move::LineEnd, platform::edit::Extend::No);
        const BoxSeen box = goToLine(c.typed);
        EXPECT_EQ(box.text, QString::fromLatin1(c.box));
        if (box.shown) {
            EXPECT_EQ(box.caption, QStringLiteral("Scribane"));
        }
        if (c.line > 0) {
            EXPECT_EQ(caretLine(), c.line - 1);
            EXPECT_TRUE(caretAtLineStart());
        } else {
            EXPECT_EQ(caretLine(), 2) << "the caret moved";
            EXPECT_FALSE(caretAtLineStart()) << "the caret moved";
        }
        EXPECT_TRUE(ui::OKBottomDlg->widget()->isVisible()) << "the window closed";
        EXPECT_EQ(memo().text(), numberedLines(20));
    }
}

// An empty field does nothing at all.
TEST_F(SearchCommands, GoToLineWithAnEmptyFieldDoesNothing)
{
    ui::OKBottomDlg->show();
    memo().setText(numberedLines(3));
    ui::Form1->Memo1->setCaretToLine(1);
    EXPECT_FALSE(goToLine("").shown);
    EXPECT_EQ(caretLine(), 1);
}

// An empty document has no line 1.
TEST_F(SearchCommands, AnEmptyDocumentHasNoLines)
{
    ui::OKBottomDlg->show();
    memo().setText("");
    EXPECT_EQ(goToLine("1").text, QStringLiteral("La ligne 1 n'existe pas."));
}

// A line far down is scrolled into view, and the keyboard goes back to the
// document.
TEST_F(SearchCommands, GoToLineScrollsTheLineIntoViewAndFocusesTheDocument)
{
    memo().setText(numberedLines(300));
    ui::Form1->Attiendre1->click();
    ui::OKBottomDlg->bringToFront();
    EXPECT_FALSE(goToLine("250").shown);
    EXPECT_EQ(caretLine(), 249);
    EXPECT_GT(memoEdit()->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(memoEdit()->viewport()->rect().contains(memoEdit()->caretRect()));
    EXPECT_TRUE(velmora::test::waitUntil([] { return ui::Form1->Memo1->widget()->hasFocus(); }, 1000));
    EXPECT_TRUE(ui::OKBottomDlg->widget()->isVisible());
}
