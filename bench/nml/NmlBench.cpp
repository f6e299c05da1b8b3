// The nml reader and writer on the demo game's documents (as the build
// converted them to CP932) repeated to 1 MiB, against the physical floor: one
// memchr over the same bytes. Prints MB/s for each and the reader's and
// writer's speed as a share of the floor. The reader's figure includes
// tearing the document down.

#include "foundation/Nml/Document.h"
#include "foundation/text/String.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Every text document of the demo data, in path order, one after the other:
// each is a list of root statements, so together they read as one document.
const std::string& sampleDocument()
{
    static const std::string text = [] {
        std::vector<std::filesystem::path> paths;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(TARVIK_DATA_TREE)) {
            if (entry.is_regular_file() && entry.path().extension() == ".txt") {
                paths.push_back(entry.path());
            }
        }
        std::sort(paths.begin(), paths.end());
        std::string documents;
        for (const auto& path : paths) {
            std::ifstream in(path, std::ios::binary);
            documents.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            // A last line that is a comment must not run into the next file.
            documents += "\r\n";
        }
        if (documents.empty()) {
            std::fprintf(stderr, "no documents under %s\n", TARVIK_DATA_TREE);
            std::exit(1);
        }
        std::string out;
        while (out.size() < (1u << 20)) {
            out += documents;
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
        std::printf("document: the demo documents repeated to %.2f MiB\n", double(sampleDocument().size()) / (1 << 20));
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
