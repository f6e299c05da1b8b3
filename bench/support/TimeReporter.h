#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The console table, and each benchmark's time per iteration kept so that a
// program can print its figures against the reference after the run.
class TimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.iterations > 0) {
                mNs[run.benchmark_name()] = run.GetAdjustedRealTime() * nsPerUnit(run.time_unit);
            }
        }
    }

    // Nanoseconds per iteration of the named benchmark; 0 when it did not
    // run (a filtered run).
    double ns(const char* name) const
    {
        auto it = mNs.find(name);
        return it == mNs.end() ? 0.0 : it->second;
    }

private:
    static double nsPerUnit(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kMicrosecond:
            return 1e3;
        case benchmark::kMillisecond:
            return 1e6;
        case benchmark::kSecond:
            return 1e9;
        default:
            return 1.0;
        }
    }

    std::map<std::string, double> mNs;
};
