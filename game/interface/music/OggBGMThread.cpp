#include "interface/music/BGMStream.h"
#include "interface/music/OggBGM.h"

#include "Tarvik/Base/Clock.h"
#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Threading/Sleep.h"

#include <algorithm>
#include <cstring>

namespace {

// The track's fade-out.
constexpr double kFadeMilliseconds = 1000.0;
// Holes in a row past which a stream is given up.
constexpr int32_t kMaxHoles = 16;

} // namespace

OggBGM::Thread::Thread()
    : mStop(false), mVolume(-99), mRequested(nullptr), mCurrent(nullptr), mLastStarted(nullptr), mPending(nullptr),
      mOpened(nullptr), mDecoded(nullptr), mFading(false), mFadeStarted(false), mFadeStart(0), mWritePosition(0),
      mRequestMutex(Tarvik::Threading::Mutex::create()), mPlaybackMutex(Tarvik::Threading::Mutex::create()),
      mBlock(new char[BGMStream::kBlockSize]), mBlockSize(0), mBlockWritten(0), mJustLooped(false), mEnded(false), mHoles(0)
{
}

OggBGM::Thread::~Thread()
{
    // The player goes before the decoder that fed it.
    mPlayer.release();
    mDecoder.clear();
    mFile.close();
    delete[] mBlock;
}

void OggBGM::Thread::operator()()
{
    while (!mStop.load()) {
        step();
        Tarvik::Threading::sleep(1);
    }
}

void OggBGM::Thread::request(BGMTrack* track)
{
    mRequestMutex.lock();
    mRequested = track;
    mRequestMutex.unlock();
}

const BGMTrack* OggBGM::Thread::requested()
{
    mRequestMutex.lock();
    const BGMTrack* track = mRequested;
    mRequestMutex.unlock();
    return track;
}

void OggBGM::Thread::setVolume(int32_t volume)
{
    mVolume.store(volume);
}

void OggBGM::Thread::requestStop()
{
    mStop.store(true);
}

double OggBGM::Thread::position()
{
    mPlaybackMutex.lock();
    const double seconds = mDecoder.time();
    mPlaybackMutex.unlock();
    return seconds;
}

void OggBGM::Thread::step()
{
    mRequestMutex.lock();
    if (mPending != mRequested) {
        mPending = mRequested;
        if (mCurrent) {
            mFading = true;
        }
    }
    mRequestMutex.unlock();

    // The file is read by the load thread while the playing track fades.
    // A file that no source has fails here and plays silence; one that goes
    // or is damaged before the load thread reads it loads empty and fails
    // to decode, as a track the game can do without.
    if (mPending && mPending != mOpened && !mPending->failed && !Tarvik::FileIO::Manager::exists(mPending->path.text())) {
        gDebugStream << "BGM : no file " << mPending->path.text() << "; the track plays silence" << Tarvik::endl;
        mPending->failed = true;
    }
    if (mPending && mPending != mOpened && !mPending->failed) {
        mFile.close();
        mFile.openOptional(mPending->path.text());
        mOpened = mPending;
    }

    mPlaybackMutex.lock();
    stepPlayback();
    mPlaybackMutex.unlock();
}

void OggBGM::Thread::stepPlayback()
{
    if (mFading) {
        // One slice of the fade per pass, so position() never waits for the
        // whole of it; the time is the system's steady timer, whatever the
        // task's share of the processor.
        const uint32_t now = Tarvik::milliseconds();
        if (!mFadeStarted) {
            mFadeStart = now;
            mFadeStarted = true;
        }
        const double t = static_cast<double>(static_cast<uint32_t>(now - mFadeStart)) / kFadeMilliseconds;
        const bool sounding = mPlayer && mPlayer.isPlaying();
        if (sounding && t <= 1.0) {
            applyVolume(static_cast<int32_t>(mVolume.load() * (1.0 - t)));
            fill();
            return;
        }
        mFading = false;
        mFadeStarted = false;
        mCurrent = nullptr;
        if (mPlayer) {
            mPlayer.stop();
        }
    }

    if (mOpened && mOpened != mDecoded && !mOpened->failed) {
        // Waiting here would hold the playback mutex: the next pass looks again.
        if (!mFile.isLoaded()) {
            return;
        }
        startDecoding();
    }

    if (mPending != mCurrent) {
        if (mPending && !mPending->failed) {
            if (mPending != mDecoded) {
                return;
            }
            if (mPending != mLastStarted) {
                mDecoder.seekTime(0.0);
                mBlockSize = 0;
                mBlockWritten = 0;
                mJustLooped = false;
                mEnded = false;
                mHoles = 0;
                fill();
            }
            mLastStarted = mPending;
            // The volume is the track's before it sounds: the mixer runs on
            // its own thread, and would play the start at full volume until
            // the pass below set it.
            mCurrent = mPending;
            applyVolume(mVolume.load());
            mPlayer.play(true);
        }
        mCurrent = mPending;
    }

    if (mCurrent && mPlayer && mPlayer.isPlaying()) {
        applyVolume(mVolume.load());
        fill();
    }
}

