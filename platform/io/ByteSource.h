#pragma once

#include <cstddef>

namespace velmora::platform {

// Where a reader takes its bytes from: a file, or a literal byte table in
// tests. Readers fill a buffer ahead of what they consume and give the unused
// part back with seekBack before handing the source on.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    // Returns how many bytes were read, 0 at the end of the source.
    virtual std::size_t read(char* data, std::size_t n) = 0;

    // Moves the position back by n bytes. NOTE: n may not exceed what was read
    // so far; a larger n throws std::out_of_range.
    virtual void seekBack(std::size_t n) = 0;
};

} // namespace velmora::platform
