// Message boxes: button order, the answers of Enter, Escape and the close
// box, captions, and the default error box's text.

#include "tests/support/ModalDriver.h"
#include "platform/widgets/MessageBoxes.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>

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

// The fatal box names the kind of failure, the program file, the
// preservation file on a line of its own (what a person has to remove) and
// where in it the failure was found; standard error says the same, with the
// preservation file on the line before the message. A path is native UTF-8,
// a message single-byte text.
TEST(FatalBox, NamesKindProgramPreservationFileOffsetAndMessage)
{
    FatalReport damaged{"The preservation file cannot be read", "/opt/r\xC3\xA9sum\xC3\xA9/velmora",
                        "/opt/r\xC3\xA9sum\xC3\xA9/Preserve/TForm1.sav", 43,
                        "Error reading Form1.Caption: Invalid property value"};
    EXPECT_EQ(fatalBoxText(damaged), "The preservation file cannot be read\n"
                                     "Program: /opt/r\xC3\xA9sum\xC3\xA9/velmora\n"
                                     "Preservation file:\n"
                                     "/opt/r\xC3\xA9sum\xC3\xA9/Preserve/TForm1.sav\n"
                                     "Found at byte 43 of that file.\n"
                                     "\n"
                                     "Error reading Form1.Caption: Invalid property value.");
    EXPECT_EQ(fatalLogText(damaged), "Application Error: The preservation file cannot be read\n"
                                     "Program: /opt/r\xC3\xA9sum\xC3\xA9/velmora\n"
                                     "Found at byte 43 of the preservation file.\n"
                                     "velmora: preservation file /opt/r\xC3\xA9sum\xC3\xA9/Preserve/TForm1.sav\n"
                                     "Application Error: Error reading Form1.Caption: Invalid property value.\n");

    // Without an offset the line is left out; the message is single-byte text.
    FatalReport unwritable{"The preservation file cannot be created", "/opt/velmora", "/opt/Preserve/TForm1.sav",
                           std::nullopt, "Cannot create file \"/opt/Preserve/TForm1.sav\". Acc\xE8s refus\xE9"};
    EXPECT_EQ(fatalBoxText(unwritable), "The preservation file cannot be created\n"
                                        "Program: /opt/velmora\n"
                                        "Preservation file:\n"
                                        "/opt/Preserve/TForm1.sav\n"
                                        "\n"
                                        "Cannot create file \"/opt/Preserve/TForm1.sav\". Acc\xC3\xA8s refus\xC3\xA9.");
}

namespace {

QPushButton* buttonCaptioned(QDialog& box, const char* caption)
{
    for (QPushButton* b : box.findChildren<QPushButton*>()) {
        if (b->text() == QLatin1String(caption))
            return b;
    }
    ADD_FAILURE() << "no button " << caption;
    return nullptr;
}

// Shows the save prompt's buttons, runs KEYS on the box as the keyboard
// delivers them (to the focused widget, through Qt's shortcut machinery),
// and returns the answer.
ModalResult answerWithKeys(const std::function<void(QDialog&)>& keys)
{
    ModalResult result = ModalResult::None;
    bool driven = driveModal<QDialog>([&] { result = messageBox("Texte", MessageKind::Custom, mbYes | mbNo | mbCancel); },
                                      [&](QDialog& box) {
                                          box.activateWindow();
                                          QTest::qWaitForWindowActive(&box);
                                          keys(box);
                                      });
    EXPECT_TRUE(driven);
    return result;
}

void type(QDialog& box, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, key, modifiers);
}

} // namespace

// Enter presses the button that has the focus, the default one while it has
// it; Space presses the focused button. A box that always answered its
// default button to Enter would overwrite a file the person chose not to
// save.
TEST(MessageBox, EnterAndSpacePressTheFocusedButton)
{
    struct Case {
        const char* what;
        std::function<void(QDialog&)> keys;
        ModalResult expected;
    };
    const Case cases[] = {
        {"Enter at first", [](QDialog& b) { type(b, Qt::Key_Return); }, ModalResult::Yes},
        {"Tab, Enter", [](QDialog& b) { type(b, Qt::Key_Tab); type(b, Qt::Key_Return); }, ModalResult::No},
        {"Tab, keypad Enter", [](QDialog& b) { type(b, Qt::Key_Tab); type(b, Qt::Key_Enter, Qt::KeypadModifier); },
         ModalResult::No},
        {"Tab, Tab, Enter", [](QDialog& b) { type(b, Qt::Key_Tab); type(b, Qt::Key_Tab); type(b, Qt::Key_Return); },
         ModalResult::Cancel},
        {"Tab, Space", [](QDialog& b) { type(b, Qt::Key_Tab); type(b, Qt::Key_Space); }, ModalResult::No},
        {"focus on No, Enter", [](QDialog& b) { buttonCaptioned(b, "&No")->setFocus(); type(b, Qt::Key_Return); },
         ModalResult::No},
    };
    for (const Case& c : cases)
        EXPECT_EQ(answerWithKeys(c.keys), c.expected) << c.what;
}

// A button's access letter answers with and without Alt.
TEST(MessageBox, AccessLettersWorkWithAndWithoutAlt)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        ModalResult expected;
    } cases[] = {
        {Qt::Key_Y, Qt::NoModifier, ModalResult::Yes},  {Qt::Key_N, Qt::NoModifier, ModalResult::No},
        {Qt::Key_Y, Qt::AltModifier, ModalResult::Yes}, {Qt::Key_N, Qt::AltModifier, ModalResult::No},
        {Qt::Key_N, Qt::ShiftModifier, ModalResult::No},
    };
    for (const auto& c : cases)
        EXPECT_EQ(answerWithKeys([&](QDialog& b) { type(b, c.key, c.modifiers); }), c.expected)
            << QKeySequence(c.key | c.modifiers).toString().toStdString();
    // A letter that no button takes answers nothing; Escape then cancels.
    EXPECT_EQ(answerWithKeys([](QDialog& b) {
                  type(b, Qt::Key_Q);
                  EXPECT_TRUE(b.isVisible());
                  type(b, Qt::Key_Escape);
              }),
              ModalResult::Cancel);
}
