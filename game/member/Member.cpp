/*
 * Holds one fighter, built either from a shell or from an enemy, and answers for its status,
 * abilities, defence and saved form. The set-up methods and read decide which of mShell and mEnemy
 * is set, and the accessors choose their source by testing mShell first. Experience changes
 * meaning with that choice: for a shell it is a running total from which level and status are
 * derived, for an enemy it is the level itself. Ability lists and saving need a shell. Loading
 * fills a separate member and replaces this one only when everything has passed.
 */
#include "member/Member.h"

#include "database/Ability.h"
#include "database/AbilityTable.h"
#include "database/Enemy.h"
#include "database/Shell.h"
#include "database/ShellTable.h"
#include "database/ToolTable.h"
#include "database/values/ElementValues.h"
#include "database/values/FactorValues.h"
#include "database/values/SaturatedSum.h"
#include "database/values/TableBounds.h"
#include "database/values/TermTable.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberCheck.h"
#include "foundation/Nml/NumberTable.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace {

constexpr int32_t kNothingFactor = 7; // 無: a weapon that serves every learnt ability

// Keeps the order of first appearance, so a list's earlier sources decide where an ability stands.
void addOnce(Member::Abilities& out, const Database::Ability* ability)
{
    // "0" in a tool's lists reads as no ability.
    if (ability && std::find(out.begin(), out.end(), ability) == out.end()) {
        out.push_back(ability);
    }
}

void setProblem(String& problem, const char* what, const char* name)
{
    problem.assign((std::string(what) + " \"" + (name ? name : "") + "\"").c_str());
}

constexpr Nml::NumberDeclaration kGhostNumbers[] = {
    {"experience", 0, 0, INT32_MAX, 0, "experience gathered"},
    // No more than the EP status value, which the reader checks after; the
    // status value keeps the same range, so that either end holds both.
    {"EP", 0, 0, TableBounds::kStatus, 0, "EP left"},
};
const Nml::NumberTable kGhostTable("save", "party.ghost", kGhostNumbers);
// Keyed by the status and skill names of the term table; each is read in
// the range of every status value, then HP at its own.
constexpr Nml::NumberDeclaration kStatusNumbers[] = {
    // A member with no HP left is no state play keeps: a fight's loss
    // leaves them at 1.
    {"HP", 0, 1, TableBounds::kStatus, 1, "hit points left"},
    {Nml::NumberDeclaration::kEveryOtherKey, 0, 0, TableBounds::kStatus, 0, "a status value"},
};
const Nml::NumberTable kStatusTable("save", "party.ghost.status", kStatusNumbers);
constexpr Nml::NumberDeclaration kSkillNumbers[] = {
    {Nml::NumberDeclaration::kEveryOtherKey, 0, 0, SkillValues::kMaxLevel, 0, "a skill level"},
};
const Nml::NumberTable kSkillTable("save", "party.ghost.skill", kSkillNumbers);

} // namespace

Member::Member() : equipment(), experience(0), mShell(nullptr), mEnemy(nullptr), mEP(0)
{
    clear();
}

// The status values, skills and mEP are not touched; status and mEP are filled by the set-up
// methods afterwards.
void Member::clear()
{
    mShell = nullptr;
    mEnemy = nullptr;
    for (const Database::Tool*& tool : equipment) {
        tool = nullptr;
    }
    experience = 0;
}

void Member::setUpFromShell(const Database::Shell& shell, int32_t joiningExperience)
{
    clear();
    mShell = &shell;
    experience = joiningExperience;
    // Needs mShell and experience, which is why both are set just before.
    statusAtLevel(status);
    skills = shell.startingStatus.skill;
    // Up to 20 levels are added, in step with the level fraction: experience 10667 is level 20, a
    // fraction of about 0.2, and adds 4 to each open skill.
    const int32_t growth = static_cast<int32_t>(levelFraction() * 20.0f);
    for (int32_t i = 0; i < SkillValues::kCount; ++i) {
        // A school the character starts without stays closed to it.
        if (skills[i] != 0) {
            skills[i] = std::min(skills[i] + growth, static_cast<int32_t>(SkillValues::kMaxLevel));
        }
    }
    for (int32_t slot = 0; slot < kEquipmentSlots; ++slot) {
        equipment[slot] = shell.equipment[slot];
    }
    // Taken only once the status is known, so the member starts with full EP.
    mEP = status.EP;
}

void Member::setUpFromEnemy(const Database::Enemy& enemy, int32_t level, float grade)
{
    clear();
    mEnemy = &enemy;
    // The value returned here is what level() later hands back unchanged for an enemy.
    experience = enemy.statusAt(level, status);
    const float hp = static_cast<float>(status.HP) * grade;
    // A grade or a low level must not make an enemy that starts beaten, and
    // a huge product stops at the int range instead of being undefined.
    if (!(hp >= 1.0f)) {
        // The negated test also catches a NaN product, which would otherwise reach the integer
        // cast.
        status.HP = 1;
    } else if (hp >= 2147483648.0f) {
        // The limit tested is 2^31, since a float cannot hold INT32_MAX exactly.
        status.HP = INT32_MAX;
    } else {
        status.HP = static_cast<int32_t>(hp);
    }
    mEP = status.EP;
}

