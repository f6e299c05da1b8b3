// The game played at the ends of its numbers. Every number a reader reads
// is declared once, with its range, in a table the program registers
// (foundation/Nml/NumberTable.h); the rows of this test are those tables, so
// that a number declared later is played at its ends without a row of its
// own. For each end of the ranges, one whole game: every document of the
// run folder that a table names (the data tables, the map scripts, the music
// list) and the player's "config.ini" with every declared number at that
// end, and a save rewritten likewise, played through the screens a player
// sees; each number of the save, of the tables the database loads, of the
// map scripts' commands and of the music list one past each end refused,
// naming its document, record and key ("config.ini", the player's own,
// keeps its default for a value past its range).
//
// Left as the data has them, and counted apart: a number joined to another
// record or value (an identity, a cell of its map), which a bare end would
// make one and the same or send off its map; a number the walk's route
// needs as it is (keptAsItIs says which and why); and the numbers of a
// table whose document has no place of its own in the run folder, which
// the walk cannot find.
#include "GameDriver.h"
#include "StoryPlayer.h"

#include "database/Database.h"
#include "field/site/FieldSite.h"
#include "flow/Sequence.h"
#include "flow/play/PlayModes.h"
#include "flow/play/PlayState.h"
#include "foundation/configuration/Configuration.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Document.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberTable.h"
#include "foundation/Nml/TextSource.h"
#include "foundation/save/SaveDocument.h"
#include "foundation/save/SaveRows.h"
#include "foundation/text/String.h"
#include "interface/music/BGMTrack.h"
#include "script/Script.h"
#include "script/ScriptLoad.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/ShiftJis.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kSave = "save";
constexpr const char* kConfiguration = "config.ini";
// The player's own symbol of the field: its motion and queue are left as
// the game wrote them, as a wait or a step of the int range's length at its
// upper end would keep the party from walking for ever.
constexpr const char* kPlayerSymbol = "player";

enum class End { Lower, Upper };

::PlayState* playState()
{
    Sequence* sequence = Sequence::instance();
    ScriptHost::PlayState* view = sequence ? sequence->playState() : nullptr;
    return view ? view->owner() : nullptr;
}

bool named(const Nml::Element& element, const std::string& name)
{
    return element.nameText() && name == element.nameText();
}

// The value index of the attribute set to the number, the others kept.
void setValue(Nml::Attribute& attribute, int32_t index, int64_t value)
{
    std::string values;
    for (int32_t i = 0; i < attribute.valueCount(); ++i) {
        values += (i ? "," : "") + (i == index ? std::to_string(value) : std::string(attribute.value(i)));
    }
    const std::string name = attribute.nameText();
    attribute.clear();
    attribute.set(name.c_str(), values.c_str());
}

bool isPlayerSymbol(const Nml::Element* element)
{
    for (; element; element = element->parent()) {
        const Nml::Attribute* name = element->findAttribute("name");
        if (named(*element, "symbol") && name && name->value(0) && std::strcmp(name->value(0), kPlayerSymbol) == 0) {
            return true;
        }
    }
    return false;
}

// One number of a record as it stands in a document: the attribute and the
// declaration that reads it.
struct Place {
    Nml::Element* record;
    Nml::Attribute* attribute;
    const Nml::NumberDeclaration* number;
};

// Every declared number of the document's records that the document
// holds, by the tables of that document.
std::vector<Place> places(Nml::Element& root, const std::string& document)
{
    std::vector<Place> out;
    for (const Nml::NumberTable* table : Nml::NumberTable::all()) {
        if (document != table->document()) {
            continue;
        }
        for (Nml::Element* record : table->records(root)) {
            for (int32_t a = 0; a < record->attributeCount(); ++a) {
                Nml::Attribute& attribute = *record->attribute(a);
                for (int32_t index = 0; index < attribute.valueCount(); ++index) {
                    if (const Nml::NumberDeclaration* number = table->find(attribute.nameText(), index)) {
                        out.push_back({record, &attribute, number});
                    }
                }
            }
        }
    }
    return out;
}

std::string describe(const Nml::NumberDeclaration& number)
{
    return std::string(number.key) + "," + std::to_string(number.index) + " (" + number.meaning + ")";
}

