#pragma once

#include <string>
#include <string_view>

namespace velmora::platform::edit {

// Text with uniform line ends: every CR LF pair, lone CR and lone LF becomes
// one CR LF pair; every other byte, zero bytes included, passes unchanged.
// One pass over the text, for documents of hundreds of megabytes.
std::string normalizeLineEnds(std::string_view text);
// The same, appended to `out`.
void appendNormalized(std::string& out, std::string_view text);

// True when every CR is followed by an LF and every LF follows a CR, so that
// normalizeLineEnds would give the text back unchanged.
bool hasUniformLineEnds(std::string_view text);

} // namespace velmora::platform::edit
