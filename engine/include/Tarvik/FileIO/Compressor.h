#pragma once

#include "Tarvik/Base/Array.h"

namespace Tarvik {

// The engine's LZ codec, shared by the archives and the game's packed files.
//
// A stream is a sequence of blocks, each opened by a control byte x:
//   x < 0x80  a literal run: the next x + 1 bytes (1 to 128) are copied out;
//   x >= 0x80 a match with one more byte y: (x & 0x0F) + 3 bytes (3 to 18) are
//             copied one by one from (((x & 0x70) << 4) | y) + 1 bytes back
//             (1 to 2048), so a match may overlap what it produces.
// There is no header and no end marker.
class Compressor {
public:
    // No stream unpacks to more than this many times its own size: a match of
    // two bytes gives at most 18.
    static constexpr int kLargestRatio = 9;

    // Fills the empty array out with the stream of size bytes of data. When
    // outBufferSize is given it receives the size of a buffer that, holding
    // the stream at its end, unpacks in place without the output overtaking
    // input still to be read.
    static void compress(Array<char>* out, int* outBufferSize, const char* data, int size);

    // Unpacks sourceSize bytes of stream into destination, which holds
    // destinationCapacity bytes, and gives the bytes written in outSize.
    // Returns false, having written only inside the destination, when the
    // stream is damaged: a block cut short by the end of the source, a match
    // reaching before the start of the output, output past the capacity, or
    // (when the source lies inside the destination, unpacking in place) output
    // overtaking the input not read yet.
    static bool decompress(char* destination, int* outSize, const char* source, int sourceSize,
                           int destinationCapacity);
};

} // namespace Tarvik
