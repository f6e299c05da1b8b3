#include "GameDriver.h"
#include "TitlePlayer.h"

#include "terrain/MapBuildQueue.h"
#include "flow/GameRoot.h"
#include "flow/Sequence.h"
#include "database/Database.h"
#include "foundation/configuration/Buttons.h"
#include "foundation/files/ResourceCache.h"
#include "foundation/text/ScratchString.h"
#include "database/values/TermTable.h"
#include "interface/gui/GuiPictures.h"
#include "interface/gui/SystemPictures.h"
#include "interface/music/BGM.h"
#include "interface/talk/FaceManager.h"
#include "interface/sound/SoundEffect.h"
#include "interface/sound/SoundEffectList.h"
#include "interface/sound/SoundEffectQueue.h"
#include "picture/manager/Manager.h"
#include "picture/random/GameRandom.h"

#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Graphics/Manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Whether each singleton the root owns is there now, by its name.
std::vector<std::string> livingSingletons()
{
    std::vector<std::string> living;
    auto note = [&](const char* name, bool alive) {
        if (alive) {
            living.push_back(name);
        }
    };
    note("ResourceCache", ResourceCache::instance() != nullptr);
    note("Picture::Manager", Picture::Manager::instance() != nullptr);
    note("GameRandom", GameRandom::instance() != nullptr);
    note("MapBuildQueue", MapBuildQueue::instance() != nullptr);
    note("BGM", BGM::instance() != nullptr);
    note("SoundEffectQueue", SoundEffectQueue::instance() != nullptr);
    note("SystemPictures", SystemPictures::instance() != nullptr);
    note("FaceManager", FaceManager::instance() != nullptr);
    note("TermTable", TermTable::instance() != nullptr);
    note("GuiPictures", GuiPictures::instance() != nullptr);
    note("Database", Database::instance() != nullptr);
    note("Sequence", Sequence::instance() != nullptr);
    note("ScratchString", ScratchString::instance() != nullptr);
    return living;
}

