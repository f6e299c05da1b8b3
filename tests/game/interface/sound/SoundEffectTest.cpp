/*
 * Checks how sound-effect lists are built from Nml text and how their effects are played, delayed
 * and refused. A list takes its waves from the resource cache, and the queue starts delayed
 * effects and drops finished ones on each update. Waves load in the background, so tests that play
 * sound call waitReady first. Playback moves only when a test pumps the mixer and delays only when
 * it updates the queue, which makes positions and counts exact.
 */
#include "SoundFixture.h"

#include "interface/sound/SoundEffectList.h"
#include "interface/sound/SoundEffectQueue.h"

#include "foundation/Nml/Document.h"
#include "foundation/configuration/ConfigurationHooks.h"
#include "foundation/files/ResourceCache.h"

#include "ToneSynth.h"

#include "Tarvik/Threading/Sleep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using test_interface_sound::SoundTest;

namespace {

// Adds the effect queue to the sound fixture. The queue is created after the base's managers and
// destroyed before them, so it never outlives the sound module it plays through. The volume is a
// global that tests change, so SetUp puts it back to 0 each time.
class SoundEffectTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        SoundEffectQueue::create();
        gSoundEffectVolume = 0;
    }

    void TearDown() override
    {
        SoundEffectQueue::destroy();
        SoundTest::TearDown();
    }

    // A tone of `ms` milliseconds at 44 100 Hz.
    void putTone(const std::string& name, int ms)
    {
        ToneSynth::Tone tone;
        tone.rate = 44100;
        tone.milliseconds = ms;
        tone.attack = 0;
        tone.release = 0;
        put(name, ToneSynth::wavFile(tone, ToneSynth::synthesize(tone)));
    }

    void loadList(SoundEffectList& list, const char* text)
    {
        Nml::Document document;
        // A failed parse ends only this helper, not the calling test, which goes on with the list
        // as it was.
        ASSERT_TRUE(document.parse(text, true));
        list.loadElement(document.root(), nullptr);
    }

    // Waits until every effect's wave is ready.
    static void waitReady(SoundEffectList& list)
    {
        // The wait is bounded at 20000 sleeps for each effect and gives up without failing the
        // test, so a wave that can't be loaded doesn't hang it.
        for (int i = 0; i < list.count(); ++i) {
            for (int n = 0; n < 20000 && !list.at(i)->wave().isReady(); ++n) {
                Tarvik::Threading::sleep(1);
            }
        }
    }

    // Players of the mixer that are sounding, as the queue sees them.
    static int voicesPlaying(const SoundEffectList& list)
    {
        int n = 0;
        for (int i = 0; i < list.count(); ++i) {
            // Only own voices are counted. Extra voices started with play(delay, true) don't show
            // here, so tests look at the queue's count for those.
            const auto& voice = const_cast<SoundEffectList&>(list).at(i)->ownVoice();
            n += voice && voice.isPlaying() ? 1 : 0;
        }
        return n;
    }
};

TEST_F(SoundEffectTest, ListsHoldTheirOwnEffectsThenEachFolderInOrder)
{
    SoundEffectList list;
    loadList(list, "x one; y two; z{ w three; v{ u four; } } t{ s five; }");
    const struct {
        const char* name;
        const char* path;
    } expected[] = {{"x", "one.wav"},   {"y", "two.wav"},   {"w", "z/three.wav"},
                    {"u", "v/four.wav"}, {"s", "t/five.wav"}};
    // A folder's name goes before its files, but only the innermost one counts: v lies inside z,
    // yet u is v/four.wav and not z/v/four.wav. None of these files is written, as the cache keeps
    // an entry by path all the same.
    ASSERT_EQ(list.count(), 5);
    auto& waves = ResourceCache::instance()->waves();
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(list.at(i)->name() == expected[i].name) << i;
        const CachedWave* entry = waves.find(expected[i].path);
        ASSERT_NE(entry, nullptr) << expected[i].path;
        EXPECT_TRUE(entry->handle == list.at(i)->wave()) << expected[i].path;
        // Nested effects hold their wave in the cache like the others.
        EXPECT_EQ(entry->references, 1) << expected[i].path;
    }
    EXPECT_EQ(list.find("u"), list.at(3));
    EXPECT_EQ(list.find("nothing"), nullptr);

    // Loading again replaces the effects and gives their waves back.
    loadList(list, "x one;");
    EXPECT_EQ(list.count(), 1);
    // Only one.wav is left; the other four entries went with their last reference.
    EXPECT_EQ(waves.count(), 1);
    list.clear();
    EXPECT_EQ(waves.count(), 0);
}

