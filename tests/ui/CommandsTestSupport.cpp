/*
 * Builds the program's three windows for each test and drives them with synthetic key events.
 * SetUp fills the ui globals that the other fixture methods read, and TearDown destroys the forms
 * and nulls those globals. The free functions work on the running Qt application: pressKey
 * delivers events synchronously, while waitUntil and answerBoxes let tests follow what happens
 * inside event loops.
 */
#include "tests/ui/CommandsTestSupport.h"

#include "tests/support/ModalDriver.h"

#include "platform/widgets/TApplication.h"
#include "platform/widgets/TMemo.h"
#include "platform/widgets/qt/EditView.h"
#include "ui/Form1Layout.h"
#include "ui/TForm1.h"
#include "ui/TOKBottomDlg.h"
#include "ui/TOKRightDlg.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace velmora::test {

using namespace velmora::platform;

void ProgramWindows::SetUp()
{
    TApplication* app = TApplication::instance();
    ASSERT_NE(app, nullptr);
    // A fatal failure here skips the test body, but TearDown still runs and calls destroyForms().
    ASSERT_TRUE(app->forms().empty()) << "an earlier test left windows behind";
    // No program folder: these windows write no preservation file.
    ui::Form1 = new ui::TForm1(nullptr);
    ui::buildForm1Layout(*ui::Form1);
    app->addForm(ui::Form1);
    ui::OKRightDlg = new ui::TOKRightDlg(nullptr);
    app->addForm(ui::OKRightDlg);
    ui::OKBottomDlg = new ui::TOKBottomDlg(nullptr);
    app->addForm(ui::OKBottomDlg);
    ui::Form1->show();
}

void ProgramWindows::TearDown()
{
    TApplication::instance()->destroyForms();
    ui::Form1 = nullptr;
    ui::OKRightDlg = nullptr;
    ui::OKBottomDlg = nullptr;
}

EditView* ProgramWindows::memoEdit() const { return qobject_cast<EditView*>(ui::Form1->Memo1->widget()); }

void ProgramWindows::placeCaret(int position, int anchor) const
{
    // Without an anchor both ends coincide and nothing is selected: placeCaret(5) calls select(5,
    // 5), placeCaret(5, 2) calls select(2, 5).
    ui::Form1->Memo1->select(anchor < 0 ? position : anchor, position);
}

void pressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent shortcutOverride(QEvent::ShortcutOverride, key, modifiers);
    QApplication::sendEvent(target, &shortcutOverride);
    // Sent whether or not the override was accepted, so a target sees both events.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &release);
}

bool waitUntil(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // limit of 0 and no events processed.
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

BoxSeen answerBoxes(const std::function<void()>& run)
{
    BoxSeen seen;
    // Must exist before run() starts, because a modal box blocks run() in its own event loop until
    // something answers it.
    const ModalWatch watch(10, [&](QWidget& modal) {
        auto* box = qobject_cast<QDialog*>(&modal);
        if (!box)
            return;
        // Later boxes leave the record untouched but still get the Escape below.
        if (!seen.shown) {
            seen.shown = true;
            seen.caption = box->windowTitle();
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("text")))
                seen.text = label->text();
            for (QPushButton* button : box->findChildren<QPushButton*>())
                seen.buttons << button->text();
        }
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &escape);
    });
    run();
    return seen;
}

} // namespace velmora::test
