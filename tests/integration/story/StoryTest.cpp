#include "GameDriver.h"
#include "ShotReference.h"
#include "StoryPlayer.h"
#include "TitlePlayer.h"

#include "battle/Battle.h"
#include "battle/Unit.h"
#include "database/Database.h"
#include "database/LinkTable.h"
#include "database/Site.h"
#include "database/SiteTable.h"
#include "database/ToolTable.h"
#include "field/site/FieldSite.h"
#include "flow/Sequence.h"
#include "flow/destination/DestinationChoice.h"
#include "flow/play/EnergyMeter.h"
#include "flow/play/PlayState.h"
#include "foundation/Nml/Document.h"
#include "foundation/configuration/Buttons.h"
#include "foundation/save/SaveDocument.h"
#include "foundation/save/SaveServices.h"
#include "foundation/text/Number.h"
#include "interface/menu/Widget.h"
#include "member/Member.h"
#include "script/Script.h"
#include "script/ScriptLoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

::PlayState* playState()
{
    Sequence* sequence = Sequence::instance();
    ScriptHost::PlayState* view = sequence ? sequence->playState() : nullptr;
    return view ? view->owner() : nullptr;
}

FieldSite* site()
{
    ::PlayState* state = playState();
    return state ? dynamic_cast<FieldSite*>(state->site()) : nullptr;
}

// Every map file the world names: the sites' own, and both ends of every
// passage.
std::set<std::string> mapFiles()
{
    const Database& database = *Database::instance();
    std::set<std::string> files;
    for (int32_t i = 0; i < database.sites().count(); ++i) {
        files.insert(database.sites().at(i)->file.text());
    }
    for (int32_t i = 0; i < database.links().count(); ++i) {
        const Database::MapPoint& point = *database.links().pointAt(i);
        files.insert(point.path.text());
        for (int32_t k = 0; k < point.links.count(); ++k) {
            if (point.links.at(k)->file.length() > 0) {
                files.insert(point.links.at(k)->file.text());
            }
        }
    }
    return files;
}

// Every map document holds its two scripts, and every command in them is
// one the game makes: a keyword no layer registered, a missing attribute or
// a name the database lacks is reported when the script loads.
TEST(StoryData, EveryMapDocumentLoadsItsScriptsWithoutAReport)
{
    GameDriver driver;
    TitlePlayer title(driver);
    title.choose(0);
    std::vector<std::string> problems;
    std::string reports;
    int files = 0;
    bool checked = false;
    driver.everyFrame([&](int) {
        ::PlayState* state = playState();
        if (!state || checked) {
            return;
        }
        checked = true;
        for (const std::string& file : mapFiles()) {
            ++files;
            const std::string path = std::string(FieldSite::kMapFolder) + file + ".txt";
            ScriptLoad::DocumentScope scope(path.c_str());
            Nml::Document document;
            document.load(path.c_str());
            for (const char* block : {"script", "start"}) {
                const Nml::Element* element = document.findChild(block);
                if (!element) {
                    problems.push_back(file + " has no " + block);
                    continue;
                }
                Script script;
                script.load(*element, state->scriptHost());
            }
        }
    });
    driver.setFrameLimit(title.next() + 120);
    // A keyword that no layer made is reported the first time any script
    // names it, so the whole run is heard, the first map's loading too.
    testing::internal::CaptureStderr();
    const int code = driver.run();
    reports = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(checked) << "no game began";
    EXPECT_GE(files, 4);
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(reports.find("Script :"), std::string::npos) << reports;
}

// A map the party can come to and the site it stands in there, with the
// cell number it arrives on.
struct Reached {
    const Database::Site* site = nullptr;
    std::string file;
    int32_t arrival = 0;
};

