#include "platform/widgets/Progress.h"
#include "platform/widgets/TApplication.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

using namespace velmora::platform;

namespace {

TApplication& application() { return *TApplication::instance(); }

void announceNewSettings(QObject* to)
{
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(to, &change);
}

} // namespace

// The announcement reaches the application and then every widget; a watch
// that ran per widget would rebuild its settings many times over, and one
// that outlived its end would call into a destroyed window.
TEST(SettingsWatch, RunsOncePerAnnouncementWhileItLives)
{
    QWidget widget;
    int runs = 0;
    {
        const auto watch = application().watchSettings([&] { ++runs; });
        announceNewSettings(qApp);
        EXPECT_EQ(runs, 1);
        announceNewSettings(&widget);
        EXPECT_EQ(runs, 1) << "an announcement to a widget alone counts again";
    }
    announceNewSettings(qApp);
    EXPECT_EQ(runs, 1) << "an ended watch still runs";
}

// A watch that ends itself from its handler must not break the others.
TEST(SettingsWatch, AHandlerMayEndItsOwnWatch)
{
    int others = 0;
    std::unique_ptr<SettingsWatch> self;
    self = application().watchSettings([&] { self.reset(); });
    const auto other = application().watchSettings([&] { ++others; });
    announceNewSettings(qApp);
    announceNewSettings(qApp);
    EXPECT_FALSE(self);
    EXPECT_EQ(others, 2);
}

// A busy cursor left behind would stay over every window for the rest of
// the run.
TEST(BusyState, ShowsTheBusyCursorWhileItLivesAndNests)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        const BusyState outer = application().busy();
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            const BusyState inner = application().busy();
        }
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr) << "the inner state ended the outer one";
        const BusyState empty;
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// The box keeps the windows behind it from taking commands while a task is
// half done, so nothing but the task may end it.
TEST(Progress, AModalBoxTheTaskAloneEnds)
{
    auto progress = application().showProgress("Ouverture de grand.txt...");
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowTitle().toStdString(), application().title());
    progress->advance(0.5);
    EXPECT_FALSE(progress->cancelled());
    // The close box and Escape ask the task to stop; the box stays until
    // the task ends it.
    EXPECT_FALSE(box->close());
    EXPECT_TRUE(progress->cancelled());
    progress.reset();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    progress = application().showProgress("Ouverture de grand.txt...");
    box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &escape);
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(progress->cancelled());
    progress.reset();

    // And so does its "Annuler" button.
    progress = application().showProgress("Ouverture de grand.txt...");
    box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    auto* cancel = box->findChild<QPushButton*>(QStringLiteral("VelmoraProgressCancel"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("Annuler"));
    cancel->click();
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(progress->cancelled());
    progress.reset();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
