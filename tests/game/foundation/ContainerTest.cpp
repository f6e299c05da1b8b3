/*
 * Checks the order, ownership and reuse rules of the foundation containers and smart pointers.
 * Tracked is the shared probe: its destructor appends its id to the static deaths, so a test reads
 * there which objects died and in what order. That vector outlives a test, so a test that checks
 * it must clear it before building its own objects. The ListTest fixture does this in SetUp and
 * then starts its tests with a list of ids 1, 2 and 3. Deaths are checked after an inner block
 * closes wherever a destructor itself is under test.
 */
#include "foundation/containers/Array2D.h"
#include "foundation/containers/Arena.h"
#include "foundation/containers/AutoPtr.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/List.h"
#include "foundation/containers/PoolList.h"
#include "foundation/containers/SharedPtr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Records the order in which objects die.
struct Tracked {
    // The default id lets containers build elements themselves, as Array2D and addNew do; a test
    // then sets the id afterwards.
    explicit Tracked(int anId = 0) : id(anId) {}
    // With copying deleted, a container that copied its elements would not compile here, and no
    // copy can add a second death for one id.
    Tracked(const Tracked&) = delete;
    virtual ~Tracked() { deaths.push_back(id); }
    int id;
    static std::vector<int> deaths;
};
std::vector<int> Tracked::deaths;

// Walks the links with the iterator rather than by position, so a wrongly joined node shows up as
// a missing or misplaced id.
std::vector<int> ids(const List<Tracked>& list)
{
    std::vector<int> result;
    for (List<Tracked>::Iterator it(list); !it.atEnd(); it.next()) {
        result.push_back(it.current()->id);
    }
    return result;
}

class ListTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The list of the test before records its own deaths when its fixture is destroyed, after
        // that test's body, so the record must be emptied here.
        Tracked::deaths.clear();
        for (int i = 1; i <= 3; ++i) {
            list.add(new Tracked(i));
        }
    }
    List<Tracked> list;
};

TEST(Array2DTest, SizesAndIndexOrder)
{
    Array2D<int> a(5);
    EXPECT_EQ(a.width(), 5);
    EXPECT_EQ(a.height(), 1);
    a.setSize(3, 4);
    // 3 x 4 gives 12 elements, and element(2, 3) is number 4 * 2 + 3 = 11, the last one: the
    // height is the stride.
    EXPECT_EQ(a.count(), 12);
    // All elements of one x lie together.
    EXPECT_EQ(a.element(2, 3), a.element(4 * 2 + 3));
    EXPECT_TRUE(a.contains(2, 3));
    EXPECT_FALSE(a.contains(-1, 0));
    EXPECT_FALSE(a.contains(3, 0));
    EXPECT_FALSE(a.contains(0, 4));
    // A zero or negative side empties the array. The loop also goes from one empty size to the
    // next, so resizing an array that holds nothing is covered.
    for (auto [w, h] : {std::pair{0, 1}, {-2, 1}, {3, 0}, {3, -1}}) {
        a.setSize(w, h);
        EXPECT_EQ(a.count(), 0);
        EXPECT_EQ(a.element(0), nullptr);
    }
}

TEST(Array2DTest, ResizeDestroysTheOldElements)
{
    Tracked::deaths.clear();
    Array2D<Tracked> a(3);
    // Setting the size it already has still replaces the elements: the first three die here, and
    // setSize(0) destroys their three successors, which makes six.
    a.setSize(3);
    EXPECT_EQ(Tracked::deaths.size(), 3u);
    a.setSize(0);
    EXPECT_EQ(Tracked::deaths.size(), 6u);
}

