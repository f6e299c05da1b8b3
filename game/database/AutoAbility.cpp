/*
 * Reads automatic abilities and settles which trigger each one uses. An entry's own trigger goes
 * before the default of its ability.
 */
#include "database/AutoAbility.h"

#include "database/Ability.h"
#include "database/AbilityTable.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"

void Database::AutoAbility::read(const Nml::Element& element, const char* ownerKind, const char* ownerName)
{
    if (const Nml::Element* child = element.findChild("trigger")) {
        ownTrigger.reset(new AutoTrigger());
        ownTrigger->read(*child, ownerKind, ownerName);
    }
    const Nml::Attribute* name = element.findAttribute("ability");
    // The ability table must be loaded by now. Without the attribute find gets null and returns
    // null, which leaves an entry that Unit's searches skip; an unknown name stops the program.
    ability = Database::instance()->abilities().find(name ? name->value(0) : nullptr);
}

const Database::AutoTrigger* Database::AutoAbility::trigger() const
{
    if (ownTrigger.isSet()) {
        return ownTrigger.get();
    }
    return ability ? ability->defaultTrigger.get() : nullptr;
}

void Database::AutoAbilityList::read(const Nml::Element& element, const char* ownerKind, const char* ownerName)
{
    const int32_t n = element.childCount("auto");
    // The entries are made first and then filled in place, one for each child.
    mEntries.setSize(n);
    for (int32_t k = 0; k < n; ++k) {
        mEntries.element(k)->read(*element.findChild("auto", k), ownerKind, ownerName);
    }
}
