#include "core/LineEnds.h"

#include "platform/edit/LineEnds.h"

namespace velmora::core {

// The edit control keeps its text in the same form, so the rule has one home
// there.
std::string normalizeToCrLf(std::string_view text) { return platform::edit::normalizeLineEnds(text); }

} // namespace velmora::core
