#include "database/values/FactorValues.h"

#include "foundation/text/ConstString.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "database/values/DataContext.h"
#include "database/values/NamedCells.h"
#include "database/values/TermTable.h"

FactorValues::FactorValues()
    : magic(mCells[0]), sorcery(mCells[1]), divine(mCells[2]), machine(mCells[3]), charm(mCells[4]),
      shooting(mCells[5]), art(mCells[6]), nothing(mCells[7]), water(mCells[8]), groundAttack(mCells[9]),
      sound(mCells[10]), contact(mCells[11]), absorb(mCells[12]), medicine(mCells[13]), mindAttack(mCells[14]),
      reflect(mCells[15]), youth(mCells[16]), laser(mCells[17])
{
}

FactorValues::FactorValues(const FactorValues& q) : FactorValues()
{
    assign(q);
}

FactorValues& FactorValues::operator=(const FactorValues& q)
{
    assign(q);
    return *this;
}

void FactorValues::read(const Nml::Element& element, const Nml::NumberTable& table)
{
    readNamedCells(mCells, kCount, &TermTable::factorName, element, table);
}

void FactorValues::readFlags(const Nml::Attribute& attribute)
{
    clear();
    const TermTable* terms = TermTable::instance();
    for (int32_t v = 0; v < attribute.valueCount(); ++v) {
        const char* name = attribute.value(v);
        if (ConstString("全").equals(name)) {
            setAll(1);
            return;
        }
        const int32_t index = terms->factorIndex(name);
        if (index >= kCount) {
            DataContext::fail("unknown factor", name);
        }
        mCells[index] = 1;
    }
}

void FactorValues::setAll(int32_t value)
{
    for (int32_t& cell : mCells) {
        cell = value;
    }
}

bool FactorValues::anyShared(const FactorValues& q, int32_t from, int32_t to) const
{
    for (int32_t i = from; i < to; ++i) {
        if (mCells[i] != 0 && q.mCells[i] != 0) {
            return true;
        }
    }
    return false;
}

float FactorValues::passRate(const FactorValues& q) const
{
    float rate = 1.0f;
    for (int32_t i = 0; i < kCount; ++i) {
        if (mCells[i] != 0) {
            rate *= static_cast<float>(100 - int64_t(q.mCells[i])) / 100.0f;
        }
    }
    return rate;
}
