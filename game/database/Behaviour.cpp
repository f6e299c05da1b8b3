/*
 * Reads a tree of weighted choices and later draws a turn's abilities from it. read fills one node
 * and, through readNodes, its children to any depth. choose sets the limits and starts walk, which
 * calls itself on each drawn child. The out list and the remaining budget are shared by the whole
 * recursion, while the nodes themselves stay unchanged.
 */
#include "database/Behaviour.h"

#include "database/AbilityTable.h"
#include "database/RecordServices.h"
#include "database/values/DataContext.h"
#include "database/values/TableBounds.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "foundation/Nml/NumberTable.h"

#include <span>
#include <string>

namespace {

// clang-format off
// A node draws at most kMaxNumber times; its priority weighs the draw. Only
// an action has a level: an enemy's own is its level range.
constexpr Nml::NumberDeclaration kBehaviourNumbers[] = {
    {"number", 0, 0, Database::Behaviour::kMaxNumber, 1, "how many times a node draws"},
    {"priority", 0, 0, TableBounds::kPower, 100, "a node's weight in the draw"},
    {"HP", 0, 0, TableBounds::kPercent, 0, "the least share of HP a node is drawn at, in percent"},
    {"HP", 1, 0, TableBounds::kPercent, 100, "the greatest share of HP a node is drawn at, in percent"},
    {"level", 0, 0, TableBounds::kLevel, 0, "the least level a node is drawn at"},
};
// Takes everything but "level", which must therefore stay last in kBehaviourNumbers; a declaration
// meant for all nodes goes before it and raises the count.
constexpr std::span<const Nml::NumberDeclaration> kNodeNumbers = std::span(kBehaviourNumbers).first(4);
// The enemy is the tree's root; its actions and follow-ups, at any depth,
// are nodes too.
const Nml::NumberTable kRootTable("src/data/enemy.txt", "enemy", kNodeNumbers);
const Nml::NumberTable kActionTable("src/data/enemy.txt", "*.action", kBehaviourNumbers);
const Nml::NumberTable kNextTable("src/data/enemy.txt", "*.next", kNodeNumbers);
// clang-format on

// The tables share their declarations: the actions' reads every node.
const Nml::NumberTable& kBehaviourTable = kActionTable;

} // namespace

namespace {

void readNodes(const Nml::Element& element, const char* key, Array2D<Database::Behaviour>& out, const char* enemyName)
{
    const int32_t n = element.childCount(key);
    out.setSize(n);
    for (int32_t k = 0; k < n; ++k) {
        out.element(k)->read(*element.findChild(key, k), enemyName);
    }
}

} // namespace

bool Database::Behaviour::Condition::holds(int32_t atLevel, float hpRatio) const
{
    // The level is only a lower bound, and the expression is not evaluated for a level below it.
    // Both HP bounds are inclusive.
    if (atLevel < level) {
        return false;
    }
    if (expression.isSet() && expression.evaluate() == 0) {
        return false;
    }
    return hpLow <= hpRatio && hpRatio <= hpHigh;
}

