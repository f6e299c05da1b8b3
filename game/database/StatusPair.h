#pragma once

#include "database/Database.h"
#include "database/values/SkillValues.h"
#include "database/values/StatusValues.h"

namespace Nml {
class Element;
}

// A shell's status and skill levels at one end of its growth.
class Database::StatusPair {
public:
    // The children "status" and "skill" of the element; a missing child
    // leaves its values at 0.
    void read(const Nml::Element& element);

    StatusValues status;
    SkillValues skill;
};
