#include "platform/edit/LineEnds.h"

#include <algorithm>
#include <cstring>

namespace velmora::platform::edit {

namespace {

const char* find(const char* from, const char* end, char wanted)
{
    const void* found = std::memchr(from, wanted, static_cast<std::size_t>(end - from));
    return found ? static_cast<const char*>(found) : end;
}

} // namespace

std::string normalizeLineEnds(std::string_view text)
{
    std::string result;
    if (text.empty())
        return result;
    // Room for a line end added every 32 bytes covers most LF-only files in
    // one allocation; denser breaks grow the string as usual.
    result.reserve(text.size() + text.size() / 32 + 16);
    appendNormalized(result, text);
    return result;
}

void appendNormalized(std::string& result, std::string_view text)
{
    if (text.empty())
        return;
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
}

} // namespace velmora::platform::edit

namespace velmora::platform::edit {

bool hasUniformLineEnds(std::string_view text)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* p = begin; p < end;) {
        const auto* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
        const char* until = cr ? cr : end;
        // No LF may stand between here and the next CR.
        if (std::memchr(p, '\n', static_cast<std::size_t>(until - p)))
            return false;
        if (!cr)
            return true;
        if (cr + 1 == end || cr[1] != '\n')
            return false;
        p = cr + 2;
    }
    return true;
}

} // namespace velmora::platform::edit
