// Word wrap, font, page setup and print: the scroll-bar mode that decides
// wrapping, the check mark that shows it, and the dialogs that only keep
// their settings.

#include "tests/ui/CommandsTestSupport.h"
#include "tests/support/ModalDriver.h"

#include "platform/widgets/qt/FontChooser.h"
#include "platform/widgets/TFontDialog.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/TMenuItem.h"
#include "platform/widgets/TPageSetupDialog.h"
#include "platform/widgets/TPrintDialog.h"
#include "ui/Form1Layout.h"
#include "ui/TForm1.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QDialog>
#include "platform/widgets/qt/EditView.h"
#include <QSpinBox>
#include <QTemporaryDir>

#include <string>

using namespace velmora;
using namespace velmora::platform;
using velmora::test::driveModal;

namespace {

class FormatCommands : public velmora::test::ProgramWindows {
protected:
    TMemo& memo() const { return *ui::Form1->Memo1; }
    TMenuItem& wrapEntry() const { return *ui::Form1->Retoureautomatiquelaligne1; }
};

struct WrapStep {
    ScrollStyle scrollBars;
    bool autoCheck;
};

// Successive choices of the entry from the layout: wrapping goes off and
// on, and the auto-check flag follows the handler's steps.
const WrapStep wrapSteps[] = {
    {ssBoth, true},
    {ssVertical, false},
    {ssBoth, true},
    {ssVertical, false},
    {ssBoth, true},
};

const char* const longText = "Une ligne assez longue pour d\xE9passer la largeur de la fen\xEAtre, "
                             "une ligne assez longue pour d\xE9passer la largeur de la fen\xEAtre, "
                             "une ligne assez longue pour d\xE9passer la largeur de la fen\xEAtre.\r\nfin";

} // namespace

// At the first start the mark already shows that lines wrap.
TEST_F(FormatCommands, TheMarkShowsWrappingFromTheStart)
{
    EXPECT_EQ(memo().scrollBars(), ssVertical);
    EXPECT_TRUE(wrapEntry().checked());
    EXPECT_TRUE(wrapEntry().autoCheck());
}

// Each choice switches the scroll bars, keeps the text, puts the caret at
// the start, and leaves the mark showing whether lines wrap.
TEST_F(FormatCommands, WordWrapTogglesThroughTheScrollBars)
{
    memo().setText(longText);
    const int wrappedLines = memo().lineCount();
    ASSERT_GT(wrappedLines, 2) << "the text does not wrap in the window";
    for (const WrapStep& step : wrapSteps) {
        SCOPED_TRACE(step.scrollBars == ssBoth ? "wrapping off" : "wrapping on");
        placeCaret(30);
        wrapEntry().click();
        EXPECT_EQ(memo().scrollBars(), step.scrollBars);
        EXPECT_EQ(wrapEntry().autoCheck(), step.autoCheck);
        const bool wraps = step.scrollBars == ssVertical;
        EXPECT_EQ(wrapEntry().checked(), wraps);
        EXPECT_EQ(memoEdit()->wrapping(), wraps);
        EXPECT_EQ(memo().lineCount(), wraps ? wrappedLines : 2);
        EXPECT_EQ(memo().text(), longText);
        EXPECT_EQ(memo().caretPosition(), 0);
    }
}

// A window rebuilt with a mark that disagrees with its scroll bars (as an
// earlier run may have stored it) shows the wrapping state once created;
// the stored auto-check flag stays.
TEST(WordWrapMark, FollowsTheScrollBarsOnceTheWindowIsCreated)
{
    struct Stored {
        ScrollStyle scrollBars;
        bool checked;
        bool autoCheck;
    };
    const Stored storedStates[] = {
        {ssBoth, true, true},
        {ssVertical, false, false},
        {ssBoth, false, false},
        {ssVertical, true, true},
    };
    for (const Stored& s : storedStates) {
        ui::TForm1 form(nullptr);
        ui::buildForm1Layout(form);
        form.Memo1->setScrollBars(s.scrollBars);
        form.Retoureautomatiquelaligne1->setChecked(s.checked);
        form.Retoureautomatiquelaligne1->setAutoCheck(s.autoCheck);
        form.doCreate();
        EXPECT_EQ(form.Retoureautomatiquelaligne1->checked(), s.scrollBars == ssVertical);
        EXPECT_EQ(form.Retoureautomatiquelaligne1->autoCheck(), s.autoCheck);
    }
}

