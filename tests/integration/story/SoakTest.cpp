#include "GameDriver.h"
#include "StoryPlayer.h"

#include "flow/Sequence.h"
#include "flow/play/PlayState.h"

#include "foundation/configuration/Buttons.h"

#include "Tarvik/Base/MemoryManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

::PlayState* soakPlayState()
{
    Sequence* sequence = Sequence::instance();
    ScriptHost::PlayState* view = sequence ? sequence->playState() : nullptr;
    return view ? view->owner() : nullptr;
}

// Random keys as a restless player presses them once a game is on: long
// walks, many x, the camp now and then, cancels, skipping, paging. At the
// title only x, which starts or loads a game (the cursor is on ロード when a
// save exists), so that random keys never end the game there. Never quit,
// the title button or a screenshot, so a run lasts and fills no folder.
class RandomPlayer {
public:
    RandomPlayer(GameDriver& driver, uint32_t seed) : mDriver(driver), mRandom(seed) {}

    void startAt(int frame) { mNext = frame + 1; }

    void frame(int now)
    {
        if (now < mNext) {
            return;
        }
        if (!soakPlayState()) {
            mDriver.hold(Buttons::kDecide, now + 1, 1);
            mNext = now + 12;
            return;
        }
        struct Choice {
            int32_t button;
            int weight;
            int longest;
        };
        static const Choice choices[] = {
            {Buttons::kUp, 10, 60},   {Buttons::kRight, 10, 60},  {Buttons::kDown, 10, 60},
            {Buttons::kLeft, 10, 60}, {Buttons::kDecide, 24, 3},  {Buttons::kCancel, 8, 3},
            {Buttons::kSkip, 6, 20},  {Buttons::kPageNext, 2, 3}, {Buttons::kPagePrevious, 2, 3},
        };
        int total = 0;
        for (const Choice& choice : choices) {
            total += choice.weight;
        }
        int pick = std::uniform_int_distribution<int>(0, total - 1)(mRandom);
        const Choice* chosen = &choices[0];
        for (const Choice& choice : choices) {
            if (pick < choice.weight) {
                chosen = &choice;
                break;
            }
            pick -= choice.weight;
        }
        const int held = std::uniform_int_distribution<int>(1, chosen->longest)(mRandom);
        mDriver.hold(chosen->button, now + 1, held);
        mNext = now + 1 + held + std::uniform_int_distribution<int>(1, 6)(mRandom);
    }

private:
    GameDriver& mDriver;
    std::mt19937 mRandom;
    int mNext = 1;
};

// GAME_SOAK_SAVES names a folder of saves (a story run's "savedata/", kept
// with GAME_DRIVER_KEEP=1): each run starts with them, so the title's ロード,
// where the cursor then starts, brings random keys to a later site and its
// fights.
void copySaves(GameDriver& driver)
{
    const char* folder = std::getenv("GAME_SOAK_SAVES");
    if (!folder || !folder[0]) {
        return;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        driver.writeFile("savedata/" + entry.path().filename().string(), bytes);
    }
}

// Plays random keys for as many seconds as GAME_SOAK_SECONDS says, in runs
// of GAME_SOAK_FRAMES frames (20000 unless given), each from the title with
// a seed of its own; every run must last to its frame limit. GAME_SOAK_STORY
// names a story file (as StoryPlayer reads them) that each run plays first,
// so the random keys begin deep in the game, with all that the story left
// behind in memory (readme.txt, for one, leaves them in 風見の原's first
// fight); the frames count from the story's end. Off unless asked for: a
// soak is a long run of a busy machine.
TEST(Soak, RandomKeysFromTheTitle)
{
    const char* seconds = std::getenv("GAME_SOAK_SECONDS");
    if (!seconds || std::atoi(seconds) <= 0) {
        GTEST_SKIP() << "GAME_SOAK_SECONDS is not set";
    }
    const char* framesText = std::getenv("GAME_SOAK_FRAMES");
    const int frames = framesText && std::atoi(framesText) > 0 ? std::atoi(framesText) : 20000;
    const std::time_t end = std::time(nullptr) + std::atoi(seconds);
    for (uint32_t seed = 1; std::time(nullptr) < end; ++seed) {
        GameDriver driver;
        driver.setSeed(static_cast<int32_t>(seed));
        driver.setFrameLimit(frames);
        copySaves(driver);
        // GAME_SOAK_DRAWN=1 draws every frame, as the game does, where the
        // driver draws only its screenshots' frames: the slower soak also
        // runs what the screens hand to the GL device.
        const char* drawn = std::getenv("GAME_SOAK_DRAWN");
        driver.setDrawnOnlyForShots(!drawn || drawn[0] != '1');
        const char* storyPath = std::getenv("GAME_SOAK_STORY");
        std::unique_ptr<StoryPlayer> story;
        if (storyPath && storyPath[0]) {
            story = std::make_unique<StoryPlayer>(driver, storyPath);
            ASSERT_EQ(story->failure(), "");
            story->attach();
            driver.setFrameLimit(60000);
        }
        // The random keys start in the frame after the story's last line.
        int randomFrom = story ? -1 : 0;
        RandomPlayer player(driver, seed);
        std::set<std::string> seen;
        driver.everyFrame([&](int frame) {
            // A build whose new and delete use the engine heaps (not the
            // test preset's) has them looked over now and then: damage
            // there escapes the sanitizers.
            if (frame % 60 == 0) {
                const char* damage = gMemoryManager.check();
                ASSERT_EQ(std::string(damage ? damage : ""), "") << "seed " << seed << ", frame " << frame;
            }
            if (randomFrom < 0) {
                if (!story->finished()) {
                    return;
                }
                ASSERT_EQ(story->failure(), "") << "seed " << seed;
                randomFrom = frame;
                driver.setFrameLimit(frame + frames);
                player.startAt(frame);
            }
            player.frame(frame);
            ::PlayState* state = soakPlayState();
            if (state && state->battle()) {
                seen.insert("battle");
            }
            if (state && state->campMenu()) {
                seen.insert("camp");
            }
            if (state && state->destination()) {
                seen.insert("world map");
            }
        });
        const int code = driver.run();
        std::string modes;
        for (const std::string& mode : seen) {
            modes += " " + mode;
        }
        std::fprintf(stderr, "Soak: seed %u, %d frames (random keys from frame %d),%s\n", seed, driver.frames(),
                     randomFrom, modes.c_str());
        ASSERT_EQ(code, 0) << "seed " << seed;
        ASSERT_TRUE(driver.hitFrameLimit()) << "seed " << seed << " ended the game at frame " << driver.frames();
    }
}

} // namespace