void Database::Behaviour::read(const Nml::Element& element, const char* enemyName)
{
    // An absent attribute leaves the member as it is, so the defaults hold only for a freshly
    // built node.
    if (const Nml::Attribute* attribute = element.findAttribute("number")) {
        number = DataContext::intValue(*attribute, kBehaviourTable);
    }
    if (const Nml::Attribute* attribute = element.findAttribute("priority")) {
        priority = DataContext::intValue(*attribute, kBehaviourTable);
    }
    // Names are resolved through the instance, so the abilities must be loaded before any
    // behaviour is read.
    const AbilityTable& table = Database::instance()->abilities();
    const int32_t abilityCount = element.attributeCount("ability");
    abilities.setSize(abilityCount);
    for (int32_t k = 0; k < abilityCount; ++k) {
        *abilities.element(k) = table.find(element.findAttribute("ability", k)->value(0));
    }
    if (const Nml::Attribute* hp = element.findAttribute("HP")) {
        // Percent becomes a ratio to match hpRatio: "HP" 30, 60 gives 0.3 to 0.6, and 30 alone
        // gives 0.3 to 1.0.
        condition.hpLow = static_cast<float>(DataContext::intValue(*hp, kBehaviourTable)) / 100.0f;
        // Without its upper bound the range would end at 0 and the node
        // would never be drawn: the bound keeps its default.
        if (hp->valueCount() >= 2) {
            condition.hpHigh = static_cast<float>(DataContext::intValue(*hp, kBehaviourTable, 1)) / 100.0f;
        } else {
            DataContext::warn("a behaviour \"HP\" without its upper bound (100 is kept) in the enemy", enemyName);
        }
    }
    // An enemy's own "level" is its level range, not a condition.
    if (element.name().equals("action")) {
        if (const Nml::Attribute* attribute = element.findAttribute("level")) {
            condition.level = DataContext::intValue(*attribute, kBehaviourTable);
        }
    }
    if (const Nml::Attribute* attribute = element.findAttribute("expression")) {
        condition.expression.compile(attribute->value(0));
    }
    readNodes(element, "action", actions, enemyName);
    readNodes(element, "next", next, enemyName);
}

void Database::Behaviour::choose(Abilities& out, int32_t level, float hpRatio) const
{
    // The limit counts from what out already holds: with 5 entries in it, the walk stops at 37.
    int32_t budget = kDrawBudget;
    walk(out, out.size() + kDrawLimit, level, hpRatio, budget);
}

void Database::Behaviour::walk(Abilities& out, size_t limit, int32_t level, float hpRatio, int32_t& budget) const
{
    if (abilities.count() > 0 || actions.count() > 0) {
        // Candidates: the abilities first, then the actions that may run.
        std::vector<float> weights;
        std::vector<const Behaviour*> nodes;
        for (int32_t i = 0; i < abilities.count(); ++i) {
            // An ability has no priority of its own and weighs a fixed 100, the default priority
            // of a node. Beside two abilities, an action of priority 200 holds 200 of the total
            // 400.
            weights.push_back(100.0f);
            // Null marks an ability. As the abilities are all entered first, a picked index k is
            // also the index into abilities; filtering them here would break that.
            nodes.push_back(nullptr);
        }
        for (int32_t i = 0; i < actions.count(); ++i) {
            const Behaviour& action = *actions.element(i);
            if (action.condition.holds(level, hpRatio)) {
                weights.push_back(static_cast<float>(action.priority));
                nodes.push_back(&action);
            }
        }
        if (!weights.empty()) {
            // Both bounds are tested before each draw because a nested walk may have used them up.
            // The budget also ends draws that append nothing: three nested levels of 16 draws
            // would otherwise make 16 + 256 + 4096.
            for (int32_t n = 0; n < number && out.size() < limit && budget > 0; ++n) {
                --budget;
                const int32_t k = DatabaseServices::weightedPick(weights.data(), static_cast<int32_t>(weights.size()));
                if (nodes[k]) {
                    nodes[k]->walk(out, limit, level, hpRatio, budget);
                } else {
                    out.push_back(*abilities.element(k));
                }
            }
        }
    }
    // Follow-ups come after the node's own draws, even when it had none. One is drawn per walk of
    // the node whatever its number, and its own follow-ups continue the chain.
    if (next.count() > 0) {
        std::vector<float> weights;
        std::vector<const Behaviour*> nodes;
        for (int32_t i = 0; i < next.count(); ++i) {
            const Behaviour& node = *next.element(i);
            if (node.condition.holds(level, hpRatio)) {
                weights.push_back(static_cast<float>(node.priority));
                nodes.push_back(&node);
            }
        }
        if (!nodes.empty() && out.size() < limit && budget > 0) {
            --budget;
            nodes[DatabaseServices::weightedPick(weights.data(), static_cast<int32_t>(weights.size()))]->walk(
                out, limit, level, hpRatio, budget);
        }
    }
}
