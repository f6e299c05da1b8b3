#include "database/Defense.h"

#include "database/values/TableBounds.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"

void Database::Defense::read(const Nml::Element& element)
{
    clear();
    if (const Nml::Element* child = element.findChild("element")) {
        elements.read(*child, -TableBounds::kDefense, TableBounds::kDefense);
    }
    if (const Nml::Element* child = element.findChild("factor")) {
        factors.read(*child, -TableBounds::kDefense, TableBounds::kDefense);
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
