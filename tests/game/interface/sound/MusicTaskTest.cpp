#include "SoundFixture.h"

#include "interface/music/BGMTrack.h"
#include "interface/music/OggBGM.h"

#include "foundation/configuration/Configuration.h"
#include "foundation/configuration/ConfigurationHooks.h"
#include "foundation/files/ResourceCache.h"

#include "FileIOTestSupport.h"
#include "OggWriter.h"
#include "SpecialFiles.h"

#include "platform/system/Clock.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/FileIO/RegularFile.h"
#include "Tarvik/Threading/Sleep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using test_interface_sound::largestStep;
using test_interface_sound::longestQuietRun;
using test_interface_sound::sine;
using test_interface_sound::SoundTest;

namespace {

std::uint32_t gClock = 0;

std::uint32_t testClock()
{
    return gClock;
}

int peak(const std::vector<std::int16_t>& samples)
{
    int result = 0;
    for (std::int16_t s : samples) {
        result = std::max(result, std::abs(static_cast<int>(s)));
    }
    return result;
}

// The music task driven step by step on the test's thread, with the mixer
// pumped in between and the fade's clock in the test's hand.
class MusicTaskTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        gClock = 1000;
        platform::setClockSource(testClock);
    }

    void TearDown() override
    {
        mThread.reset();
        mTracks.clear();
        platform::setClockSource(nullptr);
        SoundTest::TearDown();
    }

    void loadTracks(const std::string& list)
    {
        put("bgm/bgm.txt", list);
        BGMTrack::loadList(mTracks, BGMTrack::kListPath);
        mThread = std::make_unique<OggBGM::Thread>();
    }

    BGMTrack* track(int index) { return mTracks.element(index); }

    // Steps until the track is the current one (its file is read by the load
    // thread meanwhile).
    void stepUntilCurrent(const BGMTrack* track)
    {
        for (int i = 0; i < 20000 && mThread->current() != track; ++i) {
            mThread->step();
            Tarvik::Threading::sleep(1);
        }
        ASSERT_EQ(mThread->current(), track);
    }

    // Steps and pumps in turns of `slice` frames.
    std::vector<std::int16_t> play(int frames, int slice = 512)
    {
        std::vector<std::int16_t> out;
        while (static_cast<int>(out.size()) < frames) {
            mThread->step();
            auto part = pump(std::min(slice, frames - static_cast<int>(out.size())));
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }

    // The peak heard over `frames` frames once music has begun, the music
    // task running on its own thread meanwhile; 0 when nothing is heard
    // within `waitMs` milliseconds.
    int heardPeak(int frames, int waitMs = 20000)
    {
        std::vector<std::int16_t> heard;
        for (int i = 0; i < waitMs && peak(heard) == 0; ++i) {
            Tarvik::Threading::sleep(1);
            heard = pump(64);
        }
        if (peak(heard) == 0) {
            return 0;
        }
        int result = 0;
        for (int done = 0; done < frames; done += 441) {
            Tarvik::Threading::sleep(1);
            result = std::max(result, peak(pump(441)));
        }
        return result;
    }

    Array2D<BGMTrack> mTracks;
    std::unique_ptr<OggBGM::Thread> mThread;
};

TEST_F(MusicTaskTest, TheTrackListGivesNamesPathsLoopsAndDefaults)
{
    loadTracks("title{ file title; loop 4; }\n"
               "field{ file 野原; loop 1525/100; crossFade 2/10; volume 50/100; }\n");
    ASSERT_EQ(mTracks.count(), 2);
    EXPECT_TRUE(track(0)->name == "title");
    EXPECT_TRUE(track(0)->path == "bgm/title.ogg");
    EXPECT_DOUBLE_EQ(track(0)->loop, 4.0);
    EXPECT_DOUBLE_EQ(track(0)->crossFade, 0.05);
    EXPECT_FLOAT_EQ(track(0)->volume, 1.0f);
    EXPECT_TRUE(track(1)->path == "bgm/野原.ogg");
    EXPECT_NEAR(track(1)->loop, 15.25, 1e-6);
    EXPECT_NEAR(track(1)->crossFade, 0.2, 1e-6);
    EXPECT_FLOAT_EQ(track(1)->volume, 0.5f);
}

