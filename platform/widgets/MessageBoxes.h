#pragma once

#include <cstdint>
#include <optional>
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
// answers Cancel when present, else No, else OK; the close box Cancel. A
// question whose safe answer is No gives it as `defaultAnswer`, which then
// takes Enter instead.
ModalResult messageBox(std::string_view text, MessageKind kind, unsigned buttons,
                       ModalResult defaultAnswer = ModalResult::None);
// The same, the Yes and No buttons captioned in the interface's own words
// (single-byte text, "&" before the access letter).
struct YesNoCaptions {
    std::string_view yes;
    std::string_view no;
};
ModalResult messageBox(std::string_view text, MessageKind kind, unsigned buttons, const YesNoCaptions& captions);

// The default error box: the application title, the error icon, one OK
// button and the text with "." appended unless it ends in a character whose
// code is not above that of ".".
void showErrorBox(std::string_view message);
std::string errorBoxText(std::string_view message);

// What the fatal error box tells of an error outside the event loop: the
// sort of failure in words, the program file, the preservation file it
// concerns, how far into that file it was found (when known), and the
// error's own message. Paths are native text; the kind and the message are
// single-byte text like every message of the program.
struct FatalReport {
    std::string kind;
    std::string programFile;
    std::string preservationFile;
    std::optional<std::uint64_t> offset;
    std::string message;
};

// The box's text, as UTF-8: the kind, the program file, the preservation
// file on a line of its own, where the failure was found, then the message
// as the default error box ends it.
std::string fatalBoxText(const FatalReport& report);
// What standard error carries: the same lines, with the preservation file
// named on the line before the message.
std::string fatalLogText(const FatalReport& report);

// Ends the process after an error outside the event loop: the box captioned
// "Application Error", the same text on standard error, exit code 1.
[[noreturn]] void fatalError(const FatalReport& report);

} // namespace velmora::platform
