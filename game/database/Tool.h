#pragma once

#include "foundation/containers/Array2D.h"
#include "foundation/text/String.h"
#include "database/Attack.h"
#include "database/AutoAbility.h"
#include "database/Database.h"
#include "database/Defense.h"
#include "database/OwnedExpression.h"
#include "database/PassiveList.h"
#include "database/values/FactorValues.h"
#include "database/values/StatusValues.h"

#include <vector>

namespace Nml {
class Element;
}
namespace Picture {
class Model;
}

// An item or piece of equipment of "src/data/tool.txt".
class Database::Tool {
public:
    enum Slot : int32_t { kWeapon = 1, kHead = 2, kFeet = 4, kOther = 8 };

    // The automatic-ability lists a unit collects from what it wears.
    using AutoLists = std::vector<const AutoAbilityList*>;

    Tool();
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;

    // "name", "icon" and "price" are required.
    void read(const Nml::Element& element);

    // A quarter of the price, but 1 for a positive price below 4.
    int32_t sellPrice() const;
    // True when the shell list is empty or holds the shell's short name.
    bool usableBy(const char* shellName) const;
    // The attack value; a positive one gets the expression's value added, a
    // sum of 0 or below becoming 1.
    int32_t attackValue() const;
    // What wearing the tool adds to a unit; attackTotal may be null.
    void applyTo(int32_t* attackTotal, int32_t& defenseTotal, StatusValues& status, Defense& defenseBlock,
                 AutoLists& autoLists, PassiveList& passives) const;


    // The info box beside the item lists, 256 x 60 with its top-left corner
    // at (x, y) on the 2-D screen: name, help and, for equipment, attack and
    // defense. Its body is the panels', in panels/ToolInfo.cpp.
    void drawInfo(int32_t x, int32_t y) const;

    int32_t attackBase = 0;
    OwnedExpression attackExpression;
    Array2D<String> shells;
    StatusValues status;
    AutoAbilityList autoAbilities;
    String name;
    String fullName;
    String help;
    int32_t price = 0;
    int32_t slotBits = 0;
    int32_t defenseValue = 0;
    Attack attack;
    Defense defense;
    FactorValues abilityFactors;
    Array2D<const Ability*> potential;
    Array2D<const Ability*> common;
    PassiveList passive;
    String script;
    const Picture::Model* icon = nullptr;
};
