#include "database/PassiveList.h"

#include "database/AbilityTable.h"
#include "database/values/DataContext.h"
#include "database/values/TableBounds.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberTable.h"

namespace {

// clang-format off
// Either way, so that the levels a unit's tools add up to stay far inside
// the int range.
constexpr Nml::NumberDeclaration kPassiveNumbers[] = {
    {"level", 0, -TableBounds::kLevel, TableBounds::kLevel, 0, "the level of a passive ability"},
};
// Every record that holds a passive list.
const Nml::NumberTable kPassiveTables[] = {
    {"src/data/tool.txt", "tool.passive.ability", kPassiveNumbers},
    {"src/data/enemy.txt", "enemy.passive.ability", kPassiveNumbers},
};
// clang-format on

// The tables share their declarations: any of them reads a list.
const Nml::NumberTable& kPassiveTable = kPassiveTables[0];

} // namespace

void Database::PassiveList::read(const Nml::Element& element)
{
    clear();
    const AbilityTable& abilities = Database::instance()->abilities();
    const int32_t n = element.childCount("ability");
    for (int32_t k = 0; k < n; ++k) {
        const Nml::Element& child = *element.findChild("ability", k);
        Entry* entry = mEntries.addNew();
        entry->ability = abilities.find(DataContext::requireAttribute(child, "name").value(0));
        entry->level = DataContext::intValue(DataContext::requireAttribute(child, "level"), kPassiveTable);
    }
}

Database::PassiveList::Entry* Database::PassiveList::findEntry(const Ability* ability) const
{
    for (List<Entry>::Iterator it(mEntries); !it.atEnd(); it.next()) {
        if (it.current()->ability == ability) {
            return it.current();
        }
    }
    return nullptr;
}

const Database::PassiveList::Entry* Database::PassiveList::find(const Ability* ability) const
{
    return findEntry(ability);
}

int32_t Database::PassiveList::levelOf(const char* name) const
{
    const Entry* entry = findEntry(Database::instance()->abilities().find(name));
    return entry ? entry->level : 0;
}

void Database::PassiveList::merge(const PassiveList& q)
{
    // Entries appended on the way are past q's end only when q is another
    // list, so merging a list with itself just doubles its levels.
    const int32_t n = q.count();
    for (int32_t i = 0; i < n; ++i) {
        const Entry* other = q.at(i);
        if (Entry* entry = findEntry(other->ability)) {
            entry->level =
                static_cast<int32_t>(static_cast<uint32_t>(entry->level) + static_cast<uint32_t>(other->level));
        } else {
            Entry* copy = mEntries.addNew();
            copy->ability = other->ability;
            copy->level = other->level;
        }
    }
}
