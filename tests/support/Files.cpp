/*
 * Reads and writes whole files in binary mode, turning failures into exceptions.
 */
#include "tests/support/Files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace velmora::test {

namespace fs = std::filesystem;

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, std::string_view bytes)
{
    if (const fs::path folder = fs::path(path).parent_path(); !folder.empty())
        fs::create_directories(folder);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out errors that buffering hid, such as a full disk; the destructor
    // would swallow them.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

bool fileExists(const std::string& path)
{
    // With an error code, a path that can't be examined counts as missing instead of throwing.
    std::error_code ignored;
    return fs::exists(path, ignored);
}

} // namespace velmora::test
