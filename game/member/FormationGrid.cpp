/*
 * Turns the occupied cells of a formation into cover counts and three score maps. Cells are marked
 * first, then compute rebuilds every map from them; the queries only read the result, so a later
 * occupy does not show until compute runs again.
 */
#include "member/FormationGrid.h"

#include <cstdlib>

FormationGrid::FormationGrid() : mOccupied(), mCover(), mStrength(), mIntelligence(), mAgility()
{
    clear();
}

void FormationGrid::clear()
{
    for (int32_t x = 0; x < kRows; ++x) {
        for (int32_t y = 0; y < kColumns; ++y) {
            mOccupied[x][y] = false;
            mCover[x][y] = 0;
        }
    }
}

void FormationGrid::occupy(int32_t x, int32_t y)
{
    mOccupied[x][y] = true;
}

void FormationGrid::compute()
{
    for (int32_t x = 0; x < kRows; ++x) {
        for (int32_t y = 0; y < kColumns; ++y) {
            // Zeroed here because clear leaves the score maps alone and compute may run more than
            // once.
            mCover[x][y] = 0;
            mStrength[x][y] = 0;
            mIntelligence[x][y] = 0;
            mAgility[x][y] = 0;
        }
    }
    for (int32_t x = 0; x < kRows; ++x) {
        for (int32_t y = 0; y < kColumns; ++y) {
            if (!mOccupied[x][y]) {
                continue;
            }
            // A unit at row 0, column 2 covers columns 1 to 3 in rows 1 and 2.
            for (int32_t j = y - 1; j <= y + 1; ++j) {
                if (j < 0 || j >= kColumns) {
                    continue;
                }
                for (int32_t r = x + 1; r < kRows; ++r) {
                    ++mCover[r][j];
                }
            }
            // A unit lends strength to the cells in front of it and
            // intelligence to those behind, the cells two columns aside of
            // each distance weighing double.
            for (int32_t k = 1; k <= 2; ++k) {
                for (int32_t d = -2 * k; d <= 2 * k; ++d) {
                    // One row away the weights across are 1 2 1 2 1; two rows away they are 1 1 2
                    // 1 1 1 2 1 1.
                    const int32_t weight = std::abs(d) == k ? 2 : 1;
                    if (isInside(x - k, y + d)) {
                        mStrength[x - k][y + d] += weight;
                    }
                    if (isInside(x + k, y + d)) {
                        mIntelligence[x + k][y + d] += weight;
                    }
                }
            }
            for (int32_t j = 0; j < kColumns; ++j) {
                // The unit's own cell counts too, so three units in a row score 3 and give a bonus
                // of 1.
                ++mAgility[x][j];
            }
        }
    }
}

bool FormationGrid::isInside(int32_t x, int32_t y)
{
    // A negative value becomes a huge unsigned one, so one comparison per axis covers both ends.
    return static_cast<uint32_t>(x) < kRows && static_cast<uint32_t>(y) < kColumns;
}
