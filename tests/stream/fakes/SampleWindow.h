#pragma once

namespace velmora::fakes {

class FakeWindow;

// Fills an empty test window the way the main window is filled: two memos
// (one with text, one with a single empty line), a menu of 28 entries in
// four drop-downs with captions, shortcuts, check marks and handlers, and
// ten dialog components with design positions, file names, options and
// custom colours; the window references its active control, menu and
// window menu, binds its events and carries a font and an icon.
void buildSampleWindow(FakeWindow& window);

} // namespace velmora::fakes
