// The packed-file codec of NpFile: a masked payload, its length and its
// checksum, compressed with the engine's LZ stream.
#include "foundation/files/NpFile.h"

#include "Tarvik/FileIO/Compressor.h"

#include <cstring>
#include <memory>

namespace {

// Keeps the payload of a save from reading as plain text in the packed file.
constexpr uint8_t kByteMask = 0xA5;
constexpr int32_t kTrailerSize = 5;

} // namespace

uint8_t NpFile::checksum8(const char* bytes, int32_t length)
{
    uint32_t sum = 0;
    for (int32_t i = 0; i < length; ++i) {
        sum += static_cast<uint8_t>(bytes[i]);
    }
    return static_cast<uint8_t>(sum);
}

int32_t NpFile::encode(Tarvik::Array<char>* out, const char* payload, int32_t n)
{
    if (n < 0 || n > kMaxPayloadSize || (n > 0 && !payload)) {
        return 0;
    }
    std::unique_ptr<char[]> block(new char[static_cast<size_t>(n) + kTrailerSize]);
    for (int32_t i = 0; i < n; ++i) {
        block[i] = static_cast<char>(static_cast<uint8_t>(payload[i]) ^ kByteMask);
    }
    const uint32_t length = static_cast<uint32_t>(n);
    block[n] = static_cast<char>(length >> 24);
    block[n + 1] = static_cast<char>(length >> 16);
    block[n + 2] = static_cast<char>(length >> 8);
    block[n + 3] = static_cast<char>(length);
    block[n + 4] = static_cast<char>(checksum8(payload, n));
    Tarvik::Compressor::compress(out, nullptr, block.get(), n + kTrailerSize);
    return out->size();
}

int32_t NpFile::unpack(char* scratch, const char* packed, int32_t packedSize)
{
    if (!packed || packedSize <= 0) {
        return -1;
    }
    // A block that would reach the scratch area's end is invalid: the
    // decompressor stops at its capacity instead of writing past it.
    int32_t expanded = 0;
    if (!Tarvik::Compressor::decompress(scratch, &expanded, packed, packedSize, kScratchSize - 1)) {
        return -1;
    }
    if (expanded < kTrailerSize) {
        return -1;
    }
    const int32_t n = expanded - kTrailerSize;
    for (int32_t i = 0; i < n; ++i) {
        scratch[i] = static_cast<char>(static_cast<uint8_t>(scratch[i]) ^ kByteMask);
    }
    const auto at = [scratch](int32_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(scratch[i])); };
    const uint32_t storedLength = (at(n) << 24) | (at(n + 1) << 16) | (at(n + 2) << 8) | at(n + 3);
    if (storedLength != static_cast<uint32_t>(n) || checksum8(scratch, n) != at(n + 4)) {
        return -1;
    }
    return n;
}

int32_t NpFile::decode(char* out, int32_t outCapacity, const char* packed, int32_t packedSize)
{
    std::unique_ptr<char[]> scratch(new char[kScratchSize]);
    const int32_t n = unpack(scratch.get(), packed, packedSize);
    if (n <= 0 || n > outCapacity || !out) {
        return 0;
    }
    std::memcpy(out, scratch.get(), static_cast<size_t>(n));
    return n;
}
