#pragma once

#include <string>

namespace velmora::platform {

// Every byte of the file at the native path, zero bytes included; a named
// pipe or a device too (a tool's input), read as it comes. Throws
// FileOpenError when the file cannot be opened (missing, a folder, no access)
// and StreamReadError when the medium fails part-way.
std::string readFileBytes(const std::string& path);

} // namespace velmora::platform