// One of mShell and mEnemy must be set: on a cleared member this and the similar accessors below
// would follow a null pointer.
const String& Member::name() const
{
    return mShell ? mShell->name : mEnemy->name;
}

const String& Member::fullName() const
{
    return mShell ? mShell->fullName : mEnemy->fullName;
}

const Face* Member::face() const
{
    return mShell ? mShell->face : mEnemy->face;
}

const Database::UnitPicture* Member::unitPicture() const
{
    return mShell ? mShell->unitPicture() : mEnemy->unitPicture();
}

const Database::Defense& Member::defense() const
{
    return mShell ? mShell->defense : mEnemy->defense;
}

const Database::AutoAbilityList* Member::autoList() const
{
    return mShell ? nullptr : &mEnemy->autoAbilities;
}

int32_t Member::bareWeapon() const
{
    return mShell ? 1 : mEnemy->weapon;
}

int32_t Member::bareProtector() const
{
    return mShell ? 0 : mEnemy->protector;
}

int32_t Member::level() const
{
    return mShell ? static_cast<int32_t>(levelFraction() * 100.0f) : experience;
}

// A negative amount spends EP. The result is held between 0 and the EP status value: 5 left and -8
// added ends at 0.
void Member::addEP(int32_t amount)
{
    mEP = saturatedSum(mEP, amount);
    if (mEP > status.EP) {
        mEP = status.EP;
    }
    if (mEP < 0) {
        mEP = 0;
    }
}

float Member::levelFraction() const
{
    // The level is the cube root of three quarters of the experience: 10667 gives about 8000,
    // whose root is 20, hence a fraction of 0.2. From about 1333334 experience on, the fraction
    // stays at 1.
    return std::min(1.0f, std::cbrt(0.75f * static_cast<float>(experience)) / 100.0f);
}

void Member::statusAtLevel(StatusValues& out) const
{
    // Fraction 0 gives the shell's starting status and 1 its full-level status. Only valid for a
    // member with a shell.
    out.lerp(levelFraction(), mShell->startingStatus.status, mShell->status.status);
}

// Adds to what the caller has already gathered and clears nothing. The automatic list is passed as
// a pointer into the enemy's data, so it must not be used after that data is gone.
void Member::collectDefense(Database::Defense& defenseOut, Database::Tool::AutoLists& autoLists,
                            Database::PassiveList& passives) const
{
    defenseOut.add(defense());
    if (mEnemy) {
        autoLists.push_back(&mEnemy->autoAbilities);
        passives.merge(mEnemy->passive);
    }
}

void Member::learnableAbilities(Abilities& out) const
{
    out.clear();
    const Array2D<Database::ShellAbility>& abilities = mShell->abilities;
    for (int32_t i = 0; i < abilities.count(); ++i) {
        const Database::ShellAbility& entry = *abilities.element(i);
        if (!status.covers(entry.requirement)) {
            continue;
        }
        // An entry without a condition is open once the status suffices; one with a condition is
        // also skipped when it evaluates to 0.
        if (entry.condition.isSet() && entry.condition.evaluate() == 0) {
            continue;
        }
        addOnce(out, entry.ability);
    }
}

// Gathers from four sources in turn: learnt abilities that fit the weapon, its common list, its
// potential list, and the whole ability table. An ability found in several keeps its first place.
// An empty slot gives an empty list, and a filled one needs a shell because the learnt abilities
// come from it.
void Member::slotAbilities(Abilities& out, int32_t slot) const
{
    out.clear();
    const Database::Tool* weapon = equipment[slot];
    if (!weapon) {
        return;
    }
    const FactorValues& factors = weapon->abilityFactors;

    Abilities learnt;
    learnableAbilities(learnt);
    for (const Database::Ability* ability : learnt) {
        if (factors[kNothingFactor] != 0 || ability->attack.factors.anyShared(factors)) {
            addOnce(out, ability);
        }
    }
    for (int32_t i = 0; i < weapon->common.count(); ++i) {
        addOnce(out, *weapon->common.element(i));
    }
    for (int32_t i = 0; i < weapon->potential.count(); ++i) {
        const Database::Ability* ability = *weapon->potential.element(i);
        // The null test comes first because the skill is read through the pointer before addOnce
        // could drop a null entry.
        if (ability && skills.covers(ability->skill)) {
            addOnce(out, ability);
        }
    }
    // A weapon of a school opens every ability of that school the member's
    // skills allow.
    const Database::AbilityTable& table = Database::instance()->abilities();
    for (int32_t i = 0; i < table.count(); ++i) {
        const Database::Ability* ability = table.at(i);
        if (ability->attack.factors.anyShared(factors, 0, TermTable::kSkillCount) && skills.covers(ability->skill)) {
            addOnce(out, ability);
        }
    }
}

