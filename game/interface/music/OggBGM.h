#pragma once

#include "interface/music/BGM.h"
#include "interface/music/BGMTrack.h"
#include "interface/music/OggDecoderInMemory.h"

#include "foundation/containers/Array2D.h"
#include "foundation/files/NpFile.h"

#include "Tarvik/Sound/Player.h"
#include "Tarvik/Threading/Mutex.h"
#include "Tarvik/Threading/Thread.h"

#include <atomic>
#include <cstdint>

// The music of the track list "bgm/bgm.txt", streamed by a task on the worker
// pool for as long as the music exists: it loads the requested track's Ogg
// Vorbis file whole, decodes it in blocks into a streaming ring, loops it at
// its loop point with a cross-fade, and fades the playing track out over about
// a second before the next one starts. The main thread only stores requests.
class OggBGM : public BGM {
public:
    class Thread;

    // Reads the track list and starts the task.
    OggBGM();
    // Stops the task and waits for it before anything is freed.
    ~OggBGM() override;

    void play(const char* name) override;
    void playIndex(int32_t index) override;
    void setVolume(int32_t volume) override;
    double position() override;

    // The first track of that name, null when none has it.
    BGMTrack* find(const char* name);
    // The track asked for last (null: silence).
    const BGMTrack* requested() const;
    int32_t trackCount() const { return mTracks.count(); }
    BGMTrack* track(int32_t index) { return mTracks.element(index); }

private:
    Array2D<BGMTrack> mTracks;
    Thread* mThread;
};

// The music task. Requests, the volume and the stop flag come from the main
// thread; everything else is the task's own, and the playback part of each
// step runs under the playback mutex, which position() takes too.
class OggBGM::Thread final : public Tarvik::Threading::Thread {
public:
    Thread();
    ~Thread();

    // Steps every millisecond until a stop is requested.
    void operator()() override;

    // Main thread: the track to play next (null: silence).
    void request(BGMTrack* track);
    void setVolume(int32_t volume);
    void requestStop();
    // The decoder's time in seconds.
    double position();
    const BGMTrack* requested();

    // One pass: takes over the latest request, fades the playing track out
    // (a slice per pass), opens and decodes the requested one, and tops up
    // the ring. Tests drive it by hand instead of starting the task.
    void step();

    // The task's view, for tests.
    const BGMTrack* current() const { return mCurrent; }
    const BGMTrack* decoded() const { return mDecoded; }
    bool isFading() const { return mFading; }
    const Tarvik::Sound::Player& player() const { return mPlayer; }

private:
    void stepPlayback();
    // Player decibels for the volume step n times the current track's factor.
    void applyVolume(int32_t n);
    // Writes what is left of the last block, then decodes and writes the next
    // one when less than a block is queued.
    void fill();
    bool writeBlock();
    void decodeBlock();
    // The stream cannot go on (damaged, or a loop that yields nothing): what
    // was decoded plays out and silence follows.
    void endStream(const char* why);
    void startDecoding();

    std::atomic<bool> mStop;
    std::atomic<int32_t> mVolume;
    BGMTrack* mRequested;
    BGMTrack* mCurrent;
    BGMTrack* mLastStarted;
    BGMTrack* mPending;
    BGMTrack* mOpened;
    BGMTrack* mDecoded;
    bool mFading;
    bool mFadeStarted;
    // The system's millisecond timer when the fade began.
    uint32_t mFadeStart;
    OggDecoderInMemory mDecoder;
    Tarvik::Sound::Player mPlayer;
    int32_t mWritePosition;
    NpFile mFile;
    Tarvik::Threading::Mutex mRequestMutex;
    Tarvik::Threading::Mutex mPlaybackMutex;

    // The last decoded block and how much of it is in the ring: a write the
    // player refuses keeps the rest for the next pass.
    char* mBlock;
    int32_t mBlockSize;
    int32_t mBlockWritten;
    // The last read was the seek to the loop time: a stream that ends again
    // at once has nothing to loop over.
    bool mJustLooped;
    bool mEnded;
    // Holes read one after another without a sample between them; a stream
    // that keeps reporting them is as good as ended.
    int32_t mHoles;
};
