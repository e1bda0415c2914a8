#include "platform/model/WindowGeometry.h"

#include <algorithm>

namespace velmora::platform {

Rect clientOf(const Rect& outer, const FrameExtents& frame)
{
    return {outer.left + frame.left, outer.top + frame.top, std::max(0, outer.width - frame.left - frame.right),
            std::max(0, outer.height - frame.top - frame.bottom)};
}

Rect outerOf(const Rect& client, const FrameExtents& frame)
{
    return {client.left - frame.left, client.top - frame.top, client.width + frame.left + frame.right,
            client.height + frame.top + frame.bottom};
}

Rect centredIn(const Rect& area, int width, int height)
{
    return {area.left + (area.width - width) / 2, area.top + (area.height - height) / 2, width, height};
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
    for (const Rect& screen : screens) {
        if (overlaps(across(titleBar), across(screen)) && overlaps(down(titleBar), down(screen)))
            return mended;
    }
    const Rect* nearest = &screens.front();
    for (const Rect& screen : screens) {
        if (distance(titleBar, screen) < distance(titleBar, *nearest))
            nearest = &screen;
    }
    mended.left = clampSpan(mended.left, mended.width, across(*nearest));
    mended.top = clampSpan(mended.top, mended.height, down(*nearest));
    return mended;
}

} // namespace velmora::platform
