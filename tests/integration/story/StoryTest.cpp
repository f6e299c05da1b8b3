#include "GameDriver.h"
#include "ShotReference.h"
#include "StoryPlayer.h"
#include "TitlePlayer.h"

#include "field/site/FieldSite.h"
#include "flow/Sequence.h"
#include "flow/play/PlayState.h"
#include "foundation/Nml/Document.h"
#include "foundation/configuration/Buttons.h"
#include "foundation/database/Database.h"
#include "foundation/database/LinkTable.h"
#include "foundation/database/Site.h"
#include "foundation/database/SiteTable.h"
#include "foundation/save/SaveDocument.h"
#include "script/Script.h"
#include "script/ScriptLoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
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

// The player of the story run, read from the presses file: one press a line,
// the frame and the button's name, held for one frame; "shot NAME" lines
// name the frames whose screenshots are compared, and "end" a last frame
// with nothing to press.
struct Presses {
    std::vector<std::pair<int, int32_t>> presses;
    std::vector<std::pair<int, std::string>> shots;
    int last = 0;
};

Presses readPresses(const char* path)
{
    const std::pair<const char*, int32_t> names[] = {
        {"up", Buttons::kUp},         {"right", Buttons::kRight},   {"down", Buttons::kDown},
        {"left", Buttons::kLeft},     {"decide", Buttons::kDecide}, {"cancel", Buttons::kCancel},
    };
    Presses read;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find("//"));
        std::istringstream words(line);
        int frame = 0;
        std::string what;
        if (!(words >> frame >> what)) {
            continue;
        }
        read.last = std::max(read.last, frame);
        if (what == "end") {
            continue;
        }
        if (what == "shot") {
            std::string name;
            words >> name;
            read.shots.emplace_back(frame, name);
            continue;
        }
        bool known = false;
        for (const auto& name : names) {
            if (what == name.first) {
                read.presses.emplace_back(frame, name.second);
                known = true;
            }
        }
        if (!known) {
            ADD_FAILURE() << path << ": no button named " << what;
        }
    }
    return read;
}

// The runs' seed, the presses and the screenshots of a presses file, queued
// on the driver before it runs.
void queuePresses(GameDriver& driver, const Presses& presses)
{
    driver.setSeed(20261215);
    for (const auto& press : presses.presses) {
        driver.press(press.second, press.first);
    }
    for (const auto& shot : presses.shots) {
        driver.screenshot(shot.first, shot.second + ".bmp");
    }
}

// What the player saw at a shot, in blocks of 20 x 20 pixels, against the
// reference made from a run and looked at; a differing run leaves its
// blocks as <name>.actual.ppm in the run folder (GAME_DRIVER_KEEP=1).
void expectLooksLike(const GameDriver& driver, const std::string& name)
{
    const GameDriver::Image shot = driver.readImage(name + ".bmp");
    ASSERT_EQ(shot.width, 800) << name;
    const GameDriver::Image blocks = shot.shrunk(20);
    const GameDriver::Image reference =
        GameDriver::Image::readPpm(std::string(STORY_REFERENCE_DIR) + "/" + name + ".ppm");
    const int differing = blocks.differingPixels(reference, 24);
    if (differing > 12) {
        blocks.writePpm((driver.folder() / (name + ".actual.ppm")).string());
    }
    EXPECT_LE(differing, 12) << name << ": of " << blocks.width * blocks.height << " blocks";
}

// The first chapter from the title: 開始, the waking clearing's light, the
// world map and the village's square; the elder's talk, the chest with the
// inn's key, the key door and the inn; back out through the north gate
// onto the world map and back to the village. The
// game random is seeded and the presses come from a file, so every run is
// the same; at the end the play state's save holds what the chapter gave.
TEST(StoryRun, FromTheTitleThroughTheVillageToTheWorldMapAndBack)
{
    const Presses presses = readPresses(STORY_PRESSES);
    ASSERT_FALSE(presses.presses.empty());
    GameDriver driver;
    queuePresses(driver, presses);
    std::string speaker;
    std::string innFile;
    bool worldMap = false;
    std::string saved;
    std::string reports;
    for (const auto& shot : presses.shots) {
        driver.at(shot.first, [&, name = shot.second] {
            ::PlayState* state = playState();
            ASSERT_NE(state, nullptr) << name;
            if (name == "talk") {
                speaker = state->talkWindow().currentSpeaker();
            } else if (name == "inn") {
                innFile = site() ? site()->mapFile().text() : "";
            } else if (name == "world") {
                worldMap = state->destination() != nullptr;
            }
        });
    }
    const int end = presses.last + 40;
    driver.at(end, [&] {
        ::PlayState* state = playState();
        ASSERT_NE(state, nullptr);
        Nml::Document document;
        state->save(document);
        String text;
        document.toText(text, false);
        saved = text.text();
    });
    driver.setFrameLimit(end + 1);
    testing::internal::CaptureStderr();
    const int code = driver.run();
    reports = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(reports.find("Script :"), std::string::npos) << reports;

    EXPECT_NE(speaker.find("村長"), std::string::npos) << speaker;
    EXPECT_EQ(innFile, "world/inn");
    EXPECT_TRUE(worldMap);
    // The key is all the bag holds, the log has the chapter's three lines
    // in order, and the field is the village again.
    for (const char* part : {"bag{宿の鍵 1;}", "log{目覚めの野で光の声を聞いた;村長ガルドに助けられた;宿の扉を開けた;}",
                             "村長と話した;", "Container_world/town_02;", "宿の扉が開いた;", "風見の原.出現 1;", "file world/town;",
                             "site クルメラ;"}) {
        EXPECT_NE(saved.find(part), std::string::npos) << part << " in " << saved;
    }
    for (const auto& shot : presses.shots) {
        expectLooksLike(driver, shot.second);
    }
}