// Why a number stays as the data has it rather than at the end.
enum class Kept {
    // Not kept: played at the end.
    No,
    // Joined to another record or value, which a bare end does not follow.
    Joined,
    // Kept for the walk's route, which the end would leave no way through.
    ForTheRoute,
};

Kept keptAsItIs(const Place& place, const std::string& document, End end)
{
    if (place.number->joined) {
        return Kept::Joined;
    }
    // At the lower end no blow would hurt (an ability's multiplier of a
    // battle value 0, an enemy's weapon 0), and the party, with no energy,
    // could not flee: the fight would never end. The blows keep what the
    // data gives them, and the enemies' fell the party.
    const std::string key = place.number->key;
    if (end == End::Lower &&
        ((document == "src/data/ability.txt" && named(*place.record, "power") && key == "status") ||
         (document == "src/data/enemy.txt" && key == "weapon"))) {
        return Kept::ForTheRoute;
    }
    // A map's save mode of 0 hands the choice to its site, whose camp (the
    // village's) keeps a save in memory only, where the walk saves to a
    // slot as the inn lets it.
    if (document == FieldSite::kMapFolder && place.record->parent() == nullptr &&
        std::strcmp(place.number->key, "save") == 0) {
        return Kept::ForTheRoute;
    }
    // An encounter table's frequency at its lower end brings a fight once
    // in thousands of steps, far more than the walk roams for its fight.
    if (named(*place.record, "encounter") && std::strcmp(place.number->key, "frequency") == 0) {
        return Kept::ForTheRoute;
    }
    // A script's own integers are any int: the story's flags, which choose
    // the route.
    if (document == kSave && std::strcmp(place.number->key, Nml::NumberDeclaration::kEveryOtherKey) == 0 &&
        named(*place.record, "integer")) {
        return Kept::ForTheRoute;
    }
    return document == kSave && isPlayerSymbol(place.record) ? Kept::ForTheRoute : Kept::No;
}

int64_t endOf(const Nml::NumberDeclaration& number, End end)
{
    return end == End::Lower ? number.low : number.high;
}

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The documents of the run folder that a table names: the one file, or
// every ".txt" below a folder its name ends with '/'.
std::vector<fs::path> documentsOf(const fs::path& folder, const std::string& document)
{
    std::vector<fs::path> out;
    if (!document.empty() && document.back() == '/') {
        if (fs::is_directory(folder / document)) {
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder / document)) {
                if (entry.is_regular_file() && entry.path().extension() == ".txt") {
                    out.push_back(entry.path());
                }
            }
        }
    } else if (fs::is_regular_file(folder / document)) {
        out.push_back(folder / document);
    }
    return out;
}

// The kinds of document the tables name, but the save's and the player's
// "config.ini", which the test writes itself.
std::set<std::string> dataKinds()
{
    std::set<std::string> kinds;
    for (const Nml::NumberTable* table : Nml::NumberTable::all()) {
        if (std::string(table->document()) != kSave && std::string(table->document()) != kConfiguration) {
            kinds.insert(table->document());
        }
    }
    return kinds;
}

// What the walk over the declarations found.
struct Walk {
    std::set<const Nml::NumberDeclaration*> declared;
    std::set<const Nml::NumberDeclaration*> found;
    std::set<const Nml::NumberDeclaration*> played;
    // Found, but left as the data has it wherever it stands.
    std::set<const Nml::NumberDeclaration*> joined;
    std::set<const Nml::NumberDeclaration*> kept;
    // The kinds of document the run folder has no place for.
    std::set<std::string> unplaced;
    // The save's numbers checked one past each end.
    std::set<const Nml::NumberDeclaration*> savedOnePast;
    std::vector<std::string> failures;
};

// Every declared number of the document at the end, but those the game
// does not take for it; true when one changed.
bool setAtEnd(Nml::Document& document, const std::string& kind, End end, Walk& walk)
{
    bool changed = false;
    for (const Place& place : places(document, kind)) {
        walk.found.insert(place.number);
        const Kept kept = keptAsItIs(place, kind, end);
        if (kept == Kept::No) {
            setValue(*place.attribute, place.number->index, endOf(*place.number, end));
            walk.played.insert(place.number);
            changed = true;
        } else {
            (kept == Kept::Joined ? walk.joined : walk.kept).insert(place.number);
        }
    }
    return changed;
}