// Every map the party can walk to, as the loaded field sees its ways on: from
// each site's own map, every link that the map's document and the database
// give it, followed until nothing new comes up. Leaves the field on the last.
std::vector<Reached> walkEveryMap(FieldSite& field)
{
    std::vector<Reached> reached;
    auto offer = [&](const Database::Site* site, const char* file, int32_t arrival) {
        for (const Reached& seen : reached) {
            if (seen.file == file) {
                return;
            }
        }
        reached.push_back(Reached{site, file, arrival});
    };
    const Database::SiteTable& sites = Database::instance()->sites();
    for (int32_t i = 0; i < sites.count(); ++i) {
        offer(sites.at(i), sites.at(i)->file.text(), sites.at(i)->position);
    }
    for (std::size_t next = 0; next < reached.size(); ++next) {
        const Reached now = reached[next];
        field.loadMap(now.site, now.file.c_str(), false);
        for (const Database::LinkList* links : {&field.links(), field.fileLinks()}) {
            for (int32_t k = 0; links && k < links->count(); ++k) {
                const Database::Link& link = *links->at(k);
                if (link.file.length() > 0) {
                    offer(link.site ? link.site : now.site, link.file.text(), link.destination);
                }
            }
        }
    }
    return reached;
}

// A save made on any map the party can reach loads back from its slot onto
// that map; a slot refused for what it holds says why in the log.
TEST(StoryData, ASaveMadeOnEveryMapThePartyReachesLoadsBack)
{
    GameDriver driver;
    TitlePlayer title(driver);
    title.choose(0);
    std::vector<Reached> reached;
    std::vector<std::string> refused;
    std::string damagedLoads = "not tried";
    bool checked = false;
    driver.everyFrame([&](int) {
        ::PlayState* state = playState();
        FieldSite* field = site();
        if (!field || checked) {
            return;
        }
        checked = true;
        reached = walkEveryMap(*field);
        for (const Reached& map : reached) {
            field->loadMap(map.site, map.file.c_str(), false);
            field->placePlayerAt(map.arrival);
            SaveDocument save;
            save.build(*state);
            ::PlayState* loaded = nullptr;
            if (save.write(1) && save.read(1)) {
                loaded = SaveServices::newPlayState(save.root());
            }
            const FieldSite* back = loaded ? dynamic_cast<const FieldSite*>(loaded->site()) : nullptr;
            if (!back || map.file != back->mapFile().text() || !back->player()) {
                refused.push_back(map.file);
            }
            delete loaded;
        }
        SaveDocument damaged;
        damaged.build(*state);
        Nml::Attribute& file = *damaged.root().findChild("field")->findAttribute("file");
        file.clear();
        file.set("file", "world/nowhere");
        damagedLoads = SaveServices::newPlayState(damaged.root()) ? "loads" : "refused";
    });
    driver.setFrameLimit(title.next() + 60);
    testing::internal::CaptureStderr();
    const int code = driver.run();
    const std::string reports = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(checked) << "no game began";
    std::vector<std::string> files;
    for (const Reached& map : reached) {
        files.push_back(map.file);
    }
    // The ruins lie beyond the wood, through a link of the wood's own map.
    EXPECT_NE(std::find(files.begin(), files.end(), "world/forest2"), files.end());
    EXPECT_GE(files.size(), 7u);
    EXPECT_TRUE(refused.empty()) << refused.front();
    EXPECT_EQ(damagedLoads, "refused");
    EXPECT_NE(reports.find("the field names an unknown map file: world/nowhere"), std::string::npos) << reports;
}

// The parts of a save that the runs compare: the variables and flags, the
// bag and the party, each as compact text.
struct Kept {
    std::string flags;
    std::string bag;
    std::string party;
    // The integer variables among the flags, by name.
    std::map<std::string, int32_t> integers;

    bool operator==(const Kept&) const = default;
};

void PrintTo(const Kept& kept, std::ostream* out)
{
    *out << kept.flags << ' ' << kept.bag << ' ' << kept.party;
}

Kept keptOf(const Nml::Element& root)
{
    Kept kept;
    auto text = [&](const char* name) {
        std::string out;
        if (const Nml::Element* element = root.findChild(name)) {
            element->write(out, -1);
        }
        return out;
    };
    kept.flags = text("flag");
    kept.bag = text("bag");
    kept.party = text("party");
    const Nml::Element* flags = root.findChild("flag");
    if (const Nml::Element* integers = flags ? flags->findChild("integer") : nullptr) {
        for (int32_t i = 0; i < integers->attributeCount(); ++i) {
            const Nml::Attribute& integer = *integers->attribute(i);
            int32_t value = 0;
            EXPECT_EQ(readNumber(&value, nullptr, integer.value(0)), NumberProblem::None) << integer.nameText();
            kept.integers[integer.nameText()] = value;
        }
    }
    return kept;
}

