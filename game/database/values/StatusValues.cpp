#include "database/values/StatusValues.h"

#include "database/values/NamedCells.h"
#include "database/values/TermTable.h"
#include "database/values/ValueRanking.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"

StatusValues::StatusValues()
    : HP(mCells[0]), SP(mCells[1]), EP(mCells[2]), strength(mCells[3]), agility(mCells[4]), stamina(mCells[5]),
      intellect(mCells[6]), spirit(mCells[7])
{
}

StatusValues::StatusValues(const StatusValues& q) : StatusValues()
{
    assign(q);
}

StatusValues& StatusValues::operator=(const StatusValues& q)
{
    assign(q);
    return *this;
}

void StatusValues::read(const Nml::Element& element, const Nml::NumberTable& table)
{
    readNamedCells(mCells, kCount, &TermTable::statusName, element, table);
}

void StatusValues::read(const Nml::Element& element, Nml::NumberCheck& check, int32_t low, int32_t high)
{
    readNamedCells(mCells, kCount, &TermTable::statusName, element, check, low, high);
}

void StatusValues::write(Nml::Element& element) const
{
    writeNamedCells(mCells, kCount, &TermTable::statusName, element);
}

void StatusValues::lerp(float t, const StatusValues& from, const StatusValues& to)
{
    for (int32_t i = 0; i < kCount; ++i) {
        // The picture layer's GameMath::lerp, which the foundation cannot reach.
        mCells[i] = static_cast<int32_t>((1.0f - t) * static_cast<float>(from.mCells[i]) +
                                         t * static_cast<float>(to.mCells[i]));
    }
}

void StatusValues::scale(float x)
{
    for (int32_t& cell : mCells) {
        cell = static_cast<int32_t>(static_cast<float>(cell) * x);
    }
}

int32_t StatusValues::rating() const
{
    ValueRanking ranking(*this);
    ranking.sort();
    const uint32_t product = static_cast<uint32_t>(ranking.valueAt(2)) * static_cast<uint32_t>(ranking.valueAt(3));
    return static_cast<int32_t>(static_cast<uint32_t>(ranking.valueAt(0) / 4) + product);
}

ValueRanking::ValueRanking(const StatusValues& values)
{
    for (int32_t i = 0; i < 8; ++i) {
        mCells[i] = &values[i];
        mOrder[i] = i;
    }
}

void ValueRanking::sort()
{
    sort(0, 8);
}

void ValueRanking::sort(int32_t start, int32_t length)
{
    if (length < 2) {
        return;
    }
    int32_t pivot = start;
    for (int32_t i = start + 1; i < start + length; ++i) {
        if (*mCells[mOrder[i]] > *mCells[mOrder[pivot]]) {
            const int32_t moved = mOrder[i];
            for (int32_t j = i; j > pivot; --j) {
                mOrder[j] = mOrder[j - 1];
            }
            mOrder[pivot] = moved;
            ++pivot;
        }
    }
    sort(start, pivot - start);
    sort(pivot + 1, start + length - pivot - 1);
}
