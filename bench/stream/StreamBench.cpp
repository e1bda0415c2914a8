// How fast the stream engine moves a tree the size of the main window (a
// window, two memos, a menu of 28 entries, ten dialogs), measured against a
// plain memcpy of the same bytes. After the usual table it prints each
// figure in bytes per second and its ratio to the copy.
//
// Then how reading grows with the number of records: a menu of 10^3 to 10^6
// entries, side by side (flat) or each inside the one before (nested). A
// reader that stays linear takes the same time and memory per record at
// every size; the ratios to the 10^3 figure of the same shape are printed.

#include "platform/io/MemorySink.h"
#include "platform/io/MemorySource.h"
#include "stream/StreamReader.h"
#include "stream/StreamWriter.h"
#include "tests/stream/fakes/FakeWindow.h"
#include "tests/stream/fakes/SampleWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <malloc.h>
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

enum Shape : int { Flat, Nested };

std::string shortString(std::string_view text) { return static_cast<char>(text.size()) + std::string(text); }

// A window holding a menu of `records` entries, each with a caption.
std::string menuOf(std::size_t records, Shape shape)
{
    const std::string end(1, '\0');
    std::string bytes = "TPF0" + shortString("TFakeWindow") + shortString("Form1") + end + shortString("TFakeMenu") +
                        shortString("MainMenu1") + end;
    const std::string caption = shortString("Caption") + "\x06" + shortString("x");
    for (std::size_t i = 0; i < records; ++i) {
        bytes += shortString("TFakeMenuItem") + shortString("Entry" + std::to_string(i)) + caption + end;
        if (shape == Flat)
            bytes += end;
    }
    if (shape == Nested)
        bytes += std::string(records, '\0');
    return bytes + end + end;
}

std::size_t heapInUse() { return mallinfo2().uordblks; }

// Reads the menu into a fresh window and tears it down again. Beside the time
// per record, the heap the read tree holds per record.
void BM_ReadRecords(benchmark::State& state)
{
    sampleWindow(); // Registers the fake classes.
    const auto records = static_cast<std::size_t>(state.range(0));
    const std::string bytes = menuOf(records, static_cast<Shape>(state.range(1)));
    double heapPerRecord = -1;
    for (auto _ : state) {
        // The heap is measured on the first read alone: asking for it walks
        // the allocator's lists, which would weigh on the small sizes.
        std::size_t before = heapPerRecord < 0 ? heapInUse() : 0;
        FakeWindow window;
        MemorySource source(bytes);
        StreamReader(source).readRoot(window);
        if (heapPerRecord < 0)
            heapPerRecord = static_cast<double>(heapInUse() - before) / static_cast<double>(records);
        benchmark::DoNotOptimize(&window);
    }
    state.counters["s_per_record"] =
        benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
    state.counters["heap_per_record"] = heapPerRecord;
    state.SetLabel(state.range(1) == Flat ? "flat" : "nested");
}

BENCHMARK(BM_ReadRecords)
    ->ArgsProduct({{1000, 10000, 100000, 1000000}, {Flat, Nested}})
    ->ArgNames({"records", "nested"})
    ->Unit(benchmark::kMillisecond);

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
            bool stands = run.run_type == Run::RT_Iteration ? run.repetitions <= 1 : run.aggregate_name == "mean";
            if (!stands)
                continue;
            if (auto it = run.counters.find("bytes_per_second"); it != run.counters.end())
                m_rates[run.run_name.function_name] = it->second.value;
            if (auto it = run.counters.find("s_per_record"); it != run.counters.end())
                m_perRecord.push_back({run.report_label, run.run_name.args, it->second.value,
                                       run.counters.at("heap_per_record").value});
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
        // Each size against the smallest of its shape, measured in this run.
        std::printf("\nreading, per record, as a ratio to the 10^3 records of the same shape\n");
        for (const PerRecord& row : m_perRecord) {
            auto base = std::find_if(m_perRecord.begin(), m_perRecord.end(),
                                     [&](const PerRecord& r) { return r.shape == row.shape; });
            std::printf("%-7s %-22s %8.0f ns  time x%.2f   %6.0f heap bytes  heap x%.2f\n", row.shape.c_str(),
                        row.args.c_str(), row.seconds * 1e9, row.seconds / base->seconds, row.heap,
                        base->heap > 0 ? row.heap / base->heap : 0.0);
        }
    }

private:
    struct PerRecord {
        std::string shape;
        std::string args;
        double seconds;
        double heap;
    };
    std::map<std::string, double> m_rates;
    std::vector<PerRecord> m_perRecord;
};

} // namespace

int main(int argc, char** argv)
{
    // Freed memory stays with the process, so that every read of a large
    // tree finds its pages as the small ones do, instead of the kernel
    // clearing fresh pages for it each time.
    mallopt(M_TRIM_THRESHOLD, -1);
    mallopt(M_MMAP_MAX, 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
