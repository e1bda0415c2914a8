/*
 * Appends what fits under the capacity and returns that count: with room for 3, writing 5 returns
 * 3.
 */
#include "platform/io/MemorySink.h"

#include <algorithm>

namespace velmora::platform {

std::size_t MemorySink::write(const char* data, std::size_t n)
{
    const std::size_t room = m_capacity - std::min(m_capacity, m_bytes.size());
    const std::size_t accepted = std::min(n, room);
    m_bytes.append(data, accepted);
    return accepted;
}

} // namespace velmora::platform
