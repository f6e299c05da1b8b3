#pragma once

#include "database/Database.h"
#include "database/values/ElementValues.h"
#include "database/values/FactorValues.h"
#include "database/values/StateFlags.h"

namespace Nml {
class Element;
}

// How a bearer resists: element and factor values and the states it is
// immune to.
class Database::Defense {
public:
    // Children "element" and "factor", attribute "resist".
    void read(const Nml::Element& element);
    // Values added, resist flags or-ed.
    void add(const Defense& q);
    void clear();

    ElementValues elements;
    FactorValues factors;
    StateFlags resists;
};
