#pragma once

#include "foundation/database/Database.h"
#include "foundation/values/ElementValues.h"
#include "foundation/values/FactorValues.h"
#include "foundation/values/StateFlags.h"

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
