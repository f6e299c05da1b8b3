// The LZ decompressor over arbitrary streams, into a separate buffer and in
// place: it must stay inside its buffers whatever the stream says. The first
// byte chooses the output capacity, the rest is the stream.
#include "FuzzEntries.h"
#include "Tarvik/FileIO/Compressor.h"

#include <cstring>
#include <vector>

bool fuzzDecompress(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1u << 20)) {
        return true;
    }
    const char* stream = reinterpret_cast<const char*>(data + 1);
    int streamSize = static_cast<int>(size - 1);
    int capacity = static_cast<int>(data[0]) * 64;

    std::vector<char> out(static_cast<std::size_t>(capacity));
    int written = 0;
    Tarvik::Compressor::decompress(out.data(), &written, stream, streamSize, capacity);

    // In place: the stream at the end of a buffer a little larger than the output.
    std::size_t bufferSize = static_cast<std::size_t>(capacity) + static_cast<std::size_t>(streamSize) / 2 + 1;
    if (bufferSize < static_cast<std::size_t>(streamSize)) {
        bufferSize = static_cast<std::size_t>(streamSize);
    }
    std::vector<char> buffer(bufferSize);
    char* at = buffer.data() + bufferSize - static_cast<std::size_t>(streamSize);
    if (streamSize > 0) {
        std::memcpy(at, stream, static_cast<std::size_t>(streamSize));
    }
    Tarvik::Compressor::decompress(buffer.data(), &written, at, streamSize, capacity);
    return true;
}
