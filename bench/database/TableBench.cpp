// Loading a table of records as every data table is loaded (read the
// document, count the records, read each into its slot), for a table of n
// records and one of 4n. The records are tools as a data author writes them;
// each is read for its name alone, so that the figure is the loader's own.
// Prints the time of the large table as a multiple of the small one's: near
// 4 when loading is linear in the records, near 16 when it is quadratic.

#include "database/RecordLoader.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/TextSource.h"
#include "foundation/text/String.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int32_t kSmall = 10000;
constexpr int32_t kLarge = 4 * kSmall;

std::map<std::string, std::string>& documents()
{
    static std::map<std::string, std::string> texts;
    return texts;
}

bool serveDocuments(const char* path, String& text, int32_t& size)
{
    const auto found = documents().find(path);
    if (found == documents().end()) {
        return false;
    }
    size = static_cast<int32_t>(found->second.size());
    text.reset(size + 1);
    text.assign(found->second.c_str());
    return true;
}

std::string table(int32_t records)
{
    std::string text = "// a tool table\n";
    for (int32_t i = 0; i < records; ++i) {
        text += "tool{ name tool" + std::to_string(i) + "; icon a; price 8; help a tool; }\n";
    }
    return text;
}

struct NamedRecord {
    String name;
    void read(const Nml::Element& element) { name.assign(element.findAttribute("name")->value(0)); }
};

void BM_LoadTable(benchmark::State& state)
{
    const int32_t records = static_cast<int32_t>(state.range(0));
    const std::string path = "table" + std::to_string(records) + ".txt";
    documents()[path] = table(records);
    Nml::setTextSource(serveDocuments);
    for (auto _ : state) {
        Array2D<NamedRecord> loaded;
        loadRecords(loaded, path.c_str(), "tool");
        benchmark::DoNotOptimize(loaded.count());
    }
    Nml::setTextSource(nullptr);
}
BENCHMARK(BM_LoadTable)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            mTime[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double small = mTime["BM_LoadTable/" + std::to_string(kSmall)];
        const double large = mTime["BM_LoadTable/" + std::to_string(kLarge)];
        if (small > 0.0 && large > 0.0) {
            std::printf("a table of %d records takes %.2f times as long as one of %d (4 is linear)\n", kLarge,
                        large / small, kSmall);
        }
    }

private:
    std::map<std::string, double> mTime;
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
