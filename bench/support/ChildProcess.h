#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

class QElapsedTimer;

namespace velmora::bench {

// A measurement's figures by name, as a child process reports them.
using Figures = std::map<std::string, double>;

double elapsedMs(const QElapsedTimer& clock);
// The process's peak resident size so far, in MB.
double peakMb();
// Prints the figures as name=value pairs on one line, for runChild.
void report(const Figures& figures);
// Runs this program again as `program --child arguments...` and reads the
// figures it reports; a child that fails is said on standard error.
Figures runChild(const std::vector<std::string>& arguments);
// Runs the child `repeat` times: each figure is the median of its runs, except
// peaks and blocks ("peak", "blocked" or "max" in the name), which take the
// worst run; "NAME_median" keeps each figure's median beside it.
Figures measureRepeated(const std::vector<std::string>& arguments, int repeat);
// The figure `key` of `figures`, or -1 when the child did not report it.
double figureOf(const Figures& figures, const char* key);
// Prints one row of a benchmark's table: the figure, its limit and what the
// limit is measured against, and whether the figure is within it (a missing
// figure is not). Returns that.
bool limitLine(const char* what, double value, const char* unit, double limit, const char* against);
// Prints whether every target was met and returns the benchmark's exit code.
int verdict(bool met);
// Writing `bytes` to a new `file` in one go and flushing it to disk: the
// least a save does. The file is removed again.
double plainWriteMs(std::string_view bytes, const std::string& file);

} // namespace velmora::bench
