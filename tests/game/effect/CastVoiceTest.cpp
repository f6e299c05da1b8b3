/*
 * Plays casts with real waves and checks when each sound starts, next to what the cast spawns and
 * which modules it adds. SetUp() writes short WAV files into a temporary folder, makes that the
 * current directory and brings up the managers the sounds depend on. loaded() creates a cast and
 * waits for its waves, so that none is still loading when its frame comes. After that playTo()
 * runs it up to a frame, or timeline() runs it to its end and turns the changes of each frame into
 * lines of text for comparison with a table. Both advance the cast itself, so a cast can be
 * recorded from its beginning only once.
 */
#include "EffectFixture.h"

#include "battle/BattleAction.h"
#include "effect/Bring.h"
#include "effect/Kick.h"
#include "effect/Line.h"
#include "effect/Move.h"
#include "effect/Needle.h"
#include "effect/Step.h"
#include "picture/model/Model.h"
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
#include <map>
#include <memory>
#include <string>

namespace {

// The casts' sounds with real waves: short tones written as WAV files into
// a folder of the test's own, the sound module on a mixer nobody pumps, and
// the queue that holds the extra voices.
class CastVoiceTest : public EffectTest {
protected:
    // The hit mark and the dust tell each other apart by their delays.
    void addDocuments() override
    {
        EffectTest::addDocuments();
        // Both models are called main, so liveByModel() labels the mark main/5 and the dust
        // main/7. timeline() leaves out the second label by its text, so the delay here and that
        // text have to change together.
        FakeDocuments::set("src/picture/animation/common/hit.txt", "model{ name main; delay 5; }");
        FakeDocuments::set("src/picture/animation/common/土煙.txt", "model{ name main; delay 7; }");
    }

