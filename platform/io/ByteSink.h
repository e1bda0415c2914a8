#pragma once

#include <cstddef>

namespace velmora::platform {

// Where a writer puts its bytes: a file, or memory in tests. A sink that
// accepts fewer bytes than it was given has failed (a full disk, say); the
// writer turns that into its own error.
class ByteSink {
public:
    virtual ~ByteSink() = default;

    // Returns how many of the n bytes were accepted.
    virtual std::size_t write(const char* data, std::size_t n) = 0;
};

} // namespace velmora::platform
