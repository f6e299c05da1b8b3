/*
 * Turns a shell element into a record: its names, picture and face, the two ends of its growth,
 * its abilities, its equipment and its defense. The names of pictures, faces, abilities and tools
 * are looked up while reading and kept as pointers, so what they refer to must be loaded before
 * the shells. The percentages an ability asks for are replaced by absolute status values here, so
 * later code compares them with a status directly. Numbers go through the tables declared at the
 * top, which give each key its range.
 */
#include "database/Shell.h"

#include "database/AbilityTable.h"
#include "database/RecordServices.h"
#include "database/SavedName.h"
#include "database/ToolTable.h"
#include "database/values/DataContext.h"
#include "database/values/TableBounds.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberTable.h"

namespace {

// clang-format off
constexpr Nml::NumberDeclaration kEquipNumbers[] = {
    {"slot", 0, 0, Database::Shell::kEquipmentSlots - 1, 0, "an equipment slot"},
};
// The range 0 to 5 follows the size of the equipment array, which the slot indexes with no further
// check.
const Nml::NumberTable kEquipTable("src/data/shell.txt", "shell.equip", kEquipNumbers);
// A shell's growth runs between its two ends, whose values a member's own
// keep.
constexpr Nml::NumberDeclaration kGrowthNumbers[] = {
    {Nml::NumberDeclaration::kEveryOtherKey, 0, 0, TableBounds::kStatus, 0, "a status value at an end of a growth"},
};
constexpr Nml::NumberDeclaration kSchoolNumbers[] = {
    {Nml::NumberDeclaration::kEveryOtherKey, 0, 0, TableBounds::kSkill, 0, "a skill level at an end of a growth"},
};
const Nml::NumberTable kGrowthTables[] = {
    {"src/data/shell.txt", "shell.status.status", kGrowthNumbers},
    {"src/data/shell.txt", "shell.startingStatus.status", kGrowthNumbers},
};
const Nml::NumberTable kSchoolTables[] = {
    {"src/data/shell.txt", "shell.status.skill", kSchoolNumbers},
    {"src/data/shell.txt", "shell.startingStatus.skill", kSchoolNumbers},
};
// A share of the way from the starting status to the full one.
constexpr Nml::NumberDeclaration kRequirementNumbers[] = {
    {Nml::NumberDeclaration::kEveryOtherKey, 0, 0, TableBounds::kPercent, 0,
     "the share of its growth a status value must reach for an ability, in percent"},
};
const Nml::NumberTable kRequirementTable("src/data/shell.txt", "shell.ability.status", kRequirementNumbers);
// clang-format on

// Either end's tables read both ends.
const Nml::NumberTable& kGrowthTable = kGrowthTables[0];
const Nml::NumberTable& kSchoolTable = kSchoolTables[0];

} // namespace

// Both sets are cleared first, so a child the element lacks leaves zeros even when the pair held
// values before.
void Database::StatusPair::read(const Nml::Element& element)
{
    status.clear();
    skill.clear();
    if (const Nml::Element* child = element.findChild("status")) {
        status.read(*child, kGrowthTable);
    }
    if (const Nml::Element* child = element.findChild("skill")) {
        skill.read(*child, kSchoolTable);
    }
}

void Database::Shell::read(const Nml::Element& element)
{
    const Database& database = *Database::instance();
    // Read before the rest because the full name, the picture and the face each fall back to it.
    name.assign(DataContext::requireAttribute(element, "name").value(0));
    const Nml::Attribute* attribute = element.findAttribute("fullName");
    fullName.assign(attribute ? attribute->value(0) : name.text());
    // The check runs after the fallback, so a shell without "fullName" needs a plain name that a
    // save can carry.
    requireReadableSavedName(fullName);
    attribute = element.findAttribute("model");
    pictureName.assign(attribute ? attribute->value(0) : name.text());
    mUnitPicture = database.unitPicture(pictureName.text());
    attribute = element.findAttribute("face");
    face = DatabaseServices::findFace(attribute ? attribute->value(0) : name.text());

    // The requirements are percentages of the growth, so both ends of it
    // must be known before the abilities are read.
    status.read(DataContext::requireChild(element, "status"));
    startingStatus.read(DataContext::requireChild(element, "startingStatus"));

    const int32_t abilityCount = element.childCount("ability");
    abilities.setSize(abilityCount);
    for (int32_t k = 0; k < abilityCount; ++k) {
        readAbility(*element.findChild("ability", k), *abilities.element(k));
    }

    const int32_t equipCount = element.childCount("equip");
    // Slots that no "equip" child names keep the null they were built with; when two children name
    // the same slot, the later one replaces the earlier.
    for (int32_t k = 0; k < equipCount; ++k) {
        const Nml::Element& equip = *element.findChild("equip", k);
        const int32_t slot = DataContext::intValue(DataContext::requireAttribute(equip, "slot"), kEquipTable);
        const char* toolName = DataContext::requireAttribute(equip, "name").value(0);
        equipment[slot] = database.tools().find(toolName);
    }

    if (const Nml::Element* child = element.findChild("defense")) {
        defense.read(*child);
    }
}

void Database::Shell::readAbility(const Nml::Element& element, ShellAbility& out) const
{
    out.ability = Database::instance()->abilities().find(DataContext::requireAttribute(element, "name").value(0));
    out.requirement.clear();
    // Without a "status" child the cleared requirement stays at 0 throughout, and the ability asks
    // for no status.
    if (const Nml::Element* child = element.findChild("status")) {
        out.requirement.read(*child, kRequirementTable);
        const StatusValues& from = startingStatus.status;
        const StatusValues& to = status.status;
        // The conversion happens in place: each entry holds a percentage before its turn and an
        // absolute value after it, so the loop must run once per reading.
        for (int32_t i = 0; i < StatusValues::kCount; ++i) {
            const int64_t a = out.requirement[i];
            // A share of 0 has to stay 0, which asks for nothing; the formula would turn it into
            // the starting value. For a status growing from 20 to 80, 50 percent gives (50 * 20 +
            // 50 * 80) / 100 = 50, and 33 percent gives (1340 + 2640) / 100 = 39, the fraction
            // being dropped.
            if (a != 0) {
                // 64-bit so that large statuses cannot overflow the product.
                out.requirement[i] = static_cast<int32_t>(((100 - a) * from[i] + a * to[i]) / 100);
            }
        }
    }
    if (const Nml::Attribute* expression = element.findAttribute("expression")) {
        out.condition.compile(expression->value(0));
    }
}
