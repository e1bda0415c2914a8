#pragma once

#include <string>

namespace velmora::app {

// Chooses the window system before Qt starts, when the person asked for
// none. A Wayland client cannot place its own windows, so the stored place
// of the main window could never be restored there: with an X display
// available (an X desktop, or XWayland on a Wayland one) the program runs on
// X, falling back to Wayland should that display not answer; with Wayland
// alone it runs natively and keeps everything but the place. Must run before
// the application object is made.
void chooseDisplayPlatform();

// The rule itself, without the system: the value QT_QPA_PLATFORM is to take,
// or "" to leave it as it is. The arguments are the environment's values of
// QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY, null when unset.
std::string platformToAsk(const char* asked, const char* display, const char* waylandDisplay);

} // namespace velmora::app
