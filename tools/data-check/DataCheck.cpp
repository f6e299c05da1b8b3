#include "DataCheck.h"

#include "foundation/configuration/Buttons.h"
#include "foundation/configuration/Configuration.h"
#include "foundation/database/AbilityTable.h"
#include "foundation/database/BattlePictures.h"
#include "foundation/database/Database.h"
#include "foundation/database/EnemyTable.h"
#include "foundation/database/FixedNames.h"
#include "foundation/database/FunctionTable.h"
#include "foundation/database/LinkTable.h"
#include "foundation/database/MapPictures.h"
#include "foundation/database/RaceTable.h"
#include "foundation/database/ShellTable.h"
#include "foundation/database/SiteTable.h"
#include "foundation/database/StateTable.h"
#include "foundation/database/SymbolTable.h"
#include "foundation/database/ToolTable.h"
#include "foundation/database/UnitPictureTable.h"
#include "foundation/files/ResourceCache.h"
#include "foundation/values/TermTable.h"
#include "foundation/variables/VariableStore.h"
#include "interface/music/BGM.h"
#include "interface/sound/SoundEffectQueue.h"
#include "picture/manager/Manager.h"
#include "picture/random/GameRandom.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Graphics/Manager.h"
#include "Tarvik/Input/Manager.h"
#include "Tarvik/Sound/Manager.h"
#include "Tarvik/Threading/Manager.h"
#include "platform/window/Window.h"

#include <cstdio>

namespace DataCheck {

namespace {

// The archives and the load mode the game configures: plain files first.
const char* const kArchives[] = {"qempatch.dat", "qeme.dat", "qemebgm.dat"};

void ignoreMessages(platform::Window&, const platform::Message&) {}

// A window that never has the focus: nothing is read from the devices.
class IdleWindowLink : public Tarvik::Input::WindowLink {
public:
    bool isActive() override { return false; }
    int mouseWheel() override { return 0; }
    SDL_Window* systemWindow() override { return nullptr; }
};

void count(const char* table, int32_t n)
{
    std::printf("%-22s %d\n", table, n);
}

void printCounts(Database& database)
{
    count("unit pictures", database.unitPictures().count());
    count("states", database.states().count());
    count("abilities", database.abilities().count());
    count("tools", database.tools().count());
    count("shells", database.shells().count());
    count("enemies", database.enemies().count());
    count("races", database.races().count());
    count("sites", database.sites().count());
    count("map files", database.links().count());
    count("symbols", database.symbols().count());
    count("walls", database.mapPictures().wallCount());
    count("chips", database.mapPictures().chipCount());
    count("map objects", database.mapPictures().objectCount());
    count("map textures", database.mapPictures().textureCount());
    count("battle pictures", Database::BattlePictures::kLazyCount + 3);
    count("battle sound effects", database.battlePictures().soundEffects().count());
    count("skill sound lists", database.battlePictures().soundList().childCount());
}

} // namespace

std::string run()
{
    // The engine managers, as the framework starts them.
    gDebugStream.create();
    Tarvik::Threading::Manager::create(1);
    Tarvik::FileIO::Manager::create(kArchives, 3, 1);
    platform::Window window;
    if (!window.create("data-check", 640, 480, false, ignoreMessages)) {
        return "no window to draw on (SDL video)";
    }
    Tarvik::Sound::Manager::create(&window);
    IdleWindowLink link;
    Tarvik::Input::Manager::create(&link);
    Tarvik::Graphics::Manager::create(&window, 640, 480, false, false, false);

    // The game's singletons in the game root's order, up to the database.
    Buttons::setDefaults();
    Configuration::instance().read();
    ResourceCache::create();
    Picture::Manager::create(Configuration::instance().screenWidth(), Configuration::instance().screenHeight());
    Buttons::create();
    GameRandom::create();
    BGM::create();
    SoundEffectQueue::create();
    TermTable::create();
    Database::create();

    Database& database = *Database::instance();
    printCounts(database);
    std::string missing;
    {
        // The declarations of a new game, which add the named functions.
        VariableStore variables;
        count("functions", database.functions().count());
        count("integer variables", variables.integerCount());
        count("string variables", variables.stringCount());
        missing = FixedNames::firstMissingInDatabase(variables);
    }

    Database::destroy();
    TermTable::destroy();
    SoundEffectQueue::destroy();
    BGM::destroy();
    GameRandom::destroy();
    Picture::Manager::destroy();
    ResourceCache::destroy();
    Tarvik::Graphics::Manager::destroy();
    Tarvik::Input::Manager::destroy();
    Tarvik::Sound::Manager::destroy();
    window.destroy();
    Tarvik::FileIO::Manager::destroy();
    Tarvik::Threading::Manager::destroy();
    gDebugStream.destroy();
    return missing;
}

} // namespace DataCheck
