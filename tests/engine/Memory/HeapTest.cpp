#include "Tarvik/Base/MemoryHeap.h"
#include "Tarvik/Base/MemoryManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using namespace Tarvik::Memory;

// A manager of the test's own, so the heap code runs whatever the global
// operators are routed to.
class Heaps : public testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_EQ(mManager.check(), nullptr);
        mManager.releaseAll();
    }

    std::uint32_t offsetOf(const void* pointer) const
    {
        return static_cast<std::uint32_t>(static_cast<const char*>(pointer) - heapOf(pointer));
    }

    Block blockOf(const void* pointer) const { return blockAt(heapOf(pointer), offsetOf(pointer) - 8); }

    bool inSomeHeap(const void* pointer) const
    {
        for (char* heap = mManager.newestHeap(); heap; heap = nextHeap(heap)) {
            if (heap == heapOf(pointer)) {
                return true;
            }
        }
        return false;
    }

    Tarvik::MemoryManager mManager;
};

TEST(SizeClass, SpotValues)
{
    struct Case {
        std::uint32_t n;
        int sizeClass;
    } cases[] = {
        {0, 0},     {3, 0},      {4, 1},       {31, 7},      {32, 8},       {33, 8},      {40, 9},
        {47, 9},    {48, 10},    {56, 11},     {63, 11},     {64, 12},      {0x1FFFF, 55}, {0x20000, 56},
        {0xFFFFFF, 83},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sizeClass(c.n), c.sizeClass) << c.n;
    }
}

TEST_F(Heaps, FirstAllocationIsCarvedFromTheEndOfTheFreshHeap)
{
    void* pointer = mManager.allocate(100);
    ASSERT_TRUE(inSomeHeap(pointer));
    Block block = blockOf(pointer);
    EXPECT_EQ(block.size, 112u); // 100 + 4 rounded up to 16
    EXPECT_FALSE(block.free);
    EXPECT_TRUE(block.previousFree);
    // The payload runs over the end marker's word 0, up to 16 MiB - 4.
    EXPECT_EQ(offsetOf(pointer) + block.size - 4, kHeapSize - 4);
    std::memset(pointer, 0xAB, block.size - 4);

    Block rest = blockAt(heapOf(pointer), kFirstBlockOffset);
    EXPECT_TRUE(rest.free);
    EXPECT_EQ(rest.size, kEndMarkerOffset - kFirstBlockOffset - 112);
    EXPECT_EQ(block.previousSize, rest.size);
    EXPECT_EQ(mManager.check(), nullptr);
}

TEST_F(Heaps, SmallRequestsGetDistinctAlignedMinimumBlocks)
{
    void* zero = mManager.allocate(0);
    void* one = mManager.allocate(1);
    void* twelve = mManager.allocate(12);
    void* thirteen = mManager.allocate(13);
    EXPECT_NE(zero, one);
    for (void* pointer : {zero, one, twelve, thirteen}) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pointer) % 16, 0u);
        EXPECT_TRUE(inSomeHeap(pointer));
    }
    EXPECT_EQ(blockOf(zero).size, 16u);
    EXPECT_EQ(blockOf(one).size, 16u);
    EXPECT_EQ(blockOf(twelve).size, 16u);
    EXPECT_EQ(blockOf(thirteen).size, 32u);
    for (void* pointer : {zero, one, twelve, thirteen}) {
        mManager.deallocate(pointer);
    }
}

TEST_F(Heaps, AFreeBlockTooSmallToSplitIsGivenOutWhole)
{
    // Leave a 48-byte hole between two used blocks, then ask for 32 bytes: a
    // block of 48 is needed, nothing would be left over, so the hole goes whole.
    void* above = mManager.allocate(16);
    void* hole = mManager.allocate(44);
    void* below = mManager.allocate(16);
    ASSERT_EQ(blockOf(hole).size, 48u);
    mManager.deallocate(hole);
    void* again = mManager.allocate(32); // class 8; the hole (payload 44, class 9) is the first candidate
    EXPECT_EQ(again, hole);
    EXPECT_EQ(blockOf(again).size, 48u);
    EXPECT_FALSE(blockOf(below).free);
    mManager.deallocate(again);
    mManager.deallocate(above);
    mManager.deallocate(below);
}

