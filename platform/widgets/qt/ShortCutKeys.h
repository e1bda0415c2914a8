#pragma once

class QKeyEvent;

namespace velmora::platform {

// The virtual-key shortcut value of a Qt key press (modifiers included), or
// 0 for a key without one.
int shortCutOf(const QKeyEvent& event);

} // namespace velmora::platform
