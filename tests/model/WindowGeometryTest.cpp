#include "platform/model/WindowGeometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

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
        {"filling the screen", {0, 0, 1280, 1024}, oneScreen, {0, 0, 1280, 1024}},
        {"on the second screen", {2000, 500, 700, 420}, twoScreens, {2000, 500, 700, 420}},
        {"across two screens side by side", {1000, 100, 700, 420}, twoScreens, {1000, 100, 700, 420}},
        {"no screen known", {-5000, -5000, 700, 420}, {}, {-5000, -5000, 700, 420}},
        // too small
        {"width 0", {40, 60, 0, 420}, oneScreen, {40, 60, minimumOuterWidth, 420}},
        {"width -100", {40, 60, -100, 420}, oneScreen, {40, 60, minimumOuterWidth, 420}},
        {"both tiny", {40, 60, 3, 2}, oneScreen, {40, 60, minimumOuterWidth, minimumOuterHeight}},
        // reaching past the screens: moved just far enough to lie wholly on
        // the screen holding most of it
        {"partly off the right, title bar still on", {1200, 100, 700, 420}, oneScreen, {580, 100, 700, 420}},
        {"above the top, title bar's last row on", {100, -19, 700, 420}, oneScreen, {100, 0, 700, 420}},
        {"partly off the bottom", {150, 800, 700, 420}, oneScreen, {150, 604, 700, 420}},
        {"from near the corner of a larger display", {700, 500, 562, 505}, {{0, 0, 800, 600}}, {238, 95, 562, 505}},
        {"partly off the second screen", {2900, 900, 700, 420}, twoScreens, {2500, 660, 700, 420}},
        {"across two screens, below the smaller one", {1000, 800, 700, 420}, twoScreens, {1280, 660, 700, 420}},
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

// What openbox draws round a window maximised both ways, maximised across
// only, and full screen.
const FrameExtents maximisedFrame{0, 19, 0, 0};
const FrameExtents wideFrame{0, 20, 0, 5};
const FrameExtents noFrame{};

// A sizeable window at its normal frame, framed by the window manager.
WindowGeometry framedWindow(const Rect& normal)
{
    WindowGeometry g;
    g.setScreen({0, 0, 1280, 1024});
    g.setNormalFrame(normal);
    g.reported(clientOf(normal, openboxFrame), ShowState{}, openboxFrame);
    return g;
}

} // namespace

