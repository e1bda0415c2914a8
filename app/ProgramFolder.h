#pragma once

#include <string>

namespace velmora::app {

// The folder of the running executable, ending in "/".
std::string programFolder();

} // namespace velmora::app