std::vector<std::string> shotsIn(const GameDriver& driver)
{
    std::vector<std::string> names;
    if (!fs::is_directory(driver.folder() / "snapshot")) {
        return names;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(driver.folder() / "snapshot")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST(GameRoot, MakesItsSingletonsInOrderAndLetsThemGoInReverse)
{
    std::vector<std::string> order;
    for (int32_t i = 0; i < GameRoot::singletonCount(); ++i) {
        order.push_back(GameRoot::singletonAt(i).name);
    }
    // Each needs only those before it: the picture manager the cache, the
    // database the term table, the faces and the GUI pictures.
    EXPECT_THAT(order, ElementsAre("ResourceCache", "Picture::Manager", "Buttons", "GameRandom", "MapBuildQueue", "BGM",
                                   "SoundEffectQueue", "InstancePool registry", "SystemPictures", "FaceManager",
                                   "TermTable", "GuiPictures", "Database", "Sequence", "ScratchString"));
    EXPECT_EQ(GameRoot::singletonAt(13).create, nullptr) << "the first sub-step makes the sequence";
    EXPECT_EQ(GameRoot::singletonAt(2).destroy, nullptr) << "the logical buttons have nothing to let go of";

    GameDriver driver;
    std::vector<std::string> whileRunning;
    driver.at(3, [&] { whileRunning = livingSingletons(); });
    driver.press(Buttons::kQuit, 5);
    EXPECT_EQ(driver.run(), 0);
    EXPECT_FALSE(driver.hitFrameLimit());
    EXPECT_EQ(driver.frames(), 5) << "the quit button ends the game after the frame that sees it";
    EXPECT_THAT(whileRunning, ElementsAre("ResourceCache", "Picture::Manager", "GameRandom", "MapBuildQueue", "BGM",
                                          "SoundEffectQueue", "SystemPictures", "FaceManager", "TermTable",
                                          "GuiPictures", "Database", "Sequence", "ScratchString"));
    EXPECT_TRUE(livingSingletons().empty());
    EXPECT_EQ(GameRoot::instance(), nullptr);
}

// Fast forward is decided at the end of a frame: the frame that first sees
// button 8 runs one sub-step, the frames after it two, until a frame ends
// with the button released.
TEST(GameRoot, RunsTwoSubStepsAFrameFromTheFrameAfterFastForwardIsSeen)
{
    GameDriver driver;
    std::vector<int> subSteps;
    int previous = 0;
    driver.everyFrame([&](int frame) {
        if (frame >= 8 && frame <= 16 && GameRoot::instance()) {
            subSteps.push_back(GameRoot::instance()->frameCounter() - previous);
        }
        if (GameRoot::instance()) {
            previous = GameRoot::instance()->frameCounter();
        }
    });
    driver.hold(Buttons::kFastForward, 10, 4);
    driver.setFrameLimit(17);
    EXPECT_EQ(driver.run(), 0);
    // Frames 8 .. 16; the button is held in frames 10 .. 13.
    EXPECT_THAT(subSteps, ElementsAre(1, 1, 1, 2, 2, 2, 2, 1, 1));
}

// Leaving the title in the first of two sub-steps ends that sub-step at
// once: no second one, no screenshot for the button held with the choice;
// and the frame is still drawn, though the sub-step was one to skip. (The
// engine keeps one capture a frame, so the frame is captured in a run of
// its own.)
TEST(GameRoot, LeavingTheTitleEndsTheSubStepAndStillDrawsTheFrame)
{
    for (const bool captured : {false, true}) {
        GameDriver driver;
        driver.hold(Buttons::kFastForward, 2, 200);
        TitlePlayer player(driver, 4);
        player.choose(2);
        const int last = player.next() - 2;
        int countBefore = -1;
        driver.at(last - 1, [&] { countBefore = GameRoot::instance()->frameCounter(); });
        if (captured) {
            driver.screenshot(last, "last.bmp");
        } else {
            driver.hold(Buttons::kScreenshot, last);
        }
        driver.setFrameLimit(200);
        EXPECT_EQ(driver.run(), 0);
        EXPECT_EQ(driver.frames(), last);
        EXPECT_GT(countBefore, last) << "the frames before ran two sub-steps";
        if (!captured) {
            EXPECT_TRUE(shotsIn(driver).empty());
            continue;
        }
        const GameDriver::Image shot = driver.readImage("last.bmp");
        ASSERT_FALSE(shot.empty());
        int lit = 0;
        for (int y = 0; y < shot.height; y += 4) {
            for (int x = 0; x < shot.width; x += 4) {
                lit += shot.at(x, y) != shot.at(0, 0) ? 1 : 0;
            }
        }
        EXPECT_GT(lit, 100) << "the title is on the screen";
    }
}

// One press gives one screenshot, in a frame of two sub-steps too; holding
// the button gives no more. The numbers go on from the files already there,
// and a file made by hand at the next number is passed over.
TEST(GameRoot, TakesOneScreenshotPerPressUnderTheNextFreeName)
{
    GameDriver driver;
    for (const char* name : {"ss00000.bmp", "ss00001.bmp", "ss00002.bmp"}) {
        driver.writeFile(std::string("snapshot/") + name, "made earlier");
    }
    driver.hold(Buttons::kFastForward, 6, 20);
    driver.hold(Buttons::kScreenshot, 10, 5);
    int numberAfterFirst = -1;
    driver.at(16, [&] {
        numberAfterFirst = GameRoot::instance()->shotNumber();
        driver.writeFile("snapshot/ss00004.bmp", "made by hand");
    });
    driver.press(Buttons::kScreenshot, 20);
    driver.setFrameLimit(40);
    EXPECT_EQ(driver.run(), 0);

    EXPECT_EQ(numberAfterFirst, 4);
    EXPECT_THAT(shotsIn(driver), ElementsAre("ss00000.bmp", "ss00001.bmp", "ss00002.bmp", "ss00003.bmp",
                                             "ss00004.bmp", "ss00005.bmp"));
    EXPECT_EQ(driver.readFile("snapshot/ss00004.bmp"), "made by hand");
    GameDriver::Image shot = driver.readImage("snapshot/ss00003.bmp");
    EXPECT_EQ(shot.width, 800);
    EXPECT_EQ(shot.height, 600);
}

TEST(GameRoot, MakesTheSnapshotFolderWhenItIsMissing)
{
    GameDriver driver;
    fs::remove_all(driver.folder() / "snapshot");
    driver.press(Buttons::kScreenshot, 4);
    driver.setFrameLimit(30);
    EXPECT_EQ(driver.run(), 0);
    EXPECT_THAT(shotsIn(driver), ElementsAre("ss00000.bmp"));
}

// "saved" sounds once the screenshot's file stands written, and not for a
// capture whose file cannot be written: a "snapshot" that leads into /proc,
// where nobody makes files, root included.
TEST(GameRoot, SoundsSavedOnlyForAScreenshotWritten)
{
    for (const bool writable : {true, false}) {
        GameDriver driver;
        if (!writable) {
            fs::remove_all(driver.folder() / "snapshot");
            fs::create_directory_symlink("/proc", driver.folder() / "snapshot");
        }
        int pressed = 0;
        int ended = 0;
        int voices = 0;
        Tarvik::Graphics::ScreenshotState state = Tarvik::Graphics::SCREENSHOT_NONE;
        driver.everyFrame([&](int frame) {
            SystemPictures* pictures = SystemPictures::instance();
            const SoundEffect* saved = pictures ? pictures->sounds().find("saved") : nullptr;
            if (!pressed && saved && saved->wave().isReady()) {
                // The sound is ready, and nothing else has sounded yet.
                EXPECT_EQ(SoundEffectQueue::instance()->count(), 0);
                pressed = frame + 1;
                driver.press(Buttons::kScreenshot, pressed);
            }
            if (!pressed || frame < pressed || !GameRoot::instance()) {
                return;
            }
            voices = std::max(voices, int(SoundEffectQueue::instance()->count()));
            state = Tarvik::Graphics::Manager::instance().screenshotState();
            if (!ended && state != Tarvik::Graphics::SCREENSHOT_PENDING) {
                ended = frame;
                driver.setFrameLimit(frame + 3);
            }
        });
        // Far more than a write takes; the run ends three frames after it.
        driver.setFrameLimit(6000);
        EXPECT_EQ(driver.run(), 0);
        ASSERT_GT(ended, 0) << "the write ended";
        if (writable) {
            EXPECT_EQ(state, Tarvik::Graphics::SCREENSHOT_WRITTEN);
            EXPECT_THAT(shotsIn(driver), ElementsAre("ss00000.bmp"));
            EXPECT_EQ(voices, 1) << "saved";
        } else {
            EXPECT_EQ(state, Tarvik::Graphics::SCREENSHOT_FAILED);
            EXPECT_EQ(voices, 0) << "no sound for a screenshot not taken";
        }
    }
}

// Two screenshots taken while a long write holds the load thread are both
// in writing at once, and each sounds "saved" once its file is written.
TEST(GameRoot, SoundsSavedForEachOfTwoScreenshotsInWritingAtOnce)
{
    GameDriver driver;
    const std::vector<char> longWrite(64 << 20, 'x');
    int pressed = 0;
    int ended = 0;
    int64_t before = 0;
    int64_t added = 0;
    driver.everyFrame([&](int frame) {
        if (!GameRoot::instance()) {
            return;
        }
        const SoundEffectQueue* queue = SoundEffectQueue::instance();
        SystemPictures* pictures = SystemPictures::instance();
        const SoundEffect* saved = pictures ? pictures->sounds().find("saved") : nullptr;
        if (!pressed && saved && saved->wave().isReady() && queue->count() == 0) {
            Tarvik::FileIO::Manager::write("long.bin", longWrite.data(), static_cast<int>(longWrite.size()));
            pressed = frame + 1;
            before = queue->added();
            driver.press(Buttons::kScreenshot, pressed);
            driver.press(Buttons::kScreenshot, pressed + 2);
        }
        if (!pressed) {
            return;
        }
        added = queue->added() - before;
        const Tarvik::Graphics::ScreenshotCounts counts = Tarvik::Graphics::Manager::instance().screenshotCounts();
        if (!ended && counts.written + counts.failed >= 2) {
            ended = frame;
            driver.setFrameLimit(frame + 3);
        }
    });
    driver.setFrameLimit(6000);
    EXPECT_EQ(driver.run(), 0);
    ASSERT_GT(ended, 0) << "both writes ended";
    EXPECT_THAT(shotsIn(driver), ElementsAre("ss00000.bmp", "ss00001.bmp"));
    EXPECT_EQ(added, 2) << "one saved for each";
}

// The option "FPS" prints the frame rate at (-384, -276) on the 800 x 600
// screen: with it on, the corner there differs from the same frame with it
// off, the scene being the same in both runs.
TEST(GameRoot, ShowsTheFrameRateWhenTheOptionIsOn)
{
    GameDriver::Image shots[2];
    for (int on = 0; on < 2; ++on) {
        GameDriver driver;
        driver.writeFile("config.ini", on ? "FPS 1;\n" : "FPS 0;\n");
        driver.screenshot(60, "shot.bmp");
        driver.setFrameLimit(80);
        EXPECT_EQ(driver.run(), 0);
        shots[on] = driver.readImage("shot.bmp");
        ASSERT_FALSE(shots[on].empty());
    }
    int differing = 0;
    int elsewhere = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const bool corner = x < 120 && y >= 560;
            (corner ? differing : elsewhere) += shots[0].at(x, y) != shots[1].at(x, y) ? 1 : 0;
        }
    }
    // One digit at least: a loaded machine may run a few frames a second.
    EXPECT_GT(differing, 4);
    EXPECT_EQ(elsewhere, 0);
}

