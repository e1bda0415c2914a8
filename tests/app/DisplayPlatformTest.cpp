#include "app/DisplayPlatform.h"

#include <gtest/gtest.h>

using velmora::app::missingDisplay;
using velmora::app::platformToAsk;

namespace {

struct PlatformCase {
    const char* what;
    const char* asked;   // QT_QPA_PLATFORM, null: unset
    const char* display; // DISPLAY
    const char* wayland; // WAYLAND_DISPLAY
    const char* expected;
};

// Catches a rule that overrides the person's own choice, leaves a Wayland
// desktop with XWayland to Qt's package-dependent pick, or asks for X where
// there is none.
TEST(DisplayPlatform, PrefersXAndLeavesAnExplicitChoiceAlone)
{
    const PlatformCase cases[] = {
        {"X desktop", nullptr, ":0", nullptr, "xcb"},
        {"Wayland with XWayland", nullptr, ":0", "wayland-0", "xcb;wayland"},
        {"Wayland alone", nullptr, nullptr, "wayland-0", "wayland"},
        {"empty DISPLAY is no display", nullptr, "", "wayland-0", "wayland"},
        {"no display at all", nullptr, nullptr, nullptr, ""},
        {"asked for Wayland", "wayland", ":0", "wayland-0", ""},
        {"asked for offscreen", "offscreen", ":0", nullptr, ""},
        {"empty choice counts as none", "", ":0", nullptr, "xcb"},
    };
    for (const PlatformCase& c : cases)
        EXPECT_EQ(platformToAsk(c.asked, c.display, c.wayland), c.expected) << c.what;
}

struct MissingCase {
    const char* what;
    const char* asked;
    const char* display;
    const char* wayland;
    bool missing;
};

// Catches a check that lets Qt start (and abort) with no display named, or
// one that refuses a platform the person asked for that needs none.
TEST(DisplayPlatform, NoDisplayNamedIsReportedBeforeQtStarts)
{
    const MissingCase cases[] = {
        {"nothing set", nullptr, nullptr, nullptr, true},
        {"both empty", "", "", "", true},
        {"X display", nullptr, ":0", nullptr, false},
        {"Wayland display", nullptr, nullptr, "wayland-0", false},
        {"offscreen asked, no display", "offscreen", nullptr, nullptr, false},
    };
    for (const MissingCase& c : cases)
        EXPECT_EQ(!missingDisplay(c.asked, c.display, c.wayland).empty(), c.missing) << c.what;
}

} // namespace