// The data documents of the run folder with every declared number at the
// end; a document no table's number stands in is left as it is.
void writeDataAt(const fs::path& folder, End end, Walk& walk)
{
    for (const Nml::NumberTable* table : Nml::NumberTable::all()) {
        for (const Nml::NumberDeclaration& number : table->numbers()) {
            walk.declared.insert(&number);
        }
    }
    for (const std::string& kind : dataKinds()) {
        const std::vector<fs::path> paths = documentsOf(folder, kind);
        if (paths.empty()) {
            walk.unplaced.insert(kind);
        }
        for (const fs::path& path : paths) {
            Nml::Document document;
            const std::string text = readBytes(path);
            if (!document.parse(text.c_str(), false)) {
                walk.failures.push_back(path.string() + " does not parse");
                continue;
            }
            if (setAtEnd(document, kind, end, walk)) {
                String out;
                document.toText(out, true);
                std::ofstream(path, std::ios::binary) << out.text();
            }
        }
    }
}

// The player's "config.ini" as the game writes it, every option and
// binding at the end.
std::string configurationAt(const std::string& written, End end, Walk& walk)
{
    Nml::Document document;
    if (!document.parse(written.c_str(), false)) {
        walk.failures.push_back("the game's own config.ini does not parse");
        return written;
    }
    setAtEnd(document, kConfiguration, end, walk);
    String out;
    document.toText(out, true);
    return out.text();
}

// Each number of the save one past each end of its range, on a copy of the
// save: refused, naming the record's element and the key.
void checkOnePast(const Nml::Document& saved, Walk& walk)
{
    String text;
    saved.toText(text, false);
    Nml::Document base;
    ASSERT_TRUE(base.parse(text.text(), false));
    const std::vector<Place> all = places(base, kSave);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Nml::NumberDeclaration& number = *all[i].number;
        walk.found.insert(&number);
        walk.savedOnePast.insert(&number);
        for (const int64_t past : {int64_t(number.low) - 1, int64_t(number.high) + 1}) {
            if (past < INT32_MIN || past > INT32_MAX) {
                continue; // the reader's own "out of range" holds there
            }
            Nml::Document copy;
            ASSERT_TRUE(copy.parse(text.text(), false));
            const Place place = places(copy, kSave)[i];
            setValue(*place.attribute, number.index, past);
            std::string problem;
            bool refused = false;
            if (named(*place.record, "head")) {
                String row;
                int64_t key = 0;
                refused = !saveRowText(row, 0, true, &copy, &key);
                problem = std::string("head.") + number.key;
            } else {
                refused = !PlayState::checkSaved(copy, problem);
            }
            // "<record's path and name>.<key> ...", as the save's rows name it.
            const std::string key = std::string(".") + place.attribute->nameText();
            if (!refused || problem.find(key) == std::string::npos ||
                problem.find(place.record->nameText()) == std::string::npos) {
                walk.failures.push_back("save " + std::string(place.record->nameText()) + " " + describe(number) +
                                        " at " + std::to_string(past) + " (" +
                                        place.attribute->value(number.index) + "): " +
                                        (refused ? "refused as \"" + problem + "\"" : "loads"));
            }
        }
    }
}

// The end of the field's camera angle that faces as the saved one does: the
// route's walks are told in the camera's directions.
int64_t sameFacingEnd(const Place& place, End end)
{
    const int64_t steps = FieldSite::kAngleSteps;
    const int64_t saved = std::stoll(place.attribute->value(0));
    const int64_t bound = endOf(*place.number, end);
    const int64_t off = ((bound - saved) % steps + steps) % steps;
    return end == End::Upper ? bound - off : bound + (off ? steps - off : 0);
}

