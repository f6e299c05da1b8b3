#pragma once

#include <cstdint>

// N signed 32-bit cells, all 0 at construction; the common ground of the
// value sets. Sums are taken in unsigned arithmetic so that data that adds
// up past the int range wraps instead of being undefined.
template <int32_t N> class ValueCells {
public:
    static constexpr int32_t kCount = N;

    ValueCells() : mCells() {}
    ValueCells(const ValueCells&) = default;
    ValueCells& operator=(const ValueCells&) = default;

    int32_t& operator[](int32_t i) { return mCells[i]; }
    const int32_t& operator[](int32_t i) const { return mCells[i]; }

    void clear()
    {
        for (int32_t& cell : mCells) {
            cell = 0;
        }
    }

    void add(const ValueCells& q)
    {
        for (int32_t i = 0; i < N; ++i) {
            mCells[i] = static_cast<int32_t>(static_cast<uint32_t>(mCells[i]) + static_cast<uint32_t>(q.mCells[i]));
        }
    }

    void assign(const ValueCells& q)
    {
        for (int32_t i = 0; i < N; ++i) {
            mCells[i] = q.mCells[i];
        }
    }

    // Every cell at least the other's.
    bool covers(const ValueCells& q) const
    {
        for (int32_t i = 0; i < N; ++i) {
            if (mCells[i] < q.mCells[i]) {
                return false;
            }
        }
        return true;
    }

protected:
    int32_t mCells[N];
};
