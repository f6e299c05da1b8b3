#pragma once

#include "database/Database.h"
#include "database/OwnedExpression.h"
#include "foundation/containers/Array2D.h"

#include <cstddef>
#include <vector>

namespace Nml {
class Element;
}

// A node of an enemy's behaviour tree. The enemy element is the root; its
// "action" children are the choices of a turn and its "next" children the
// follow-ups after them, each a node of the same form.
class Database::Behaviour {
public:
    class Condition {
    public:
        // The expression, when present, must be non-zero too.
        bool holds(int32_t level, float hpRatio) const;

        float hpHigh = 1.0f;
        float hpLow = 0.0f;
        int32_t level = 0;
        OwnedExpression expression;
    };

    using Abilities = std::vector<const Ability*>;

    // A node draws "number" times, and nodes nest: the draws of a tree
    // multiply. A node draws at most kMaxNumber times, and one choice
    // appends at most kDrawLimit abilities and makes at most kDrawBudget
    // draws in all, however deep the tree.
    static constexpr int32_t kMaxNumber = 16;
    static constexpr int32_t kDrawLimit = 32;
    static constexpr int32_t kDrawBudget = 1024;

    Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    // The enemy's name goes into the report of a node that cannot be used.
    void read(const Nml::Element& element, const char* enemyName);

    // Appends the abilities used this turn at the level and HP ratio.
    void choose(Abilities& out, int32_t level, float hpRatio) const;

    int32_t number = 1;
    Array2D<const Ability*> abilities;
    Array2D<Behaviour> actions;
    Array2D<Behaviour> next;
    int32_t priority = 100;
    Condition condition;

private:
    // choose on this node: the out list ends at limit entries, and every
    // draw takes one from the budget.
    void walk(Abilities& out, size_t limit, int32_t level, float hpRatio, int32_t& budget) const;
};
