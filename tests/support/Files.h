#pragma once

#include <string>
#include <string_view>

// Files as tests lay them down and look at them, byte for byte, past the
// program's own readers and writers.
namespace velmora::test {

// Every byte of the file; throws when it cannot be read.
std::string readFile(const std::string& path);
// Makes the file hold exactly `bytes`, its folder made first when missing;
// throws when it cannot be written.
void writeFile(const std::string& path, std::string_view bytes);
bool fileExists(const std::string& path);

} // namespace velmora::test