    void SetUp() override
    {
        EffectTest::SetUp();
        std::string pattern = testing::TempDir() + "effect-voices-XXXXXX";
        // mkdtemp() replaces the six X's in the string itself, so pattern holds the real folder
        // name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
        mPrevious = std::filesystem::current_path().string();
        // The casts ask for their waves by relative path, such as se/hit.wav, so the folder has to
        // be current before the file manager loads any.
        std::filesystem::current_path(mFolder);
        for (const char* name : {"hit", "needle", "burst", "up", "cut", "beam", "charge"}) {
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
        // The queue holds voices, so it goes while the sound manager still exists. The actions and
        // the battle go before the cache, and the cache before the managers it loads through.
        SoundEffectQueue::destroy();
        actions.clear();
        BattleTest::TearDown();
        ResourceCache::destroy();
        Tarvik::Sound::Manager::destroy();
        Tarvik::FileIO::Manager::destroy();
        Tarvik::Threading::Manager::destroy();
        std::filesystem::current_path(mPrevious);
        // With an error_code remove_all() reports a failure there instead of throwing, so
        // leftovers on the disk do not fail the test. The current directory has already moved back
        // out of the folder.
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    // A tenth of a second of a square tone, 16-bit mono at 22 050 Hz.
    static void writeTone(const std::string& path)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        const uint32_t samples = 2205;
        std::string bytes = "RIFF";
        // Appends the low bytes of value, lowest first, as WAV wants them: 22050 is 0x5622, so
        // four bytes come out as 22 56 00 00.
        auto put = [&](uint32_t value, int size) {
            for (int i = 0; i < size; ++i) {
                bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
            }
        };
        // The size that follows RIFF leaves out the first 8 bytes of the file: 4 for WAVE, 24 for
        // the format chunk and 8 for the data chunk's header make 36, plus 4410 bytes of samples.
        put(36 + samples * 2, 4);
        bytes += "WAVEfmt ";
        // The format chunk has 16 bytes: PCM, one channel, the rate, the bytes per second, the
        // bytes per sample and the bits per sample. The fourth and fifth follow from 16-bit mono
        // and have to change with it.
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
            // The level flips every 25 samples, so a period takes 50 and the tone is 441 Hz. As a
            // signed 16-bit value 0xe000 is -0x2000, so the wave is even around zero.
            put((i / 25) % 2 == 0 ? 0x2000 : 0xe000, 2);
        }
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // The cast of the action, once all its waves have loaded.
    static std::unique_ptr<Effect::Cast> loaded(BattleAction& action)
    {
        std::unique_ptr<Effect::Cast> cast(Effect::Cast::create(action));
        for (int32_t i = 0; i < cast->sounds.count(); ++i) {
            // The waves load on another thread, so this polls, sleeping between tries. After 20000
            // tries it gives up, and the check below names the sound that is not ready.
            for (int n = 0; n < 20000 && !cast->sounds.at(i)->wave().isReady(); ++n) {
                Tarvik::Threading::sleep(1);
            }
            EXPECT_TRUE(cast->sounds.at(i)->wave().isReady()) << i;
        }
        return cast;
    }

    static void playTo(Effect::Cast& cast, int32_t lastFrame)
    {
        // cast.frame is the next frame to run, so lastFrame itself is still played and the counter
        // ends one past it. A second call with a later frame continues from there.
        while (cast.frame <= lastFrame) {
            cast.update();
        }
    }

    // What the cast did at each frame of its script, until it is done: the
    // instances it spawned by model (the dust of its walks aside), the
    // sounds it started, the modules it added, the results shown and the end.
    std::vector<std::string> timeline(Effect::Cast& cast) const
    {
        // Within a frame the lines come in a fixed order: spawns by label in the map's sorted
        // order, sounds in list order, new modules, then the state. The expected tables have to
        // follow it.
        std::vector<std::string> out;
        std::map<std::string, int32_t> before = liveByModel();
        std::vector<bool> sounding(static_cast<size_t>(cast.sounds.count()), false);
        int32_t modules = 0;
        int32_t state = 0;
        while (cast.state < Effect::Cast::kDone && cast.frame < 300) {
            // Built before the update, which moves cast.frame on to the next frame.
            const std::string at = std::to_string(cast.frame) + " ";
            cast.update();
            const std::map<std::string, int32_t> now = liveByModel();
            for (const auto& [label, count] : now) {
                const int32_t was = before.count(label) ? before.at(label) : 0;
                // The counts are net: if an instance ends in the same frame as another with its
                // label begins, no line appears.
                if (count > was && label != "main/7") {
                    out.push_back(at + label + " x" + std::to_string(count - was));
                }
            }
            before = now;
            for (int32_t i = 0; i < cast.sounds.count(); ++i) {
                const Tarvik::Sound::Player& voice = cast.sounds.at(i)->ownVoice();
                const bool playing = voice && voice.isPlaying();
                // Only the change from silent to playing is noted, so a sound that goes on over
                // many frames gives one line, and so does one restarted while it still plays.
                if (playing && !sounding[size_t(i)]) {
                    out.push_back(at + "sound " + cast.sounds.at(i)->name().text());
                }
                sounding[size_t(i)] = playing;
            }
            int32_t index = 0;
            for (List<Effect::Module::Module>::Iterator i(cast.modules); !i.atEnd(); i.next(), ++index) {
                // Entries past the previous frame's count are taken as new. This relies on modules
                // joining at the end of the list and on finished ones staying in it.
                if (index >= modules) {
                    out.push_back(at + kindOf(*i.current()));
                }
            }
            modules = cast.modules.count();
            // A state that went from 0 to 2 in one update would give the line for done alone.
            if (cast.state != state) {
                state = cast.state;
                out.push_back(at + (state == Effect::Cast::kDone ? "done" : "results"));
            }
        }
        return out;
    }

    // The first match wins, so a class derived from another one named here would have to be asked
    // for before its base.
    static std::string kindOf(const Effect::Module::Module& module)
    {
        if (dynamic_cast<const Effect::Module::Move*>(&module)) {
            return "walk";
        }
        if (dynamic_cast<const Effect::Module::Step*>(&module)) {
            return "step";
        }
        if (dynamic_cast<const Effect::Module::Line*>(&module)) {
            return "line";
        }
        if (dynamic_cast<const Effect::Module::Bring*>(&module)) {
            return "bring";
        }
        return "module";
    }

    std::map<std::string, int32_t> liveByModel() const
    {
        std::map<std::string, int32_t> out;
        for (int32_t i = 0; i < battle->pool.count(); ++i) {
            const Picture::Instance& instance = battle->pool.instance(i);
            if (!instance.isAlive() || !instance.model()) {
                continue;
            }
            const Picture::Model& model = *instance.model();
            std::string label = model.name.text();
            // The delay is cut to a whole number, 30 giving main/30, and a model without delay
            // keeps its bare name. Models that agree in name and whole delay are counted together.
            if (model.delay > 0.0f) {
                label += "/" + std::to_string(static_cast<int32_t>(model.delay));
            }
            ++out[label];
        }
        return out;
    }

    // Nothing draws samples from it, so a voice that was started does not run out and can still be
    // found playing when a test looks.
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
        // The handle can be empty when the sound was not started, so it is tested before
        // isPlaying() is asked.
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
    // One voice in the queue for each of the 15 needles. The sound's own voice was not used for
    // them, so its handle is still empty.
    EXPECT_EQ(SoundEffectQueue::instance()->count(), 15);
    EXPECT_FALSE(cast->findSound("main")->ownVoice());
    // The burst sounds once, on the list's own voice.
    playTo(*cast, Effect::Needle::kResultFrame);
    EXPECT_EQ(SoundEffectQueue::instance()->count(), 15);
    EXPECT_TRUE(cast->sounds.at(1)->ownVoice().isPlaying());
}

// Frame by frame, what each cast spawns (the target's hit motion among it),
// sounds and sets going; a cut or a
// kick whose every target missed keeps its timeline without its sound (the
// kick without its sparks, the cut with its marks).
TEST_F(CastVoiceTest, EachCastsTimeline)
{
    using Lines = std::vector<std::string>;
    // A line is the frame and then what changed in it: 16 main/12 x1 says that after frame 16 one
    // more instance was alive whose model is main with delay 12.
    struct Case {
        const char* ability;
        bool missed;
        Lines lines;
    };
    // The frames of results and done for the kick, the cut and the beam are the same as in the
    // table of CastScriptTest.cpp, so a change to a script's timing touches both.
    const Case cases[] = {
        {"息継ぎ", false, {"0 main/30 x4", "0 sound up", "32 results", "33 done"}},
        // The walk home ends in a scramble on the caster's own cell.
        {"蹴り", false,
         {"0 walk", "20 a x8", "20 b x8", "20 damage x1", "20 sound hit", "20 walk", "32 results", "51 scramble x1",
          "53 done"}},
        {"蹴り", true, {"0 walk", "20 walk", "32 results", "51 scramble x1", "53 done"}},
        {"刃", false,
         {"0 step", "16 main/12 x1", "24 damage x1", "24 main/5 x1", "24 sound cut", "32 walk", "32 results",
          "49 done"}},
        {"刃", true, {"0 step", "16 main/12 x1", "24 main/5 x1", "32 walk", "32 results", "49 done"}},
        {"光線", false,
         {"16 charge/16 x1", "16 sound charge", "32 beam/20 x1", "32 sound beam", "32 line", "48 a x8", "48 b x8",
          "48 damage x1", "64 results", "97 done"}},
    };
    Unit& actor = partyUnit(0, 0);
    Unit& foe = enemyUnit(0, 0);
    for (const Case& c : cases) {
        // What the cast before spawned goes first.
        for (int32_t i = 0; i < battle->pool.count(); ++i) {
            Picture::Instance& instance = battle->pool.instance(i);
            // The instances of the two units are spared, because the units still point at them.
            if (instance.isAlive() && &instance != actor.instance && &instance != foe.instance) {
                instance.release();
            }
        }
        // A line appears only when a count rises. If the foe were still in its damage motion from
        // the case before, the next hit would not raise that count and its line would be absent.
        actor.pose();
        foe.pose();
        stand(actor);
        stand(foe);
        // Compared as a std::string, since == on two const char pointers would compare addresses.
        // This ability is aimed at the caster's own side and cell, the others at the foe.
        const bool self = std::string(c.ability) == "息継ぎ";
        BattleAction& action = self ? act(actor, c.ability, 0, 0, 0) : act(actor, c.ability, 1, 0, 0);
        if (c.missed) {
            for (List<ActionResult>::Iterator i(action.results); !i.atEnd(); i.next()) {
                i.current()->kind = ActionResult::kMiss;
            }
        }
        std::unique_ptr<Effect::Cast> cast(loaded(action));
        EXPECT_EQ(timeline(*cast), c.lines) << c.ability << (c.missed ? " missed" : "");
    }
}

} // namespace
