#pragma once

#include <string>
#include <string_view>

namespace velmora::platform {

// The answers of a message box, and the buttons it may show.
enum class ModalResult { None = 0, OK = 1, Cancel = 2, Yes = 6, No = 7 };

enum MessageButton : unsigned { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };

// The custom kind is captioned with the application title and has no icon;
// the confirmation kind is captioned "Confirm" with a question mark.
enum class MessageKind { Custom, Confirmation };

// A modal box centred on the screen, buttons left to right "&Yes", "&No",
// "OK", "Cancel" as asked. Enter answers OK when present, else Yes; Escape
// answers Cancel when present, else No, else OK; the close box Cancel.
ModalResult messageBox(std::string_view text, MessageKind kind, unsigned buttons);

// The default error box: the application title, the error icon, one OK
// button and the text with "." appended unless it ends in a character whose
// code is not above that of ".".
void showErrorBox(std::string_view message);
std::string errorBoxText(std::string_view message);

// Ends the process after an error outside the event loop: the box captioned
// "Application Error", the same text on standard error, exit code 1.
[[noreturn]] void fatalError(std::string_view message);

} // namespace velmora::platform
