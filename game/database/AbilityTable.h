#pragma once

#include "database/Ability.h"
#include "database/Database.h"
#include "foundation/containers/Array2D.h"

class SkillValues;

class Database::AbilityTable {
public:
    static constexpr const char* kPath = "src/data/ability.txt";

    void load();

    int32_t count() const { return mAbilities.count(); }
    // i must be in range.
    const Ability* at(int32_t i) const { return mAbilities.element(i); }

    // By full name. Null for a null or empty name or one that begins with
    // '0' (the documents' word for none); stops the program when no ability
    // has the name.
    const Ability* find(const char* name) const;

    // The first ability whose skill requirement the skills cover and whose
    // requirement in the school is exactly the skills' level there; null
    // when there is none.
    const Ability* learnedAt(int32_t school, const SkillValues& skills) const;

private:
    Array2D<Ability> mAbilities;
};
