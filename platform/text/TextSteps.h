#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace velmora::platform {

// Cuts `text` into consecutive pieces of `step` bytes or a little more, for
// work done in steps, and hands each in order to `each` with the number of
// bytes done once it is. A piece never ends on a CR unless the text does, so
// a CR LF line break never falls across two pieces: work on line breaks done
// piece by piece joins into what it gives on the whole text.
void forEachTextStep(std::string_view text, std::size_t step,
                     const std::function<void(std::string_view piece, std::size_t done)>& each);

} // namespace velmora::platform
