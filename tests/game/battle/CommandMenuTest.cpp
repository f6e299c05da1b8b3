#include "BattleFixture.h"
#include "KeyFeed.h"

#include "battle/AbilityList.h"
#include "battle/BattleEndings.h"
#include "battle/BattlePhases.h"
#include "battle/CommandMenu.h"
#include "battle/TargetSelection.h"
#include "foundation/configuration/Buttons.h"
#include "interface/gui/GuiPictures.h"
#include "interface/menu/Widget.h"

#include "Tarvik/Input/Manager.h"

#include <string>
#include <vector>

namespace {

// A row by its text, whether it can be chosen, and its id.
struct Row {
    std::string text;
    bool selectable;
    int32_t id;
    bool operator==(const Row& other) const
    {
        return text == other.text && selectable == other.selectable && (!selectable || id == other.id);
    }
};

std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << '"' << row.text << '"' << (row.selectable ? " id " + std::to_string(row.id) : " dark");
}

std::vector<Row> rows(const MenuWindow& window)
{
    std::vector<Row> out;
    for (int32_t i = 0; i < window.widgetCount(); ++i) {
        if (const auto* text = dynamic_cast<const Widget::Text*>(window.widget(i))) {
            out.push_back({text->text().text(), text->selectable, text->id});
        }
    }
    return out;
}

std::vector<std::string> names(AbilityList& list)
{
    std::vector<std::string> out;
    for (const Row& row : rows(list.window())) {
        out.push_back(row.text);
    }
    return out;
}

// A party member's command menu over the battle fixture, with the logical
// buttons driven by key events one game step at a time, and the markers'
// pictures each one small model, so that the preview's draws can be counted.
class CommandMenuTest : public BattleTest {
protected:
    class ActiveWindow : public Tarvik::Input::WindowLink {
    public:
        bool isActive() override { return true; }
        int mouseWheel() override { return 0; }
        Tarvik::WindowHandle window() override { return nullptr; }
    };

    static constexpr const char* kMarker = "model{ name main; batch{ type octahedron; size 16,16,24; } }";
    // A support hitting the whole own side; a sword whose first ability is
    // forbidden by its expression and whose last reaches nobody, and a staff
    // of two supports.
    static constexpr const char* kSideSupport =
        "ability{ name 陣援; type 補助; range 遠; area 陣; power{ } attack{ } }";
    static constexpr const char* kWeapons = R"(
tool{ name 剣; icon 剣; price 1; common 封印中; common 近撃; common 自撃; }
tool{ name 杖; icon 杖; price 1; common 近援; common 陣援; }
)";

    void addDocuments() override
    {
        const std::string abilities = std::string(kAbilities) + kActionAbilities + kBasicCommands + kSideSupport;
        FakeDocuments::set("src/data/ability.txt", abilities.c_str());
        FakeDocuments::set("src/data/tool.txt", (std::string(kTools) + kWeapons).c_str());
        FakeDocuments::set("src/picture/gui/矢印.txt", kMarker);
        FakeDocuments::set("src/picture/gui/スポット.txt", kMarker);
        FakeDocuments::set("src/picture/gui/アイコン.txt", "");
        FakeDocuments::set("src/picture/gui/コンパス.txt", "");
    }

    void SetUp() override
    {
        BattleTest::SetUp();
        Tarvik::Input::Manager::create(&mWindow);
        Buttons::setDefaults();
        step();
        Buttons::create();
        GuiPictures::create();
        state->variables().integer("energy") = 1000;
    }

    void TearDown() override
    {
        GuiPictures::destroy();
        Tarvik::Input::Manager::destroy();
        BattleTest::TearDown();
    }

    static void step()
    {
        Tarvik::Input::Manager::instance().update(1.f, Tarvik::Math::Vector2(0.f, 0.f));
        Buttons::update();
    }

    // One game step and one frame of the menu: its result.
    template <typename Menu> static int32_t frame(Menu& menu)
    {
        step();
        return menu.update();
    }
    // Frames with nothing pressed: a new window ignores the buttons for its
    // first 8 frames.
    template <typename Menu> static void idle(Menu& menu, int frames = 9)
    {
        for (int i = 0; i < frames; ++i) {
            frame(menu);
        }
    }
    // The key down for one frame, then up for the next: the result of the
    // frame that saw the press.
    template <typename Menu> static int32_t press(Menu& menu, int key)
    {
        feedKey(key, true);
        const int32_t result = frame(menu);
        feedKey(key, false);
        frame(menu);
        return result;
    }

    Unit& armed(int32_t x, int32_t y, std::initializer_list<std::pair<int32_t, const char*>> weapons,
                const char* fullName = "剣士アルト")
    {
        Unit& unit = partyUnit(x, y, fullName);
        for (const auto& [slot, name] : weapons) {
            unit.member->equipment[slot] = tool(name);
        }
        return unit;
    }

    // The draws of the 3-D layers: only the markers land there.
    static int32_t takeMarkerDraws()
    {
        Picture::DrawQueueSet& queues = Picture::Manager::instance()->queues();
        int32_t count = 0;
        for (int32_t layer = 0; layer < Picture::DrawQueueSet::FRONT_END; ++layer) {
            count += queues.queue(layer).count();
        }
        queues.flushAll();
        return count;
    }

