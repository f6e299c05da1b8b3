/*
 * Solves a few simultaneous equations in place, one to a row. solve clears each column below a
 * chosen pivot, works back from rows with one unknown left, scales those coefficients to 1 and
 * sorts the rows by unknown. Its steps recognise a cleared coefficient by an exact 0 and a solved
 * one by an exact 1, so the helpers write these values outright instead of trusting rounding.
 */
#include "picture/curve/LinearSystem.h"

#include <cmath>

LinearSystem::LinearSystem(int32_t width, int32_t height)
{
    mElements.setSize(width, height);
    // Zeroed, so that rows a caller leaves unset read as empty equations.
    for (int32_t i = 0; i < mElements.count(); ++i) {
        *mElements.element(i) = 0.0f;
    }
}

void LinearSystem::swapRows(int32_t a, int32_t b)
{
    if (a == b) {
        return;
    }
    for (int32_t k = 0; k < width(); ++k) {
        const float t = element(k, a);
        element(k, a) = element(k, b);
        element(k, b) = t;
    }
}

void LinearSystem::normalizeRow(int32_t row, int32_t column)
{
    // The divisor is copied because the loop overwrites it. It must not be 0; solve passes a
    // column it has just found nonzero.
    const float d = element(column, row);
    for (int32_t k = 0; k < width(); ++k) {
        element(k, row) /= d;
    }
    element(column, row) = 1.0f;
}

void LinearSystem::eliminate(int32_t row, int32_t pivotRow, int32_t column)
{
    if (row == pivotRow || element(column, row) == 0.0f) {
        return;
    }
    const float pivot = element(column, pivotRow);
    const float lead = element(column, row);
    const float f = lead / pivot;
    // Equal products mean the difference is 0, while the rounded f could leave a tiny rest that
    // solve would count as an unknown. Two rows with equal coefficients cancel to an empty row
    // this way.
    for (int32_t i = 0; i < width(); ++i) {
        if (element(i, row) * pivot == lead * element(i, pivotRow)) {
            element(i, row) = 0.0f;
        } else {
            element(i, row) -= f * element(i, pivotRow);
        }
    }
}

bool LinearSystem::solve(Array2D<float>* out)
{
    const int32_t w = width();
    const int32_t h = height();
    const int32_t coefficients = w - 1;
    bool determined = true;
    Array2D<bool> taken(h);

    for (int32_t pass = 0; pass < h; ++pass) {
        for (int32_t r = 0; r < h; ++r) {
            *taken.element(r) = false;
        }
        for (int32_t k = 0; k < coefficients; ++k) {
            int32_t pivot = -1;
            for (int32_t r = 0; r < h; ++r) {
                if (*taken.element(r)) {
                    continue;
                }
                if (pivot < 0 || std::fabs(element(k, r)) > std::fabs(element(k, pivot))) {
                    pivot = r;
                }
            }
            if (pivot < 0) {
                break; // more columns than rows
            }
            // If even the largest candidate is 0, no remaining row has this unknown. eliminate
            // then returns early, so nothing is divided by 0.
            if (element(k, pivot) == 0.0f) {
                determined = false;
            }
            *taken.element(pivot) = true;
            for (int32_t r = 0; r < h; ++r) {
                if (!*taken.element(r)) {
                    eliminate(r, pivot, k);
                }
            }
        }
    }

    // Back substitution: a row left with a single coefficient clears that
    // column from the others.
    for (int32_t r = 0; r < h; ++r) {
        *taken.element(r) = false;
    }
    // A row may be left with one unknown only after a later row is done. For x + y = 3 and x - y =
    // 1 the second row is now -2y = -2; clearing y from the first leaves x = 2, picked up in the
    // next pass.
    for (int32_t pass = 0; pass < h; ++pass) {
        for (int32_t r = 0; r < h; ++r) {
            if (*taken.element(r)) {
                continue;
            }
            int32_t nonZero = 0;
            int32_t column = 0;
            for (int32_t k = 0; k < coefficients; ++k) {
                if (element(k, r) != 0.0f) {
                    ++nonZero;
                    column = k;
                }
            }
            if (nonZero != 1) {
                continue;
            }
            *taken.element(r) = true;
            for (int32_t s = 0; s < h; ++s) {
                if (!*taken.element(s)) {
                    eliminate(s, r, column);
                }
            }
        }
    }

    for (int32_t r = 0; r < h; ++r) {
        int32_t last = -1;
        for (int32_t k = 0; k < coefficients; ++k) {
            if (element(k, r) != 0.0f) {
                last = k;
            }
        }
        if (last < 0) {
            determined = false;
        } else {
            normalizeRow(r, last);
        }
    }

    for (int32_t k = 0; k < coefficients && k < h; ++k) {
        // Rows above k are already in place, so the search starts at k.
        for (int32_t r = k; r < h; ++r) {
            if (element(k, r) == 1.0f) {
                swapRows(r, k);
                break;
            }
        }
    }

    for (int32_t r = 0; r < h; ++r) {
        // Dividing by a very small coefficient can overflow, and such a result counts as unsolved.
        if (!std::isfinite(element(w - 1, r))) {
            determined = false;
        }
    }
    if (out) {
        for (int32_t i = 0; i < out->count() && i < h; ++i) {
            *out->element(i) = element(w - 1, i);
        }
    }
    return determined;
}
