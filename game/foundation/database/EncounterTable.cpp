/*
 * Turns one encounter element into a table: read resets the fields, takes the scene and frequency,
 * then has readGroup fill one EncounterGroup per "group" child. Race and enemy names are resolved
 * against the Database instance on the way, so both tables must be loaded first.
 */
#include "foundation/database/EncounterTable.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/database/EnemyTable.h"
#include "foundation/database/RaceTable.h"
#include "foundation/values/DataContext.h"

namespace {

// The attribute holds a percentage, so 25 gives 0.25; the fallback is already a fraction and is
// returned undivided.
float readPercent(const Nml::Element& element, const char* key, float fallback)
{
    const Nml::Attribute* attribute = element.findAttribute(key);
    return attribute ? attribute->floatValue(0) / 100.0f : fallback;
}

} // namespace

void EncounterTable::read(const Nml::Element& element)
{
    groups.clear();
    frequency = 1.0f;
    scene.assign("");
    // An element marked "none" stops here with no groups, and needs neither scene nor frequency.
    if (element.findAttribute("none")) {
        return;
    }
    scene.assign(DataContext::requireAttribute(element, "scene").value(0));
    frequency = DataContext::requireAttribute(element, "frequency").floatValue(0) / 100.0f;
    const int32_t n = element.childCount("group");
    groups.setSize(n);
    for (int32_t k = 0; k < n; ++k) {
        readGroup(*element.findChild("group", k), *groups.element(k));
    }
}

void EncounterTable::readGroup(const Nml::Element& element, EncounterGroup& out)
{
    const Database& database = *Database::instance();
    // A name that resolves to nothing would be followed as a null race or a
    // negative enemy index when the battle is built: refuse it here.
    const int32_t raceCount = element.attributeCount("race");
    out.races.setSize(raceCount);
    for (int32_t k = 0; k < raceCount; ++k) {
        const char* name = element.findAttribute("race", k)->value(0);
        const Database::Race* race = database.races().find(name);
        if (!race) {
            DataContext::fail("an encounter names no race:", name);
        }
        *out.races.element(k) = race;
    }
    const int32_t memberCount = element.attributeCount("member");
    out.members.setSize(memberCount);
    for (int32_t k = 0; k < memberCount; ++k) {
        const Nml::Attribute& member = *element.findAttribute("member", k);
        EncounterMember& entry = *out.members.element(k);
        // The enemy is kept as its table index, whereas a race is kept as a pointer.
        entry.enemy = database.enemies().indexOf(member.value(0));
        if (entry.enemy < 0) {
            DataContext::fail("an encounter names no enemy:", member.value(0));
        }
        entry.first = member.intValue(1);
        entry.second = member.intValue(2);
    }
    // No fallback is written: without the attribute, priority keeps what the group already held.
    if (const Nml::Attribute* priority = element.findAttribute("priority")) {
        out.priority = priority->floatValue(0);
    }
    out.rank = readPercent(element, "rank", 0.0f);
    // Left out, these two count as if 100 were written, while rank counts as 0.
    out.backAttack = readPercent(element, "backAttack", 1.0f);
    out.forestall = readPercent(element, "forestall", 1.0f);
}
