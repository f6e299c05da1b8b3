// Loading a table of records as every data table is loaded (read the
// document, count the records, read each into its slot, look for records of
// one name), for a table of n records and one of 10n, as the game loads it and
// as the checker does, which also walks every record for the parts no reader
// asked for. The records are tools as a data author writes them; each is read
// for its name, so that the figure is the loader's own. Prints the time of the
// large table as a multiple of the small one's: near 10 when loading is
// linear in the records, near 100 when it is quadratic.

#include "database/RecordLoader.h"
#include "database/RepeatedKeys.h"
#include "database/UnreadNames.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/TextSource.h"
#include "foundation/text/String.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int32_t kSmall = 10000;
constexpr int32_t kLarge = 10 * kSmall;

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

// The other parts are asked for, as the tool reader asks, so that the
// checker finds nothing unread.
struct NamedRecord {
    String fullName;
    void read(const Nml::Element& element)
    {
        fullName.assign(element.findAttribute("name")->value(0));
        for (const char* part : {"icon", "price", "help"}) {
            benchmark::DoNotOptimize(element.findAttribute(part));
        }
    }
};

void BM_LoadTable(benchmark::State& state)
{
    const int32_t records = static_cast<int32_t>(state.range(0));
    const bool checked = state.range(1) != 0;
    const std::string path = "table" + std::to_string(records) + ".txt";
    documents()[path] = table(records);
    Nml::setTextSource(serveDocuments);
    UnreadNames::enable(checked);
    for (auto _ : state) {
        Array2D<NamedRecord> loaded;
        loadRecords(loaded, path.c_str(), "tool");
        warnRepeatedNames(loaded, path.c_str());
        benchmark::DoNotOptimize(loaded.count());
    }
    UnreadNames::enable(false);
    Nml::setTextSource(nullptr);
}
BENCHMARK(BM_LoadTable)
    ->ArgNames({"records", "checked"})
    ->ArgsProduct({{kSmall, kLarge}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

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
        for (const char* checked : {"0", "1"}) {
            const std::string suffix = std::string("/checked:") + checked;
            const double small = mTime["BM_LoadTable/records:" + std::to_string(kSmall) + suffix];
            const double large = mTime["BM_LoadTable/records:" + std::to_string(kLarge) + suffix];
            if (small > 0.0 && large > 0.0) {
                std::printf("%s, a table of %d records takes %.2f times as long as one of %d (10 is linear)\n",
                            checked[0] == '1' ? "checked" : "in the game", kLarge, large / small, kSmall);
            }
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
