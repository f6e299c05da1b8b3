/*
 * Reads an ability and its power from a record of the ability document. The number tables at the
 * top give the bounds of each number and the wording that describes it, and the readers pass them
 * along with each value. Ability::read depends on its order: the names come first because the cast
 * name, the animation and the trigger's owner fall back on or use them, and the attack comes
 * before the effect kind, which may be derived from its factors.
 */
#include "database/Ability.h"

#include "foundation/text/ConstString.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberTable.h"
#include "database/values/DataContext.h"
#include "database/values/TableBounds.h"
#include "database/values/TermTable.h"

#include <cstring>

namespace {

// clang-format off
// The speed is added to the turn order, which a speed status of at most
// kStatus leads; the accuracy is compared with a roll of 0 to 99, so that
// 100 is sure.
constexpr Nml::NumberDeclaration kAbilityNumbers[] = {
    {"announce", 0, INT32_MIN, INT32_MAX, 1, "a switch for naming the ability as it is used: any number but 0"},
    {"active", 0, INT32_MIN, INT32_MAX, 1, "a switch for a passive ability's being on: any number but 0"},
    {"cost", 0, 0, TableBounds::kCost, 0, "the SP an ability spends"},
    {"cost", 1, 0, TableBounds::kCost, 0, "the EP an ability spends"},
    {"speed", 0, -TableBounds::kStatus, TableBounds::kStatus, 0, "what an ability adds to its user's turn order"},
    {"accuracy", 0, 0, TableBounds::kPercent, 100, "the chance an ability hits, in percent"},
    {"charge", 0, 0, TableBounds::kTurns, 0, "the turns an ability charges before it fires"},
    {"recoil", 0, 0, TableBounds::kTurns, 0, "the turns an ability's user stands still after it"},
};
// The second entry of a row is the position of the value within its attribute: the two "cost" rows
// bound the SP at position 0 and the EP at position 1.
const Nml::NumberTable kAbilityTable("src/data/ability.txt", "ability", kAbilityNumbers);
// The multiplier counts tenths of the battle value.
constexpr Nml::NumberDeclaration kPowerNumbers[] = {
    {"status", 1, 0, TableBounds::kPower, 0, "the multiplier of a battle value, in tenths"},
    {"constance", 0, 0, TableBounds::kPower, 0, "the constant amount of an ability's power"},
    {"rate", 0, 0, TableBounds::kPercent, 0, "the share of the target's HP a power takes, in percent"},
    {"stamina", 0, 0, TableBounds::kPercent, 0, "how far its user's wounds weaken a power, in percent"},
    {"pierce", 0, 0, TableBounds::kPercent, 0, "the share of a defense a power passes, in percent"},
    {"random", 0, 0, TableBounds::kPercent, 10, "how far a power strays either way, in percent"},
};
// "status" has a row for position 1 only, since its first value is the name of a battle value and
// not a number.
const Nml::NumberTable kPowerTable("src/data/ability.txt", "ability.power", kPowerNumbers);
// Compared with the learner's levels, which end at the top level.
constexpr Nml::NumberDeclaration kRequiredNumbers[] = {
    {Nml::NumberDeclaration::kEveryOtherKey, 0, 0, TableBounds::kSkill, 0,
     "the level of a skill school an ability asks of its learner"},
};
// The keys are the skill schools, so one row stands for them all.
const Nml::NumberTable kRequiredTable("src/data/ability.txt", "ability.skill", kRequiredNumbers);
// clang-format on

} // namespace

namespace {

const Nml::Attribute* find(const Nml::Element& element, const char* key)
{
    return element.findAttribute(key);
}

void readText(const Nml::Element& element, const char* key, String& out)
{
    // A missing attribute leaves the text as it was, so callers set the fallback before they call.
    if (const Nml::Attribute* attribute = find(element, key)) {
        out.assign(attribute->value(0));
    }
}

// A percentage of HP or of a blow, stored as a fraction.
void readFraction(const Nml::Element& element, const char* key, float& out)
{
    // 25 in the document becomes 0.25. Without the attribute the member keeps its initial value,
    // such as 0.1 for random.
    if (const Nml::Attribute* attribute = find(element, key)) {
        out = static_cast<float>(DataContext::intValue(*attribute, kPowerTable)) / 100.0f;
    }
}

int32_t effectKindOf(const char* word)
{
    // The position of a word is its EffectKind, so the list must keep the order of the enum:
    // "spellCard" stands at 3, which is kSpellCard. A word not listed gives kNone.
    static const char* const kWords[] = {"none", "normal", "magic", "spellCard", "caution"};
    for (int32_t i = 0; i < 5; ++i) {
        if (ConstString(kWords[i]).equals(word)) {
            return i;
        }
    }
    return Database::Ability::kNone;
}

} // namespace

