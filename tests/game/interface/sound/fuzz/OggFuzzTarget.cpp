#include "OggFuzzTarget.h"

#include "interface/music/OggDecoderInMemory.h"

#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Threading/Manager.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr const char* kTrack = "fuzz-track.ogg";
// Enough for several seconds of stereo, so that long streams end the input
// rather than the fuzzer's time limit.
constexpr long kMostBytes = 4 << 20;
// Errors in a row after which the stream counts as unable to go on.
constexpr int kMostErrors = 8;

// Reads to the end, an error run or the byte limit; false when a read gave
// more than asked.
bool drain(OggDecoderInMemory& decoder, char* buffer, int32_t blockSize)
{
    long total = 0;
    int errors = 0;
    while (total < kMostBytes && errors < kMostErrors) {
        const long got = decoder.read(buffer, blockSize);
        if (got > blockSize) {
            std::fprintf(stderr, "read gave %ld bytes for a block of %d\n", got, blockSize);
            return false;
        }
        if (got == 0) {
            break;
        }
        errors = got < 0 ? errors + 1 : 0;
        total += got > 0 ? got : 0;
    }
    return true;
}

} // namespace

void oggFuzzSetup()
{
    char folder[] = "/tmp/fuzz-ogg-XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0) {
        std::perror("fuzz-ogg: no working folder");
        std::exit(1);
    }
    Tarvik::Threading::Manager::create(0);
    Tarvik::FileIO::Manager::create(nullptr, 0, 1);
    Tarvik::FileIO::Manager::setLoadFailureFatal(false);
}

bool oggFuzzOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out(kTrack, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    OggDecoderInMemory decoder;
    decoder.openFile(kTrack);
    if (!decoder.isOpened()) {
        return true;
    }
    // The task's block is a quarter second; an odd size as well, so that a
    // read may end inside a sample frame.
    const int32_t blockSize = decoder.bytesPerSecond() > 0 ? decoder.bytesPerSecond() / 4 : 4096;
    if (blockSize <= 0 || blockSize > (1 << 22)) {
        return true;
    }
    std::string buffer(static_cast<size_t>(blockSize), '\0');
    if (!drain(decoder, buffer.data(), blockSize)) {
        return false;
    }
    if (decoder.seekTime(0.0) == 0 && !drain(decoder, buffer.data(), 333 < blockSize ? 333 : blockSize)) {
        return false;
    }
    return true;
}