// Outside a run: the name search alone, in a folder of its own.
class ShotNames : public testing::Test {
protected:
    void SetUp() override
    {
        mPrevious = fs::current_path();
        mFolder = fs::temp_directory_path() / ("shot-names-" + std::to_string(getpid()));
        fs::remove_all(mFolder);
        fs::create_directories(mFolder / "snapshot");
        fs::current_path(mFolder);
    }
    void TearDown() override
    {
        fs::current_path(mPrevious);
        fs::remove_all(mFolder);
    }
    void make(int32_t number)
    {
        char name[32];
        GameRoot::shotName(name, number);
        std::ofstream(name).put('x');
    }

    fs::path mPrevious;
    fs::path mFolder;
};

TEST_F(ShotNames, KeepTheLastFiveDigitsAndWrapPastTheLast)
{
    char name[32];
    GameRoot::shotName(name, 42);
    EXPECT_STREQ(name, "snapshot/ss00042.bmp");
    GameRoot::shotName(name, 1234567);
    EXPECT_STREQ(name, "snapshot/ss34567.bmp");

    EXPECT_EQ(GameRoot::findFreeShot(0), 0);
    make(99998);
    make(99999);
    EXPECT_EQ(GameRoot::findFreeShot(99998), 0) << "the search goes on from 00000";
}

// The search gives up once it has tried its names (every name, in the game)
// instead of running on.
TEST_F(ShotNames, FindNoneWhenEveryNameTriedIsTaken)
{
    for (int32_t number : {99998, 99999, 0}) {
        make(number);
    }
    EXPECT_EQ(GameRoot::findFreeShot(99998, 3), -1);
    EXPECT_EQ(GameRoot::findFreeShot(99998, 4), 1);
}

} // namespace
