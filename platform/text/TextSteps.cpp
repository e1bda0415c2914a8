/*
 * Walks the text front to back, handing out views into it without copying.
 */
#include "platform/text/TextSteps.h"

#include <algorithm>

namespace velmora::platform {

void forEachTextStep(std::string_view text, std::size_t step,
                     const std::function<void(std::string_view piece, std::size_t done)>& each)
{
    // A step of 0 would never advance.
    step = std::max<std::size_t>(step, 1);
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = std::min(at + step, text.size());
        // With step 2, "a\r\nb" gives "a\r\n", then "b".
        while (end < text.size() && text[end - 1] == '\r')
            ++end;
        each(text.substr(at, end - at), end);
        at = end;
    }
}

} // namespace velmora::platform