// The save of the first slot with every number the game takes for the end
// at it.
void rewriteSaveAt(End end, Walk& walk)
{
    SaveDocument saved;
    ASSERT_TRUE(saved.read(0));
    // The inn's symbols stand still when the party saves there: one is
    // given a queued wait, so that a queue's numbers are walked too.
    Nml::Element* symbols = saved.findChild("field") ? saved.findChild("field")->findChild("symbol") : nullptr;
    for (int32_t i = 0; symbols && i < symbols->childCount("symbol"); ++i) {
        Nml::Element& symbol = *symbols->findChild("symbol", i);
        if (!isPlayerSymbol(&symbol) && symbol.attributeCount("command") == 0) {
            symbol.addAttribute("command", "wait,1,0,0,0,0");
            break;
        }
    }
    checkOnePast(saved, walk);
    for (const Place& place : places(saved, kSave)) {
        const Kept kept = keptAsItIs(place, kSave, end);
        if (kept == Kept::No) {
            const bool camera = named(*place.record, "field") && std::strcmp(place.number->key, "angle") == 0;
            setValue(*place.attribute, place.number->index,
                     camera ? sameFacingEnd(place, end) : endOf(*place.number, end));
            walk.played.insert(place.number);
        } else {
            (kept == Kept::Joined ? walk.joined : walk.kept).insert(place.number);
        }
    }
    std::string problem;
    EXPECT_TRUE(PlayState::checkSaved(saved, problem)) << problem;
    ASSERT_TRUE(saved.write(0));
}

// What a new game saved at the inn, under the demo's own data, leaves: the
// first slot's file and the configuration the game would write. Made once,
// by the first run that asks for it.
struct Base {
    std::string save;
    std::string configuration;
};

const Base& base()
{
    static Base made;
    if (made.save.empty()) {
        GameDriver driver;
        StoryPlayer player(driver, STORY_DIR "/extremes-base.txt");
        player.on("saved", [&] {
            made.save = readBytes("savedata/0.sav");
            String text;
            Configuration::instance().toText(text);
            made.configuration = text.text();
        });
        driver.setSeed(GameDriver::seedFromEnvironment(20261218));
        player.attach();
        driver.setFrameLimit(20000);
        EXPECT_EQ(driver.run(), 0);
        EXPECT_EQ(player.failure(), "");
    }
    return made;
}

void report(const Walk& walk, End end)
{
    std::size_t walked = 0;
    std::size_t joined = 0;
    std::size_t kept = 0;
    for (const Nml::NumberDeclaration* number : walk.declared) {
        walked += walk.found.count(number);
        joined += walk.joined.count(number) && !walk.played.count(number);
        kept += walk.kept.count(number) && !walk.played.count(number) && !walk.joined.count(number);
    }
    std::printf("%zu numbers declared, %zu of them found in the documents and the save: %zu played at the %s end, "
                "%zu joined to another value and %zu kept for the route, left as the data has them\n",
                walk.declared.size(), walked, walk.played.size(), end == End::Lower ? "lower" : "upper", joined,
                kept);
    std::printf("%zu numbers of the save checked one past each end\n", walk.savedOnePast.size());
    for (const std::string& kind : walk.unplaced) {
        std::printf("  no place in the run folder: %s\n", kind.c_str());
    }
    // A declaration several tables share is named once.
    std::set<const Nml::NumberDeclaration*> named;
    for (const Nml::NumberTable* table : Nml::NumberTable::all()) {
        for (const Nml::NumberDeclaration& number : table->numbers()) {
            if (walk.played.count(&number) || walk.unplaced.count(table->document()) || !named.insert(&number).second) {
                continue;
            }
            const char* what = walk.joined.count(&number)  ? "joined, left as it is"
                               : walk.kept.count(&number)  ? "kept for the route"
                               : !walk.found.count(&number) ? "not found in the demo's documents"
                                                            : nullptr;
            if (what) {
                std::printf("  %s: %s %s %s\n", what, table->document(), table->record(), describe(number).c_str());
            }
        }
    }
}