TEST_F(ListTest, InsertAtTheHeadTheCountAndTheEnd)
{
    list.addNew(0)->id = 0;
    list.addNew(4)->id = 4;
    // Position -1 appends. The list grows from 1 2 3 to 0 1 2 3, then gets 4 and 5 at its end, and
    // position 2 puts 9 in front of the element that stood there.
    list.addNew(-1)->id = 5;
    list.addNew(2)->id = 9;
    EXPECT_EQ(ids(list), (std::vector<int>{0, 1, 9, 2, 3, 4, 5}));
    EXPECT_EQ(list.first()->id, 0);
    EXPECT_EQ(list.last()->id, 5);
    EXPECT_EQ(list.count(), 7);
    // -1 means the end for addNew but is no position for nodeAt; with seven nodes the valid
    // positions are 0 to 6.
    EXPECT_EQ(list.nodeAt(-1), nullptr);
    EXPECT_EQ(list.nodeAt(7), nullptr);
}

TEST_F(ListTest, PositionPastTheCountAppendsWithoutLosingNodes)
{
    list.addNew(10)->id = 4;
    EXPECT_EQ(ids(list), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ListTest, TakeHandsOverRemoveDeletes)
{
    // takeAt unlinks id 2 without deleting it, so the caller owns it from here. The list is then 1
    // 3, which is why removeAt(1) deletes 3, and clear has just 1 left to delete.
    Tracked* taken = list.takeAt(1);
    EXPECT_EQ(taken->id, 2);
    list.removeAt(1);
    EXPECT_EQ(Tracked::deaths, (std::vector<int>{3}));
    list.clear();
    EXPECT_EQ(Tracked::deaths, (std::vector<int>{3, 1}));
    delete taken;
}

TEST_F(ListTest, RemoveByObject)
{
    // An object on the stack must not be deleted by the list. It dies at the end of the test,
    // after the checks, so 7 does not appear in deaths.
    Tracked outsider(7);
    EXPECT_EQ(list.remove(&outsider), 0);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.remove(list.get(0)), 1);
    EXPECT_EQ(ids(list), (std::vector<int>{2, 3}));
    EXPECT_EQ(Tracked::deaths, (std::vector<int>{1}));
}

TEST_F(ListTest, EraseAtTheTailWhileIterating)
{
    List<Tracked>::Iterator it(list);
    it.next();
    it.next();
    // Erasing the tail must also move the list's end back to id 2; the append that follows would
    // otherwise hang on a deleted node.
    it.erase(list);
    EXPECT_TRUE(it.atEnd());
    EXPECT_EQ(list.last()->id, 2);
    list.addNew()->id = 8;
    EXPECT_EQ(ids(list), (std::vector<int>{1, 2, 8}));
}

TEST_F(ListTest, DestructionDeletesHeadToTail)
{
    {
        // The fixture's list stays alive through the check, so the ids from 11 up are the only
        // deaths recorded.
        List<Tracked> other;
        for (int i = 1; i <= 4; ++i) {
            other.add(new Tracked(10 + i));
        }
    }
    EXPECT_EQ(Tracked::deaths, (std::vector<int>{11, 12, 13, 14}));
}

TEST(ListBoxedTest, AddFromAndIndexOf)
{
    List<int> numbers;
    EXPECT_EQ(numbers.first(), nullptr);
    EXPECT_EQ(*numbers.addFrom(4), 4);
    numbers.addFrom(9);
    // indexOf compares values here, not addresses: 9 is found at position 1, and -1 reports a
    // value the list lacks.
    EXPECT_EQ(numbers.indexOf(9), 1);
    EXPECT_EQ(numbers.indexOf(5), -1);
    EXPECT_EQ(*numbers.addNew(), 0); // zero-filled
}

