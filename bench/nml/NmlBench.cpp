// The nml reader and writer on a generated document of about 1 MiB, against
// the physical floor: one memchr over the same bytes. Prints MB/s for each and
// the reader's and writer's speed as a share of the floor.

#include "foundation/Nml/Document.h"
#include "foundation/text/String.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

// Shaped like the game's data documents: records with short names, lists of
// numbers, two-byte text, comments and some nesting.
const std::string& sampleDocument()
{
    static const std::string text = [] {
        std::string out;
        int record = 0;
        while (out.size() < (1u << 20)) {
            out += "// record " + std::to_string(record) + "\r\n";
            out += "unit{\r\n";
            out += "\tname \x83\x5C\x83\x8B\x83\x7D\x83\x8A\x83\x4A" + std::to_string(record) + ";\r\n";
            out += "\tstatus 120, 80, 95, 60, 70, 55, 40, 30;\r\n";
            out += "\telement 100,100,100,100,150,50,100,100;\r\n";
            out += "\tpicture src/picture/unit/u" + std::to_string(record % 40) + ".txt;\r\n";
            out += "\tskill{\r\n\t\tname \x8D\x55\x8C\x82;\r\n\t\tpower 0x1f*4;\r\n\t\tharm;\r\n\t}\r\n";
            out += "}\r\n";
            ++record;
        }
        return out;
    }();
    return text;
}

void BM_MemchrFloor(benchmark::State& state)
{
    const std::string& text = sampleDocument();
    for (auto _ : state) {
        // A byte the text does not hold: memchr reads every byte once.
        const void* found = std::memchr(text.data(), '\x01', text.size());
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_MemchrFloor);

void BM_NmlParse(benchmark::State& state)
{
    const std::string& text = sampleDocument();
    for (auto _ : state) {
        Nml::Document document;
        const bool parsed = document.parse(text.c_str(), true);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_NmlParse)->Unit(benchmark::kMillisecond);

void BM_NmlWriteCompact(benchmark::State& state)
{
    Nml::Document document;
    document.parse(sampleDocument().c_str(), true);
    String out;
    document.toText(out, false);
    const int64_t size = out.length();
    for (auto _ : state) {
        document.toText(out, false);
        benchmark::DoNotOptimize(out.text());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
}
BENCHMARK(BM_NmlWriteCompact)->Unit(benchmark::kMillisecond);

// The console report, plus the ratios once every benchmark has run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end()) {
                mSpeed[run.benchmark_name()] = it->second.value;
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double floor = mSpeed["BM_MemchrFloor"];
        if (floor <= 0.0) {
            return;
        }
        std::printf("document: %.2f MiB\n", double(sampleDocument().size()) / (1 << 20));
        for (const char* name : {"BM_NmlParse", "BM_NmlWriteCompact"}) {
            const auto found = mSpeed.find(name);
            if (found != mSpeed.end()) {
                std::printf("%-20s %8.1f MB/s  = %.4f of memchr (%.1f MB/s)\n", name, found->second / 1e6,
                            found->second / floor, floor / 1e6);
            }
        }
    }

private:
    std::map<std::string, double> mSpeed;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
