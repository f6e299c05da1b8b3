/*
 * Loads a wave in two stages: creation starts with a file handle, and polling isReady later turns
 * the finished file into a mixer buffer. The parsing happens inside isReady itself, on the thread
 * that calls it.
 */
#include "Tarvik/Sound/Wave.h"

#include "ManagerImpl.h"
#include "ResultCodes.h"
#include "WaveFile.h"
#include "WaveImpl.h"

#include "Tarvik/Base/Assert.h"

namespace Tarvik {
namespace Sound {

WaveImpl::WaveImpl(const char* fileName)
    : mDirectSound(gManagerImpl ? gManagerImpl->mDirectSound : nullptr), mFile(FileIO::InFile::create(fileName)),
      mError(false)
{
}

WaveImpl::~WaveImpl() = default;

bool WaveImpl::isReady()
{
    if (!mFile) {
        return true;
    }
    if (!mFile.isFinished()) {
        return false;
    }
    WaveData wave;
    if (!mFile.isError() &&
        parseWave(reinterpret_cast<const unsigned char*>(mFile.data()), static_cast<int>(mFile.size()), &wave)) {
        makeBuffer(wave);
    } else {
        mError = true;
    }
    // The parsed samples point into the file's data, so the file may go only after makeBuffer has
    // copied them.
    mFile.release();
    return true;
}

void WaveImpl::makeBuffer(const WaveData& wave)
{
    ASSERT(mDirectSound);
    HRESULT hr = mDirectSound->createBuffer(wave.format, wave.bytes, &mBuffer);
    checkBufferCreation(hr);
    // The buffer is new and stopped: nothing else can hold its samples yet.
    mBuffer->write(0, wave.samples, wave.bytes);
    mDirectSound = nullptr;
}

Wave Wave::create(const char* fileName)
{
    return Wave(new WaveImpl(fileName));
}

bool Wave::isReady() const
{
    return mImpl && mImpl->isReady();
}

// False also while loading is unfinished, so it tells something only once isReady has returned
// true.
bool Wave::isError() const
{
    return mImpl && mImpl->mError;
}

} // namespace Sound
} // namespace Tarvik
