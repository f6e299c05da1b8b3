/*
 * Feeds damaged save elements to the load methods of a party and a bag, and checks the refusal,
 * the exact reason and that nothing changed. One table holds the damaged texts with their reasons,
 * and one loop runs them against the same two objects. Their saved text, taken once before the
 * loop, is the measure of "unchanged", so a change left by one case shows in the later ones too.
 */
#include "FlowFixture.h"

#include "flow/play/Bag.h"
#include "flow/play/Party.h"

#include <gtest/gtest.h>

namespace {

// Saves are outside input: a damaged "party" or "bag" element is refused
// with its reason, and the party and bag in play stay as they were.
class SaveFragmentTest : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        // Experience, a second member and two tools give the saved texts something to lose if a
        // load should clear or overwrite part of them.
        party.addMember("剣士アルト").experience = 40;
        party.addMember("術師マリカ");
        bag.add(tool("薬草"));
        bag.add(tool("兜"));
    }

    Party party;
    Bag bag;
};

TEST_F(SaveFragmentTest, DamagedElementsAreRefusedAndChangeNothing)
{
    struct Case {
        const char* element;
        const char* problem;
    };
    // Several cases put the damage behind valid entries, such as the zero count after a good first
    // tool, so a loader that applied entries as it read them would be caught. The grid has rows 0
    // to 2 and columns 0 to 4, which makes 3 and 5 the first values outside. A member without a
    // ghost is no error by itself: it is skipped, and the load fails because nobody is left.
    const Case cases[] = {
        {"party{ ghost{ name 魔王; } }", "no shell has the name \"魔王\""},
        {"party{ ghost{ name セイラ; tool 魔剣; } }", "no tool has the name \"魔剣\""},
        {"party{ ghost{ name セイラ; status{ HP 10; } } ghost{ name リン; status{ HP 10; } } ghost{ name セイラ; "
         "status{ HP 10; } } }",
         "the roster holds the character twice: \"セイラ\""},
        {"party{ member 魔王,0,0; ghost{ name セイラ; status{ HP 10; } } }", "a member slot names no shell: \"魔王\""},
        {"party{ member; ghost{ name セイラ; status{ HP 10; } } }", "a member slot names no shell: \"\""},
        {"party{ member セイラ,0,0; member セイラ,1,1; ghost{ name セイラ; status{ HP 10; } } }",
         "the character stands in two slots: \"セイラ\""},
        {"party{ member セイラ; member ボルト; member リン; member ゴウ; member 剣士アルト; member 術師マリカ; }",
         "more than five member slots"},
        {"party{ member セイラ,3,0; ghost{ name セイラ; status{ HP 10; } } }",
         "a member stands off the formation grid: \"セイラ\" (party.member lies outside 0 to 2: 3)"},
        {"party{ member セイラ,0,5; ghost{ name セイラ; status{ HP 10; } } }",
         "a member stands off the formation grid: \"セイラ\" (party.member lies outside 0 to 4: 5)"},
        {"party{ member セイラ,-1,0; ghost{ name セイラ; status{ HP 10; } } }",
         "a member stands off the formation grid: \"セイラ\" (party.member lies outside 0 to 2: -1)"},
        {"party{ member セイラ,1,2; member リン,1,2; ghost{ name セイラ; status{ HP 10; } } ghost{ name リン; status{ "
         "HP 10; } } }",
         "two members stand on one cell: \"リン\""},
        {"party{ ghost{ name セイラ; status{ HP 10; } } ghost{ name リン; experience -1; status{ HP 10; } } }",
         "party.ghost リン.experience lies outside 0 to 2147483647: -1"},
        // A party without a member loses every fight before its first turn.
        {"party{ ghost{ name セイラ; status{ HP 10; } } }", "the party has no member"},
        {"party{ member リン,0,0; ghost{ name セイラ; status{ HP 10; } } }", "the party has no member"},
        {"bag{ 薬草 2; 魔剣 1; }", "the bag names no tool: \"魔剣\""},
        // Bags name tools by full name.
        {"bag{ 剣 1; }", "the bag names no tool: \"剣\""},
        {"bag{ 薬草 2; 毒消し 0; }", "bag.毒消し lies outside 1 to 99999: 0"},
        {"bag{ 薬草 -3; }", "bag.薬草 lies outside 1 to 99999: -3"},
        {"bag{ 薬草; }", "bag.薬草 is missing"},
    };
    const std::string partyBefore = saved(party, "party");
    const std::string bagBefore = saved(bag, "bag");
    for (const Case& c : cases) {
        const Nml::Element& damaged = element(c.element);
        String problem;
        // The element's own name picks the loader; whichever is used, both objects are compared
        // afterwards.
        const bool loaded = damaged.name().equals("bag") ? bag.load(damaged, problem) : party.load(damaged, problem);
        EXPECT_FALSE(loaded) << c.element;
        EXPECT_STREQ(problem.text(), c.problem) << c.element;
        EXPECT_EQ(saved(party, "party"), partyBefore) << c.element;
        EXPECT_EQ(saved(bag, "bag"), bagBefore) << c.element;
    }
}

} // namespace
