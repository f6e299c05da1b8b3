#include "DatabaseFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One bounded number of a table: the document and the record that holds it
// ('#' stands for the number: no byte of a two-byte character is '#'), the
// number at its limit and one past it, and the refusal of the one past (a
// pattern), which names the record.
struct BoundCase {
    const char* document;
    const char* record;
    const char* limit;
    const char* past;
    const char8_t* refusal; // as the report is written out: in UTF-8
};

// Every range the tables keep, at both ends where the far end is not 0.
const BoundCase kBoundCases[] = {
    // Status values: a shell's, an enemy type's, and a tool's additions.
    {"shell.txt", "shell{ name 限; status{ status{ HP #; } } startingStatus{ } }", "9999", "10000",
     u8"\"HP\" outside 0 to 9999"},
    {"enemy.txt", "enemy{ name 限; level 1; status{ HP 5; 敏捷 #; } defense{ } }", "9999", "10000",
     u8"\"敏捷\" outside -9999 to 9999"},
    {"enemy.txt", "enemy{ name 限; level 1; status{ HP 5; 知力 #; } defense{ } }", "-9999", "-10000",
     u8"\"知力\" outside -9999 to 9999"},
    {"tool.txt", "tool{ name 限; icon 兜; price 1; status{ 腕力 #; } }", "9999", "10000",
     u8"\"腕力\" outside -9999 to 9999"},
    {"tool.txt", "tool{ name 限; icon 兜; price 1; status{ 腕力 #; } }", "-9999", "-10000",
     u8"\"腕力\" outside -9999 to 9999"},
    // A shell's skill level.
    {"shell.txt", "shell{ name 限; status{ skill{ 魔法 #; } } startingStatus{ } }", "30", "31",
     u8"\"魔法\" outside 0 to 30"},
    // Defense blocks: elements and factors, either way.
    {"tool.txt", "tool{ name 限; icon 兜; price 1; defense{ element{ 熱 #; } } }", "999", "1000",
     u8"\"熱\" outside -999 to 999"},
    {"enemy.txt", "enemy{ name 限; level 1; status{ HP 5; } defense{ factor{ 音 #; } } }", "-999", "-1000",
     u8"\"音\" outside -999 to 999"},
    // Equipment: a weapon's attack, a tool's defense, an enemy's weapon and
    // protector.
    {"tool.txt", "tool{ name 限; icon 剣; price 1; attack #; }", "9999", "10000", u8"\"attack\" outside 0 to 9999"},
    {"tool.txt", "tool{ name 限; icon 兜; price 1; defense #; }", "9999", "10000", u8"\"defense\" outside 0 to 9999"},
    {"enemy.txt", "enemy{ name 限; level 1; weapon #; status{ HP 5; } defense{ } }", "9999", "10000",
     u8"\"weapon\" outside 0 to 9999"},
    {"enemy.txt", "enemy{ name 限; level 1; protector #; status{ HP 5; } defense{ } }", "9999", "10000",
     u8"\"protector\" outside 0 to 9999"},
    // An ability's SP and EP cost.
    {"ability.txt", "ability{ name 限; cost #,0; power{ } attack{ } }", "9999", "10000", u8"\"cost\" outside 0 to 9999"},
    {"ability.txt", "ability{ name 限; cost 0,#; power{ } attack{ } }", "9999", "10000", u8"\"cost\" outside 0 to 9999"},
    // An ability's power: its multiplier and its constant amount.
    {"ability.txt", "ability{ name 限; power{ status Attack,#; } attack{ } }", "9999", "10000",
     u8"\"status\" outside 0 to 9999"},
    {"ability.txt", "ability{ name 限; power{ constance #; } attack{ } }", "9999", "10000",
     u8"\"constance\" outside 0 to 9999"},
    // Turns: an ability's charge and recoil, a state's timer.
    {"ability.txt", "ability{ name 限; charge #; power{ } attack{ } }", "99", "100", u8"\"charge\" outside 0 to 99"},
    {"ability.txt", "ability{ name 限; recoil #; power{ } attack{ } }", "99", "100", u8"\"recoil\" outside 0 to 99"},
    {"state.txt", "state{ name 限; ID 120; timer #; }", "99", "100", u8"\"timer\" outside 0 to 99"},
    // Levels of a state addition and of a passive ability, either way.
    {"ability.txt", "ability{ name 限; power{ } attack{ addition{ name 毒; accuracy 10; level #; } } }", "999", "1000",
     u8"\"level\" outside -999 to 999"},
    {"ability.txt", "ability{ name 限; power{ } attack{ addition{ name 毒; accuracy 10; level #; } } }", "-999",
     "-1000", u8"\"level\" outside -999 to 999"},
    {"tool.txt", "tool{ name 限; icon 兜; price 1; passive{ ability{ name 斬り; level #; } } }", "999", "1000",
     u8"\"level\" outside -999 to 999"},
    {"tool.txt", "tool{ name 限; icon 兜; price 1; passive{ ability{ name 斬り; level #; } } }", "-999", "-1000",
     u8"\"level\" outside -999 to 999"},
    // An enemy type's level range, its least and its most.
    {"enemy.txt", "enemy{ name 限; level #; status{ HP 5; } defense{ } }", "100", "101", u8"\"level\" outside 0 to 100"},
    {"enemy.txt", "enemy{ name 限; level 1,#; status{ HP 5; } defense{ } }", "100", "101",
     u8"\"level\" outside 0 to 100"},
    // Percentages: of a blow's power and of the way to a shell's level-100
    // value.
    {"ability.txt", "ability{ name 限; power{ rate #; } attack{ } }", "100", "101", u8"\"rate\" outside 0 to 100"},
    {"ability.txt", "ability{ name 限; power{ stamina #; } attack{ } }", "100", "101", u8"\"stamina\" outside 0 to 100"},
    {"ability.txt", "ability{ name 限; power{ pierce #; } attack{ } }", "100", "101", u8"\"pierce\" outside 0 to 100"},
    {"ability.txt", "ability{ name 限; power{ random #; } attack{ } }", "100", "101", u8"\"random\" outside 0 to 100"},
    {"shell.txt", "shell{ name 限; status{ } startingStatus{ } ability{ name 斬り; status{ 精神 #; } } }", "100", "101",
     u8"\"精神\" outside 0 to 100"},
    // An ability's shift of the turn order, either way, its chance to hit
    // and the skill level it asks; a state's overwrite rule and parameter.
    {"ability.txt", "ability{ name 限; speed #; power{ } attack{ } }", "-9999", "-10000",
     u8"\"speed\" outside -9999 to 9999"},
    {"ability.txt", "ability{ name 限; accuracy #; power{ } attack{ } }", "100", "101",
     u8"\"accuracy\" outside 0 to 100"},
    {"ability.txt", "ability{ name 限; power{ } attack{ } skill{ 神法 #; } }", "30", "31",
     u8"\"神法\" outside 0 to 30"},
    {"state.txt", "state{ name 限; ID 120; overWrite #; }", "2", "3", u8"\"overWrite\" outside 0 to 2"},
    {"state.txt", "state{ name 限; ID 120; parameter #; }", "0", "-1", u8"\"parameter\" outside 0 to 2147483647"},
    // An enemy type's hit points, which it cannot stand without.
    {"enemy.txt", "enemy{ name 限; level 1; status{ HP #; } defense{ } }", "1", "0", u8"\"HP\" outside 1 to 9999"},
    // Money: a tool's price, an enemy's score, a container's money.
    {"tool.txt", "tool{ name 限; icon 薬; price #; }", "99999999", "100000000",
     u8"\"price\" outside 0 to 99999999"},
    {"enemy.txt", "enemy{ name 限; level 1; score #; status{ HP 5; } defense{ } }", "99999999", "100000000",
     u8"\"score\" outside 0 to 99999999"},
    {"map/container.txt", "site{ folder w; map{ file town; container{ position 2; money #; } } }", "99999999",
     "100000000", u8"\"money\" outside 0 to 99999999"},
    // A chest's cell, no larger than a map's numbers go.
    {"map/container.txt", "site{ folder w; map{ file town; container{ position #; } } }", "2295", "2296",
     u8"\"position\" outside 0 to 2295"},
};

