#pragma once

#include "foundation/containers/Array2D.h"
#include "foundation/text/String.h"
#include "database/AutoAbility.h"
#include "database/Behaviour.h"
#include "database/Database.h"
#include "database/Defense.h"
#include "database/OwnedExpression.h"
#include "database/PassiveList.h"
#include "database/values/StatusValues.h"

class Face;
namespace Nml {
class Element;
}

// An enemy type of "src/data/enemy.txt": base status scaled by level, a
// behaviour tree, spoils and the types it may turn into.
class Database::Enemy {
public:
    struct Metamorphose {
        String name;
        OwnedExpression condition;
    };

    struct Drop {
        const Tool* tool = nullptr;
        // Percent: the battle drops the tool when a draw from 0..99 is below it.
        int32_t rate = 0;
    };

    Enemy() = default;
    Enemy(const Enemy&) = delete;
    Enemy& operator=(const Enemy&) = delete;

    // "status", "level", "name" and "defense" are required.
    void read(const Nml::Element& element);

    // The status at the level, which is first held inside the enemy's level
    // range; returns the level used. SP and EP of out are not touched.
    int32_t statusAt(int32_t level, StatusValues& out) const;
    // The first metamorphose whose condition is true, or null.
    const Enemy* metamorphoseTarget() const;

    const UnitPicture* unitPicture() const { return mUnitPicture; }

    StatusValues status;
    int32_t minimumLevel = 0;
    int32_t maximumLevel = 0;
    Array2D<Metamorphose> metamorphoses;
    String name;
    String fullName;
    // The unit picture's name, from "model" or by default; kept to name a
    // picture the list lacks.
    String pictureName;
    const Face* face = nullptr;
    int32_t weapon = 10;
    int32_t protector = 0;
    Defense defense;
    AutoAbilityList autoAbilities;
    PassiveList passive;
    Behaviour behaviour;
    Array2D<Drop> drops;
    Array2D<const Tool*> materials;
    int32_t score = 0;

private:
    const UnitPicture* mUnitPicture = nullptr;
};
