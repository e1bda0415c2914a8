// What remembering a document's file costs a save of 64 MB, each figure in
// bytes per second beside the baselines of the same run:
//
//   copy        a memcpy of the bytes;
//   safe write  writeFileSafely of the bytes (what Save does anyway);
//   digest      the digest of the written text, taken after a write whose
//               time cannot tell a later change;
//   compare     the check before the next Save when that digest was kept:
//               the file's status, then the file read again and digested.

#include "platform/io/FileIdentity.h"
#include "platform/io/SafeFileWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

using namespace velmora::platform;

constexpr std::size_t documentSize = std::size_t{64} << 20;

const std::string& document()
{
    static const std::string text = [] {
        std::string t(documentSize, '\0');
        std::uint64_t x = 88172645463325252u;
        for (char& c : t) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            c = static_cast<char>('a' + x % 26);
        }
        return t;
    }();
    return text;
}

std::string scratchFile()
{
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/velmora-identity-bench-" + std::to_string(::getpid()) + ".txt";
}

void copy(benchmark::State& state)
{
    std::string target(documentSize, '\0');
    for (auto _ : state) {
        std::memcpy(target.data(), document().data(), documentSize);
        benchmark::DoNotOptimize(target.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * documentSize));
}

void safeWrite(benchmark::State& state)
{
    const std::string file = scratchFile();
    for (auto _ : state)
        writeFileSafely(file, document());
    ::unlink(file.c_str());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * documentSize));
}

void digest(benchmark::State& state)
{
    for (auto _ : state) {
        ContentDigest d;
        d.add(document());
        benchmark::DoNotOptimize(d.value());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * documentSize));
}

void compare(benchmark::State& state)
{
    const std::string file = scratchFile();
    writeFileSafely(file, document());
    const std::optional<FileIdentity> identity = identityAfterWrite(file, document());
    if (!identity || !identity->digest) {
        state.SkipWithError("no digest kept after the write");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(compareWithFile(file, *identity));
    ::unlink(file.c_str());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * documentSize));
}

BENCHMARK(copy)->Unit(benchmark::kMillisecond);
BENCHMARK(safeWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(digest)->Unit(benchmark::kMillisecond);
BENCHMARK(compare)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