void OggBGM::Thread::startDecoding()
{
    mPlayer.release();
    mDecoder.clear();
    mDecoded = nullptr;
    mBlockSize = 0;
    mBlockWritten = 0;
    mJustLooped = false;
    mEnded = false;
    mHoles = 0;

    mDecoder.openData(mFile);
    OggDecoderInMemory::LoadState state;
    while ((state = mDecoder.loadStep(mFile)) == OggDecoderInMemory::loading) {
    }
    // The decoder holds its own copy of the bytes.
    mFile.close();
    const OggDecoderInMemory::Info info = mDecoder.info();
    if (state == OggDecoderInMemory::opened && !BGMStream::isPlayable(info.channels, info.rate)) {
        state = OggDecoderInMemory::failed;
    }
    if (state != OggDecoderInMemory::opened) {
        gDebugStream << "BGM : can't play " << mOpened->path.text() << Tarvik::endl;
        mDecoder.clear();
        mOpened->failed = true;
        return;
    }
    mPlayer = Tarvik::Sound::Player::create(info.bits, BGMStream::kRingSize, info.rate, info.channels);
    mWritePosition = 0;
    mDecoded = mOpened;
}

void OggBGM::Thread::applyVolume(int32_t n)
{
    if (mCurrent) {
        n = BGMStream::scaledVolume(n, mCurrent->volume);
    }
    mPlayer.setVolume(BGMStream::decibels(n));
}

void OggBGM::Thread::fill()
{
    if (!mPlayer) {
        return;
    }
    if (mBlockWritten < mBlockSize && !writeBlock()) {
        return;
    }
    if (BGMStream::queuedBytes(mPlayer.position(), mWritePosition) >= BGMStream::kBlockSize) {
        return;
    }
    if (mEnded) {
        std::memset(mBlock, 0, BGMStream::kBlockSize);
        mBlockSize = BGMStream::kBlockSize;
        mBlockWritten = 0;
    } else {
        decodeBlock();
    }
    writeBlock();
}

bool OggBGM::Thread::writeBlock()
{
    while (mBlockWritten < mBlockSize) {
        const int32_t length = BGMStream::pieceLength(mWritePosition, mBlockSize - mBlockWritten);
        if (!mPlayer.write(mWritePosition, mBlock + mBlockWritten, length)) {
            return false;
        }
        mBlockWritten += length;
        mWritePosition += length;
        if (mWritePosition >= BGMStream::kRingSize) {
            mWritePosition = 0;
        }
    }
    return true;
}

void OggBGM::Thread::decodeBlock()
{
    mBlockSize = 0;
    mBlockWritten = 0;
    int32_t loopPoint = -1;
    while (mBlockSize < BGMStream::kBlockSize && !mEnded) {
        const int32_t want = std::min(BGMStream::kReadSize, BGMStream::kBlockSize - mBlockSize);
        const long got = mDecoder.read(mBlock + mBlockSize, want);
        if (got > 0) {
            mBlockSize += static_cast<int32_t>(got);
            mJustLooped = false;
            mHoles = 0;
            continue;
        }
        if (OggDecoderInMemory::isHole(got) && ++mHoles < kMaxHoles) {
            // One damaged page costs only its own samples.
            gDebugStream << "BGM : " << mDecoded->path.text() << " has a damaged page, played past" << Tarvik::endl;
            continue;
        }
        if (got < 0) {
            endStream("the stream is damaged");
        } else if (mJustLooped) {
            // A loop time at or past the end: the stream would restart without end.
            endStream("its loop yields nothing");
        } else if (mDecoder.seekTime(mDecoded->loop) != 0) {
            endStream("its loop time can't be reached");
        } else {
            loopPoint = mBlockSize;
            mJustLooped = true;
        }
    }
    if (loopPoint >= 0) {
        const int32_t fade = BGMStream::crossFadeBytes(mDecoder.bytesPerSecond(), mDecoded->crossFade, loopPoint,
                                                       mDecoder.info().channels * 2);
        mBlockSize = BGMStream::crossFade(mBlock, mBlockSize, loopPoint, fade);
    }
}

void OggBGM::Thread::endStream(const char* why)
{
    gDebugStream << "BGM : " << mDecoded->path.text() << " stops: " << why << Tarvik::endl;
    mEnded = true;
}
