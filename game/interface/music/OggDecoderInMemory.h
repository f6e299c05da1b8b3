#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>

class NpFile;

// An Ogg Vorbis stream decoded by vorbisfile from a file held whole in
// memory: the file layer's bytes are copied into a block of the decoder's
// own, and vorbisfile reads that block through the callbacks below. Used by
// one thread at a time (the music task).
class OggDecoderInMemory {
public:
    // What loadStep reports.
    enum LoadState { loading = 0, opened = 1, failed = 2 };
    // Bytes copied from the file per loadStep.
    static constexpr int32_t kLoadStepSize = 65536;

    struct Info {
        int32_t bits;
        int32_t rate;
        int32_t channels;
    };

    OggDecoderInMemory();
    OggDecoderInMemory(const OggDecoderInMemory&) = delete;
    OggDecoderInMemory& operator=(const OggDecoderInMemory&) = delete;
    virtual ~OggDecoderInMemory();

    // Frees the block and closes the stream.
    virtual void clear();
    // Makes a block for the loaded file; loadStep then copies it in.
    virtual void openData(NpFile& file);
    // Loads the file at the path through the file layer and opens it at
    // once (the block's size is the loaded file's, so this waits for it).
    virtual void openFile(const char* path);

    // Copies the next part of the file; once all of it is there, opens the
    // stream. A file of 0 bytes, or one vorbisfile refuses, fails.
    LoadState loadStep(const NpFile& file);
    bool isOpened() const { return mOpened; }

    // 16 bits, the current stream's rate and channels.
    Info info();
    int32_t bytesPerSecond();
    // 16-bit little-endian signed samples: bytes read, 0 at the end of the
    // stream, below 0 on a damaged stream.
    long read(char* buffer, int32_t bytes);
    // A read error after which decoding goes on: a hole in the data (a
    // damaged or missing page), past which the stream continues.
    static bool isHole(long result);
    // 0 on success.
    int seekTime(double seconds);
    double time();

    // vorbisfile's callbacks over the block; the data source is the decoder.
    static size_t readCallback(void* pointer, size_t size, size_t count, void* source);
    static int seekCallback(void* source, ogg_int64_t offset, int whence);
    static int closeCallback(void* source);
    static long tellCallback(void* source);

    // What the callbacks read, for tests.
    int32_t size() const { return mSize; }

private:
    OggVorbis_File mFile;
    bool mOpened;
    int32_t mLoaded;
    char* mBlock;
    int32_t mSize;
    int32_t mReadPosition;
};
