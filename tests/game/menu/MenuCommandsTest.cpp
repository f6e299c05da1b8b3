/*
 * Runs the script commands that open menus and checks how a choice or a cancel lets the script go
 * on. `load()` parses a script text and installs a callback that steps it once per frame until it
 * stops reporting `kRunning`. While a command waits, its menu can be reached through
 * `command<T>()`, and key presses then drive it. `result` tells whether the script is still held
 * by the menu or has finished.
 */
#include "CampFixture.h"

#include "foundation/Nml/Document.h"
#include "menu/CampMenu.h"
#include "menu/MenuCommands.h"
#include "menu/PartyPanel.h"
#include "menu/ShopMenu.h"
#include "script/Script.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<std::string>;

// The menu commands in a script stepped by the event runner once a frame.
class MenuCommands : public CampFixture {
protected:
    // Must stay a void function, since `ASSERT_GE` returns from it on failure. Such a return ends
    // `load()` but not the test that called it.
    void load(const char* text)
    {
        Nml::Document document;
        ASSERT_GE(document.parse(text, true), 0) << text;
        script.load(document, state->scriptHost());
        // Reset before any frame runs: a second `load()` in the same test would otherwise find the
        // old `kFinished` and never step the new script.
        result = Script::kRunning;
        frameWork = [this] {
            if (result == Script::kRunning) {
                result = script.runEvent(state->scriptHost());
            }
        };
    }
    // Looks at the script's first command, so the menu command has to come first in the text. The
    // cast result is dereferenced unchecked, and `T` must be that command's type.
    template <class T> const T& command() const { return *dynamic_cast<const T*>(script.command(0)); }
    std::string slotName(int32_t i) const
    {
        // An empty slot reads as "", so a removed member can be compared in the same list as the
        // others.
        const Member* member = state->party().slot(i).member;
        return member ? member->name().text() : "";
    }

    Script script;
    int32_t result = Script::kRunning;
};

TEST_F(MenuCommands, TheMemberMenuRemovesAnyMemberButTheFirst)
{
    join("剣士アルト");
    join("術師マリカ");
    join("槍兵ロウ");
    load("removeGhostMenu{ } let{ name progress; value 1; }");
    idle();
    ASSERT_NE(command<Script::RemoveGhostMenu>().panel(), nullptr);
    decide();
    EXPECT_EQ(result, Script::kRunning) << "the first member cannot leave";
    EXPECT_EQ(state->party().memberCount(), 3);
    // The refusal left the cursor on slot 0; two steps down reach slot 2, ロウ, who may leave.
    down(2);
    decide();
    EXPECT_EQ(result, Script::kFinished);
    EXPECT_EQ((Rows{slotName(0), slotName(1), slotName(2)}), (Rows{"アルト", "マリカ", ""}));
    EXPECT_NE(state->party().findInRoster("槍兵ロウ"), nullptr) << "the character stays in the roster";

    // The party now counts two, and leaving the menu by cancel has to keep it so.
    load("removeGhostMenu{ }");
    idle();
    cancel();
    EXPECT_EQ(result, Script::kFinished);
    EXPECT_EQ(state->party().memberCount(), 2);
}

TEST_F(MenuCommands, TheShopListsAToolWhoseConditionFailsAsSoldOut)
{
    // The condition asks for more than 3, so 3 just fails it. Raising the value to 4 once the shop
    // is open must not bring the sword back.
    state->variables().integer("progress") = 3;
    load("shop{ tool 薬草; tool 鉄の剣,int(progress)>3; }");
    idle();
    const ShopMenu* shop = command<Script::Shop>().menu();
    ASSERT_NE(shop, nullptr);
    state->variables().integer("progress") = 4;
    decide();
    ASSERT_NE(shop->buyList(), nullptr);
    const Rows shelf = rows(shop->buyList()->window());
    ASSERT_EQ(shelf.size(), 2u);
    EXPECT_EQ(shelf[1], "品切れ") << "the conditions are read when the shop opens";
    idle();
    cancel();
    // Cancel left the buy list for the top menu with the cursor on 買う; two steps down is さよなら.
    down(2);
    decide();
    EXPECT_EQ(result, Script::kFinished) << "さよなら";
    EXPECT_EQ(command<Script::Shop>().menu(), nullptr);
}

TEST_F(MenuCommands, TheCampMenuOfAScriptHasNoSaveRowsAndCancelGoesOn)
{
    join("剣士アルト");
    load("intermission{ }");
    idle();
    const CampMenu* camp = command<Script::Intermission>().menu();
    ASSERT_NE(camp, nullptr);
    EXPECT_EQ(rows(camp->commands()), (Rows{"ステータス", "装備", "所持品", "隊列", "履歴", "設定"}));
    // No save row was asked for and no screen is open, so one cancel ends the camp menu and with
    // it the script's only command.
    cancel();
    EXPECT_EQ(result, Script::kFinished);
}

} // namespace
