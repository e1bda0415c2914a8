#pragma once

#include <vector>

namespace velmora::platform {

// A rectangle on the screen, in pixels.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

// What the window manager draws around a window's client area: borders and
// title bar. All zero on a display without a window manager.
struct FrameExtents {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const FrameExtents&) const = default;
};

// The client area inside an outer frame, and the outer frame around a
// client area.
Rect clientOf(const Rect& outer, const FrameExtents& frame);
Rect outerOf(const Rect& client, const FrameExtents& frame);

// The place of a WIDTH x HEIGHT rectangle centred in AREA.
Rect centredIn(const Rect& area, int width, int height);

// The smallest outer size a window is shown at: room for its title bar's
// buttons and a few lines of its client area.
inline constexpr int minimumOuterWidth = 200;
inline constexpr int minimumOuterHeight = 120;
// The height of the title-bar strip that must lie on a screen, when the
// frame is not known yet.
inline constexpr int assumedTitleBarHeight = 20;

// A stored outer frame mended before a window is first shown: a size below
// the usable minimum grows to it, and a frame whose title bar (its top
// TITLEHEIGHT pixels) lies on none of SCREENS moves onto the screen nearest
// to it, just far enough to lie wholly on that screen (its top-left corner
// on it when the frame is larger). What is fine is kept.
Rect usableFrame(const Rect& outer, const std::vector<Rect>& screens, int titleHeight);

} // namespace velmora::platform
