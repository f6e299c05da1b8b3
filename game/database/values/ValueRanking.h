#pragma once

#include <cstdint>

class StatusValues;

// The order of one status set's cells, largest first; lives only while the
// set it refers to does.
class ValueRanking {
public:
    explicit ValueRanking(const StatusValues& values);

    void sort();
    int32_t valueAt(int32_t rank) const { return *mCells[mOrder[rank]]; }

private:
    // Partition sort over (start, length): each later element larger than the
    // pivot moves directly in front of it; then both sides are sorted alike.
    void sort(int32_t start, int32_t length);

    const int32_t* mCells[8];
    int32_t mOrder[8];
};
