#include "database/Enemy.h"

#include "database/EnemyTable.h"
#include "database/RecordServices.h"
#include "database/ToolTable.h"
#include "database/values/DataContext.h"
#include "database/values/TableBounds.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberTable.h"

#include "Tarvik/Math/Functions.h"

#include <climits>

namespace {

// clang-format off
// The level rule ends at 100; the weapon's default is that of an enemy type
// that names none.
constexpr Nml::NumberDeclaration kEnemyNumbers[] = {
    {"level", 0, 0, TableBounds::kEnemyLevel, 0, "an enemy type's lowest level"},
    // Without it, the highest level is the lowest.
    {"level", 1, 0, TableBounds::kEnemyLevel, 0, "an enemy type's highest level"},
    {"weapon", 0, 0, TableBounds::kEquipment, 10, "an enemy type's weapon value"},
    {"protector", 0, 0, TableBounds::kEquipment, 0, "an enemy type's protector value"},
    {"drop", 1, 0, TableBounds::kPercent, 0, "the chance an enemy leaves the tool, in percent"},
    {"score", 0, 0, TableBounds::kMoney, 0, "the money an enemy type's defeat brings"},
};
const Nml::NumberTable kEnemyTable("src/data/enemy.txt", "enemy", kEnemyNumbers);
// An enemy of no HP would stand beaten before it acts.
constexpr Nml::NumberDeclaration kBaseNumbers[] = {
    {"HP", 0, 1, TableBounds::kStatus, 0, "an enemy type's hit points before its level scales them"},
    {Nml::NumberDeclaration::kEveryOtherKey, 0, -TableBounds::kStatus, TableBounds::kStatus, 0,
     "an enemy type's status value before its level scales it"},
};
const Nml::NumberTable kBaseTable("src/data/enemy.txt", "enemy.status", kBaseNumbers);
// clang-format on

} // namespace

namespace {

// A float cast to int is undefined outside the int range; huge base values
// stop at the range's ends.
int32_t truncate(float x)
{
    if (!(x > static_cast<float>(INT32_MIN))) {
        return x != x ? 0 : INT32_MIN;
    }
    if (x >= 2147483648.0f) {
        return INT32_MAX;
    }
    return static_cast<int32_t>(x);
}

} // namespace

void Database::Enemy::read(const Nml::Element& element)
{
    const Database& database = *Database::instance();
    status.read(DataContext::requireChild(element, "status"), kBaseTable);
    const Nml::Attribute& level = DataContext::requireAttribute(element, "level");
    minimumLevel = DataContext::intValue(level, kEnemyTable);
    maximumLevel = level.valueCount() >= 2 ? DataContext::intValue(level, kEnemyTable, 1) : minimumLevel;

    const int32_t metamorphoseCount = element.childCount("metamorphose");
    metamorphoses.setSize(metamorphoseCount);
    for (int32_t k = 0; k < metamorphoseCount; ++k) {
        const Nml::Element& child = *element.findChild("metamorphose", k);
        Metamorphose& entry = *metamorphoses.element(k);
        entry.name.assign(DataContext::requireAttribute(child, "name").value(0));
        entry.condition.compile(DataContext::requireAttribute(child, "expression").value(0));
    }

    name.assign(DataContext::requireAttribute(element, "name").value(0));
    // A written HP keeps its range; a status without one reads it as 0.
    if (status.HP <= 0) {
        DataContext::fail("a status HP of 0 or below for the enemy", name.text());
    }
    const Nml::Attribute* attribute = element.findAttribute("fullName");
    fullName.assign(attribute ? attribute->value(0) : name.text());
    // Unlike a shell's, an enemy's model defaults to its full name.
    attribute = element.findAttribute("model");
    pictureName.assign(attribute ? attribute->value(0) : fullName.text());
    mUnitPicture = database.unitPicture(pictureName.text());
    attribute = element.findAttribute("face");
    face = DatabaseServices::findFace(attribute ? attribute->value(0) : name.text());
    weapon = DataContext::intValue(element, "weapon", kEnemyTable);
    protector = DataContext::intValue(element, "protector", kEnemyTable);
    defense.read(DataContext::requireChild(element, "defense"));
    autoAbilities.read(element, "enemy", name.text());
    if (const Nml::Element* child = element.findChild("passive")) {
        passive.read(*child);
    }
    behaviour.read(element, name.text());

    const ToolTable& tools = database.tools();
    const int32_t dropCount = element.attributeCount("drop");
    drops.setSize(dropCount);
    for (int32_t k = 0; k < dropCount; ++k) {
        const Nml::Attribute& drop = *element.findAttribute("drop", k);
        drops.element(k)->tool = tools.find(drop.value(0));
        drops.element(k)->rate = DataContext::intValue(drop, kEnemyTable, 1);
    }
    const int32_t materialCount = element.attributeCount("materials");
    materials.setSize(materialCount);
    for (int32_t k = 0; k < materialCount; ++k) {
        *materials.element(k) = tools.find(element.findAttribute("materials", k)->value(0));
    }
    score = DataContext::intValue(element, "score", kEnemyTable);
}

int32_t Database::Enemy::statusAt(int32_t level, StatusValues& out) const
{
    int32_t used = level < minimumLevel ? minimumLevel : level;
    used = used > maximumLevel ? maximumLevel : used;
    const float t = static_cast<float>(used) / 100.0f;
    // Two curves that both give 100 % at level 15 and 10 000 % at level 100:
    // an exponential one, and a straight line that keeps low levels apart.
    const float e = Tarvik::Math::pow(10000.0f, (t + 0.7f) * 0.5f / 0.85f);
    const float g = (t - 0.15f) * 11647.05859375f + 100.0f;
    const float factor = 0.9f * e + 0.1f * g;
    out.HP = truncate(factor * static_cast<float>(status.HP) / 100.0f);
    // The straight curve falls below zero under level 10 or so and would
    // give an enemy that starts beaten; it keeps one hit point instead.
    if (out.HP < 1 && status.HP > 0) {
        out.HP = 1;
    }
    for (int32_t i = 3; i < StatusValues::kCount; ++i) {
        out[i] = truncate(t * static_cast<float>(status[i]) / 2.0f);
    }
    return used;
}

const Database::Enemy* Database::Enemy::metamorphoseTarget() const
{
    for (int32_t i = 0; i < metamorphoses.count(); ++i) {
        const Metamorphose& entry = *metamorphoses.element(i);
        if (entry.condition.evaluate() != 0) {
            return Database::instance()->enemies().find(entry.name.text());
        }
    }
    return nullptr;
}