private:
    ActiveWindow mWindow;
};

TEST_F(CommandMenuTest, TheListsFollowTheWeaponSlotsAndTheLastCommand)
{
    // Without equipment only the basic commands show, whatever slot was
    // used last.
    Unit& bare = partyUnit(0, 0);
    bare.weaponSlot = 1;
    {
        CommandMenu menu(bare);
        for (int32_t slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(menu.list(slot), nullptr);
        }
        frame(menu);
        EXPECT_EQ(menu.current, CommandMenu::kBasicList);
        EXPECT_EQ(menu.selectedAbility(), &ability("ＳＰ回復"));
        EXPECT_EQ(menu.target, nullptr);
    }

    // The last command used slot 1 at its third row: that list opens there,
    // the other at its top.
    Unit& unit = armed(1, 0, {{1, "剣"}, {2, "杖"}});
    unit.weaponSlot = 1;
    unit.commandCursor = 2;
    CommandMenu menu(unit);
    EXPECT_EQ(menu.list(0), nullptr);
    EXPECT_EQ(menu.current, 1);
    EXPECT_EQ(menu.list(1)->mode(), AbilityList::kSideBox);
    EXPECT_EQ(menu.selectedAbility(), &ability("自撃"));
    EXPECT_EQ(menu.list(2)->cursorId(), 0);
    EXPECT_EQ(names(*menu.list(3)), std::vector<std::string>({"ＳＰ回復", "身を守る", "逃げる"}));

    // Left and right step through the lists, wrapping and skipping the
    // empty slot 0.
    idle(menu);
    const std::pair<int, int32_t> moves[] = {
        {Key::kLeft, 3}, {Key::kRight, 1}, {Key::kRight, 2}, {Key::kRight, 3}, {Key::kLeft, 2}};
    for (const auto& [key, list] : moves) {
        EXPECT_EQ(press(menu, key), 0);
        EXPECT_EQ(menu.current, list);
    }
    EXPECT_EQ(menu.selectedAbility(), &ability("近援"));

    // Held, right steps at once, again on its 32nd frame and every 4th after.
    feedKey(Key::kRight, true);
    std::vector<int32_t> steps;
    int32_t last = menu.current;
    for (int32_t held = 1; held <= 40; ++held) {
        frame(menu);
        if (menu.current != last) {
            steps.push_back(held);
            last = menu.current;
        }
    }
    feedKey(Key::kRight, false);
    frame(menu);
    EXPECT_EQ(steps, (std::vector<int32_t>{1, 32, 36, 40}));
}

