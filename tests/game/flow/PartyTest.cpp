/*
 * Checks how a party keeps its slots on the formation grid apart from its roster. While a slot is
 * free, joining puts a character in both; leaving clears the slot but keeps the roster entry, so
 * whoever returns is the same object with experience and equipment intact. Mean experience,
 * equipment, EP and passives are then tested against this split, and the last two tests take slots
 * and roster through saving and loading.
 */
#include "FlowFixture.h"

#include "database/PassiveList.h"
#include "flow/play/Party.h"

#include <gtest/gtest.h>

namespace {

class PartyTest : public FlowTest {
protected:
    // Slot i's member, row and column, or a null member.
    void expectSlot(int32_t i, const Member* member, int32_t row, int32_t column)
    {
        // The cell is compared for an occupied slot alone; with a null member the row and column
        // passed in do not matter.
        const Party::Slot& slot = party.slot(i);
        EXPECT_EQ(slot.member, member) << "slot " << i;
        if (member) {
            EXPECT_EQ(slot.row, row) << "slot " << i;
            EXPECT_EQ(slot.column, column) << "slot " << i;
        }
    }

    // As the formation screen does it: through the slot on the cell.
    void move(Member& member, int32_t row, int32_t column)
    {
        // The slot is found by member first, then fetched by its cell for writing. The target cell
        // is taken as given, so callers pick an empty one. FAIL() leaves just this helper, and the
        // test itself runs on.
        for (int32_t i = 0; i < Party::kSlotCount; ++i) {
            const Party::Slot& slot = party.slot(i);
            if (slot.member == &member) {
                Party::Slot* moved = party.slotAt(slot.row, slot.column);
                moved->row = row;
                moved->column = column;
                return;
            }
        }
        FAIL() << "not in a slot";
    }

