/*
 * Benchmarks run in fresh processes here: the child prints its figures with report, and runChild
 * in the parent reads that text back from a pipe into a map. measureRepeated folds several such
 * maps into one. A figure that never arrived turns into -1 in figureOf, which limitLine counts as
 * missed. The name=value form is shared by report and runChild, so the two must change together.
 */
#include "bench/support/ChildProcess.h"

#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace velmora::bench {

namespace {

std::string self()
{
    std::array<char, 4096> path{};
    // readlink writes no terminating zero, so the string is built from the returned length.
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    return n > 0 ? std::string(path.data(), static_cast<std::size_t>(n)) : std::string("bench");
}

} // namespace

double elapsedMs(const QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }

double peakMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The line gives kilobytes: "VmHWM:  20480 kB" yields 20. stod skips the leading blanks
        // and stops at the unit.
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

void report(const Figures& figures)
{
    for (const auto& [key, value] : figures)
        std::printf("%s=%.3f ", key.c_str(), value);
    std::printf("\n");
    std::fflush(stdout);
}

Figures runChild(const std::vector<std::string>& arguments)
{
    std::string command = "'" + self() + "' --child";
    for (const std::string& a : arguments)
        command += " '" + a + "'";
    command += " 2>/dev/null";
    Figures figures;
    FILE* out = ::popen(command.c_str(), "r");
    if (!out)
        return figures;
    char buffer[1024];
    std::string text;
    while (std::fgets(buffer, sizeof buffer, out))
        text += buffer;
    // pclose waits for the child to end. Figures printed before a failure are still parsed and
    // returned.
    if (const int status = ::pclose(out); status != 0)
        std::fprintf(stderr, "%s failed (status %d)\n", command.c_str(), status);
    std::istringstream fields(text);
    std::string field;
    while (fields >> field) {
        // Words without "=" are passed over, so other output of the child does no harm;
        // "open=12.500" is stored as 12.5 under "open".
        const std::size_t eq = field.find('=');
        if (eq != std::string::npos)
            figures[field.substr(0, eq)] = std::stod(field.substr(eq + 1));
    }
    return figures;
}

Figures measureRepeated(const std::vector<std::string>& arguments, int repeat)
{
    std::map<std::string, std::vector<double>> runs;
    for (int i = 0; i < repeat; ++i) {
        // A run that lacks a figure adds no value for it, so the median covers just the runs that
        // reported it.
        for (const auto& [key, value] : runChild(arguments))
            runs[key].push_back(value);
    }
    Figures figures;
    for (auto& [key, values] : runs) {
        std::sort(values.begin(), values.end());
        const bool worst = key.find("peak") != std::string::npos || key.find("blocked") != std::string::npos ||
                           key.find("max") != std::string::npos;
        // With an even count the upper of the two middle values is taken: 1, 2, 3, 10 gives 3,
        // while a worst-run figure gives 10.
        figures[key] = worst ? values.back() : values[values.size() / 2];
        figures[key + "_median"] = values[values.size() / 2];
    }
    return figures;
}

double figureOf(const Figures& figures, const char* key)
{
    const auto it = figures.find(key);
    return it != figures.end() ? it->second : -1;
}

bool limitLine(const char* what, double value, const char* unit, double limit, const char* against)
{
    const bool ok = value >= 0 && value <= limit;
    std::printf("  %-44s %9.1f %-3s limit %9.1f %-3s %-32s %s\n", what, value, unit, limit, unit, against,
                ok ? "ok" : "MISSED");
    std::fflush(stdout);
    return ok;
}

int verdict(bool met)
{
    std::printf("\n%s\n", met ? "All targets met." : "Some targets were missed.");
    return met ? 0 : 1;
}

double plainWriteMs(std::string_view bytes, const std::string& file)
{
    QElapsedTimer clock;
    clock.start();
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
        // write may accept fewer bytes than asked for, so each turn goes on from what is already
        // done.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    // Taken after fsync, so that the time includes reaching the disk, and before the removal,
    // which is not part of a save.
    const double ms = elapsedMs(clock);
    ::unlink(file.c_str());
    return ms;
}

} // namespace velmora::bench
