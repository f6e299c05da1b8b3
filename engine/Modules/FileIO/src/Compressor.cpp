#include "Tarvik/FileIO/Compressor.h"

#include "Tarvik/Base/Assert.h"

#include <cstdint>
#include <cstring>

namespace Tarvik {

namespace {

constexpr int kWindowSize = 2048;
constexpr int kMaxLiteralRun = 128;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 18;

// The word-copy path of the decoder needs this much input left (the longest
// literal block, rounded up to whole 16-byte copies) and this much room for
// output (the longest block and the word it may run past it).
constexpr std::size_t kFastInput = 1 + 128 + 16;
constexpr std::size_t kFastOutput = 128 + 16;

// For a match of distance 1 to 7, after its first four bytes: how far the
// source moves for the next four, and then back, so that it ends a multiple
// of the distance and at least eight bytes behind the output.
constexpr int kSpreadStep[8] = {0, 0, 2, 1, 0, 4, 4, 4};
constexpr int kSpreadBack[8] = {0, 0, 0, -1, -4, 1, 2, 3};

void copy4(unsigned char* to, const unsigned char* from)
{
    std::uint32_t word;
    std::memcpy(&word, from, sizeof(word));
    std::memcpy(to, &word, sizeof(word));
}

void copy8(unsigned char* to, const unsigned char* from)
{
    std::uint64_t word;
    std::memcpy(&word, from, sizeof(word));
    std::memcpy(to, &word, sizeof(word));
}

void copy16(unsigned char* to, const unsigned char* from)
{
    unsigned char block[16];
    std::memcpy(block, from, sizeof(block));
    std::memcpy(to, block, sizeof(block));
}

// The positions of the last 2048 bytes, kept in one circular list per byte
// value, most recent first. Nodes below kWindowSize hold positions; the 256
// nodes after them are the list heads. All of it lives in the caller's frame.
class Window {
public:
    Window()
    {
        for (int i = 0; i < kWindowSize; ++i) {
            mFree[i] = kWindowSize - 1 - i;
        }
        mFreeCount = kWindowSize;
        for (int b = 0; b < 256; ++b) {
            Node& head = mNodes[kWindowSize + b];
            head.next = head.previous = kWindowSize + b;
            head.position = -1;
        }
    }

    // Position p enters; the one that the data has left 2048 bytes behind goes.
    void enter(const unsigned char* data, int p)
    {
        if (p >= kWindowSize) {
            leave(data[p - kWindowSize]);
        }
        int n = mFree[--mFreeCount];
        int head = kWindowSize + data[p];
        mNodes[n].position = p;
        mNodes[n].previous = head;
        mNodes[n].next = mNodes[head].next;
        mNodes[mNodes[head].next].previous = n;
        mNodes[head].next = n;
    }

    // The longest match for position p of at most limit bytes; among matches
    // of equal length the most recent. Gives its length and source position.
    int longest(const unsigned char* data, int p, int limit, int* from) const
    {
        int best = 0;
        int head = kWindowSize + data[p];
        for (int n = mNodes[head].next; n != head; n = mNodes[n].next) {
            int q = mNodes[n].position;
            // Only a strictly longer match counts, and that needs the byte
            // just past the best so far to agree.
            if (best > 0 && data[q + best] != data[p + best]) {
                continue;
            }
            int length = 1;
            while (length < limit && data[q + length] == data[p + length]) {
                ++length;
            }
            if (length > best) {
                best = length;
                *from = q;
                if (best == limit) {
                    break;
                }
            }
        }
        return best;
    }

private:
    struct Node {
        int next;
        int previous;
        int position;
    };

    // Positions enter in rising order, so the leaving one is its list's oldest.
    void leave(unsigned char value)
    {
        int head = kWindowSize + value;
        int n = mNodes[head].previous;
        ASSERT(n != head && "Compressor : window out of step.");
        mNodes[mNodes[n].previous].next = head;
        mNodes[head].previous = mNodes[n].previous;
        mFree[mFreeCount++] = n;
    }

