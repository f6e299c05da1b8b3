/*
 * Exercises Array, HashMap and RefString through their public calls. Array holds elements whose
 * destructors report an id to a vector that the test installs, so drops can be counted and
 * ordered. HashMap is sized by setCapacity() before use, and the index that add() or find()
 * returns is then judged by isEnd() or handed to value() and key(). A failed check ends the
 * process, so those tests run their statements in a child process through EXPECT_EXIT and match
 * the message on standard error.
 */
#include "Tarvik/Base/Array.h"
#include "Tarvik/Base/HashMap.h"
#include "Tarvik/Base/RefString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Tarvik::Array;
using Tarvik::HashMap;

namespace {

// Records which elements were destroyed, and where they lived.
struct Tracked {
    // Null turns the recording off, so an element may die outside a test's span without reaching
    // for a vector.
    static std::vector<int>* destroyed;
    int id = -1;
    ~Tracked()
    {
        if (destroyed) {
            destroyed->push_back(id);
        }
    }
};
std::vector<int>* Tracked::destroyed = nullptr;

} // namespace

TEST(Array, ShrinkDestroysExactlyTheDroppedElementsInPlace)
{
    std::vector<int> destroyed;
    Tracked::destroyed = &destroyed;
    {
        Array<Tracked> a(5);
        for (int i = 0; i < 5; ++i) {
            a[i].id = i;
        }
        // Kept to show below that shrinking leaves the surviving elements at their old address.
        Tracked* storage = &a[0];
        a.setSize(5);
        EXPECT_TRUE(destroyed.empty());
        a.setSize(2);
        EXPECT_EQ(destroyed, (std::vector<int>{2, 3, 4}));
        EXPECT_EQ(a.size(), 2);
        EXPECT_EQ(&a[0], storage);
        EXPECT_EQ(a[1].id, 1);
        // Emptied so that the check after the block sees only what the array's own destructor
        // drops: ids 0 and 1.
        destroyed.clear();
    }
    EXPECT_EQ(destroyed, (std::vector<int>{0, 1}));
    // The vector is a local of this test; the static pointer must not outlive it.
    Tracked::destroyed = nullptr;

    Array<int> empty(0);
    EXPECT_EQ(empty.size(), 0);
    empty.setSize(3); // an array without storage takes its first size
    EXPECT_EQ(empty.size(), 3);
}

TEST(ArrayDeathTest, GrowthAndBadIndexesFailTheirChecks)
{
    // The pattern is matched against the check's own text, spelling included, so the two must
    // change together.
    EXPECT_EXIT(
        {
            Array<int> a(2);
            a.setSize(3);
        },
        testing::ExitedWithCode(Tarvik::kAssertionExitCode), "extension is not supperted");
    EXPECT_EXIT(
        {
            Array<int> a(2);
            a[2] = 0;
        },
        testing::ExitedWithCode(Tarvik::kAssertionExitCode), "range error");
    EXPECT_EXIT(
        {
            Array<int> a(2);
            a[-1] = 0;
        },
        testing::ExitedWithCode(Tarvik::kAssertionExitCode), "range error");
}

TEST(HashMap, TableSizesAndIndexOrder)
{
    // A hint above zero takes the place of the capacity: 10 with hint 100 gives 101, and 3 with
    // hint 1 gives 3.
    struct Case {
        int capacity, hint, tableSize;
    } cases[] = {{1, 0, 3}, {2, 0, 3}, {10, 0, 11}, {10, 100, 101}, {3, 1, 3}};
    for (const Case& c : cases) {
        HashMap<int> map;
        map.setCapacity(c.capacity, c.hint);
        EXPECT_EQ(map.tableSize(), c.tableSize) << "capacity " << c.capacity << " hint " << c.hint;
    }

    HashMap<int> map;
    map.setCapacity(10, 0);
    // Indexes are handed out from the top down: capacity 10 gives 9 first, then 8.
    EXPECT_EQ(map.add("first", 1), 9);
    EXPECT_EQ(map.add("second", 2), 8);
    EXPECT_TRUE(map.isEnd(map.find("third")));
    EXPECT_EQ(map.find("first"), 9);
    EXPECT_EQ(map.value(map.find("second")), 2);

    EXPECT_EQ(HashMap<int>::hash(""), 0u);
    EXPECT_EQ(HashMap<int>::hash("ab"), 13387u);
    // Bytes of the key count as unsigned.
    EXPECT_EQ(HashMap<int>::hash("\x83"), 0x83u);
}

TEST(HashMap, DuplicatesAreRefusedAndCollisionsChain)
{
    HashMap<std::string> map;
    map.setCapacity(40, 3); // three buckets: every bucket holds many keys
    for (int i = 0; i < 40; ++i) {
        std::string key = "key" + std::to_string(i);
        ASSERT_FALSE(map.isEnd(map.add(key.c_str(), "value" + std::to_string(i))));
    }
    EXPECT_EQ(map.count(), 40);
    // A refused duplicate returns the end index and leaves the old value, which the loop below
    // reads back for key7.
    EXPECT_TRUE(map.isEnd(map.add("key7", "again")));
    EXPECT_EQ(map.count(), 40);
    for (int i = 0; i < 40; ++i) {
        std::string key = "key" + std::to_string(i);
        int index = map.find(key.c_str());
        ASSERT_FALSE(map.isEnd(index));
        EXPECT_EQ(map.value(index), "value" + std::to_string(i));
        EXPECT_STREQ(map.key(index), key.c_str());
    }
    // Re-sizing drops the contents.
    map.setCapacity(4, 0);
    EXPECT_TRUE(map.isEnd(map.find("key1")));
    EXPECT_EQ(map.count(), 0);
}

TEST(HashMapDeathTest, AddingBeyondCapacityFailsItsCheck)
{
    EXPECT_EXIT(
        {
            HashMap<int> map;
            map.setCapacity(1, 0);
            map.add("a", 1);
            map.add("b", 2);
        },
        testing::ExitedWithCode(Tarvik::kAssertionExitCode), "capacity exceeded");
}

TEST(HashMapDeathTest, AddingToAMapWithoutCapacityFailsItsCheck)
{
    // Unsized, and sized to nothing: no table to hash into, never a division by zero.
    for (int capacity : {-1, 0}) {
        EXPECT_EXIT(
            {
                HashMap<int> map;
                if (capacity >= 0) {
                    // Skipped for -1, which stands for a map that was never sized.
                    map.setCapacity(capacity, 0);
                }
                map.add("a", 1);
            },
            testing::ExitedWithCode(Tarvik::kAssertionExitCode), "HashMap::add\\(\\) : no capacity")
            << "capacity " << capacity;
    }
}

TEST(RefString, ComparesSizeThenBytes)
{
    using Tarvik::RefString;
    // The second view covers three of six bytes, so equality has to go by the size and not by a
    // terminator.
    EXPECT_TRUE(RefString("abc") == RefString("abcdef", 3));
    EXPECT_TRUE(RefString("abc") != RefString("abd"));
    EXPECT_TRUE(RefString("abc") != RefString("ab"));
    EXPECT_TRUE(RefString("") == RefString(nullptr, 0));
}
