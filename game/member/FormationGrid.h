#pragma once

#include <cstdint>

class Battle;

// How one side stands on its field of three rows by five columns: which
// cells are taken, how many taken cells shelter each cell from the front,
// and the strength, intelligence and agility that the shape of the
// formation lends each cell. A throw-away value: built, read at once and
// dropped; every reader rebuilds it from the current units or formation
// slots. Row 0 is the front, nearest the other side; row 2 the rear.
class FormationGrid {
public:
    static constexpr int32_t kRows = 3;
    static constexpr int32_t kColumns = 5;

    FormationGrid();

    // No cell taken, every cover count 0.
    void clear();
    // Cells inside the grid only.
    void occupy(int32_t x, int32_t y);
    // Recounts the cover and the three score maps; runs after the last
    // occupy and before any query.
    void compute();
    // The grid of the side's living units in the battle. Its body is the
    // battle's, in Battle.cpp: the grid stands in the member's library, below
    // the camp's formation screen.
    static FormationGrid build(const Battle& battle, int32_t side);

    // Negative values are outside too.
    static bool isInside(int32_t x, int32_t y);

    // The queries take cells inside the grid.
    int32_t coverCount(int32_t x, int32_t y) const { return mCover[x][y]; }
    // Reached by close-range attacks from the other side.
    bool isFront(int32_t x, int32_t y) const { return mCover[x][y] == 0; }
    // Deals weakened close-range attacks: two or more units stand in front
    // within one column. A cover count of 1 is neither front nor rear.
    bool isRear(int32_t x, int32_t y) const { return mCover[x][y] > 1; }
    // The score less 2, never below 0.
    int32_t strengthBonus(int32_t x, int32_t y) const { return bonus(mStrength[x][y]); }
    int32_t intelligenceBonus(int32_t x, int32_t y) const { return bonus(mIntelligence[x][y]); }
    int32_t agilityBonus(int32_t x, int32_t y) const { return bonus(mAgility[x][y]); }

private:
    static int32_t bonus(int32_t score) { return score >= 3 ? score - 2 : 0; }

    bool mOccupied[kRows][kColumns];
    int32_t mCover[kRows][kColumns];
    int32_t mStrength[kRows][kColumns];
    int32_t mIntelligence[kRows][kColumns];
    int32_t mAgility[kRows][kColumns];
};