// The window manager's reports on the way from one state to another, as
// openbox sends them and the program reads them (the state and the frame
// read at once, the client area as the window system has handled it so
// far, so that each may be a step ahead of the other; the slower the
// machine, the more steps show). Whatever shows on the way, the normal frame
// stays the person's, a report while maximised, full screen or minimised
// never becomes it, the state is what "WindowState" says (a window called
// normal while it is framed for another state keeps that state), and the normal
// frame is given back only to a window framed as a normal window somewhere
// else, never to one that is on its way to another state.
TEST(WindowGeometry, StepsBetweenStatesKeepTheNormalFrameApart)
{
    const Rect person{99, 60, 642, 425};
    const Rect personClient = clientOf(person, openboxFrame); // 100, 80, 640 x 400
    const Rect maximisedClient{0, 19, 1280, 1005};
    const Rect fullClient{0, 0, 1280, 1024};
    struct Step {
        Rect client;
        ShowState state;
        std::optional<FrameExtents> extents;
        bool given = false; // the normal frame is given to the window
    };
    struct Case {
        const char* what;
        bool startsMaximised; // shown maximised at once, with this frame asked beforehand
        FrameExtents asked;
        std::vector<Step> steps;
        Rect normalFrame;
        WindowState stored;
    };
    const std::vector<Step> toMaximised{
        {personClient, maximised, maximisedFrame},
        {{100, 80, 1280, 1005}, maximised, maximisedFrame},
        {maximisedClient, maximised, maximisedFrame},
    };
    const std::vector<Step> maximisedToFull{
        {maximisedClient, fullScreen, maximisedFrame},
        {maximisedClient, fullScreen, noFrame},
        {{0, 19, 1280, 1024}, fullScreen, noFrame},
        {fullClient, fullScreen, noFrame},
    };
    auto then = [](std::vector<Step> steps, const std::vector<Step>& more) {
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    };
    const std::vector<Step> maximisedFull = then(toMaximised, maximisedToFull);
    const Case cases[] = {
        {"maximised", false, {}, toMaximised, person, wsMaximized},
        {"maximised, full screen, out of full screen",
         false,
         {},
         then(maximisedFull,
              {{fullClient, maximised, maximisedFrame},
               {{0, 19, 1280, 1024}, maximised, maximisedFrame},
               {maximisedClient, maximised, maximisedFrame}}),
         person,
         wsMaximized},
        // Out of full screen the window manager first says normal, then
        // frames and moves the window for the maximised state, and only then
        // says maximised.
        {"the same, called normal on the way",
         false,
         {},
         then(maximisedFull,
              {{fullClient, normal, noFrame},
               {fullClient, normal, maximisedFrame},
               {{0, 19, 1280, 1024}, normal, maximisedFrame},
               {maximisedClient, normal, maximisedFrame},
               {maximisedClient, maximised, maximisedFrame}}),
         person,
         wsMaximized},
        // Asked by openbox's own key, full screen ends at the maximised
        // frame, framed as maximised, and the window manager never says
        // maximised again; its key restores the window from there.
        {"the same by the window manager's key",
         false,
         {},
         then(maximisedFull,
              {{fullClient, normal, noFrame}, {{0, 19, 1280, 1024}, normal, maximisedFrame}, {maximisedClient, normal, maximisedFrame}}),
         person,
         wsMaximized},
        {"the same by the key, then Restore by the key",
         false,
         {},
         then(maximisedFull,
              {{{0, 19, 1280, 1024}, normal, maximisedFrame},
               {maximisedClient, normal, maximisedFrame},
               {maximisedClient, normal, maximisedFrame},
               {{100, 80, 1280, 1005}, normal, openboxFrame, true},
               {personClient, normal, openboxFrame}}),
         person,
         wsNormal},
        {"the same, then Restore",
         false,
         {},
         then(maximisedFull,
              {{fullClient, normal, noFrame},
               {{0, 19, 1280, 1024}, normal, maximisedFrame},
               {maximisedClient, maximised, maximisedFrame},
               {maximisedClient, normal, maximisedFrame},
               {{100, 80, 1280, 1005}, normal, openboxFrame, true},
               {personClient, normal, openboxFrame}}),
         person,
         wsNormal},
        {"full screen",
         false,
         {},
         {{personClient, fullScreen, noFrame}, {{100, 80, 1280, 1024}, fullScreen, noFrame}, {fullClient, fullScreen, noFrame}},
         person,
         wsMaximized},
        {"normal, full screen, out of full screen",
         false,
         {},
         {{personClient, fullScreen, noFrame},
          {fullClient, fullScreen, noFrame},
          {fullClient, normal, noFrame},
          {{100, 80, 1280, 1024}, normal, noFrame},
          {personClient, normal, openboxFrame}},
         person,
         wsNormal},
        // The frame changes before the window is moved back: the normal
        // frame given then is where the window manager puts it anyway.
        {"maximised, Restore",
         false,
         {},
         then(toMaximised,
              {{maximisedClient, normal, maximisedFrame},
               {maximisedClient, normal, openboxFrame, true},
               {personClient, normal, openboxFrame}}),
         person,
         wsNormal},
        {"maximised across only", false, {}, {{{100, 80, 1280, 400}, wide, wideFrame}, {{0, 80, 1280, 400}, wide, wideFrame}},
         person, wsNormal},
        {"maximised across only, Restore",
         false,
         {},
         {{{0, 80, 1280, 400}, wide, wideFrame},
          {{100, 80, 1280, 400}, normal, openboxFrame, true},
          {personClient, normal, openboxFrame}},
         person,
         wsNormal},
        {"minimised and shown again",
         false,
         {},
         {{personClient, minimised, openboxFrame}, {personClient, normal, openboxFrame}},
         person,
         wsNormal},
        // A window manager that restores somewhere else of its own: the
        // normal frame is given back once; what it answers counts.
        {"full screen, back elsewhere",
         false,
         {},
         {{fullClient, fullScreen, noFrame}, {{0, 20, 1278, 999}, normal, openboxFrame, true}, {personClient, normal, openboxFrame}},
         person,
         wsNormal},
        {"full screen, back elsewhere, and kept there",
         false,
         {},
         {{fullClient, fullScreen, noFrame},
          {{0, 20, 1278, 999}, normal, openboxFrame, true},
          {{0, 20, 1278, 999}, normal, openboxFrame}},
         {-1, 0, 1280, 1024},
         wsNormal},
        {"started maximised, Restore",
         true,
         openboxFrame,
         {{personClient, maximised, std::nullopt},
          {maximisedClient, maximised, maximisedFrame},
          {maximisedClient, normal, maximisedFrame},
          {{100, 80, 1280, 1005}, normal, openboxFrame, true},
          {personClient, normal, openboxFrame}},
         person,
         wsNormal},
        // The window manager did not tell its frame before the window was
        // shown: the window was given its normal frame as its client area,
        // and openbox restores it there, with its frame round it.
        {"started maximised, frame unknown, Restore",
         true,
         noFrame,
         {{maximisedClient, maximised, maximisedFrame},
          {maximisedClient, normal, maximisedFrame},
          {person, normal, openboxFrame, true},
          {personClient, normal, openboxFrame}},
         person,
         wsNormal},
    };
    for (const Case& c : cases) {
        WindowGeometry g;
        if (c.startsMaximised) {
            g.setScreen({0, 0, 1280, 1024});
            g.setNormalFrame(person);
            g.guessExtents(c.asked);
        } else {
            g = framedWindow(person);
        }
        int at = 0;
        for (const Step& step : c.steps) {
            EXPECT_EQ(g.reported(step.client, step.state, step.extents), step.given) << c.what << ", step " << at;
            if (step.given) {
                EXPECT_EQ(g.normalClient(), personClient) << c.what << ", step " << at;
            }
            ++at;
        }
        EXPECT_EQ(g.normalFrame(), c.normalFrame) << c.what;
        EXPECT_EQ(g.extents(), openboxFrame) << c.what << ": the normal state's frame is kept";
        EXPECT_EQ(g.state(), c.stored) << c.what;
        // Back in the normal state, the person's moves count again.
        if (g.shown().normal() && g.state() == wsNormal) {
            EXPECT_FALSE(g.reported({201, 220, 640, 400}, normal, openboxFrame)) << c.what;
            EXPECT_EQ(g.normalFrame(), (Rect{200, 200, 642, 425})) << c.what;
        }
    }
}