TEST_F(SoundEffectTest, AnOwnVoiceSoundsOnceAndIsNotRestartedWhilePlaying)
{
    putTone("beep.wav", 100);
    SoundEffectList list;
    loadList(list, "beep beep;");
    waitReady(list);
    SoundEffect* beep = list.find("beep");
    gSoundEffectVolume = -6;

    beep->play(0);
    ASSERT_TRUE(beep->ownVoice().isPlaying());
    // Plays 1000 of the tone's 4410 frames, so the voice is well inside the tone for the checks
    // below.
    pump(1000);
    const int position = beep->ownVoice().position();
    // The second play finds the own voice playing and leaves it alone.
    beep->play(0);
    list.play("beep", 0);
    EXPECT_EQ(beep->ownVoice().position(), position);

    // A delayed play of a voice that is still sounding when its delay runs
    // out does not restart it; it leaves the queue once it stops.
    beep->play(1);
    // The first update uses up the delay of 1 and the second finds the voice still sounding.
    // Nothing is pumped between them, so a changed position could only come from a restart.
    SoundEffectQueue::instance()->update();
    SoundEffectQueue::instance()->update();
    EXPECT_EQ(beep->ownVoice().position(), position);
    EXPECT_EQ(SoundEffectQueue::instance()->count(), 1);
    // 4410 more frames are more than the 3410 left, so the voice runs out.
    pump(44100 / 10);
    SoundEffectQueue::instance()->update();
    EXPECT_EQ(SoundEffectQueue::instance()->count(), 0);
    EXPECT_FALSE(beep->ownVoice().isPlaying());

    // Extra voices sound together.
    beep->play(0, true);
    beep->play(0, true);
    SoundEffectQueue::instance()->update();
    // Each extra play has its own entry in the queue, and the effect's own voice stays silent.
    EXPECT_EQ(SoundEffectQueue::instance()->count(), 2);
    EXPECT_FALSE(beep->ownVoice().isPlaying());
}

TEST_F(SoundEffectTest, ADelayedEffectStartsOnTheUpdateAfterItsDelay)
{
    putTone("beep.wav", 100);
    SoundEffectList list;
    loadList(list, "beep beep;");
    waitReady(list);
    gSoundEffectVolume = -3;

    list.playAt(0, 3);
    // With a delay of 3 the voice is silent before each of the four updates and sounds after the
    // fourth.
    for (int update = 1; update <= 4; ++update) {
        EXPECT_FALSE(list.at(0)->ownVoice().isPlaying()) << "before update " << update;
        SoundEffectQueue::instance()->update();
    }
    EXPECT_TRUE(list.at(0)->ownVoice().isPlaying());
    EXPECT_EQ(voicesPlaying(list), 1);
}

TEST_F(SoundEffectTest, UnknownNamesPositionsAndUnreadyWavesPlayNothing)
{
    putTone("beep.wav", 100);
    put("broken.wav", std::string("RIFF...."));
    SoundEffectList list;
    loadList(list, "beep beep; broken broken; missing missing;");
    waitReady(list);
    list.play("nothing", 0);
    // Valid positions are 0 to 2, so -1 and 3 lie just outside on either side. Positions 1 and 2
    // exist, but their waves never became playable.
    list.playAt(-1, 0);
    list.playAt(3, 0);
    list.playAt(1, 0);
    list.playAt(2, 0);
    list.at(2)->play(0, true);
    EXPECT_EQ(voicesPlaying(list), 0);
    // Covers the extra voice asked for above, which voicesPlaying would miss.
    EXPECT_EQ(SoundEffectQueue::instance()->count(), 0);
}

} // namespace
