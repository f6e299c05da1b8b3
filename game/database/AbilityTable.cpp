/*
 * Holds the abilities loaded from the document and searches them from front to back, so that the
 * first match wins when several fit.
 */
#include "database/AbilityTable.h"

#include "database/RecordLoader.h"
#include "database/RepeatedKeys.h"
#include "database/values/DataContext.h"
#include "database/values/SkillValues.h"

void Database::AbilityTable::load()
{
    loadRecords(mAbilities, kPath, "ability");
    warnRepeatedNames(mAbilities, kPath);
}

const Database::Ability* Database::AbilityTable::find(const char* name) const
{
    if (!name || !name[0] || name[0] == '0') {
        return nullptr;
    }
    for (int32_t i = 0; i < count(); ++i) {
        if (at(i)->fullName.equals(name)) {
            return at(i);
        }
    }
    DataContext::failMissing("ability", name, 1095);
}

const Database::Ability* Database::AbilityTable::learnedAt(int32_t school, const SkillValues& skills) const
{
    for (int32_t i = 0; i < count(); ++i) {
        const Ability* ability = at(i);
        // Covering alone would also match abilities of lower levels. The equal level narrows it to
        // those gained right now: at level 3 in the school, a requirement of 3 matches and one of
        // 2 does not.
        if (skills.covers(ability->skill) && ability->skill[school] == skills[school]) {
            return ability;
        }
    }
    return nullptr;
}