// The frame round a normal window is learned from the window manager, and
// a change of it gives the window its normal frame again; a frame reported
// in another state is not the normal state's.
TEST(WindowGeometry, TheNormalStatesFrameIsLearnedInTheNormalState)
{
    WindowGeometry g;
    g.setScreen({0, 0, 1280, 1024});
    g.setNormalFrame({99, 60, 642, 425});
    EXPECT_TRUE(g.reported({99, 60, 642, 425}, normal, openboxFrame)) << "framed at last";
    EXPECT_EQ(g.normalClient(), (Rect{100, 80, 640, 400}));
    EXPECT_FALSE(g.reported({100, 80, 640, 400}, normal, openboxFrame));
    EXPECT_FALSE(g.reported({0, 19, 1280, 1005}, maximised, maximisedFrame));
    EXPECT_EQ(g.extents(), openboxFrame);
    EXPECT_FALSE(g.reported({100, 80, 640, 400}, normal, openboxFrame));
    const FrameExtents thicker{4, 24, 4, 4};
    EXPECT_TRUE(g.reported({100, 80, 640, 400}, normal, thicker)) << "a new theme";
    EXPECT_EQ(g.extents(), thicker);
    EXPECT_EQ(g.normalFrame(), (Rect{99, 60, 642, 425}));
}

// Where the window system cannot tell a window's place (a Wayland client
// is always told 0, 0), the place read at the start stays; the size follows.
TEST(WindowGeometry, UnknownPlaceKeepsThePlaceReadAtTheStart)
{
    WindowGeometry g = framedWindow({300, 200, 642, 425});
    g.setPlaceKnown(false);
    g.reported({0, 0, 700, 500}, normal, openboxFrame);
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
