/*
 * Plays sound through one mixer buffer, either a duplicate of a wave's buffer or a streaming ring
 * that the caller refills. mSize tells the two apart: 0 for a duplicate, the ring's length in
 * bytes for streaming. write and fillSilence ask isBeingPlayed first, so a refused range leaves
 * the ring untouched and can be offered again once the cursors have moved.
 */
#include "PlayerImpl.h"

#include "ManagerImpl.h"
#include "ResultCodes.h"
#include "WaveImpl.h"

#include "Tarvik/Base/Assert.h"

#include <cstdint>

namespace Tarvik {
namespace Sound {

namespace {

platform::audio::Mixer& directSound()
{
    ASSERT(gManagerImpl && "Sound::Player::Impl::Impl : the sound manager doesn't exist.");
    return *gManagerImpl->mDirectSound;
}

} // namespace

// The wave's buffer must exist already, since its format is read here; Player::create asserts that
// the wave is ready and without error.
PlayerImpl::PlayerImpl(WaveImpl* wave) : mWave(wave), mEightBit(wave->mBuffer->format().bitsPerSample == 8), mSize(0)
{
    HRESULT hr = directSound().duplicate(*wave->mBuffer, &mBuffer);
    ASSERT(hr != DSERR_ALLOCATED && "Sound::Player::Impl::Impl : DSERR_ALLOCATED");
    ASSERT(hr != DSERR_INVALIDCALL && "Sound::Player::Impl::Impl : DSERR_INVALIDCALL");
    ASSERT(hr != DSERR_INVALIDPARAM && "Sound::Player::Impl::Impl : DSERR_INVALIDPARAM");
    ASSERT(hr != DSERR_OUTOFMEMORY && "Sound::Player::Impl::Impl : DSERR_OUTOFMEMORY");
    ASSERT(hr != DSERR_UNINITIALIZED && "Sound::Player::Impl::Impl : DSERR_UNINITIALIZED");
    // The samples belong to the wave: it lives as long as any copy of it.
    mWave->refer();
}

PlayerImpl::PlayerImpl(int bits, int size, int freq, int channelN) : mWave(nullptr), mEightBit(bits == 8), mSize(size)
{
    platform::audio::Format format{channelN, freq, bits};
    checkBufferCreation(directSound().createBuffer(format, size, &mBuffer));
    // mSize is set by now, which fillSilence asserts.
    fillSilence(0, size);
}

PlayerImpl::~PlayerImpl()
{
    mBuffer->stop();
    mBuffer.reset();
    // The buffer goes first because its samples belong to the wave; the last reference then
    // deletes the wave.
    if (mWave && mWave->release() == 0) {
        delete mWave;
    }
}

void PlayerImpl::play(bool loop)
{
    mBuffer->setCurrentPosition(0);
    // A ring always loops, whatever the caller asks for; only a wave's copy can play once.
    mBuffer->play(mSize > 0 || loop);
}

void PlayerImpl::stop()
{
    mBuffer->stop();
    mBuffer->setCurrentPosition(0);
}

bool PlayerImpl::isBeingPlayed(int pos, int size) const
{
    // The mixer may be reading anything from the play cursor up to the write
    // cursor, which wraps past the ring's end; the whole range must stay
    // clear of that stretch, not only its first byte.
    int play = 0;
    int write = 0;
    mBuffer->getCurrentPosition(&play, &write);
    const std::int64_t ring = mSize;
    // With a ring of 1000, play at 900 and write at 100, -800 wraps to 200 busy bytes.
    const std::int64_t busy = ((write - play) % ring + ring) % ring;
    if (busy == 0) {
        return false;
    }
    const std::int64_t offset = ((std::int64_t{pos} - play) % ring + ring) % ring;
    // In that example pos 50 has offset 150 and is refused; pos 100 has offset 200 and may take up
    // to 800 bytes before it runs into the play cursor again.
    return offset < busy || offset + size > ring;
}

bool PlayerImpl::write(int pos, const void* data, int size)
{
    ASSERT(mSize > 0 && "Sound::Player::Impl::write : this isn't streaming player!");
    if (isBeingPlayed(pos, size)) {
        return false;
    }
    ASSERT(std::int64_t{pos} + size <= mSize);
    ASSERT(pos >= 0 && size >= 0 && "Sound::Player::Impl::write : negative position or size");
    mBuffer->write(pos, data, size);
    return true;
}

bool PlayerImpl::fillSilence(int pos, int size)
{
    ASSERT(mSize > 0 && "Sound::Player::Impl::fillSilence : this isn't streaming player!");
    if (isBeingPlayed(pos, size)) {
        return false;
    }
    ASSERT(std::int64_t{pos} + size <= mSize);
    ASSERT(pos >= 0 && size >= 0 && "Sound::Player::Impl::fillSilence : negative position or size");
    if (mEightBit) {
        mBuffer->fill(pos, size, 0x80);
    } else {
        // Silence is 0 for 16-bit samples, and an odd size is rounded down to whole samples: 7
        // bytes become 6.
        mBuffer->fill(pos, size / 2 * 2, 0);
    }
    return true;
}

} // namespace Sound
} // namespace Tarvik
