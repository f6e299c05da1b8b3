#pragma once

#include <cstdint>

// A heap set of bits; bit i lives in byte i / 8 under 1 << (i % 8). New
// storage is not cleared: the caller sets every bit it will test.
class BitArray {
public:
    BitArray() : mBits(nullptr), mBitCount(0) {}
    BitArray(const BitArray&) = delete;
    BitArray& operator=(const BitArray&) = delete;
    ~BitArray() { clear(); }

    void setSize(int32_t count);
    int32_t size() const { return mBitCount; }

    void set(int32_t index, bool on)
    {
        const uint8_t mask = static_cast<uint8_t>(1u << (index % 8));
        if (on) {
            mBits[index / 8] |= mask;
        } else {
            mBits[index / 8] &= static_cast<uint8_t>(~mask);
        }
    }

    bool test(int32_t index) const { return (mBits[index / 8] & (1u << (index % 8))) != 0; }

    void clear();

private:
    uint8_t* mBits;
    int32_t mBitCount;
};
