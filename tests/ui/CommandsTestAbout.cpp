// The About box takes the main window's place: it hides the main window,
// the menu's shortcuts keep acting on the hidden document, and every way of
// closing the box brings the main window back.

#include "tests/ui/CommandsTestSupport.h"

#include "platform/widgets/TButton.h"
#include "platform/widgets/TLabel.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/TMenuItem.h"
#include "ui/TForm1.h"
#include "ui/TOKRightDlg.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QWidget>

#include <functional>

using namespace velmora;
using namespace velmora::platform;
using velmora::test::pressKey;

namespace {

class AboutBox : public velmora::test::ProgramWindows {
protected:
    static bool mainShown() { return ui::Form1->widget()->isVisible(); }
    static bool aboutShown() { return ui::OKRightDlg->widget()->isVisible(); }
};

struct CloseWay {
    const char* what;
    std::function<void()> close;
};

const CloseWay closeWays[] = {
    {"the OK button", [] { qobject_cast<QAbstractButton*>(ui::OKRightDlg->OKBtn->widget())->click(); }},
    {"Enter", [] { pressKey(ui::OKRightDlg->OKBtn->widget(), Qt::Key_Return); }},
    {"the close box", [] { ui::OKRightDlg->widget()->close(); }},
};

} // namespace

TEST_F(AboutBox, EveryCloseBringsTheMainWindowBack)
{
    for (const CloseWay& way : closeWays) {
        SCOPED_TRACE(way.what);
        ui::Form1->Apropos1->click();
        EXPECT_FALSE(mainShown());
        EXPECT_TRUE(aboutShown());
        way.close();
        EXPECT_TRUE(mainShown());
        EXPECT_FALSE(aboutShown());
    }
}

// While the box is shown, F5 stamps the hidden document; the main window
// stays hidden until the box closes.
TEST_F(AboutBox, ShortcutsActOnTheHiddenDocument)
{
    ui::Form1->Memo1->setText("avant ");
    ui::Form1->Apropos1->click();
    pressKey(ui::OKRightDlg->OKBtn->widget(), Qt::Key_F5);
    EXPECT_EQ(ui::Form1->Memo1->text().size(), 6u + 8u);
    EXPECT_EQ(ui::Form1->Memo1->text().substr(0, 6), "avant ");
    EXPECT_FALSE(mainShown());
    ui::OKRightDlg->close();
    EXPECT_TRUE(mainShown());
}

// Escape does nothing: the box has no cancel button.
TEST_F(AboutBox, EscapeLeavesTheBoxOpen)
{
    ui::Form1->Apropos1->click();
    pressKey(ui::OKRightDlg->OKBtn->widget(), Qt::Key_Escape);
    EXPECT_TRUE(aboutShown());
    EXPECT_FALSE(mainShown());
}

// The Arabic captions are drawn as Arabic letters, the author and contact
// as the plain text they are.
TEST_F(AboutBox, ShowsTheArabicLinesAsArabic)
{
    struct LabelRow {
        TLabel* label;
        const char16_t* shown;
    };
    const LabelRow rows[] = {
        {ui::OKRightDlg->Label1, u"\u0627\u0644\u062D\u0645\u062F \u0644\u0644\u0647 "},
        {ui::OKRightDlg->Label2, u"\u062A\u0645\u062A \u0628\u0631\u0645\u062C\u0629 \u0647\u0630\u0627 "
                                 u"\u0627\u0644\u062A\u0637\u0628\u064A\u0642 \u0645\u0646 \u0637\u0631\u0641 "
                                 u"\u0627\u0644\u0645\u0628\u0631\u0645\u062C "},
    };
    for (const LabelRow& row : rows) {
        auto* shown = qobject_cast<QLabel*>(row.label->widget());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text(), QString::fromUtf16(row.shown));
    }
    EXPECT_FALSE(ui::OKRightDlg->Label3->caption().empty());
    EXPECT_NE(ui::OKRightDlg->Label4->caption().find('@'), std::string::npos);
}

// Every line of the box shows whole and clear of the window's border, the
// Arabic ones included, which this machine's faces draw wider than designed.
TEST_F(AboutBox, EveryLineStandsClearOfTheBorder)
{
    ui::Form1->Apropos1->click();
    const int room = ui::OKRightDlg->clientWidth();
    for (TLabel* label : {ui::OKRightDlg->Label1, ui::OKRightDlg->Label2, ui::OKRightDlg->Label3, ui::OKRightDlg->Label4}) {
        QRect shown = label->widget()->geometry();
        int textWidth = qobject_cast<QLabel*>(label->widget())->sizeHint().width();
        EXPECT_GE(shown.width(), textWidth) << label->name();
        EXPECT_GT(shown.left(), 0) << label->name();
        EXPECT_LT(shown.right(), room - 1) << label->name();
    }
}

// The memo's "Arial" is drawn with its installed metric twin, although its
// font names the Arabic character set: the memo shows its text through the
// system code page, so no Arabic face may take over its text. The About
// box's Arabic lines, drawn through their character set, get an
// Arabic-capable face.
TEST_F(AboutBox, OnlyTheArabicLinesTakeAnArabicFace)
{
    QFont memo = ui::Form1->Memo1->widget()->font();
    EXPECT_EQ(QFontInfo(memo).family().toStdString(), "Liberation Sans");
    EXPECT_FALSE(memo.families().contains(QStringLiteral("DejaVu Sans Condensed")));
    for (TLabel* label : {ui::OKRightDlg->Label1, ui::OKRightDlg->Label2})
        EXPECT_TRUE(label->widget()->font().families().contains(QStringLiteral("DejaVu Sans Condensed")))
            << label->name();
}