int32_t Member::armourDefense(ElementValues& elements, Database::PassiveList* passives) const
{
    elements.clear();
    if (passives) {
        passives->clear();
    }
    // Summed unsigned so that extreme tool values wrap instead of overflowing a signed integer,
    // which would be undefined.
    uint32_t total = 0;
    for (int32_t slot = kFirstArmourSlot; slot < kEquipmentSlots; ++slot) {
        const Database::Tool* tool = equipment[slot];
        if (!tool) {
            continue;
        }
        total += static_cast<uint32_t>(tool->defenseValue);
        elements.add(tool->defense.elements);
        if (passives) {
            passives->merge(tool->passive);
        }
    }
    return static_cast<int32_t>(total);
}

void Member::write(Nml::Element& element) const
{
    element.addAttribute("name")->addValue(mShell->fullName.text());
    element.addAttribute("experience", experience);
    element.addAttribute("EP", mEP);
    for (const Database::Tool* tool : equipment) {
        // Written for an empty slot too, without a value: read finds the tool of a slot by
        // counting these attributes, so leaving one out would shift the later tools forward.
        Nml::Attribute* attribute = element.addAttribute("tool");
        if (tool) {
            attribute->addValue(tool->fullName.text());
        }
    }
    status.write(*element.addChild("status"));
    skills.write(*element.addChild("skill"));
}

// Failures are gathered in the check and reading goes on; the caller has to ask the check whether
// the numbers passed.
void Member::readSavedNumbers(const Nml::Element& element, Nml::NumberCheck& check)
{
    experience = check.read(element, kGhostTable.at("experience"));
    mEP = check.read(element, kGhostTable.at("EP"));
    // Kept so that failures in the child elements name their own section, and put back before the
    // EP comparison and the caller's further use.
    const std::string place = check.place();
    check.setPlace(place + ".status");
    status.clear();
    if (const Nml::Element* child = element.findChild("status")) {
        const Nml::NumberDeclaration& value = kStatusTable.at(Nml::NumberDeclaration::kEveryOtherKey);
        status.read(*child, check, value.low, value.high);
    }
    // The shared range starts at 0, so an HP of 0 gets through the read above and is caught only
    // here.
    if (status.HP < kStatusTable.at("HP").low) {
        check.fail(TermTable::instance()->statusName(0), "lies below 1");
    }
    check.setPlace(place + ".skill");
    skills.clear();
    if (const Nml::Element* child = element.findChild("skill")) {
        const Nml::NumberDeclaration& level = kSkillTable.at(Nml::NumberDeclaration::kEveryOtherKey);
        skills.read(*child, check, level.low, level.high);
    }
    check.setPlace(place);
    // Possible only after the status has been read, since that sets the upper limit.
    if (mEP > status.EP) {
        check.fail("EP", "lies above the EP status value");
    }
}

// Reads into a member that is thrown away, so only the check's findings remain. Shell and tool
// names are not looked up here.
void Member::checkSaved(const Nml::Element& element, Nml::NumberCheck& check)
{
    Member scratch;
    scratch.readSavedNumbers(element, check);
}

bool Member::read(const Nml::Element& element, String& problem)
{
    const Database& database = *Database::instance();
    // Each failing return below leaves the current member as it was, because only this copy has
    // been changed.
    Member loaded;
    const Nml::Attribute* name = element.findAttribute("name");
    const char* shellName = name ? name->value(0) : nullptr;
    loaded.mShell = database.shells().find(shellName);
    if (!loaded.mShell) {
        setProblem(problem, "no shell has the name", shellName);
        return false;
    }
    Nml::NumberCheck check(savedPlace(shellName).c_str());
    loaded.readSavedNumbers(element, check);
    const Database::ToolTable& tools = database.tools();
    for (int32_t slot = 0; slot < kEquipmentSlots; ++slot) {
        const Nml::Attribute* tool = element.findAttribute("tool", slot);
        // A missing, valueless or empty attribute means an empty slot, which matches what write
        // leaves for one.
        if (!tool || tool->valueCount() == 0 || !tool->value(0)[0]) {
            continue;
        }
        const int32_t index = tools.indexOf(tool->value(0));
        if (index < 0) {
            setProblem(problem, "no tool has the name", tool->value(0));
            return false;
        }
        loaded.equipment[slot] = tools.at(index);
    }
    // Asked after the tools, so an unknown tool name is reported ahead of a bad number.
    if (!check.passed()) {
        problem.assign(check.problem().c_str());
        return false;
    }
    *this = loaded;
    return true;
}

std::string Member::savedPlace(const char* name)
{
    // A null name is allowed and leaves just the prefix.
    return std::string("party.ghost ") + (name ? name : "");
}
