/*
 * Reads, combines and empties the flags and state lists an action carries. read touches the flags
 * only where their attribute is present, merge adds another attack to this one, and clear empties
 * all four parts so that merging can start afresh.
 */
#include "database/Attack.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"

void Database::Attack::read(const Nml::Element& element)
{
    if (const Nml::Attribute* attribute = element.findAttribute("element")) {
        elements.readFlags(*attribute);
    }
    if (const Nml::Attribute* attribute = element.findAttribute("factor")) {
        factors.readFlags(*attribute);
    }
    additions.read(element, "addition");
    recoils.read(element, "recoil");
}

void Database::Attack::merge(const Attack& q)
{
    factors.add(q.factors);
    elements.add(q.elements);
    additions.merge(q.additions);
    recoils.merge(q.recoils);
}

void Database::Attack::clear()
{
    factors.clear();
    elements.clear();
    additions.clear();
    recoils.clear();
}
