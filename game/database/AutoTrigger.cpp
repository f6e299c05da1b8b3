#include "database/AutoTrigger.h"

#include "database/Services.h"
#include "database/values/DataContext.h"
#include "database/values/TableBounds.h"
#include "database/values/TermTable.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberTable.h"

#include <string>

namespace {

// clang-format off
// A trigger fires when its accuracy beats a roll of 0 to 99, so 100 is sure.
// The parry is the share of the hit taken away: above 100 it would turn the
// hit into a heal, below 0 make it grow.
constexpr Nml::NumberDeclaration kTriggerNumbers[] = {
    {"smart", 0, INT32_MIN, INT32_MAX, 1, "a switch for choosing its target: any number but 0"},
    {"accuracy", 0, 0, TableBounds::kPercent, 0, "the chance a trigger fires, in percent"},
    {"parry", 0, 0, TableBounds::kPercent, 0, "the share of a hit a trigger takes away, in percent"},
};
constexpr Nml::NumberDeclaration kConditionNumbers[] = {
    {"HP", 0, 0, TableBounds::kPercent, 0, "the least share of HP a trigger fires at, in percent"},
    {"HP", 1, 0, TableBounds::kPercent, 100, "the greatest share of HP a trigger fires at, in percent"},
    {"level", 0, 0, TableBounds::kLevel, 0, "the least level a trigger fires at"},
};
// An ability's own trigger, and the one a tool's or an enemy's automatic
// ability brings.
const Nml::NumberTable kTriggerTables[] = {
    {"src/data/ability.txt", "ability.auto", kTriggerNumbers},
    {"src/data/tool.txt", "tool.auto.trigger", kTriggerNumbers},
    {"src/data/enemy.txt", "enemy.auto.trigger", kTriggerNumbers},
};
const Nml::NumberTable kConditionTables[] = {
    {"src/data/ability.txt", "ability.auto.condition", kConditionNumbers},
    {"src/data/tool.txt", "tool.auto.trigger.condition", kConditionNumbers},
    {"src/data/enemy.txt", "enemy.auto.trigger.condition", kConditionNumbers},
};
// clang-format on

// The tables of a kind share their declarations: any of them reads a
// trigger.
const Nml::NumberTable& kTriggerTable = kTriggerTables[0];
const Nml::NumberTable& kConditionTable = kConditionTables[0];

} // namespace

void Database::AutoTrigger::read(const Nml::Element& element, const char* ownerKind, const char* ownerName)
{
    if (const Nml::Attribute* attribute = element.findAttribute("type")) {
        reaction = TermTable::instance()->parseReaction(attribute->value(0));
    }
    if (const Nml::Attribute* attribute = element.findAttribute("expression")) {
        expression.compile(attribute->value(0));
    }
    if (const Nml::Attribute* attribute = element.findAttribute("smart")) {
        smart = DataContext::intValue(*attribute, kTriggerTable) != 0;
    }
    if (const Nml::Element* child = element.findChild("condition")) {
        if (const Nml::Attribute* hp = child->findAttribute("HP")) {
            condition.hpLow = static_cast<float>(DataContext::intValue(*hp, kConditionTable)) / 100.0f;
            // Without its upper bound the range would end at 0 and the
            // trigger would never fire: the bound keeps its default.
            if (hp->valueCount() >= 2) {
                condition.hpHigh = static_cast<float>(DataContext::intValue(*hp, kConditionTable, 1)) / 100.0f;
            } else {
                const std::string problem =
                    std::string("a trigger's \"HP\" without its upper bound (100 is kept) in the ") + ownerKind;
                DataContext::warn(problem.c_str(), ownerName);
            }
        }
        if (const Nml::Attribute* level = child->findAttribute("level")) {
            condition.level = DataContext::intValue(*level, kConditionTable);
        }
        condition.active = child->findAttribute("active") != nullptr;
    }
    accuracy = DataContext::intValue(DataContext::requireAttribute(element, "accuracy"), kTriggerTable);
    parry = DataContext::intValue(DataContext::requireAttribute(element, "parry"), kTriggerTable);
    targetFactors.readFlags(DataContext::requireAttribute(element, "target"));
}

bool Database::AutoTrigger::fires(const FactorValues& factors, const DatabaseServices::UnitHandle& unit) const
{
    if (!targetFactors.anyShared(factors)) {
        return false;
    }
    if (accuracy < DatabaseServices::randomInt(100)) {
        return false;
    }
    if (expression.isSet() && expression.evaluate() == 0) {
        return false;
    }
    const float hp = DatabaseServices::unitHpRatio(unit);
    if (hp < condition.hpLow || hp > condition.hpHigh) {
        return false;
    }
    if (DatabaseServices::unitMemberLevel(unit) < condition.level) {
        return false;
    }
    return !condition.active || DatabaseServices::unitIsActive(unit);
}
