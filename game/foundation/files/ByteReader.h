#pragma once

#include <cstdint>

// Reading numbers out of loaded bytes that may be shorter than their reader
// expects: every position outside the data reads as 0, so a damaged file can
// give wrong numbers but never a read past its end.
namespace ByteReader {

inline uint8_t byteAt(const char* data, int64_t size, int64_t position)
{
    if (!data || position < 0 || position >= size) {
        return 0;
    }
    return static_cast<uint8_t>(data[position]);
}

// byteCount bytes from offset, each taken as 0..255. Little-endian adds byte i
// shifted left by 8 * i; big-endian shifts what it has left by 8 and adds the
// next byte. Assembled unsigned, so four bytes may give a negative int.
inline int32_t intAt(const char* data, int64_t size, int64_t offset, int32_t byteCount, bool littleEndian)
{
    uint32_t value = 0;
    if (offset < 0 || offset >= size) {
        return 0;
    }
    for (int32_t i = 0; i < byteCount; ++i) {
        const uint32_t byte = byteAt(data, size, offset + i);
        if (littleEndian) {
            value |= i < 4 ? byte << (8 * i) : 0u;
        } else {
            value = (value << 8) | byte;
        }
    }
    return static_cast<int32_t>(value);
}

} // namespace ByteReader
