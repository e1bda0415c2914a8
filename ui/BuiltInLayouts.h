#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::ui {

// The names of the built-in layouts: the window classes in upper case.
std::vector<std::string> builtInLayoutNames();

// The stream of the named built-in layout (letter case ignored), written by
// the stream writer from the window built by code; none for an unknown
// name. The main window is built into an empty window, so no Preserve
// folder is looked at or made. Needs a Program.
std::optional<std::string> builtInLayoutStream(std::string_view name);

} // namespace velmora::ui