    Node mNodes[kWindowSize + 256];
    int mFree[kWindowSize];
    int mFreeCount;
};

// The in-place buffer size of a finished stream (see Compressor::compress).
int inPlaceBufferSize(const unsigned char* stream, int streamSize, int dataSize)
{
    std::int64_t total = streamSize > dataSize ? streamSize : dataSize;
    std::int64_t worst = 0;
    std::int64_t written = 0;
    int k = 0;
    while (k < streamSize) {
        unsigned char x = stream[k];
        if (x < 0x80) {
            written += x + 1;
            k += x + 2;
        } else {
            written += (x & 0x0F) + kMinMatch;
            k += 2;
        }
        std::int64_t excess = written + streamSize - k - total;
        if (excess > worst) {
            worst = excess;
        }
    }
    return static_cast<int>(total + worst);
}

} // namespace

void Compressor::compress(Array<char>* out, int* outBufferSize, const char* data, int size)
{
    ASSERT(out->size() == 0 && "Compressor::compress() : out must be empty.");
    ASSERT(size >= 0);
    std::int64_t capacity = static_cast<std::int64_t>(size) + size / kMaxLiteralRun + 1;
    ASSERT(capacity <= 0x7fffffff && "Compressor::compress() : data too large.");
    out->setSize(static_cast<int>(capacity));

    const unsigned char* in = reinterpret_cast<const unsigned char*>(data);
    unsigned char* o = reinterpret_cast<unsigned char*>(out->data());
    int written = 0;
    int runStart = 0;
    int runLength = 0;
    auto flushRun = [&]() {
        if (runLength > 0) {
            o[written++] = static_cast<unsigned char>(runLength - 1);
            std::memcpy(o + written, in + runStart, static_cast<std::size_t>(runLength));
            written += runLength;
            runLength = 0;
        }
    };

    Window window;
    int p = 0;
    while (p < size) {
        int limit = size - p < kMaxMatch ? size - p : kMaxMatch;
        int from = 0;
        int length = window.longest(in, p, limit, &from);
        if (length < kMinMatch) {
            if (runLength == 0) {
                runStart = p;
            }
            ++runLength;
            window.enter(in, p);
            ++p;
            if (runLength == kMaxLiteralRun) {
                flushRun();
            }
        } else {
            for (int i = 0; i < length; ++i) {
                window.enter(in, p + i);
            }
            flushRun();
            unsigned distance = static_cast<unsigned>(p - from - 1);
            o[written++] = static_cast<unsigned char>(0x80 | (length - kMinMatch) | ((distance & 0x700) >> 4));
            o[written++] = static_cast<unsigned char>(distance & 0xFF);
            p += length;
        }
    }
    flushRun();
    out->setSize(written);

    if (outBufferSize) {
        *outBufferSize = inPlaceBufferSize(o, written, size);
    }
}

bool Compressor::decompress(char* destination, int* outSize, const char* source, int sourceSize,
                            int destinationCapacity)
{
    unsigned char* out = reinterpret_cast<unsigned char*>(destination);
    const unsigned char* in = reinterpret_cast<const unsigned char*>(source);
    std::size_t capacity = destinationCapacity > 0 ? static_cast<std::size_t>(destinationCapacity) : 0;
    std::size_t end = sourceSize > 0 ? static_cast<std::size_t>(sourceSize) : 0;

    // Unpacking in place: the stream sits inside the output buffer, and every
    // block must leave the bytes still to be read untouched.
    std::uintptr_t outAddress = reinterpret_cast<std::uintptr_t>(out);
    std::uintptr_t inAddress = reinterpret_cast<std::uintptr_t>(in);
    bool inPlace = inAddress >= outAddress && inAddress - outAddress < capacity;
    std::size_t inOffset = inPlace ? inAddress - outAddress : 0;
    // Where the output must stop short of: the capacity, or the input not
    // read yet when unpacking in place.
    auto room = [&](std::size_t w, std::size_t k) {
        std::size_t limit = inPlace && inOffset + k < capacity ? inOffset + k : capacity;
        return limit > w ? limit - w : 0;
    };

    std::size_t w = 0;
    std::size_t k = 0;
    bool ok = true;
    while (k < end) {
        // Far from every end, blocks are copied by whole words: a copy may
        // run up to a word past the block, into bytes the next block writes
        // again, so it needs that much room beyond the block.
        if (end - k >= kFastInput && room(w, k) >= kFastOutput) {
            unsigned x = in[k];
            if (x < 0x80) {
                std::size_t length = x + 1;
                for (std::size_t i = 0; i < length; i += 16) {
                    copy16(out + w + i, in + k + 1 + i);
                }
                w += length;
                k += length + 1;
                continue;
            }
            std::size_t length = (x & 0x0F) + kMinMatch;
            std::size_t distance = (((x & 0x70) << 4) | in[k + 1]) + 1;
            if (distance > w) {
                ok = false;
                break;
            }
            unsigned char* to = out + w;
            const unsigned char* from = to - distance;
            if (distance < 8) {
                // An overlapping match repeats its last distance bytes: the
                // first eight are laid down so that the source then lies a
                // whole number of periods, and at least a word, behind.
                to[0] = from[0];
                to[1] = from[1];
                to[2] = from[2];
                to[3] = from[3];
                from += kSpreadStep[distance];
                copy4(to + 4, from);
                from -= kSpreadBack[distance];
                to += 8;
                if (length > 8) {
                    copy8(to, from);
                    if (length > 16) {
                        copy8(to + 8, from + 8);
                    }
                }
            } else if (distance < 16) {
                // Each word is read whole before it is written, from bytes
                // already final: at least a word behind the write.
                copy8(to, from);
                copy8(to + 8, from + 8);
                if (length > 16) {
                    copy8(to + 16, from + 16);
                }
            } else {
                copy16(to, from);
                if (length > 16) {
                    copy8(to + 16, from + 16);
                }
            }
            w += length;
            k += 2;
            continue;
        }

        unsigned x = in[k];
        if (x < 0x80) {
            std::size_t length = x + 1;
            if (end - k - 1 < length || capacity - w < length) {
                ok = false;
                break;
            }
            std::memmove(out + w, in + k + 1, length);
            w += length;
            k += length + 1;
        } else {
            if (end - k < 2) {
                ok = false;
                break;
            }
            std::size_t length = (x & 0x0F) + kMinMatch;
            std::size_t distance = (((x & 0x70) << 4) | in[k + 1]) + 1;
            if (distance > w || capacity - w < length) {
                ok = false;
                break;
            }
            for (std::size_t i = 0; i < length; ++i, ++w) {
                out[w] = out[w - distance];
            }
            k += 2;
        }
        if (inPlace && w > inOffset + k) {
            ok = false;
            break;
        }
    }
    *outSize = static_cast<int>(w);
    return ok;
}

} // namespace Tarvik
