#include "database/values/SkillValues.h"

#include "database/values/NamedCells.h"
#include "database/values/TermTable.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"

void SkillValues::read(const Nml::Element& element, const Nml::NumberTable& table)
{
    readNamedCells(mCells, kCount, &TermTable::skillName, element, table);
}

void SkillValues::read(const Nml::Element& element, Nml::NumberCheck& check, int32_t low, int32_t high)
{
    readNamedCells(mCells, kCount, &TermTable::skillName, element, check, low, high);
}

void SkillValues::write(Nml::Element& element) const
{
    writeNamedCells(mCells, kCount, &TermTable::skillName, element);
}