void play(End end)
{
    const Base& made = base();
    ASSERT_FALSE(made.save.empty());
    GameDriver driver;
    const char* const ending = end == End::Lower ? "pass\nmark fought\n"
                                                 : "wait battle\nleft\nwait menu\ndown 2\ndecide\nwait menu\ndecide\n"
                                                   "wait field\nmark fought\n";
    driver.writeFile("extremes.txt", readBytes(STORY_DIR "/extremes.txt") + ending);
    StoryPlayer player(driver, (driver.folder() / "extremes.txt").string());
    ASSERT_EQ(player.failure(), "");
    Walk walk;
    writeDataAt(driver.folder(), end, walk);
    driver.writeFile(kConfiguration, configurationAt(made.configuration, end, walk));
    driver.writeFile("savedata/0.sav", made.save);
    bool loaded = false;
    bool loadedAgain = false;
    bool fought = false;
    // Before the title takes input, under the game's own file layer.
    driver.at(1, [&] { rewriteSaveAt(end, walk); });
    player.on("loaded", [&] { loaded = playState() && playState()->isLoaded(); });
    player.on("savedAgain", [&] {
        SaveDocument again;
        std::string problem;
        EXPECT_TRUE(again.read(1) && PlayState::checkSaved(again, problem)) << problem;
        // The second slot, whatever minute either was written in, is the
        // one the title's load brings back.
        fs::copy_file("savedata/1.sav", "savedata/0.sav", fs::copy_options::overwrite_existing);
    });
    player.on("loadedAgain", [&] { loadedAgain = playState() && playState()->isLoaded(); });
    player.on("fought", [&] { fought = true; });
    driver.setSeed(GameDriver::seedFromEnvironment(20261218));
    player.attach();
    driver.setFrameLimit(30000);
    const int code = driver.run();

    report(walk, end);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(player.failure(), "");
    EXPECT_TRUE(player.finished());
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(loadedAgain);
    EXPECT_TRUE(fought);
    EXPECT_EQ(walk.failures, std::vector<std::string>{});
    // Every number of the save and of "config.ini" is walked: the demo's
    // save holds them all, and the game writes every option.
    for (const Nml::NumberTable* table : Nml::NumberTable::all()) {
        const std::string document = table->document();
        if (document == kSave || document == kConfiguration) {
            for (const Nml::NumberDeclaration& number : table->numbers()) {
                EXPECT_TRUE(walk.found.count(&number)) << document << " " << table->record() << " " << describe(number);
            }
        }
    }
}

// The database's documents as the run folder holds them, or as the test
// has rewritten one; the paths the loads asked for are kept.
std::map<std::string, std::string> gRewritten;
std::set<std::string> gAsked;

bool readRunFolder(const char* path, String& text, int32_t& size)
{
    gAsked.insert(path);
    const auto rewritten = gRewritten.find(path);
    const fs::path file = Tarvik::cp932ToUtf8(path);
    if (rewritten == gRewritten.end() && !fs::is_regular_file(file)) {
        return false;
    }
    const std::string bytes = rewritten != gRewritten.end() ? rewritten->second : readBytes(file);
    size = static_cast<int32_t>(bytes.size());
    text.reset(size + 1);
    text.assign(bytes.c_str());
    return true;
}

struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A failed check thrown back to the test: "refused: ..." for refused data,
// "failed: ..." for a check of the code.
void throwBack(const char* message, Tarvik::Failure failure)
{
    throw Refused(std::string(failure == Tarvik::Failure::Data ? "refused: " : "failed: ") +
                  Tarvik::cp932ToUtf8(message));
}

// The database loaded again from the run folder: empty when it loads, else
// what stopped it, and no database stands.
std::string loadDatabase()
{
    Tarvik::setAssertionHandler(throwBack);
    std::string stopped;
    Database::destroy();
    try {
        Database::create();
    } catch (const Refused& refused) {
        stopped = refused.what();
    }
    Tarvik::setAssertionHandler(nullptr);
    if (!stopped.empty()) {
        Database::destroy();
    }
    return stopped;
}

// A table of a script command's numbers names a record at any depth of its
// documents, where the command stands in a block: of a data document the
// database does not load, as the pictures' elements and a table's nodes
// at any depth are no commands.
bool isScriptTable(const Nml::NumberTable& table)
{
    return std::string(table.record()).rfind("*.", 0) == 0 && std::string(table.document()).rfind("src/data/", 0) == 0;
}

