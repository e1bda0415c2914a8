#include "core/LineEnds.h"

#include <algorithm>
#include <cstring>

namespace velmora::core {

namespace {

const char* find(const char* from, const char* end, char wanted)
{
    const void* found = std::memchr(from, wanted, static_cast<std::size_t>(end - from));
    return found ? static_cast<const char*>(found) : end;
}

} // namespace

std::string normalizeToCrLf(std::string_view text)
{
    std::string result;
    if (text.empty())
        return result;
    // Room for a line end added every 32 bytes covers most LF-only files in
    // one allocation; denser breaks grow the string as usual.
    result.reserve(text.size() + text.size() / 32 + 16);

    const char* position = text.data();
    const char* const end = position + text.size();
    // The next CR and the next LF are looked up separately with memchr, each
    // again only once the scan has passed it, so the runs between line ends
    // are found at memchr speed and copied whole.
    const char* nextCr = find(position, end, '\r');
    const char* nextLf = find(position, end, '\n');
    for (;;) {
        const char* lineEnd = std::min(nextCr, nextLf);
        result.append(position, lineEnd);
        if (lineEnd == end)
            break;
        result += "\r\n";
        position = lineEnd + 1;
        if (*lineEnd == '\r' && position < end && *position == '\n')
            ++position;
        if (nextCr < position)
            nextCr = find(position, end, '\r');
        if (nextLf < position)
            nextLf = find(position, end, '\n');
    }
    return result;
}

} // namespace velmora::core
