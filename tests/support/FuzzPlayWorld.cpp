/*
 * Builds one running game on the first call, over a recording graphics device, and returns the
 * same play state on later calls, so what one input changes is still there for the next. The
 * lambda in create() makes the graphics, input and picture managers first, then fills the
 * documents served from memory, then makes the database that is built on them, and the play state
 * last. The texts before it are those documents, and they refer to one another in places, so a
 * name changed in one may need changing in another.
 */
#include "FuzzPlayWorld.h"

#include "ManagerImpl.h"
#include "FakeDocuments.h"

#include "flow/play/PlayState.h"
#include "foundation/configuration/Buttons.h"
#include "database/Database.h"
#include "database/values/TermTable.h"
#include "database/variables/VariableStore.h"
#include "picture/manager/Manager.h"
#include "RecordingDevice.h"

#include "Tarvik/Graphics/Manager.h"
#include "Tarvik/Input/Manager.h"
#include "Tarvik/Input/WindowLink.h"

#include <cstdlib>

namespace {

class ActiveWindow : public Tarvik::Input::WindowLink {
public:
    // Keys are read only for an active window, and there is no real window here that could gain
    // the focus.
    bool isActive() override { return true; }
    int mouseWheel() override { return 0; }
    Tarvik::WindowHandle window() override { return nullptr; }
};

// The fuzz build's literals stay UTF-8 (clang has no CP932), which the
// documents' reader takes for CP932: so the world's own names are ASCII, but
// for the two sites the play state looks up by their fixed names, whose UTF-8
// bytes happen to read as whole characters.
constexpr const char* kHead = "int progress; int energy; int score; int battleCount; int winCount;"
                              " int clear; int loop; str BGM; int a; int b; bool seen;";
constexpr const char* kSites = "site{ name クルメラ; file w/town; BGM town; position 1; save 1; encounter{ none; } }"
                               "site{ name オープニング; file w/open; BGM open; position 2; save 0; encounter{ none; } }";
// Alto's equip block names IronSword, which is the fullName of the second tool in kTools and not
// its name; keep the two spelled alike.
constexpr const char* kShells = "shell{ name Alto; fullName SwordAlto; status{ status{ HP 900; EP 80; } }"
                                " startingStatus{ status{ HP 60; EP 10; } } equip{ slot 0; name IronSword; } }"
                                "shell{ name Marica; fullName MageMarica; status{ status{ EP 50; } }"
                                " startingStatus{ status{ EP 5; } } }";
constexpr const char* kAbilities = "ability{ name Guard; power{ } attack{ } }";
constexpr const char* kTools = "tool{ name Herb; icon Herb; price 8; }"
                               "tool{ name Sword; fullName IronSword; icon Sword; price 40; attack 8; }";

} // namespace

PlayState& FuzzPlayWorld::create()
{
    static PlayState* sState = [] {
        // The last argument 0 keeps a driver the caller has already chosen.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Static, so that the factory lambda can use it without a capture and it outlives this
        // initialiser.
        static std::shared_ptr<platform::gpu::Recorder> recorder = std::make_shared<platform::gpu::Recorder>();
        Tarvik::Graphics::setSystemFactory(
            [](Tarvik::WindowHandle) { return platform::gpu::createRecordingSystem(recorder); });
        Tarvik::Graphics::setCoreNumberSource([] { return 2; });
        // A reference into the shared recorder, so both versions are in place before the graphics
        // manager is created.
        platform::gpu::Capabilities& caps = recorder->capabilities;
        caps.vertexShaderVersion = 0x101;
        caps.pixelShaderVersion = 0x200;
        Tarvik::Graphics::Manager::create(nullptr, 800, 600, false, true, false);
        static ActiveWindow window;
        Tarvik::Input::Manager::create(&window);
        Buttons::setDefaults();
        Buttons::create();
        Picture::Manager::create(800, 600);
        FakeDocuments::install();
        TermTable::create();
        FakeDocuments::set("src/data/shell.txt", kShells);
        FakeDocuments::set("src/data/ability.txt", kAbilities);
        FakeDocuments::set("src/data/tool.txt", kTools);
        FakeDocuments::set("src/data/map/list.txt", kSites);
        FakeDocuments::set(VariableStore::kDeclarationPath, kHead);
        FakeDocuments::set(PlayState::kStartScriptPath, "");
        Database::create();
        return new PlayState();
    }();
    return *sState;
}