// The lenient reader would skip the point and the exponent: 4.5 would loop
// from 45 s and 1e9 cross-fade for 19.
TEST_F(MusicTaskTest, ANumberThatIsNoNumberStopsTheGameNamingTheTrack)
{
    const struct {
        const char* list;
        const char* message;
    } cases[] = {
        {"title{ file title; loop 4.5; }", "bgm/bgm.txt track \"title\": not a number in \"loop\": \"4.5\""},
        {"title{ file title; loop 4; crossFade 1e9; }",
         "bgm/bgm.txt track \"title\": not a number in \"crossFade\": \"1e9\""},
        {"a{ file a; loop 0; } b{ file b; loop 0; volume 99999999999; }",
         "bgm/bgm.txt track \"b\": a number out of range in \"volume\": \"99999999999\""},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(loadTracks(c.list), testing::ExitedWithCode(Tarvik::kAssertionExitCode), c.message) << c.list;
    }
}

TEST_F(MusicTaskTest, TheMusicIsSilentUntilAVolumeIsSetAndFollowsTheTrackFactor)
{
    put("bgm/a.ogg", SoundMaker::oggFile(sine(441.0, 44100, 8000)));
    loadTracks("a{ file a; loop 0; volume 50/100; }");
    mThread->request(track(0));
    stepUntilCurrent(track(0));
    EXPECT_EQ(peak(play(2205)), 0);
    // Base 100 at factor 0.5 is step 50: -3 dB.
    mThread->setVolume(100);
    EXPECT_NEAR(peak(play(4410)), 8000 * std::pow(10.0, -3.0 / 20.0), 120);
}

// The task holds the product to its steps, so a factor past the loudest
// plays as the loudest: the track is taken, with one line in the log.
TEST_F(MusicTaskTest, AFactorAboveTheLoudestPlaysAtFullVolumeWithALogLine)
{
    put("bgm/a.ogg", SoundMaker::oggFile(sine(441.0, 44100, 8000)));
    testing::internal::CaptureStderr();
    loadTracks("a{ file a; loop 0; volume 2147483647; }");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "BGM : bgm/bgm.txt track \"a\": \"volume\" 2147483647 above 10 sounds as 10\n");
    EXPECT_FLOAT_EQ(track(0)->volume, 2147483647.0f);
    // The quietest setting, step 10, that many times is far past full
    // volume (-50 dB alone); the codec's peaks run a few per cent over.
    mThread->setVolume(10);
    mThread->request(track(0));
    stepUntilCurrent(track(0));
    EXPECT_NEAR(peak(play(4410)), 8000, 400);
}

// A sine of period 100 frames, looped to its start with a cross-fade of
// 2205 frames: the end is chosen so that the faded part is in phase with the
// loop's start and falls in the middle of the second block, so the loop must
// sound as one unbroken tone.
TEST_F(MusicTaskTest, ALoopInsideABlockCrossFadesWithoutAGapOrAClick)
{
    const int frames = 49105;
    put("bgm/a.ogg", SoundMaker::oggFile(sine(441.0, frames, 8000)));
    loadTracks("a{ file a; loop 0; }");
    mThread->setVolume(100);
    mThread->request(track(0));
    stepUntilCurrent(track(0));
    const auto out = play(frames + 20000);
    const std::size_t loopAt = frames - 2205;
    EXPECT_GT(peak(std::vector<std::int16_t>(out.begin() + loopAt, out.begin() + loopAt + 2205)), 7500);
    EXPECT_LT(largestStep(out, 100, out.size()), 700);
    EXPECT_LT(longestQuietRun(out, 100, out.size(), 100), 4u);
}

