#pragma once

#include <string>

namespace velmora::app {

// Chooses the window system before Qt starts, when the person asked for
// none. A Wayland client cannot place its own windows, so the stored place
// of the main window could never be restored there: with an X display
// available (an X desktop, or XWayland on a Wayland one) the program runs on
// X, falling back to Wayland should that display not answer; with Wayland
// alone it runs natively and keeps everything but the place. Where the
// environment names no display at all (missingDisplay), the process ends
// here through reportNoDisplay. Must run before the application object is
// made.
void chooseDisplayPlatform();

// The rule itself, without the system: the value QT_QPA_PLATFORM is to take,
// or "" to leave it as it is. The arguments are the environment's values of
// QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY, null when unset.
std::string platformToAsk(const char* asked, const char* display, const char* waylandDisplay);

// Why no window can be opened, as far as the environment tells before Qt
// starts: "" when a display may be there, or when the person asked for a
// platform of their own (offscreen needs none); else the reason, one line.
// The arguments are as for platformToAsk.
std::string missingDisplay(const char* asked, const char* display, const char* waylandDisplay);

// While it lives, a window system that Qt cannot start (no display to
// connect to, a platform plugin that cannot load) ends the process with exit
// code 1 and one line on standard error, "velmora: no usable display: " and
// the reason, where Qt itself would abort. Qt's other messages while it
// starts are held back and passed on when the start succeeds. Made just
// before the application object, ended just after.
class DisplayStartGuard {
public:
    DisplayStartGuard();
    ~DisplayStartGuard();
    DisplayStartGuard(const DisplayStartGuard&) = delete;
    DisplayStartGuard& operator=(const DisplayStartGuard&) = delete;
};

// Ends the process with exit code 1 after "velmora: no usable display: "
// and REASON on standard error.
[[noreturn]] void reportNoDisplay(const std::string& reason);

} // namespace velmora::app
