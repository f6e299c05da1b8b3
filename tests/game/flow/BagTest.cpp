#include "FlowFixture.h"

#include "flow/play/Bag.h"
#include "foundation/Nml/NumberCheck.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class BagTest : public FlowTest {
protected:
    std::vector<const Database::Tool*> tools() const
    {
        std::vector<const Database::Tool*> out;
        for (int32_t i = 0; i < bag.entryCount(); ++i) {
            out.push_back(bag.toolAt(i));
        }
        return out;
    }

    Bag bag;
};

TEST_F(BagTest, EntriesStandInToolTableOrder)
{
    bag.add(tool("兜"));
    bag.add(tool("鉄の剣"));
    bag.add(tool("兜"));
    // The table's first tool goes in front of the later ones.
    bag.add(tool("薬草"));
    bag.add(tool("毒消し"));
    EXPECT_EQ(tools(), (std::vector<const Database::Tool*>{tool("薬草"), tool("鉄の剣"), tool("毒消し"), tool("兜")}));
    EXPECT_EQ(bag.count(tool("兜")), 2);
    EXPECT_EQ(bag.indexOf(tool("毒消し")), 2);
    EXPECT_EQ(bag.find(tool("兜")), bag.entryAt(3));
    EXPECT_EQ(bag.add(nullptr), nullptr);
    EXPECT_EQ(bag.entryCount(), 4);
}

TEST_F(BagTest, TakingTheLastOneRemovesTheEntry)
{
    for (int32_t i = 0; i < 3; ++i) {
        bag.add(tool("毒消し"));
    }
    ASSERT_EQ(bag.entryCount(), 1);
    EXPECT_EQ(bag.entryAt(0)->count, 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(bag.remove(tool("毒消し"))) << i;
    }
    EXPECT_EQ(bag.entryCount(), 0);
    EXPECT_FALSE(bag.remove(tool("毒消し")));
    EXPECT_EQ(bag.count(tool("毒消し")), 0);
    EXPECT_EQ(bag.indexOf(tool("毒消し")), -1);

    // Recycled entries start from one again.
    bag.add(tool("薬草"));
    bag.add(tool("兜"));
    EXPECT_EQ(bag.entryAt(0)->count, 1);
    EXPECT_EQ(bag.entryAt(1)->count, 1);
}

TEST_F(BagTest, IndexesOutsideTheEntriesChangeNothing)
{
    bag.add(tool("薬草"));
    bag.add(tool("薬草"));
    for (const int32_t index : {-1, 1, 2}) {
        EXPECT_EQ(bag.takeAt(index), nullptr) << index;
        EXPECT_EQ(bag.entryAt(index), nullptr) << index;
        EXPECT_EQ(bag.toolAt(index), nullptr) << index;
    }
    EXPECT_EQ(bag.count(tool("薬草")), 2);
    EXPECT_EQ(bag.takeAt(0), tool("薬草"));
    EXPECT_EQ(bag.count(tool("薬草")), 1);
}

// Nothing takes a count past the largest stack: the one more is refused, so
// that its giver keeps it; a save that holds more is refused with the bag
// left whole.
TEST_F(BagTest, ACountStopsAtTheLargestStack)
{
    const auto listed = [this](const char* text) {
        Nml::NumberCheck check;
        Bag::checkCounts(element(text), check);
        return check.passed();
    };
    String problem;
    ASSERT_TRUE(bag.load(element("bag{ 薬草 99998; }"), problem)) << problem.text();
    EXPECT_TRUE(bag.hasRoomFor(tool("薬草")));
    EXPECT_EQ(bag.add(tool("薬草")), bag.entryAt(0));
    EXPECT_EQ(bag.count(tool("薬草")), Bag::kLargestCount);
    EXPECT_FALSE(bag.hasRoomFor(tool("薬草")));
    EXPECT_EQ(bag.add(tool("薬草")), nullptr);
    EXPECT_EQ(bag.count(tool("薬草")), Bag::kLargestCount);
    EXPECT_TRUE(bag.hasRoomFor(tool("兜")));
    EXPECT_FALSE(bag.hasRoomFor(nullptr));
    // A tool named twice may stand at the largest count when named again.
    ASSERT_TRUE(bag.load(element("bag{ 薬草 99999; 薬草 3; }"), problem)) << problem.text();
    EXPECT_EQ(bag.count(tool("薬草")), 3);
    ASSERT_TRUE(bag.load(element("bag{ 薬草 99999; }"), problem)) << problem.text();
    for (const char* text : {"bag{ 薬草 100000; }", "bag{ 兜 1; 薬草 2147483647; }", "bag{ 薬草 0; }"}) {
        EXPECT_FALSE(listed(text)) << text;
        EXPECT_FALSE(bag.load(element(text), problem)) << text;
        EXPECT_EQ(saved(bag, "bag"), "bag{薬草 99999;}");
    }
    EXPECT_STREQ(problem.text(), "bag.薬草 lies outside 1 to 99999: 0");
    EXPECT_TRUE(listed("bag{ 薬草 99999; 兜 1; }"));
}

TEST_F(BagTest, SaveAndLoadKeepEntriesOrderAndCounts)
{
    bag.add(tool("兜"));
    bag.add(tool("鉄の剣"));
    bag.add(tool("鉄の剣"));
    const std::string text = saved(bag, "bag");
    EXPECT_EQ(text, "bag{鉄の剣 2;兜 1;}");

    Nml::Document document;
    ASSERT_TRUE(document.parse(text.c_str(), false));
    Bag loaded;
    loaded.add(tool("薬草"));
    String problem;
    ASSERT_TRUE(loaded.load(*document.findChild("bag"), problem)) << problem.text();
    EXPECT_EQ(saved(loaded, "bag"), text);

    // Out of order in the text, in table order in the bag; a tool named
    // twice keeps its last count.
    ASSERT_TRUE(loaded.load(element("bag{ 兜 4; 薬草 9; 兜 5; }"), problem));
    EXPECT_EQ(saved(loaded, "bag"), "bag{薬草 9;兜 5;}");
}

} // namespace