// What the running play state would save now.
Kept keptNow()
{
    ::PlayState* state = playState();
    if (!state) {
        return Kept();
    }
    Nml::Document document;
    state->save(document);
    return keptOf(document);
}

// What the slot's file holds, read as the title's load reads it.
Kept keptInSlot(int32_t slot)
{
    SaveDocument document;
    return document.read(slot) ? keptOf(document) : Kept();
}

std::string mapFileNow()
{
    FieldSite* field = site();
    return field ? field->mapFile().text() : "";
}

// The party's cell on the field, or (-1, -1) off it.
std::pair<int32_t, int32_t> cellNow()
{
    FieldSite* field = site();
    return field ? std::make_pair(field->player()->x(), field->player()->y()) : std::make_pair(-1, -1);
}

// A save the run makes: what the play state would save at the mark, what
// the slot's file then holds, and the map and cell it was made on.
struct SavePoint {
    Kept live;
    Kept inSlot;
    std::string map;
    std::pair<int32_t, int32_t> cell;
};

void recordSave(StoryPlayer& player, const char* mark, int32_t slot, SavePoint& point)
{
    player.on(mark, [&point, slot] {
        point.live = keptNow();
        point.inSlot = keptInSlot(slot);
        point.map = mapFileNow();
        point.cell = cellNow();
    });
}

// The driver plays the file to its end with the runs' seed, the one in
// TARVIK_STORY_SEED when it is set: a run passes with any. No script of the
// run reports a problem.
void play(GameDriver& driver, StoryPlayer& player)
{
    const int32_t seed = GameDriver::seedFromEnvironment(20261217);
    driver.setSeed(seed);
    player.attach();
    driver.setFrameLimit(60000);
    testing::internal::CaptureStderr();
    const int code = driver.run();
    const std::string reports = testing::internal::GetCapturedStderr();
    std::printf("seed %d: %d random fights broke in, %d lost fights tried again\n", static_cast<int>(seed),
                player.brokenIn(), player.retries());
    EXPECT_EQ(code, 0);
    EXPECT_EQ(player.failure(), "") << "seed " << seed;
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(reports.find("Script :"), std::string::npos) << reports;
}

int32_t integerNow(const char* name)
{
    ::PlayState* state = playState();
    return state ? state->variables().integerValue(name) : -1;
}

int32_t bagCountNow(const char* tool)
{
    ::PlayState* state = playState();
    return state ? state->bag().count(Database::instance()->tools().find(tool)) : -1;
}

// The screenshots the file names, each against its reference.
void expectShotsLookRight(const GameDriver& driver, const StoryPlayer& player)
{
    for (const std::string& shot : player.shots()) {
        expectShotLooksLike(driver, shot, STORY_REFERENCE_DIR, shot);
    }
}

