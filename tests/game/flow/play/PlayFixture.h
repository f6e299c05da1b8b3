#pragma once

#include "KeyFeed.h"
#include "PlayDocuments.h"
#include "RecordingManager.h"

#include "database/ToolTable.h"
#include "flow/play/PlayState.h"
#include "foundation/configuration/Buttons.h"
#include "picture/manager/Manager.h"

#include "Tarvik/Input/Manager.h"

#include <memory>

// A new game without a field, over a small database served from memory, with
// the picture manager on the recording graphics device (the windows measure
// their texts in its fonts) and the logical buttons driven by key events, one
// game step at a time.
class PlayFixture : public RecordingManager {
protected:
    static constexpr const char* kHead = "int progress; int energy; int score; int battleCount; int winCount;"
                                         " int clear; int loop; str BGM;";
    static constexpr const char* kSites = "site{ name クルメラ; file w/town; BGM 町; position 1; save 1;"
                                          " encounter{ none; } }";

    class ActiveWindow : public Tarvik::Input::WindowLink {
    public:
        bool isActive() override { return true; }
        int mouseWheel() override { return 0; }
        Tarvik::WindowHandle window() override { return nullptr; }
    };

    void SetUp() override
    {
        RecordingManager::SetUp();
        create();
        Tarvik::Input::Manager::create(&mWindow);
        Buttons::setDefaults();
        step();
        Buttons::create();
        ASSERT_NE(Picture::Manager::create(800, 600), nullptr);
        PlayDocuments::install(kHead, kSites, "");
        state = std::make_unique<PlayState>();
    }

    void TearDown() override
    {
        state.reset();
        PlayDocuments::uninstall();
        Picture::Manager::destroy();
        Tarvik::Input::Manager::destroy();
        RecordingManager::TearDown();
    }

    static const Database::Tool* tool(const char* fullName) { return Database::instance()->tools().find(fullName); }

    // One game step: the devices sampled, the buttons updated.
    static void step()
    {
        Tarvik::Input::Manager::instance().update(1.f, Tarvik::Math::Vector2(0.f, 0.f));
        Buttons::update();
    }
    // The decide button (x) goes down or up before the next step.
    static void holdDecide(bool down) { feedKey('X', down); }

    // The text of a window's row.
    static const char* row(const MenuWindow& window, int32_t i)
    {
        return static_cast<const Widget::Text*>(window.widget(i))->text().text();
    }

    std::unique_ptr<PlayState> state;

private:
    ActiveWindow mWindow;
};
