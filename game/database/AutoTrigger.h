#pragma once

#include "database/Database.h"
#include "database/OwnedExpression.h"
#include "database/values/FactorValues.h"

namespace Nml {
class Element;
}

// When an automatic ability answers an action: the factors it answers, its
// chance, an optional expression and the state its bearer must be in.
class Database::AutoTrigger {
public:
    struct Condition {
        float hpLow = 0.0f;
        float hpHigh = 1.0f;
        int32_t level = 0;
        bool active = false;
    };

    enum Reaction : int32_t { kCounter = 0, kFinalAttack = 1, kFollowUp = 2 };

    AutoTrigger() = default;
    AutoTrigger(const AutoTrigger&) = delete;
    AutoTrigger& operator=(const AutoTrigger&) = delete;

    // "accuracy", "parry" and "target" are required. A refusal names the
    // record the trigger belongs to: the ownerKind ("ability", "enemy",
    // "tool") ownerName.
    void read(const Nml::Element& element, const char* ownerKind, const char* ownerName);
    // The factors must meet the target factors, a draw of 0..99 must not be
    // above the accuracy, the expression must hold and so must the condition.
    bool fires(const FactorValues& factors, const DatabaseServices::UnitHandle& unit) const;

    int32_t accuracy = 0;
    OwnedExpression expression;
    Condition condition;
    int32_t reaction = kCounter;
    FactorValues targetFactors;
    int32_t parry = 0;
    bool smart = true;
};
