/*
 * Turns a file in memory into a seekable stream of PCM samples. openData sizes the block, repeated
 * loadStep calls fill it, and the call that copies the last part also opens the stream. From then
 * on read, seekTime and time go through vorbisfile, which comes back into the static callbacks
 * with the decoder itself as their source. Those callbacks share mReadPosition, a byte offset kept
 * between 0 and mSize.
 */
#include "interface/music/OggDecoderInMemory.h"

#include "foundation/files/NpFile.h"

#include <algorithm>
#include <cstring>

OggDecoderInMemory::OggDecoderInMemory()
    : mFile(), mOpened(false), mLoaded(0), mBlock(nullptr), mSize(0), mReadPosition(0)
{
}

OggDecoderInMemory::~OggDecoderInMemory()
{
    clear();
}

void OggDecoderInMemory::clear()
{
    // vorbisfile may still read through the callbacks while it closes, so the
    // stream goes before the block.
    if (mOpened) {
        ov_clear(&mFile);
        mOpened = false;
    }
    delete[] mBlock;
    mBlock = nullptr;
    mSize = 0;
    mReadPosition = 0;
    mLoaded = 0;
}

void OggDecoderInMemory::openData(NpFile& file)
{
    clear();
    mSize = std::max<int32_t>(file.size(), 0);
    // An empty file still gets one byte, so mBlock is set; loadStep refuses it by its size
    // instead.
    mBlock = new char[mSize > 0 ? mSize : 1];
    mLoaded = 0;
}

void OggDecoderInMemory::openFile(const char* path)
{
    clear();
    NpFile file;
    file.open(path, true, false, false);
    openData(file);
    while (loadStep(file) == loading) {
    }
}

OggDecoderInMemory::LoadState OggDecoderInMemory::loadStep(const NpFile& file)
{
    if (mOpened) {
        return opened;
    }
    // The size is compared on each step because the copy below reads the file up to mSize. After a
    // failure the block is gone, so further calls fail too until openData runs again.
    if (!mBlock || mSize <= 0 || file.size() != mSize || !file.data()) {
        clear();
        return failed;
    }
    if (mLoaded < mSize) {
        // A file of 150000 bytes is copied as 65536, 65536 and 18928; the third call goes on to
        // open the stream.
        const int32_t n = std::min(kLoadStepSize, mSize - mLoaded);
        std::memcpy(mBlock + mLoaded, file.data() + mLoaded, n);
        mLoaded += n;
        if (mLoaded < mSize) {
            return loading;
        }
    }
    const ov_callbacks callbacks = {readCallback, seekCallback, closeCallback, tellCallback};
    mReadPosition = 0;
    if (ov_open_callbacks(this, &mFile, nullptr, 0, callbacks) != 0) {
        // A failed open leaves nothing to ov_clear.
        clear();
        return failed;
    }
    mOpened = true;
    return opened;
}

OggDecoderInMemory::Info OggDecoderInMemory::info()
{
    Info result = {16, 0, 0};
    if (mOpened) {
        if (const vorbis_info* vi = ov_info(&mFile, -1)) {
            result.rate = static_cast<int32_t>(vi->rate);
            result.channels = vi->channels;
        }
    }
    return result;
}

int32_t OggDecoderInMemory::bytesPerSecond()
{
    const Info i = info();
    // Stereo at 44100 gives 2 * 44100 * 16 / 8 = 176400; without an open stream the result is 0.
    return i.channels * i.rate * i.bits / 8;
}

bool OggDecoderInMemory::isHole(long result)
{
    return result == OV_HOLE;
}

long OggDecoderInMemory::read(char* buffer, int32_t bytes)
{
    if (!mOpened) {
        return OV_EINVAL;
    }
    int section = 0;
    // One call may return fewer bytes than asked for, so filling a buffer takes a loop.
    return ov_read(&mFile, buffer, bytes, 0, 2, 1, &section);
}

int OggDecoderInMemory::seekTime(double seconds)
{
    return mOpened ? ov_time_seek(&mFile, seconds) : OV_EINVAL;
}

double OggDecoderInMemory::time()
{
    return mOpened ? ov_time_tell(&mFile) : 0.0;
}

size_t OggDecoderInMemory::readCallback(void* pointer, size_t size, size_t count, void* source)
{
    OggDecoderInMemory* self = static_cast<OggDecoderInMemory*>(source);
    if (!pointer || !self || size == 0) {
        return 0;
    }
    const size_t left = static_cast<size_t>(self->mSize - self->mReadPosition);
    // Only whole items are copied: with 10 bytes left and a size of 4, at most 2 items (8 bytes)
    // go out. At the end of the block this gives 0, which vorbisfile takes as the end of the file.
    const size_t n = std::min(count, left / size);
    std::memcpy(pointer, self->mBlock + self->mReadPosition, n * size);
    self->mReadPosition += static_cast<int32_t>(n * size);
    return n;
}

int OggDecoderInMemory::seekCallback(void* source, ogg_int64_t offset, int whence)
{
    OggDecoderInMemory* self = static_cast<OggDecoderInMemory*>(source);
    // Only the low 32 bits of the offset count.
    const int64_t low = static_cast<int32_t>(static_cast<uint32_t>(offset));
    int64_t position;
    switch (whence) {
    case SEEK_SET:
        position = low;
        break;
    case SEEK_CUR:
        position = self->mReadPosition + low;
        break;
    case SEEK_END:
        position = self->mSize + low;
        break;
    default:
        return -1;
    }
    // A target outside the block fails but still moves the position to the nearer end. The end
    // itself is allowed, as vorbisfile seeks there to learn the length.
    if (position < 0) {
        self->mReadPosition = 0;
        return -1;
    }
    if (position > self->mSize) {
        self->mReadPosition = self->mSize;
        return -1;
    }
    self->mReadPosition = static_cast<int32_t>(position);
    return 0;
}

int OggDecoderInMemory::closeCallback(void*)
{
    // The block belongs to the decoder.
    return 0;
}

long OggDecoderInMemory::tellCallback(void* source)
{
    return static_cast<OggDecoderInMemory*>(source)->mReadPosition;
}