// The story from the title, as the presses file plays it: the elder's talk,
// the chest with the inn's key and the crate's money, the inn, its shop
// and the camp, a save, the title's load of it, the world map and
// 風見の原; a random fight fled there and its watcher beaten, アルト
// joining in the village, a camp save in 霧の森, the ruins' far end,
// 古き祠's lord beaten and the ending's clear save. Then, as the third
// run, the title's load of that save begins the next loop: in the same
// program, so that the story is played once and a shard of the program
// holds all it needs.
TEST(StoryRun, FromTheTitleThroughTheStory)
{
    GameDriver driver;
    StoryPlayer player(driver, STORY_PRESSES);
    ASSERT_EQ(player.failure(), "");
    std::string speaker;
    std::string innFile;
    int32_t herbs = -1;
    int32_t money = -1;
    bool campOpen = false;
    bool worldMap = false;
    SavePoint saved;
    Kept loaded;
    bool fromSave = false;
    std::string loadedMap;
    std::string arrivedAt;
    player.on("talk", [&] { speaker = playState()->talkWindow().currentSpeaker(); });
    player.on("inn", [&] { innFile = mapFileNow(); });
    player.on("bought", [&] {
        herbs = bagCountNow("薬草");
        money = integerNow("score");
    });
    player.on("camp", [&] { campOpen = playState()->campMenu() != nullptr; });
    recordSave(player, "saved", 0, saved);
    player.on("loaded", [&] {
        loaded = keptNow();
        fromSave = playState()->isLoaded();
        loadedMap = mapFileNow();
    });
    player.on("world", [&] { worldMap = playState()->destination() != nullptr; });
    player.on("arrived", [&] { arrivedAt = mapFileNow(); });
    int32_t result = -2;
    int32_t escapes = -1;
    player.on("fled", [&] {
        result = integerNow("battleResult");
        escapes = integerNow("escapeCount");
    });
    int32_t forestOpenAlone = -1;
    player.on("watcher", [&] { forestOpenAlone = integerNow("霧の森.出現"); });
    int32_t forestOpen = -1;
    std::string joinedParty;
    player.on("joined", [&] {
        joinedParty = keptNow().party;
        forestOpen = integerNow("霧の森.出現");
    });
    int32_t forestTurn = -1;
    player.on("forestTurned", [&] { forestTurn = site()->angle(); });
    SavePoint forest;
    recordSave(player, "forestSaved", 1, forest);
    std::string shrineFile;
    int32_t shrineOpen = -1;
    player.on("shrine", [&] {
        shrineFile = mapFileNow();
        shrineOpen = integerNow("古き祠.出現");
        // No fight of the run puts a tool on sale (a fallen enemy's
        // material does that, at first one time in twenty), so the run
        // puts one on sale itself, for the next loop to keep.
        playState()->variables().integer("onSale.鉄の剣") = 1;
    });
    SavePoint clear;
    recordSave(player, "cleared", 2, clear);
    Kept newGame;
    Kept nextLoop;
    std::string nextLoopFile;
    player.on("newGame", [&] { newGame = keptNow(); });
    player.on("nextLoop", [&] {
        nextLoop = keptNow();
        nextLoopFile = mapFileNow();
    });
    play(driver, player);

    EXPECT_NE(speaker.find("村長"), std::string::npos) << speaker;
    EXPECT_EQ(innFile, "world/inn");
    EXPECT_EQ(herbs, 2) << "the crate's herb and the one bought";
    EXPECT_EQ(money, 62) << "the 20 yen of a new game and the crate's 50 less the herb's 8";
    EXPECT_TRUE(campOpen);
    // The first save: the chapter's flags and log, the key and the herbs,
    // the heroine alone.
    for (const char* part : {"村長と話した;", "宿の扉が開いた;", "風見の原.出現 1;", "score 62;"}) {
        EXPECT_NE(saved.inSlot.flags.find(part), std::string::npos) << part << " in " << saved.inSlot.flags;
    }
    EXPECT_EQ(saved.inSlot.bag, "bag{薬草 2;宿の鍵 1;}");
    EXPECT_NE(saved.inSlot.party.find("member 旅人ロウネ,"), std::string::npos) << saved.inSlot.party;
    EXPECT_EQ(saved.inSlot, saved.live);
    EXPECT_TRUE(fromSave);
    EXPECT_EQ(loadedMap, "world/inn");
    EXPECT_EQ(loaded, saved.live);
    EXPECT_TRUE(worldMap);
    EXPECT_EQ(arrivedAt, "world/field");
    EXPECT_EQ(result, 0) << "the random fight was fled";
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(forestOpenAlone, 0) << "霧の森 is not offered to the heroine alone";
    EXPECT_EQ(forestOpen, 1) << "アルト's joining opens 霧の森";
    EXPECT_NE(joinedParty.find("member 剣士アルト,"), std::string::npos) << joinedParty;
    EXPECT_EQ(forestTurn, FieldSite::kStartAngle - 2) << "the shot forestTurned, two turns down from the start";
    // The second save, from the camp in 霧の森: the first chapter over,
    // アルト in the party, the watcher's herb in the bag.
    EXPECT_EQ(forest.map, "world/forest");
    for (const char* part : {"風見の原の見張りを倒した;", "アルトと出会った;", "霧の森.出現 1;", "escapeCount 1;"}) {
        EXPECT_NE(forest.inSlot.flags.find(part), std::string::npos) << part << " in " << forest.inSlot.flags;
    }
    EXPECT_EQ(forest.inSlot.bag, "bag{薬草 3;宿の鍵 1;}");
    EXPECT_NE(forest.inSlot.party.find("member 旅人ロウネ,"), std::string::npos) << forest.inSlot.party;
    EXPECT_NE(forest.inSlot.party.find("member 剣士アルト,"), std::string::npos) << forest.inSlot.party;
    EXPECT_EQ(forest.inSlot, forest.live);
    EXPECT_EQ(shrineOpen, 1) << "the ruins' far end opens 古き祠";
    EXPECT_EQ(shrineFile, "world/shrine");
    // The third save, the ending's: the clear flag, the lord's fall, the
    // ring from the altar's box, アルト gone home.
    for (const char* part : {"clear 1;", "loop 0;", "onSale.鉄の剣 1;", "森の主を鎮めた;"}) {
        EXPECT_NE(clear.inSlot.flags.find(part), std::string::npos) << part << " in " << clear.inSlot.flags;
    }
    EXPECT_NE(clear.inSlot.bag.find("守りの指輪 1;"), std::string::npos) << clear.inSlot.bag;
    EXPECT_NE(clear.inSlot.party.find("member 旅人ロウネ,"), std::string::npos) << clear.inSlot.party;
    EXPECT_EQ(clear.inSlot.party.find("member 剣士アルト,"), std::string::npos) << clear.inSlot.party;
    EXPECT_EQ(clear.inSlot, clear.live);
    // The next loop, once the waking clearing's light has spoken, stands
    // where the run's new game stood then: the same party and bag, and
    // every integer as it was then but loop, which counts the clear, and
    // the other inheritable ones (the shop's stock), kept from the save.
    EXPECT_EQ(nextLoopFile, "world/opening");
    EXPECT_EQ(nextLoop.party, newGame.party);
    EXPECT_EQ(nextLoop.bag, newGame.bag);
    std::map<std::string, int32_t> expected = newGame.integers;
    for (const auto& [name, value] : clear.inSlot.integers) {
        if (name == "loop") {
            expected[name] = value + 1;
        } else if (name.rfind("onSale.", 0) == 0) {
            expected[name] = value;
        }
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(nextLoop.integers, expected);
    expectShotsLookRight(driver, player);
}

// The world map's 目覚めの野 from a new game: the clearing's start script
// places the speaking light in the play state's scene set and holds it with
// its sleep and talk; once the script has run to its end the scene set is
// empty again, the light's words are in the log and its flag is on.
TEST(StoryRun, TheWakingClearingShowsItsLightOnlyWhileItsStartScriptRuns)
{
    GameDriver driver;
    StoryPlayer player(driver, STORY_WAKING_PRESSES);
    ASSERT_EQ(player.failure(), "");
    int32_t placedWhileRunning = 0;
    int startFrames = 0;
    int32_t placedAfter = -1;
    driver.everyFrame([&](int) {
        FieldSite* field = site();
        if (!field || std::string(field->mapFile().text()) != "world/opening") {
            return;
        }
        const int32_t placed = playState()->sceneSet().placedCount();
        if (field->startScript()) {
            ++startFrames;
            placedWhileRunning = std::max(placedWhileRunning, placed);
        } else {
            placedAfter = placed;
        }
    });
    std::string saved;
    driver.everyFrame([&](int) {
        if (player.finished() && saved.empty()) {
            Nml::Document document;
            playState()->save(document);
            String text;
            document.toText(text, false);
            saved = text.text();
        }
    });
    play(driver, player);

    EXPECT_GT(startFrames, 150) << "the light's script held the scene for its sleep and talk";
    EXPECT_EQ(placedWhileRunning, 1);
    EXPECT_EQ(placedAfter, 0);
    for (const char* part : {"光の声を聞いた;", "log{目覚めの野で光の声を聞いた;}", "file world/opening;",
                             "site オープニング;"}) {
        EXPECT_NE(saved.find(part), std::string::npos) << part << " in " << saved;
    }
    expectShotsLookRight(driver, player);
}

// A new player's first minutes: every camp screen in the waking clearing,
// the formation changed, a walk into its corner, the camera turned and back,
// the signpost read, then the village's elder. The process once died in the
// village after these steps; the game must go on.
TEST(StoryRun, EveryCampScreenInTheClearingThenTheVillage)
{
    GameDriver driver;
    StoryPlayer player(driver, STORY_DIR "/village-crash.txt");
    ASSERT_EQ(player.failure(), "");
    std::pair<int32_t, int32_t> corner;
    player.on("corner", [&] { corner = cellNow(); });
    std::pair<int32_t, int32_t> read;
    player.on("read", [&] { read = cellNow(); });
    bool inTheVillage = false;
    player.on("after", [&] { inTheVillage = site() && std::string(site()->mapFile().text()) == "world/town"; });
    play(driver, player);
    // The north edge and a tree stopped the walk in the clearing's corner;
    // the signpost was read from the cell north of it.
    EXPECT_EQ(corner, std::make_pair(3, 5));
    EXPECT_EQ(read, std::make_pair(3, 2));
    EXPECT_TRUE(inTheVillage);
}

// The README's route, word for word, from the title through the village and
// its inn, where the keeper's herb is bought, to 風見の原, whose wayside
// shrine saves, and its watcher, beaten by x on what every menu opens on;
// back in the village アルト joins, and the world map leads on to 霧の森.
TEST(StoryRun, TheReadmesRouteLeadsFromTheTitleThroughTheWatcherToTheMistyWood)
{
    GameDriver driver;
    StoryPlayer player(driver, STORY_DIR "/readme.txt");
    ASSERT_EQ(player.failure(), "");
    std::string innMap;
    std::string fieldMap;
    player.on("inn", [&] { innMap = site() ? site()->mapFile().text() : ""; });
    player.on("field", [&] { fieldMap = site() ? site()->mapFile().text() : ""; });
    int32_t herbs = -1;
    int32_t money = -1;
    player.on("bought", [&] {
        herbs = bagCountNow("薬草");
        money = integerNow("score");
    });
    SavePoint saved;
    recordSave(player, "saved", 0, saved);
    // The encounter roll's count of steps far past its threshold: a random
    // fight breaks in on the walk to the watcher, which the run fights and
    // walks on from. The watcher's first fight is then lost, and the run
    // goes back to the shrine's save and tries again.
    bool meadow = false;
    player.on("meadow", [&] {
        if (!meadow) {
            meadow = true;
            playState()->variables().integer("encounter") = 1000;
        }
    });
    bool fighting = false;
    bool watcherLost = false;
    player.on("watcher", [&] {
        Battle* fight = playState() ? dynamic_cast<Battle*>(playState()->battle()) : nullptr;
        if (fight && !watcherLost) {
            watcherLost = true;
            fight->over(-1);
            return;
        }
        fighting = fight != nullptr;
    });
    // The energy box's figure: the last the watcher's drain showed, and the
    // camp's once its lines are read.
    const auto percent = [](int32_t energy) {
        return static_cast<int32_t>(static_cast<float>(energy) / static_cast<float>(playState()->maxEnergy()) * 100.0f);
    };
    int32_t drainShown = -1;
    int32_t campShown = -1;
    int32_t forestOpenAlone = -1;
    player.on("beaten", [&] {
        forestOpenAlone = integerNow("霧の森.出現");
        campShown = percent(std::max(integerNow("energy"), 0));
    });
    int32_t forestOpen = -1;
    std::string joinedParty;
    player.on("joined", [&] {
        joinedParty = keptNow().party;
        forestOpen = integerNow("霧の森.出現");
    });
    std::string forestMap;
    player.on("forest", [&] { forestMap = mapFileNow(); });
    // The wood's fight: アルト with no SP left, as after a few 技.
    bool spent = false;
    int32_t fightResult = 0;
    driver.everyFrame([&](int) {
        ::PlayState* state = playState();
        if (state && fighting && campShown < 0 && state->energyMeter().pending() != 0) {
            drainShown = percent(state->energyMeter().shownEnergy());
        }
        Battle* fight = state && !forestMap.empty() ? dynamic_cast<Battle*>(state->battle()) : nullptr;
        if (!fight) {
            return;
        }
        for (List<Unit>::Iterator i(fight->units); !i.atEnd() && !spent; i.next()) {
            if (i.current()->side == 0 && std::string(i.current()->member->name().text()) == "アルト") {
                i.current()->sp = 0;
                state->variables().integer("battleResult") = 0;
                spent = true;
            }
        }
    });
    player.on("fought", [&] { fightResult = integerNow("battleResult"); });
    play(driver, player);
    EXPECT_GE(player.brokenIn(), 1) << "the random fight on the way to the watcher";
    EXPECT_GE(player.retries(), 1) << "the watcher's lost fight";
    EXPECT_EQ(innMap, "world/inn");
    EXPECT_EQ(herbs, 1) << "the herb bought with the money a new game starts with";
    EXPECT_EQ(money, 12);
    EXPECT_EQ(saved.map, "world/field") << "the wayside shrine's record";
    EXPECT_EQ(saved.inSlot, saved.live);
    EXPECT_EQ(fieldMap, "world/field");
    EXPECT_TRUE(fighting);
    EXPECT_EQ(forestOpenAlone, 0) << "霧の森 is not offered to the heroine alone";
    EXPECT_EQ(forestOpen, 1) << "アルト's joining opens 霧の森";
    // The fall ends the first chapter, whose larger tank starts full: the
    // figure the player sees next is never below the drain's last one.
    EXPECT_GT(drainShown, 90) << "the watcher's drain is small";
    EXPECT_EQ(campShown, 100);
    EXPECT_NE(joinedParty.find("member 剣士アルト,"), std::string::npos) << joinedParty;
    EXPECT_EQ(forestMap, "world/forest");
    EXPECT_TRUE(spent);
    EXPECT_NE(fightResult, 0) << "the fight in the wood ran to its end, won or lost";
}

// The world map offering 風見の原 and 霧の森, the party sent to the
// arrival (cell 8) of one of 霧の森's maps.
void sendIntoTheWood(const char* map)
{
    for (const char* opened : {"風見の原.出現", "霧の森.出現"}) {
        playState()->variables().integer(opened) = 1;
    }
    site()->requestMapChange(Database::instance()->sites().find("霧の森"), map, 8);
}

// At the ruins' far end the wisp's two lines are read as a player reads
// them, one press on each once it is shown whole, and the notice that says
// where the way now leads waits for a press that only closes it. The press
// that closed it is held on, and down with it as a walk's press would be,
// onto the world map, and up is tapped there under its fade in: the world
// map opens on its first row, 目覚めの野, and none of it moves the cursor
// or chooses, so the list waits for a press of its own.
TEST(StoryRun, TheWispsTalkWaitsForItsOwnCloseAndTheWorldMapTakesNoPressFromBefore)
{
    GameDriver driver;
    StoryPlayer player(driver, STORY_DIR "/ruins.txt");
    ASSERT_EQ(player.failure(), "");
    player.on("ruins", [] { sendIntoTheWood("world/forest2"); });
    bool reading = false;
    int nextPress = 0;
    int lines = 0;
    int closed = 0;
    int noticeFrames = 0;
    int heldFrames = 0;
    int choiceFrames = 0;
    int32_t furthest = -1;
    std::string firstRow;
    std::string map;
    player.on("wisp", [&] { reading = true; });
    driver.everyFrame([&](int frame) {
        ::PlayState* state = playState();
        if (!reading || !state) {
            return;
        }
        const TalkWindow::TextBox& box = state->talkWindow().box();
        if (box.isVisible() && box.isAwaiting() && box.typed() >= TalkWindow::kWhole && frame >= nextPress) {
            ++lines;
            driver.press(Buttons::kDecide, frame + 1);
            nextPress = frame + 3;
        }
        if (state->messageCount() > 0 && closed == 0 && ++noticeFrames == 30) {
            // Shown a while, as the player reads it, before the one press.
            closed = frame + 1;
        }
        const auto* choice = dynamic_cast<const DestinationChoice*>(state->destination());
        if (closed > 0 && (!choice || choiceFrames < 3)) {
            driver.hold(Buttons::kDecide, frame + 1);
            driver.hold(Buttons::kDown, frame + 1);
        }
        if (choice && choiceFrames == 0) {
            // Taps while the world map is still dark under its fade in.
            driver.pressRepeatedly(Buttons::kUp, frame + 6, 4, 2);
        }
        if (choice) {
            ++choiceFrames;
            heldFrames += Buttons::isOn(Buttons::kDown) ? 1 : 0;
            furthest = std::max(furthest, choice->menu().cursor());
            if (const auto* row = dynamic_cast<const Widget::Text*>(choice->menu().widget(0))) {
                firstRow = row->text().text();
            }
        }
        map = mapFileNow();
    });
    play(driver, player);
    EXPECT_EQ(lines, 2) << "the wisp's two lines, each read with one press";
    EXPECT_GT(closed, 0) << "the notice of the way";
    EXPECT_GT(heldFrames, 1) << "x and down still held on the world map";
    EXPECT_GT(choiceFrames, 300);
    EXPECT_EQ(firstRow, "目覚めの野");
    EXPECT_EQ(furthest, 0) << "the cursor stayed on 目覚めの野";
    EXPECT_EQ(map, "") << "the world map still waits for a choice";
}

// From the wood's arrival, a player who tries the nearest cell he has not
// stood on, reads every line and on the world map takes the place a line
// named finds 古き祠 within five minutes of the game's frames: the bridge
// takes him from either bank, the dead ends hold something, the stranger
// where the ruins' way turns stands to be spoken to and the way on is told.
// The fights of the wood are left out: they cost the same on any way.
TEST(StoryRun, ANewPlayerFindsTheOldShrineFromTheWoodsArrivalUnaided)
{
    GameDriver driver;
    StoryPlayer player(driver, STORY_DIR "/wood.txt");
    ASSERT_EQ(player.failure(), "");
    player.on("wood", [] {
        playState()->variables().flagOn("風見の原の見張りを倒した");
        playState()->party().addMember("剣士アルト");
        sendIntoTheWood("world/forest");
    });
    int arrived = 0;
    int reached = 0;
    std::string shrine;
    player.on("arrived", [&] { arrived = driver.frames(); });
    player.on("shrine", [&] {
        reached = driver.frames();
        shrine = mapFileNow();
    });
    driver.everyFrame([&](int) {
        if (::PlayState* state = playState()) {
            state->variables().integer("encounter") = 0;
        }
    });
    play(driver, player);
    std::printf("古き祠 reached %d frames after the wood's arrival\n", reached - arrived);
    EXPECT_EQ(shrine, "world/shrine");
}

// A new game goes out to 風見の原, writes the record at the wayside shrine
// by its path and loses its first fight there, the heroine only catching
// her breath: the game over returns to the title, whose load brings back
// the field by the shrine as it was saved.
TEST(StoryRun, ALostFightEndsAtTheTitleWhoseLoadBringsBackTheFieldsSave)
{
    GameDriver driver;
    StoryPlayer player(driver, STORY_DIR "/losing.txt");
    ASSERT_EQ(player.failure(), "");
    SavePoint saved;
    recordSave(player, "saved", 0, saved);
    int32_t result = 0;
    driver.everyFrame([&](int) {
        ::PlayState* state = playState();
        if (state && state->battle()) {
            result = state->variables().integerValue("battleResult");
        }
    });
    Kept loaded;
    bool fromSave = false;
    std::string loadedMap;
    std::pair<int32_t, int32_t> loadedCell;
    player.on("loaded", [&] {
        loaded = keptNow();
        fromSave = playState()->isLoaded();
        loadedMap = mapFileNow();
        loadedCell = cellNow();
    });
    play(driver, player);

    EXPECT_EQ(saved.map, "world/field");
    EXPECT_EQ(saved.cell, std::make_pair(3, 2)) << "beside the shrine";
    EXPECT_NE(saved.inSlot.flags.find("村長と話した;"), std::string::npos) << saved.inSlot.flags;
    EXPECT_EQ(saved.inSlot.flags, saved.live.flags);
    EXPECT_EQ(result, -1) << "the fight was lost";
    EXPECT_TRUE(fromSave);
    EXPECT_EQ(loadedMap, "world/field");
    EXPECT_EQ(loadedCell, saved.cell);
    EXPECT_EQ(loaded, saved.live);
}

} // namespace