// The reports of loading the document's blocks as the game loads them: its
// "start" and "script", else the whole document.
std::vector<std::string> loadScripts(const Nml::Document& document, const std::string& path,
                                     ScriptHost::PlayState& host)
{
    ScriptLoad::Collector collector;
    ScriptLoad::DocumentScope scope(path.c_str());
    std::vector<const Nml::Element*> blocks;
    for (const char* block : {"start", "script"}) {
        if (const Nml::Element* element = document.findChild(block)) {
            blocks.push_back(element);
        }
    }
    if (blocks.empty()) {
        blocks.push_back(&document.root());
    }
    std::vector<std::string> lines;
    // A number a command hands to a table's reader (a chest a script makes)
    // stops the load as refused data, as in the game.
    Tarvik::setAssertionHandler(throwBack);
    try {
        for (const Nml::Element* block : blocks) {
            Script script;
            script.load(*block, host);
        }
    } catch (const Refused& refused) {
        lines.push_back(refused.what());
    }
    Tarvik::setAssertionHandler(nullptr);
    for (const std::string& line : collector.lines()) {
        lines.push_back(Tarvik::cp932ToUtf8(line));
    }
    return lines;
}

// Each number one past each end of its range where an int holds it, in the
// first record of the document that holds the number, on a copy of its
// text: what the check makes of the copy, or empty when it takes it.
template <class Check>
void eachOnePast(const std::string& kind, const std::string& text, bool (*tableTaken)(const Nml::NumberTable&),
                 std::set<const Nml::NumberDeclaration*>& checked, std::vector<std::string>& failures, Check check)
{
    Nml::Document document;
    if (!document.parse(text.c_str(), false)) {
        failures.push_back(kind + " does not parse");
        return;
    }
    std::set<const Nml::NumberDeclaration*> seen;
    const std::vector<Place> all = places(document, kind);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Nml::NumberDeclaration& number = *all[i].number;
        if (!seen.insert(&number).second) {
            continue;
        }
        bool taken = false;
        for (const Nml::NumberTable* table : Nml::NumberTable::all()) {
            taken = taken || (kind == table->document() && table->find(all[i].attribute->nameText(), number.index) ==
                                                               &number && tableTaken(*table));
        }
        if (!taken) {
            continue;
        }
        checked.insert(&number);
        for (const int64_t past : {int64_t(number.low) - 1, int64_t(number.high) + 1}) {
            if (past < INT32_MIN || past > INT32_MAX) {
                continue;
            }
            Nml::Document copy;
            copy.parse(text.c_str(), false);
            const Place place = places(copy, kind)[i];
            setValue(*place.attribute, number.index, past);
            const std::string stopped = check(copy, Tarvik::cp932ToUtf8(place.attribute->nameText()));
            if (!stopped.empty()) {
                failures.push_back(kind + " " + Tarvik::cp932ToUtf8(place.record->nameText()) + " " +
                                   describe(number) + " at " + std::to_string(past) + ": " + stopped);
            }
        }
    }
}

bool anyTable(const Nml::NumberTable&)
{
    return true;
}

} // namespace

