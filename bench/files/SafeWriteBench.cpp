// What a safe write costs beside the least a save does (bench/support's
// plain write: a new file written in one go and flushed), in the same folder
// and the same run: a replacement through a temporary file and a rename,
// and an in-place write of a hard-linked file after its copy aside, each for
// small and large files, in an empty folder and in one of 10,000 files
// (every successful save lists its folder for the leftovers of killed
// saves). Each figure is the best of its runs, the two writes taking turns.
//
//   safe_write_bench [--repeat N]     (default 9)

#include "bench/support/ChildProcess.h"
#include "platform/io/SafeFileWriter.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace velmora;

namespace {

std::string scratchFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/velmora-safe-write-bench.XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

void fill(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

double safeWriteMs(const std::string& bytes, const std::string& file)
{
    QElapsedTimer clock;
    clock.start();
    platform::writeFileSafely(file, bytes);
    return bench::elapsedMs(clock);
}

} // namespace

int main(int argc, char** argv)
{
    int repeat = 9;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--repeat") == 0)
            repeat = std::max(1, std::atoi(argv[i + 1]));
    }
    std::printf("%-10s %-8s %-9s %10s %10s %7s\n", "size", "folder", "way", "safe ms", "plain ms", "ratio");
    for (const std::size_t size : {std::size_t{1} << 10, std::size_t{1} << 20, std::size_t{20} << 20}) {
        for (const int others : {0, 10000}) {
            for (const bool inPlace : {false, true}) {
                const std::string folder = scratchFolder();
                for (int i = 0; i < others; ++i)
                    fill(folder + "/other" + std::to_string(i) + ".txt", "x");
                const std::string bytes(size, 'n');
                const std::string target = folder + "/doc.txt";
                fill(target, std::string(size, 'o'));
                if (inPlace)
                    std::filesystem::create_hard_link(target, folder + "/second.txt");
                double safe = 1e300;
                double plain = 1e300;
                for (int run = 0; run < repeat; ++run) {
                    plain = std::min(plain, bench::plainWriteMs(bytes, folder + "/plain.txt"));
                    safe = std::min(safe, safeWriteMs(bytes, target));
                }
                std::printf("%-10zu %-8d %-9s %10.3f %10.3f %7.2f\n", size, others, inPlace ? "in place" : "replace",
                            safe, plain, safe / plain);
                std::filesystem::remove_all(folder);
            }
        }
    }
    return 0;
}