TEST_F(MusicTaskTest, ARefusedRingWriteIsWrittenOnTheNextPass)
{
    // One second of noise-like tones, so every stretch of it differs.
    SoundMaker::Pcm pcm = sine(441.0, 88200, 6000);
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
        pcm.samples[i] = static_cast<std::int16_t>(pcm.samples[i] + (static_cast<int>(i * 7919 % 4001) - 2000));
    }
    const auto ogg = SoundMaker::oggFile(pcm);
    put("bgm/a.ogg", ogg);
    loadTracks("a{ file a; loop 0; }");
    mThread->setVolume(100);
    mThread->request(track(0));
    stepUntilCurrent(track(0));
    // The first block fills the ring's first half. The play cursor stops
    // just short of its end, so the device already reads where the next
    // block goes: that write is refused.
    pump(32768 - 100);
    mThread->step();
    // Once the cursor has moved on, the next pass writes the kept block.
    pump(40000);
    mThread->step();
    pump(32768 - (32768 - 100 + 40000 - 65536));
    const auto heard = pump(1000);

    OggDecoderInMemory reference;
    reference.openFile("bgm/a.ogg");
    std::vector<char> bytes(131072);
    int got = 0;
    while (got < 131072) {
        long n = reference.read(bytes.data() + got, std::min(4096, 131072 - got));
        ASSERT_GT(n, 0);
        got += static_cast<int>(n);
    }
    const auto expected = test_interface_sound::samplesOf(bytes.data() + 65536, 2000);
    ASSERT_EQ(heard.size(), expected.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        ASSERT_NEAR(heard[i], expected[i], 1) << "frame " << i;
    }
}

TEST_F(MusicTaskTest, RequestingAnotherTrackFadesTheFirstOutOverASecond)
{
    put("bgm/a.ogg", SoundMaker::oggFile(sine(441.0, 3 * 44100, 8000)));
    put("bgm/b.ogg", SoundMaker::oggFile(sine(441.0, 3 * 44100, 4000)));
    loadTracks("a{ file a; loop 0; } b{ file b; loop 0; }");
    mThread->setVolume(100);
    mThread->request(track(0));
    stepUntilCurrent(track(0));
    play(4410);
    // The playing track again: nothing changes.
    mThread->request(track(0));
    mThread->step();
    EXPECT_FALSE(mThread->isFading());

    mThread->request(track(1));
    EXPECT_NEAR(peak(play(4410)), 8000, 150);
    EXPECT_TRUE(mThread->isFading());
    gClock += 500; // step 50: -3 dB
    EXPECT_NEAR(peak(play(4410)), 8000 * std::pow(10.0, -3.0 / 20.0), 150);
    gClock += 400; // step 10: -50 dB
    EXPECT_LT(peak(play(4410)), 40);
    EXPECT_EQ(mThread->current(), track(0));
    gClock += 101;
    stepUntilCurrent(track(1));
    EXPECT_FALSE(mThread->isFading());
    EXPECT_NEAR(peak(play(4410)), 4000, 200);
}

TEST_F(MusicTaskTest, SilenceThenTheSameTrackResumesWhereDecodingHadGot)
{
    put("bgm/a.ogg", SoundMaker::oggFile(sine(441.0, 5 * 44100, 8000)));
    loadTracks("a{ file a; loop 0; }");
    mThread->setVolume(100);
    mThread->request(track(0));
    stepUntilCurrent(track(0));
    play(44100);
    const double before = mThread->position();
    EXPECT_GT(before, 1.0);

    mThread->request(nullptr);
    mThread->step();
    gClock += 1001;
    mThread->step();
    EXPECT_EQ(mThread->current(), nullptr);
    EXPECT_FALSE(mThread->player().isPlaying());

    mThread->request(track(0));
    mThread->step();
    EXPECT_EQ(mThread->current(), track(0));
    EXPECT_GE(mThread->position(), before);
    EXPECT_GT(peak(play(2205)), 7000);
}

