#pragma once

#include "database/AutoTrigger.h"
#include "database/Database.h"
#include "foundation/containers/Array2D.h"
#include "foundation/containers/AutoPtr.h"

namespace Nml {
class Element;
}

// An automatic ability, with a trigger of its own or its ability's default.
class Database::AutoAbility {
public:
    // A child "trigger" gives the own trigger; "ability" names the ability.
    // The owner is the record that carries it (AutoTrigger::read).
    void read(const Nml::Element& element, const char* ownerKind, const char* ownerName);
    // The own trigger, else the ability's default trigger, else null.
    const AutoTrigger* trigger() const;

    AutoPtr<AutoTrigger> ownTrigger;
    const Ability* ability = nullptr;
};

class Database::AutoAbilityList {
public:
    // One entry per child "auto" of the element, in document order.
    void read(const Nml::Element& element, const char* ownerKind, const char* ownerName);

    int32_t count() const { return mEntries.count(); }
    const AutoAbility* at(int32_t i) const { return mEntries.element(i); }

private:
    Array2D<AutoAbility> mEntries;
};
