// Allocation and release of a mixed size distribution on 1, 2 and 8 threads:
// the engine heaps against glibc malloc in the same run, with their ratio.
#include "Tarvik/Base/MemoryHeap.h"
#include "Tarvik/Base/MemoryManager.h"
#include "Tarvik/Base/Random.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kSizeCount = 4096;

// Requests the heaps serve: mostly small objects (strings, nodes), some medium
// buffers and a few near the heap limit, roughly the game's own mix.
struct HeapSizes {
    static constexpr int kLiveBlocks = 512;
    static std::size_t draw(Tarvik::Random& random)
    {
        int kind = random.getInt(1000);
        return kind < 750   ? 8 + random.getInt(120)
               : kind < 970 ? 128 + random.getInt(2048)
                            : 4096 + random.getInt(0x20000 - 4096 + 1);
    }
};

// Requests above the heap limit, each a block of its own (file buffers).
struct LargeSizes {
    static constexpr int kLiveBlocks = 8;
    static std::size_t draw(Tarvik::Random& random) { return 0x20001 + random.getInt(0x40000); }
};

template <class Sizes>
std::vector<std::size_t> sizeTable(int seed)
{
    Tarvik::Random random = Tarvik::Random::create(seed);
    std::vector<std::size_t> sizes(kSizeCount);
    for (std::size_t& size : sizes) {
        size = Sizes::draw(random);
    }
    return sizes;
}

struct EngineHeaps {
    static void* allocate(std::size_t size) { return gMemoryManager.allocate(size); }
    static void release(void* pointer) { gMemoryManager.deallocate(pointer); }
};

struct GlibcMalloc {
    static void* allocate(std::size_t size) { return std::malloc(size); }
    static void release(void* pointer) { std::free(pointer); }
};

// Each iteration releases the oldest of a ring of live blocks and allocates a
// new one in its place, touching its first and last byte.
template <class Allocator, class Sizes>
void allocateAndRelease(benchmark::State& state)
{
    constexpr int kLiveBlocks = Sizes::kLiveBlocks;
    std::vector<std::size_t> sizes = sizeTable<Sizes>(7 + state.thread_index());
    std::vector<char*> live(kLiveBlocks, nullptr);
    std::size_t next = 0;
    for (auto _ : state) {
        std::size_t slot = next % kLiveBlocks;
        std::size_t size = sizes[next % kSizeCount];
        Allocator::release(live[slot]);
        char* block = static_cast<char*>(Allocator::allocate(size));
        block[0] = 1;
        block[size - 1] = 1;
        live[slot] = block;
        ++next;
    }
    for (char* block : live) {
        Allocator::release(block);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK_TEMPLATE(allocateAndRelease, EngineHeaps, HeapSizes)->Threads(1)->Threads(2)->Threads(8)->UseRealTime();
BENCHMARK_TEMPLATE(allocateAndRelease, GlibcMalloc, HeapSizes)->Threads(1)->Threads(2)->Threads(8)->UseRealTime();
BENCHMARK_TEMPLATE(allocateAndRelease, EngineHeaps, LargeSizes)->Threads(1)->Threads(2)->Threads(8)->UseRealTime();
BENCHMARK_TEMPLATE(allocateAndRelease, GlibcMalloc, LargeSizes)->Threads(1)->Threads(2)->Threads(8)->UseRealTime();

// Keeps the throughput of each run to print the two allocators side by side.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                const std::string& name = run.run_name.function_name;
                bool engine = name.find("EngineHeaps") != std::string::npos;
                std::string sizes = name.find("LargeSizes") != std::string::npos ? "large blocks" : "heap sizes";
                auto found = run.counters.find("items_per_second");
                if (found != run.counters.end()) {
                    (engine ? mEngine : mMalloc)[{sizes, run.threads}] = found->second.value;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const
    {
        std::printf("\nallocate+release pairs per second (all threads), engine heaps / glibc malloc:\n");
        for (const auto& [key, engine] : mEngine) {
            auto reference = mMalloc.find(key);
            if (reference != mMalloc.end() && reference->second > 0) {
                std::printf("  %-12s %lld thread(s): engine %.3g/s  malloc %.3g/s  ratio %.2f\n", key.first.c_str(),
                            static_cast<long long>(key.second), engine, reference->second, engine / reference->second);
            }
        }
        // Total throughput of several threads against one, which contention drags down.
        std::printf("\nengine heaps, all threads together / one thread:\n");
        for (const auto& [key, engine] : mEngine) {
            auto single = mEngine.find({key.first, 1});
            if (key.second > 1 && single != mEngine.end() && single->second > 0) {
                std::printf("  %-12s %lld threads: %.2f\n", key.first.c_str(), static_cast<long long>(key.second),
                            engine / single->second);
            }
        }
    }

private:
    using Key = std::pair<std::string, long long>;
    std::map<Key, double> mEngine;
    std::map<Key, double> mMalloc;
};

bool globalNewUsesTheEngineHeaps()
{
    int* probe = new int(0);
    bool found = false;
    for (char* heap = gMemoryManager.newestHeap(); heap; heap = Tarvik::Memory::nextHeap(heap)) {
        found = found || heap == Tarvik::Memory::heapOf(probe);
    }
    delete probe;
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    std::printf("global operator new: %s\n", globalNewUsesTheEngineHeaps() ? "engine heaps" : "malloc");
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    std::printf("engine heaps in use: %d\n", gMemoryManager.heapCount());
    benchmark::Shutdown();
    return 0;
}
