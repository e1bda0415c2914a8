#include "platform/model/WindowGeometry.h"

#include <gtest/gtest.h>

#include <climits>

using namespace velmora::platform;

namespace {

const FrameExtents openboxFrame{1, 20, 1, 5};

} // namespace

// The client area and the outer frame are each other's inverse; a frame
// larger than the window leaves an empty client area, never a negative one.
TEST(WindowGeometry, ClientAndOuterRectanglesAreInverse)
{
    Rect outer{182, 246, 915, 531};
    Rect client = clientOf(outer, openboxFrame);
    EXPECT_EQ(client, (Rect{183, 266, 913, 506}));
    EXPECT_EQ(outerOf(client, openboxFrame), outer);
    EXPECT_EQ(clientOf(outer, {}), outer) << "no window manager: the outer frame is the client area";
    EXPECT_EQ(clientOf(Rect{0, 0, 1, 10}, openboxFrame).width, 0);
    EXPECT_EQ(clientOf(Rect{0, 0, 1, 10}, openboxFrame).height, 0);
}

TEST(WindowGeometry, CentringCentresTheWholeRectangle)
{
    EXPECT_EQ(centredIn(Rect{0, 0, 1280, 1024}, 915, 531), (Rect{182, 246, 915, 531}));
    EXPECT_EQ(centredIn(Rect{1280, 30, 1920, 1050}, 400, 300), (Rect{2040, 405, 400, 300}));
}

// What a stored frame becomes before the first showing.
TEST(WindowGeometry, UsableFrameMendsOnlyWhatNoOneCouldUse)
{
    const std::vector<Rect> oneScreen{{0, 0, 1280, 1024}};
    const std::vector<Rect> twoScreens{{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}};
    struct Case {
        const char* what;
        Rect stored;
        std::vector<Rect> screens;
        Rect expected;
    };
    const Case cases[] = {
        // kept
        {"fine", {40, 60, 700, 420}, oneScreen, {40, 60, 700, 420}},
        {"partly off the right, title bar still on", {1200, 100, 700, 420}, oneScreen, {1200, 100, 700, 420}},
        {"above the top, title bar's last row on", {100, -19, 700, 420}, oneScreen, {100, -19, 700, 420}},
        {"on the second screen", {2000, 500, 700, 420}, twoScreens, {2000, 500, 700, 420}},
        {"larger than the screen", {0, 0, 3000, 2000}, oneScreen, {0, 0, 3000, 2000}},
        {"no screen known", {-5000, -5000, 700, 420}, {}, {-5000, -5000, 700, 420}},
        // too small
        {"width 0", {40, 60, 0, 420}, oneScreen, {40, 60, minimumOuterWidth, 420}},
        {"width -100", {40, 60, -100, 420}, oneScreen, {40, 60, minimumOuterWidth, 420}},
        {"both tiny", {40, 60, 3, 2}, oneScreen, {40, 60, minimumOuterWidth, minimumOuterHeight}},
        // off every screen
        {"left of the screen", {-900, 100, 700, 420}, oneScreen, {0, 100, 700, 420}},
        {"above the screen", {100, -20, 700, 420}, oneScreen, {100, 0, 700, 420}},
        {"below the screen", {100, 1100, 700, 420}, oneScreen, {100, 604, 700, 420}},
        {"a monitor no longer there", {2000, 500, 700, 420}, oneScreen, {580, 500, 700, 420}},
        {"far off, larger than the screen", {-9000, 9000, 3000, 2000}, oneScreen, {0, 0, 3000, 2000}},
        {"nearest of two screens", {3500, 200, 700, 420}, twoScreens, {2500, 200, 700, 420}},
        {"extreme figures", {INT_MAX - 10, INT_MIN + 10, INT_MIN, INT_MAX}, oneScreen,
         {1080, 0, minimumOuterWidth, INT_MAX}},
    };
    for (const Case& c : cases) {
        Rect got = usableFrame(c.stored, c.screens, 20);
        EXPECT_EQ(got, c.expected) << c.what << ": got " << got.left << "," << got.top << " " << got.width << "x"
                                   << got.height;
    }
}