TEST(PoolListTest, ReuseTakesTheLastFreeNodeAcrossBlocks)
{
    using Node = PoolList<int>::Node;
    PoolList<int> pool(4);
    // The first node opens a block at index 0; the block's other nodes are
    // then taken from the highest index down.
    Node* blockA = reinterpret_cast<Node*>(pool.addNew());
    // Counting nodes from blockA relies on two things: the first value handed out sits at block
    // index 0, and a value lies at the very start of its node, so its address is also the node's.
    const auto at = [](Node* block, int index) { return &block[index].mValue; };
    EXPECT_EQ(pool.addNew(), at(blockA, 3));
    EXPECT_EQ(pool.addNew(), at(blockA, 2));
    EXPECT_EQ(pool.addNew(), at(blockA, 1));
    *at(blockA, 0) = 100;
    *at(blockA, 2) = 102;
    pool.remove(at(blockA, 0));
    pool.remove(at(blockA, 2));
    // Nodes 0 and 2 are free at this point; 2 is handed out first and 0 next, after which the
    // block is full and another addNew must open blockB.
    int* reused = pool.addNew();
    EXPECT_EQ(reused, at(blockA, 2));
    EXPECT_EQ(*reused, 102); // a reused node keeps what it held
    EXPECT_EQ(pool.addNew(), at(blockA, 0));
    Node* blockB = reinterpret_cast<Node*>(pool.addNew());
    EXPECT_NE(blockB, blockA);
    pool.remove(at(blockA, 1));
    // The newest block that has a free node wins over an older one.
    EXPECT_EQ(pool.addNew(), at(blockB, 3));
    EXPECT_EQ(pool.addNew(), at(blockB, 2));
    EXPECT_EQ(pool.addNew(), at(blockB, 1));
    EXPECT_EQ(pool.addNew(), at(blockA, 1));
    // Two blocks of four are now full, so positions run from 0 to 7.
    EXPECT_EQ(pool.count(), 8);
    EXPECT_EQ(pool.get(-1), nullptr);
    EXPECT_EQ(pool.get(8), nullptr);
}

// A pool makes only the values it hands out, destroys each of them once, and
// in an arena destroys none: the arena's owner lets go of them whole.
TEST(PoolListTest, ValuesAreMadeWhenTakenAndAnArenaPoolDestroysNone)
{
    Tracked::deaths.clear();
    {
        // Three values are taken from a block of 16. Three deaths show that the 13 untouched nodes
        // were neither constructed nor destroyed.
        PoolList<Tracked> pool(16);
        for (int i = 0; i < 3; ++i) {
            pool.addNew()->id = i + 1;
        }
        pool.removeAt(1);
    }
    EXPECT_EQ(Tracked::deaths.size(), 3u) << "three made, three destroyed, the removed one too";

    Tracked::deaths.clear();
    // The arena is declared outside the block so that it outlives the pool whose nodes lie in it.
    Arena arena;
    {
        PoolList<Tracked> pool(4);
        pool.useArena(&arena);
        // Nine values in blocks of four need three blocks, so the arena serves more than the first
        // one.
        for (int i = 0; i < 9; ++i) {
            pool.addNew()->id = i;
        }
        pool.removeAt(0);
        EXPECT_EQ(pool.addNew()->id, 0) << "a removed node comes back with its value";
        pool.useArena(nullptr);
        EXPECT_EQ(pool.arena(), &arena) << "a pool with nodes keeps its arena";
        pool.clear();
        pool.addNew();
    }
    EXPECT_TRUE(Tracked::deaths.empty());
}

TEST(ArenaTest, AlignsKeepsEveryPieceAndCopiesTexts)
{
    Arena arena;
    std::vector<char*> pieces;
    for (int i = 0; i < 2000; ++i) {
        // Sizes cycle from 1 to 40 bytes, most of them no multiple of 16, so the next piece keeps
        // its alignment only if the arena pads.
        char* piece = static_cast<char*>(arena.allocate(1 + i % 40, 16));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(piece) % 16, 0u);
        std::memset(piece, i & 0xff, 1 + i % 40);
        pieces.push_back(piece);
    }
    // Larger than any block, between small ones.
    char* large = static_cast<char*>(arena.allocate(1 << 20, 8));
    std::memset(large, 0x5a, 1 << 20);
    char* after = arena.allocateArray<char>(3);
    for (int i = 0; i < 2000; ++i) {
        // Index i % 40 is the last byte of a piece of 1 + i % 40 bytes, the one a neighbour placed
        // too early would overwrite.
        ASSERT_EQ(pieces[i][i % 40], char(i & 0xff)) << i;
    }
    EXPECT_NE(after, large + (1 << 20));
    // The source goes on after the third byte, so the copy must add its own terminator.
    EXPECT_STREQ(arena.copyText("abc\x83\x5C", 3), "abc");
    EXPECT_STREQ(arena.copyText(nullptr, 0), "");
    // Releasing ends the life of the pieces above, but the arena itself can be used again.
    arena.release();
    EXPECT_STREQ(arena.copyText("again", 5), "again");
}