// The wrapping state outlives the program through the preservation file,
// and at each start the mark shows it, whatever was stored with it.
TEST(WordWrapMark, ShowsTheWrappingStateAfterEachRestart)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string programFolder = folder.path().toStdString() + "/";
    bool wrapping = true;
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE(run);
        ui::TForm1 form(nullptr, programFolder);
        form.doCreate();
        EXPECT_EQ(form.Memo1->scrollBars(), wrapping ? ssVertical : ssBoth);
        EXPECT_EQ(form.Retoureautomatiquelaligne1->checked(), wrapping);
        form.Retoureautomatiquelaligne1->click();
        wrapping = !wrapping;
        EXPECT_EQ(form.Retoureautomatiquelaligne1->checked(), wrapping);
        form.beforeDestruction();
    }
}

// Cancelling the font dialog after an earlier choice leaves that choice on
// the memo; OK applies the dialog's font.
TEST_F(FormatCommands, FontDialogCancelKeepsTheEarlierFont)
{
    ASSERT_TRUE(driveModal<FontChooser>([] { ui::Form1->Font1->click(); }, [](FontChooser& d) {
        for (const char* effect : {"strikeOut", "underline"}) {
            auto* box = d.findChild<QCheckBox*>(QLatin1String(effect));
            EXPECT_TRUE(box && box->isVisibleTo(&d)) << effect;
        }
        auto* color = d.findChild<QComboBox*>(QStringLiteral("color"));
        EXPECT_TRUE(color && color->isVisibleTo(&d));
        d.findChild<QSpinBox*>(QStringLiteral("size"))->setValue(30);
        d.accept();
    }));
    EXPECT_EQ(memo().font().height(), -30);
    EXPECT_EQ(memo().font().name(), "Arial");
    EXPECT_EQ(memo().font().charset(), charsets::ARABIC_CHARSET);
    const TFont chosen = memo().font();

    ASSERT_TRUE(driveModal<FontChooser>([] { ui::Form1->Font1->click(); }, [](FontChooser& d) {
        d.findChild<QSpinBox*>(QStringLiteral("size"))->setValue(12);
        d.reject();
    }));
    EXPECT_TRUE(memo().font() == chosen);
    EXPECT_TRUE(ui::Form1->fd->font() == chosen);
}

// The page setup and print entries only run their dialogs: a cancelled
// dialog changes no setting and the document stays as it is.
TEST_F(FormatCommands, PageSetupAndPrintOnlyRunTheirDialogs)
{
    memo().setText("texte");
    QString shown;
    const auto cancel = [&](QDialog& d) {
        shown = QString::fromLatin1(d.metaObject()->className()) + "/" + d.objectName();
        d.reject();
    };
    ASSERT_TRUE(driveModal<QDialog>([] { ui::Form1->Miseenpage1->click(); }, cancel));
    EXPECT_EQ(shown, QStringLiteral("QPageSetupDialog/pg"));
    const TPageSetupDialog& pg = *ui::Form1->pg;
    EXPECT_EQ(pg.marginLeft(), 2500);
    EXPECT_EQ(pg.marginBottom(), 2500);
    EXPECT_EQ(pg.pageWidth(), 21000);
    EXPECT_EQ(pg.pageHeight(), 29700);

    ASSERT_TRUE(driveModal<QDialog>([] { ui::Form1->I1->click(); }, cancel));
    EXPECT_EQ(shown, QStringLiteral("QPrintDialog/printDialog"));
    EXPECT_EQ(ui::Form1->printDialog->copies(), 1);
    EXPECT_TRUE(ui::Form1->printDialog->printToFile());
    EXPECT_EQ(memo().text(), "texte");
}

// Opening the format drop-down chooses its entry: the flag flips each time.
TEST_F(FormatCommands, FormatMenuFlagFlipsAtEachOpening)
{
    TMenuItem& format = *ui::Form1->Format1;
    QMenu* dropDown = format.action()->menu();
    ASSERT_NE(dropDown, nullptr);
    for (bool expected : {true, false, true}) {
        dropDown->popup(QPoint(0, 0));
        dropDown->hide();
        EXPECT_EQ(format.checked(), expected);
    }
}
