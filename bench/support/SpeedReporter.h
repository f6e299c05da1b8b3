#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The console table, and each benchmark's bytes per second kept so that a
// program can print its comparison against the reference after the run.
class SpeedReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end()) {
                mSpeeds[run.benchmark_name()] = it->second.value / 1e6;
            }
        }
    }

    // MB/s of the named benchmark; 0 when it did not run (a filtered run).
    double speed(const char* name) const
    {
        auto it = mSpeeds.find(name);
        return it == mSpeeds.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> mSpeeds;
};
