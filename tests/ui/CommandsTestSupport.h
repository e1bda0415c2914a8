#pragma once

// The three windows of the program as it runs them, for the tests of the
// menu commands: created in the program's order from their built-in layouts
// and handed to the application object, which routes the shortcut keys.

#include "platform/widgets/TForm.h"

#include <QString>
#include <QStringList>
#include <Qt>

#include <gtest/gtest.h>

#include <functional>
#include <string>

class QDialog;
class QWidget;

namespace velmora::platform {
class EditView;
} // namespace velmora::platform

namespace velmora::test {

class ProgramWindows : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The edit view behind Memo1, for its caret, scrolling and wrapping.
    platform::EditView* memoEdit() const;
    // Puts the caret at `position`, with the selection from `anchor` when
    // it is given.
    void placeCaret(int position, int anchor = -1) const;
};

// Presses and releases the key on `target` as the keyboard would deliver
// it: the shortcut override first, then the press and the release.
void pressKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Runs the event loop until `condition` holds or `milliseconds` pass.
bool waitUntil(const std::function<bool()>& condition, int milliseconds);

// What a message box showed, and how many buttons it had.
struct BoxSeen {
    bool shown = false;
    QString caption;
    QString text;
    QStringList buttons;
};

// Runs `run`, which may open message boxes, and answers each box that comes
// up with its Escape answer. Returns the first box seen.
BoxSeen answerBoxes(const std::function<void()>& run);

} // namespace velmora::test
