#pragma once

#include "platform/io/ByteSink.h"

#include <cstddef>
#include <limits>
#include <string>
#include <utility>

namespace velmora::platform {

// A sink that collects bytes in memory. Given a capacity it behaves like a
// medium that fills up: it accepts bytes up to the capacity and then no more,
// so tests can make a writer meet a full disk.
class MemorySink final : public ByteSink {
public:
    MemorySink() = default;
    explicit MemorySink(std::size_t capacity) : m_capacity(capacity) {}

    std::size_t write(const char* data, std::size_t n) override;

    const std::string& bytes() const { return m_bytes; }
    std::string take() { return std::move(m_bytes); }

private:
    std::string m_bytes;
    std::size_t m_capacity = std::numeric_limits<std::size_t>::max();
};

} // namespace velmora::platform
