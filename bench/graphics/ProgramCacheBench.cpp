// The program cache's file write against the frame it once stalled, for
// caches of 10 and 64 MB of binaries with one new binary stored each time.
// The reference is the whole file written at once, which the frame that
// linked a new program paid; the measured figure is the longest step of the
// same write made a slice a frame, as the device now makes it. Both write the
// same bytes into the same folder; the summary gives each against a frame's
// budget of 16.7 ms and the longest step against the whole write.
#include "OwnFolder.h"
#include "TimeReporter.h"

#include "platform/gpu/ProgramCache.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::gpu::opengl::ProgramCache;

constexpr double kFrameNs = 1e9 / 60.0;
// Seconds of the monotonic clock.
double seconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A large driver's binary.
constexpr std::size_t kBinaryBytes = std::size_t{256} << 10;

// A cache folder of the bench's own, removed at the end.
class Folder : public OwnFolder {
public:
    Folder() : OwnFolder("bench-program-cache") {}
};

ProgramCache::Binary binary(std::uint64_t seed, std::size_t size)
{
    ProgramCache::Binary made;
    made.format = 1;
    made.bytes.resize(size);
    std::uint64_t value = seed * 0x9e3779b97f4a7c15ull + 1;
    for (std::uint8_t& byte : made.bytes) {
        value ^= value << 13;
        value ^= value >> 7;
        value ^= value << 17;
        byte = static_cast<std::uint8_t>(value);
    }
    return made;
}

// A cache of `megabytes` of binaries, saved once, so that each iteration
// writes the file over an older one as a run of the game does.
std::unique_ptr<ProgramCache> fullCache(const Folder& folder, int megabytes)
{
    auto cache = std::make_unique<ProgramCache>("bench driver\n", folder.path());
    const std::size_t count = (static_cast<std::size_t>(megabytes) << 20) / kBinaryBytes;
    for (std::size_t i = 0; i < count; ++i) {
        cache->store(i + 1, binary(i, kBinaryBytes - 64));
    }
    cache->save();
    return cache;
}

void BM_WholeWriteReference(benchmark::State& state)
{
    Folder folder;
    std::unique_ptr<ProgramCache> cache = fullCache(folder, static_cast<int>(state.range(0)));
    std::uint64_t next = 1u << 30;
    for (auto _ : state) {
        cache->store(next, binary(next, 4096));
        ++next;
        const double start = seconds();
        cache->save();
        state.SetIterationTime(seconds() - start);
    }
}
BENCHMARK(BM_WholeWriteReference)->Arg(10)->Arg(64)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_LongestStep(benchmark::State& state)
{
    Folder folder;
    std::unique_ptr<ProgramCache> cache = fullCache(folder, static_cast<int>(state.range(0)));
    std::uint64_t next = 1u << 30;
    std::uint32_t now = 0;
    double steps = 0;
    for (auto _ : state) {
        cache->store(next, binary(next, 4096));
        ++next;
        cache->step(now);
        now += ProgramCache::kSaveDelay;
        double longest = 0;
        do {
            const double start = seconds();
            cache->step(now);
            longest = std::max(longest, seconds() - start);
            ++steps;
        } while (cache->writing());
        state.SetIterationTime(longest);
    }
    state.counters["steps"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LongestStep)->Arg(10)->Arg(64)->UseManualTime()->Unit(benchmark::kMillisecond);

class WriteReporter : public TimeReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (int megabytes : {10, 64}) {
            char wholeName[64], stepName[64];
            std::snprintf(wholeName, sizeof wholeName, "BM_WholeWriteReference/%d/manual_time", megabytes);
            std::snprintf(stepName, sizeof stepName, "BM_LongestStep/%d/manual_time", megabytes);
            const double whole = ns(wholeName);
            const double step = ns(stepName);
            if (whole <= 0.0 || step <= 0.0) {
                continue;
            }
            std::printf("%d MB: whole write %7.2f ms, %5.2f frames; longest step %6.2f ms, %5.1f%% of a frame; "
                        "ratio %.3f\n",
                        megabytes, whole / 1e6, whole / kFrameNs, step / 1e6, step / kFrameNs * 100.0, step / whole);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    WriteReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
