#include "Tarvik/Base/MemoryManager.h"
#include "Tarvik/Base/Random.h"
#include "Tarvik/Threading/Manager.h"
#include "Tarvik/Threading/Mutex.h"
#include "Tarvik/Threading/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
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

// ------------------------------------------------ through the global operators

namespace {

class WorkerTask : public Tarvik::Threading::Thread {
public:
    explicit WorkerTask(std::function<void()> body) : mBody(std::move(body)) {}
    void operator()() override { mBody(); }

private:
    std::function<void()> mBody;
};

// What the engine's own code does with new and delete, on the worker pool:
// strings, growing vectors and arrays of every size class and beyond, many of
// them handed to another worker that checks and releases them. In the program
// whose operators go to the engine heaps this is the release build's routing.
TEST(MemorySoak, GlobalOperatorsOnWorkerThreadsKeepTheHeapsSound)
{
    constexpr int kTasks = 6;
    constexpr int kRounds = 300;
    Tarvik::Threading::Manager::create(kTasks, std::nullopt);
    Tarvik::Threading::Mutex exchangeLock = Tarvik::Threading::Mutex::create();
    std::vector<Allocation> exchange; // blocks made on one worker for another to release
    std::atomic<int> damagedBlocks{0};
    std::atomic<const char*> problem{nullptr};

    auto releaseChecked = [&](const Allocation& a) {
        for (std::size_t i = 0; i < a.size; i += 97) {
            if (a.pointer[i] != a.pattern) {
                ++damagedBlocks;
                break;
            }
        }
        delete[] a.pointer;
    };

    std::vector<std::unique_ptr<WorkerTask>> tasks;
    for (int t = 0; t < kTasks; ++t) {
        tasks.push_back(std::make_unique<WorkerTask>([&, t] {
            Tarvik::Random random = Tarvik::Random::create(500 + t);
            std::vector<Allocation> mine;
            std::vector<std::string> words;
            for (int round = 0; round < kRounds; ++round) {
                for (int i = 0; i < 20; ++i) {
                    std::size_t size = drawSize(random) + 1;
                    auto* pointer = new unsigned char[size];
                    auto pattern = static_cast<unsigned char>(random.getInt(256));
                    std::memset(pointer, pattern, size);
                    mine.push_back({pointer, size, pattern});
                    words.emplace_back(static_cast<std::size_t>(random.getInt(200)), static_cast<char>('a' + t));
                }
                // Hand half over, take what the others left, keep the rest a while.
                std::vector<Allocation> taken;
                exchangeLock.lock();
                for (std::size_t i = 0; i < mine.size() / 2; ++i) {
                    exchange.push_back(mine.back());
                    mine.pop_back();
                }
                for (int i = 0; i < 15 && !exchange.empty(); ++i) {
                    taken.push_back(exchange.front());
                    exchange.erase(exchange.begin());
                }
                exchangeLock.unlock();
                for (const Allocation& a : taken) {
                    releaseChecked(a);
                }
                while (mine.size() > 40) {
                    releaseChecked(mine.front());
                    mine.erase(mine.begin());
                }
                if (words.size() > 500) {
                    words.erase(words.begin(), words.begin() + 250);
                }
                if (round % 50 == 0) {
                    if (const char* found = gMemoryManager.check()) {
                        problem = found;
                    }
                }
            }
            for (const Allocation& a : mine) {
                releaseChecked(a);
            }
        }));
    }
    for (auto& task : tasks) {
        task->start();
    }
    for (auto& task : tasks) {
        task->wait();
    }
    for (const Allocation& a : exchange) {
        releaseChecked(a);
    }
    Tarvik::Threading::Manager::destroy();

    const char* found = problem.load();
    EXPECT_EQ(found, nullptr) << found;
    EXPECT_EQ(damagedBlocks, 0);
    EXPECT_EQ(gMemoryManager.check(), nullptr);
}

} // namespace
