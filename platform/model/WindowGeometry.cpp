#include "platform/model/WindowGeometry.h"

#include <algorithm>
#include <climits>

namespace velmora::platform {

namespace {

int toInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace

Rect clientOf(const Rect& outer, const FrameExtents& frame)
{
    return {toInt(0LL + outer.left + frame.left), toInt(0LL + outer.top + frame.top),
            toInt(std::max(0LL, 0LL + outer.width - frame.left - frame.right)),
            toInt(std::max(0LL, 0LL + outer.height - frame.top - frame.bottom))};
}

Rect outerOf(const Rect& client, const FrameExtents& frame)
{
    return {toInt(0LL + client.left - frame.left), toInt(0LL + client.top - frame.top),
            toInt(0LL + client.width + frame.left + frame.right), toInt(0LL + client.height + frame.top + frame.bottom)};
}

Rect centredIn(const Rect& area, int width, int height)
{
    return {toInt(area.left + (0LL + area.width - width) / 2), toInt(area.top + (0LL + area.height - height) / 2), width,
            height};
}

namespace {

// Edges in a wider type: stored figures come from a file and may be any int.
struct Span {
    long long low, high;
};
Span across(const Rect& r) { return {r.left, static_cast<long long>(r.left) + r.width}; }
Span down(const Rect& r) { return {r.top, static_cast<long long>(r.top) + r.height}; }

bool overlaps(Span a, Span b) { return a.low < b.high && b.low < a.high; }

// How far apart two spans lie: zero when they touch or overlap.
long long gap(Span a, Span b) { return std::max({0LL, b.low - a.high, a.low - b.high}); }

long long distance(const Rect& a, const Rect& b)
{
    long long dx = gap(across(a), across(b));
    long long dy = gap(down(a), down(b));
    // Halved so that the squares stay within range for any two int rectangles.
    dx /= 2;
    dy /= 2;
    return dx * dx + dy * dy;
}

long long overlapArea(const Rect& a, const Rect& b)
{
    const Span x = across(a), y = down(a), sx = across(b), sy = down(b);
    const long long w = std::min(x.high, sx.high) - std::max(x.low, sx.low);
    const long long h = std::min(y.high, sy.high) - std::max(y.low, sy.low);
    return w > 0 && h > 0 ? w * h : 0;
}

// Whether the screens together hold all of OUTER (screens side by side do not
// overlap, so their shares add up to the frame's area only when it lies on
// them everywhere).
bool liesOnScreens(const Rect& outer, const std::vector<Rect>& screens)
{
    long long covered = 0;
    for (const Rect& screen : screens)
        covered += overlapArea(outer, screen);
    return covered >= static_cast<long long>(outer.width) * outer.height;
}

// The nearest value to VALUE that keeps a span of LENGTH inside ROOM; the
// room's start when the span is longer than the room.
int clampSpan(int value, int length, Span room)
{
    return static_cast<int>(std::max(room.low, std::min<long long>(value, room.high - length)));
}

} // namespace

Rect usableFrame(const Rect& outer, const std::vector<Rect>& screens, int titleHeight)
{
    Rect mended = outer;
    mended.width = std::max(mended.width, minimumOuterWidth);
    mended.height = std::max(mended.height, minimumOuterHeight);
    if (screens.empty())
        return mended;
    Rect titleBar{mended.left, mended.top, mended.width, std::max(1, titleHeight)};
    // Of the screens the title bar is on, the one that holds most of the
    // window.
    const Rect* home = nullptr;
    for (const Rect& screen : screens) {
        if (overlaps(across(titleBar), across(screen)) && overlaps(down(titleBar), down(screen)) &&
            (!home || overlapArea(mended, screen) > overlapArea(mended, *home)))
            home = &screen;
    }
    if (!home) {
        home = &screens.front();
        for (const Rect& screen : screens) {
            if (distance(titleBar, screen) < distance(titleBar, *home))
                home = &screen;
        }
        mended.left = clampSpan(mended.left, mended.width, across(*home));
        mended.top = clampSpan(mended.top, mended.height, down(*home));
    }
    // Larger than its screen, or reaching past the screens: no larger than
    // its screen and wholly on it, so that its title bar, its buttons and
    // its lower edge can all be reached. A window across two monitors side
    // by side is on screens everywhere and stays there.
    if (mended.width > home->width || mended.height > home->height || !liesOnScreens(mended, screens)) {
        mended.width = std::min(mended.width, home->width);
        mended.height = std::min(mended.height, home->height);
        mended.left = clampSpan(mended.left, mended.width, across(*home));
        mended.top = clampSpan(mended.top, mended.height, down(*home));
    }
    return mended;
}

namespace {

// A size no larger than AREA's, where the area is known.
Rect fittedTo(const Rect& area, Rect outer)
{
    if (area.width > 0 && area.height > 0) {
        outer.width = std::min(outer.width, area.width);
        outer.height = std::min(outer.height, area.height);
    }
    return outer;
}

} // namespace

Rect WindowGeometry::normalClient() const { return clientOf(fittedTo(m_screen, m_normal), m_extents); }

Rect WindowGeometry::placed(Rect outer) const
{
    if (!m_placeKnown) {
        outer.left = m_normal.left;
        outer.top = m_normal.top;
    }
    return outer;
}

bool WindowGeometry::reported(const Rect& client, const ShowState& state, const std::optional<FrameExtents>& extents)
{
    m_shown = state;
    if (!state.normal()) {
        if (state.minimized)
            m_state = wsMinimized;
        else if (state.fullScreen || (state.maximizedHorz && state.maximizedVert))
            m_state = wsMaximized;
        else
            m_state = wsNormal;
        m_returning = true;
        // A maximised or full-screen window loses its borders: what it is
        // framed with now tells that the window manager is not done yet
        // when a report on the way back still shows it.
        if (extents && std::find(m_otherExtents.begin(), m_otherExtents.end(), *extents) == m_otherExtents.end())
            m_otherExtents.push_back(*extents);
        return false;
    }
    if (!m_returning) {
        m_state = wsNormal;
        if (extents) {
            m_extentsLearned = true;
            if (*extents != m_extents) {
                useExtents(*extents);
                return true;
            }
        }
        m_normal = placed(outerOf(client, m_extents));
        return false;
    }
    // Back from another state. Leaving full screen for the maximised state,
    // the window manager first calls the window normal, moves it while it
    // is still framed for full screen or already for the maximised state,
    // and only then announces it maximised (asked by its own key, openbox
    // never does: the window stays at its maximised frame, framed as
    // maximised, with its Restore button). Until the window is framed as a
    // normal window, a report in the normal state is a step on the way, and
    // the window keeps the state it is shown in.
    const FrameExtents seen = extents.value_or(m_extents);
    const Rect outer = placed(outerOf(client, seen));
    auto atNormal = [&] { return outer == m_normal || outer == fittedTo(m_screen, m_normal); };
    if (seen != m_extents) {
        // A frame of its own, never shown in the other state: the normal
        // state's, where none was learned yet (a window shown maximised at
        // once), or where the window came back to its normal frame.
        const bool otherState =
            std::find(m_otherExtents.begin(), m_otherExtents.end(), seen) != m_otherExtents.end();
        if (otherState || (m_extentsLearned && !atNormal()))
            return false;
        m_extentsLearned = true;
        useExtents(seen);
    }
    // Framed as a normal window: back at its normal frame, or given it now.
    // Either way the reports that follow are the window's frame again: the
    // window manager's answer to what it was given, or the person's moves.
    m_returning = false;
    m_otherExtents.clear();
    m_state = wsNormal;
    return !atNormal();
}

void WindowGeometry::useExtents(const FrameExtents& extents)
{
    // A window that keeps its client size grows or shrinks with its frame;
    // one that keeps its outer size gives its client area what is left.
    if (m_keepsClientSize) {
        Rect client = clientOf(m_normal, m_extents);
        Rect outer = outerOf(client, extents);
        m_normal.width = outer.width;
        m_normal.height = outer.height;
    }
    m_extents = extents;
    if (m_centred)
        m_normal = centredOnScreen(m_normal.width, m_normal.height);
}

bool WindowGeometry::guessExtents(const FrameExtents& extents)
{
    if (m_extentsLearned || extents == m_extents)
        return false;
    useExtents(extents);
    return true;
}

Rect WindowGeometry::centredOnScreen(int width, int height) const
{
    if (m_screen.width <= 0 || m_screen.height <= 0)
        return {m_normal.left, m_normal.top, width, height};
    Rect centred = centredIn(m_screen, width, height);
    // A frame larger than the screen keeps its title bar on it.
    centred.left = std::max(centred.left, m_screen.left);
    centred.top = std::max(centred.top, m_screen.top);
    return centred;
}

void WindowGeometry::placeAtFirstShowing(bool centred, bool fixedSize, const std::vector<Rect>& screens)
{
    if (centred) {
        Rect size = fixedSize ? m_normal : fittedTo(m_screen, m_normal);
        m_normal = centredOnScreen(size.width, size.height);
        m_centred = true;
        return;
    }
    Rect mended = usableFrame(m_normal, screens, m_extents.top > 0 ? m_extents.top : assumedTitleBarHeight);
    // A fixed-size window keeps its designed size; only its place is mended.
    if (fixedSize) {
        mended.width = m_normal.width;
        mended.height = m_normal.height;
    }
    m_normal = mended;
}

} // namespace velmora::platform
