/*
 * Decodes the input as a packed file, then packs what came out and unpacks it again: the bytes
 * must match.
 */
#include "FileLayerFuzzTargets.h"

#include "foundation/files/NpFile.h"

#include <cstring>
#include <vector>

bool packedFileFuzzOneInput(const uint8_t* data, size_t size)
{
    if (size > size_t(NpFile::kScratchSize) * 2) {
        return true;
    }
    const char* packed = reinterpret_cast<const char*>(data);
    // Static, so the largest buffer is allocated once for the whole run; bytes past n may be left
    // from an earlier input.
    static std::vector<char> payload(NpFile::kMaxPayloadSize);
    const int32_t n = NpFile::decode(payload.data(), NpFile::kMaxPayloadSize, packed, static_cast<int32_t>(size));
    if (n < 0 || n > NpFile::kMaxPayloadSize) {
        return false;
    }
    if (n == 0) {
        return true;
    }
    Tarvik::Array<char> again;
    if (NpFile::encode(&again, payload.data(), n) <= 0) {
        return false;
    }
    std::vector<char> back(static_cast<size_t>(n));
    return NpFile::decode(back.data(), n, again.data(), again.size()) == n &&
           std::memcmp(back.data(), payload.data(), static_cast<size_t>(n)) == 0;
}