    Party party;
};

TEST_F(PartyTest, TheFirstCharacterTakesSlotZeroAtTheFirstCell)
{
    Member& alto = party.addMember("剣士アルト");
    EXPECT_EQ(party.memberCount(), 1);
    EXPECT_EQ(party.rosterCount(), 1);
    expectSlot(0, &alto, 0, 0);
    EXPECT_EQ(alto.experience, 0);
    EXPECT_EQ(alto.equipment[0], tool("鉄の剣"));
    EXPECT_EQ(party.memberAt(0, 0), &alto);
    EXPECT_EQ(party.memberAt(0, 1), nullptr);
    // Slots are searched by short name and the roster by full name, so the full name finds nobody
    // in the slots.
    EXPECT_EQ(party.memberByName("アルト"), &alto);
    EXPECT_EQ(party.memberByName("剣士アルト"), nullptr);
    EXPECT_EQ(party.findInRoster("剣士アルト"), &alto);
}

TEST_F(PartyTest, ANewcomerTakesRowZeroAndTheFirstColumnNoMemberUses)
{
    Member& m1 = party.addMember("剣士アルト");
    Member& m2 = party.addMember("術師マリカ");
    expectSlot(1, &m2, 0, 1);
    // This frees column 1 and puts M2 in M1's column, so the next newcomer gets column 1 again,
    // not 2.
    move(m2, 1, 0);
    EXPECT_EQ(party.memberAt(1, 0), &m2);

    // Column 0 is used by M1 and M2 in different rows.
    Member& m3 = party.addMember("セイラ");
    expectSlot(0, &m1, 0, 0);
    expectSlot(1, &m2, 1, 0);
    expectSlot(2, &m3, 0, 1);
}

TEST_F(PartyTest, RemovingASlotMovesTheMembersBehindDownWithTheirCells)
{
    Member& m1 = party.addMember("剣士アルト");
    Member& m2 = party.addMember("術師マリカ");
    Member& m3 = party.addMember("セイラ");
    move(m3, 1, 0);

    party.removeSlot(0);
    EXPECT_EQ(party.memberCount(), 2);
    // M2 and M3 go from slots 1 and 2 to 0 and 1 but stay on their cells: a slot's number does not
    // tell its place on the grid.
    expectSlot(0, &m2, 0, 1);
    expectSlot(1, &m3, 1, 0);
    expectSlot(2, nullptr, 0, 0);
    EXPECT_EQ(party.rosterCount(), 3);
    EXPECT_EQ(party.findInRoster("剣士アルト"), &m1);

    // M1's column 0 is M3's now: M4 takes the next free one.
    Member& m4 = party.addMember("ボルト");
    expectSlot(2, &m4, 0, 2);
}

TEST_F(PartyTest, AddingAgainKeepsTheSameMember)
{
    Member& m1 = party.addMember("剣士アルト");
    Member& m2 = party.addMember("術師マリカ");
    EXPECT_EQ(&party.addMember("術師マリカ"), &m2);
    EXPECT_EQ(party.memberCount(), 2);
    expectSlot(1, &m2, 0, 1);

    // A newcomer would start with 0 here, as M1 has no experience; getting 777 back shows that
    // rejoining does not set it anew.
    m2.experience = 777;
    m2.equipment[5] = tool("薬草");
    party.removeByName("マリカ");
    // The second removal finds nobody of that name in a slot and changes nothing.
    party.removeByName("マリカ");
    EXPECT_EQ(party.memberCount(), 1);
    expectSlot(0, &m1, 0, 0);

    Member& back = party.addMember("術師マリカ");
    EXPECT_EQ(&back, &m2);
    EXPECT_EQ(back.experience, 777);
    EXPECT_EQ(back.equipment[5], tool("薬草"));
    EXPECT_EQ(party.rosterCount(), 2);
    expectSlot(1, &m2, 0, 1);
}

TEST_F(PartyTest, ASixthCharacterJoinsTheRosterOnly)
{
    const char* const names[] = {"剣士アルト", "術師マリカ", "セイラ", "ボルト", "リン"};
    for (const char* name : names) {
        party.addMember(name);
    }
    Member& sixth = party.addMember("ゴウ");
    EXPECT_EQ(party.memberCount(), 5);
    EXPECT_EQ(party.rosterCount(), 6);
    EXPECT_EQ(party.findInRoster("ゴウ"), &sixth);
    EXPECT_EQ(party.memberByName("ゴウ"), nullptr);
    // Nobody has moved, so the five stand in row 0 in the order they joined, and column and slot
    // number agree.
    for (int32_t column = 0; column < Party::kColumnCount; ++column) {
        EXPECT_EQ(party.memberAt(0, column), party.slot(column).member);
    }
}

TEST_F(PartyTest, ANewcomerStartsWithThreeQuartersOfTheMeanExperience)
{
    EXPECT_EQ(party.averageExperience(), 0);
    party.addMember("剣士アルト").experience = 100;
    party.addMember("術師マリカ").experience = 51;
    // A character of the roster outside the slots does not count.
    party.addMember("セイラ").experience = 100000;
    party.removeByName("セイラ");
    // (100 + 51) / 2 is 75 with the half dropped, and three quarters of 75 is 56, again rounded
    // down. Counting the removed character would make the mean 33383.
    EXPECT_EQ(party.averageExperience(), 75);
    EXPECT_EQ(party.addMember("ボルト").experience, 56);
}

TEST_F(PartyTest, EquipmentCountsUnequipEpAndPassives)
{
    Member& alto = party.addMember("剣士アルト");
    Member& marika = party.addMember("術師マリカ");
    Member& seira = party.addMember("セイラ");
    seira.equipment[4] = tool("兜");
    party.removeByName("セイラ");
    EXPECT_EQ(party.equippedCount(tool("兜")), 2);
    EXPECT_EQ(party.rosterEquippedCount(tool("兜")), 3);

    Database::PassiveList passives;
    // Collected while both members still wear their helmets, which the calls of unequip below take
    // off.
    party.collectPassives(passives);
    EXPECT_EQ(passives.levelOf("構え"), 4);

    // One call takes off one tool, from the first slot whose member wears it, so the second
    // member's helmet stays until the second call.
    EXPECT_TRUE(party.unequip(tool("兜")));
    EXPECT_EQ(alto.equipment[3], nullptr);
    EXPECT_EQ(marika.equipment[3], tool("兜"));
    EXPECT_TRUE(party.unequip(tool("兜")));
    // The character outside the slots keeps hers.
    EXPECT_FALSE(party.unequip(tool("兜")));
    EXPECT_EQ(seira.equipment[4], tool("兜"));

    alto.addEP(-7);
    marika.addEP(-1);
    party.refillEP();
    EXPECT_EQ(alto.ep(), alto.status.EP);
    EXPECT_EQ(marika.ep(), marika.status.EP);
}

TEST_F(PartyTest, SaveWritesTheSlotsThenTheRosterAndLoadRestoresThem)
{
    Member& m1 = party.addMember("剣士アルト");
    Member& m2 = party.addMember("術師マリカ");
    party.addMember("セイラ");
    party.removeByName("セイラ");
    move(m2, 2, 4);
    m1.experience = 1234;

    const std::string text = saved(party, "party");
    Nml::Document document;
    ASSERT_TRUE(document.parse(text.c_str(), false));
    const Nml::Element& element = *document.findChild("party");
    ASSERT_EQ(element.attributeCount("member"), 2);
    const Nml::Attribute& second = *element.findAttribute("member", 1);
    // A member attribute holds full name, row and column. Ghosts are written for the roster, so
    // the removed character has one too: two members, three ghosts.
    ASSERT_EQ(second.valueCount(), 3);
    EXPECT_STREQ(second.value(0), "術師マリカ");
    EXPECT_STREQ(second.value(1), "2");
    EXPECT_STREQ(second.value(2), "4");
    EXPECT_EQ(element.childCount("ghost"), 3);

    Party loaded;
    // A character already present shows that load replaces slots and roster instead of adding to
    // them.
    loaded.addMember("ゴウ");
    String problem;
    ASSERT_TRUE(loaded.load(element, problem)) << problem.text();
    EXPECT_EQ(saved(loaded, "party"), text);
    EXPECT_EQ(loaded.memberCount(), 2);
    EXPECT_EQ(loaded.rosterCount(), 3);
    EXPECT_EQ(loaded.findInRoster("ゴウ"), nullptr);
    EXPECT_EQ(loaded.memberAt(2, 4), loaded.findInRoster("術師マリカ"));
    EXPECT_EQ(loaded.findInRoster("剣士アルト")->experience, 1234);
}

TEST_F(PartyTest, OneValueMembersStandInRowZeroAtTheirPosition)
{
    // ボルト has no ghost: its slot stays empty and the members behind it
    // close up, keeping the columns of their positions.
    const char* text = "party{ member セイラ; member ボルト; member リン; ghost{ name セイラ; status{ HP 10; } } ghost{ name リン; status{ HP 10; } } }";
    String problem;
    ASSERT_TRUE(party.load(element(text), problem)) << problem.text();
    EXPECT_EQ(party.memberCount(), 2);
    expectSlot(0, party.findInRoster("セイラ"), 0, 0);
    // Third in the list means position 2 and so column 2, although the slot is 1.
    expectSlot(1, party.findInRoster("リン"), 0, 2);
}

} // namespace
