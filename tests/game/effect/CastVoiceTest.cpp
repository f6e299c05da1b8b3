#include "EffectFixture.h"

#include "battle/BattleAction.h"
#include "effect/Kick.h"
#include "effect/Needle.h"
#include "foundation/files/ResourceCache.h"
#include "interface/sound/SoundEffect.h"
#include "interface/sound/SoundEffectQueue.h"

#include "Sound/src/ManagerImpl.h"
#include "platform/audio/Mixer.h"

#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Sound/Manager.h"
#include "Tarvik/Threading/Manager.h"
#include "Tarvik/Threading/Sleep.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// The casts' sounds with real waves: short tones written as WAV files into
// a folder of the test's own, the sound module on a mixer nobody pumps, and
// the queue that holds the extra voices.
class CastVoiceTest : public EffectTest {
protected:
    void SetUp() override
    {
        EffectTest::SetUp();
        std::string pattern = testing::TempDir() + "effect-voices-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
        mPrevious = std::filesystem::current_path().string();
        std::filesystem::current_path(mFolder);
        for (const char* name : {"hit", "needle", "burst"}) {
            writeTone(std::string("se/") + name + ".wav");
        }
        Tarvik::Threading::Manager::create(1);
        Tarvik::FileIO::Manager::create(nullptr, 0, 1);
        Tarvik::Sound::createManagerOnMixer(mMixer);
        ResourceCache::create();
        SoundEffectQueue::create();
    }

    void TearDown() override
    {
        SoundEffectQueue::destroy();
        actions.clear();
        BattleTest::TearDown();
        ResourceCache::destroy();
        Tarvik::Sound::Manager::destroy();
        Tarvik::FileIO::Manager::destroy();
        Tarvik::Threading::Manager::destroy();
        std::filesystem::current_path(mPrevious);
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    // A tenth of a second of a square tone, 16-bit mono at 22 050 Hz.
    static void writeTone(const std::string& path)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        const uint32_t samples = 2205;
        std::string bytes = "RIFF";
        auto put = [&](uint32_t value, int size) {
            for (int i = 0; i < size; ++i) {
                bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
            }
        };
        put(36 + samples * 2, 4);
        bytes += "WAVEfmt ";
        put(16, 4);
        put(1, 2);
        put(1, 2);
        put(22050, 4);
        put(22050 * 2, 4);
        put(2, 2);
        put(16, 2);
        bytes += "data";
        put(samples * 2, 4);
        for (uint32_t i = 0; i < samples; ++i) {
            put((i / 25) % 2 == 0 ? 0x2000 : 0xe000, 2);
        }
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // The cast of the action, once all its waves have loaded.
    static std::unique_ptr<Effect::Cast> loaded(BattleAction& action)
    {
        std::unique_ptr<Effect::Cast> cast(Effect::Cast::create(action));
        for (int32_t i = 0; i < cast->sounds.count(); ++i) {
            for (int n = 0; n < 2000 && !cast->sounds.at(i)->wave().isReady(); ++n) {
                Tarvik::Threading::sleep(1);
            }
            EXPECT_TRUE(cast->sounds.at(i)->wave().isReady()) << i;
        }
        return cast;
    }

    static void playTo(Effect::Cast& cast, int32_t lastFrame)
    {
        while (cast.frame <= lastFrame) {
            cast.update();
        }
    }

    platform::audio::Mixer mMixer{44100, 1024};
    std::string mFolder;
    std::string mPrevious;
};

TEST_F(CastVoiceTest, AKickThudsOnlyWhenItLanded)
{
    Unit& actor = partyUnit(0, 0);
    Unit& foe = enemyUnit(0, 0);
    stand(actor);
    stand(foe);
    for (bool missed : {false, true}) {
        BattleAction& action = act(actor, "蹴り", 1, 0, 0);
        if (missed) {
            for (List<ActionResult>::Iterator i(action.results); !i.atEnd(); i.next()) {
                i.current()->kind = ActionResult::kMiss;
            }
        }
        std::unique_ptr<Effect::Cast> cast(loaded(action));
        playTo(*cast, Effect::Kick::kStrikeFrame);
        const Tarvik::Sound::Player& thud = cast->sounds.at(0)->ownVoice();
        EXPECT_EQ(thud && thud.isPlaying(), !missed) << missed;
        stand(actor);
    }
}

TEST_F(CastVoiceTest, EveryNeedleSoundsOnAVoiceOfItsOwn)
{
    Unit& actor = partyUnit(0, 0);
    Unit& foe = enemyUnit(0, 0);
    stand(actor);
    stand(foe);
    std::unique_ptr<Effect::Cast> cast(loaded(act(actor, "針撃", 1, 0, 0)));
    playTo(*cast, Effect::Needle::kLastThrow);
    EXPECT_EQ(SoundEffectQueue::instance()->count(), 15);
    EXPECT_FALSE(cast->findSound("main")->ownVoice());
    // The burst sounds once, on the list's own voice.
    playTo(*cast, Effect::Needle::kResultFrame);
    EXPECT_EQ(SoundEffectQueue::instance()->count(), 15);
    EXPECT_TRUE(cast->sounds.at(1)->ownVoice().isPlaying());
}

} // namespace
