#include "Tarvik/Base/MemoryManager.h"
#include "Tarvik/Base/Random.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

struct Allocation {
    unsigned char* pointer;
    std::size_t size;
    unsigned char pattern;
};

// Mostly small blocks, some medium, a few at the heap limit and beyond it.
std::size_t drawSize(Tarvik::Random& random)
{
    int kind = random.getInt(1000);
    if (kind < 700) {
        return static_cast<std::size_t>(random.getInt(128));
    }
    if (kind < 950) {
        return static_cast<std::size_t>(random.getInt(4096));
    }
    if (kind < 995) {
        return static_cast<std::size_t>(0x1F000 + random.getInt(0x1002)); // both sides of 0x20000
    }
    return static_cast<std::size_t>(0x20001 + random.getInt(0x30000));
}

// Every block is filled with a pattern of its own and checked on release, so
// overlapping blocks show; every few thousand operations the heap walker
// checks tags, flags, lists and neighbours of every heap while the other
// threads go on.
TEST(MemorySoak, RandomAllocationAcrossThreadsKeepsTheHeapsSound)
{
    Tarvik::MemoryManager manager;
    constexpr int kThreads = 4;
    constexpr int kOperations = 100000;
    constexpr int kCheckEvery = 4000;
    std::atomic<int> damagedBlocks{0};
    std::atomic<const char*> problem{nullptr};

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            Tarvik::Random random = Tarvik::Random::create(1000 + t);
            std::vector<Allocation> live;
            auto release = [&](std::size_t index) {
                Allocation a = live[index];
                for (std::size_t i = 0; i < a.size; i += 61) {
                    if (a.pointer[i] != a.pattern) {
                        ++damagedBlocks;
                        break;
                    }
                }
                if (a.size > 0 && a.pointer[a.size - 1] != a.pattern) {
                    ++damagedBlocks;
                }
                manager.deallocate(a.pointer);
                live[index] = live.back();
                live.pop_back();
            };
            for (int op = 1; op <= kOperations; ++op) {
                // Grow towards a few hundred live blocks, then hover there.
                if (live.empty() || random.getInt(100) < (live.size() < 300 ? 60 : 45)) {
                    std::size_t size = drawSize(random);
                    auto* pointer = static_cast<unsigned char*>(manager.allocate(size));
                    if (reinterpret_cast<std::uintptr_t>(pointer) % 16 != 0) {
                        ++damagedBlocks;
                    }
                    auto pattern = static_cast<unsigned char>(random.getInt(256));
                    std::memset(pointer, pattern, size);
                    live.push_back({pointer, size, pattern});
                } else {
                    release(static_cast<std::size_t>(random.getInt(static_cast<int>(live.size()))));
                }
                if (op % kCheckEvery == 0) {
                    if (const char* found = manager.check()) {
                        problem = found;
                    }
                }
            }
            while (!live.empty()) {
                release(live.size() - 1);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const char* found = problem.load();
    EXPECT_EQ(found, nullptr) << found;
    EXPECT_EQ(damagedBlocks, 0);
    EXPECT_EQ(manager.check(), nullptr);
    EXPECT_GE(manager.heapCount(), 1);
    manager.releaseAll();
}

} // namespace
