#include "app/DisplayPlatform.h"

#include <cstdlib>

namespace velmora::app {

namespace {

bool isSet(const char* value)
{
    return value != nullptr && value[0] != '\0';
}

} // namespace

std::string platformToAsk(const char* asked, const char* display, const char* waylandDisplay)
{
    // Qt takes an empty QT_QPA_PLATFORM as unset, and so does the rule.
    if (isSet(asked))
        return "";
    // Qt tries the platforms of a list in order, moving on when one cannot
    // connect.
    if (isSet(display))
        return "xcb;wayland";
    if (isSet(waylandDisplay))
        return "wayland";
    return "";
}

void chooseDisplayPlatform()
{
    const std::string platform =
        platformToAsk(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    if (!platform.empty())
        ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

} // namespace velmora::app