TEST_F(CommandMenuTest, EscapeIsOfferedWhileTheBattleAllowsItAndEnergyLasts)
{
    struct Case {
        bool allowed;
        int32_t energy;
        bool offered;
    };
    const Case cases[] = {{true, 1, true}, {false, 1000, false}, {true, 0, false}, {true, -5, false}};
    Unit& unit = partyUnit(0, 0);
    for (const Case& c : cases) {
        battle->escapeAllowed = c.allowed;
        state->variables().integer("energy") = c.energy;
        CommandMenu menu(unit);
        std::vector<std::string> expected = {"ＳＰ回復", "身を守る"};
        if (c.offered) {
            expected.push_back("逃げる");
        }
        EXPECT_EQ(names(*menu.list(3)), expected) << c.allowed << " " << c.energy;
    }
}

TEST_F(CommandMenuTest, OnlyAUsableAbilityOpensItsTargetsAndCancelStepsBack)
{
    Unit& unit = armed(0, 0, {{0, "剣"}});
    Unit& rat = enemyUnit(0, 2);
    CommandMenu menu(unit);
    idle(menu);

    // 封印中's expression forbids it: nothing happens.
    EXPECT_EQ(press(menu, 'X'), 0);
    EXPECT_EQ(menu.target, nullptr);
    EXPECT_EQ(unit.commandCursor, 0);

    // 近撃 opens its targets and the cursor is remembered.
    press(menu, Key::kDown);
    EXPECT_EQ(press(menu, 'X'), 0);
    ASSERT_NE(menu.target, nullptr);
    EXPECT_EQ(unit.commandCursor, 1);

    // Cancelling the targets shows the list again; cancelling the list
    // cancels the member.
    idle(menu);
    EXPECT_EQ(press(menu, 'Z'), 0);
    EXPECT_EQ(menu.target, nullptr);
    EXPECT_EQ(press(menu, 'Z'), 2);

    // Choosing the rat settles the command, and the selection stays to be
    // read until the phase steps back to this member.
    press(menu, 'X');
    ASSERT_NE(menu.target, nullptr);
    idle(menu);
    EXPECT_EQ(press(menu, 'X'), 1);
    EXPECT_EQ(menu.current, 0);
    EXPECT_EQ(menu.selectedAbility(), &ability("近撃"));
    ASSERT_NE(menu.target, nullptr);
    EXPECT_EQ(menu.target->targetUnit(), &rat);
    int32_t side = -1;
    int32_t row = -1;
    int32_t column = -1;
    menu.target->targetCell(side, row, column);
    EXPECT_EQ(std::vector<int32_t>({side, row, column}), std::vector<int32_t>({1, 0, 2}));
    menu.dropTarget();
    EXPECT_EQ(menu.target, nullptr);

    // An attack of range 自 reaches nobody: its selection cancels in its
    // first frame and the list is back.
    press(menu, Key::kDown);
    EXPECT_EQ(press(menu, 'X'), 0);
    EXPECT_EQ(menu.target, nullptr);
    EXPECT_EQ(menu.selectedAbility(), &ability("自撃"));
    TargetSelection none(*battle, unit, ability("自撃"));
    EXPECT_TRUE(rows(none).empty());
    EXPECT_EQ(none.targetUnit(), nullptr);
    EXPECT_EQ(none.update(), 2);
}

