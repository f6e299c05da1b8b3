#include "database/Defense.h"

#include "database/values/TableBounds.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberTable.h"

namespace {

// clang-format off
// A resistance or its want, either way; with it a unit's totals stay far
// inside the int range however many blocks it wears.
constexpr Nml::NumberDeclaration kDefenseNumbers[] = {
    {Nml::NumberDeclaration::kEveryOtherKey, 0, -TableBounds::kDefense, TableBounds::kDefense, 0,
     "an element or factor value of a defense block"},
};
// Every record that holds a defense block, its elements and its factors.
const Nml::NumberTable kDefenseTables[] = {
    {"src/data/ability.txt", "ability.defense.element", kDefenseNumbers},
    {"src/data/ability.txt", "ability.defense.factor", kDefenseNumbers},
    {"src/data/tool.txt", "tool.defense.element", kDefenseNumbers},
    {"src/data/tool.txt", "tool.defense.factor", kDefenseNumbers},
    {"src/data/shell.txt", "shell.defense.element", kDefenseNumbers},
    {"src/data/shell.txt", "shell.defense.factor", kDefenseNumbers},
    {"src/data/enemy.txt", "enemy.defense.element", kDefenseNumbers},
    {"src/data/enemy.txt", "enemy.defense.factor", kDefenseNumbers},
};
// clang-format on

// The tables share their declarations: any of them reads a block.
const Nml::NumberTable& kDefenseTable = kDefenseTables[0];

} // namespace

void Database::Defense::read(const Nml::Element& element)
{
    clear();
    if (const Nml::Element* child = element.findChild("element")) {
        elements.read(*child, kDefenseTable);
    }
    if (const Nml::Element* child = element.findChild("factor")) {
        factors.read(*child, kDefenseTable);
    }
    if (const Nml::Attribute* attribute = element.findAttribute("resist")) {
        resists.read(*attribute);
    }
}

void Database::Defense::add(const Defense& q)
{
    elements.add(q.elements);
    factors.add(q.factors);
    resists.merge(q.resists);
}

void Database::Defense::clear()
{
    elements.clear();
    factors.clear();
    resists.clear();
}