TEST_F(Heaps, ReleasedNeighboursJoinInEveryOrder)
{
    // Three blocks between two used guards, released in each order that
    // exercises the coalescing cases: neither neighbour free, previous free,
    // next free and both free.
    const int orders[][3] = {{0, 2, 1}, {0, 1, 2}, {2, 1, 0}, {1, 0, 2}};
    for (const auto& order : orders) {
        void* guardHigh = mManager.allocate(24);
        void* blocks[3];
        for (void*& block : blocks) {
            block = mManager.allocate(40);
        }
        void* guardLow = mManager.allocate(24);
        std::sort(std::begin(blocks), std::end(blocks));
        std::uint32_t first = offsetOf(blocks[0]) - 8;
        std::uint32_t span = offsetOf(blocks[2]) - 8 + blockOf(blocks[2]).size - first;
        ASSERT_EQ(span, 3 * 48u);

        for (int i : order) {
            mManager.deallocate(blocks[i]);
            ASSERT_EQ(mManager.check(), nullptr);
        }
        Block joined = blockAt(heapOf(blocks[0]), first);
        EXPECT_TRUE(joined.free);
        EXPECT_EQ(joined.size, span);
        EXPECT_TRUE(blockOf(guardHigh).previousFree);
        EXPECT_EQ(blockOf(guardHigh).previousSize, span);
        mManager.deallocate(guardLow);
        mManager.deallocate(guardHigh);
        ASSERT_EQ(mManager.check(), nullptr);
    }
    // Everything went back: one free block spans the heap again.
    EXPECT_EQ(blockAt(mManager.newestHeap(), kFirstBlockOffset).size, kEndMarkerOffset - kFirstBlockOffset);
}

TEST_F(Heaps, TheLargestHeapRequestAndTheSmallestLargeBlock)
{
    char* inHeap = static_cast<char*>(mManager.allocate(0x20000));
    char* large = static_cast<char*>(mManager.allocate(0x20001));
    EXPECT_TRUE(inSomeHeap(inHeap));
    EXPECT_FALSE(Tarvik::MemoryManager::isLargeBlock(inHeap));
    EXPECT_FALSE(inSomeHeap(large));
    EXPECT_TRUE(Tarvik::MemoryManager::isLargeBlock(large));
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(large) % 16, 0u);
    std::memset(inHeap, 1, 0x20000);
    std::memset(large, 2, 0x20001);
    char* second = static_cast<char*>(mManager.allocate(0x50000));
    EXPECT_EQ(mManager.check(), nullptr);
    mManager.deallocate(large);
    EXPECT_EQ(mManager.check(), nullptr);
    mManager.deallocate(second);
    mManager.deallocate(inHeap);
}

TEST_F(Heaps, TheWalkerFindsDamage)
{
    // The soak test leans on the walker, so it must see what a faulty release would leave.
    void* guard = mManager.allocate(40);
    void* high = mManager.allocate(40);
    void* low = mManager.allocate(40);
    mManager.deallocate(high);
    ASSERT_EQ(mManager.check(), nullptr);
    char* heap = heapOf(high);
    std::uint32_t word;
    std::memcpy(&word, static_cast<char*>(high) + 44, sizeof(word)); // the size word after the freed block
    std::uint32_t broken = word & ~kPreviousFreeBit;
    std::memcpy(static_cast<char*>(high) + 44, &broken, sizeof(broken));
    std::uint32_t where = 0;
    EXPECT_STREQ(checkHeap(heap, &where), "previous-free flag disagrees with the previous block");
    EXPECT_EQ(where, offsetOf(high) + 40);
    std::memcpy(static_cast<char*>(high) + 44, &word, sizeof(word));
    mManager.deallocate(low);
    mManager.deallocate(guard);
}

TEST_F(Heaps, NullIsIgnored)
{
    mManager.deallocate(nullptr);
    EXPECT_EQ(mManager.heapCount(), 0);
}

TEST_F(Heaps, ABusyOrFullHeapIsPassedOver)
{
    void* first = mManager.allocate(16);
    char* heapA = heapOf(first);
    ASSERT_EQ(mManager.heapCount(), 1);

    // Another thread holds heap A: the request goes to a new heap.
    lockOf(heapA).lock();
    void* second = mManager.allocate(16);
    lockOf(heapA).unlock();
    char* heapB = heapOf(second);
    EXPECT_NE(heapB, heapA);
    EXPECT_EQ(mManager.newestHeap(), heapB);
    EXPECT_EQ(nextHeap(heapB), heapA);

    // B busy: A serves. No third heap while one of the two can serve.
    lockOf(heapB).lock();
    void* third = mManager.allocate(16);
    lockOf(heapB).unlock();
    EXPECT_EQ(heapOf(third), heapA);
    EXPECT_EQ(mManager.heapCount(), 2);

    // Fill A with the largest requests until it cannot serve one more.
    std::vector<void*> filling;
    lockOf(heapB).lock();
    while (mManager.heapCount() == 2) {
        filling.push_back(mManager.allocate(0x20000));
    }
    lockOf(heapB).unlock();
    // A full for this size, B busy: a third heap took the last one.
    EXPECT_NE(heapOf(filling.back()), heapA);
    EXPECT_NE(heapOf(filling.back()), heapB);
    EXPECT_GT(filling.size(), 100u);
    for (void* pointer : filling) {
        mManager.deallocate(pointer);
    }
    for (void* pointer : {first, second, third}) {
        mManager.deallocate(pointer);
    }
}

