#include "database/Tool.h"

#include "database/AbilityTable.h"
#include "database/SavedName.h"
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
// Buying a tool of a negative price would add to the money.
constexpr Nml::NumberDeclaration kToolNumbers[] = {
    {"price", 0, 0, TableBounds::kMoney, 0, "a tool's price, which the money box shows in eight digits"},
    {"attack", 0, 0, TableBounds::kEquipment, 0, "a weapon's attack value"},
    {"defense", 0, 0, TableBounds::kEquipment, 0, "a tool's protector value"},
};
const Nml::NumberTable kToolTable("src/data/tool.txt", "tool", kToolNumbers);
constexpr Nml::NumberDeclaration kBonusNumbers[] = {
    {Nml::NumberDeclaration::kEveryOtherKey, 0, -TableBounds::kStatus, TableBounds::kStatus, 0,
     "what a tool adds to a status value of its wearer"},
};
const Nml::NumberTable kBonusTable("src/data/tool.txt", "tool.status", kBonusNumbers);
// clang-format on

} // namespace

namespace {

void readText(const Nml::Element& element, const char* key, String& out)
{
    if (const Nml::Attribute* attribute = element.findAttribute(key)) {
        out.assign(attribute->value(0));
    }
}

// One ability per attribute of that name, by full name.
void readAbilities(const Nml::Element& element, const char* key, Array2D<const Database::Ability*>& out)
{
    const Database::AbilityTable& abilities = Database::instance()->abilities();
    const int32_t n = element.attributeCount(key);
    out.setSize(n);
    for (int32_t k = 0; k < n; ++k) {
        *out.element(k) = abilities.find(element.findAttribute(key, k)->value(0));
    }
}

uint32_t sum(uint32_t a, int32_t b)
{
    return a + static_cast<uint32_t>(b);
}

} // namespace

Database::Tool::Tool()
{
    // Unless the document says otherwise a tool's abilities carry every
    // factor but the four schools.
    abilityFactors.setAll(1);
    for (int32_t i = 0; i < TermTable::kSkillCount; ++i) {
        abilityFactors[i] = 0;
    }
}

void Database::Tool::read(const Nml::Element& element)
{
    name.assign(DataContext::requireAttribute(element, "name").value(0));
    fullName.assign(name);
    readText(element, "fullName", fullName);
    requireReadableSavedName(fullName);
    readText(element, "help", help);
    readText(element, "script", script);
    icon = DatabaseServices::findGuiIcon(DataContext::requireAttribute(element, "icon").value(0));
    price = DataContext::intValue(DataContext::requireAttribute(element, "price"), kToolTable);

    // The attribute "attack" and the child "attack" fill different fields,
    // as do the attribute and the child "defense".
    if (const Nml::Attribute* attribute = element.findAttribute("attack")) {
        attackBase = DataContext::intValue(*attribute, kToolTable);
        if (attribute->valueCount() >= 2) {
            attackExpression.compile(attribute->value(1));
        }
    }
    if (const Nml::Attribute* attribute = element.findAttribute("defense")) {
        defenseValue = DataContext::intValue(*attribute, kToolTable);
    }
    slotBits = attackBase != 0 ? kWeapon : 0;
    if (const Nml::Attribute* attribute = element.findAttribute("slot")) {
        for (int32_t v = 0; v < attribute->valueCount(); ++v) {
            slotBits |= TermTable::instance()->parseSlot(attribute->value(v));
        }
    }
    const int32_t shellCount = element.attributeCount("shell");
    shells.setSize(shellCount);
    for (int32_t k = 0; k < shellCount; ++k) {
        shells.element(k)->assign(element.findAttribute("shell", k)->value(0));
    }
    if (const Nml::Element* child = element.findChild("status")) {
        status.read(*child, kBonusTable);
    }
    if (const Nml::Element* child = element.findChild("attack")) {
        attack.read(*child);
    }
    if (const Nml::Element* child = element.findChild("defense")) {
        defense.read(*child);
    }
    autoAbilities.read(element, "tool", name.text());
    if (const Nml::Attribute* attribute = element.findAttribute("ability")) {
        abilityFactors.readFlags(*attribute);
    }
    readAbilities(element, "potential", potential);
    readAbilities(element, "common", common);
    if (const Nml::Element* child = element.findChild("passive")) {
        passive.read(*child);
    }
}

int32_t Database::Tool::sellPrice() const
{
    if (price > 0 && price < 4) {
        return 1;
    }
    return price / 4;
}

bool Database::Tool::usableBy(const char* shellName) const
{
    if (shells.count() == 0) {
        return true;
    }
    for (int32_t i = 0; i < shells.count(); ++i) {
        if (shells.element(i)->equals(shellName)) {
            return true;
        }
    }
    return false;
}

int32_t Database::Tool::attackValue() const
{
    if (attackBase <= 0 || !attackExpression.isSet()) {
        return attackBase;
    }
    const int32_t total = static_cast<int32_t>(sum(static_cast<uint32_t>(attackBase), attackExpression.evaluate()));
    return total <= 0 ? 1 : total;
}

void Database::Tool::applyTo(int32_t* attackTotal, int32_t& defenseTotal, StatusValues& statusOut,
                             Defense& defenseBlock, AutoLists& autoLists, PassiveList& passives) const
{
    if (attackTotal) {
        *attackTotal = static_cast<int32_t>(sum(static_cast<uint32_t>(*attackTotal), attackValue()));
    }
    defenseTotal = static_cast<int32_t>(sum(static_cast<uint32_t>(defenseTotal), defenseValue));
    statusOut.add(status);
    defenseBlock.add(defense);
    autoLists.push_back(&autoAbilities);
    passives.merge(passive);
}
