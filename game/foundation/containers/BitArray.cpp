#include "foundation/containers/BitArray.h"

void BitArray::setSize(int32_t count)
{
    clear();
    if (count > 0) {
        // In 64 bits: a count near the limit must not wrap the byte count.
        mBits = new uint8_t[(int64_t(count) + 7) / 8];
        mBitCount = count;
    }
}

void BitArray::clear()
{
    delete[] mBits;
    mBits = nullptr;
    mBitCount = 0;
}
