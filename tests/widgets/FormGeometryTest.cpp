#include "platform/model/Enumerations.h"
#include "platform/widgets/TEdit.h"
#include "platform/widgets/TForm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

using namespace velmora::platform;

// Qt's offscreen platform frames every decorated window with a border of
// its own, as a window manager does: these tests see a real frame.

namespace {

QRect outerOf(const TForm& form) { return {form.left(), form.top(), form.width(), form.height()}; }

// Shows FORM and waits until Qt has framed it and the outer frame is where
// the form's figures say.
void showAndSettle(TForm& form)
{
    form.show();
    QWidget* w = form.widget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTest::qWaitFor([&] { return w->frameGeometry() == outerOf(form) && w->frameGeometry() != w->geometry(); }, 1000);
    ASSERT_NE(w->frameGeometry(), w->geometry()) << "the platform drew no frame";
}

QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

} // namespace

// A sizeable window's figures are its outer frame: it is shown at them and
// keeps them over showings; a frame taken as client size would grow the
// window at each showing.
TEST(FormGeometry, SizeableWindowKeepsItsOuterFrameOverShowings)
{
    TForm form(nullptr);
    form.setBounds(100, 80, 400, 300);
    for (int showing = 1; showing <= 3; ++showing) {
        showAndSettle(form);
        EXPECT_EQ(form.widget()->frameGeometry(), QRect(100, 80, 400, 300)) << "showing " << showing;
        EXPECT_EQ(outerOf(form), QRect(100, 80, 400, 300)) << "showing " << showing;
        form.hide();
    }
}

// A dialog keeps its client area, its outer frame is the client area and
// the frame; a centred one has its whole frame centred, and it comes back
// where it was at every later showing.
TEST(FormGeometry, CentredDialogKeepsItsClientAreaAndCentresItsFrame)
{
    TForm form(nullptr);
    form.setBorderStyle(bsDialog);
    form.setClientWidth(313);
    form.setClientHeight(109);
    form.setPosition(poScreenCenter);
    showAndSettle(form);
    QWidget* w = form.widget();
    EXPECT_EQ(w->size(), QSize(313, 109));
    QRect frame = w->frameGeometry();
    EXPECT_EQ(frame, outerOf(form));
    EXPECT_LE(std::abs(frame.center().x() - screenArea().center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - screenArea().center().y()), 1);
    for (int showing = 2; showing <= 3; ++showing) {
        form.hide();
        showAndSettle(form);
        EXPECT_EQ(w->frameGeometry(), frame) << "showing " << showing;
        EXPECT_EQ(w->size(), QSize(313, 109)) << "showing " << showing;
    }
}

// A window moved or resized by the person (here: by Qt, as the window
// manager would) stores its new outer frame.
TEST(FormGeometry, MovedWindowStoresItsOuterFrame)
{
    TForm form(nullptr);
    form.setBounds(100, 80, 400, 300);
    showAndSettle(form);
    QWidget* w = form.widget();
    w->setGeometry(w->geometry().translated(30, 20).adjusted(0, 0, 50, 40));
    QTest::qWaitFor([&] { return form.left() == 130; }, 1000);
    EXPECT_EQ(outerOf(form), QRect(130, 100, 450, 340));
}

// A stored place that puts the title bar on no screen, or a size no one can
// use, is mended before the first showing; a centred window is centred.
TEST(FormGeometry, UnreachableStoredPlaceIsBroughtOnScreen)
{
    QRect area = screenArea();
    TForm form(nullptr);
    form.setBounds(area.right() + 500, area.bottom() + 300, -100, 0);
    showAndSettle(form);
    QRect frame = form.widget()->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    EXPECT_EQ(frame.size(), QSize(minimumOuterWidth, minimumOuterHeight));
}

// Figures near the ends of int's range (a preservation file may hold any)
// reach neither the window nor a control as an overflowing rectangle: the
// window gets a size no larger than the screen, a control one Qt can hold,
// and the stored figures stay as they were set until the window is shown.
TEST(FormGeometry, FiguresNearTheEndsOfIntsRangeDoNotOverflow)
{
    struct Case {
        const char* what;
        int left, top, width, height;
    };
    const Case cases[] = {
        {"far right and low", INT_MAX - 10, INT_MAX - 10, 100, 100},
        {"far left and high, huge", INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {"negative sizes", INT_MIN + 5, 0, INT_MIN, INT_MIN},
        {"the largest of each", INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    };
    const QRect area = screenArea();
    for (const Case& c : cases) {
        TForm form(nullptr);
        TEdit edit(&form);
        edit.setParent(&form);
        form.setBounds(c.left, c.top, c.width, c.height);
        edit.setBounds(c.left, c.top, c.width, c.height);
        EXPECT_EQ(form.geometry().normalFrame(), (Rect{c.left, c.top, c.width, c.height})) << c.what;
        const QRect window = form.widget()->geometry();
        EXPECT_LE(window.width(), area.width()) << c.what;
        EXPECT_LE(window.height(), area.height()) << c.what;
        const QRect control = edit.widget()->geometry();
        EXPECT_GE(control.width(), 0) << c.what;
        EXPECT_GE(control.height(), 0) << c.what;
        EXPECT_GE(control.right(), control.left() - 1) << c.what;
        EXPECT_LE(std::abs(static_cast<long long>(control.x())), QWIDGETSIZE_MAX) << c.what;
    }
}
