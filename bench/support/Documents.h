#pragma once

#include <cstddef>
#include <string>

namespace velmora::bench {

// How the lines of a benchmark document end; None makes the whole document
// one line, its sentences joined by blanks.
enum class LineBreaks { None, Lf, CrLf, Mixed };

// Writes `bytes` (rounded up to a whole sentence) of French prose with the
// accented letters of the code page to `path`: sentences of 20 to 120
// characters, each ending in "." and a line break, the same in every run.
void makeProse(const std::string& path, std::size_t bytes, LineBreaks breaks);

} // namespace velmora::bench
