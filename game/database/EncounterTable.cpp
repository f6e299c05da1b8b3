#include "database/EncounterTable.h"

#include "database/EnemyTable.h"
#include "database/RaceTable.h"
#include "database/values/DataContext.h"
#include "database/values/TableBounds.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberTable.h"

namespace {

// The battle field of each side: its rows from the front, and its columns.
constexpr int32_t kRows = 3;
constexpr int32_t kColumns = 5;

// clang-format off
constexpr Nml::NumberDeclaration kEncounterNumbers[] = {
    // The steps before a fight are divided by it; a table without fights
    // says "none".
    {"frequency", 0, 1, TableBounds::kPower, 100, "how often fights come, in percent of the usual"},
};
// A map document's own table, and a site's of the site list.
const Nml::NumberTable kEncounterTable("src/data/map/", "encounter", kEncounterNumbers);
const Nml::NumberTable kSiteEncounterTable("src/data/map/list.txt", "site.encounter", kEncounterNumbers);
constexpr Nml::NumberDeclaration kGroupNumbers[] = {
    {"member", 1, 0, kRows - 1, 0, "a member's row on the 3 x 5 field"},
    {"member", 2, 0, kColumns - 1, 0, "a member's column on the 3 x 5 field"},
    // Some group of the table must weigh more than 0.
    {"priority", 0, 0, TableBounds::kPower, 1, "a group's weight in the draw", true},
    {"rank", 0, -TableBounds::kPower, TableBounds::kPower, 0, "a group's rank, in percent"},
    {"backAttack", 0, 0, TableBounds::kPower, 100, "how likely a back attack is, in percent of the usual"},
    {"forestall", 0, 0, TableBounds::kPower, 100, "how likely a first strike is, in percent of the usual"},
};
const Nml::NumberTable kGroupTable("src/data/map/", "encounter.group", kGroupNumbers);
const Nml::NumberTable kSiteGroupTable("src/data/map/list.txt", "site.encounter.group", kGroupNumbers);
// clang-format on

float readPercent(const Nml::Element& element, const char* key, float fallback)
{
    const Nml::Attribute* attribute = element.findAttribute(key);
    return attribute ? DataContext::floatValue(*attribute, kGroupTable) / 100.0f : fallback;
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
    frequency = DataContext::floatValue(DataContext::requireAttribute(element, "frequency"), kEncounterTable) / 100.0f;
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
        entry.first = DataContext::intValue(member, kGroupTable, 1);
        entry.second = DataContext::intValue(member, kGroupTable, 2);
    }
    if (const Nml::Attribute* priority = element.findAttribute("priority")) {
        out.priority = DataContext::floatValue(*priority, kGroupTable);
    }
    out.rank = readPercent(element, "rank", 0.0f);
    out.backAttack = readPercent(element, "backAttack", 1.0f);
    out.forestall = readPercent(element, "forestall", 1.0f);
}