// The fixture's states, abilities and tools, with the record under test
// after the others of its document.
class TableBoundsTest : public DatabaseTest {
protected:
    static std::string withNumber(const char* record, const char* number)
    {
        std::string text(record);
        text.replace(text.find('#'), 1, number);
        return text;
    }

    static void loadWith(const BoundCase& c, const char* number)
    {
        const std::string document = std::string("src/data/") + c.document;
        const char* base = document == "src/data/state.txt"   ? Fixture::kStates
                           : document == "src/data/ability.txt" ? Fixture::kAbilities
                           : document == "src/data/tool.txt"    ? Fixture::kTools
                                                                : "";
        const std::string text = std::string(base) + "\n" + withNumber(c.record, number);
        load(document == "src/data/state.txt" ? text.c_str() : Fixture::kStates,
             document == "src/data/ability.txt" ? text.c_str() : Fixture::kAbilities,
             document == "src/data/tool.txt" ? text.c_str() : Fixture::kTools, document.c_str(), text.c_str());
    }

    static void load(const char* states, const char* abilities, const char* tools, const char* document,
                     const char* text)
    {
        FakeDocuments::set(document, text);
        DatabaseTest::load(states, abilities, tools);
    }
};

TEST_F(TableBoundsTest, EveryBoundLoadsAtItsLimitAndRefusesOnePastNamingTheRecord)
{
    // No thread runs here, so each refusal may fork without starting the
    // program again, which would cost the table most of its time.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "fast");
    for (const BoundCase& c : kBoundCases) {
        SCOPED_TRACE(withNumber(c.record, c.limit));
        loadWith(c, c.limit);
        EXPECT_NE(Database::instance(), nullptr);
        Database::destroy();
        FakeDocuments::uninstall();
        FakeDocuments::install();
        const std::string said(reinterpret_cast<const char*>(c.refusal));
        const std::string refusal = std::string(c.document) + " record [0-9]+: " + said;
        const std::string past = said[0] == '"' ? refusal + ": \"" + c.past + "\"" : refusal;
        EXPECT_DEATH(loadWith(c, c.past), past);
    }
    GTEST_FLAG_SET(death_test_style, style);
}

} // namespace