TEST_F(CommandMenuTest, TargetsOfASupportAbilityAndOfAnAttack)
{
    Unit& alto = partyUnit(0, 0);
    Unit& marika = partyUnit(1, 1, "術師マリカ");
    marika.hp = 0;
    // The pupa stands behind the rat and is out of a close attack's reach.
    Unit& rat = enemyUnit(0, 2, "鼠");
    enemyUnit(1, 2, "蛹");
    Unit& butterfly = enemyUnit(0, 4, "蝶");

    TargetSelection support(*battle, alto, ability("近援"));
    EXPECT_EQ(support.candidates(), TargetMap::Units({&alto, &marika}));
    EXPECT_EQ(rows(support), std::vector<Row>({{"アルト", true, 0}, {"マリカ", true, 1}}));

    TargetSelection attack(*battle, alto, ability("近撃"));
    EXPECT_EQ(attack.candidates(), TargetMap::Units({&rat, &butterfly}));
    EXPECT_EQ(rows(attack), std::vector<Row>({{"鼠", true, 0}, {"蛹", false, -1}, {"蝶", true, 1}}));
    // The rows in reach in grey, the one out of reach near black.
    std::vector<uint32_t> colors;
    for (int32_t i = 0; i < attack.widgetCount(); ++i) {
        if (const auto* text = dynamic_cast<const Widget::Text*>(attack.widget(i))) {
            colors.push_back(text->color());
        }
    }
    EXPECT_EQ(colors, (std::vector<uint32_t>{0xffc0c0c0u, 0xff010101u, 0xffc0c0c0u}));
    // The cursor passes over the dark row.
    idle(attack);
    EXPECT_EQ(attack.targetUnit(), &rat);
    press(attack, Key::kDown);
    EXPECT_EQ(attack.targetUnit(), &butterfly);

    // The preview: the arrow over the unit aimed at and a spot under every
    // unit of the area, the down one too.
    for (Unit* unit : {&alto, &marika, &rat, &butterfly}) {
        unit->pose();
    }
    TargetSelection side(*battle, alto, ability("陣援"));
    takeMarkerDraws();
    EXPECT_EQ(side.update(), 0);
    EXPECT_EQ(takeMarkerDraws(), 1 + 2);
    EXPECT_EQ(attack.update(), 0);
    EXPECT_EQ(takeMarkerDraws(), 1 + 1);
}

// Damaged data without a basic command leaves the command out.
class MissingBasicCommandTest : public BattleTest {
protected:
    void addDocuments() override
    {
        FakeDocuments::set("src/data/ability.txt",
                           (std::string(kAbilities) + "ability{ name ＳＰ回復; power{ } attack{ } }").c_str());
    }
};

TEST_F(MissingBasicCommandTest, IsLeftOutOfTheBasicList)
{
    AbilityList basic;
    basic.buildBasic(true);
    EXPECT_EQ(names(basic), std::vector<std::string>({"ＳＰ回復"}));
    EXPECT_EQ(basic.count(), 1);
    EXPECT_EQ(basic.selectedAbility(), &ability("ＳＰ回復"));
}

} // namespace

// In the Command phase the members choose in turn after the lead-in; a
// cancel on the second member's list reopens the first member's list, and a
// cancel on the first does nothing.
TEST_F(CommandMenuTest, CancellingInTheSecondMenuReopensTheFirstMembersList)
{
    partyUnit(0, 0);
    partyUnit(0, 1, "術師マリカ");
    Battle::Command command(*battle);
    ASSERT_EQ(command.menus.count(), 2);
    for (int32_t i = 0; i < Battle::Command::kLeadIn; ++i) {
        EXPECT_EQ(frame(command), 0);
    }
    idle(command);
    press(command, 'X');
    idle(command);
    press(command, 'X');
    ASSERT_EQ(command.current, 1);
    EXPECT_NE(command.menus.get(0)->target, nullptr);

    idle(command);
    press(command, 'Z');
    EXPECT_EQ(command.current, 0);
    EXPECT_EQ(command.menus.get(0)->target, nullptr);

    idle(command);
    press(command, 'Z');
    EXPECT_EQ(command.current, 0);
}

// The victory's result windows on the same input: one goes per press of
// button 5, and held, one at once, then on its 32nd frame and every 4th
// after.
using ResultWindowTest = CommandMenuTest;

TEST_F(ResultWindowTest, AHeldDecideTakesTheVictorysWindowsAtTheMenuRepeat)
{
    Unit& unit = partyUnit(0, 0);
    Battle::Win win(*battle);
    win.rewarded = true;
    for (int32_t i = 0; i < 6; ++i) {
        win.windows.add(new Battle::Win::ResultWindow(unit));
    }
    feedKey('X', true);
    std::vector<int32_t> taken;
    for (int32_t held = 1; held <= 40; ++held) {
        step();
        const int32_t before = win.windows.count();
        EXPECT_EQ(win.update(), 0);
        if (win.windows.count() < before) {
            taken.push_back(held);
        }
    }
    feedKey('X', false);
    step();
    EXPECT_EQ(taken, (std::vector<int32_t>{1, 32, 36, 40}));
    EXPECT_EQ(win.windows.count(), 2);
}
