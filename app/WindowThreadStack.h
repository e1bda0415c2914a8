#pragma once

namespace velmora::app {

// The stack room the window's thread (the program's main thread) is given.
// The toolkit paints a window's controls by recursing once for each sibling
// that overlaps the area being painted, so a window read with tens of
// thousands of overlapping edit controls needs far more than the usual 8 MB.
inline constexpr unsigned long windowThreadStackMb = 100;

// Raises the main thread's stack limit to windowThreadStackMb, where the
// system allows it and the limit is lower. The main thread's stack grows on
// demand up to that limit, into the room the kernel keeps free below it
// (at least 128 MB); threads made afterwards keep the size they are given.
// Call it first thing in main.
void makeRoomOnWindowThreadStack();

} // namespace velmora::app
