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
        {"far off, larger than the screen", {-9000, 9000, 3000, 2000}, oneScreen, {0, 0, 1280, 1024}},
        {"nearest of two screens", {3500, 200, 700, 420}, twoScreens, {2500, 200, 700, 420}},
        {"extreme figures", {INT_MAX - 10, INT_MIN + 10, INT_MIN, INT_MAX}, oneScreen,
         {1080, 0, minimumOuterWidth, 1024}},
        // larger than the screen it lands on: that screen's size, wholly on it
        {"larger than the screen", {0, 0, 3000, 2000}, oneScreen, {0, 0, 1280, 1024}},
        {"from a larger display", {100, 50, 1502, 1125}, oneScreen, {0, 0, 1280, 1024}},
        {"wider only", {300, 40, 1500, 400}, oneScreen, {0, 40, 1280, 400}},
        {"huge, on the second screen", {1500, 10, 32767, 32767}, twoScreens, {1280, 0, 1920, 1080}},
    };
    for (const Case& c : cases) {
        Rect got = usableFrame(c.stored, c.screens, 20);
        EXPECT_EQ(got, c.expected) << c.what << ": got " << got.left << "," << got.top << " " << got.width << "x"
                                   << got.height;
    }
}

namespace {

const ShowState normal{};
const ShowState maximised{.maximizedHorz = true, .maximizedVert = true};
const ShowState wide{.maximizedHorz = true};
const ShowState fullScreen{.fullScreen = true};
const ShowState minimised{.minimized = true};

// A sizeable window at its normal frame, framed by the window manager.
WindowGeometry framedWindow(const Rect& normal)
{
    WindowGeometry g;
    g.setScreen({0, 0, 1280, 1024});
    g.setNormalFrame(normal);
    g.framed(openboxFrame, ShowState{});
    return g;
}

} // namespace

// What the window manager reports while a window is maximised (either way),
// full-screen or minimised never becomes the normal frame, whatever order
// the reports come in; the state is what "WindowState" says; back in the
// normal state, the normal frame is given to the window until the window
// manager has put it there.
TEST(WindowGeometry, OtherStatesKeepTheNormalFrameApart)
{
    const Rect person{100, 80, 642, 425};
    struct Step {
        Rect client;
        ShowState state;
        FrameExtents extents;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        WindowState stored;
    };
    const FrameExtents maxFrame{0, 19, 0, 0};
    const Case cases[] = {
        {"maximised", {{{0, 19, 1280, 1005}, maximised, maxFrame}}, wsMaximized},
        {"maximised across only", {{{0, 100, 1280, 400}, wide, {0, 0, 20, 5}}}, wsNormal},
        {"full screen", {{{0, 0, 1280, 1024}, fullScreen, {}}}, wsMaximized},
        {"minimised", {{{101, 100, 640, 400}, minimised, openboxFrame}}, wsMinimized},
    };
    for (const Case& c : cases) {
        WindowGeometry g = framedWindow(person);
        for (const Step& step : c.steps) {
            if (!g.framed(step.extents, step.state))
                g.configured(step.client, step.state);
        }
        EXPECT_EQ(g.normalFrame(), person) << c.what;
        EXPECT_EQ(g.extents(), openboxFrame) << c.what << ": the normal state's frame is kept";
        EXPECT_EQ(g.state(), c.stored) << c.what;

        // Restore: the window manager first reports somewhere else (the
        // screen's size, after a start maximised); the normal frame is given
        // back, and once it is there, the person's moves count again.
        EXPECT_TRUE(g.configured({0, 20, 1278, 999}, normal)) << c.what;
        EXPECT_EQ(g.normalFrame(), person) << c.what;
        EXPECT_EQ(g.normalClient(), clientOf(person, openboxFrame)) << c.what;
        EXPECT_FALSE(g.configured(clientOf(person, openboxFrame), normal)) << c.what;
        EXPECT_EQ(g.state(), wsNormal) << c.what;
        EXPECT_FALSE(g.configured({201, 220, 640, 400}, normal)) << c.what;
        EXPECT_EQ(g.normalFrame(), (Rect{200, 200, 642, 425})) << c.what;
    }
}

// Out of full screen, a window manager may put a window that was maximised
// before back at its maximised frame and call it normal: the window is
// normal there, so that is the normal frame, and nothing is given back. A
// window that was not maximised before is still given its normal frame.
TEST(WindowGeometry, OutOfFullScreenAtTheMaximisedFrameIsTheNormalFrame)
{
    const Rect person{100, 80, 642, 425};
    const Rect maximisedClient{0, 19, 1280, 1005};
    WindowGeometry g = framedWindow(person);
    g.configured(maximisedClient, maximised);
    g.configured({0, 0, 1280, 1024}, fullScreen);
    EXPECT_FALSE(g.configured(maximisedClient, normal));
    EXPECT_EQ(g.normalFrame(), outerOf(maximisedClient, openboxFrame));
    EXPECT_EQ(g.state(), wsNormal);

    // Maximised and restored again: back exactly there.
    g.configured(maximisedClient, maximised);
    EXPECT_FALSE(g.configured(maximisedClient, normal));
    EXPECT_EQ(g.normalFrame(), outerOf(maximisedClient, openboxFrame));

    // Full screen straight from normal, and a first report elsewhere: the
    // normal frame is given back.
    WindowGeometry h = framedWindow(person);
    h.configured(maximisedClient, maximised);
    h.configured(clientOf(person, openboxFrame), normal);
    h.configured({0, 0, 1280, 1024}, fullScreen);
    EXPECT_TRUE(h.configured(maximisedClient, normal));
    EXPECT_EQ(h.normalFrame(), person);
}

// Where the window system cannot tell a window's place (a Wayland client
// is always told 0, 0), the place read at the start stays; the size follows.
TEST(WindowGeometry, UnknownPlaceKeepsThePlaceReadAtTheStart)
{
    WindowGeometry g = framedWindow({300, 200, 642, 425});
    g.setPlaceKnown(false);
    g.configured({0, 0, 700, 500}, normal);
    EXPECT_EQ(g.normalFrame(), (Rect{300, 200, 702, 525}));
}

// No window is given more than its screen, and a centred one keeps its
// title bar on it: the first start on an 800 x 600 screen.
TEST(WindowGeometry, CentringOnASmallScreenFitsTheWindowToIt)
{
    WindowGeometry g;
    g.setScreen({0, 0, 800, 600});
    g.setNormalFrame({259, 181, 915, 531});
    g.placeAtFirstShowing(true, false, {{0, 0, 800, 600}});
    EXPECT_EQ(g.normalFrame(), (Rect{0, 34, 800, 531}));
    g.setNormalFrame({0, 0, 20000, 20000});
    EXPECT_EQ(g.normalClient(), (Rect{0, 0, 800, 600})) << "what the window is given before it is placed";
    g.placeAtFirstShowing(false, false, {{0, 0, 800, 600}});
    EXPECT_EQ(g.normalFrame(), (Rect{0, 0, 800, 600}));
}