TEST_F(MusicTaskTest, AStreamThatCannotLoopPlaysOutIntoSilence)
{
    put("bgm/a.ogg", SoundMaker::oggFile(sine(441.0, 4410, 8000)));
    loadTracks("a{ file a; loop 100; }");
    mThread->setVolume(100);
    mThread->request(track(0));
    stepUntilCurrent(track(0));
    const auto out = play(44100);
    EXPECT_GT(peak(std::vector<std::int16_t>(out.begin(), out.begin() + 4000)), 7500);
    EXPECT_EQ(peak(std::vector<std::int16_t>(out.begin() + 4410 + 100, out.end())), 0);
    EXPECT_TRUE(mThread->player().isPlaying());
    EXPECT_EQ(mThread->current(), track(0));
}

TEST_F(MusicTaskTest, ATrackThatCannotBeReadOrDecodedIsSilentAndNotTriedAgain)
{
    struct Case {
        const char* file;  // null: the track's file is missing
        const char* heard; // the log line that says why
    };
    const Case cases[] = {
        {"this is no Ogg stream", "BGM : can't play bgm/bad.ogg"},
        {nullptr, "BGM : no file bgm/bad.ogg; the track plays silence"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heard);
        std::remove("bgm/bad.ogg");
        if (c.file) {
            put("bgm/bad.ogg", std::string(c.file));
        }
        put("bgm/a.ogg", SoundMaker::oggFile(sine(441.0, 44100, 8000)));
        loadTracks("bad{ file bad; loop 0; } a{ file a; loop 0; }");
        mThread->setVolume(100);
        testing::internal::CaptureStderr();
        mThread->request(track(0));
        stepUntilCurrent(track(0));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.heard), std::string::npos) << log;
        EXPECT_TRUE(track(0)->failed);
        EXPECT_EQ(mThread->decoded(), nullptr);
        EXPECT_FALSE(mThread->player());
        // The next track starts at once: there is nothing to fade.
        mThread->request(track(1));
        stepUntilCurrent(track(1));
        EXPECT_GT(peak(play(4410)), 7500);
    }
}

// Anything in a track's place that is no file the file layer would load
// plays silence as a missing track does: the game goes on.
TEST_F(MusicTaskTest, ATrackThatIsNoFileToReadIsSilent)
{
    Tarvik::FileIO::Manager::setLoadFailureFatal(true);
    put("bgm/a.ogg", SoundMaker::oggFile(sine(441.0, 44100, 8000)));
    for (const SpecialFiles::Row& row : SpecialFiles::kRows) {
        SCOPED_TRACE(row.name);
        SpecialFiles::plant("bgm/bad.ogg", row.kind, Tarvik::FileIO::kLargestFile + 1);
        loadTracks("bad{ file bad; loop 0; } a{ file a; loop 0; }");
        mThread->setVolume(100);
        ASSERT_TRUE(SpecialFiles::endsInTime("bgm/bad.ogg", [&] {
            mThread->request(track(0));
            stepUntilCurrent(track(0));
        }));
        EXPECT_TRUE(track(0)->failed);
        EXPECT_FALSE(mThread->player());
        mThread->request(track(1));
        stepUntilCurrent(track(1));
        EXPECT_GT(peak(play(4410)), 7500);
    }

    // A track the existence test finds whose load then fails on the load
    // thread (an archive entry that does not unpack; so too a file removed
    // or swapped in between) is silent, where the failed load ended the game.
    std::remove("bgm/bad.ogg");
    FileIOTest::writeFile("bgm.dat", FileIOTest::archiveOf("\x01xy", {{0, 3, 10, 13, 11, "bgm\\bad.ogg"}}));
    mThread.reset();
    ResourceCache::destroy();
    Tarvik::FileIO::Manager::destroy();
    const char* archives[] = {"bgm.dat"};
    Tarvik::FileIO::Manager::create(archives, 1, 1);
    ResourceCache::create();
    loadTracks("bad{ file bad; loop 0; } a{ file a; loop 0; }");
    ASSERT_TRUE(Tarvik::FileIO::Manager::exists("bgm/bad.ogg"));
    mThread->setVolume(100);
    testing::internal::CaptureStderr();
    mThread->request(track(0));
    stepUntilCurrent(track(0));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("FileIO : read error! can't read entire file! ( bgm/bad.ogg )"), std::string::npos) << log;
    EXPECT_NE(log.find("BGM : can't play bgm/bad.ogg"), std::string::npos) << log;
    EXPECT_TRUE(track(0)->failed);
    EXPECT_FALSE(mThread->player());
    mThread->request(track(1));
    stepUntilCurrent(track(1));
    EXPECT_GT(peak(play(4410)), 7500);
    Tarvik::FileIO::Manager::setLoadFailureFatal(false);
}

