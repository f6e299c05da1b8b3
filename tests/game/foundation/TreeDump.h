/*
 * Flattens an element and, by recursion, its whole subtree into one string, attributes before
 * children and both in list order, so that two trees can be checked with one string comparison.
 */
#pragma once

#include "foundation/Nml/Element.h"

#include <string>

// A canonical picture of a tree for comparisons:
// name{attribute=value|value;...child{...}}.
inline std::string dumpTree(const Nml::Element& element)
{
    // Building a std::string from a null pointer is undefined, so a null name becomes empty text.
    std::string out = element.nameText() ? element.nameText() : "";
    out += '{';
    for (PoolList<Nml::Attribute>::Iterator it(element.attributes()); !it.atEnd(); it.next()) {
        const Nml::Attribute& a = *it.current();
        out += a.nameText() ? a.nameText() : "";
        out += '=';
        for (int i = 0; i < a.valueCount(); ++i) {
            out += (i ? "|" : "");
            out += a.value(i);
        }
        out += ';';
    }
    for (PoolList<Nml::Element>::Iterator it(element.children()); !it.atEnd(); it.next()) {
        out += dumpTree(*it.current());
    }
    return out + '}';
}
