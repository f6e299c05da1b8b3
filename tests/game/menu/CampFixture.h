#pragma once

#include "FakeDocuments.h"
#include "KeyFeed.h"
#include "PlayDocuments.h"
#include "PlayFixture.h"

#include "database/Database.h"
#include "database/ToolTable.h"
#include "flow/commands/FlowCommands.h"
#include "flow/play/PlayState.h"
#include "interface/menu/Widget.h"
#include "member/Member.h"
#include "menu/MenuCommands.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The small database of the menu tests, served from memory, and the
// commands its scripts use.
namespace CampDocuments {

constexpr const char* kHead = "int progress; int energy; int score; int battleCount; int winCount;"
                              " int clear; int loop; int answer; str BGM;";
constexpr const char* kSites = "site{ name クルメラ; file w/town; BGM 町; position 1; save 1;"
                               " encounter{ none; } }";
// Three characters, the swordsman wearing a sword and a helmet; tools priced
// 0 to 3 for the selling price, one only the swordsman may wear, and one
// whose name is longer than the shop's column, and one whose price is wider
// than the price column.
constexpr const char* kShells = R"(
shell{ name アルト; fullName 剣士アルト; status{ status{ HP 900; EP 80; } } startingStatus{ status{ HP 60; EP 10; } }
	equip{ slot 0; name 鉄の剣; } equip{ slot 3; name 兜; } }
shell{ name マリカ; fullName 術師マリカ; status{ status{ EP 50; } } startingStatus{ status{ EP 5; } } }
shell{ name ロウ; fullName 槍兵ロウ; status{ status{ EP 50; } } startingStatus{ status{ EP 5; } } }
)";
constexpr const char* kTools = R"(
tool{ name 薬草; icon 草; price 8; help 傷を癒す; script 薬草; }
tool{ name 小石; icon 石; price 1; }
tool{ name 羽; icon 羽; price 2; }
tool{ name 貝; icon 貝; price 3; }
tool{ name 紙切れ; icon 紙; price 0; }
tool{ name 剣; fullName 鉄の剣; icon 剣; price 40; attack 8; }
tool{ name 木刀; icon 剣; price 20; attack 4; }
tool{ name 大剣; icon 剣; price 60; attack 12; shell アルト; }
tool{ name 兜; icon 兜; price 30; slot あたま; defense 2; }
tool{ name Xとても長い名前の銀の首飾り; icon 首; price 90; slot そのた; }
tool{ name 金塊; icon 石; price 123456; }
)";

// The play state tests' documents with these characters and tools.
inline void install()
{
    PlayDocuments::install(kHead, kSites, "");
    Database::destroy();
    FakeDocuments::set("src/data/shell.txt", kShells);
    FakeDocuments::set("src/data/tool.txt", kTools);
    Database::create();
    FlowCommands::registerAll();
    MenuCommands::registerAll();
}

} // namespace CampDocuments

// A new game without a field over the menu tests' database, on the play
// state tests' recording graphics device and key-driven buttons; each game
// step then runs the frame's work (the menu under test).
class CampFixture : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        state.reset();
        PlayDocuments::uninstall();
        CampDocuments::install();
        state = std::make_unique<PlayState>();
    }

    // One game step, then the frame's work.
    void step()
    {
        PlayFixture::step();
        if (frameWork) {
            frameWork();
        }
    }
    // Frames with nothing pressed: a window ignores the buttons for its
    // first 8 frames.
    void idle(int frames = 9)
    {
        for (int i = 0; i < frames; ++i) {
            step();
        }
    }
    // The key down for one frame, then up for the next.
    void press(int key)
    {
        feedKey(key, true);
        step();
        feedKey(key, false);
        step();
    }
    void decide() { press('X'); }
    void cancel() { press('Z'); }
    void down(int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            press(Key::kDown);
        }
    }

    // The texts of a window's text rows, in order.
    static std::vector<std::string> rows(const MenuWindow& window)
    {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < window.widgetCount(); ++i) {
            if (const auto* text = dynamic_cast<const Widget::Text*>(window.widget(i))) {
                texts.push_back(text->text().text());
            }
        }
        return texts;
    }
    static const Widget::Text* textRow(const MenuWindow& window, const std::string& text)
    {
        for (int32_t i = 0; i < window.widgetCount(); ++i) {
            const auto* row = dynamic_cast<const Widget::Text*>(window.widget(i));
            if (row && text == row->text().text()) {
                return row;
            }
        }
        return nullptr;
    }

    Member& join(const char* fullName) { return state->party().addMember(fullName); }

    std::function<void()> frameWork;
};