TEST_F(MusicTaskTest, ADamagedPageCostsOnlyItsOwnSamples)
{
    // Six seconds of tone; one page before the last has a byte changed, so
    // its checksum fails and the stream has a hole there.
    std::vector<unsigned char> bytes = SoundMaker::oggFile(sine(441.0, 6 * 44100, 8000));
    std::vector<size_t> pages;
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        if (bytes[i] == 'O' && bytes[i + 1] == 'g' && bytes[i + 2] == 'g' && bytes[i + 3] == 'S') {
            pages.push_back(i);
        }
    }
    ASSERT_GE(pages.size(), 4u);
    const size_t damaged = pages[pages.size() - 2];
    bytes[damaged + 40] ^= 0xff;
    put("bgm/a.ogg", bytes);
    loadTracks("a{ file a; loop 0; }");
    mThread->setVolume(100);
    testing::internal::CaptureStderr();
    mThread->request(track(0));
    stepUntilCurrent(track(0));
    const auto out = play(6 * 44100);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("has a damaged page, played past"), std::string::npos) << log;
    EXPECT_EQ(log.find("stops"), std::string::npos) << log;
    // The tone goes on after the hole, to the end of the track.
    EXPECT_GT(peak(std::vector<std::int16_t>(out.end() - 22050, out.end() - 4410)), 7500);
}

TEST_F(MusicTaskTest, TheSlotsRequestByNameAndByCheckedPosition)
{
    put("bgm/bgm.txt", std::string("a{ file a; loop 0; } b{ file b; loop 0; }"));
    put("bgm/a.ogg", SoundMaker::oggFile(sine(441.0, 4410, 8000)));
    // A second of tone, so that what is heard ends before the loop's cross-fade.
    put("bgm/b.ogg", SoundMaker::oggFile(sine(441.0, 44100, 8000)));
    OggBGM music;
    ASSERT_EQ(music.trackCount(), 2);
    EXPECT_EQ(music.find("b"), music.track(1));
    EXPECT_EQ(music.find("c"), nullptr);
    music.setVolume(30);
    music.play("b");
    EXPECT_EQ(music.requested(), music.track(1));
    // Step 30 is -12 dB.
    EXPECT_NEAR(heardPeak(4410), 8000 * std::pow(10.0, -12.0 / 20.0), 150);
    music.play(nullptr);
    EXPECT_EQ(music.requested(), music.track(0));
    music.play("c");
    EXPECT_EQ(music.requested(), nullptr);
    music.playIndex(1);
    EXPECT_EQ(music.requested(), music.track(1));
    music.playIndex(2);
    EXPECT_EQ(music.requested(), nullptr);
    music.playIndex(-1);
    EXPECT_EQ(music.requested(), nullptr);
    EXPECT_GE(music.position(), 0.0);
}

TEST(DummyBGMTest, EverySlotDoesNothing)
{
    DummyBGM music;
    music.play("title");
    music.playIndex(3);
    music.setVolume(100);
    EXPECT_EQ(music.position(), 0.0);
}