void Database::Power::read(const Nml::Element& element)
{
    if (const Nml::Attribute* status = find(element, "status")) {
        const char* name = status->value(0);
        statusIndex = TermTable::instance()->battleValueIndex(name);
        // An index at or past the count marks a name that is no battle value.
        if (statusIndex >= TermTable::kBattleValueCount) {
            DataContext::fail("unknown battle value", name);
        }
        // The number counts tenths despite the member's name: 15 stands for one and a half times
        // the battle value.
        statusPercent = DataContext::intValue(*status, kPowerTable, 1);
    }
    readFraction(element, "rate", rate);
    readFraction(element, "stamina", stamina);
    readFraction(element, "pierce", pierce);
    readFraction(element, "random", random);
    constance = DataContext::intValue(element, "constance", kPowerTable);
}

void Database::Ability::read(const Nml::Element& element)
{
    const Nml::Attribute* nameAttribute = find(element, "name");
    // With two values the first is the prefix and the second the name. "A" and "B" give the name
    // B, the full name B and the cast name A「B」, unless the record sets the latter two itself.
    const bool twoNames = nameAttribute && nameAttribute->valueCount() >= 2;
    if (twoNames) {
        prefix.assign(nameAttribute->value(0));
        name.assign(nameAttribute->value(1));
    } else {
        name.assign(nameAttribute ? nameAttribute->value(0) : "");
    }
    // AbilityTable::find compares the full name, so an ability without a "fullName" is found by
    // its plain name, without the prefix.
    fullName.assign(name);
    readText(element, "fullName", fullName);

    if (const Nml::Attribute* attribute = find(element, "castName")) {
        castName.assign(attribute->value(0));
    } else if (!twoNames) {
        castName.assign(name);
    } else {
        static const char kOpen[] = "「";
        static const char kClose[] = "」";
        // strlen counts the bytes of the brackets, which take more than one each; the last 1 is
        // for the terminator.
        castName.reset(prefix.length() + name.length() + int32_t(std::strlen(kOpen) + std::strlen(kClose)) + 1);
        castName.append(prefix.text());
        castName.append(kOpen);
        castName.append(name.text());
        castName.append(kClose);
    }

    // Must follow the reading of "fullName", so that an ability without an "animation" uses the
    // final full name.
    animation.assign(fullName);
    readText(element, "animation", animation);
    if (const Nml::Attribute* attribute = find(element, "announce")) {
        announce = DataContext::intValue(*attribute, kAbilityTable) != 0;
    }
    const TermTable* terms = TermTable::instance();
    // Without the attribute the type stays an attack; range and area likewise keep the values they
    // start with.
    if (const Nml::Attribute* attribute = find(element, "type")) {
        type = terms->parseAbilityType(attribute->value(0));
    }
    if (const Nml::Attribute* attribute = find(element, "range")) {
        range = terms->parseRange(attribute->value(0));
    }
    if (const Nml::Attribute* attribute = find(element, "area")) {
        area = terms->parseArea(attribute->value(0));
    }
    if (const Nml::Attribute* attribute = find(element, "cost")) {
        // A single value is the SP cost alone.
        spCost = DataContext::intValue(*attribute, kAbilityTable);
        epCost = DataContext::intValue(*attribute, kAbilityTable, 1);
    }
    readText(element, "help", help);
    readText(element, "notice", notice);

    power.read(DataContext::requireChild(element, "power"));

    speed = DataContext::intValue(element, "speed", kAbilityTable);
    accuracy = DataContext::intValue(element, "accuracy", kAbilityTable);
    charge = DataContext::intValue(element, "charge", kAbilityTable);
    recoil = DataContext::intValue(element, "recoil", kAbilityTable);
    if (const Nml::Attribute* attribute = find(element, "active")) {
        active = DataContext::intValue(*attribute, kAbilityTable) != 0;
    }

    attack.read(DataContext::requireChild(element, "attack"));
    if (const Nml::Element* child = element.findChild("defense")) {
        defense.read(*child);
    }
    // Without an "auto" child the pointer stays null, and the ability answers only through an
    // entry that has a trigger of its own.
    if (const Nml::Element* child = element.findChild("auto")) {
        defaultTrigger.reset(new AutoTrigger());
        defaultTrigger->read(*child, "ability", fullName.text());
    }
    if (const Nml::Attribute* attribute = find(element, "expression")) {
        expression.compile(attribute->value(0));
    }
    if (const Nml::Element* child = element.findChild("skill")) {
        skill.read(*child, kRequiredTable);
    }

    // A given word decides alone, even against the factors, and an unknown one gives kNone.
    if (const Nml::Attribute* attribute = find(element, "effect")) {
        effectKind = effectKindOf(attribute->value(0));
    } else {
        // A spell card (符) wins over an art (術).
        effectKind = kNormal;
        // The later test overrides the earlier: with both art and charm set, the kind goes from
        // kMagic to kSpellCard.
        if (attack.factors.art != 0) {
            effectKind = kMagic;
        }
        if (attack.factors.charm != 0) {
            effectKind = kSpellCard;
        }
    }
}
