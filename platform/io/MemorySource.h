#pragma once

#include "platform/io/ByteSource.h"

#include <cstddef>
#include <string>
#include <utility>

namespace velmora::platform {

// A source over bytes held in memory. It keeps its own copy (move a string in
// to avoid one), so a temporary passed in cannot dangle.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string bytes) : m_bytes(std::move(bytes)) {}

    std::size_t read(char* data, std::size_t n) override;
    void seekBack(std::size_t n) override;

    std::size_t position() const { return m_position; }

private:
    std::string m_bytes;
    std::size_t m_position = 0;
};

} // namespace velmora::platform