namespace {

std::vector<unsigned char> readTree(const std::string& name)
{
    std::ifstream in(std::string(TARVIK_DATA_TREE) + "/" + name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// The demo game's title track as the build made it: across its loop point
// the music goes on with the stream from the loop time, sample for sample,
// and the jump is no larger a step than the music itself takes.
TEST_F(MusicTaskTest, TheTitleTrackLoopsCleanly)
{
    put("bgm/title.ogg", readTree("bgm/title.ogg"));
    put("bgm/bgm.txt", readTree("bgm/bgm.txt"));
    BGMTrack::loadList(mTracks, BGMTrack::kListPath);
    mThread = std::make_unique<OggBGM::Thread>();
    BGMTrack* title = nullptr;
    for (int i = 0; i < mTracks.count(); ++i) {
        title = mTracks.element(i)->name == "タイトル" ? mTracks.element(i) : title;
    }
    ASSERT_NE(title, nullptr);

    OggDecoderInMemory reference;
    reference.openFile("bgm/title.ogg");
    ASSERT_TRUE(reference.isOpened());
    const int channels = reference.info().channels;
    const int rate = reference.info().rate;
    std::vector<std::int16_t> stream;
    std::vector<char> chunk(4096);
    long got;
    while ((got = reference.read(chunk.data(), 4096)) > 0) {
        const auto part = test_interface_sound::samplesOf(chunk.data(), static_cast<int>(got));
        for (std::size_t i = 0; i < part.size(); i += static_cast<std::size_t>(channels)) {
            stream.push_back(part[i]);
        }
    }
    const std::size_t end = stream.size();
    const auto loopFrame = static_cast<std::size_t>(std::llround(title->loop * rate));
    ASSERT_GT(end, loopFrame + 44100u);
    ASSERT_EQ(rate, 44100);

    mThread->setVolume(100);
    mThread->request(title);
    stepUntilCurrent(title);
    const auto out = play(static_cast<int>(end + 44100), 2048);

    // What must be heard: the stream to its end, then from the loop time on
    // (the track asks for no cross-fade).
    EXPECT_EQ(title->crossFade, 0.0);
    std::vector<std::int16_t> expected(stream.begin(), stream.end());
    expected.insert(expected.end(), stream.begin() + loopFrame, stream.begin() + loopFrame + 44100);
    ASSERT_EQ(out.size(), expected.size());
    for (std::size_t i = end - 44100; i < out.size(); ++i) {
        ASSERT_NEAR(out[i], expected[i], 1) << "frame " << i << " of " << end;
    }
    EXPECT_LE(largestStep(out, end - 200, end + 200), largestStep(stream, 0, stream.size()));
    // What the codec leaves of the silence on either side: a step of less
    // than 0.3 % of full scale.
    EXPECT_LT(std::abs(stream[end - 1] - stream[loopFrame]), 100);
}

// The option picks the kind of music; applying the configuration reaches
// the singleton's volume.
TEST_F(MusicTaskTest, TheSingletonFollowsTheOptionAndTakesTheConfiguredVolume)
{
    put("bgm/bgm.txt", std::string("a{ file a; loop 0; }"));
    // A second of tone, so that what is heard ends before the loop's cross-fade.
    put("bgm/a.ogg", SoundMaker::oggFile(sine(441.0, 44100, 8000)));
    Configuration& configuration = Configuration::instance();
    const int32_t previous = configuration.BGM.value();
    for (int option : {1, 0}) {
        configuration.BGM.setValue(option);
        BGM::create();
        BGM* music = BGM::instance();
        ASSERT_NE(music, nullptr);
        BGM::create();
        EXPECT_EQ(BGM::instance(), music);
        auto* ogg = dynamic_cast<OggBGM*>(music);
        EXPECT_EQ(ogg != nullptr, option == 1);
        EXPECT_NE(dynamic_cast<DummyBGM*>(music) != nullptr, option == 1);
        ASSERT_NE(gConfigurationHooks.setMusicVolume, nullptr);
        gConfigurationHooks.setMusicVolume(70);
        music->play("a");
        // Step 70 is full volume (the codec's peaks run a few per cent over
        // the tone's); the music switched off is never heard.
        if (ogg) {
            EXPECT_NEAR(heardPeak(4410), 8000, 400);
        } else {
            EXPECT_EQ(heardPeak(441, 300), 0);
        }
        BGM::destroy();
        EXPECT_EQ(BGM::instance(), nullptr);
        EXPECT_EQ(gConfigurationHooks.setMusicVolume, nullptr);
    }
    configuration.BGM.setValue(previous);
}

} // namespace
