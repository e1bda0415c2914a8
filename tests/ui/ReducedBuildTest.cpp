// The reduced build: the same windows, but the print entry has no handler,
// so neither the entry nor Ctrl+P does anything.

#include "tests/ui/CommandsTestSupport.h"
#include "tests/support/ModalDriver.h"

#include "platform/model/ClassInfo.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/TMenuItem.h"
#include "ui/TForm1.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

using namespace velmora;
using namespace velmora::platform;
using velmora::test::pressKey;

namespace {

class ReducedBuild : public velmora::test::ProgramWindows {};

// Counts the modal windows that come up while `run` runs, closing each.
int modalWindowsDuring(const std::function<void()>& run)
{
    int seen = 0;
    const velmora::test::ModalWatch watch(10, [&](QWidget& modal) {
        ++seen;
        modal.close();
    });
    run();
    // A dialog would have blocked `run` until closed; give a late one the
    // chance to show all the same.
    velmora::test::waitUntil([&] { return seen > 0; }, 200);
    return seen;
}

} // namespace

TEST_F(ReducedBuild, ThePrintEntryHasNoHandler)
{
    EXPECT_EQ(ui::Form1->classInfo().findHandler("I1Click"), nullptr);
    EXPECT_FALSE(ui::Form1->I1->onClick);
    EXPECT_EQ(ui::Form1->I1->shortCut(), 16464);
    EXPECT_TRUE(ui::Form1->I1->enabled());
    // Every other entry keeps its handler.
    EXPECT_TRUE(ui::Form1->Miseenpage1->onClick);
    EXPECT_TRUE(ui::Form1->h1->onClick);
    EXPECT_EQ(ui::Form1->classInfo().handlers.size(), 23u);
}

TEST_F(ReducedBuild, PrintEntryAndCtrlPDoNothing)
{
    ui::Form1->Memo1->setText("texte");
    EXPECT_EQ(modalWindowsDuring([] { ui::Form1->I1->click(); }), 0);
    EXPECT_EQ(modalWindowsDuring([] { pressKey(ui::Form1->Memo1->widget(), Qt::Key_P, Qt::ControlModifier); }), 0);
    EXPECT_EQ(ui::Form1->Memo1->text(), "texte");
    // The key is the menu's all the same: the edit control never sees it.
    pressKey(ui::Form1->Memo1->widget(), Qt::Key_F5);
    EXPECT_NE(ui::Form1->Memo1->text(), "texte");
}
