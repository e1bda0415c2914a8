/*
 * Drives the find and replace dialogs through the widgets of their real windows and checks what
 * the components hold afterwards. Each window test sets the component's text or options, calls
 * execute(), then reaches the widgets by object name, changes them and clicks a button. The
 * expectations then read the component back, so they cover both directions: component to window at
 * opening, window to component at a button press. Every case builds its own dialog, so no state
 * passes between cases.
 */
#include "platform/widgets/qt/QtConvert.h"
#include "platform/widgets/TFindDialog.h"
#include "platform/widgets/TReplaceDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>

using namespace velmora::platform;

namespace {

template <class W>
W* part(TFindDialog& dialog, const char* name)
{
    // The lookup needs both the object name and the type W to match, so renaming a widget or
    // changing its class in the dialog breaks these tests.
    W* w = dialog.dialogWindow()->findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// click() runs the connected slots before it returns, so the expectations can follow directly
// without an event loop.
void press(TFindDialog& dialog, const char* button) { part<QPushButton>(dialog, button)->click(); }

struct FindCase {
    // Printed when an expectation fails, to tell which row of the table it was.
    const char* what;
    bool down;
    bool matchCase;
    bool wholeWord;
    // The whole mask expected after the press, not the one the dialog starts with.
    SetMask options;
};

// The options are rebuilt from the window at each press, whatever they
// were before: these would catch a flag carried over or left out.
const FindCase findCases[] = {
    {"as opened", true, false, false, setOf({frDown, frFindNext})},
    {"upwards", false, false, false, setOf({frFindNext})},
    {"match case", true, true, false, setOf({frDown, frFindNext, frMatchCase})},
    {"whole word upwards", false, false, true, setOf({frFindNext, frWholeWord})},
};

TEST(FindDialog, FindNextStoresTextAndRebuildsOptions)
{
    for (const FindCase& c : findCases) {
        TFindDialog dialog(nullptr);
        // In the "upwards" case these three flags must all be gone after the press, leaving
        // frFindNext alone.
        dialog.setOptions(setOf({frDown, frMatchCase, frReplaceAll}));
        dialog.setFindText("avant");
        dialog.execute();
        EXPECT_EQ(part<QLineEdit>(dialog, "findText")->text(), QStringLiteral("avant")) << c.what;
        EXPECT_TRUE(part<QCheckBox>(dialog, "matchCase")->isChecked()) << c.what;
        part<QLineEdit>(dialog, "findText")->setText(QString::fromUtf16(u"Ormelin \u00E9\u0416"));
        part<QRadioButton>(dialog, c.down ? "down" : "up")->setChecked(true);
        part<QCheckBox>(dialog, "matchCase")->setChecked(c.matchCase);
        part<QCheckBox>(dialog, "wholeWord")->setChecked(c.wholeWord);
        press(dialog, "findNext");
        // The text is held in single bytes: U+00E9 becomes E9, while U+0416 has no byte in the
        // code page and becomes "?".
        EXPECT_EQ(dialog.findText(), "Ormelin \xE9?") << c.what;
        EXPECT_EQ(dialog.options(), c.options) << c.what;
        EXPECT_TRUE(dialog.isOpen()) << c.what;
    }
}

// The window shows the component's text only when it opens: a change while
// it is open shows at the next opening, not before.
TEST(FindDialog, ReadsTheTextOnlyWhenItOpens)
{
    TFindDialog dialog(nullptr);
    dialog.setFindText("premier");
    dialog.execute();
    dialog.setFindText("");
    dialog.execute();
    EXPECT_EQ(part<QLineEdit>(dialog, "findText")->text(), QStringLiteral("premier"));
    // Cancel stores nothing: the edit still shows "premier", yet findText() keeps what was set
    // last.
    press(dialog, "cancel");
    EXPECT_FALSE(dialog.isOpen());
    EXPECT_EQ(dialog.findText(), "");
    dialog.execute();
    EXPECT_EQ(part<QLineEdit>(dialog, "findText")->text(), QString());
}

TEST(FindDialog, OpensCentredFirstThenWhereItWasClosed)
{
    TFindDialog dialog(nullptr);
    dialog.execute();
    QWidget* window = dialog.dialogWindow();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window->x(), screen.x() + (screen.width() - window->width()) / 2);
    // A third of the free height goes above: a window 150 high on a screen of 600 starts at 150,
    // with 300 below.
    EXPECT_EQ(window->y(), screen.y() + (screen.height() - window->height()) / 3);

    window->move(37, 41);
    window->close();
    ASSERT_FALSE(dialog.isOpen());
    dialog.execute();
    // The pointer taken before closing is used again, so the same window object must survive a
    // close.
    EXPECT_EQ(window->pos(), QPoint(37, 41));
}

// No window is opened here, so the limit must hold in the component itself and not just in the
// line edit.
TEST(FindDialog, KeepsAtMost255Characters)
{
    TFindDialog dialog(nullptr);
    dialog.setFindText(std::string(300, 'a'));
    EXPECT_EQ(dialog.findText().size(), 255u);
}

struct ReplaceCase {
    const char* button;
    SetMask action;
};

// Replace and Replace All store both texts like Find Next; the replace
// window has no direction, so frDown stays as it was.
TEST(ReplaceDialog, ButtonsStoreBothTextsAndTheirAction)
{
    for (ReplaceCase c : {ReplaceCase{"findNext", setOf({frFindNext})}, ReplaceCase{"replace", setOf({frReplace})},
                          ReplaceCase{"replaceAll", setOf({frReplaceAll})}}) {
        for (SetMask before : {setOf({frDown}), SetMask{0}}) {
            TReplaceDialog dialog(nullptr);
            dialog.setOptions(before);
            dialog.setFindText("chat");
            dialog.setReplaceText("chien");
            dialog.execute();
            EXPECT_EQ(dialog.dialogWindow()->windowTitle(), QStringLiteral("Remplacer"));
            EXPECT_EQ(part<QLineEdit>(dialog, "replaceText")->text(), QStringLiteral("chien"));
            part<QLineEdit>(dialog, "findText")->setText(QStringLiteral("loup"));
            part<QLineEdit>(dialog, "replaceText")->setText(QStringLiteral("renard"));
            // Neither starting mask has frWholeWord, so finding it in the result proves the check
            // box was read.
            part<QCheckBox>(dialog, "wholeWord")->setChecked(true);
            press(dialog, c.button);
            EXPECT_EQ(dialog.findText(), "loup") << c.button;
            EXPECT_EQ(dialog.replaceText(), "renard") << c.button;
            // Starting from frDown, "replace" gives frDown, frWholeWord and frReplace; starting
            // from 0 it gives the last two only.
            EXPECT_EQ(dialog.options(), (before & setOf({frDown})) | setOf({frWholeWord}) | c.action) << c.button;
        }
    }
}

} // namespace
