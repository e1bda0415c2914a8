#pragma once

#include "platform/model/Enumerations.h"

#include <optional>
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
// client area. Computed wide and brought back into int's range, so stored
// figures near the ends of that range cannot overflow.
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

// A stored outer frame mended before a window is first shown (also when it
// is shown maximised: that frame is where Restore takes it): a size below
// the usable minimum grows to it, and a frame whose title bar (its top
// TITLEHEIGHT pixels) lies on none of SCREENS moves onto the screen nearest
// to it. A frame larger than its screen (of those its title bar is on, the
// one holding most of it) is brought down to that screen's size, and any
// frame reaching past the screens is moved, just far enough, to lie wholly
// on that screen. What lies on the screens, also across two monitors side
// by side, is kept as it is.
Rect usableFrame(const Rect& outer, const std::vector<Rect>& screens, int titleHeight);

// How the window manager shows a window at the moment.
struct ShowState {
    bool minimized = false;
    bool maximizedHorz = false;
    bool maximizedVert = false;
    bool fullScreen = false;

    bool normal() const { return !minimized && !maximizedHorz && !maximizedVert && !fullScreen; }
    bool operator==(const ShowState&) const = default;
};

// The one owner of a top-level window's place and size. It keeps the normal
// outer frame (what "Left", "Top", "Width" and "Height" hold, and what Restore
// returns to) apart from the frame the window has now, the state the window
// manager shows it in, the frame the window manager draws round it in its
// normal state, and the available area of the screen it is on. The window
// system's reports come in here; what the window is to be given goes out.
class WindowGeometry {
public:
    const Rect& normalFrame() const { return m_normal; }
    // Figures set by the program or read from a file.
    void setNormalFrame(const Rect& outer) { m_normal = outer; }

    // What "WindowState" says: the state the window is shown in, or, before
    // it is shown, the state it is to be shown in. A full-screen window is
    // kept as maximised, the nearest state the file knows; one maximised
    // only one way is normal. A window called normal while it is still
    // framed for another state keeps that state's.
    WindowState state() const { return m_state; }
    void setState(WindowState state) { m_state = state; }
    const ShowState& shown() const { return m_shown; }

    const FrameExtents& extents() const { return m_extents; }

    // The available area of the window's screen: centring goes there, and no
    // window is given more than it.
    const Rect& screen() const { return m_screen; }
    void setScreen(const Rect& area) { m_screen = area; }

    // Whether the window system tells where a window is (a Wayland client is
    // never told): where it cannot, the place read at the start is kept.
    void setPlaceKnown(bool known) { m_placeKnown = known; }

    // Whether the client size is what the window keeps (dialogs) rather than
    // its outer size: then its frame grows round the client area.
    bool keepsClientSize() const { return m_keepsClientSize; }
    void setKeepsClientSize(bool keeps) { m_keepsClientSize = keeps; }

    // The client area the window system is to be given for the normal
    // frame, never larger than the screen.
    Rect normalClient() const;

    // The window system reports the window's client area at CLIENT, its
    // state and, once the window manager has framed it, the frame round it.
    // In the normal state that is the normal frame (but for its place where
    // the place is unknown), and a new frame is learned; in any other it is
    // left alone. Back from another state, the window manager takes a few
    // steps (and may call the window normal on the way while it is still
    // framed for the other state): reports are the normal frame again only
    // once the window is framed as a normal window and back at its normal
    // frame. True when the normal frame is to be given to the window (again):
    // the frame round it changed, or it came back framed as a normal window
    // somewhere else.
    bool reported(const Rect& client, const ShowState& state, const std::optional<FrameExtents>& extents);

    // Takes EXTENTS as a guess before the window was ever framed. True when
    // that changed the extents in use.
    bool guessExtents(const FrameExtents& extents);

    // Before the first showing: a centred window is centred on the screen
    // (never larger than it, so its title bar and menu are on it); any other
    // gets a usable frame on SCREENS. A fixed-size window keeps its size.
    void placeAtFirstShowing(bool centred, bool fixedSize, const std::vector<Rect>& screens);
    // Centred at this showing, waiting for the frame to centre it again.
    bool centring() const { return m_centred && !m_extentsLearned; }
    // Hidden: a later frame change no longer centres it.
    void hidden() { m_centred = false; }

private:
    void useExtents(const FrameExtents& extents);
    // OUTER, at the normal frame's place where the place is unknown.
    Rect placed(Rect outer) const;
    Rect centredOnScreen(int width, int height) const;

    Rect m_normal;
    WindowState m_state = wsNormal;
    ShowState m_shown;
    FrameExtents m_extents;
    bool m_extentsLearned = false;
    Rect m_screen;
    bool m_placeKnown = true;
    bool m_keepsClientSize = false;
    // Centred at this showing before the frame was known: centred again
    // once it is.
    bool m_centred = false;
    // Back from another state, and not yet framed as a normal window:
    // reports are steps of the window manager's, not the normal frame.
    bool m_returning = false;
    // The frames the window manager drew round the window in other states
    // since it was last at its normal frame.
    std::vector<FrameExtents> m_otherExtents;
};

} // namespace velmora::platform