// A new game's waking clearing: the clearing's start script
// places the speaking light in the play state's scene set and holds it with
// its sleep and talk; once the script has run to its end the scene set is
// empty again, the light's words are in the log and its flag is on.
TEST(StoryRun, TheWakingClearingShowsItsLightOnlyWhileItsStartScriptRuns)
{
    const Presses presses = readPresses(STORY_WAKING_PRESSES);
    ASSERT_FALSE(presses.presses.empty());
    GameDriver driver;
    queuePresses(driver, presses);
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
    const int end = presses.last + 40;
    driver.at(end, [&] {
        Nml::Document document;
        playState()->save(document);
        String text;
        document.toText(text, false);
        saved = text.text();
    });
    driver.setFrameLimit(end + 1);
    EXPECT_EQ(driver.run(), 0);

    EXPECT_GT(startFrames, 150) << "the light's script held the scene for its sleep and talk";
    EXPECT_EQ(placedWhileRunning, 1);
    EXPECT_EQ(placedAfter, 0);
    for (const char* part : {"光の声を聞いた;", "log{目覚めの野で光の声を聞いた;}", "file world/opening;",
                             "site オープニング;"}) {
        EXPECT_NE(saved.find(part), std::string::npos) << part << " in " << saved;
    }
    for (const auto& shot : presses.shots) {
        expectLooksLike(driver, shot.second);
    }
}

// The parts of a save that the runs compare: the variables and flags, the
// bag and the party, each as compact text.
struct Kept {
    std::string flags;
    std::string bag;
    std::string party;
};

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

// The driver plays the file to its end with the runs' seed; no script of
// the run reports a problem.
void play(GameDriver& driver, StoryPlayer& player)
{
    driver.setSeed(20261215);
    player.attach();
    driver.setFrameLimit(60000);
    testing::internal::CaptureStderr();
    const int code = driver.run();
    const std::string reports = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(player.failure(), "");
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(reports.find("Script :"), std::string::npos) << reports;
}

// A new game saves in the inn, goes out to 風見の原 and loses its first
// fight there, the heroine only catching her breath: the game over returns
// to the title, whose load brings back the inn as it was saved.
TEST(StoryRun, ALostFightEndsAtTheTitleWhoseLoadBringsBackTheLastSave)
{
    GameDriver driver;
    StoryPlayer player(driver, STORY_DIR "/losing.txt");
    ASSERT_EQ(player.failure(), "");
    Kept atSave;
    Kept inSlot;
    std::string savedMap;
    player.on("saved", [&] {
        atSave = keptNow();
        inSlot = keptInSlot(0);
        savedMap = mapFileNow();
    });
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
    player.on("loaded", [&] {
        loaded = keptNow();
        fromSave = playState()->isLoaded();
        loadedMap = mapFileNow();
    });
    play(driver, player);

    EXPECT_EQ(savedMap, "world/inn");
    EXPECT_NE(inSlot.bag.find("宿の鍵"), std::string::npos) << inSlot.bag;
    EXPECT_EQ(inSlot.flags, atSave.flags);
    EXPECT_EQ(result, -1) << "the fight was lost";
    EXPECT_TRUE(fromSave);
    EXPECT_EQ(loadedMap, "world/inn");
    EXPECT_EQ(loaded.flags, atSave.flags);
    EXPECT_EQ(loaded.bag, atSave.bag);
    EXPECT_EQ(loaded.party, atSave.party);
}

} // namespace
