#pragma once

#include "platform/model/Events.h"

#include <vector>

namespace velmora::ui {

// The main window's table of event handlers. The full build and the reduced
// build differ only here: the reduced build has no print handler.
std::vector<platform::HandlerInfo> form1Handlers();

} // namespace velmora::ui
