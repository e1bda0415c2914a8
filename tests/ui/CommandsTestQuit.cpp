// Ending the program from the menu while the message loop runs: Quit asks
// its question once, and the answer decides, as for the close box.

#include "tests/ui/CommandsTestSupport.h"

#include "platform/widgets/TMemo.h"
#include "platform/widgets/TMenuItem.h"
#include "ui/TForm1.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

using namespace velmora;

namespace {

class QuitInTheLoop : public velmora::test::ProgramWindows {
protected:
    // Chooses Quit in a running message loop and answers every save prompt
    // with the button captioned ANSWER. Returns the loop's exit code; 2 when
    // the loop was still running after a few seconds.
    int quitAnswering(const QString& answer)
    {
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!box || box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            ++m_prompts;
            for (QPushButton* button : box->findChildren<QPushButton*>()) {
                if (button->text() == answer)
                    QTimer::singleShot(0, button, &QPushButton::click);
            }
        });
        poll.start();
        QTimer::singleShot(0, [] { ui::Form1->Quitter1->action()->trigger(); });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(2); });
        guard.start(3000);
        return QApplication::exec();
    }

    int m_prompts = 0;
};

} // namespace

// No lets the program end at once. Ending the loop must not close the
// windows once more, which would ask the question a second time (and an
// Escape there would keep the program running).
TEST_F(QuitInTheLoop, NoEndsTheProgramAfterOneQuestion)
{
    ui::Form1->Memo1->setText("Texte non enregistr\xE9");
    EXPECT_EQ(quitAnswering(QStringLiteral("&No")), 0);
    EXPECT_EQ(m_prompts, 1);
}

// Cancel keeps the program running, and the window stays.
TEST_F(QuitInTheLoop, CancelKeepsTheProgramRunning)
{
    ui::Form1->Memo1->setText("Texte non enregistr\xE9");
    EXPECT_EQ(quitAnswering(QStringLiteral("Cancel")), 2);
    EXPECT_EQ(m_prompts, 1);
    EXPECT_TRUE(ui::Form1->widget()->isVisible());
}
