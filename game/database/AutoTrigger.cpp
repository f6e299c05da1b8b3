#include "database/AutoTrigger.h"

#include "database/Services.h"
#include "database/values/DataContext.h"
#include "database/values/TermTable.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"

#include <string>

void Database::AutoTrigger::read(const Nml::Element& element, const char* ownerKind, const char* ownerName)
{
    if (const Nml::Attribute* attribute = element.findAttribute("type")) {
        reaction = TermTable::instance()->parseReaction(attribute->value(0));
    }
    if (const Nml::Attribute* attribute = element.findAttribute("expression")) {
        expression.compile(attribute->value(0));
    }
    if (const Nml::Attribute* attribute = element.findAttribute("smart")) {
        smart = DataContext::intValue(*attribute) != 0;
    }
    if (const Nml::Element* child = element.findChild("condition")) {
        if (const Nml::Attribute* hp = child->findAttribute("HP")) {
            condition.hpLow = static_cast<float>(DataContext::intValue(*hp)) / 100.0f;
            // Without its upper bound the range would end at 0 and the
            // trigger would never fire: the bound keeps its default.
            if (hp->valueCount() >= 2) {
                condition.hpHigh = static_cast<float>(DataContext::intValue(*hp, 1)) / 100.0f;
            } else {
                const std::string problem =
                    std::string("a trigger's \"HP\" without its upper bound (100 is kept) in the ") + ownerKind;
                DataContext::warn(problem.c_str(), ownerName);
            }
        }
        if (const Nml::Attribute* level = child->findAttribute("level")) {
            condition.level = DataContext::intValue(*level);
        }
        condition.active = child->findAttribute("active") != nullptr;
    }
    accuracy = DataContext::intValue(DataContext::requireAttribute(element, "accuracy"));
    const Nml::Attribute& parryAttribute = DataContext::requireAttribute(element, "parry");
    parry = DataContext::intValue(parryAttribute);
    // The share of the hit taken away: above 100 it would turn the hit
    // into a heal, below 0 make it grow.
    if (parry < 0 || parry > 100) {
        const std::string problem =
            std::string("a trigger's \"parry\" outside 0-100 (") + parryAttribute.value(0) + ") in the " + ownerKind;
        DataContext::fail(problem.c_str(), ownerName);
    }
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
