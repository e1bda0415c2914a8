/*
 * Serves bytes from a string through a position that never passes its end, where read returns 0.
 */
#include "platform/io/MemorySource.h"

#include <algorithm>
#include <stdexcept>

namespace velmora::platform {

std::size_t MemorySource::read(char* data, std::size_t n)
{
    const std::size_t count = std::min(n, m_bytes.size() - m_position);
    std::copy_n(m_bytes.data() + m_position, count, data);
    m_position += count;
    return count;
}

void MemorySource::seekBack(std::size_t n)
{
    // Checked first, because the unsigned subtraction below would wrap around.
    if (n > m_position)
        throw std::out_of_range("MemorySource::seekBack before the start");
    m_position -= n;
}

} // namespace velmora::platform