TEST(PoolListTest, PositionsAndIteration)
{
    // Blocks of two make the four values span two blocks, while positions follow the list order:
    // 1, then 1 3, 1 2 3 and 0 1 2 3, from which removeAt(3) drops the 3.
    PoolList<int> pool(2);
    *pool.addNew() = 1;
    *pool.addNew() = 3;
    *pool.addNew(1) = 2;
    *pool.addNew(0) = 0;
    pool.removeAt(3);
    std::vector<int> seen;
    for (PoolList<int>::Iterator it(pool); !it.atEnd(); it.next()) {
        seen.push_back(*it.current());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    pool.clear();
    EXPECT_EQ(pool.count(), 0);
}

TEST(SharedPtrTest, CopiesShareAndTheLastOwnerDeletes)
{
    Tracked::deaths.clear();
    SharedPtr<Tracked> a;
    a.reset(new Tracked(1));
    {
        SharedPtr<Tracked> b(a);
        SharedPtr<Tracked> c;
        c = b;
        EXPECT_EQ(a.useCount(), 3);
        // Assigning a pointer to itself must leave the count as it was.
        c = c;
        EXPECT_EQ(a.useCount(), 3);
    }
    EXPECT_TRUE(Tracked::deaths.empty());
    EXPECT_EQ(a.useCount(), 1);
    // a is the last owner by now, so taking over an empty pointer deletes the object.
    a = SharedPtr<Tracked>();
    EXPECT_EQ(Tracked::deaths, (std::vector<int>{1}));
    EXPECT_FALSE(a.isSet());
}

TEST(SharedPtrTest, ResetOnASoleAndOnASharedOwner)
{
    Tracked::deaths.clear();
    SharedPtr<Tracked> sole;
    sole.reset(new Tracked(1));
    sole.reset(new Tracked(2));
    EXPECT_EQ(Tracked::deaths, (std::vector<int>{1}));
    EXPECT_EQ(sole.get()->id, 2);
    EXPECT_EQ(sole.useCount(), 1);
    sole.reset(sole.get()); // already held: nothing happens
    EXPECT_EQ(sole.get()->id, 2);

    SharedPtr<Tracked> other(sole);
    // Resetting a shared owner gives up its share alone: other keeps id 2 with a count of 1, and
    // sole starts a new count for id 3. Had reset replaced the object for both, other would now
    // see 3.
    sole.reset(new Tracked(3));
    EXPECT_EQ(Tracked::deaths, (std::vector<int>{1}));
    EXPECT_EQ(other.get()->id, 2);
    EXPECT_EQ(other.useCount(), 1);
    EXPECT_EQ(sole.get()->id, 3);
    other.reset(nullptr);
    EXPECT_EQ(Tracked::deaths, (std::vector<int>{1, 2}));
    EXPECT_FALSE(other.isSet());
}

TEST(AutoPtrTest, ResetDeletesWhatWasHeld)
{
    Tracked::deaths.clear();
    {
        AutoPtr<Tracked> p(new Tracked(1));
        p.reset(new Tracked(2));
        EXPECT_EQ(Tracked::deaths, (std::vector<int>{1}));
        // Resetting to the pointer already held must not delete it; otherwise the pointer would
        // dangle and id 2 would be recorded before the block ends.
        p.reset(p.get());
        EXPECT_TRUE(p.isSet());
    }
    EXPECT_EQ(Tracked::deaths, (std::vector<int>{1, 2}));
}

TEST(FixedArrayTest, ElementsAndSize)
{
    FixedArray<std::string, 3> names;
    // size() has to stay a static constant expression, or this line does not compile.
    static_assert(FixedArray<int, 7>::size() == 7);
    *names.element(2) = "c";
    EXPECT_EQ(*names.element(2), "c");
    EXPECT_TRUE(names.element(0)->empty());
}

} // namespace
