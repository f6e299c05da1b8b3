#include "database/values/ElementValues.h"

#include "database/values/DataContext.h"
#include "database/values/NamedCells.h"
#include "database/values/StatusValues.h"
#include "database/values/TermTable.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"

ElementValues::ElementValues()
    : slash(mCells[0]), blow(mCells[1]), shot(mCells[2]), impact(mCells[3]), heat(mCells[4]), cold(mCells[5]),
      sky(mCells[6]), earth(mCells[7])
{
}

ElementValues::ElementValues(const ElementValues& q) : ElementValues()
{
    assign(q);
}

ElementValues& ElementValues::operator=(const ElementValues& q)
{
    assign(q);
    return *this;
}

void ElementValues::read(const Nml::Element& element, const Nml::NumberTable& table)
{
    readNamedCells(mCells, kCount, &TermTable::elementName, element, table);
}

void ElementValues::readFlags(const Nml::Attribute& attribute)
{
    clear();
    const TermTable* terms = TermTable::instance();
    for (int32_t v = 0; v < attribute.valueCount(); ++v) {
        const char* name = attribute.value(v);
        const int32_t index = terms->elementIndex(name);
        if (index >= kCount) {
            DataContext::fail("unknown element", name);
        }
        mCells[index] = 1;
    }
}

void ElementValues::addStatusDefense(const StatusValues& status)
{
    // Wide arithmetic: the sums of large stored values must not overflow.
    const int64_t physical = (3 * int64_t(status.stamina) + status.strength) / 4;
    const int64_t other = (3 * int64_t(status.spirit) + status.intellect) / 4;
    for (int32_t i = 0; i < kCount; ++i) {
        const int64_t gain = i < 4 ? physical : other;
        mCells[i] = static_cast<int32_t>(static_cast<uint32_t>(mCells[i]) + static_cast<uint32_t>(gain));
    }
}

int32_t ElementValues::lowestFlagged(const ElementValues& q) const
{
    // -1 marks "no value yet"; a negative cell of q is replaced by the next
    // flagged one, and a negative result counts as 0.
    int32_t lowest = -1;
    for (int32_t i = 0; i < kCount; ++i) {
        if (mCells[i] != 0 && (lowest < 0 || lowest > q.mCells[i])) {
            lowest = q.mCells[i];
        }
    }
    return lowest < 0 ? 0 : lowest;
}