TEST_F(Heaps, EachThreadKeepsToTheHeapItLastAllocatedIn)
{
    // Between the steps neither thread allocates through the global operators,
    // which may go to another manager and make the thread forget its heap.
    std::atomic<int> step{0};
    void* others[2] = {};
    auto waitFor = [&](int value) {
        while (step.load() != value) {
            std::this_thread::yield();
        }
    };
    std::thread other([&] {
        waitFor(1);
        others[0] = mManager.allocate(16);
        step = 2;
        waitFor(3);
        others[1] = mManager.allocate(16);
        step = 4;
    });

    void* first = mManager.allocate(16);
    char* mainHeap = heapOf(first);
    // The other thread meets the main thread's heap busy and makes its own.
    lockOf(mainHeap).lock();
    step = 1;
    waitFor(2);
    lockOf(mainHeap).unlock();
    char* otherHeap = heapOf(others[0]);
    EXPECT_NE(otherHeap, mainHeap);
    EXPECT_EQ(mManager.newestHeap(), otherHeap);

    // With both heaps free, each thread goes back to its own, though the
    // other thread's is the newest.
    void* second = mManager.allocate(16);
    step = 3;
    waitFor(4);
    other.join();
    EXPECT_EQ(heapOf(second), mainHeap);
    EXPECT_EQ(heapOf(others[1]), otherHeap);
    EXPECT_EQ(mManager.heapCount(), 2);
    for (void* pointer : {first, second, others[0], others[1]}) {
        mManager.deallocate(pointer);
    }
}

TEST_F(Heaps, AReleasedLargeBlockServesTheNextLargeRequestOfItsSize)
{
    char* large = static_cast<char*>(mManager.allocate(0x30000));
    std::memset(large, 3, 0x30000);
    mManager.deallocate(large);
    char* again = static_cast<char*>(mManager.allocate(0x2F000));
    EXPECT_EQ(again, large);
    EXPECT_TRUE(Tarvik::MemoryManager::isLargeBlock(again));
    std::memset(again, 4, 0x2F000);
    EXPECT_EQ(mManager.check(), nullptr);

    // A mapping more than twice the request is not spent on it.
    char* huge = static_cast<char*>(mManager.allocate(0x200000));
    mManager.deallocate(huge);
    char* small = static_cast<char*>(mManager.allocate(0x20001));
    EXPECT_NE(small, huge);
    mManager.deallocate(small);
    mManager.deallocate(again);
}

TEST_F(Heaps, ALargeBlockReleasedByAnotherThreadServesTheThreadThatMadeIt)
{
    // The load thread makes file buffers and the main thread frees them: the
    // mapping goes back to the maker's cache, not the releaser's.
    char* buffer = static_cast<char*>(mManager.allocate(0x30000));
    char* others = nullptr;
    std::thread releaser([&] {
        mManager.deallocate(buffer);
        // A request of the releasing thread's own does not take it.
        others = static_cast<char*>(mManager.allocate(0x30000));
    });
    releaser.join();
    EXPECT_NE(others, buffer);
    char* again = static_cast<char*>(mManager.allocate(0x30000));
    EXPECT_EQ(again, buffer);
    EXPECT_EQ(mManager.check(), nullptr);
    mManager.deallocate(again);
    mManager.deallocate(others);
}

TEST(HeapsDeathTest, ImpossibleRequestsAndBadReleasesStop)
{
    Tarvik::MemoryManager manager;
    EXPECT_DEATH(manager.allocate(SIZE_MAX - 8), "MemoryManager : No Memory!");
    EXPECT_DEATH(manager.allocate(SIZE_MAX / 2 + 1), "MemoryManager : No Memory!");

    // A large-block header at an address that was never a mapping of its own.
    // (Its header is the 48 bytes before the payload: ring links, size,
    // shard, check, size word.)
    alignas(16) unsigned char fake[64] = {};
    void* payload = fake + 48;
    void* header = fake;
    std::memcpy(fake, &header, sizeof(header));
    std::memcpy(fake + 8, &header, sizeof(header));
    std::uint32_t sizeWord = 16 | 1;
    std::memcpy(fake + 44, &sizeWord, sizeof(sizeWord));
    ASSERT_TRUE(Tarvik::MemoryManager::isLargeBlock(payload));
    EXPECT_DEATH(manager.deallocate(payload), "MemoryManager : Deallocation failed! The pointer must be invalid.");

    // A large block released twice, though its mapping is kept for reuse.
    void* large = manager.allocate(0x30000);
    manager.deallocate(large);
    EXPECT_DEATH(manager.deallocate(large), "MemoryManager : Deallocation failed! The pointer must be invalid.");
    manager.releaseAll();
}

#if !TARVIK_HEAPS_TO_MALLOC || TARVIK_OPERATORS_ON_ENGINE_HEAPS
TEST(GlobalOperators, UseTheEngineHeaps)
{
    int* value = new int(7);
    bool found = false;
    for (char* heap = gMemoryManager.newestHeap(); heap; heap = nextHeap(heap)) {
        found = found || heap == heapOf(value);
    }
    EXPECT_TRUE(found);
    delete value;
}
#endif

} // namespace
