#include "DataCheck.h"
#include "LaterLoads.h"
#include "ToolEngine.h"
#include "ToolFiles.h"

#include "foundation/configuration/Buttons.h"
#include "foundation/configuration/Configuration.h"
#include "database/AbilityTable.h"
#include "database/BattlePictures.h"
#include "database/Database.h"
#include "database/EnemyTable.h"
#include "database/FixedNames.h"
#include "database/FunctionTable.h"
#include "database/LinkTable.h"
#include "database/MapPictures.h"
#include "database/RaceTable.h"
#include "database/ShellTable.h"
#include "database/SiteTable.h"
#include "database/StateTable.h"
#include "database/SymbolTable.h"
#include "database/ToolTable.h"
#include "database/UnitPictureTable.h"
#include "database/UnreadNames.h"
#include "foundation/files/ResourceCache.h"
#include "database/values/DataContext.h"
#include "database/values/TermTable.h"
#include "database/variables/VariableStore.h"
#include "database/Tool.h"
#include "interface/gui/GuiPictures.h"
#include "interface/gui/SystemPictures.h"
#include "interface/music/BGM.h"
#include "interface/sound/SoundEffectQueue.h"
#include "interface/talk/FaceManager.h"
#include "picture/manager/Manager.h"
#include "picture/random/GameRandom.h"
#include "script/ExpressionFunctions.h"
#include "script/Script.h"
#include "script/ScriptLoad.h"

#include "Tarvik/Base/ShiftJis.h"
#include "Tarvik/FileIO/FileSizes.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace DataCheck {

namespace {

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

// The names the interface's pictures must hold, and every tool's icon.
std::string firstMissingInInterface(Database& database)
{
    SystemPictures& system = *SystemPictures::instance();
    for (int32_t i = 0; i < FixedNames::count(); ++i) {
        const FixedNames::Entry& entry = FixedNames::at(i);
        std::string what;
        switch (entry.kind) {
        case FixedNames::Kind::SystemSound:
            if (!system.sounds().find(entry.name)) {
                what = std::string("no sound \"") + entry.name + "\" in src/system/systemsound.txt";
            }
            break;
        case FixedNames::Kind::SystemNumber: {
            // The digits by their number, the missed blows' model by its name.
            const bool digit = entry.number >= 0;
            if (!(digit ? system.numbers().digit(entry.number) : system.numbers().miss())) {
                what = "no model \"" + (digit ? std::to_string(entry.number) : std::string(entry.name)) +
                       "\" in src/system/number.txt";
            }
            break;
        }
        case FixedNames::Kind::GuiCompass:
            if (!GuiPictures::instance()->compass().findModel(entry.name)) {
                what = std::string("no model \"") + entry.name + "\" in the GUI compass pictures";
            }
            break;
        default:
            break;
        }
        if (!what.empty()) {
            return what + ", which " + entry.user + " looks up";
        }
    }
    for (int32_t i = 0; i < database.tools().count(); ++i) {
        const Database::Tool& tool = *database.tools().at(i);
        if (!tool.icon) {
            return std::string("the tool \"") + tool.fullName.text() + "\" names an icon the GUI icon pictures lack";
        }
    }
    return std::string();
}

// How much of the script language the demo's documents use, and each
// command and function that none of them does.
void printUses(const ScriptLoad::UseRecorder& uses)
{
    std::vector<std::string> unused;
    const std::vector<std::string> keywords = Script::registeredKeywords();
    int32_t used = 0;
    for (const std::string& keyword : keywords) {
        if (uses.commands().count(keyword)) {
            ++used;
        } else {
            unused.push_back("no document uses the command \"" + keyword + "\"");
        }
    }
    std::printf("%-22s %d of %zu\n", "script commands", used, keywords.size());
    used = 0;
    for (int32_t i = 0; i < ExpressionFunctions::count(); ++i) {
        if (uses.functions().count(ExpressionFunctions::name(i))) {
            ++used;
        } else {
            unused.push_back(std::string("no document uses the function \"") + ExpressionFunctions::name(i) + "\"");
        }
    }
    std::printf("%-22s %d of %d\n", "expression functions", used, ExpressionFunctions::count());
    for (const std::string& line : unused) {
        std::puts(Tarvik::cp932ToUtf8(line).c_str());
    }
}

// The first file the game passed over for its size, which it plays on
// without (a table then comes from an archive, or counts as missing): the
// data is refused for it whatever else loads. Set on the load thread.
std::mutex gOversizeMutex;
std::string gOversize;

void noteOversize(const char* path, const char* archive, std::int64_t largest)
{
    // The report is in the game's encoding.
    const std::string line = Tarvik::utf8ToCp932(ToolFiles::oversize(path, archive, largest));
    const std::lock_guard<std::mutex> lock(gOversizeMutex);
    if (gOversize.empty()) {
        gOversize = line;
    }
}

std::string oversizeFile()
{
    const std::lock_guard<std::mutex> lock(gOversizeMutex);
    return gOversize;
}

} // namespace

std::string run()
{
    // The engine managers, as the framework starts them.
    ToolEngine engine("data-check");
    if (!engine.hasWindow()) {
        return "no window to draw on (SDL video)";
    }

    // Every expression the database compiles and every script loaded below.
    Tarvik::FileIO::watchSizeRefusals(noteOversize);
    ScriptLoad::UseRecorder uses;
    DataContext::clearWarnings();
    UnreadNames::enable(true);
    watchPictureFiles();
    // The game's singletons in the game root's order, up to the database.
    Buttons::setDefaults();
    Configuration::instance().read();
    ResourceCache::create();
    Picture::Manager::create(Configuration::instance().screenWidth(), Configuration::instance().screenHeight());
    Buttons::create();
    GameRandom::create();
    BGM::create();
    SoundEffectQueue::create();
    SystemPictures::create();
    FaceManager::create();
    TermTable::create();
    GuiPictures::create();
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
    // A document the game passed over is the first thing wrong with the
    // tree: what loaded in its place only looks whole.
    if (missing.empty()) {
        missing = oversizeFile();
    }
    if (missing.empty()) {
        missing = firstMissingInInterface(database);
    }
    if (missing.empty()) {
        missing = firstPictureProblem();
    }
    // What the database load replaced with a default comes before what
    // follows from it.
    if (missing.empty()) {
        missing = DataContext::firstWarning();
    }
    if (missing.empty()) {
        missing = checkLaterLoads(database, uses);
    }
    // The game plays on past a value it replaces with a default; the data
    // is still wrong.
    if (missing.empty()) {
        missing = DataContext::firstWarning();
    }
    if (missing.empty()) {
        printUses(uses);
    }

    Tarvik::FileIO::watchSizeRefusals(nullptr);
    Database::destroy();
    GuiPictures::destroy();
    TermTable::destroy();
    FaceManager::destroy();
    SystemPictures::destroy();
    SoundEffectQueue::destroy();
    BGM::destroy();
    GameRandom::destroy();
    Picture::Manager::destroy();
    ResourceCache::destroy();
    return missing;
}

} // namespace DataCheck
