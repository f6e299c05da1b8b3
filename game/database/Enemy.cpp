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
constexpr Nml::NumberDeclaration kDropNumbers[] = {
    {"drop", 1, 0, TableBounds::kPercent, 0, "the chance an enemy leaves the tool, in percent"},
};
const Nml::NumberTable kDropTable("src/data/enemy.txt", "enemy", kDropNumbers);
// clang-format on

} // namespace

namespace {

void readInt(const Nml::Element& element, const char* key, int32_t& out, int32_t high)
{
    out = DataContext::boundedValue(element, key, out, 0, high);
}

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
    status.read(DataContext::requireChild(element, "status"), -TableBounds::kStatus, TableBounds::kStatus);
    const Nml::Attribute& level = DataContext::requireAttribute(element, "level");
    minimumLevel = DataContext::boundedValue(level, 0, 0, TableBounds::kEnemyLevel);
    maximumLevel =
        level.valueCount() >= 2 ? DataContext::boundedValue(level, 1, 0, TableBounds::kEnemyLevel) : minimumLevel;

    const int32_t metamorphoseCount = element.childCount("metamorphose");
    metamorphoses.setSize(metamorphoseCount);
    for (int32_t k = 0; k < metamorphoseCount; ++k) {
        const Nml::Element& child = *element.findChild("metamorphose", k);
        Metamorphose& entry = *metamorphoses.element(k);
        entry.name.assign(DataContext::requireAttribute(child, "name").value(0));
        entry.condition.compile(DataContext::requireAttribute(child, "expression").value(0));
    }

    name.assign(DataContext::requireAttribute(element, "name").value(0));
    // An enemy of no HP would stand beaten before it acts.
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
    readInt(element, "weapon", weapon, TableBounds::kEquipment);
    readInt(element, "protector", protector, TableBounds::kEquipment);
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
        drops.element(k)->rate = DataContext::intValue(drop, kDropTable, 1);
    }
    const int32_t materialCount = element.attributeCount("materials");
    materials.setSize(materialCount);
    for (int32_t k = 0; k < materialCount; ++k) {
        *materials.element(k) = tools.find(element.findAttribute("materials", k)->value(0));
    }
    readInt(element, "score", score, TableBounds::kMoney);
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
