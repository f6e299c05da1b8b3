/*
 * Builds ability lists from a small made-up database and compares the text rows of their window
 * with the expected text, colour and id. The fixture replaces the database, play state and battle
 * before each test, and the tests look abilities up by name and hand pointers to them to the list.
 * Colour stands for whether a row can be used, and the id is the row's position in the list, or -1
 * for the placeholder.
 */
#include "BattleFixture.h"

#include "battle/AbilityList.h"
#include "interface/menu/Widget.h"

#include <string>
#include <vector>

namespace {

// Rows by their text, colour and id, in window order.
struct Row {
    std::string text;
    uint32_t color;
    int32_t id;
    bool operator==(const Row& other) const
    {
        return text == other.text && color == other.color && id == other.id;
    }
};

// Lets GoogleTest print rows readably when a comparison fails; the colour is in hex, and the
// stream is set back to decimal for the id.
std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << '"' << row.text << "\" " << std::hex << row.color << std::dec << " id " << row.id;
}

std::vector<Row> rows(AbilityList& list)
{
    std::vector<Row> out;
    for (int32_t i = 0; i < list.window().widgetCount(); ++i) {
        // Widgets of other kinds give null here and are left out, so the result holds text rows
        // only.
        const auto* text = dynamic_cast<const Widget::Text*>(list.window().widget(i));
        if (text) {
            out.push_back({text->text().text(), text->color(), text->id});
        }
    }
    return out;
}

constexpr uint32_t kUsable = 0xffc0c0c0u;
constexpr uint32_t kUnusable = 0xff010101u;

class AbilityListTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        // Names of nine and ten characters, costs of two digits, and the
        // three basic commands.
        battle.reset();
        // Torn down in reverse order of creation: the battle was given a raw pointer to the state,
        // and both go before the database does.
        state.reset();
        Database::destroy();
        FakeDocuments::set("src/data/ability.txt", R"(
ability{ name 一二三四五六七八九; cost 12,0; power{ } attack{ } }
ability{ name 一二三四五六七八九十; cost 0,7; power{ } attack{ } }
ability{ name 術,連弾; cost 5,3; power{ } attack{ factor 術; } }
ability{ name 高い技; cost 99,0; power{ } attack{ } }
ability{ name 重い技; cost 120,0; power{ } attack{ } }
ability{ name ＳＰ回復; power{ } attack{ } }
ability{ name 身を守る; power{ } attack{ } }
ability{ name 逃げる; power{ } attack{ } }
ability{ name 自動回復; power{ } attack{ } }
ability{ name 入門; power{ } attack{ } }
)");
        Database::create();
        state = std::make_unique<PlayState>();
        battle = std::make_unique<Battle>(state.get());
    }

    // The pointers refer to records of the current database, so they must not outlive a
    // Database::destroy().
    static Member::Abilities named(std::initializer_list<const char*> names)
    {
        Member::Abilities out;
        for (const char* name : names) {
            out.push_back(&ability(name));
        }
        return out;
    }
};

TEST_F(AbilityListTest, CostsInColumnsForTheUnitAndUnusableRowsDimmed)
{
    Unit& unit = partyUnit(0, 0);
    // 20 SP covers the costs of 12 and 5 but not 99 or 120, which gives the two dimmed rows.
    unit.sp = 20;
    AbilityList list;
    list.build(named({"一二三四五六七八九", "一二三四五六七八九十", "連弾", "高い技", "重い技"}), &unit, true, 2);
    EXPECT_EQ(list.mode(), AbilityList::kColumns);
    // The name to byte 22, the SP cost to 25, the EP cost to 28 (a kanji
    // takes two bytes); a cost of 0 leaves its column blank, a cost wider
    // than its column is shown whole.
    const std::vector<Row> expected = {
        {"一二三四五六七八九" + std::string(4, ' ') + "12" + std::string(4, ' '), kUsable, 0},
        {"一二三四五六七八九..." + std::string(5, ' ') + "7 ", kUsable, 1},
        {"術「連弾」" + std::string(13, ' ') + "5  3 ", kUsable, 2},
        {"高い技" + std::string(16, ' ') + "99" + std::string(4, ' '), kUnusable, 3},
        {"重い技" + std::string(16, ' ') + "120" + std::string(3, ' '), kUnusable, 4},
    };
    // Each row comes to 28 bytes. For 術「連弾」 that is 10 of name, 13 blanks, then the 5 and 3, each
    // followed by its blank column; the ten-character name is cut to nine plus three dots, 21
    // bytes.
    EXPECT_EQ(rows(list), expected);
    EXPECT_EQ(list.cursorId(), 2);
    EXPECT_EQ(list.selectedAbility(), &ability("連弾"));

    // Under state ID 104 術 costs nothing.
    unit.states.apply(stateNamed("術冴え"), 1);
    AbilityList free;
    free.build(named({"連弾"}), &unit, true, 0);
    // With both costs blank the 10 bytes of name are padded with 18 spaces to the same 28.
    EXPECT_EQ(rows(free), std::vector<Row>({{"術「連弾」" + std::string(18, ' '), kUsable, 0}}));
}

TEST_F(AbilityListTest, NoAbilitiesTheSideBoxModeAndTheBasicCommands)
{
    AbilityList empty;
    // An empty list still gets one row, but its id of -1 selects nothing, so selectedAbility() is
    // null.
    empty.build({}, nullptr, false, 0);
    EXPECT_EQ(empty.mode(), AbilityList::kSideBox);
    EXPECT_EQ(rows(empty), std::vector<Row>({{"no ability", kUnusable, -1}}));
    EXPECT_EQ(empty.selectedAbility(), nullptr);

    // Names alone in the side-box mode, every row usable without a unit.
    AbilityList names;
    names.build(named({"高い技"}), nullptr, false, 0);
    EXPECT_EQ(rows(names), std::vector<Row>({{"高い技", kUsable, 0}}));

    struct Case {
        bool escape;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {true, {{"ＳＰ回復", kUsable, 0}, {"身を守る", kUsable, 1}, {"逃げる", kUsable, 2}}},
        {false, {{"ＳＰ回復", kUsable, 0}, {"身を守る", kUsable, 1}}},
    };
    for (const Case& c : cases) {
        AbilityList basic;
        // The flag decides whether 逃げる is offered. This path does not go through build(), and the
        // mode stays kUnbuilt.
        basic.buildBasic(c.escape);
        EXPECT_EQ(basic.mode(), AbilityList::kUnbuilt);
        EXPECT_EQ(rows(basic), c.rows);
        EXPECT_EQ(basic.count(), int32_t(c.rows.size()));
    }
}

} // namespace
