// Message boxes: button order, the answers of Enter, Escape and the close
// box, captions, and the default error box's text.

#include "ModalDriver.h"
#include "platform/widgets/MessageBoxes.h"
#include "platform/widgets/TApplication.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>

using namespace velmora::platform;
using velmora::test::driveModal;

namespace {

std::vector<std::string> buttonCaptions(QDialog& box)
{
    auto buttons = box.findChildren<QPushButton*>();
    std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    std::vector<std::string> captions;
    for (QPushButton* b : buttons)
        captions.push_back(b->text().toStdString());
    return captions;
}

enum class Gesture { Enter, Escape, CloseBox };

ModalResult answer(unsigned buttons, Gesture gesture, MessageKind kind = MessageKind::Custom)
{
    ModalResult result = ModalResult::None;
    bool driven = driveModal<QDialog>([&] { result = messageBox("Texte", kind, buttons); }, [&](QDialog& box) {
        switch (gesture) {
        case Gesture::Enter: {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(box.focusWidget() ? box.focusWidget() : &box, &enter);
            break;
        }
        case Gesture::Escape: {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&box, &escape);
            break;
        }
        case Gesture::CloseBox:
            box.close();
            break;
        }
    });
    EXPECT_TRUE(driven);
    return result;
}

} // namespace

// Buttons stand left to right in the fixed order, whatever the style's
// habits; the caption follows the kind of box.
TEST(MessageBox, ButtonsInFixedOrderAndCaptions)
{
    TApplication application;
    application.setTitle("Scribane");
    std::vector<std::string> captions;
    std::string title;
    driveModal<QDialog>([&] { messageBox("Texte", MessageKind::Custom, mbYes | mbNo | mbOK | mbCancel); },
                        [&](QDialog& box) {
                            captions = buttonCaptions(box);
                            title = box.windowTitle().toStdString();
                            box.close();
                        });
    EXPECT_EQ(captions, (std::vector<std::string>{"&Yes", "&No", "OK", "Cancel"}));
    EXPECT_EQ(title, "Scribane");
    driveModal<QDialog>([&] { messageBox("Texte", MessageKind::Confirmation, mbOK); }, [&](QDialog& box) {
        title = box.windowTitle().toStdString();
        box.close();
    });
    EXPECT_EQ(title, "Confirm");
}

// Enter answers OK when present, else Yes; Escape Cancel, else No, else OK;
// the close box always Cancel.
TEST(MessageBox, DefaultEscapeAndCloseBoxAnswers)
{
    struct Case {
        unsigned buttons;
        Gesture gesture;
        ModalResult expected;
    } cases[] = {
        {mbYes | mbNo | mbCancel, Gesture::Enter, ModalResult::Yes},
        {mbYes | mbNo | mbCancel, Gesture::Escape, ModalResult::Cancel},
        {mbYes | mbNo | mbCancel, Gesture::CloseBox, ModalResult::Cancel},
        {mbYes | mbNo, Gesture::Escape, ModalResult::No},
        {mbOK, Gesture::Enter, ModalResult::OK},
        {mbOK, Gesture::Escape, ModalResult::OK},
        {mbOK, Gesture::CloseBox, ModalResult::Cancel},
        {mbYes | mbOK, Gesture::Enter, ModalResult::OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.gesture));
        SCOPED_TRACE(c.buttons);
        EXPECT_EQ(answer(c.buttons, c.gesture), c.expected);
    }
}

// The error box appends a period unless the text ends in a character whose
// code is not above that of ".".
TEST(ErrorBox, AppendsAPeriodOnlyAfterCharactersAboveIt)
{
    struct Case {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Stream write error", "Stream write error."},
        {"Already ends.", "Already ends."},
        {"Ends with a bang!", "Ends with a bang!"},
        {"Ends with -", "Ends with -"},
        {"Ends with /", "Ends with /."},
        {"Ends with \xE9", "Ends with \xE9."},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorBoxText(c.message), c.shown) << c.message;
}