// Each number of the data documents one past each end of its range where an
// int holds it, in the first record that holds the number, refused naming
// the document, the record and the key: the tables the database loads stop
// the load as refused data, one load of the whole database for each, as
// does the music list, and a script command's number in a map document
// gets the script's report.
// Inside one game run, whose engine the pictures' tables draw on: its
// database is loaded again and again in the first frame, under a check the
// test takes over, and the run ends there.
TEST(ExtremesRun, EachNumberOfTheDataOnePastItsEndIsRefused)
{
    GameDriver driver;
    std::set<const Nml::NumberDeclaration*> checked;
    std::set<const Nml::NumberDeclaration*> scripted;
    std::set<const Nml::NumberDeclaration*> listed;
    std::vector<std::string> failures;
    driver.at(1, [&] {
        Nml::setTextSource(readRunFolder);
        const std::string clean = loadDatabase();
        const std::set<std::string> asked = gAsked;
        if (!clean.empty()) {
            failures.push_back("the demo's own data: " + clean);
        }
        for (const std::string& kind : dataKinds()) {
            std::string cp932;
            if (!clean.empty() || !Tarvik::utf8ToCp932Whole(kind, cp932) || !asked.count(cp932)) {
                continue; // not the database's: the field or the music reads it
            }
            eachOnePast(kind, readBytes(driver.folder() / kind), anyTable, checked, failures,
                        [&](const Nml::Document& copy, const std::string& key) -> std::string {
                            String out;
                            copy.toText(out, true);
                            gRewritten[cp932] = out.text();
                            const std::string stopped = loadDatabase();
                            gRewritten.clear();
                            const bool named = stopped.rfind("refused: ", 0) == 0 &&
                                               stopped.find(kind + " record ") != std::string::npos &&
                                               stopped.find("\"" + key + "\"") != std::string::npos;
                            return named ? std::string() : stopped.empty() ? "loads" : stopped;
                        });
        }
        // The game's own database back, for the run's end.
        loadDatabase();
        // The music list, which the music reads whole at its start.
        eachOnePast(BGMTrack::kListPath, readBytes(driver.folder() / BGMTrack::kListPath), anyTable, listed, failures,
                    [&](const Nml::Document& copy, const std::string& key) -> std::string {
                        String out;
                        copy.toText(out, true);
                        gRewritten[BGMTrack::kListPath] = out.text();
                        std::string stopped;
                        Tarvik::setAssertionHandler(throwBack);
                        try {
                            Array2D<BGMTrack> tracks;
                            BGMTrack::loadList(tracks, BGMTrack::kListPath);
                        } catch (const Refused& refused) {
                            stopped = refused.what();
                        }
                        Tarvik::setAssertionHandler(nullptr);
                        gRewritten.clear();
                        const bool named = stopped.rfind("refused: ", 0) == 0 &&
                                           stopped.find(std::string(BGMTrack::kListPath) + " track \"") !=
                                               std::string::npos &&
                                           stopped.find("\"" + key + "\"") != std::string::npos;
                        return named ? std::string() : stopped.empty() ? "loads" : stopped;
                    });
        Nml::setTextSource(nullptr);

        // A new game's play state without its field, which the scripts' loads
        // ask for their declarations only.
        const PlayModes::FieldSiteMaker maker = PlayModes::fieldSiteMaker();
        PlayModes::setFieldSiteMaker(nullptr);
        {
            PlayState state;
            for (const std::string& kind : dataKinds()) {
                std::string cp932;
                if (Tarvik::utf8ToCp932Whole(kind, cp932) && asked.count(cp932)) {
                    continue; // the database's, checked above
                }
                for (const fs::path& path : documentsOf(driver.folder(), kind)) {
                    std::string document;
                    Tarvik::utf8ToCp932Whole(fs::relative(path, driver.folder()).string(), document);
                    const std::string utf8 = fs::relative(path, driver.folder()).string();
                    eachOnePast(kind, readBytes(path), isScriptTable, scripted, failures,
                                [&](const Nml::Document& copy, const std::string& key) -> std::string {
                                    const std::vector<std::string> lines =
                                        loadScripts(copy, document, state.scriptHost());
                                    for (const std::string& line : lines) {
                                        if (line.find(utf8 + " ") != std::string::npos &&
                                            line.find(": " + key + " ") != std::string::npos) {
                                            return std::string();
                                        }
                                    }
                                    return lines.empty() ? "loads" : lines.front();
                                });
                }
            }
        }
        PlayModes::setFieldSiteMaker(maker);
    });
    driver.setFrameLimit(2);
    EXPECT_EQ(driver.run(), 0);
    std::printf("%zu numbers of the database's documents, %zu of the map scripts and %zu of the music list "
                "checked one past each end\n",
                checked.size(), scripted.size(), listed.size());
    EXPECT_EQ(failures, std::vector<std::string>{});
}

TEST(ExtremesRun, TheGamePlaysWithEveryNumberAtTheLowerEndOfItsRange)
{
    play(End::Lower);
}

TEST(ExtremesRun, TheGamePlaysWithEveryNumberAtTheUpperEndOfItsRange)
{
    play(End::Upper);
}
