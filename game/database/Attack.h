#pragma once

#include "database/Database.h"
#include "database/StateAddition.h"
#include "database/values/ElementValues.h"
#include "database/values/FactorValues.h"

// What an action carries: factor and element flags and the states it adds to
// its target and recoils onto its user.
class Database::Attack {
public:
    Attack() = default;
    Attack(const Attack&) = delete;
    Attack& operator=(const Attack&) = delete;

    // "element" and "factor" flag lists, "addition" and "recoil" children.
    void read(const Nml::Element& element);
    // Flags added cell by cell; q's lists merged by reference.
    void merge(const Attack& q);
    void clear();

    FactorValues factors;
    ElementValues elements;
    StateAdditionList additions;
    StateAdditionList recoils;
};
