#pragma once

#include <string>
#include <string_view>

namespace velmora::core {

// A loaded document's text with uniform line ends: every CR LF pair, lone CR
// and lone LF becomes one CR LF pair; every other byte, zero bytes included,
// passes unchanged. One pass over the text, for documents of 100 MB.
std::string normalizeToCrLf(std::string_view text);

} // namespace velmora::core
