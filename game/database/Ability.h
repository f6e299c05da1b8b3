#pragma once

#include "foundation/containers/AutoPtr.h"
#include "foundation/text/String.h"
#include "database/Attack.h"
#include "database/AutoTrigger.h"
#include "database/Database.h"
#include "database/Defense.h"
#include "database/OwnedExpression.h"
#include "database/values/SkillValues.h"

namespace Nml {
class Element;
}

// The damage or healing parameters of an ability; the battle computes the
// power of an action from them.
class Database::Power {
public:
    void read(const Nml::Element& element);

    int32_t statusPercent = 0;
    int32_t constance = 0;
    float rate = 0.0f;
    int32_t statusIndex = 0; // a battle value (0 Weapon)
    float stamina = 0.0f;
    float pierce = 0.0f;
    float random = 0.1f;
};

// A skill, spell or technique of "src/data/ability.txt".
class Database::Ability {
public:
    enum EffectKind : int32_t { kNone = 0, kNormal = 1, kMagic = 2, kSpellCard = 3, kCaution = 4 };
    enum Type : int32_t { kAttackType = 0, kSupportType = 1 };

    Ability() = default;
    Ability(const Ability&) = delete;
    Ability& operator=(const Ability&) = delete;

    // The children "power" and "attack" are required.
    void read(const Nml::Element& element);
    // The info box under an ability list: help, charge and recoil. Its body
    // is the records' panels', in panels/AbilityInfo.cpp.
    void drawInfo(int32_t x, int32_t y) const;

    String name;
    String prefix;
    String fullName;
    String castName;
    String notice;
    int32_t effectKind = kNormal;
    bool announce = true;
    String animation;
    int32_t type = kAttackType;
    int32_t range = 0;
    int32_t area = 1;
    bool active = true;
    int32_t spCost = 0;
    int32_t epCost = 0;
    String help;
    Power power;
    int32_t charge = 0;
    int32_t recoil = 0;
    int32_t accuracy = 100;
    int32_t speed = 0;
    Attack attack;
    Defense defense;
    AutoPtr<AutoTrigger> defaultTrigger;
    OwnedExpression expression;
    SkillValues skill;
};
