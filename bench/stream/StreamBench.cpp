// How fast the stream engine moves a tree the size of the main window (a
// window, two memos, a menu of 28 entries, ten dialogs), measured against a
// plain memcpy of the same bytes. After the usual table it prints each
// figure in bytes per second and its ratio to the copy.

#include "platform/io/MemorySink.h"
#include "platform/io/MemorySource.h"
#include "stream/StreamReader.h"
#include "stream/StreamWriter.h"
#include "tests/stream/fakes/FakeWindow.h"
#include "tests/stream/fakes/SampleWindow.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <map>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

using velmora::fakes::FakeWindow;
using velmora::platform::MemorySink;
using velmora::platform::MemorySource;
using velmora::stream::StreamReader;
using velmora::stream::StreamWriter;

const FakeWindow& sampleWindow()
{
    static const FakeWindow* window = [] {
        FakeWindow::registerClasses();
        auto* w = new FakeWindow;
        velmora::fakes::buildSampleWindow(*w);
        return w;
    }();
    return *window;
}

const std::string& sampleBytes()
{
    static const std::string bytes = [] {
        MemorySink sink;
        StreamWriter(sink).writeRoot(const_cast<FakeWindow&>(sampleWindow()));
        return sink.take();
    }();
    return bytes;
}

void setBytes(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sampleBytes().size()));
}

void BM_Write(benchmark::State& state)
{
    auto& window = const_cast<FakeWindow&>(sampleWindow());
    for (auto _ : state) {
        MemorySink sink;
        StreamWriter(sink).writeRoot(window);
        benchmark::DoNotOptimize(sink.bytes().data());
    }
    setBytes(state);
}

// Reading includes creating and destroying the tree's components, as the
// program does when it builds a window.
void BM_Read(benchmark::State& state)
{
    const std::string& bytes = sampleBytes();
    for (auto _ : state) {
        FakeWindow window;
        MemorySource source(bytes);
        StreamReader(source).readRoot(window);
        benchmark::DoNotOptimize(&window);
    }
    setBytes(state);
}

void BM_Memcpy(benchmark::State& state)
{
    const std::string& bytes = sampleBytes();
    // Source and target sit at fixed places, half a page apart in their low
    // twelve address bits. Left to the allocator, the target landed just
    // behind the source and the copy ran twenty times slower on this machine
    // (loads running a little ahead of stores to addresses alike in those
    // bits), so the baseline measured the allocator rather than the copy.
    constexpr std::size_t Page = 4096;
    std::size_t span = (bytes.size() + Page - 1) / Page * Page;
    std::vector<char> block(Page + span + Page / 2 + bytes.size());
    auto address = reinterpret_cast<std::uintptr_t>(block.data());
    char* source = block.data() + (Page - address % Page) % Page;
    char* target = source + span + Page / 2;
    std::memcpy(source, bytes.data(), bytes.size());
    for (auto _ : state) {
        std::memcpy(target, source, bytes.size());
        benchmark::DoNotOptimize(target);
        benchmark::ClobberMemory();
    }
    setBytes(state);
}

BENCHMARK(BM_Write);
BENCHMARK(BM_Read);
BENCHMARK(BM_Memcpy);

// Keeps each benchmark's rate so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that a log file stays plain text.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the mean stands for the benchmark; otherwise its
        // one run does.
        for (const Run& run : runs) {
            auto it = run.counters.find("bytes_per_second");
            bool stands = run.run_type == Run::RT_Iteration ? run.repetitions <= 1 : run.aggregate_name == "mean";
            if (it != run.counters.end() && stands)
                m_rates[run.run_name.function_name] = it->second.value;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        auto copy = m_rates.find("BM_Memcpy");
        std::printf("\nstream of %zu bytes\n", sampleBytes().size());
        for (const auto& [name, rate] : m_rates) {
            std::printf("%-10s %14.0f bytes/s", name.c_str(), rate);
            if (copy != m_rates.end() && name != copy->first && rate > 0)
                std::printf("   memcpy is %.0f times faster", copy->second / rate);
            std::printf("\n");
        }
    }

private:
    std::map<std::string, double> m_rates;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
