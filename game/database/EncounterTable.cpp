#include "database/EncounterTable.h"

#include "database/EnemyTable.h"
#include "database/RaceTable.h"
#include "database/values/DataContext.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"

namespace {

// The battle field of each side: its rows from the front, and its columns.
constexpr int32_t kRows = 3;
constexpr int32_t kColumns = 5;

float readPercent(const Nml::Element& element, const char* key, float fallback)
{
    const Nml::Attribute* attribute = element.findAttribute(key);
    return attribute ? DataContext::floatValue(*attribute) / 100.0f : fallback;
}

} // namespace

void EncounterTable::read(const Nml::Element& element)
{
    groups.clear();
    frequency = 1.0f;
    scene.assign("");
    if (element.findAttribute("none")) {
        return;
    }
    // A table without groups brings no battle whatever else it says: it is
    // read as an empty one, as "none" is.
    const int32_t n = element.childCount("group");
    if (n == 0) {
        return;
    }
    scene.assign(DataContext::requireAttribute(element, "scene").value(0));
    frequency = DataContext::floatValue(DataContext::requireAttribute(element, "frequency")) / 100.0f;
    groups.setSize(n);
    float weights = 0.0f;
    for (int32_t k = 0; k < n; ++k) {
        readGroup(*element.findChild("group", k), *groups.element(k));
        weights += groups.element(k)->priority;
    }
    // The choice of a group needs some weight to draw by.
    if (!(weights > 0.0f)) {
        DataContext::fail("every group of the encounter has the priority", "0");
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
        entry.enemy = database.enemies().indexOf(member.value(0));
        if (entry.enemy < 0) {
            DataContext::fail("an encounter names no enemy:", member.value(0));
        }
        entry.first = DataContext::intValue(member, 1);
        entry.second = DataContext::intValue(member, 2);
        if (entry.first < 0 || entry.first >= kRows || entry.second < 0 || entry.second >= kColumns) {
            DataContext::fail("an encounter member stands outside the 3 x 5 field:", member.value(0));
        }
    }
    if (const Nml::Attribute* priority = element.findAttribute("priority")) {
        out.priority = DataContext::floatValue(*priority);
        if (out.priority < 0.0f) {
            DataContext::fail("an encounter group has a priority below 0:", priority->value(0));
        }
    }
    out.rank = readPercent(element, "rank", 0.0f);
    out.backAttack = readPercent(element, "backAttack", 1.0f);
    out.forestall = readPercent(element, "forestall", 1.0f);
}
