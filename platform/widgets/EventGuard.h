#pragma once

#include <functional>

namespace velmora::platform {

// Runs an event handler at the boundary of the event loop: a failure ends
// the handler and is shown in the default error box, and the program goes
// on with the next event. Every place where a Qt signal or event calls into
// the component layer goes through here.
void runGuarded(const std::function<void()>& handler);

} // namespace velmora::platform
