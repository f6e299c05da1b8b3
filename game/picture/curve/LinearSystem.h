#pragma once

#include "foundation/containers/Array2D.h"

#include <cstdint>

// A small dense system of equations, element (column k, row r), the last
// column holding the right-hand side; solved by Gauss-Jordan elimination
// with partial pivoting. A new system is all zeros.
class LinearSystem {
public:
    LinearSystem(int32_t width, int32_t height);

    int32_t width() const { return mElements.width(); }
    int32_t height() const { return mElements.height(); }
    float& element(int32_t column, int32_t row) { return *mElements.element(column, row); }
    float element(int32_t column, int32_t row) const { return *mElements.element(column, row); }

    void swapRows(int32_t a, int32_t b);
    // Divides the row by its element in that column, which becomes exactly 1.
    void normalizeRow(int32_t row, int32_t column);
    // Subtracts the multiple of the pivot row that clears the row's element
    // in that column; products that cancel exactly leave exact zeros.
    void eliminate(int32_t row, int32_t pivotRow, int32_t column);

    // Reduces the system so that row i holds the i-th unknown in its
    // right-hand side, and copies those into out when given. False when the
    // equations do not fix every unknown (some column had no pivot left, or
    // a row lost all its coefficients); what the rows then hold means
    // nothing.
    bool solve(Array2D<float>* out);

private:
    Array2D<float> mElements;
};
