#pragma once

#include "foundation/containers/Array2D.h"
#include "foundation/text/String.h"
#include "database/Database.h"
#include "database/Defense.h"
#include "database/OwnedExpression.h"
#include "database/StatusPair.h"
#include "database/values/StatusValues.h"

class Face;
namespace Nml {
class Element;
}

// An ability a shell can acquire once its status reaches the requirement
// and its condition (when it has one) is true.
class Database::ShellAbility {
public:
    const Ability* ability = nullptr;
    // Absolute values: the document's percentages of the way from the
    // shell's starting status to its full status; 0 asks for nothing.
    StatusValues requirement;
    OwnedExpression condition;
};

// A playable character type of "src/data/shell.txt".
class Database::Shell {
public:
    static constexpr int32_t kEquipmentSlots = 6;

    Shell() = default;
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // "name", "status" and "startingStatus" are required.
    void read(const Nml::Element& element);

    const UnitPicture* unitPicture() const { return mUnitPicture; }

    String fullName;
    String name;
    // The unit picture's name, from "model" or by default; kept to name a
    // picture the list lacks.
    String pictureName;
    const Face* face = nullptr;
    Array2D<ShellAbility> abilities;
    StatusPair status;
    StatusPair startingStatus;
    const Tool* equipment[kEquipmentSlots] = {};
    Defense defense;

private:
    void readAbility(const Nml::Element& element, ShellAbility& out) const;

    const UnitPicture* mUnitPicture = nullptr;
};
